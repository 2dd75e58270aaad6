// The link cable's port over termios: the port is opened as the serial
// transport opens it (exclusive, raw), and the wires are driven and read
// through the modem lines, RTS for wire A and DTR for wire B.
#include "GTIBlackLinkDevice.h"

#include "GPortKind.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "PlatformModemLines.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace
{
int Descriptor(intptr_t device)
{
    return static_cast<int>(device);
}

// The output line that drives each wire.
unsigned LinesOf(unsigned wires)
{
    return ((wires & GTIBlackLinkDevice::kWireA) ? PlatformModemLines::kRTS : 0) |
           ((wires & GTIBlackLinkDevice::kWireB) ? PlatformModemLines::kDTR : 0);
}
} // namespace

int GTIBlackLinkDevice::OSOpen(const GPortRef* portRef)
{
    // The cable hangs on a serial port.
    if (!GPortKind::IsOneOf(portRef ? *portRef : mPortRef, {GPortRef::kSerial, GPortKind::kNamedPort},
                            GetClassName()))
        return -1;
    if (mDevice != -1)
    {
        GUtils::Trace(L"OSOpen:  Port already in use -> No need to reopen\n", __FILE__,
                      "GTIBlackLinkDevice::OSOpen", __LINE__);
        return -1;
    }
    if (portRef)
        mPortRef = *portRef;
    std::string path = GTextUtils::ConvertWideToNarrow(mPortRef.GetDisplayName());
    if (!path.empty() && path[0] != '/')
        path = "/dev/" + path;
    int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // Another program's hold on the port keeps it from us; ours keeps it from
    // them.
    if (fd >= 0 && (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0))
    {
        ::close(fd);
        fd = -1;
    }
    if (fd < 0)
    {
        GUtils::Trace(L"OpenComPort:  OS failed to open the port when commanded\n", __FILE__,
                      "GTIBlackLinkDevice::OSOpen", __LINE__);
        return -1;
    }
    // The bytes of the port are never used, but its line is set up as the
    // cable expects: 9600 baud, 8 data bits, no parity, one stop bit, no
    // flow control of either kind, modem status ignored for the line.
    termios line{};
    bool set = ::tcgetattr(fd, &line) == 0;
    if (set)
    {
        ::cfmakeraw(&line);
        line.c_cflag |= CLOCAL | CREAD | CS8;
        line.c_cflag &= ~(PARENB | PARODD | CSTOPB | CRTSCTS);
        line.c_iflag &= ~(IXON | IXOFF | IXANY);
        line.c_cc[VMIN] = 0;
        line.c_cc[VTIME] = 0;
        set = ::cfsetispeed(&line, B9600) == 0 && ::cfsetospeed(&line, B9600) == 0 &&
              ::tcsetattr(fd, TCSANOW, &line) == 0;
    }
    if (!set)
    {
        GUtils::Trace(L"OpenComPort:  Failed to set baud rate correctly\n", __FILE__,
                      "GTIBlackLinkDevice::OSOpen", __LINE__);
        ::close(fd);
        return -1;
    }
    mDevice = fd;
    OSReleaseWires(kWireA | kWireB);
    mLastReadEnd = GTimeUtils::GetMilliseconds();
    mLastWriteEnd = mLastReadEnd;
    mDirectionGap = kOpeningGapMs;
    return 0;
}

int GTIBlackLinkDevice::OSClose()
{
    if (mDevice == -1)
        return 0;
    const int fd = Descriptor(mDevice);
    OSReleaseWires(kWireA | kWireB);
    // The lines stay up (the wires released) when the port closes, rather
    // than dropping as a hang-up would.
    termios line{};
    if (::tcgetattr(fd, &line) != 0 || (line.c_cflag &= ~HUPCL, ::tcsetattr(fd, TCSANOW, &line) != 0))
        GUtils::Trace(L"CloseDbus:  Warning -- Failed to reset baud rate correctly \n", __FILE__,
                      "GTIBlackLinkDevice::OSClose", __LINE__);
    ::close(fd);
    mDevice = -1;
    return 0;
}

unsigned GTIBlackLinkDevice::OSLineStatus()
{
    unsigned status = kBothReleased;
    if (mDevice != -1 && !PlatformModemLines::Get().Status(Descriptor(mDevice), status))
        status = kBothReleased;
    return status & 0xFF;
}

void GTIBlackLinkDevice::OSPullWires(unsigned wires)
{
    if (mDevice != -1)
        PlatformModemLines::Get().Lower(Descriptor(mDevice), LinesOf(wires));
}

void GTIBlackLinkDevice::OSReleaseWires(unsigned wires)
{
    if (mDevice != -1)
        PlatformModemLines::Get().Raise(Descriptor(mDevice), LinesOf(wires));
}
