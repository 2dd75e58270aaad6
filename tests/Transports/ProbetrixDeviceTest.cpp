// The Probetrix device over the simulated NI-DAQmx library: the guarded
// calls, the device listing, its tasks and channels, the clock arithmetic,
// reading scans and identifying sensors.
#include "GProbetrixDevice.h"
#include "LocalMutexTransport.h"
#include "SimulatedDAQmx.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using Device = WithLocalMutex<GProbetrixDevice>;

class ProbetrixDevice : public ::testing::Test
{
protected:
    ProbetrixDevice() : mPort(GPortRef::kUSB, L"Dev1", L"Probetrix"), mDevice(nullptr, &mPort)
    {
        mDAQmx.AddDevice("Dev1");
    }

    int Open() { return mDevice.Open(&mPort); }
    // Handles stand in the order the tasks were created, and Open creates the analog task before
    // the digital one. They stay in the list after being cleared, so index 0 still finds the
    // analog task once the device is closed. With no task made yet, at() throws.
    PlatformDAQmx::TaskHandle AnalogTask() const { return mDAQmx.TaskHandles().at(0); }
    PlatformDAQmx::TaskHandle DigitalTask() const { return mDAQmx.TaskHandles().at(1); }
    // Resistor readings on every channel, no smart sensor.
    void Readings(std::uint16_t reading, std::uint16_t a, std::uint16_t b, std::uint16_t marker = 255)
    {
        for (int n = 0; n < 4; ++n)
            mDAQmx.SetResistorReadings(n, reading, a, b, marker);
    }
    std::vector<int> AutoIDs()
    {
        // A fresh vector for each call means an empty result comes from the identification itself
        // and not from an earlier round.
        std::vector<int> ids;
        mDevice.OSAutoIDSensors(&ids);
        return ids;
    }

    // The simulated library is declared before the device, so it is built first and destroyed
    // last. The device's destructor may still clear tasks through it. The port also has to exist
    // before the device, which is built with its address.
    SimulatedDAQmx mDAQmx;
    GPortRef mPort;
    Device mDevice;
};
} // namespace

// --- The guard ---

TEST_F(ProbetrixDevice, ALibraryThatFaultsIsCalledOnceAndNeverAgain)
{
    mDAQmx.Absent();
    EXPECT_TRUE(GProbetrixDevice::GetAvailableDeviceNames().empty());
    // The count of one is the base for the rest of the test: the later calls answer -1 while it
    // stays at one, so the guard remembers the fault and no longer reaches the library.
    EXPECT_EQ(1u, mDAQmx.Calls().size());
    PlatformDAQmx::TaskHandle task = 0;
    std::uint32_t version = 0;
    EXPECT_EQ(-1, GuardedDAQmx::DAQmxCreateTask("", &task));
    EXPECT_EQ(-1, GuardedDAQmx::DAQmxGetSysNIDAQMajorVersion(&version));
    EXPECT_EQ(-1, Open());
    EXPECT_EQ(1u, mDAQmx.Calls().size());

    // A fresh load starts over.
    SimulatedDAQmx working;
    // Constructing a second simulation puts it in the place of the first and lifts the remembered
    // fault, so the same listing call now finds its device.
    working.AddDevice("Dev1");
    EXPECT_EQ(std::vector<std::wstring>{L"Dev1"}, GProbetrixDevice::GetAvailableDeviceNames());
}

TEST_F(ProbetrixDevice, TheStandInLibraryIsAbsent)
{
    PlatformDAQmx::Install(nullptr);
    EXPECT_TRUE(GProbetrixDevice::GetAvailableDeviceNames().empty());
    EXPECT_EQ(-1, Open());
    // The device is destroyed after the test body, so the fixture's own simulation is put back
    // first.
    PlatformDAQmx::Install(&mDAQmx);
}

TEST_F(ProbetrixDevice, NegativeStatusesFailAndWarningsSucceed)
{
    struct Case
    {
        int status;
        int answer;
    };
    // NI-DAQmx reports errors as negative and warnings as positive numbers. The guard folds them
    // into two answers: -200 becomes -1, while 200 and 0 both become 0.
    for (const Case& c : {Case{-200, -1}, Case{200, 0}, Case{0, 0}})
    {
        mDAQmx.Fail("DAQmxGetSysNIDAQMajorVersion", c.status);
        std::uint32_t version = 0;
        EXPECT_EQ(c.answer, GuardedDAQmx::DAQmxGetSysNIDAQMajorVersion(&version)) << c.status;
    }
    // A failed status leaves the library usable.
    std::uint32_t version = 0;
    // The minor version is asked for because the major version's call still carries the status set
    // above. An ordinary error, unlike a fault, must not shut the library off.
    EXPECT_EQ(0, GuardedDAQmx::DAQmxGetSysNIDAQMinorVersion(&version));
}

// --- Listing and opening ---

TEST_F(ProbetrixDevice, OnlyTheProbetrixDevicesAreListed)
{
    // Dev2 is added with a second argument of its own and must drop out. Dev1 and Dev3 use the
    // default and stay, in the order they were added.
    mDAQmx.AddDevice("Dev2", 0x1234);
    mDAQmx.AddDevice("Dev3");
    EXPECT_EQ((std::vector<std::wstring>{L"Dev1", L"Dev3"}), GProbetrixDevice::GetAvailableDeviceNames());

    // Blanks around names are trimmed; a list that fills the buffer is read
    // only as far as the buffer goes.
    mDAQmx.mUseNamesOverride = true;
    // Splitting at the commas gives four pieces, of which the last two are empty after trimming
    // and are dropped. The order of the list is kept, so Dev3 comes before Dev1.
    mDAQmx.mDeviceNamesOverride = " Dev3 ,Dev1,, ";
    EXPECT_EQ((std::vector<std::wstring>{L"Dev3", L"Dev1"}), GProbetrixDevice::GetAvailableDeviceNames());
    // Without a comma the text can give one overlong name at most, and no added device is called
    // that.
    mDAQmx.mDeviceNamesOverride = std::string(5000, 'x');
    EXPECT_TRUE(GProbetrixDevice::GetAvailableDeviceNames().empty());
}

TEST_F(ProbetrixDevice, OpenMakesBothTasksOnlyForAListedDevice)
{
    ASSERT_EQ(0, Open());
    ASSERT_EQ(2u, mDAQmx.TaskHandles().size());
    // Both tasks are created without a name, which leaves the naming to NI-DAQmx, so two devices
    // cannot clash over a task name.
    for (const auto& call : mDAQmx.Calls("DAQmxCreateTask"))
        EXPECT_EQ("", call.text);
    EXPECT_EQ(4, mDevice.GetValuesPerGroup());
    EXPECT_EQ(0, mDevice.Close());
    EXPECT_TRUE(mDAQmx.FindTask(AnalogTask())->cleared);
    EXPECT_TRUE(mDAQmx.FindTask(DigitalTask())->cleared);

    const GPortRef other(GPortRef::kUSB, L"Dev9", L"Probetrix");
    Device unlisted(nullptr, &other);
    EXPECT_EQ(-1, unlisted.Open(&other));
    // The count is still the two tasks of the first device: Open looks the name up in the listing
    // before it creates a task.
    EXPECT_EQ(2u, mDAQmx.TaskHandles().size());
}

TEST_F(ProbetrixDevice, AFailedOpenLeavesNoTaskBehind)
{
    // The digital task is refused: the analog one must go again.
    mDAQmx.Fail("DAQmxCreateTask", -200, 1);
    EXPECT_EQ(-1, Open());
    // The refusal lets one creation through first, so exactly one handle exists, and it must
    // already be cleared when Open returns -1.
    ASSERT_EQ(1u, mDAQmx.TaskHandles().size());
    EXPECT_TRUE(mDAQmx.FindTask(AnalogTask())->cleared);
    EXPECT_FALSE(mDevice.IsOpen());
    // On a closed device the call answers 0 without touching the library, so 0 alone does not
    // prove that a channel was made.
    EXPECT_EQ(0, mDevice.OSCreateChannel(0, 2));
    EXPECT_TRUE(mDAQmx.Calls("DAQmxCreateAIVoltageChan").empty());
}

TEST_F(ProbetrixDevice, TheDestructorClosesAnOpenDevice)
{
    {
        // The inner block ends the device's life while the simulation is still there to record the
        // cleared tasks.
        Device device(nullptr, &mPort);
        ASSERT_EQ(0, device.Open(&mPort));
    }
    for (auto task : mDAQmx.TaskHandles())
        EXPECT_TRUE(mDAQmx.FindTask(task)->cleared);
}

// --- Channels ---

TEST_F(ProbetrixDevice, EachSensorTypeGetsItsChannel)
{
    ASSERT_EQ(0, Open());
    struct Case
    {
        int channelIndex;
        int type;
        const char* call;
        const char* name;
        double minimum;
        double maximum;
    };
    // The physical name is built from the device name, the zero-based channel index and a suffix
    // chosen by type: index 2 with type 3 gives Dev1/_sensor2_10V. The type also chooses the
    // range, 0 to 5 or -10 to 10; the other arguments are the same for both.
    const Case cases[] = {
        {0, 2, "DAQmxCreateAIVoltageChan", "Dev1/_sensor0_5V", 0.0, 5.0},
        {2, 3, "DAQmxCreateAIVoltageChan", "Dev1/_sensor2_10V", -10.0, 10.0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(0, mDevice.OSCreateChannel(c.channelIndex, c.type));
        const auto calls = mDAQmx.Calls(c.call);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(AnalogTask(), calls.back().task);
        EXPECT_EQ(c.name, calls.back().text);
        EXPECT_EQ((std::vector<double>{-1, c.minimum, c.maximum, 10348, 0, 0}), calls.back().arguments);
    }
    EXPECT_EQ(2, mDevice.GetAnalogChannelCount());
    // These types share one set of four lines on the digital task, whatever the channel index, and
    // leave the analog count alone. Counting them would spoil the division of a read into scans.
    for (int type : {4, 6, 7, 10, 11, 12})
    {
        EXPECT_EQ(0, mDevice.OSCreateChannel(3, type)) << type;
        const auto calls = mDAQmx.Calls("DAQmxCreateDOChan");
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(DigitalTask(), calls.back().task);
        EXPECT_EQ("Dev1/_port1/line0:3", calls.back().text);
        EXPECT_EQ((std::vector<double>{1, 0}), calls.back().arguments);
    }
    EXPECT_EQ(2, mDevice.GetAnalogChannelCount());

    // Refused, or of a type the device does not have: -1 and no count.
    mDAQmx.RefuseChannel("Dev1/_sensor1_5V");
    EXPECT_EQ(-1, mDevice.OSCreateChannel(1, 2));
    TraceCapture traces;
    EXPECT_EQ(-1, mDevice.OSCreateChannel(1, 5));
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"Unsupported Probetrix sensor type 5"));
    EXPECT_EQ(2, mDevice.GetAnalogChannelCount());
    // A scan position is the channel's place among the analog channels made so far: index 0 was
    // made first and gets 0, index 2 second and gets 1. Index 1 was refused and has no place, so
    // it answers -1.
    EXPECT_EQ(0, mDevice.GetScanPosition(0));
    EXPECT_EQ(1, mDevice.GetScanPosition(2));
    EXPECT_EQ(-1, mDevice.GetScanPosition(1));

    mDevice.Close();
    EXPECT_EQ(0, mDevice.OSCreateChannel(0, 2));
    // Closing also forgets the channels; a count left over would make reads after a new Open
    // expect too many values per scan.
    EXPECT_EQ(0, mDevice.GetAnalogChannelCount());
}

TEST_F(ProbetrixDevice, ScansArriveInTheOrderTheChannelsWereMade)
{
    ASSERT_EQ(0, Open());
    mDAQmx.SetSource("Dev1/_sensor2_5V", [](std::uint64_t k) { return 30.0 + double(k); });
    mDAQmx.SetSource("Dev1/_sensor0_5V", [](std::uint64_t k) { return 10.0 + double(k); });
    // Channel index 2 is made before index 0 on purpose. Two scans are available and -1 sets no
    // limit, so the values come scan by scan as 30, 10 and then 31, 11.
    ASSERT_EQ(0, mDevice.OSCreateChannel(2, 2));
    ASSERT_EQ(0, mDevice.OSCreateChannel(0, 2));
    mDAQmx.mAvailable = 2;
    std::vector<double> values;
    mDevice.OSReadAnalogSamples(&values, -1);
    EXPECT_EQ((std::vector<double>{30, 10, 31, 11}), values);
}

// --- Clock, task and reads ---

TEST_F(ProbetrixDevice, AllowablePeriodsAreWholeTicksNoFasterThan48kHz)
{
    struct Case
    {
        double period;
        double expected;
    };
    const double fastest = 1.0 / 48000.0;
    const double inf = std::numeric_limits<double>::infinity();
    // A period is turned into whole ticks of 24 MHz: 0.0001 s is 2400 ticks, and 0.0123456789 s is
    // about 296296.3, cut to 296296. The fastest period is 500 ticks, so 0.00001 s with its 240 is
    // raised to it. Zero, NaN and both infinities also end there.
    for (const Case& c : {Case{0.0001, 2400.0 / 24e6}, Case{0.00001, fastest}, Case{0.0, fastest},
                          Case{std::nan(""), fastest}, Case{inf, fastest}, Case{-inf, fastest},
                          Case{0.0123456789, 296296.0 / 24e6}})
        EXPECT_DOUBLE_EQ(c.expected, Probetrix::GetAllowableDeltaT(c.period)) << c.period;
    EXPECT_TRUE(Probetrix::IsDigitalChannel(4));
    EXPECT_FALSE(Probetrix::IsDigitalChannel(3));
}

TEST_F(ProbetrixDevice, TheAnalogTaskIsClockedStartedAndStopped)
{
    // Closed: nothing reaches the library.
    mDevice.SetSampleClock(0.001, 1000);
    mDevice.StartAnalogTask();
    EXPECT_TRUE(mDAQmx.Calls().empty());

    ASSERT_EQ(0, Open());
    mDevice.SetSampleClock(0.001, 1000);
    const auto* task = mDAQmx.FindTask(AnalogTask());
    // The clock is given a rate and not a period, so 0.001 s reaches the library as 1000 scans a
    // second.
    EXPECT_DOUBLE_EQ(1000.0, task->clock.rate);
    EXPECT_EQ("", task->clock.source);
    EXPECT_EQ(10280, task->clock.edge);
    EXPECT_EQ(10123, task->clock.mode);
    EXPECT_EQ(1000u, task->clock.samplesPerChannel);
    // The device keeps its own running flag. Stopping before the start, or a second time after it,
    // makes no library call, which is why one stop is counted in the end.
    mDevice.StopAnalogTask();
    EXPECT_TRUE(mDAQmx.Calls("DAQmxStopTask").empty());
    mDevice.StartAnalogTask();
    EXPECT_TRUE(mDevice.IsAnalogTaskRunning());
    mDevice.StopAnalogTask();
    mDevice.StopAnalogTask();
    EXPECT_FALSE(mDevice.IsAnalogTaskRunning());
    EXPECT_EQ(1u, mDAQmx.Calls("DAQmxStopTask").size());

    mDAQmx.mAvailable = 17;
    EXPECT_EQ(17u, mDevice.GetAvailableSamples());
    mDAQmx.Fail("DAQmxGetReadAvailSampPerChan");
    EXPECT_EQ(0u, mDevice.GetAvailableSamples());
}

TEST_F(ProbetrixDevice, ReadsAreLimitedToWholeScansWithinTheMaximum)
{
    ASSERT_EQ(0, Open());
    // The old value shows that the vector is emptied even when there is nothing to read.
    std::vector<double> values{99.0};
    // No analog channel: nothing is asked of the library, nothing divided.
    mDAQmx.mAvailable = 7;
    mDevice.OSReadAnalogSamples(&values, 10);
    EXPECT_TRUE(values.empty());
    EXPECT_TRUE(mDAQmx.Calls("DAQmxReadAnalogF64").empty());

    ASSERT_EQ(0, mDevice.OSCreateChannel(0, 2));
    ASSERT_EQ(0, mDevice.OSCreateChannel(1, 3));
    TraceCapture traces;
    mDevice.OSReadAnalogSamples(&values, 10);
    const auto reads = mDAQmx.Calls("DAQmxReadAnalogF64");
    ASSERT_EQ(1u, reads.size());
    // The limit of 10 counts values, not scans. Two channels share it, so 5 scans are asked for
    // although 7 are available, and the buffer has room for 5 times 2 values.
    EXPECT_EQ((std::vector<double>{5, 10.0, 1, 10}), reads[0].arguments);
    EXPECT_EQ(10u, values.size());
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"Number of samples available on the probetrix: 5"));
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"Timestamp: "));

    // A failed read gives nothing.
    mDAQmx.mAvailable = 3;
    mDAQmx.Fail("DAQmxReadAnalogF64");
    // The vector still holds the ten values of the read before; a failure must clear them so they
    // are not taken for new data.
    mDevice.OSReadAnalogSamples(&values, -1);
    EXPECT_TRUE(values.empty());
}

TEST_F(ProbetrixDevice, DigitalOutputWritesTheLowByte)
{
    ASSERT_EQ(0, Open());
    mDevice.WriteDigitalOutput(0x1F2);
    EXPECT_EQ(std::vector<std::uint8_t>{0xF2}, mDAQmx.mDigitalWrites);
    const auto writes = mDAQmx.Calls("DAQmxWriteDigitalU8");
    ASSERT_EQ(1u, writes.size());
    EXPECT_EQ(DigitalTask(), writes[0].task);
    EXPECT_EQ((std::vector<double>{1, 1, 10.0, 0}), writes[0].arguments);
}

TEST_F(ProbetrixDevice, VersionTextIsMajorPointMinor)
{
    mDAQmx.mMajor = 20;
    mDAQmx.mMinor = 1;
    EXPECT_EQ(L"20.1", mDevice.GetNIDAQVersionText());
}

// --- Identification ---

TEST_F(ProbetrixDevice, SmartSensorsGiveTheirOwnNumberOthersTheirResistor)
{
    struct Case
    {
        std::uint16_t reading;
        std::uint16_t a;
        std::uint16_t b;
        std::uint16_t marker;
        std::vector<int> expected;
    };
    // Markers 255 and 0 both mean that no smart sensor is there, so the resistor decides. The
    // fourth channel has its own numbering: the same 33 kilohm readings give 2 on the first three
    // channels and 4 on the last.
    const Case cases[] = {
        {23942, 4010, 35086, 255, {2, 2, 2, 4}},   // 33 kilohms
        {23942, 4010, 35086, 0, {2, 2, 2, 4}},
        {19940, 4010, 35086, 255, {16, 16, 16, 2}}, // 22 kilohms
        {0, 0, 0, 255, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        Readings(c.reading, c.a, c.b, c.marker);
        EXPECT_EQ(c.expected, AutoIDs()) << c.reading << " " << c.marker;
    }
    // A smart sensor on channel 2: its memory's byte 1.
    mDAQmx.SetSmartMemory(1, {7, 42});
    EXPECT_EQ((std::vector<int>{0, 42, 0, 0}), AutoIDs());

    const auto channels = mDAQmx.Calls("DAQmxCreateAIVoltageChan");
    ASSERT_GE(channels.size(), 4u);
    EXPECT_EQ("Dev1/_sensor3_ID", channels[3].text);
    EXPECT_EQ((std::vector<double>{-1, 0.0, 5.0, 10348, 0, 0}), channels[3].arguments);
    const auto reads = mDAQmx.Calls("DAQmxReadBinaryU16");
    // Each channel gives 131 samples, three resistor readings and 128 bytes of memory, so four
    // channels need room for 524.
    EXPECT_EQ((std::vector<double>{131, 10.0, 1, 524}), reads.back().arguments);
    // Identification needs no open device, and its task always goes.
    for (auto task : mDAQmx.TaskHandles())
        EXPECT_TRUE(mDAQmx.FindTask(task)->cleared);
}

TEST_F(ProbetrixDevice, IdentificationFailuresAreTracedAndTheTaskCleared)
{
    Readings(23942, 4010, 35086);
    {
        mDAQmx.mIdentificationSamplesRead = 130;
        TraceCapture traces;
        EXPECT_TRUE(AutoIDs().empty());
        EXPECT_NE(std::wstring::npos, traces.Text().find(L"Probetrix AutoID returned the wrong number of samples!"));
        // The full count is restored so that the next block fails by the refused channel alone.
        mDAQmx.mIdentificationSamplesRead = 131;
    }
    {
        mDAQmx.RefuseChannel("Dev1/_sensor1_ID");
        TraceCapture traces;
        // The other three are read; the refused one's place goes to the next.
        EXPECT_EQ(4u, AutoIDs().size());
        EXPECT_NE(std::wstring::npos, traces.Text().find(L"Call to DAQmxCreateAIVoltageChan failed."));
        // The last task holds three channels although four numbers came back: the result keeps its
        // length when a channel is missing.
        EXPECT_EQ(4u, mDAQmx.FindTask(mDAQmx.TaskHandles().back())->analog.size() + 1);
    }
    for (auto task : mDAQmx.TaskHandles())
        EXPECT_TRUE(mDAQmx.FindTask(task)->cleared);
}

TEST_F(ProbetrixDevice, SmartMemoryIsTheLowBytesOrNothing)
{
    std::vector<std::uint8_t> memory;
    for (int i = 0; i < 128; ++i)
        memory.push_back(static_cast<std::uint8_t>(i * 3));
    // Only each sample's low byte is memory.
    std::vector<std::uint16_t> samples{1, 2, 3};
    // The high byte 3 is there to be stripped: a sample of 0x0306 must come out as 6. The three
    // samples before the loop are the resistor readings, which the memory read has to skip.
    for (std::uint8_t byte : memory)
        samples.push_back(static_cast<std::uint16_t>(0x0300 | byte));
    mDAQmx.SetIdentification(2, samples);
    std::vector<unsigned char> buffer(128, 0xAA);
    EXPECT_EQ(0, mDevice.ReadSmartSensorMemory(2, buffer.data()));
    EXPECT_EQ(std::vector<unsigned char>(memory.begin(), memory.end()), buffer);
    EXPECT_EQ("Dev1/_sensor2_ID", mDAQmx.Calls("DAQmxCreateAIVoltageChan").back().text);

    // A failed or short read hands on no stale bytes.
    struct Case
    {
        const char* failing;
        std::int32_t read;
    };
    for (const Case& c : {Case{"DAQmxReadBinaryU16", 131}, Case{"", 130}, Case{"DAQmxCreateAIVoltageChan", 131}})
    {
        // The new simulation takes over from the fixture's for one pass, so the device's calls and
        // failures land there and no case inherits another's state.
        SimulatedDAQmx library;
        library.SetSmartMemory(2, memory);
        library.mIdentificationSamplesRead = c.read;
        if (*c.failing)
            library.Fail(c.failing);
        // The pass before left zeros in the buffer. Refilling it makes sure that the zeros found
        // below were written by this failed read.
        std::fill(buffer.begin(), buffer.end(), 0xAA);
        EXPECT_EQ(-1, mDevice.ReadSmartSensorMemory(2, buffer.data())) << c.failing << c.read;
        EXPECT_EQ(std::vector<unsigned char>(128, 0), buffer);
        for (auto task : library.TaskHandles())
            EXPECT_TRUE(library.FindTask(task)->cleared);
    }
    // The last pass's simulation is gone by now, and the device still has its destructor to run,
    // so the fixture's simulation is installed again.
    PlatformDAQmx::Install(&mDAQmx);
}
