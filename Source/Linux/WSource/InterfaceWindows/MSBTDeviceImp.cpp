/*
 * Opens, closes and writes to a Bluetooth sensor for its device object, through a manager that
 * lives from Initialize to Uninitialize. Open takes the port from the device, has FindSensor check
 * it against what the stack knows, and only then asks the manager for the link, passing on the
 * device's read callback. Open and Close hold the device lock around the manager's work and return
 * -1 when there is no manager or the lock is not to be had. Reading by polling is not supported.
 */
#include "MSBTDeviceImp.h"

#include "CWinBluetoothMgr.h"
#include "GBluetoothDevice.h"
#include "GBrightwingDevice.h"
#include "GCheckedNumbers.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "PlatformBluetooth.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <string>

namespace
{
// The device lock is taken at once or not at all.
const int kLockMs = 1;
// The Serial Port Profile's service class.
const char kSerialPortUUID[] = "00001101-0000-1000-8000-00805f9b34fb";

// Writes the six address bytes in order as hexadecimal text without separators, two digits each:
// 01 02 03 0a 0b 0c gives 01020 30a0b0c without the space. FindSensor compares this with the
// port's location.
std::wstring HexAddress(const PlatformBluetoothDevice& device)
{
    std::string text;
    for (int i = 0; i < 6; ++i)
        text += GCheckedNumbers::Digits(device.address[i], 16, 2);
    return std::wstring(text.begin(), text.end());
}

// Applied to the port's location, so that an address written in capitals still matches.
std::wstring Lower(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return text;
}
} // namespace

MSBTDeviceImp::MSBTDeviceImp(GBluetoothDevice* device) : mDevice(device) {}

// The device is closed while the manager still exists, since Close can only return -1 once
// Uninitialize has released it.
MSBTDeviceImp::~MSBTDeviceImp()
{
    if (mDevice && mDevice->IsOpen())
        mDevice->Close();
    Uninitialize();
}

bool MSBTDeviceImp::Initialize()
{
    mManager = std::make_unique<CWinBluetoothMgr>();
    return true;
}

void MSBTDeviceImp::Uninitialize()
{
    mManager.reset();
}

bool MSBTDeviceImp::FindSensor(const GPortRef& port, PlatformBluetoothDevice& sensor) const
{
    // The search keeps the stack's object path of the device, zero-ended, in
    // the port; a port read from a document has none.
    const unsigned char* bytes = port.GetBytes();
    // The path ends at the first zero byte and what follows is ignored: the bytes 2f 61 00 7a give
    // the path "/a".
    const unsigned char* end = bytes ? bytes + port.GetByteCount() : nullptr;
    const unsigned char* zero = bytes ? std::find(bytes, end, 0) : nullptr;
    // A port without bytes, without a closing zero or with an empty path is refused before the
    // stack is asked.
    if (!bytes || zero == end || zero == bytes)
        return false;
    const std::string path(bytes, zero);
    // The link is made only to what the stack knows as a sensor at the
    // port's address offering a serial port: the byte block must not lead
    // the program to another device.
    const std::string prefix = GTextUtils::ConvertWideToNarrow(GBrightwingDevice::kNamePrefix);
    // GetDevice has to come first, as it fills the record that the other tests read. The name must
    // begin with the prefix, and the service class must match kSerialPortUUID letter for letter.
    bool found = PlatformBluetooth::Get().GetDevice(path, sensor) &&
                 sensor.name.compare(0, prefix.size(), prefix) == 0 &&
                 HexAddress(sensor) == Lower(port.GetLocation()) &&
                 std::find(sensor.uuids.begin(), sensor.uuids.end(), kSerialPortUUID) != sensor.uuids.end();
    if (!found)
        GUtils::Trace(L"Not a wireless sensor's serial port: " + GTextUtils::ConvertNarrowToWide(path),
                      __FILE__, "MSBTDeviceImp::Open", __LINE__);
    return found;
}

int MSBTDeviceImp::Open(const GPortRef*)
{
    if (!mManager)
        return -1;
    if (!GUtils::Assert(mDevice->Lock(kLockMs), __FILE__, "MSBTDeviceImp::Open", __LINE__))
        return -1;
    // The argument of Open is ignored; the port is copied from the device while the lock is held.
    const GPortRef port = mDevice->GetPortRef();
    PlatformBluetoothDevice sensor;
    int result = -1;
    if (FindSensor(port, sensor))
        result = mManager->Open(sensor, mDevice->GetAuxValue(), mDevice->GetReadCallback(),
                                mDevice->GetReadContext(), port);
    mDevice->Unlock();
    // The message is written after the lock is released, which the local copy of the port allows.
    // It covers both a refused port and a failed connection.
    if (result == -1)
        GUtils::Trace(L"Error opening Bluetooth device with id " + port.GetDisplayName(), __FILE__,
                      "MSBTDeviceImp::Open", __LINE__);
    return result;
}

int MSBTDeviceImp::Close()
{
    if (!mManager)
        return -1;
    if (!GUtils::Assert(mDevice->Lock(kLockMs), __FILE__, "MSBTDeviceImp::Close", __LINE__))
        return -1;
    const int result = mManager->Close();
    mDevice->Unlock();
    return result;
}

int MSBTDeviceImp::ClearIO()
{
    if (!mManager)
        return -1;
    // The lock is taken and given back with nothing done in between, and a busy lock makes no
    // difference to the result.
    if (mDevice->Lock(kLockMs))
        mDevice->Unlock();
    return 0;
}

int MSBTDeviceImp::BytesAvailable()
{
    // Received data comes through the callback given to the manager in Open, so a call here is a
    // mistake in the program and is asserted.
    GUtils::Assert(false, __FILE__, "MSBTDeviceImp::BytesAvailable", __LINE__);
    return 0;
}

int MSBTDeviceImp::Read(unsigned char*, int*, int)
{
    GUtils::Assert(false, __FILE__, "MSBTDeviceImp::Read", __LINE__);
    return -1;
}

int MSBTDeviceImp::Write(const unsigned char* bytes, int* length)
{
    if (!length)
        return -1;
    // The length is read as the number of bytes to send and then overwritten with the number sent.
    // If 20 are asked for and Send returns 12, the length becomes 12 and the result is still 0, so
    // a caller must look at the length to notice a partial write.
    const int sent = mManager && mManager->HasSocket() ? mManager->Send(bytes, *length) : -1;
    // A missing manager, a missing socket and a failed Send all end here, with the length set to
    // 0.
    if (sent < 0)
    {
        *length = 0;
        return -1;
    }
    *length = sent;
    return 0;
}
