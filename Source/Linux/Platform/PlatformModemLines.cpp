/*
 * Translates between the class's own line bits and the terminal driver's, with one ioctl per
 * request. Get picks the installed object, or the driver's while none is.
 */
#include "PlatformModemLines.h"

#include <atomic>
#include <sys/ioctl.h>

namespace
{
PlatformModemLines sDriver;
std::atomic<PlatformModemLines*> sInstalled{nullptr};

// Bits other than kRTS and kDTR are dropped.
int DriverBits(unsigned lines)
{
    return ((lines & PlatformModemLines::kRTS) ? TIOCM_RTS : 0) |
           ((lines & PlatformModemLines::kDTR) ? TIOCM_DTR : 0);
}
} // namespace

PlatformModemLines::~PlatformModemLines() = default;

bool PlatformModemLines::Raise(int port, unsigned lines)
{
    int bits = DriverBits(lines);
    // TIOCMBIS sets just the bits given, so an output line not named keeps its level.
    return ::ioctl(port, TIOCMBIS, &bits) == 0;
}

bool PlatformModemLines::Lower(int port, unsigned lines)
{
    int bits = DriverBits(lines);
    return ::ioctl(port, TIOCMBIC, &bits) == 0;
}

bool PlatformModemLines::Status(int port, unsigned& status)
{
    int bits = 0;
    if (::ioctl(port, TIOCMGET, &bits) != 0)
        return false;
    // With CTS and carrier up, the status is 0x10 | 0x80 = 0x90.
    status = ((bits & TIOCM_CTS) ? kCTS : 0) | ((bits & TIOCM_DSR) ? kDSR : 0) |
             ((bits & TIOCM_RI) ? kRing : 0) | ((bits & TIOCM_CD) ? kCarrier : 0);
    return true;
}

PlatformModemLines& PlatformModemLines::Get()
{
    PlatformModemLines* installed = sInstalled.load();
    return installed ? *installed : sDriver;
}

PlatformModemLines* PlatformModemLines::Install(PlatformModemLines* lines)
{
    return sInstalled.exchange(lines);
}
