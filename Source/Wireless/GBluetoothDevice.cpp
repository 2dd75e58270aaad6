#include "GBluetoothDevice.h"

#include "GApplicationBrain.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPortKind.h"
#include "GUtils.h"
#include "IBTDevice.h"

namespace
{
const int kApplicationBrainID = 2;
} // namespace

int GBluetoothDevice::sChosenStack = GBluetoothDevice::kNoStack;

GBluetoothDevice::GBluetoothDevice(int type, GStdObject* owner, const GPortRef* portRef)
    : GDeviceIO(type, owner, portRef), mBinding(OSNewBinding(sChosenStack, this))
{
}

GBluetoothDevice::~GBluetoothDevice()
{
    if (mOpen)
        Close();
    OSTerminate();
    mBinding.reset();
}

void GBluetoothDevice::PostDisconnectMessage(const GPortRef* portRef)
{
    if (!GetAppBrain())
        return;
    if (!GUtils::Assert(portRef != nullptr, __FILE__, "GBluetoothDevice::PostDisconnectMessage", __LINE__))
        return;
    SPendingMessage record;
    record.target = kApplicationBrainID;
    record.message = Msg::kDeviceLinkDropped;
    record.data = new GPortRef(*portRef);
    record.ownsData = true;
    GMessenger::PostAsyncMessage(std::move(record), "GBluetoothDevice::PostDisconnectMessage", __FILE__,
                                 __LINE__);
}

bool GBluetoothDevice::OSInitialize()
{
    return mBinding ? mBinding->Initialize() : false;
}

void GBluetoothDevice::OSTerminate()
{
    if (mBinding)
        mBinding->Uninitialize();
}

int GBluetoothDevice::OSOpen(const GPortRef* portRef)
{
    // A device of the Bluetooth stack, by its address.
    if (!GPortKind::IsOneOf(portRef ? *portRef : mPortRef, {GPortRef::kStackAddress}, GetClassName()))
        return -1;
    return mBinding ? mBinding->Open(portRef) : -1;
}

int GBluetoothDevice::OSClose()
{
    return mBinding ? mBinding->Close() : -1;
}

int GBluetoothDevice::OSBytesAvailable()
{
    return mBinding ? mBinding->BytesAvailable() : -1;
}

int GBluetoothDevice::OSRead(unsigned char* buffer, int* length, int maximum)
{
    return mBinding ? mBinding->Read(buffer, length, maximum) : -1;
}

int GBluetoothDevice::OSWrite(const unsigned char* bytes, int* length)
{
    if (mBinding)
        return mBinding->Write(bytes, length);
    if (length)
        *length = 0;
    return -1;
}

int GBluetoothDevice::OSClearIO()
{
    return mBinding ? mBinding->ClearIO() : -1;
}
