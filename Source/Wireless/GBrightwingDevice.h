// The transport of the Brightwing wireless sensor, a Bluetooth serial link,
// and the choice of the Bluetooth stack its links go through: the maker's
// wireless library when it answers, otherwise the system's stack.
#pragma once

#include "GBluetoothDevice.h"

#include <string>
#include <vector>

class GBrightwingDevice : public GBluetoothDevice
{
public:
    // The sensors' Bluetooth names begin with this.
    static constexpr const wchar_t* kNamePrefix = L"HalvornTMRS";
    // The sensor delivers eight channels.
    static constexpr int kChannelCount = 8;

    // The type is the device code its source gives (60).
    GBrightwingDevice(int type, GStdObject* owner, const GPortRef* portRef);
    ~GBrightwingDevice() override = default;

    const char* GetClassName() const override { return "GBrightwingDevice"; }

    // Chooses the stack for the devices made from now on: the wireless
    // library when it answers, else the system's stack. False (the choice
    // kept) when neither can be used; with showMessages the user is told.
    static bool OSInitialize(bool showMessages);
    // The wireless library answers.
    static bool OSInitializeWidcommStack();
    // The system's stack answers (once it has, at once from then on); with
    // showMessages the user is told when there is none.
    static bool OSInitializeMicrosoftStack(bool showMessages);

    // The list becomes the sensors the chosen stack finds, in the order
    // found: each a port on
    // a stack address (Location the address as 12 lower-case hexadecimal
    // digits, DisplayName the name less the prefix and one separator, the
    // stack's record of the device as byte block). Only names beginning with
    // the prefix. When the system's stack has no adapter and a message is
    // asked for, it receives the text telling so.
    static void OSGetAvailableDevicesOfType(std::vector<GPortRef>& ports, const wchar_t* prefix,
                                            std::wstring* message);
    // The same with the sensors' prefix and no message.
    static void GetAvailableDevices(std::vector<GPortRef>& ports);
    // This platform has no device chooser of its own: the scan lists the
    // sensors itself.
    static bool OSHasDeviceChooser();
    static bool OSChooseDevice(const wchar_t* prefix, GPortRef* port);
    // Nothing to do on this platform; 0.
    static int OSSetSynchronizedStartMode(bool on);

    // Back to no stack chosen and the system's stack not yet asked.
    static void ResetStackChoiceForTesting();

private:
    static bool sMicrosoftStackReady;
};
