// The spectrometer source over simulated spectrometers (Ocean Optics devices
// on the direct-USB double, SP models on the HID double) under a brain with
// a controller double: the registry and its wrappers, binding with stored
// settings, automatic range and intensity factors, device reads, live
// readouts, spectrum values and the reading-time estimate.
#include "BrainFixture.h"
#include "ControllerDouble.h"
#include "FakeHID.h"
#include "FakeUSBDirect.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDeviceIDs.h"
#include "GPreferences.h"
#include "GQZTThread.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SSensorRecord.h"
#include "ScopedDeviceListing.h"
#include "ScopedFakeClock.h"
#include "Spec_Middleware_Common.h"
#include "TestFolder.h"
#include "TraceCapture.h"
#include "ZIVASensor.h"
#include "ZIVASpectrometerSource.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// This stands for a blank cell or a missing value in the expected results. NaN compares unequal to
// itself, so such a value has to be checked with std::isnan or SameCells, not with EXPECT_EQ.
const double kNaN = std::nan("");

// The source with its pixel wavelengths settable and its device reads
// counted (the reads themselves are the source's own).
class TestedSpectrometer : public ZIVASpectrometerSource
{
public:
    using ZIVASpectrometerSource::ZIVASpectrometerSource;

    // Gives a source a pixel grid without a device. The pixel count is set from the same list, so
    // the two stay in step.
    void SetWavelengthsForTest(const std::vector<double>& wavelengths)
    {
        mWavelengths = wavelengths;
        mNumPixels = static_cast<int>(wavelengths.size());
    }
    bool GetValuesFromDevice(std::vector<double>& values, int integrationTime, int boxcar, int samples,
                             bool restrictToRange, bool applyFactors) override
    {
        // Counted before the call, so a read that fails counts as well.
        ++mReads;
        const bool read = ZIVASpectrometerSource::GetValuesFromDevice(values, integrationTime, boxcar, samples,
                                                                      restrictToRange, applyFactors);
        // The time passes after the real read and whether or not it succeeded, so code that takes
        // the clock before and after a read sees exactly mMsPerRead go by.
        if (mClock)
            mClock->Advance(mMsPerRead);
        return read;
    }
    using ZIVASpectrometerSource::TransferFullSpectrum;
    int mReads = 0;
    // Each device read takes this long on the clock, when there is one.
    ScopedFakeClock* mClock = nullptr;
    std::uint32_t mMsPerRead = 0;
};

std::string Number(double value)
{
    char text[64];
    // Twelve significant digits keep the rounding error of a slope small even after it is
    // multiplied by 2047 pixels, well inside the 1e-6 nm that the range test allows.
    std::snprintf(text, sizeof text, "%.12g", value);
    return text;
}

// The controller double with a firmware update that can be under way and
// live readouts that can be running; it counts the pauses.
class SpectrometerController : public TestDUDBrain
{
public:
    bool IsAnySourceUpdatingFirmware() const override { return mUpdating; }
    bool AreLiveReadoutsRunning() const override { return mLiveRunning; }
    // Only counts the call. mLiveRunning stays as the test set it, so the double goes on reporting
    // running readouts after a pause.
    void StopAllLiveReadouts() override { ++mPauses; }
    // A stored run keeps what the watched column holds when it is stored.
    int StoreLatestRun(bool kept) override
    {
        // The cells are copied before the base class is called, so the copy shows the column as it
        // stood on entry. With no watched column the loop does not run and an empty list is added,
        // so the size of mStoredRuns is the number of stored runs either way.
        std::vector<double> values;
        for (std::uint32_t row = 0; mWatched && row < mWatched->GetNumCells(); ++row)
            values.push_back(mWatched->GetValueAt(row));
        mStoredRuns.push_back(values);
        return TestDUDBrain::StoreLatestRun(kept);
    }
    bool mUpdating = false;
    bool mLiveRunning = false;
    int mPauses = 0;
    GColumn* mWatched = nullptr;
    std::vector<std::vector<double>> mStoredRuns;
};

// Puts the brain on top of the two device doubles and owns the sources under test. A test plugs in
// devices, stores settings or writes support files, and then binds. That order matters because
// binding is the point at which the stored settings and the factor file are read.
class SpectrometerSourceTest : public BrainFixture
{
protected:
    struct Factory : GTopLevelObjectFactory
    {
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override
        {
            // The pointer is noted for C() on the way out. CreateDUDBrain is const, hence the
            // mutable member, which is null until the brain asks for its controller.
            return controller = new SpectrometerController;
        }
        mutable SpectrometerController* controller = nullptr;
    };

    SpectrometerSourceTest()
    {
        // The doubles go in before the brain is made, and the implementations they replace are
        // kept so that the destructor can put them back.
        mHIDBefore = PlatformHID::Install(&hid);
        mUSBBefore = PlatformUSBDirect::Install(&usb);
        // The device layer's waits become empty calls, so the tests do not sleep through them.
        Spec_SetWaitForTesting(&NoWait);
        MakeBrain(mFactory);
    }
    ~SpectrometerSourceTest() override
    {
        // Taken down from the top: first the sources, then the table of open devices, the brain
        // and the device layer. The doubles are replaced last, so that every close above still
        // goes to them. They are members, so they outlive this whole body.
        mSources.clear();
        ZIVASpectrometerSource::GHSpecCloseAllSpectrometers();
        DeleteBrain();
        Spec_CloseAllSpectrometers();
        Spec_SetWaitForTesting(nullptr);
        PlatformUSBDirect::Install(mUSBBefore);
        PlatformHID::Install(mHIDBefore);
    }

    SpectrometerController& C() { return *mFactory.controller; }

    // An Ocean Optics device of 2048 pixels from the first to the last
    // wavelength (USB2000 family), with its serial number.
    FakeUSBDirect::Device& PlugUSB(const std::string& serial, double first = 339.7, double last = 1023.2,
                                   std::uint16_t productID = kSpecUSB2000ProductID)
    {
        char path[64];
        // The node number grows with each device plugged in, USB or SP, so no two devices of a
        // test share a path.
        std::snprintf(path, sizeof path, "/dev/bus/usb/001/%03d", ++mNodes);
        FakeUSBDirect::Device& device = usb.Plug(path, productID, serial);
        device.coefficients[0] = Number(first);
        // 2048 pixels have 2047 steps between them. From 339.7 to 1023.2 nm that is 683.5 / 2047,
        // about 0.3339 nm a pixel. A caller that passes last = first + 2047 gets steps of 1 nm,
        // with pixel i at first + i. The two higher coefficients are zero, which keeps the scale
        // linear.
        device.coefficients[1] = Number((last - first) / 2047.0);
        device.coefficients[2] = "0";
        device.coefficients[3] = "0";
        return device;
    }
    // An SP1 or SP2 on the HID double whose window ends at the upper limit.
    FakeHID::Device& PlugSP(unsigned productID, unsigned upperLimit = 0)
    {
        const std::string node = "/dev/hidraw" + std::to_string(++mNodes);
        FakeHID::Device& device = hid.Plug(node, productID);
        // Each its own serial number, as the device layer writes it.
        device.information[3] = static_cast<unsigned char>(mNodes);
        char serial[32];
        // For the first node the number is 65536 + 512 + 1 = 66049, which gives SP_00066049. The
        // low byte is the one also written to information[3] above, so the text and the device's
        // answer have to be changed together.
        std::snprintf(serial, sizeof serial, "SP_%08u", (1u << 16) | (2u << 8) | (mNodes & 0xFFu));
        mLastSP = GTextUtils::ConvertNarrowToWide(serial);
        if (upperLimit)
        {
            // The limit is split high byte first and written to two places. 800 is 0x0320, so
            // bytes 8 and 10 become 3 and bytes 9 and 11 become 32. With an upper limit of 0 the
            // double keeps the values it starts with.
            device.information[8] = device.information[10] = static_cast<unsigned char>(upperLimit >> 8);
            device.information[9] = device.information[11] = static_cast<unsigned char>(upperLimit & 0xFF);
        }
        // An SP has to be known in two places under the same node: the HID double, which answers
        // for it, and the device listing, in which it is found.
        PlatformDevice listed;
        listed.deviceNode = node;
        listed.vendor = static_cast<unsigned>(GDeviceIDs::GetMakerUSBVendorID());
        listed.product = productID;
        listed.hardwareID = PlatformDeviceEnum::MakeHardwareID("HID", listed.vendor, productID, 0x100);
        listing.devices["hidraw"].push_back(listed);
        return device;
    }
    static std::vector<std::wstring> Attached()
    {
        // This is more than a query: the call also opens newly plugged devices and enters them in
        // the table, so tests use it as the refresh step.
        std::vector<std::wstring> list;
        return ZIVASpectrometerSource::GetAttachedSerialNumbers(list);
    }
    // A source bound to the attached spectrometer (opening all first).
    TestedSpectrometer& Bind(const std::wstring& serial)
    {
        // The device has to be in the table before InitDevice looks for its serial number. The
        // checks are EXPECT and not ASSERT because a function that returns a value cannot use
        // ASSERT, so a test goes on after a failure here.
        Attached();
        TestedSpectrometer& source = MakeSource();
        const GPortRef port(ZIVASpectrometerSource::kSpectrometerPortType, serial, serial);
        EXPECT_EQ(0, source.InitDevice(&port));
        EXPECT_NE(nullptr, source.GetDeviceHandle()) << "no device for the serial number";
        return source;
    }
    // The serial number of the last SP plugged in.
    std::wstring LastSerial() const { return mLastSP; }
    TestedSpectrometer& MakeSource()
    {
        // Each source is allocated on its own, so the references handed out stay valid when the
        // vector grows. They end when mSources is cleared.
        mSources.push_back(std::make_unique<TestedSpectrometer>(nullptr));
        return *mSources.back();
    }
    void Store(const std::wstring& serial, const std::wstring& parameters, bool calibrated = false,
               const std::vector<double>& dark = {}, const std::vector<double>& reference = {})
    {
        // Has to be called before Bind, since a source takes its stored settings when it is bound.
        // The two spectra are restored only if their length is the pixel count of the device.
        GetAppPrefs()->SetSpectrometerSettings(serial, parameters, calibrated, dark, reference);
    }
    void WriteFactors(const std::string& text)
    {
        // The text is a count of rows followed by that many rows, each a wavelength in nm and its
        // factor.
        TestFolder::WriteBytes(std::filesystem::path(SupportFolder()) / "SpectrometerIntensityAdjustments.txt",
                               text);
    }
    // A sensor of the controller on the source's channel, of the type whose
    // units it shows.
    ZIVASensor* AddSensor(const ZIVASource& source, int channel, const std::wstring& idName,
                          const std::wstring& typeName = L"ABSORBANCE")
    {
        // The sensor gets a record with all five calibrations, but only the one named by typeName
        // becomes its current calibration. A name outside the five leaves the current calibration
        // as it was.
        ZIVASensor* sensor = C().AddSensor(source.GetID(), channel, idName);
        SSensorRecord record;
        record.idName = idName;
        for (const wchar_t* type : {L"ABSORBANCE", L"TRANSMITTANCE", L"INTENSITY", L"FLUORESCENCE1", L"FLUORESCENCE2"})
        {
            SCalibrationRecord calibration;
            calibration.idName = type;
            // Each type has units text of its own, so the units a sensor shows point to exactly
            // one calibration of the record.
            calibration.prettyUnits = std::wstring(L"units of ") + type;
            calibration.equationType = 1;
            calibration.coefficients = {0.0, 1.0};
            record.calibrations.push_back(calibration);
            if (typeName == type)
                sensor->SetCurrentCalibration(calibration);
        }
        // Set after the loop, when the record holds all five calibrations.
        sensor->SetSensorMapRecord(record);
        return sensor;
    }

    FakeHID hid;
    FakeUSBDirect usb;
    ScopedDeviceListing listing;
    // Owns every source made in a test. The controller is given only plain pointers and IDs.
    std::vector<std::unique_ptr<TestedSpectrometer>> mSources;

private:
    static void NoWait(unsigned) {}

    Factory mFactory;
    PlatformHID* mHIDBefore = nullptr;
    PlatformUSBDirect* mUSBBefore = nullptr;
    // Shared by PlugUSB and PlugSP and never set back within a test. It numbers the nodes and also
    // makes the SP serial numbers differ.
    int mNodes = 0;
    std::wstring mLastSP;
};
} // namespace

// ----- Registry and wrappers -----

TEST_F(SpectrometerSourceTest, AttachedSpectrometersAreEnteredOnceAndListedInTableOrder)
{
    PlugUSB("USB2A001");
    PlugUSB("USB2B002");
    EXPECT_EQ((std::vector<std::wstring>{L"USB2A001", L"USB2B002"}), Attached());
    EXPECT_EQ(2, ZIVASpectrometerSource::GetOpenDeviceCount());
    // A second refresh lists the same two from the table and enters nothing.
    EXPECT_EQ((std::vector<std::wstring>{L"USB2A001", L"USB2B002"}), Attached());
    EXPECT_EQ(2, ZIVASpectrometerSource::GetOpenDeviceCount());

    // A fifth spectrometer while four are in the table is neither entered
    // nor listed.
    PlugUSB("USB2C003");
    PlugUSB("USB2D004");
    PlugUSB("USB2E005");
    // Five are plugged in but the table has four entries, so USB2E005 is left out and the four
    // earlier ones keep their order.
    EXPECT_EQ((std::vector<std::wstring>{L"USB2A001", L"USB2B002", L"USB2C003", L"USB2D004"}), Attached());
    EXPECT_EQ(4, ZIVASpectrometerSource::GetOpenDeviceCount());
    EXPECT_EQ(-1, ZIVASpectrometerSource::FindFreeDeviceEntry());

    // The close empties the table. The first free entry then is index 0, where a full table
    // answered -1.
    ZIVASpectrometerSource::GHSpecCloseAllSpectrometers();
    EXPECT_EQ(0, ZIVASpectrometerSource::GetOpenDeviceCount());
    EXPECT_EQ(0, ZIVASpectrometerSource::FindFreeDeviceEntry());
}

TEST_F(SpectrometerSourceTest, DuringAFirmwareUpdateTheListStaysAsItWasAndLiveReadoutsRun)
{
    C().mLiveRunning = true;
    PlugUSB("USB2A001");
    EXPECT_EQ(std::vector<std::wstring>{L"USB2A001"}, Attached());
    // Entering the new device paused the live readouts once. The count is the measure for the next
    // step: it must still be 1 after a refresh during the update.
    EXPECT_EQ(1, C().mPauses);
    C().mUpdating = true;
    PlugUSB("USB2B002");
    // The second device is plugged in but neither listed nor opened, and the readouts are not
    // paused for it. It is entered by the first refresh after the update.
    EXPECT_EQ(std::vector<std::wstring>{L"USB2A001"}, Attached());
    EXPECT_EQ(1, C().mPauses);
    EXPECT_EQ(1, ZIVASpectrometerSource::GetOpenDeviceCount());
    C().mUpdating = false;
    EXPECT_EQ((std::vector<std::wstring>{L"USB2A001", L"USB2B002"}), Attached());
    C().mLiveRunning = false;
}

TEST_F(SpectrometerSourceTest, UnusedPortsLeaveOutTheSpectrometerASourceHolds)
{
    PlugUSB("USB2A001");
    PlugUSB("USB2B002");
    TestedSpectrometer& source = Bind(L"USB2A001");
    // The source gets its port and is entered with the controller, so that the search for unused
    // ports can find it as the holder of USB2A001.
    source.SetPortRef(GPortRef(ZIVASpectrometerSource::kSpectrometerPortType, L"USB2A001", L"USB2A001"));
    C().AddSource(&source);
    // The old entry shows that the list is emptied before it is filled. The types run parallel to
    // the names, one for each.
    std::vector<std::wstring> names{L"left over"};
    std::vector<unsigned> types;
    ZIVASpectrometerSource::GetUnusedPorts(&names, &types);
    EXPECT_EQ((std::vector<std::wstring>{L"USB2B002"}), names);
    EXPECT_EQ((std::vector<unsigned>{8}), types);

    // Closing the source's device frees its entry for the next opening.
    source.CloseDevice();
    EXPECT_EQ(nullptr, source.GetDeviceHandle());
    // Two were open, and closing this one leaves USB2B002 in the table.
    EXPECT_EQ(1, ZIVASpectrometerSource::GetOpenDeviceCount());
    // The controller holds a plain pointer to a source that the fixture owns and destroys before
    // the brain, so the pointer is dropped here.
    C().mSources.clear();
}

TEST_F(SpectrometerSourceTest, ANullHandleGetsEachWrappersAnswerWithoutReachingTheDevice)
{
    FakeUSBDirect::Device& device = PlugUSB("USB2A001");
    Attached();
    // Taken after the refresh, because opening the device sends requests of its own. Only requests
    // made by the calls below would change the count.
    const size_t requests = device.log.size();
    // The 7 is a mark: if it is still there at the end, none of the calls with a null handle
    // touched the out list.
    std::vector<double> values{7.0};
    EXPECT_EQ(L"", ZIVASpectrometerSource::GHSpecGetVersion(nullptr));
    EXPECT_EQ(L"", ZIVASpectrometerSource::GHSpecGetSerialNumber(nullptr));
    EXPECT_EQ(L"", ZIVASpectrometerSource::GHSpecGetName(nullptr));
    EXPECT_EQ(kSpecInvalidHandle, ZIVASpectrometerSource::GHSpecSetIntegrationTime(nullptr, 1000));
    EXPECT_EQ(kSpecInvalidHandle, ZIVASpectrometerSource::GHSpecGetScan(nullptr, values));
    EXPECT_EQ(kSpecInvalidHandle, ZIVASpectrometerSource::GHSpecGetDarkScan(nullptr, values));
    // The maximum is the one number here that still has a usable answer without a device: 4095,
    // the value that a source without a device also reports.
    EXPECT_EQ(4095, ZIVASpectrometerSource::GHSpecGetMaximumIntensity(nullptr));
    ZIVASpectrometerSource::GHSpecGetWavelengths(nullptr, values);
    ZIVASpectrometerSource::GHSpecSetBoxcarWidth(nullptr, 3);
    ZIVASpectrometerSource::GHSpecSetScansToAverage(nullptr, 3);
    EXPECT_EQ(std::vector<double>{7.0}, values);
    EXPECT_EQ(requests, device.log.size());
}

TEST_F(SpectrometerSourceTest, WhileAnotherHoldsTheWrapperMutexPastItsTimeOutNothingNewIsListed)
{
    PlugUSB("USB2A001");
    EXPECT_EQ(std::vector<std::wstring>{L"USB2A001"}, Attached());
    PlugUSB("USB2B002");

    // Another program holds the named mutex: a handle of its own, taken on
    // a thread of its own, until the test lets it go.
    std::promise<bool> taken;
    std::promise<void> letGo;
    std::thread other(
        [&taken, done = letGo.get_future()]
        {
            GQZTThread::OSMutex mutex = GQZTThread::OSCreateMutex(L"DunmarProSpectrometerWrapper");
            const bool locked = mutex && GQZTThread::OSTryLockMutex(mutex, -1);
            // Reported only after the attempt to lock, so the test thread cannot start its refresh
            // before the mutex is held.
            taken.set_value(locked);
            done.wait();
            if (locked)
                GQZTThread::OSReleaseMutex(mutex);
            GQZTThread::OSDestroyMutex(mutex);
        });
    ASSERT_TRUE(taken.get_future().get());
    // Real time is measured, not the fake clock, because the wait for the mutex takes place in the
    // threading layer.
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::wstring> listed = Attached();
    const auto waited = std::chrono::steady_clock::now() - start;
    // The thread waits for this signal while it holds the mutex, so it has to be given before the
    // join, which would otherwise never return.
    letGo.set_value();
    other.join();

    EXPECT_EQ(std::vector<std::wstring>{L"USB2A001"}, listed) << "the entered one stays, the new one waits";
    // Only a lower bound is checked, since a busy machine can add any delay on top of the
    // time-out.
    EXPECT_GE(waited, std::chrono::milliseconds(ZIVASpectrometerSource::kWrapperMutexTimeoutMs));
    EXPECT_EQ(1, ZIVASpectrometerSource::GetOpenDeviceCount()) << "nothing was entered";
    // The next poll after the hold enters it.
    EXPECT_EQ((std::vector<std::wstring>{L"USB2A001", L"USB2B002"}), Attached());
}

// ----- Binding -----

TEST_F(SpectrometerSourceTest, StoredSettingsOfAnSP1AreRestoredWithoutTheAutomaticRange)
{
    PlugSP(kSpecSP1ProductID, 800);
    const std::wstring serial = LastSerial();
    ASSERT_FALSE(serial.empty());
    // The first number says how many follow. The five are the sample time of 15 ms, the boxcar
    // width 0, 3 scans and the range from 400 to 800 nm.
    Store(serial, L"5 15 0 3 400 800");
    TestedSpectrometer& source = Bind(serial);
    EXPECT_TRUE(source.IsSP1Model());
    EXPECT_EQ(15, source.GetSampleTime());
    EXPECT_EQ(15, source.GetEffectiveSampleTime());
    EXPECT_EQ(0, source.GetBoxcarWidth());
    EXPECT_EQ(3, source.GetNumScans());
    EXPECT_EQ(400, source.GetWavelengthRangeMin());
    // An SP1 with the same 800 nm limit and nothing stored ends at 725 nm, so an upper end of 800
    // can only come from the stored text.
    EXPECT_EQ(800, source.GetWavelengthRangeMax());
}

TEST_F(SpectrometerSourceTest, StoredRangesOutOfOrderOrOutOfTheDeviceFallBackToTheModelDefaults)
{
    struct Case
    {
        const wchar_t* stored;
        int sampleTime;
        int scans;
        double low;
        double high;
    };
    // An SP2: defaults 15 ms, 3 samples, 380 to 950 nm; limits 380 to 950.
    const Case cases[] = {
        {L"5 20 1 4 500 450", 20, 4, 380, 950},
        {L"5 20 1 4 150 900", 20, 4, 380, 950},
        {L"5 20 1 4 400 900", 20, 4, 400, 900},
        // Not five numbers: none stored; the defaults.
        {L"4 20 1 4 400", 15, 3, kNaN, kNaN},
    };
    // A bad range costs only the range: the first two rows keep 20 ms and 4 scans. The limits are
    // replaced as a pair, so in the second row 150 nm is too low and the 900, which would fit on
    // its own, goes to 950 as well. In the last row the leading 4 makes the whole text unusable,
    // so the sample time and the scans fall back too.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << GTextUtils::ConvertWideToNarrow(c.stored));
        // Each row plugs in another SP2 with a new serial number, so the settings stored for one
        // row cannot reach the next.
        PlugSP(kSpecSP2ProductID);
        const std::wstring serial = LastSerial();
        Store(serial, c.stored);
        TestedSpectrometer& source = Bind(serial);
        EXPECT_TRUE(source.IsSP2Model());
        EXPECT_EQ(c.sampleTime, source.GetSampleTime());
        EXPECT_EQ(c.scans, source.GetNumScans());
        // A NaN in the table marks a row whose range is not checked.
        if (!std::isnan(c.low))
        {
            EXPECT_EQ(c.low, source.GetWavelengthRangeMin());
            EXPECT_EQ(c.high, source.GetWavelengthRangeMax());
        }
        source.CloseDevice();
    }
}

TEST_F(SpectrometerSourceTest, TheAutomaticRangeFollowsTheFirstAndLastPixel)
{
    struct Case
    {
        double first;
        double last;
        double low;
        double high;
    };
    // The limits are not simply the pixel ends. In the first two rows the range starts and ends
    // inside the device's scale. In the third the ends go outward to the next ten, 401.2 to 400
    // and 811.6 to 820.
    const Case cases[] = {
        {339.7, 1023.2, 380, 950},
        {187.4, 871.9, 220, 860},
        {401.2, 811.6, 400, 820},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.first << " to " << c.last);
        const std::string serial = "USB2A00" + std::to_string(++n);
        PlugUSB(serial, c.first, c.last);
        TestedSpectrometer& source = Bind(GTextUtils::ConvertNarrowToWide(serial));
        // Compared with a tolerance, because the wavelength comes back from a coefficient that
        // went to the device as text.
        EXPECT_NEAR(c.first, source.GetWavelengths().front(), 1e-6);
        EXPECT_EQ(c.low, source.GetWavelengthRangeMin());
        EXPECT_EQ(c.high, source.GetWavelengthRangeMax());
        // With nothing stored, a USB device starts at 32 ms and 10 scans.
        EXPECT_EQ(32, source.GetSampleTime());
        EXPECT_EQ(10, source.GetNumScans());
        source.CloseDevice();
    }
    // An SP1 whose last pixel lies outside both bands ends at 725 nm.
    PlugSP(kSpecSP1ProductID, 800);
    TestedSpectrometer& sp1 = Bind(LastSerial());
    EXPECT_EQ(725, sp1.GetWavelengthRangeMax());
}

TEST_F(SpectrometerSourceTest, StoredSettingsWithANumberThatIsNotFiniteCountAsNone)
{
    PlugUSB("USB2A001", 339.7, 1023.2);
    Store(L"USB2A001", L"5 20 0 5 NAN 800");
    TestedSpectrometer& source = Bind(L"USB2A001");
    // There are five numbers as required, but one of them is NAN, and that rejects the text as a
    // whole. The stored 20 ms and 5 scans are not used either, unlike with a range that is merely
    // out of order.
    EXPECT_EQ(32, source.GetSampleTime());
    EXPECT_EQ(10, source.GetNumScans());
    EXPECT_EQ(380, source.GetWavelengthRangeMin());
    EXPECT_EQ(950, source.GetWavelengthRangeMax());
}

TEST_F(SpectrometerSourceTest, StoredSpectraOfThePixelCountCalibrateTheSource)
{
    struct Case
    {
        size_t length;
        bool calibrated;
    };
    int n = 0;
    for (const Case& c : {Case{2048, true}, Case{10, false}})
    {
        SCOPED_TRACE(c.length);
        const std::string serial = "USB2A00" + std::to_string(++n);
        const std::wstring wide = GTextUtils::ConvertNarrowToWide(serial);
        PlugUSB(serial);
        // The dark spectrum is all 1 and the reference all 2, both as long as the row says. Only
        // 2048 values match the device's pixels.
        Store(wide, L"", true, std::vector<double>(c.length, 1.0), std::vector<double>(c.length, 2.0));
        TestedSpectrometer& source = Bind(wide);
        EXPECT_EQ(c.calibrated, source.IsCalibrated());
        EXPECT_EQ(c.calibrated, source.IsCalibrationDone());
        // Spectra of the wrong length are dropped, not cut or padded, so the list is empty and not
        // 10 long.
        EXPECT_EQ(c.calibrated ? c.length : 0u, source.GetDarkSpectrum().size());
        source.CloseDevice();
    }
}

TEST_F(SpectrometerSourceTest, IntensityFactorsInterpolateTheSupportFileOrStayOne)
{
    struct Case
    {
        const char* what;
        const char* setting;
        const char* file;
        std::vector<double> factors;  // at 399, 450 and 500 nm; empty: none
        const wchar_t* trace;          // begins the trace written, if any
    };
    const Case cases[] = {
        {"two rows", "yes", "2\n400 1.0\n500 2.0\n", {1.0, 1.5, 1.0}, nullptr},
        {"switch not exactly yes", "Yes", "2\n400 1.0\n500 2.0\n", {}, nullptr},
        {"count below two", "yes", "1\n400 1.0\n", {1.0, 1.0, 1.0}, L"Could not read "},
        {"a number that is not finite", "yes", "2\n400 1.0\n500 nan\n", {1.0, 1.0, 1.0}, L"Could not read "},
        {"rows missing", "yes", "3\n400 1.0\n500 2.0\n", {1.0, 1.0, 1.0}, L"Could not read "},
        {"no file", "yes", nullptr, {1.0, 1.0, 1.0}, L"Could not open "},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The switch has to be exactly "yes". Any other spelling gives an empty list of factors,
        // while a switch that is on with a file that cannot be used gives a full list of ones.
        SetSetting("ZUZI_SPECTROMETER_USE_INTENSITY_ADJUSTMENTS", c.setting);
        const std::filesystem::path file = std::filesystem::path(SupportFolder()) / "SpectrometerIntensityAdjustments.txt";
        // Removes what the row before wrote, so that the row without a file really has none.
        std::filesystem::remove(file);
        if (c.file)
            WriteFactors(c.file);
        // Has to start before the binding, which is when the file is read and the trace written.
        TraceCapture traces;
        const std::string serial = "USB2F00" + std::to_string(++n);
        // Pixels at 399, 400, ... nm.
        const std::string path = PlugUSB(serial, 399, 399 + 2047).path;
        TestedSpectrometer& source = Bind(GTextUtils::ConvertNarrowToWide(serial));
        const std::vector<double>& factors = source.GetIntensityFactors();
        if (c.factors.empty())
            EXPECT_TRUE(factors.empty());
        else
        {
            // Pixel i lies at 399 + i nm, so the indexes 0, 51 and 101 are 399, 450 and 500 nm.
            // Between the rows the factor is linear: 450 is half way from 400 to 500, which gives
            // 1.5. 399 nm lies before the first row and keeps 1. The pixel at 500 nm, on the last
            // row itself, is expected at 1 as well.
            ASSERT_EQ(2048u, factors.size());
            EXPECT_NEAR(c.factors[0], factors[0], 1e-9);
            EXPECT_NEAR(c.factors[1], factors[51], 1e-9);
            EXPECT_NEAR(c.factors[2], factors[101], 1e-9);
        }
        const std::wstring traced = traces.Text();
        if (c.trace)
            EXPECT_NE(std::wstring::npos, traced.find(std::wstring(c.trace) + SupportFolder())) << c.what;
        else
            EXPECT_EQ(std::wstring::npos, traced.find(L"Could not")) << c.what;
        // Six rows share a table of four entries, so each device has to give its entry back. It is
        // unplugged as well, since the next refresh would otherwise enter it again.
        source.CloseDevice();
        usb.Unplug(path);
    }
}

TEST_F(SpectrometerSourceTest, ModelNamesOfAUVVisDeviceAndOfASourceWithoutAPort)
{
    PlugUSB("USB6A001", 187.4, 871.9, kSpecUSB650ProductID);
    TestedSpectrometer& source = Bind(L"USB6A001");
    EXPECT_TRUE(source.IsUVVisModel());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_OCEAN_OPTICS_USB650_NAME") +
                  GTextUtils::GetStringByKey(L"ZUZI_OCEAN_OPTICS_UVVIS_SUFFIX"),
              source.GetModelName());
    // The name is checked through the text keys and also as plain text, so a change in the texts
    // themselves shows up here.
    EXPECT_EQ(L"USB650 UV-VIS", source.GetModelName());
    EXPECT_EQ(220, source.GetDefaultWavelengthRangeMin());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_OCEAN_OPTICS_USB325_NAME"), MakeSource().GetModelName());
}

TEST_F(SpectrometerSourceTest, TheLampFollowsTheSensorOnChannelOne)
{
    struct Case
    {
        const wchar_t* type;
        const char* rawMode;
        std::array<bool, 3> lamps;
    };
    const Case cases[] = {
        {L"INTENSITY", "no", {false, false, false}},
        {L"INTENSITY", "yes", {true, false, false}},
        {L"ABSORBANCE", "no", {true, false, false}},
        {L"FLUORESCENCE2", "yes", {false, false, true}},
    };
    FakeHID::Device& device = PlugSP(kSpecSP2ProductID);
    TestedSpectrometer& source = Bind(LastSerial());
    // INTENSITY lights no lamp, except in raw mode, where the first one is on. ABSORBANCE lights
    // the first without raw mode. FLUORESCENCE2 has lamp type 3, which is index 2 of the array.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << GTextUtils::ConvertWideToNarrow(c.type) << " raw mode " << c.rawMode);
        SetSetting("ZUZI_SPECTROMETER_SP2_RAWMODE", c.rawMode);
        AddSensor(source, 1, L"OO_WAVE", c.type);
        // The lamps are compared after this call, which tells the source that the calibration of
        // its sensor may have changed.
        source.CalibrationChanged(nullptr);
        EXPECT_EQ(c.lamps, device.lamps);
        // The next row adds its own sensor on the same channel, so the old one has to go first.
        C().mSensors.clear();
    }
}

// ----- Readings -----

TEST_F(SpectrometerSourceTest, TheNearestPixelTakesTheLowerOneOnATie)
{
    TestedSpectrometer& source = MakeSource();
    source.SetWavelengthsForTest({400, 402, 404});
    // 401 is 1 nm from both 400 and 402, and the lower index wins. 403.1 is 1.1 from 402 and 0.9
    // from 404, so it goes to index 2. Wavelengths off either end, 399 and 500, take the end
    // pixel.
    const std::pair<double, int> cases[] = {{401, 0}, {401.5, 1}, {399, 0}, {500, 2}, {402, 1}, {403.1, 2}};
    for (const auto& [wavelength, index] : cases)
        EXPECT_EQ(index, source.GetIndexFromWavelength(wavelength)) << wavelength;
}

TEST_F(SpectrometerSourceTest, ADeviceReadKeepsTheRangeAndAppliesFactorsOnlyWhenAsked)
{
    SetSetting("ZUZI_SPECTROMETER_USE_INTENSITY_ADJUSTMENTS", "yes");
    // The two rows enclose the whole scale of the device, 440 to 2487 nm, so every pixel has the
    // factor 2.
    WriteFactors("2\n0 2.0\n5000 2.0\n");
    FakeUSBDirect::Device& device = PlugUSB("USB2A001", 440, 440 + 2047);
    TestedSpectrometer& source = Bind(L"USB2A001");
    source.SetWavelengthRange(450, 650);

    std::vector<double> raw;
    ASSERT_TRUE(source.GetValuesFromDevice(raw, 32, 0, 1, false, false));
    ASSERT_EQ(2048u, raw.size());
    std::vector<double> ranged;
    // A restricted read keeps its full length, so indexes still match pixels, and blanks what lies
    // outside the range with NaN. Pixel i is at 440 + i nm. Both limits belong to the range: 450
    // nm at index 10 and 650 nm at index 210 keep their values.
    ASSERT_TRUE(source.GetValuesFromDevice(ranged, 32, 0, 1, true, false));
    EXPECT_TRUE(std::isnan(ranged[9]));      // 449 nm
    EXPECT_EQ(raw[10], ranged[10]);          // 450 nm
    EXPECT_EQ(raw[210], ranged[210]);        // 650 nm
    EXPECT_TRUE(std::isnan(ranged[211]));    // 651 nm
    std::vector<double> factored;
    ASSERT_TRUE(source.GetValuesFromDevice(factored, 32, 0, 1, false, true));
    // The double gives the same scan for each read, and doubling is exact in floating point, so
    // the values can be compared without a tolerance.
    EXPECT_EQ(2 * raw[100], factored[100]);
    EXPECT_EQ(factored, source.GetLastSpectrum());

    // A failed read changes neither the out list nor the last spectrum.
    device.failTransfers = 100;
    std::vector<double> kept{1.0};
    EXPECT_FALSE(source.GetValuesFromDevice(kept, 32, 0, 1, false, false));
    EXPECT_EQ(std::vector<double>{1.0}, kept);
    EXPECT_EQ(factored, source.GetLastSpectrum());
    device.failTransfers = 0;
}

TEST_F(SpectrometerSourceTest, EffectiveSettingsFollowAtOnceOutsideACollectionAndAtTheNextReadDuringOne)
{
    PlugUSB("USB2A001");
    TestedSpectrometer& source = Bind(L"USB2A001");
    source.SetSampleTime(40);
    EXPECT_EQ(40, source.GetEffectiveSampleTime());
    // From here on a setter changes only the requested setting. The effective one, with which the
    // device is being read, stays at 40 ms and the default 10 scans.
    C().mCollecting = true;
    source.SetSampleTime(20);
    source.SetNumScans(5);
    EXPECT_EQ(20, source.GetSampleTime());
    EXPECT_EQ(40, source.GetEffectiveSampleTime());
    EXPECT_EQ(10, source.GetEffectiveNumScans());
    std::vector<double> values;
    // This read takes the pending settings over: afterwards the effective values are 20 ms and 5
    // scans, although the collection is still running.
    EXPECT_TRUE(source.GetValuesFromDevice(values, 20, 0, 5, false, false));
    EXPECT_EQ(20, source.GetEffectiveSampleTime());
    EXPECT_EQ(5, source.GetEffectiveNumScans());
    C().mCollecting = false;
}

TEST_F(SpectrometerSourceTest, LiveReadoutReadsTheDeviceOncePerPassOnChannelOne)
{
    PlugUSB("USB2A001");
    TestedSpectrometer& source = Bind(L"USB2A001");
    ZIVASensor* first = AddSensor(source, 1, L"OO_WAVE", L"INTENSITY");
    ZIVASensor* second = AddSensor(source, 2, L"OO_WAVE", L"INTENSITY");
    first->SetWavelength(500);
    second->SetWavelength(600);
    double one = kNaN;
    double two = kNaN;
    double three = -1;
    // The order matters: channel 1 reads the device, and channel 2 takes its value from that same
    // spectrum, so two channels cost one read. Channel 3 has no sensor, so the call fails and
    // leaves the -1 alone.
    ASSERT_TRUE(source.QueryForLiveData(1, &one));
    EXPECT_TRUE(source.QueryForLiveData(2, &two));
    EXPECT_FALSE(source.QueryForLiveData(3, &three));
    EXPECT_EQ(1, source.mReads);
    EXPECT_EQ(-1, three);
    std::vector<double> spectrum;
    // A further read with the range and the factors applied serves as the expected spectrum. 500
    // nm is 160.3 nm above the first pixel, about 480.1 steps of 0.3339 nm, so it is taken from
    // pixel 480. 600 nm is about 779.6 steps up and comes from pixel 780.
    ASSERT_TRUE(source.GetValuesFromDevice(spectrum, source.GetSampleTime(), source.GetBoxcarWidth(), 1, true, true));
    EXPECT_EQ(spectrum[static_cast<size_t>(source.GetIndexFromWavelength(500))], one);
    EXPECT_EQ(spectrum[static_cast<size_t>(source.GetIndexFromWavelength(600))], two);
    C().mSensors.clear();
}

TEST_F(SpectrometerSourceTest, AnEmptySpectrometerIdentifiesTheFullSpectrumSensor)
{
    TestedSpectrometer& source = MakeSource();
    // Three entries go in and one comes out, so the list is replaced and not added to.
    std::vector<SAutoIDValue> values(3);
    source.AutoIDAllChannels(values, false);
    ASSERT_EQ(1u, values.size());
    EXPECT_EQ(1, values[0].channel);
    EXPECT_EQ(L"OO_FULL", values[0].sensorIDName);
    EXPECT_EQ(0, values[0].autoIDValue);

    AddSensor(source, 1, L"OO_WAVE");
    AddSensor(source, 2, L"OO_WAVE");
    source.AutoIDAllChannels(values, false);
    ASSERT_EQ(2u, values.size());
    EXPECT_EQ(2, values[1].channel);
    EXPECT_EQ(L"OO_WAVE", values[1].sensorIDName);
    // The 5 shows that the answer is written: it becomes 0.
    int autoID = 5;
    EXPECT_TRUE(source.QueryChannelForID(1, &autoID));
    EXPECT_EQ(0, autoID);
    C().mSensors.clear();
}

TEST_F(SpectrometerSourceTest, RelativeCalibrationsAreDroppedExceptOnAnSP2)
{
    SSensorRecord record;
    // Either text is enough to drop a calibration: the second row goes because of its units and
    // the third because of its name. Only the first is left.
    for (const auto& [units, id] : {std::pair<const wchar_t*, const wchar_t*>{L"abs", L"ABSORBANCE"},
                                    {L"Rel", L"INTENSITY"},
                                    {L"counts", L"Rel."}})
    {
        SCalibrationRecord calibration;
        calibration.prettyUnits = units;
        calibration.idName = id;
        record.calibrations.push_back(calibration);
    }
    // Copied before the call below shortens the record, so the SP2 starts from all three.
    SSensorRecord kept = record;
    TestedSpectrometer& source = MakeSource();
    // The answer is false here, where two calibrations were dropped, and true for the SP2, which
    // keeps them all.
    EXPECT_FALSE(source.RemoveUnsupportedCalibrations(&record));
    ASSERT_EQ(1u, record.calibrations.size());
    EXPECT_EQ(L"ABSORBANCE", record.calibrations[0].idName);

    PlugSP(kSpecSP2ProductID);
    TestedSpectrometer& sp2 = Bind(LastSerial());
    EXPECT_TRUE(sp2.RemoveUnsupportedCalibrations(&kept));
    EXPECT_EQ(3u, kept.calibrations.size());
}

namespace
{
// The values of a column's cells, NaN for a blank one.
std::vector<double> Cells(const GColumn& column)
{
    std::vector<double> values;
    for (std::uint32_t row = 0; row < column.GetNumCells(); ++row)
        values.push_back(column.GetValueAt(row));
    return values;
}

// Compares exactly but lets two NaN match, which the vector's own == would not do. Blank cells can
// therefore be part of an expected column.
bool SameCells(const std::vector<double>& expected, const std::vector<double>& actual)
{
    if (expected.size() != actual.size())
        return false;
    for (size_t i = 0; i < expected.size(); ++i)
        if (!(expected[i] == actual[i] || (std::isnan(expected[i]) && std::isnan(actual[i]))))
            return false;
    return true;
}

// Sets up a collection of full spectra into one data set with a wavelength column and two value
// columns. Only the first source has a sensor at the start. A test that needs two spectrometers
// adds the second sensor itself, and from then on the wavelengths are merged and no longer
// replaced.
class FullSpectrumTest : public SpectrometerSourceTest
{
protected:
    FullSpectrumTest()
    {
        // A record is created only when the document has none, since the next line asks for it and
        // uses the pointer without a check.
        if (!C().GetCollectionRecord(false))
            C().CreateDefaultCollectionRecord();
        C().GetCollectionRecord(true)->SetCollectMode(GCollectionRecord::kFullSpectrum);
        GDataWorld* world = Brain().GetDataWorld();
        mLatest = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(world->NewDefaultDataSet()));
        mLatest->SetLatest(true);
        C().mLatestDataSet = mLatest;
        x = mLatest->AddNewColumn(L"Wavelength", L"WL", L"nm", false, true);
        // The sensor below is given the ID of its value column only. The wavelength column is not
        // passed to it and is marked by this tag instead.
        x->SetMatchTag(L"Wavelength");
        y1 = mLatest->AddNewColumn(L"First", L"A1", L"", false, true);
        y2 = mLatest->AddNewColumn(L"Second", L"A2", L"", false, true);
        one = &MakeSource();
        two = &MakeSource();
        one->SetWavelengthRange(400, 600);
        two->SetWavelengthRange(400, 600);
        C().AddSensor(one->GetID(), 1, L"OO_FULL", {y1->GetID()});
    }
    // Runs before the base destructor, so the controller still exists when its sensors are
    // cleared.
    ~FullSpectrumTest() override { C().mSensors.clear(); }

    GDataSet* mLatest = nullptr;
    GColumn* x = nullptr;
    GColumn* y1 = nullptr;
    GColumn* y2 = nullptr;
    TestedSpectrometer* one = nullptr;
    TestedSpectrometer* two = nullptr;
};
} // namespace

TEST_F(FullSpectrumTest, OneSpectrometerReplacesBothColumnsEachTime)
{
    one->TransferFullSpectrum({400, 500, 600}, {1, 2, 3});
    EXPECT_TRUE(SameCells({400, 500, 600}, Cells(*x)));
    EXPECT_TRUE(SameCells({1, 2, 3}, Cells(*y1)));
    one->TransferFullSpectrum({410, 510}, {4, 5});
    // A shorter spectrum does not shorten the columns. The third row stays and is blanked, so that
    // 600 nm and its value 3 are not left behind.
    EXPECT_TRUE(SameCells({410, 510, kNaN}, Cells(*x)));
    EXPECT_TRUE(SameCells({4, 5, kNaN}, Cells(*y1)));
    EXPECT_TRUE(C().mStoredRuns.empty());
}

TEST_F(FullSpectrumTest, TwoGridsMergeSortedAndTheOtherColumnIsEmptiedAfterAnInsertion)
{
    // With a second sensor in place the wavelength column is shared, and a spectrum is merged into
    // it.
    C().AddSensor(two->GetID(), 1, L"OO_FULL", {y2->GetID()});
    one->TransferFullSpectrum({400, 500, 600}, {1, 2, 3});
    EXPECT_TRUE(SameCells({400, 500, 600}, Cells(*x)));
    EXPECT_TRUE(SameCells({1, 2, 3}, Cells(*y1)));
    two->TransferFullSpectrum({450, 500}, {7, 8});
    // The shared 500 nm stands once; 450 nm went in before it.
    EXPECT_TRUE(SameCells({400, 450, 500, 600}, Cells(*x)));
    // The insertion moved 500 and 600 nm down a row. The old value 2 in row 1 would now stand
    // beside 450 nm, so the column is emptied until its own spectrometer sends a spectrum again.
    EXPECT_EQ(0u, y1->GetNumCells());
    // Stops the test if the rows read next do not exist. 450 nm is in row 1 and 500 nm in row 2,
    // so the 7 and the 8 belong there.
    ASSERT_GE(y2->GetNumCells(), 3u);
    EXPECT_EQ(7, y2->GetValueAt(1));
    EXPECT_EQ(8, y2->GetValueAt(2));
    // The first spectrometer's next spectrum fills its rows again.
    one->TransferFullSpectrum({400, 500, 600}, {1, 2, 3});
    // All three wavelengths are already present, so nothing is inserted and x stays the same. The
    // values go to the rows of their wavelengths, 0, 2 and 3, and step over row 1, which belongs
    // to 450 nm.
    EXPECT_TRUE(SameCells({400, 450, 500, 600}, Cells(*x)));
    EXPECT_EQ(1, y1->GetValueAt(0));
    EXPECT_EQ(2, y1->GetValueAt(2));
    EXPECT_EQ(3, y1->GetValueAt(3));
}

TEST_F(FullSpectrumTest, StoringTheLatestOfOneKeepsEachPreviousSpectrum)
{
    C().GetCollectionRecord(true)->SetStoreLatestMax(1);
    C().SetStoreLatestState(2);
    C().mWatched = y1;
    one->TransferFullSpectrum({400, 500}, {1, 1});
    // The first spectrum has none before it, so there is nothing to store.
    EXPECT_TRUE(C().mStoredRuns.empty());
    one->TransferFullSpectrum({400, 500}, {2, 2});
    one->TransferFullSpectrum({400, 500}, {3, 3});
    // Three transfers store two runs. The ones are stored when the twos arrive and the twos when
    // the threes arrive, each before the column is overwritten. The last spectrum stays in the
    // column.
    ASSERT_EQ(2u, C().mStoredRuns.size());
    EXPECT_TRUE(SameCells({1, 1}, C().mStoredRuns[0]));
    EXPECT_TRUE(SameCells({2, 2}, C().mStoredRuns[1]));
    C().mWatched = nullptr;
}

TEST_F(FullSpectrumTest, TheMiddleValueIsWrittenLastAndASpectrumThatMissesTheMiddleIsWrittenOnce)
{
    // The range 400 to 600 nm has its middle at 500 nm.
    one->TransferFullSpectrum({400, 500, 600}, {1, 2, 3});
    // Written in plain order, the latest value would be the 3 at 600 nm. The 2 shows that the
    // middle pixel is written once more at the end.
    EXPECT_EQ(2, y1->GetLatestValue()) << "the middle's value is the column's latest";
    one->TransferFullSpectrum({400, 450}, {4, 5});
    EXPECT_TRUE(SameCells({400, 450, kNaN}, Cells(*x)));
    EXPECT_TRUE(SameCells({4, 5, kNaN}, Cells(*y1)));
    // 400 and 450 nm do not reach the middle at 500 nm, so nothing is written a second time and
    // the last pixel's 5 remains the latest value.
    EXPECT_EQ(5, y1->GetLatestValue());
    // A spectrum without values has none to write again.
    one->TransferFullSpectrum({}, {});
    EXPECT_TRUE(SameCells({kNaN, kNaN, kNaN}, Cells(*x)));
    EXPECT_TRUE(SameCells({kNaN, kNaN, kNaN}, Cells(*y1)));

    C().AddSensor(two->GetID(), 1, L"OO_FULL", {y2->GetID()});
    two->TransferFullSpectrum({}, {});
    EXPECT_TRUE(SameCells({kNaN, kNaN, kNaN}, Cells(*x)));
}

// ----- Values -----

TEST_F(SpectrometerSourceTest, NormalisationRunsFromTheDarkLevelToTheReference)
{
    TestedSpectrometer& source = MakeSource();
    const double imax = source.GetMaximumIntensity();
    EXPECT_EQ(4095.0, imax);
    // The second dark value is missing, which has to make only that one pixel missing in the
    // result.
    source.SetDarkAndReference({10, kNaN, 10, 10, 10}, {100, 100, 100, 100, 100});
    const std::vector<double> raw{10, 50, 100, 120, 55};
    // Uncalibrated: a copy.
    EXPECT_EQ(raw, source.AdjustValues(raw));
    source.SetCalibrated(true);
    const std::vector<double> adjusted = source.AdjustValues(raw);
    ASSERT_EQ(5u, adjusted.size());
    // Each pixel becomes (raw - dark) / (reference - dark) times the maximum. A raw value at the
    // dark level of 10 gives 0 and one at the reference of 100 gives the maximum. 120 would give
    // more and is held at the maximum. 55 is 45 of the 90 counts between them, which is half.
    EXPECT_EQ(0.0, adjusted[0]);
    EXPECT_TRUE(std::isnan(adjusted[1]));
    EXPECT_EQ(imax, adjusted[2]);
    EXPECT_EQ(imax, adjusted[3]);
    EXPECT_DOUBLE_EQ(imax / 2, adjusted[4]);
    // A scan of another length has no normalisation: all missing, as long
    // as the scan.
    const std::vector<double> other = source.AdjustValues({1, 2});
    ASSERT_EQ(2u, other.size());
    EXPECT_TRUE(std::isnan(other[0]) && std::isnan(other[1]));
    EXPECT_TRUE(source.AdjustValues({}).empty());
}

TEST_F(SpectrometerSourceTest, AChannelValueIsAPixelABandOrARange)
{
    TestedSpectrometer& source = MakeSource();
    std::vector<double> wavelengths;
    std::vector<double> squares;
    for (int i = 0; i <= 100; ++i)
    {
        wavelengths.push_back(400 + i);
        // The values are squares so that a mean differs from the value in the middle. Pixel 50
        // holds 2500, but the mean of pixels 45 to 55 is 2510, so a case that used the wrong
        // pixels would fail.
        squares.push_back(static_cast<double>(i * i));
    }
    source.SetWavelengthsForTest(wavelengths);
    // Both ends are included: mean(45, 55) is over 11 pixels, 445 to 455 nm.
    const auto mean = [&](int from, int to)
    {
        double sum = 0;
        for (int i = from; i <= to; ++i)
            sum += squares[static_cast<size_t>(i)];
        return sum / (to - from + 1);
    };
    struct Case
    {
        const char* what;
        int mode;
        double wavelength;
        double end;
        double expected;
    };
    const Case cases[] = {
        {"one pixel", 0, 450, -1, 2500},
        {"band of 5 nm each side", 1, 450, -1, mean(45, 55)},
        {"range", 0, 440, 460, mean(40, 60)},
        {"range in band mode", 1, 440, 460, mean(40, 60)},
        // A document can hold an end before its start: the start pixel.
        {"range ending before it starts", 0, 450, 430, 2500},
        {"range ending where it starts", 0, 450, 450, 2500},
        // The upper band edge maps to pixel 0: missing.
        {"band below the pixels", 1, 380, -1, kNaN},
    };
    // An end of -1 means that the sensor has a single wavelength. With an end above the start, the
    // range is used in both modes and no band is added to it.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        source.SetWavelengthSampleMode(c.mode);
        ZIVASensor sensor;
        sensor.SetWavelength(c.wavelength);
        sensor.SetWavelengthEnd(c.end);
        const double value = source.ComputeValueForSensor(&sensor, squares, std::vector<double>(101, 0.0), false, true);
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(value));
        else
            EXPECT_DOUBLE_EQ(c.expected, value);
    }
}

TEST_F(SpectrometerSourceTest, SensorKindsAndLampsComeFromTheCalibrationOfTheShownUnits)
{
    TestedSpectrometer& source = MakeSource();
    struct Case
    {
        const wchar_t* type;
        bool intensity;
        int lamp;
        bool absorbance;
    };
    const Case cases[] = {
        {L"ABSORBANCE", false, 1, true},     {L"TRANSMITTANCE", false, 1, false}, {L"INTENSITY", true, 0, false},
        {L"FLUORESCENCE1", true, 2, false}, {L"FLUORESCENCE2", true, 3, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(c.type));
        // The sensor's record holds all five calibrations, so the kind can only come from the one
        // whose units it shows.
        const ZIVASensor* sensor = AddSensor(source, 1, L"OO_WAVE", c.type);
        EXPECT_EQ(c.intensity, ZIVASpectrometerSource::IsSensorIntensityType(sensor));
        EXPECT_EQ(c.lamp, ZIVASpectrometerSource::GetSensorLampType(sensor));
        EXPECT_EQ(c.absorbance, ZIVASpectrometerSource::IsSensorAbsorbance(sensor));
        C().mSensors.clear();
    }
    // Without a sensor the answers are those of a plain absorbance sensor, except that no lamp is
    // asked for.
    EXPECT_FALSE(ZIVASpectrometerSource::IsSensorIntensityType(nullptr));
    EXPECT_EQ(0, ZIVASpectrometerSource::GetSensorLampType(nullptr));
    EXPECT_TRUE(ZIVASpectrometerSource::IsSensorAbsorbance(nullptr));
}

// ----- Reading time -----

TEST_F(SpectrometerSourceTest, TheReadingTimeSetsTheShortestPeriodAndTheRank)
{
    struct Case
    {
        int samples;
        int integrationTime;
        double fraction;
        double perScan;
        double fixed;
        double readingTime;
        double minimumPeriod;
        int rank;
    };
    // The reading time is samples x (integration time x (1 + fraction) + per scan) + fixed. In the
    // first row that is 10 x (32 x 1.07 + 12.8) + 40 = 10 x 47.04 + 40 = 510.4 ms. The period is
    // the same in seconds, and the rank is rounded up to 511. The other two rows lie either side
    // of a step: 255 ms gives a period of 0.25 s, while 256 ms gives 0.256 s.
    const Case cases[] = {
        {10, 32, 0.07, 12.8, 40, 510.4, 0.5104, 511},
        {1, 255, 0, 0, 0, 255, 0.25, 255},
        {1, 256, 0, 0, 0, 256, 0.256, 256},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.readingTime);
        TestedSpectrometer& source = MakeSource();
        // Without a port the source would answer with its fixed 1000 ms, as the end of this test
        // shows, and not with the calculated time.
        source.SetPortRef(GPortRef(ZIVASpectrometerSource::kSpectrometerPortType, L"X", L"X"));
        source.SetNumScans(c.samples);
        source.SetSampleTime(c.integrationTime);
        source.SetReadingTimeConstants(c.fraction, c.perScan, c.fixed);
        EXPECT_NEAR(c.readingTime, source.GetReadingTime(), 1e-9);
        EXPECT_NEAR(c.minimumPeriod, source.GetMinimumPeriod(), 1e-12);
        EXPECT_EQ(c.rank, source.GetSynchronizationClass());
    }
    // The source of the first row, with its reading time of 510.4 ms. A wanted period of 0.1 s is
    // raised to 0.5104 s, while 2 s is long enough and is used as it is.
    TestedSpectrometer& source = *mSources.front();
    GCollectionRecord record;
    record.SetDeltaT(0.1);
    EXPECT_NEAR(0.5104, source.GetCollectionPeriod(&record), 1e-12);
    record.SetDeltaT(2.0);
    EXPECT_EQ(2.0, source.GetCollectionPeriod(&record));

    TestedSpectrometer& portless = MakeSource();
    EXPECT_EQ(1000.0, portless.GetReadingTime());
    EXPECT_EQ(1.0, portless.GetMinimumPeriod());
}

TEST_F(SpectrometerSourceTest, AFailingTimingTestKeepsTheFractionAndSetsTheOverheads)
{
    TestedSpectrometer& source = MakeSource();
    // None of the three is a value the timing test would set here, so it can be seen which ones it
    // replaces: the 5 and the 7 go and the 0.3 stays.
    source.SetReadingTimeConstants(0.3, 5, 7);
    source.CalibrateReadingTime();
    EXPECT_EQ(0.3, source.GetOverheadFraction());
    EXPECT_EQ(0.0, source.GetPerScanOverhead());
    EXPECT_EQ(40.0, source.GetFixedOverhead());
    // And the connection test of a source without a device fails.
    EXPECT_EQ(-1, source.DUDTestConnection());
}

TEST_F(SpectrometerSourceTest, TheTimingTestStoresTheMeasuredFractionUpToTwo)
{
    PlugUSB("USB2A001");
    TestedSpectrometer& source = Bind(L"USB2A001");
    const int q = source.GetDefaultSampleTime();
    ASSERT_GT(q, 0);
    // From here on each device read moves the fake clock, so the timing test measures exactly the
    // time the case asks for.
    source.mClock = &mClock;
    struct Case
    {
        double measured;  // the fraction the readings' time gives
        double stored;
    };
    for (const Case& c : {Case{3.1, 2.0}, Case{2.0, 2.0}, Case{1.5, 1.5}, Case{0.0, 0.0}})
    {
        SCOPED_TRACE(c.measured);
        // Ten samples of q ms a reading: each scan takes fraction x q ms more.
        source.mMsPerRead = static_cast<std::uint32_t>(std::lround(10.0 * q * (c.measured + 1)));
        // Starts from a fraction that no case expects, so a row passes only if the timing test
        // really stored its result.
        source.SetReadingTimeConstants(0.5, 0, 0);
        source.CalibrateReadingTime();
        EXPECT_DOUBLE_EQ(c.stored, source.GetOverheadFraction());
        EXPECT_DOUBLE_EQ(0.4 * q, source.GetPerScanOverhead());
        EXPECT_EQ(40.0, source.GetFixedOverhead());
    }
    // Readings quicker than their integration time: no overhead at all.
    source.mMsPerRead = 0;
    // The clock now stands still during a read. The plain calculation would give (0 - 320) / 320 =
    // -1 at 32 ms, so the fraction is held at 0 from below.
    source.CalibrateReadingTime();
    EXPECT_EQ(0.0, source.GetOverheadFraction());
    source.mClock = nullptr;
}

TEST_F(SpectrometerSourceTest, TheConnectionTestReadsTheVersionAndOneSpectrum)
{
    PlugUSB("USB2A001");
    TestedSpectrometer& source = Bind(L"USB2A001");
    EXPECT_EQ(0, source.DUDTestConnection());
    EXPECT_FALSE(source.GetFirmwareVersionText().empty());
    // The spectrum read by the connection test is not kept as the last one.
    EXPECT_TRUE(source.GetLastSpectrum().empty());
    EXPECT_EQ(40.0, source.GetFixedOverhead());
    EXPECT_LE(source.GetOverheadFraction(), 2.0);
}

TEST_F(SpectrometerSourceTest, EndingAFirmwareUpdateSendsTheVersionAndErasesTheStoredCalibration)
{
    // The file name carries 102000, and 1.02 is the version expected from the device after the
    // update.
    TestFolder::WriteBytes(std::filesystem::path(SupportFolder()) / "RqFirmware102000.hex", ":00000001FF\n");
    FakeHID::Device& device = PlugSP(kSpecSP1ProductID);
    const std::wstring serial = LastSerial();
    // This first binding serves only to learn the pixel count, which the stored spectra must match
    // to be accepted.
    TestedSpectrometer& bound = Bind(serial);
    const size_t pixels = static_cast<size_t>(bound.GetNumPixels());
    ASSERT_GT(pixels, 0u);
    Store(serial, L"5 15 0 3 400 800", true, std::vector<double>(pixels, 1.0), std::vector<double>(pixels, 2.0));
    // Destroys the first source, so bound must not be used any more. The next binding makes a new
    // one, which restores the calibration just stored.
    mSources.clear();
    TestedSpectrometer& source = Bind(serial);
    ASSERT_TRUE(source.IsCalibrated());
    EXPECT_EQ(L"RqFirmware*.hex", source.GetFirmwareFileNamePattern());
    EXPECT_TRUE(source.CanUpdateFirmware());

    // The answer has to be waiting before the call, because the update's end reads it from the
    // device.
    device.Queue({0x00, 0x00});
    EXPECT_EQ(kSpecSuccess, source.EndFirmwareUpdate());
    const std::wstring version = ZIVASpectrometerSource::GHSpecGetVersion(source.GetDeviceHandle());
    EXPECT_EQ(GTextUtils::ConvertNumberToString(1.02, 3, 0, true), version);
    EXPECT_LE(GTextUtils::ConvertWideToNarrow(version).size(), 15u);
    EXPECT_DOUBLE_EQ(1.02, source.GetFirmwareVersion());
    EXPECT_FALSE(source.IsCalibrated());
    EXPECT_FALSE(source.IsCalibrationDone());
    // The stored spectra have to go as well as the source's own, or the next binding would bring
    // the old calibration back.
    EXPECT_TRUE(GetAppPrefs()->GetSpectrometerCalibrationMinimums(serial).empty());
    EXPECT_TRUE(GetAppPrefs()->GetSpectrometerCalibrationMaximums(serial).empty());
}
