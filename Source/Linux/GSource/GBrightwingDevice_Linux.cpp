// The stack choice and the search for sensors on this platform. The system's
// stack is BlueZ; the maker's wireless library has a stand-in that reports
// it absent, so only a test library makes it the choice.
#include "GBrightwingDevice.h"

#include "GTextUtils.h"
#include "GUtils.h"
#include "PlatformBluetooth.h"
#include "PlatformDeviceLibraries.h"
#include "WinEnumDevices.h"

bool GBrightwingDevice::OSInitialize(bool showMessages)
{
    // The library first on every call: where it works it serves the sensors
    // even beside the system's stack.
    if (OSInitializeWidcommStack())
    {
        sChosenStack = kWidcommStack;
        return true;
    }
    if (OSInitializeMicrosoftStack(showMessages))
    {
        sChosenStack = kMicrosoftStack;
        return true;
    }
    return false;
}

bool GBrightwingDevice::OSInitializeWidcommStack()
{
    try
    {
        PlatformWlnk& library = PlatformWlnk::Get();
        const PlatformWlnk::Context context = library.OpenDeviceContext();
        if (!context)
            return false;
        library.CloseDeviceContext(context);
        return true;
    }
    catch (...)
    {
        // A library that cannot be loaded or faults is no stack.
        return false;
    }
}

bool GBrightwingDevice::OSInitializeMicrosoftStack(bool showMessages)
{
    if (sMicrosoftStackReady)
        return true;
    // A stack without an adapter still counts: the search then says that no
    // adapter answered.
    sMicrosoftStackReady = PlatformBluetooth::Get().Probe();
    if (!sMicrosoftStackReady && showMessages)
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_NO_BLUETOOTH_DRIVERS_PRESENT"));
    return sMicrosoftStackReady;
}

void GBrightwingDevice::OSGetAvailableDevicesOfType(std::vector<GPortRef>& ports, const wchar_t* prefix,
                                                    std::wstring* message)
{
    ports.clear();
    std::vector<GPortRef> found;
    if (sChosenStack == kMicrosoftStack)
    {
        if (EnumBluetoothDevicesMS(prefix, found) == -1 && message)
            *message = GTextUtils::GetStringByKey(L"ZUZI_NO_DONGLE_WITH_MICROSOFT_STACK");
    }
    else if (sChosenStack == kWidcommStack)
        EnumBluetoothDevicesWlnk(prefix, found);
    for (GPortRef& port : found)
    {
        // The searches give the name less the prefix as the system's name of
        // the device; the sensor is shown by it, and the system has no other.
        port = GPortRef(port.GetPortType(), port.GetLocation(), L"", port.GetOSDeviceName(), port.GetBytes(),
                        port.GetByteCount());
        if (GUtils::IsLogging())
            GUtils::Trace(L"Enumerating Bluetooth Device at: " + port.GetLocation(), __FILE__,
                          "GBrightwingDevice::OSGetAvailableDevicesOfType", __LINE__);
        ports.push_back(port);
    }
}

bool GBrightwingDevice::OSHasDeviceChooser()
{
    return false;
}

bool GBrightwingDevice::OSChooseDevice(const wchar_t* prefix, GPortRef* port)
{
    (void)prefix;
    (void)port;
    return false;
}

int GBrightwingDevice::OSSetSynchronizedStartMode(bool on)
{
    (void)on;
    return 0;
}
