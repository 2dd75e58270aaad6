/*
 * Adapts the USB link to the device interface: opening picks the port's kind, makes a link of that
 * kind and opens the first device found. Reads and writes then pass through mLink, with the link's
 * true or false turned into 0 or -1 and its error traced. Closing deletes the link, after which
 * reads and writes fail until the next open.
 */
#include "GTIUSBGraphLinkDevice.h"

#include "GPortKind.h"
#include "GTIUSBSilver.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <algorithm>

GTIUSBGraphLinkDevice::GTIUSBGraphLinkDevice(int type, GStdObject* owner, const GPortRef* portRef)
    : GDeviceIO(type, owner, portRef)
{
    if (!OSInitialize())
        GUtils::Trace(L"Error - GTIUSBGraphLinkDevice constructor, OSInitialize() returned false.\n",
                      __FILE__, "GTIUSBGraphLinkDevice::GTIUSBGraphLinkDevice", __LINE__);
}

// Defined here, where GTIUSBSilver is a complete type, as deleting mLink needs it. OSUninitialize
// closes once more, which has no effect when no link is left.
GTIUSBGraphLinkDevice::~GTIUSBGraphLinkDevice()
{
    if (mOpen)
        Close();
    OSUninitialize();
}

bool GTIUSBGraphLinkDevice::OSInitialize()
{
    return true;
}

void GTIUSBGraphLinkDevice::OSUninitialize()
{
    OSClose();
}

int GTIUSBGraphLinkDevice::OSOpen(const GPortRef* portRef)
{
    // A null reference means the port given at construction.
    const GPortRef& port = portRef ? *portRef : mPortRef;
    // The cable's port or the calculator's own: a serial port's reference
    // is no USB link.
    if (!GPortKind::IsOneOf(port, {kCablePort, kDirectPort}, GetClassName()))
        return -1;
    const bool direct = port.GetPortType() == kDirectPort;
    // A link keeps its kind for life, so one of the other kind must be replaced. An unopened link
    // of the right kind is used again.
    if (mLink && (mLink->IsOpen() || mLink->IsDirect() != direct))
        OSClose();
    if (!mLink)
        mLink = std::make_unique<GTIUSBSilver>(direct);
    const std::vector<std::wstring> names = GetTIUSBDeviceNames(direct);
    if (names.empty())
        return -1;
    if (!mLink->Open(names.front()))
    {
        TraceLinkError("GTIUSBGraphLinkDevice::OSOpen", __LINE__);
        return -1;
    }
    return 0;
}

int GTIUSBGraphLinkDevice::OSClose()
{
    if (mLink)
        mLink->Close();
    mLink.reset();
    return 0;
}

int GTIUSBGraphLinkDevice::OSBytesAvailable()
{
    return 4;
}

void GTIUSBGraphLinkDevice::TraceLinkError(const char* method, int line) const
{
    const unsigned error = mLink ? mLink->GetError() : 0;
    const std::wstring text =
        error ? GTextUtils::GetStringByIndex(error) : std::wstring(L"No USB link is open.");
    GUtils::Trace(text + L"\n", __FILE__, method, line);
}

int GTIUSBGraphLinkDevice::OSRead(unsigned char* buffer, int* length, int maximum)
{
    if (!length)
        return -1;
    // A maximum of 0 or less sets no limit; a length of 10 with a maximum of 4 reads 4.
    int count = maximum > 0 ? std::min(*length, maximum) : *length;
    // On failure the length still tells how many bytes came before it, or 0 without a link.
    if (!mLink || !mLink->Read(buffer, &count, kReadTimeoutMs))
    {
        *length = mLink ? count : 0;
        TraceLinkError("GTIUSBGraphLinkDevice::OSRead", __LINE__);
        return -1;
    }
    *length = count;
    return 0;
}

int GTIUSBGraphLinkDevice::OSWrite(const unsigned char* bytes, int* length)
{
    if (!length)
        return -1;
    // On success the length is left as it is, since the link reports success only when all bytes
    // went out. On failure it becomes 0, even if some were taken.
    if (!mLink || !mLink->Write(bytes, *length))
    {
        *length = 0;
        TraceLinkError("GTIUSBGraphLinkDevice::OSWrite", __LINE__);
        return -1;
    }
    return 0;
}

int GTIUSBGraphLinkDevice::OSClearIO()
{
    if (mLink)
        mLink->ClearIO();
    return 0;
}
