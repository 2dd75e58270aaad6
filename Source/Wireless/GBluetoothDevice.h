// The byte transport of a device reached over Bluetooth: its platform hooks
// forward to the binding of the stack chosen when it was made. Without a
// chosen stack it has no binding and every hook fails.
#pragma once

#include "GDeviceIO.h"

#include <memory>

class IBTDevice;

class GBluetoothDevice : public GDeviceIO
{
public:
    // The process-wide stack choice.
    enum
    {
        kNoStack = 0,
        kMicrosoftStack = 1,
        kWidcommStack = 2
    };

    GBluetoothDevice(int type, GStdObject* owner, const GPortRef* portRef);
    // Closes an open device before its binding goes.
    ~GBluetoothDevice() override;
    GBluetoothDevice(const GBluetoothDevice&) = delete;
    GBluetoothDevice& operator=(const GBluetoothDevice&) = delete;

    const char* GetClassName() const override { return "GBluetoothDevice"; }

    // What a binding reads from its device at each open.
    ReadCallback GetReadCallback() const { return mReadCallback; }
    void* GetReadContext() const { return mReadContext; }
    IBTDevice* GetBinding() const { return mBinding.get(); }

    static int GetChosenStack() { return sChosenStack; }

    // Tells the application that the link to the device of the port has
    // dropped (message 319 with a copy of the port); from any thread.
    // Nothing happens while there is no application brain.
    static void PostDisconnectMessage(const GPortRef* portRef);

protected:
    bool OSInitialize() override;
    void OSTerminate() override;
    int OSOpen(const GPortRef* portRef) override;
    int OSClose() override;
    int OSBytesAvailable() override;
    int OSRead(unsigned char* buffer, int* length, int maximum) override;
    int OSWrite(const unsigned char* bytes, int* length) override;
    int OSClearIO() override;

    // The binding of the stack (null for none).
    static IBTDevice* OSNewBinding(int stack, GBluetoothDevice* device);

    // Written only by the stack choice of the device family.
    static int sChosenStack;

private:
    std::unique_ptr<IBTDevice> mBinding;
};
