#include "GBluetoothDevice.h"

#include "MSBTDeviceImp.h"
#include "WidcommBTDeviceImp.h"

IBTDevice* GBluetoothDevice::OSNewBinding(int stack, GBluetoothDevice* device)
{
    switch (stack)
    {
    case kMicrosoftStack:
        return new MSBTDeviceImp(device);
    case kWidcommStack:
        return new WidcommBTDeviceImp(device);
    default:
        return nullptr;
    }
}
