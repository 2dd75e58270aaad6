#include "WidcommBTDeviceImp.h"

#include "GBluetoothDevice.h"
#include "GUtils.h"

WidcommBTDeviceImp::WidcommBTDeviceImp(GBluetoothDevice* device) : mDevice(device) {}

WidcommBTDeviceImp::~WidcommBTDeviceImp()
{
    if (mDevice && mDevice->IsOpen())
        mDevice->Close();
    Uninitialize();
}

bool WidcommBTDeviceImp::Initialize()
{
    // The stand-in has no connection call: the connection stays none.
    mConnection = 0;
    return true;
}

void WidcommBTDeviceImp::Uninitialize()
{
    mConnection = 0;
}

int WidcommBTDeviceImp::Open(const GPortRef*)
{
    // Without a connection there is nothing to open the link with.
    GUtils::Trace(L"Error opening Bluetooth device with id " +
                      (mDevice ? mDevice->GetPortRef().GetDisplayName() : std::wstring()),
                  __FILE__, "WidcommBTDeviceImp::Open", __LINE__);
    return -1;
}

int WidcommBTDeviceImp::Close()
{
    // Without a connection there is no link to close.
    return -1;
}

int WidcommBTDeviceImp::ClearIO()
{
    return 0;
}

int WidcommBTDeviceImp::BytesAvailable()
{
    GUtils::Assert(false, __FILE__, "WidcommBTDeviceImp::BytesAvailable", __LINE__);
    return 0;
}

int WidcommBTDeviceImp::Read(unsigned char*, int*, int)
{
    GUtils::Assert(false, __FILE__, "WidcommBTDeviceImp::Read", __LINE__);
    return -1;
}

int WidcommBTDeviceImp::Write(const unsigned char*, int* length)
{
    if (length)
        *length = 0;
    return -1;
}
