// The serial transport over termios: the port is a device node opened
// without blocking and locked against every other program; reads take what
// the driver holds, writes wait until the driver takes each byte.
#include "GSerialDevice.h"

#include "GPortKind.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "PlatformDeviceEnum.h"
#include "PlatformSerialLine.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace
{
// Between reads that found nothing.
const unsigned kReadRoundMs = 30;

int Descriptor(intptr_t device)
{
    return static_cast<int>(device);
}

// Without VMIN and VTIME an empty read answers 0, as the read of a line that
// has hung up does; only the hang-up is reported by poll.
bool HungUp(int fd)
{
    pollfd line{fd, POLLIN, 0};
    return ::poll(&line, 1, 0) > 0 && (line.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

speed_t SpeedOf(int baudRate)
{
    static const struct
    {
        int rate;
        speed_t speed;
    } kSpeeds[] = {{50, B50},         {75, B75},         {110, B110},        {134, B134},
                   {150, B150},       {200, B200},       {300, B300},        {600, B600},
                   {1200, B1200},     {1800, B1800},     {2400, B2400},      {4800, B4800},
                   {9600, B9600},     {19200, B19200},   {38400, B38400},    {57600, B57600},
                   {115200, B115200}, {230400, B230400}, {460800, B460800},  {500000, B500000},
                   {576000, B576000}, {921600, B921600}, {1000000, B1000000}};
    for (const auto& entry : kSpeeds)
        if (entry.rate == baudRate)
            return entry.speed;
    return B0;
}
} // namespace

void GSerialDevice::OSTerminate()
{
    OSClose();
}

int GSerialDevice::OSOpen(const GPortRef* portRef)
{
    // A serial port by its device name, the calculator import's named port,
    // or a USB-serial adapter's port.
    if (!GPortKind::IsOneOf(portRef ? *portRef : mPortRef,
                            {GPortRef::kSerial, GPortKind::kNamedPort, GPortRef::kUSB}, GetClassName()))
        return -1;
    if (mDevice != -1)
        OSClose();
    mDevice = -1;
    if (portRef)
        mPortRef = *portRef;
    std::string path = GTextUtils::ConvertWideToNarrow(mPortRef.GetDisplayName());
    if (path.empty())
        return -1;
    if (path[0] != '/')
        path = "/dev/" + path;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    // Another program's hold on the port, even the administrator's, keeps
    // it from us; ours keeps it from them.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0)
    {
        ::close(fd);
        return -1;
    }
    termios line{};
    bool set = ::tcgetattr(fd, &line) == 0;
    if (set)
    {
        ::cfmakeraw(&line);
        line.c_cflag |= CLOCAL | CREAD;
        line.c_cflag &= ~(PARENB | PARODD | CSTOPB | CSIZE | CRTSCTS);
        line.c_cflag |= CS8;
        line.c_iflag &= ~(IXON | IXOFF | IXANY);
        // A read answers at once with what the driver holds.
        line.c_cc[VMIN] = 0;
        line.c_cc[VTIME] = 0;
        ::cfsetispeed(&line, B9600);
        ::cfsetospeed(&line, B9600);
        set = ::tcsetattr(fd, TCSANOW, &line) == 0;
    }
    if (!set)
    {
        GUtils::Trace(L"OpenComPort:  Failed to set baud rate correctly\n", __FILE__, "GSerialDevice::OSOpen",
                      __LINE__);
        ::close(fd);
        return -1;
    }
    // Ports without modem lines (pseudo-terminals) refuse this, harmlessly.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd, TIOCMBIS, &lines);
    mDevice = fd;
    return 0;
}

int GSerialDevice::OSClose()
{
    if (mDevice != -1)
    {
        ::close(Descriptor(mDevice));
        mDevice = -1;
    }
    return 0;
}

int GSerialDevice::OSBytesAvailable()
{
    if (mDevice == -1)
        return 0;
    // A line that has hung up (the cable pulled, an adapter's node gone)
    // holds nothing for ever: answering 0 would leave its reader waiting for
    // bytes that never come, so it is answered as a failure.
    int count = 0;
    if (::ioctl(Descriptor(mDevice), FIONREAD, &count) != 0)
        return -1;
    if (count == 0 && HungUp(Descriptor(mDevice)))
        return -1;
    return count;
}

int GSerialDevice::OSRead(unsigned char* buffer, int* length, int maximum)
{
    if (!buffer || !length || *length <= 0 || mDevice == -1)
        return 0;
    const int wanted = maximum > 0 ? std::min(*length, maximum) : *length;
    const uint32_t timeout = static_cast<uint32_t>(std::max(mReadTimeout.load(), 0));
    int got = 0;
    int result = 0;
    uint32_t lastByte = GTimeUtils::GetMilliseconds();
    while (got < wanted && result == 0)
    {
        const ssize_t count = ::read(Descriptor(mDevice), buffer + got, static_cast<size_t>(wanted - got));
        if (count > 0)
        {
            got += static_cast<int>(count);
            lastByte = GTimeUtils::GetMilliseconds();
        }
        else if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            result = -1;
        else if (count == 0 && HungUp(Descriptor(mDevice)))
            // A hung-up line reads as empty for ever: that is a failure,
            // not a silent device.
            result = -1;
        else
            GUtils::Sleep(kReadRoundMs);
        // Unsigned difference: the tick's wrap neither ends nor prolongs it.
        if (result == 0 && got < wanted && GTimeUtils::GetMilliseconds() - lastByte > timeout)
            break;
    }
    *length = got;
    return result;
}

int GSerialDevice::OSWrite(const unsigned char* bytes, int* length)
{
    if (!bytes || !length || *length <= 0 || mDevice == -1)
        return 0;
    const int fd = Descriptor(mDevice);
    int written = 0;
    int result = 0;
    while (written < *length && result == 0)
    {
        const ssize_t count = ::write(fd, bytes + written, 1);
        if (count == 1)
            ++written;
        else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        {
            // The driver's queue is full: wait until it takes more.
            pollfd wait{fd, POLLOUT, 0};
            if (::poll(&wait, 1, -1) < 0 && errno != EINTR)
                result = -1;
            else if (wait.revents & (POLLERR | POLLHUP | POLLNVAL))
                result = -1;
        }
        else if (!(count < 0 && errno == EINTR))
            result = -1;
    }
    *length = written;
    return result;
}

int GSerialDevice::OSClearIO()
{
    if (mDevice == -1)
        return -1;
    return ::tcflush(Descriptor(mDevice), TCIFLUSH) == 0 ? 0 : -1;
}

int GSerialDevice::SetBaudRate(int baudRate)
{
    const speed_t speed = SpeedOf(baudRate);
    termios line{};
    if (mDevice == -1 || speed == B0 || ::tcgetattr(Descriptor(mDevice), &line) != 0)
        return 0;
    ::cfsetispeed(&line, speed);
    ::cfsetospeed(&line, speed);
    ::tcsetattr(Descriptor(mDevice), TCSANOW, &line);
    return 0;
}

int GSerialDevice::SetQueueSizes(int)
{
    return 0;
}

int GSerialDevice::SetLineParams(int parity, int dataBits, int stopBits)
{
    termios line{};
    if (mDevice == -1 || ::tcgetattr(Descriptor(mDevice), &line) != 0)
        return -1;
    PlatformApplyLineCodes(line.c_cflag, parity, dataBits, stopBits);
    ::tcsetattr(Descriptor(mDevice), TCSANOW, &line);
    return 0;
}

bool GSerialDevice::OSEnumerateSerialPorts(std::vector<SSerPortFound>& found)
{
    found.clear();
    const std::optional<std::vector<PlatformSerialPort>> ports = PlatformDeviceEnum::Get().SerialPorts();
    if (!ports)
        return false;
    for (const PlatformSerialPort& port : *ports)
    {
        SSerPortFound record;
        record.devicePath = GTextUtils::ConvertNarrowToWide(port.deviceNode);
        record.portName = GTextUtils::ConvertNarrowToWide(port.name);
        record.isUSB = port.usb;
        // Without a model text udev tells nothing to show for the port.
        if (!port.model.empty())
        {
            const std::wstring model = GTextUtils::ConvertNarrowToWide(port.model);
            record.friendlyName = model + L" (" + record.portName + L")";
            record.description = model;
        }
        found.push_back(record);
    }
    return true;
}
