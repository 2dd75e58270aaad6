// Every transport's open against ports of every kind: a port of a kind the
// transport does not open is refused as one that is not there (an error
// answer and a trace), never with an internal error, whatever answers at
// its location; the same location as a port of the transport's own kind
// opens, where a stand-in of its device is attached.
#include "CAssertException.h"
#include "FakeGarminUSB.h"
#include "FakeHGPS.h"
#include "GBrightwingDevice.h"
#include "GFTDISerialDevice.h"
#include "GHGPSDeviceIO.h"
#include "GMiniGCDevice.h"
#include "GPortKind.h"
#include "GProbetrixDevice.h"
#include "GSerialDevice.h"
#include "GSolvantaDevice.h"
#include "GTIBlackLinkDevice.h"
#include "GTIUSBGraphLinkDevice.h"
#include "GTextUtils.h"
#include "GTyndrelDevice.h"
#include "GUSBDirectTempDevice.h"
#include "GUSBGarminDevice.h"
#include "GUSBOhausDevice.h"
#include "GUSBTarvikDevice.h"
#include "GUtils.h"
#include "GWrenDevice.h"
#include "LocalMutexTransport.h"
#include "SimulatedDAQmx.h"
#include "SimulatedJotIO.h"
#include "SimulatedLinkCable.h"
#include "TestMakerVendor.h"
#include "TraceCapture.h"
#include "ZIVASpectrometerSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Every port kind there is, and one no part of the program makes (a
// spectrometer's own kind is 8).
const int kEveryKind[] = {GPortRef::kNoPort,
                          GPortRef::kSerial,
                          GPortKind::kNamedPort,
                          GPortRef::kUSB,
                          GPortRef::kStackAddress,
                          8,
                          41};

typedef std::function<std::unique_ptr<GDeviceIO>(const GPortRef&)> Factory;

// A transport of the class over the port, with a device mutex of this
// process only (test programs run side by side).
template <class Transport> Factory Typed(int type)
{
    return [type](const GPortRef& port)
    { return std::make_unique<WithLocalMutex<Transport>>(type, nullptr, &port); };
}
template <class Transport> Factory Owned()
{
    return [](const GPortRef& port) { return std::make_unique<WithLocalMutex<Transport>>(nullptr, &port); };
}

// Failed internal checks throw while it lives, so that one is told as a
// test failure, not as the end of the test program.
class ScopedAssertThrows
{
public:
    ScopedAssertThrows() { GUtils::SetAssertThrows(true); }
    ~ScopedAssertThrows() { GUtils::SetAssertThrows(false); }
    ScopedAssertThrows(const ScopedAssertThrows&) = delete;
    ScopedAssertThrows& operator=(const ScopedAssertThrows&) = delete;
};

class DeviceOpenKind : public ::testing::Test
{
protected:
    DeviceOpenKind()
    {
        mMaster = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (mMaster >= 0 && ::grantpt(mMaster) == 0 && ::unlockpt(mMaster) == 0)
            mSerialNode = ::ptsname(mMaster);
        mReplacedUSB = PlatformUSBDirect::Install(&mGarmin);
        mReplacedLines = PlatformModemLines::Install(&mCable);
    }
    ~DeviceOpenKind() override
    {
        PlatformModemLines::Install(mReplacedLines);
        PlatformUSBDirect::Install(mReplacedUSB);
        if (mMaster >= 0)
            ::close(mMaster);
    }
    static std::wstring Wide(const std::string& text) { return GTextUtils::ConvertNarrowToWide(text); }
    static std::wstring Suffix() { return GTextUtils::GetStringByKey(L"ZUZI_USB_PORT_SUFFIX"); }

    int mMaster = -1;
    std::string mSerialNode;
    FakeGarminUSB mGarmin;
    PlatformUSBDirect* mReplacedUSB = nullptr;
    SimulatedLinkCable mCable;
    PlatformModemLines* mReplacedLines = nullptr;
    SimulatedJotIO mJot;
    FakeHGPS mHGPS;
    SimulatedDAQmx mDAQmx;
};
} // namespace

TEST_F(DeviceOpenKind, APortOfAKindTheTransportDoesNotOpenIsRefusedWithoutAnInternalError)
{
    ASSERT_FALSE(mSerialNode.empty());
    const std::wstring serial = Wide(mSerialNode);
    mGarmin.PlugReceiver("/dev/bus/usb/001/004");
    const std::string jot = "jot-kind-" + std::to_string(::getpid());
    mJot.AddDevice(kTestMakerVendorID, GWrenDevice::kProductID, jot);
    mHGPS.Add("HGPS kind");
    mDAQmx.AddDevice("Dev1");

    const struct Row
    {
        const char* transport;
        Factory make;
        // What would open at its location as a port of the transport's
        // own kind.
        GPortRef port;
        // The kinds the transport opens.
        std::vector<int> kinds;
        // Whether a device stands at the location, so that the port opens
        // as each of those kinds.
        bool attached;
    } rows[] = {
        {"serial port",
         Typed<GSerialDevice>(47),
         GPortRef(GPortRef::kSerial, serial, serial),
         {GPortRef::kSerial, GPortKind::kNamedPort, GPortRef::kUSB},
         true},
        {"USB-serial adapter",
         Owned<GFTDISerialDevice>(),
         GPortRef(GPortRef::kUSB, serial, serial),
         {GPortRef::kSerial, GPortKind::kNamedPort, GPortRef::kUSB},
         true},
        {"black link cable",
         Typed<GTIBlackLinkDevice>(GTIBlackLinkDevice::kDeviceType),
         GPortRef(GPortRef::kSerial, serial, serial),
         {GPortRef::kSerial, GPortKind::kNamedPort},
         true},
        {"USB link",
         Typed<GTIUSBGraphLinkDevice>(GTIUSBGraphLinkDevice::kDeviceType),
         GPortRef(GTIUSBGraphLinkDevice::kCablePort, L"TI USB cable", L"TI USB cable"),
         {GTIUSBGraphLinkDevice::kCablePort, GTIUSBGraphLinkDevice::kDirectPort},
         false},
        // The USB Tarvik's open takes any port named by a handle.
        {"USB Tarvik",
         Typed<GUSBTarvikDevice>(50),
         GPortRef(GPortRef::kUSB, L"1" + Suffix(), L"1" + Suffix()),
         {GPortRef::kUSB},
         false},
        {"Garmin USB receiver",
         Typed<GUSBGarminDevice>(GUSBGarminDevice::kDeviceType),
         GPortRef(GPortRef::kUSB, L"1" + Suffix(), L"1" + Suffix()),
         {GPortRef::kUSB},
         true},
        {"Wren",
         Typed<GWrenDevice>(GWrenDevice::kDeviceType),
         GPortRef(GPortRef::kUSB, Wide(jot), L"Wren", kTestMakerVendorID, GWrenDevice::kProductID),
         {GPortRef::kUSB},
         true},
        {"Tyndrel",
         Typed<GTyndrelDevice>(GTyndrelDevice::kDeviceType),
         GPortRef(GPortRef::kUSB, L"tyndrel", L"Tyndrel"),
         {GPortRef::kUSB},
         false},
        {"USB temperature probe",
         Typed<GUSBDirectTempDevice>(GUSBDirectTempDevice::kDeviceType),
         GPortRef(GPortRef::kUSB, L"probe", L"Probe"),
         {GPortRef::kUSB},
         false},
        {"mini gas chromatograph",
         Typed<GMiniGCDevice>(GMiniGCDevice::kDeviceType),
         GPortRef(GPortRef::kUSB, L"gc", L"GC"),
         {GPortRef::kUSB},
         false},
        {"Bluetooth sensor",
         Typed<GBrightwingDevice>(60),
         GPortRef(GPortRef::kStackAddress, L"00:11", L"Sensor"),
         {GPortRef::kStackAddress},
         false},
        {"HGPS receiver",
         Typed<GHGPSDeviceIO>(GHGPSDeviceIO::kDeviceType),
         GPortRef(GPortRef::kUSB, L"HGPS kind", L"HGPS kind"),
         {GPortRef::kUSB},
         true},
        {"Probetrix",
         Owned<GProbetrixDevice>(),
         GPortRef(GPortRef::kUSB, L"Dev1", L"Probetrix"),
         {GPortRef::kUSB},
         true},
        // Taking its device lock opens the unit: its own lock, not one of
        // this process.
        {"Solvanta",
         [](const GPortRef& port) { return std::make_unique<GSolvantaDevice>(nullptr, &port); },
         GPortRef(GPortRef::kUSB, L"solvanta", L"Solvanta"),
         {GPortRef::kUSB},
         false},
        {"USB balance",
         Typed<GUSBOhausDevice>(GUSBOhausDevice::kDeviceType),
         GPortRef(GPortRef::kUSB, L"balance", L"Balance"),
         {GPortRef::kUSB},
         false},
        // Its open only takes the device lock: the middleware does the rest.
        {"spectrometer",
         [](const GPortRef& port)
         { return std::make_unique<WithLocalMutex<GUSBSpectrometerDevice>>(nullptr, &port); },
         GPortRef(ZIVASpectrometerSource::kSpectrometerPortType, L"USB2A001", L"USB2A001"),
         {ZIVASpectrometerSource::kSpectrometerPortType, GPortRef::kUSB},
         true},
    };

    const ScopedAssertThrows throws;
    for (const Row& row : rows)
        for (const int kind : kEveryKind)
        {
            const bool opens = std::find(row.kinds.begin(), row.kinds.end(), kind) != row.kinds.end();
            if (opens && !row.attached)
                continue;
            SCOPED_TRACE(std::string(row.transport) + ", a port of type " + std::to_string(kind));
            GPortRef port = row.port;
            port.SetPortType(kind);
            std::unique_ptr<GDeviceIO> device = row.make(port);
            const TraceCapture traces;
            int result = -2;
            try
            {
                result = device->Open(&port);
            }
            catch (const CAssertException&)
            {
                ADD_FAILURE() << "an internal error";
                continue;
            }
            if (opens)
            {
                EXPECT_EQ(0, result);
                EXPECT_TRUE(device->IsOpen());
                EXPECT_EQ(0, device->Close());
                continue;
            }
            EXPECT_EQ(-1, result);
            EXPECT_FALSE(device->IsOpen());
            EXPECT_FALSE(device->HasMutex()) << "the port is not kept from others";
            EXPECT_NE(std::wstring::npos, traces.Text().find(L"is not one it opens"));
        }
    EXPECT_EQ(0u, GUtils::GetAssertFailureCount());
    EXPECT_EQ(0, mGarmin.ReceiverAt("/dev/bus/usb/001/004").openHandles);
}
