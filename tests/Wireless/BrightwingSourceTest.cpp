// The wireless sensor's source: its channels and built-in sensors, its
// document element, the connection through the controller, live readouts,
// zeroing, the force gauges and the battery. The source makes its real
// Bluetooth link; the stack is a table that hands the link one end of a
// socket pair whose other end is the simulated sensor.
#include "AssertionTesting.h"
#include "BrainFixture.h"
#include "BrightwingPeer.h"
#include "CWinProgressDlg.h"
#include "CWinTarn.h"
#include "LoopbackBrightwing.h"
#include "TableBluetooth.h"
#include "TestFolder.h"
#include "TraceCapture.h"

#include "GApplicationBrain.h"
#include "GBrightwingDevice.h"
#include "GCollectionRecord.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GMessenger.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "ZIVABrain.h"
#include "ZIVABrightwingSource.h"
#include "ZIVACollectHandler.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace std::chrono_literals;

// The path ties three things together: it is the key in the stack's table, the object path of the
// listed device, and the bytes of the port's block. Changing it in just one of those places would
// leave the port pointing at a sensor the table does not hold.
const char kSensorPath[] = "/org/bluez/hci0/dev_00_11_22_33_44_55";
const char kSerialPortUUID[] = "00001101-0000-1000-8000-00805f9b34fb";

// The sensor as the stack lists it, and the port the search gives for it.
PlatformBluetoothDevice Sensor()
{
    PlatformBluetoothDevice sensor;
    sensor.objectPath = kSensorPath;
    // These six bytes, the digits in the path and the port's location "001122334455" spell the
    // same address in the same order, so they have to be changed together.
    sensor.address = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    sensor.name = "HalvornTMRS 0042";
    sensor.paired = true;
    sensor.uuids = {kSerialPortUUID};
    return sensor;
}

GPortRef SensorPort()
{
    // The block carries the path as bytes with a closing zero, and the zero is counted in the size
    // passed on.
    const std::string path = kSensorPath;
    std::vector<unsigned char> block(path.begin(), path.end());
    block.push_back(0);
    return GPortRef(GPortRef::kStackAddress, L"001122334455", L"", L"0042", block.data(),
                    static_cast<uint32_t>(block.size()));
}

// The real controller, told when to answer that it collects.
class WirelessController : public ZIVABrain
{
public:
    // The flag can only add to the real answer: true forces "collecting", while false leaves the
    // decision to the base class.
    bool IsCollecting() const override { return mCollecting || ZIVABrain::IsCollecting(); }
    void AutoSetupAllLiveInterfaces(bool) override {}
    bool mCollecting = false;

protected:
    // The controller's waits return at once, so no test spends real time in them.
    void WaitMilliseconds(unsigned) override {}
};

// A handler that says it collects.
class CollectingHandler : public ZIVACollectHandler
{
public:
    explicit CollectingHandler(ZIVASource* source) : ZIVACollectHandler(source) {}
    void SetCollecting(bool on) { mCollecting = on; }
};

// A smart-sensor image with the calibration pages of a force gauge: K0 and
// K1 of the positive side (page 0) and of the negative side (page 1).
std::string GaugeImage(float k0, float k1, float negativeK0, float negativeK1)
{
    // The filler gives each of the 128 bytes a different value, because 5 is odd and i * 5 + 1
    // does not repeat modulo 256 within 128 steps. A byte read from the wrong place therefore
    // shows up when a whole image is compared.
    std::string image(128, '\0');
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<char>(i * 5 + 1);
    // Floats are stored low byte first whatever the host's byte order. For example 10.0F has the
    // bits 0x41200000 and is written as 00 00 20 41.
    const auto put = [&](size_t at, float value)
    {
        const auto bits = std::bit_cast<std::uint32_t>(value);
        for (size_t b = 0; b < 4; ++b)
            image[at + b] = static_cast<char>((bits >> (8 * b)) & 0xFF);
    };
    // The negative page holds the same two fields 19 bytes after the positive page's, at 89 and 93
    // instead of 70 and 74.
    put(70, k0);
    put(74, k1);
    put(89, negativeK0);
    put(93, negativeK1);
    // The last byte is the XOR of the 127 before it, so the XOR over a sound image is zero. It has
    // to be worked out after the four floats are in place.
    unsigned char sum = 0;
    for (size_t i = 0; i < 127; ++i)
        sum ^= static_cast<unsigned char>(image[i]);
    image[127] = static_cast<char>(sum);
    return image;
}

// The gauges read no force at 2.5 V: 10 N per volt, except gauge 2 on the
// negative side, 12 N per volt.
const float kK0 = -25.0F;
const float kK1 = 10.0F;
// Both lines cross zero at the same voltage: -25 + 10 * 2.5 = 0 and -30 + 12 * 2.5 = 0. The side
// can therefore change at 2.5 V without a jump in force.
const float kNegativeK0 = -30.0F;
const float kNegativeK1 = 12.0F;

std::string Gauge1Image()
{
    return GaugeImage(kK0, kK1, kK0, kK1);
}

// Only this gauge has two different pages, so a calibration taken from the wrong side gives a
// visibly wrong force here, while with gauge 1 it would go unnoticed.
std::string Gauge2Image()
{
    return GaugeImage(kK0, kK1, kNegativeK0, kNegativeK1);
}

// The raw value (a 16-bit count) at which a gauge of that calibration reads
// the force.
int GaugeRaw(double force, double k0 = kK0, double k1 = kK1)
{
    // This inverts force = volts * k1 + k0 and then divides by the size of one count. For 5 N: (5
    // + 25) / 10 = 3 V, and 3 / (5 / 65536) = 39321.6, which rounds to 39322. No force gives 2.5
    // V, or 32768.
    return static_cast<int>(std::lround((force - k0) / k1 / (5.0 / 65536.0)));
}

// Gauge 2's raw value for the force, by the calibration of its side.
int Gauge2Raw(double force)
{
    // The side follows the sign of the force asked for, whereas ExpectedForce goes by gauge 1. The
    // two agree as long as both gauges are given the same sign, or gauge 1 stays within 10 N so
    // that gauge 2 does not count.
    return force < 0.0 ? GaugeRaw(force, kNegativeK0, kNegativeK1) : GaugeRaw(force);
}

// What the combination must give, worked out here on its own: the gauge
// readings in newtons by the calibration of the side gauge 1 is on, gauge 1
// up to 10 N either way, gauge 2 beyond, never less than 10 N once gauge 1
// reached it.
double ExpectedForce(int raw1, int raw2)
{
    const double volts1 = raw1 * 5.0 / 65536.0;
    const double volts2 = raw2 * 5.0 / 65536.0;
    // Exactly 2.5 V counts as the positive side. Gauge 1 needs no choice of page because its two
    // pages are equal.
    const bool negative = volts1 < 2.5;
    const double f1 = volts1 * kK1 + kK0;
    const double f2 = negative ? volts2 * kNegativeK1 + kNegativeK0 : volts2 * kK1 + kK0;
    // With gauge 1 at 12 N, a gauge 2 reading of 11.5 N is taken as it is, but 9 N is raised to 10
    // N, so the result does not fall back below the point of change. The negative side mirrors
    // this.
    if (f1 >= 10.0)
        return f2 >= 10.0 ? f2 : 10.0;
    if (f1 <= -10.0)
        return f2 <= -10.0 ? f2 : -10.0;
    return f1;
}

// The combined force a channel-7 voltage stands for.
double ForceOfVolts(double volts)
{
    // Channel 7 carries force as 0.025 V per newton around 2.5 V, so 2.75 V stands for 10 N and
    // 2.25 V for -10 N.
    return (volts - 2.5) / 0.025;
}

// The pause hooks below are plain functions with no object of their own, so what they record and
// the clock they move live here. The fixture empties the list and sets the clock before each test.
std::vector<unsigned> sPauses;
ScopedFakeClock* sClock = nullptr;

// The pause is noted but not waited for, so a test can check how often and how long the source
// meant to wait without taking that time.
void RecordPause(unsigned milliseconds)
{
    sPauses.push_back(milliseconds);
}

// Half a minute passes for every pause.
void LongPause(unsigned milliseconds)
{
    // The length asked for is recorded, but the fake clock moves on by 30 seconds regardless. Four
    // pauses therefore make two minutes, which is what the test of the busy time-out counts on.
    sPauses.push_back(milliseconds);
    if (sClock)
        sClock->Advance(30000);
}

// The progress window with the user interface on: its heading when it
// shows, and every position its bar takes.
class ProgressWatcher : public QObject
{
public:
    // The filter sits on the application, so it sees the events of windows the test never gets a
    // pointer to. The earlier user interface state is kept and put back by the destructor, so that
    // later tests find it unchanged.
    ProgressWatcher() : mWasEnabled(CWinTarn::GetApp()->IsUIEnabled())
    {
        CWinTarn::GetApp()->SetUIEnabled(true);
        qApp->installEventFilter(this);
    }
    ~ProgressWatcher() override
    {
        qApp->removeEventFilter(this);
        CWinTarn::GetApp()->SetUIEnabled(mWasEnabled);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A bar is hooked up when it is first shown, so a position it took before that is not
        // recorded. The set of known bars keeps a second Show event from connecting again, which
        // would record each position twice.
        if (event->type() == QEvent::Show)
            if (auto* bar = qobject_cast<QProgressBar*>(watched))
                if (auto* window = dynamic_cast<CWinProgressDlg*>(bar->window()); window && !mWatched.count(bar))
                {
                    mWatched.insert(bar);
                    // Passing this object as the context ends the connection when the watcher
                    // goes. The heading is read at each change of position, so mHeading holds the
                    // text that stood at the last change and stays empty if the bar never moved.
                    QObject::connect(bar, &QProgressBar::valueChanged, this, [this, window](int position) {
                        mPositions.push_back(position);
                        mHeading = window->GetHeadingText().toStdWString();
                    });
                }
        // Returning false lets the event go on to its receiver, so watching does not alter how the
        // window behaves.
        return false;
    }

    std::vector<int> mPositions;
    std::wstring mHeading;

private:
    bool mWasEnabled;
    std::set<QObject*> mWatched;
};

// Serves a text one character at a time and notes the object's broadcast
// count whenever more is asked for.
class WatchingBuffer : public std::wstreambuf
{
public:
    // The watched object is held by reference and must outlive the buffer. The text is the
    // buffer's own copy.
    WatchingBuffer(std::wstring text, const GStdObject& watched) : mText(std::move(text)), mWatched(watched) {}
    std::vector<int> mCounts;

protected:
    // A stream buffer calls this when its get area is used up. Since the area set here is one
    // character long, that happens for each character, and mCounts gains one entry per character
    // served and none at the end of the text.
    int_type underflow() override
    {
        if (mAt >= mText.size())
            return traits_type::eof();
        // The count is taken before the character is handed over, so it shows the state the object
        // was in when the reader asked for it.
        mCounts.push_back(mWatched.GetBroadcastCount());
        mCurrent = mText[mAt++];
        setg(&mCurrent, &mCurrent, &mCurrent + 1);
        return traits_type::to_int_type(mCurrent);
    }

private:
    std::wstring mText;
    const GStdObject& mWatched;
    size_t mAt = 0;
    wchar_t mCurrent = 0;
};

// Each test gets a fresh controller, a stack that lists one sensor, and the sensor map. Simulated
// sensors are started by the test itself: a peer's host end is queued in the stack, the controller
// creates a source for the port, and the link picks the queued socket up. Tests then compare what
// the source reports with the commands the peer noted.
class Brightwing : public BrainFixture
{
protected:
    // The factory keeps the pointer to the controller it made so that tests can reach it as their
    // own type. The creating method is const, hence the mutable member. The factory does not
    // delete the controller.
    struct Factory : GTopLevelObjectFactory
    {
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return controller = new WirelessController; }
        mutable WirelessController* controller = nullptr;
    };

    Brightwing()
    {
        // The clock and the empty pause list come first, so nothing left over from an earlier test
        // is seen. The sensor is put into the table before the Bluetooth layer is initialised.
        sClock = &mClock;
        sPauses.clear();
        GBrightwingDevice::ResetStackChoiceForTesting();
        mStack.table[kSensorPath] = Sensor();
        EXPECT_TRUE(GBrightwingDevice::OSInitialize(false));
        MakeBrain(mFactory);
        EXPECT_TRUE(ZIVASensorMap::LoadMapFromFolder(SupportFolder()));
        // Tests change the collection mode and period through this record, so one is created if
        // the controller does not have it yet.
        if (!C().GetCollectionRecord(false))
            C().CreateDefaultCollectionRecord();
        // Messages posted during the set-up are dropped, so the test body starts with an empty
        // queue.
        GMessenger::ClearPendingMessages();
    }
    ~Brightwing() override
    {
        // The controller goes first, and its sources with it, while the peers at the other end of
        // their links still exist. The pause hook, the choice of stack and the clock pointer are
        // global, so they are reset here to keep them from reaching the next test.
        DeleteBrain();
        mPeers.clear();
        ZIVABrightwingSource::SetPauseForTesting(nullptr);
        GBrightwingDevice::ResetStackChoiceForTesting();
        GMessenger::ClearPendingMessages();
        sClock = nullptr;
    }

    // This is valid from the moment the fixture has made the controller until its destructor
    // deletes it. Before that the pointer is null.
    WirelessController& C() { return *mFactory.controller; }
    GSourceServer& Server() { return *Brain().GetSourceServer(); }

    // A new simulated sensor, and one that the next link reaches.
    BrightwingPeer& StartPeer(const std::vector<std::string>& options = {})
    {
        // Peers are held by pointer, so a reference returned here stays good when the vector
        // grows. The index used by Peer and Received is the order of starting, not the order of
        // connecting.
        mPeers.push_back(std::make_unique<BrightwingPeer>(options));
        return *mPeers.back();
    }
    BrightwingPeer& NextPeer(const std::vector<std::string>& options = {})
    {
        BrightwingPeer& peer = StartPeer(options);
        // The stack must have the socket before something connects, because the next link is the
        // one that takes it.
        mStack.SetNextSocket(peer.TakeHostEnd());
        return peer;
    }
    // The controller makes a source for the sensor's port and connects it.
    ZIVABrightwingSource* Connect(const std::vector<std::string>& options = {})
    {
        // The peer has to be queued first, since creating the source already opens the link. A
        // source that is not null is no proof of a connection: when the sensor stays busy, the
        // source exists with its device closed.
        NextPeer(options);
        const int id = C().CreateDUDSource(41, SensorPort());
        return dynamic_cast<ZIVABrightwingSource*>(C().GetSourceByID(id, false));
    }
    ZIVABrightwingSource* Offline()
    {
        // An empty port gives a source without a link. Each call adds another source to the server
        // and leaves the earlier ones there.
        const int id = C().CreateDUDSource(41, GPortRef());
        return dynamic_cast<ZIVABrightwingSource*>(C().GetSourceByID(id, false));
    }
    BrightwingPeer& Peer(size_t index = 0) { return *mPeers.at(index); }
    // The commands of a type the peer received.
    std::vector<PeerCommand> Received(int type, size_t peer = 0)
    {
        // The result is a copy of what had arrived by the time of the call, so a test that waits
        // for a command has to call this again instead of keeping the vector.
        std::vector<PeerCommand> found;
        for (const PeerCommand& command : Peer(peer).Commands())
            if (command.type == type)
                found.push_back(command);
        return found;
    }
    // The command types after the connection's own (synchronisation, the
    // three memories or the first refused, status, identity).
    std::vector<int> TypesSince(size_t count, size_t peer = 0)
    {
        // If no command has come since the count was taken, the result is empty. With 8 commands
        // before and 12 now, it holds the last four.
        const std::vector<int> types = Peer(peer).CommandTypes();
        return count < types.size() ? std::vector<int>(types.begin() + static_cast<long>(count), types.end())
                                    : std::vector<int>();
    }
    // A file of the three smart memories the peer serves (gauge 1, gauge 2,
    // force sensor), as an option; the second can be spoilt.
    std::string SmartOption(bool spoilGauge2 = false)
    {
        // One bit of byte 40 is flipped after the check byte was worked out. That byte lies
        // outside the calibration fields, so K0 and K1 still read correctly and only the check
        // over the whole image can reveal the damage.
        std::string gauge2 = Gauge2Image();
        if (spoilGauge2)
            gauge2[40] = static_cast<char>(gauge2[40] ^ 0x10);
        // The three images follow each other without gaps, 128 bytes each and 384 in total. A
        // second call in the same test writes the same file again.
        TestFolder::WriteBytes(mFolder.Path() / "smart.bin",
                               Gauge1Image() + gauge2 + GaugeImage(0.0F, 1.0F, 0.0F, 1.0F));
        return "smart=" + (mFolder.Path() / "smart.bin").string();
    }
    ZIVASensor* SensorOn(ZIVASource* source, int channel, const std::wstring& idName)
    {
        // This has to be an EXPECT, because the ASSERT macros only work in functions that return
        // void. After a failure the function still returns whatever sensor the controller has for
        // the channel, which may be null.
        EXPECT_TRUE(C().ConnectSensorToChannel(source->GetID(), channel, idName, 0, false)) << channel;
        return C().GetSensorForChannelIndex(source->GetID(), channel);
    }
    // The limit of ten seconds runs on the real clock, not the fixture's fake one. The condition
    // is evaluated many times and once more after the loop, so it must be free of side effects,
    // and success at the very last moment still counts.
    template <typename Condition> static bool WaitFor(Condition condition)
    {
        const auto limit = std::chrono::steady_clock::now() + 10s;
        while (!condition() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(2ms);
        return condition();
    }

    Factory mFactory;
    TableBluetooth mStack;
    TestFolder mFolder;
    std::vector<std::unique_ptr<BrightwingPeer>> mPeers;
};

// --- Channels and built-in sensors ---

TEST_F(Brightwing, TheDefaultsSwitchOnTheChannelsWhoseKeyIsExactlyOn)
{
    // With no settings of the test's own, channels 3 to 7 are on and 0 to 2 are off.
    ZIVABrightwingSource* all = Offline();
    ASSERT_NE(nullptr, all);
    for (int channel = 0; channel < 8; ++channel)
        EXPECT_EQ(channel >= 3, all->IsChannelActive(channel)) << channel;
    SetSetting("ZUZI_BRIGHTWING_DEFAULT_ACCY", "On");
    SetSetting("ZUZI_BRIGHTWING_DEFAULT_ALTIMETER", "off");
    ZIVABrightwingSource* some = Offline();
    // "On" with a capital letter does not match, so channel 4 goes off, just as channel 3 does
    // with "off". The settings are changed before the second source is created, since a source
    // takes its defaults when it is made.
    for (int channel = 3; channel <= 7; ++channel)
        EXPECT_EQ(channel != 4 && channel != 3, some->IsChannelActive(channel)) << channel;
    // The channel range does not depend on which channels are active: 3 is still the first
    // although it was switched off above.
    EXPECT_EQ(3, some->GetFirstChannelIndex());
    EXPECT_EQ(7, some->GetLastChannelIndex());
}

TEST_F(Brightwing, TheMaskOfTheSensorsAndTheChannelsOfAMask)
{
    ZIVABrightwingSource* source = Offline();
    SensorOn(source, 7, L"QJX-FS");
    // Bit n of the mask stands for channel n. Channel 7 is not measured itself but stands for
    // gauges 1 and 2, so it adds 0x02 + 0x04 = 0x06. The sensor on channel 5 then adds 0x20,
    // giving 0x26.
    EXPECT_EQ(0x06, source->ComputeChannelMaskFromActiveSensors()) << "both gauges measure the force";
    SensorOn(source, 5, L"QJX-3DX");
    EXPECT_EQ(0x26, source->ComputeChannelMaskFromActiveSensors());
    // Going back, the gauge bits become channel 7 once and in last place. Gauge 1 alone (0x02) is
    // enough for it, while gauge 2 without gauge 1 (0x04) is an assertion, checked after the
    // table.
    const struct
    {
        unsigned char mask;
        std::vector<int> indexes;
    } cases[] = {{0x26, {5, 7}}, {0x06, {7}}, {0x02, {7}}, {0x78, {3, 4, 5, 6}}, {0x7E, {3, 4, 5, 6, 7}}, {0, {}}};
    for (const auto& c : cases)
        EXPECT_EQ(c.indexes, source->ComputeIndexesFromChannelMask(c.mask)) << int(c.mask);
    EXPECT_ASSERTION(source->ComputeIndexesFromChannelMask(0x04), "ZIVABrightwingSource::ComputeIndexesFromChannelMask");
}

TEST_F(Brightwing, SensorsAreIdentifiedAndOrderedXBeforeY)
{
    ZIVABrightwingSource* source = Offline();
    // The orders of channels 4 and 5 are exchanged, because X is on channel 5 and Y on channel 4.
    // Channel 3 keeps its own number.
    EXPECT_EQ(5, source->GetSensorOrder(SensorOn(source, 4, L"QJX-3DY")));
    EXPECT_EQ(4, source->GetSensorOrder(SensorOn(source, 5, L"QJX-3DX")));
    EXPECT_EQ(3, source->GetSensorOrder(SensorOn(source, 3, L"QJX-ALT")));

    // The list goes in with one stale entry, and the count of five afterwards shows that it is
    // emptied before it is filled.
    std::vector<SAutoIDValue> values = {SAutoIDValue{}};
    source->AutoIDAllChannelsForced(values);
    const struct
    {
        int channel;
        int autoID;
        const wchar_t* idName;
    } expected[] = {{5, 102, L"QJX-3DX"}, {4, 103, L"QJX-3DY"}, {6, 104, L"QJX-3DZ"}, {3, 101, L"QJX-ALT"},
                    {7, 100, L"QJX-FS"}};
    ASSERT_EQ(5u, values.size());
    for (size_t i = 0; i < values.size(); ++i)
    {
        EXPECT_EQ(expected[i].channel, values[i].channel) << i;
        EXPECT_EQ(expected[i].autoID, values[i].autoIDValue) << i;
        EXPECT_EQ(expected[i].idName, values[i].sensorIDName) << i;
    }

    // Only the active channels; the user's choice and a removed sensor count.
    source->SetChannelActive(4, false);
    source->DUDSensorRemovedFromChannel(3);
    source->AutoIDAllChannels(values, false);
    ASSERT_EQ(3u, values.size());
    EXPECT_EQ(5, values[0].channel);
    EXPECT_EQ(6, values[1].channel);
    EXPECT_EQ(7, values[2].channel);
    // The start value of -1 makes it visible that the call writes 0 to the output even when it
    // returns false.
    int autoID = -1;
    EXPECT_FALSE(source->QueryChannelForID(2, &autoID));
    EXPECT_EQ(0, autoID);
    EXPECT_TRUE(source->HasBuiltInSensor(1));
    EXPECT_FALSE(source->HasNoBuiltInSensor());

    // The controller's sensors decide the channels again.
    source->DUDRefreshChannels();
    // Sensors were connected to channels 3, 4 and 5 at the start, and the controller still has
    // them. Refreshing therefore brings back 3 and 4 although they were taken out of the source
    // above, and drops 6 and 7, which have no sensor.
    for (int channel = 0; channel < 8; ++channel)
        EXPECT_EQ(channel >= 3 && channel <= 5, source->IsChannelActive(channel)) << channel;
}

TEST_F(Brightwing, AnOfflineSourceGetsItsDefaultSensors)
{
    // Channel 6 gets no sensor because "no" is not "on". The setting must be in place before the
    // source is created.
    SetSetting("ZUZI_BRIGHTWING_DEFAULT_ACCZ", "no");
    ZIVABrightwingSource* source = Offline();
    source->SetUpCollectionForBuiltInSensor();
    for (int channel = 3; channel <= 7; ++channel)
    {
        const ZIVASensor* sensor = C().GetSensorForChannelIndex(source->GetID(), channel);
        if (channel == 6)
            EXPECT_EQ(nullptr, sensor);
        else
        {
            ASSERT_NE(nullptr, sensor) << channel;
            EXPECT_EQ(source->GetSensorIDNameFromChannelIndex(channel), sensor->GetIDName());
        }
    }
}

TEST_F(Brightwing, PeriodsAreWholeMillisecondsAndTwoWithMoreThanThreeSensors)
{
    SetSetting("ZUZI_SYNCHRONIZATION_BRIGHTWING", "180.7");
    SetSetting("ZUZI_BRIGHTWING_EVENTS_PERIOD", "0.25");
    ZIVABrightwingSource* source = Offline();
    // The fraction is cut off rather than rounded: 180.7 becomes 180.
    EXPECT_EQ(180, source->GetSynchronizationClass());
    GCollectionRecord& record = *C().GetCollectionRecord(true);
    for (int channel : {3, 4, 5})
        SensorOn(source, channel, source->GetSensorIDNameFromChannelIndex(channel));
    EXPECT_DOUBLE_EQ(0.001, source->GetMinimumPeriod());
    record.SetCollectMode(0);
    record.SetDeltaT(0.0104);
    // 10.4 ms becomes 10 ms, a whole number of milliseconds. The test compares with a tolerance
    // because the period is held in seconds.
    EXPECT_NEAR(0.010, source->CalculateLegalSamplePeriod(&record), 1e-12);
    SensorOn(source, 6, L"QJX-3DZ");
    // The fourth sensor raises the shortest period from 1 ms to 2 ms. From then on a request of
    // 0.5 ms is lifted to 2 ms, and an explicit 1 ms does not go below it either.
    EXPECT_DOUBLE_EQ(0.002, source->GetMinimumPeriod());
    EXPECT_DOUBLE_EQ(0.002, source->GetMinimumSamplePeriod(0.001, nullptr, false));
    record.SetDeltaT(0.0005);
    EXPECT_NEAR(0.002, source->CalculateLegalSamplePeriod(&record), 1e-12);
    EXPECT_NEAR(0.002, source->GetCollectionPeriod(&record), 1e-12) << "what the device is told";
    record.SetCollectMode(1);
    ASSERT_TRUE(record.IsEntryMode());
    // In entry mode the period comes from the events setting, 0.25 s, and the DeltaT of 0.0005 set
    // above plays no part.
    EXPECT_DOUBLE_EQ(0.25, source->CalculateLegalSamplePeriod(&record));
}

// --- The document ---

TEST_F(Brightwing, TheElementKeepsThePortAndReadsBackOffline)
{
    ZIVABrightwingSource* source = Offline();
    source->SetPortRef(SensorPort());
    std::wostringstream saved;
    saved.imbue(GFileNumberFacet::GetFileLocale());
    // The nesting depth is static and could carry a value over from an earlier writer. The test
    // expects the start tag at position 0 of the text, so it starts from depth zero.
    GFileIO::sNestingDepth = 0;
    source->WriteToXDUDStream(saved);
    const std::wstring text = saved.str();
    EXPECT_EQ(0u, text.find(GFileIO::FormatStartTag(GFileIO::kTagDUDBrightwingSource)));
    EXPECT_NE(std::wstring::npos, text.find(GFileIO::FormatEndTag(GFileIO::kTagDUDBrightwingSource)));

    // The saved source is destroyed first, so the single source found after reading must be the
    // one made from the text.
    C().DestroyDUDSource(source->GetID(), true);
    GMessenger::ClearPendingMessages();
    // The server reads its sources from inside its own element, so the saved text is wrapped in
    // the server's tags and the opening one is consumed before ReadFromFile is called.
    std::wistringstream stream(GFileIO::FormatStartTag(GFileIO::kTagDataSourceServer) + text +
                               GFileIO::FormatEndTag(GFileIO::kTagDataSourceServer));
    GFileIO reader(stream, 0, L"test");
    ASSERT_EQ(GFileIO::kTagDataSourceServer, reader.GetNextTag());
    GStdObject::BeginIDRemapping();
    Server().ReadFromFile(reader);
    GStdObject::EndIDRemapping();
    EXPECT_FALSE(reader.HasReadError());
    const std::vector<int> ids = Server().GetDUDSourceIDs(41);
    ASSERT_EQ(1u, ids.size());
    auto* read = dynamic_cast<ZIVABrightwingSource*>(C().GetSourceByID(ids[0], false));
    ASSERT_NE(nullptr, read);
    // The location and display name survive, but the port type becomes kNoPort and there is no
    // device. Reading a document does not connect to the sensor.
    EXPECT_EQ(GPortRef::kNoPort, read->GetPortRef().GetPortType());
    EXPECT_EQ(L"001122334455", read->GetPortRef().GetLocation());
    EXPECT_EQ(L"0042", read->GetPortRef().GetDisplayName());
    EXPECT_EQ(nullptr, read->GetDeviceIO());
    EXPECT_EQ(Offline()->GetBroadcastCount(), read->GetBroadcastCount()) << "broadcasting again once read";
}

TEST_F(Brightwing, NoBroadcastLeavesTheSourceWhileATagIsRead)
{
    ZIVABrightwingSource* source = Offline();
    const int before = source->GetBroadcastCount();
    WatchingBuffer buffer(GFileIO::FormatStartTag(GFileIO::kTagDUDSerialNumber) + L"BW-7" +
                              GFileIO::FormatEndTag(GFileIO::kTagDUDSerialNumber),
                          *source);
    std::wistream stream(&buffer);
    GFileIO reader(stream, 0, L"test");
    ASSERT_EQ(GFileIO::kTagDUDSerialNumber, reader.GetNextTag());
    // Reading the start tag has already added entries to the counts. Entries from this index on
    // were made inside ProcessTag, and only they are compared.
    const size_t outside = buffer.mCounts.size();
    // The content is read inside the call, with broadcasting suspended.
    EXPECT_TRUE(source->ProcessTag(reader, GFileIO::kTagDUDSerialNumber));
    // Without at least one new entry the loop below would check nothing and still pass.
    ASSERT_GT(buffer.mCounts.size(), outside);
    for (size_t i = outside; i < buffer.mCounts.size(); ++i)
        EXPECT_LT(buffer.mCounts[i], before) << i;
    EXPECT_EQ(L"BW-7", source->GetSerialNumber());
    EXPECT_EQ(before, source->GetBroadcastCount());
}

// --- Connecting through the controller ---

TEST_F(Brightwing, TheConnectionReadsTheFirmwareVersionAndTheIdentity)
{
    ZIVABrightwingSource* source = Connect({"firmware=7:1"});
    ASSERT_NE(nullptr, source);
    ASSERT_TRUE(source->IsDeviceOpen());
    EXPECT_NE(nullptr, dynamic_cast<GBrightwingDevice*>(source->GetDeviceIO())) << "the real link";
    // The option gives the version's two bytes with the hundredths first: 7:1 is 1 + 7 / 100 =
    // 1.07.
    EXPECT_DOUBLE_EQ(1.07, source->GetFirmwareVersion());
    EXPECT_EQ(L"001A7DDA7113", source->GetSerialNumber());
    EXPECT_EQ(L"0042", source->GetName());
    EXPECT_FALSE(source->IsForceCalibrationLoaded()) << "the gauges' memories are erased";
    EXPECT_TRUE(source->IsRemoteDataChecked());
    const std::vector<int> types = Peer().CommandTypes();
    // The length has to be certain before eight entries are copied, as iterators past the end
    // would be undefined behaviour. The first gauge's memory is refused here, so memories 2 and 7
    // are not asked for at all.
    ASSERT_GE(types.size(), 8u);
    EXPECT_EQ((std::vector<int>{26, 39, 48, 39, 16, 16, 48, 32}), std::vector<int>(types.begin(), types.begin() + 8))
        << "aligned, the first gauge's memory, the logged runs, the channel mask, the version, the busy check, "
           "the logged runs again, the identity";
    EXPECT_EQ((Bytes{1, 0, 0, 0, 0, 128, 0}), Received(39)[0].data) << "memory 1, all 128 bytes";
    // An open connection keeps the computer awake and holds exactly one count, which Disconnect
    // gives back.
    EXPECT_EQ(1, Brain().GetPreventSleepCount());

    EXPECT_EQ(L"001A7DDA7113", source->GetDeviceID());
    source->Disconnect();
    EXPECT_EQ(L"BAD0DEAD0FAB", source->GetDeviceID()) << "no device: the preset bytes";
    EXPECT_EQ(0, Brain().GetPreventSleepCount());
}

TEST_F(Brightwing, AnIdentityCutShortOverwritesOnlyWhatCame)
{
    ZIVABrightwingSource* source = Connect({"payload=32:3"});
    ASSERT_TRUE(source->IsDeviceOpen());
    // Three of the six bytes arrive, 01 02 03. They replace the front of the preset BA D0 DE AD 0F
    // AB, and the last three stay as they were.
    EXPECT_EQ(L"010203AD0FAB", source->GetDeviceID());
}

TEST_F(Brightwing, ASilentStatusFailsTheConnectionTestWithVersion001)
{
    // The connection itself uses up two status replies, so it succeeds, and the third request,
    // sent by DUDTestConnection, is the first to go unanswered.
    ZIVABrightwingSource* source = Connect({"quiet=16:2", "firmware=0:2"});
    ASSERT_TRUE(source->IsDeviceOpen());
    EXPECT_DOUBLE_EQ(2.0, source->GetFirmwareVersion());
    // The time-outs are shortened only after connecting, so the connection keeps its usual
    // patience and just the silent request is cut short.
    source->SetReplyTimeoutsForTesting(200);
    EXPECT_EQ(-1, source->DUDTestConnection());
    EXPECT_DOUBLE_EQ(0.01, source->GetFirmwareVersion());
}

TEST_F(Brightwing, ABusySensorIsWaitedForWhileTheWindowShowsItsProgress)
{
    ZIVABrightwingSource::SetPauseForTesting(&RecordPause);
    // The watcher must be there before the connection starts, because the progress window comes
    // and goes inside Connect.
    ProgressWatcher watcher;
    // Busy starts at 40 and moves by 20, clean-up at 50 and by 10. The third reply gives busy 40 +
    // 2 * 20 = 80 and the fourth gives clean-up 50 + 3 * 10 = 80. After one pause, the fifth and
    // sixth replies bring both to 100.
    ZIVABrightwingSource* source = Connect({"busy=40:20", "cleanup=50:10"});
    ASSERT_NE(nullptr, source);
    EXPECT_TRUE(source->IsDeviceOpen());
    // Each status reply moves both progresses on a step: the version (40,
    // 50), the first look (60, 60), busy and clean-up (80, 80), again (100,
    // 100).
    EXPECT_EQ(6u, Received(16).size());
    EXPECT_EQ((std::vector<unsigned>{100}), sPauses);
    ASSERT_FALSE(watcher.mPositions.empty());
    EXPECT_TRUE(std::is_sorted(watcher.mPositions.begin(), watcher.mPositions.end()));
    EXPECT_EQ(80, watcher.mPositions.front());
    EXPECT_EQ(100, watcher.mPositions.back());
    EXPECT_NE(std::wstring::npos, watcher.mHeading.find(GStdObject::GetStdTypeName(41))) << "names the sensor";
    EXPECT_EQ(std::wstring::npos, watcher.mHeading.find(GTextUtils::GetStringByKey(L"ZUZI_BRIGHTWING_BUSY_SUB")));
    EXPECT_EQ(100, source->GetBusyProgress());
    EXPECT_EQ(100, source->GetCleanupProgress());
}

TEST_F(Brightwing, ASensorThatStaysBusyFailsTheConnectionAfterTwoMinutes)
{
    ZIVABrightwingSource::SetPauseForTesting(&LongPause);
    TraceCapture traces;
    // A step of 0 keeps the progress at 10 for good, so only the time limit can end the wait.
    ZIVABrightwingSource* source = Connect({"busy=10:0"});
    ASSERT_NE(nullptr, source);
    EXPECT_FALSE(source->IsDeviceOpen());
    EXPECT_EQ(4u, sPauses.size()) << "two minutes of polls";
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"stayed busy"));
}

TEST_F(Brightwing, IdentifyBlinksAndPutsTheIndicatorBack)
{
    ZIVABrightwingSource::SetPauseForTesting(&RecordPause);
    ZIVABrightwingSource* source = Connect({"indicator=1:48"});
    // The connection sends commands of its own, so Identify's are counted from here: one status,
    // one question for the indicator, 40 blinks and one command that puts it back, 43 in all.
    const size_t before = Peer().Commands().size();
    TraceCapture traces;
    source->Identify();
    const std::vector<PeerCommand> commands = Peer().Commands();
    ASSERT_EQ(before + 43, commands.size());
    EXPECT_EQ(16, commands[before].type);
    EXPECT_EQ(30, commands[before + 1].type);
    EXPECT_EQ(Bytes{2}, commands[before + 1].data);
    for (size_t i = 0; i < 40; ++i)
    {
        ASSERT_EQ(29, commands[before + 2 + i].type);
        // The blinks alternate between two settings, starting with 0x80 on the even ones. After
        // them the colours read from the sensor, 1 and 48, are written back.
        EXPECT_EQ(i % 2 == 0 ? (Bytes{2, 0x80, 0x10}) : (Bytes{2, 0xC0, 0x10}), commands[before + 2 + i].data);
    }
    EXPECT_EQ((Bytes{2, 1, 48}), commands.back().data);
    EXPECT_EQ(40u, sPauses.size());
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"Status in Identify: 0x00"));
}

TEST_F(Brightwing, IdentifyReconnectsASensorThatDoesNotAnswerOnce)
{
    ZIVABrightwingSource::SetPauseForTesting(&RecordPause);
    // The sensor as it answers again, started early: its answers must come
    // within the short time-out.
    BrightwingPeer& again = StartPeer({"status=8:0", "indicator=3:4"});
    // This peer is started second and so has index 1, while the one that answers after the
    // reconnection has index 0.
    ZIVABrightwingSource* source = Connect({"quiet=16:2"});
    ASSERT_TRUE(source->IsDeviceOpen());
    source->SetReplyTimeoutsForTesting(500);
    // The second socket is queued after the first link is up. Queued earlier, it would have got in
    // the way of the first connection.
    mStack.SetNextSocket(again.TakeHostEnd());
    TraceCapture traces;
    source->Identify();
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"Can't get status!"));
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"Status in Identify: 0x08"));
    EXPECT_EQ(2, mStack.connectAttempts.load());
    EXPECT_TRUE(source->IsDeviceOpen());
    EXPECT_EQ(SensorPort().GetLocation(), source->GetPortRef().GetLocation());
    // 40 blinks and the command that restores the indicator make 41.
    EXPECT_EQ(41u, Received(29, 0).size()) << "the blinks went to the sensor connected again";
    EXPECT_EQ(3u, Received(16, 0).size()) << "its connection test, and Identify's status";
    EXPECT_EQ(3u, Received(16, 1).size()) << "the first sensor: its connection test and the silent status";
    // The reconnection must not leave an extra count behind, or the computer would be kept awake
    // after the source disconnects.
    EXPECT_EQ(1, Brain().GetPreventSleepCount());
}

TEST_F(Brightwing, IdentifySendsNothingWhileCollectingOrWithoutALink)
{
    ZIVABrightwingSource* source = Connect();
    // The source's own handlers are replaced by one whose state the test sets. The controller's
    // flag stays false here, so it is the handler that holds Identify back.
    source->DUDDeleteCollectHandlers();
    auto* handler = new CollectingHandler(source);
    handler->SetCollecting(true);
    source->DUDAddCollectHandler(handler);
    const size_t before = Peer().Commands().size();
    source->Identify();
    handler->SetCollecting(false);
    EXPECT_EQ(before, Peer().Commands().size());
    // Without a link there is no peer to count commands on. The check is that the call returns
    // without failing.
    Offline()->Identify();
}

// --- Measurements ---

TEST_F(Brightwing, PacketsAreFiledPerChannelTimesSixteen)
{
    ZIVABrightwingSource* source = Connect();
    ASSERT_TRUE(source->IsDeviceOpen());
    // The packet count is compared as a difference, so packets counted earlier do not matter.
    const int packets = source->GetMeasurementBlobCount();
    // Mask 0x28, two samples: channel 3 s0, channel 5 s0, channel 3 s1, channel 5 s1.
    Bytes blob = MeasurementBlob(0x28, 2, [](int c, int k) { return c * 100 + k; });
    source->ProcessMeasurementBlob(blob.data());
    // Channel 3 gives 300 and 301, and times 16 that is 4800 and 4816. Channel 5 gives 500 and
    // 501, hence 8000 and 8016. Reading also empties the buffers, which the count of two further
    // down relies on.
    EXPECT_EQ((std::vector<int>{4800, 4816}), source->ReadAvailableMeasurements(3, -1));
    EXPECT_EQ((std::vector<int>{8000, 8016}), source->ReadAvailableMeasurements(5, -1));

    // A packet that claims five samples but holds two gives the two.
    blob[7] = 5;
    source->ProcessMeasurementBlob(blob.data());
    EXPECT_EQ(2, source->GetNumMeasurementsAvailable(3));
    EXPECT_EQ(8016, source->GetLatestMeasurement(5));
    // Counts of 16 bits are taken whole, never as negative numbers.
    const Bytes high = MeasurementBlob(0x08, 1, [](int, int) { return -1; });
    // Channel 3 still holds the two samples of the previous packet, so it is emptied before the
    // next value is checked on its own.
    source->ClearMeasurementBuffer(-1);
    source->ProcessMeasurementBlob(high.data());
    EXPECT_EQ(std::vector<int>{65535 * 16}, source->ReadAvailableMeasurements(3, -1));
    // Nothing present, or no samples: only counted.
    const Bytes empty = MeasurementBlob(0x00, 0, [](int, int) { return 0; });
    source->ProcessMeasurementBlob(empty.data());
    EXPECT_EQ(packets + 4, source->GetMeasurementBlobCount());
}

TEST_F(Brightwing, AChannelBeyondTheBuffersOnlyCountsThePacket)
{
    // A link of four channels: four buffers.
    struct FourChannels : ZIVABrightwingSource
    {
        FourChannels(GStdObject* parent, int socket) : ZIVABrightwingSource(parent), mSocket(socket) {}
        GDeviceIO* NewLinkDevice(const GPortRef* portRef) override
        {
            auto* link = new SocketTransport(this, portRef, mSocket, 4);
            // The socket is given away once. Setting it to -1 keeps a second call from handing the
            // same descriptor to another link.
            mSocket = -1;
            return link;
        }
        int mSocket;
    };
    DeviceEnd device;
    auto* source = new FourChannels(&Server(), device.TakeHostEnd());
    Server().AddSource(source);
    const GPortRef port = SensorPort();
    ASSERT_EQ(0, source->InitDevice(&port));
    ASSERT_EQ(4, source->GetChannelBufferCount());
    // Channel 3 would fit into the four buffers (0 to 3) but channel 5 does not. The packet is
    // then dropped as a whole, so channel 3 stays empty too, though the packet is counted.
    const Bytes blob = MeasurementBlob(0x28, 2, [](int c, int k) { return c + k; });
    source->ProcessMeasurementBlob(blob.data());
    EXPECT_EQ(1, source->GetMeasurementBlobCount());
    EXPECT_EQ(0, source->GetNumMeasurementsAvailable(3));
}

TEST_F(Brightwing, ConversionsOfCountsAndVolts)
{
    ZIVABrightwingSource* source = Offline();
    for (int channel = 3; channel <= 6; ++channel)
        EXPECT_DOUBLE_EQ(2.5, source->ConvertRawToVolts(32768, channel)) << channel;
    EXPECT_DOUBLE_EQ(2.5, source->ConvertToVoltage(32768, 7, 0, 0)) << "no calibration: a count like the others";
    // Full scale would be 65536 and is held to 65535. Voltages outside the range go to the nearest
    // end, and a value that is not a number gives 0. Channel 7 gives 0 because volts cannot be
    // turned into gauge counts without a calibration.
    const struct
    {
        double volts;
        int channel;
        std::uint16_t raw;
    } cases[] = {{5.0, 3, 65535}, {2.5, 4, 32768}, {0.0, 5, 0}, {-1.0, 6, 0}, {9.0, 3, 65535},
                 {NAN, 3, 0},     {2.5, 7, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.raw, source->ConvertVoltsToRaw(c.volts, c.channel)) << c.volts << " on " << c.channel;
    int gauge = 0;
    bool valid = false;
    // On a channel other than the force, the gauge reported is the channel itself and the count is
    // the plain conversion.
    EXPECT_EQ(32768, source->ConvertVoltsToTriggerRaw(2.5, 5, &gauge, &valid));
    EXPECT_EQ(5, gauge);
    EXPECT_TRUE(valid);
    EXPECT_EQ(0, source->ConvertVoltsToTriggerRaw(2.75, 7, &gauge, &valid)) << "no calibration";
    EXPECT_EQ(0, source->CombineForceGauges(40000, 40000));
}

TEST_F(Brightwing, TheTwoGaugesMakeOneForce)
{
    ZIVABrightwingSource* source = Connect({SmartOption()});
    ASSERT_TRUE(source->IsForceCalibrationLoaded());
    const std::vector<int> types = Peer().CommandTypes();
    ASSERT_GE(types.size(), 4u);
    EXPECT_EQ((std::vector<int>{26, 39, 39, 39}), std::vector<int>(types.begin(), types.begin() + 4));
    const std::vector<PeerCommand> reads = Received(39);
    EXPECT_EQ(1, reads[0].data[0]);
    EXPECT_EQ(2, reads[1].data[0]);
    EXPECT_EQ(7, reads[2].data[0]);
    // A combined value is signed and zero means no force, unlike the counts of other channels,
    // where 2.5 V is 32768.
    EXPECT_DOUBLE_EQ(2.5, source->ConvertRawToVolts(0, 7)) << "no force";
    const struct
    {
        double gauge1, gauge2, force;
    } cases[] = {{12.0, 11.5, 11.5}, {12.0, 9.0, 10.0},   {5.0, 30.0, 5.0},    {-12.0, -11.0, -11.0},
                 {-12.0, -9.0, -10.0}, {-3.0, 20.0, -3.0}, {10.5, 10.25, 10.25}, {0.0, 0.0, 0.0}};
    for (const auto& c : cases)
    {
        const int raw1 = GaugeRaw(c.gauge1);
        const int raw2 = Gauge2Raw(c.gauge2);
        const std::int32_t combined = source->CombineForceGauges(raw1, raw2);
        // The first comparison is tight because both sides start from the same rounded counts. The
        // second, against the round figures of the table, allows 0.01 N, since one count is about
        // 0.0008 N on the 10 N per volt side.
        EXPECT_NEAR(ExpectedForce(raw1, raw2), ForceOfVolts(source->ConvertRawToVolts(combined, 7)), 1e-6)
            << c.gauge1 << " and " << c.gauge2;
        EXPECT_NEAR(c.force, ForceOfVolts(source->ConvertRawToVolts(combined, 7)), 0.01) << c.gauge1;
    }

    // A trigger level on the force: below 10 N gauge 1 measures it, above
    // gauge 2, each at its own count.
    int gauge = 0;
    bool valid = false;
    // 5 N is 2.625 V on channel 7 but 3 V on gauge 1, about count 39322. For -15 N gauge 2 applies
    // with its negative page: (-15 + 30) / 12 = 1.25 V, which is count 16384.
    EXPECT_NEAR(GaugeRaw(5.0), source->ConvertVoltsToTriggerRaw(2.5 + 0.025 * 5.0, 7, &gauge, &valid), 1);
    EXPECT_EQ(1, gauge);
    EXPECT_TRUE(valid);
    EXPECT_NEAR(Gauge2Raw(-15.0), source->ConvertVoltsToTriggerRaw(2.5 - 0.025 * 15.0, 7, &gauge, &valid), 1);
    EXPECT_EQ(2, gauge);

    // A packet of both gauges fills channel 7 with their force.
    const Bytes blob = MeasurementBlob(0x06, 3, [](int c, int k) { return c == 1 ? 2800 + 300 * k : 3000; });
    // Gauge 1 reads about 9.18, 12.84 and 16.50 N, gauge 2 a steady 11.62 N. The first force is
    // therefore gauge 1's, and the other two are gauge 2's.
    source->ProcessMeasurementBlob(blob.data());
    const std::vector<int> forces = source->ReadAvailableMeasurements(7, -1);
    ASSERT_EQ(3u, forces.size());
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(ExpectedForce((2800 + 300 * k) * 16, 3000 * 16),
                    ForceOfVolts(source->ConvertRawToVolts(forces[static_cast<size_t>(k)], 7)), 1e-6)
            << k;
    EXPECT_EQ(3, source->GetNumMeasurementsAvailable(1)) << "gauge 1 keeps its own samples";
}

TEST_F(Brightwing, ACorruptGaugeMemoryLeavesTheForceReadingGaugeOne)
{
    ZIVABrightwingSource* source = Connect({SmartOption(true)});
    ASSERT_TRUE(source->IsDeviceOpen());
    EXPECT_FALSE(source->IsForceCalibrationLoaded());
    const std::vector<PeerCommand> reads = Received(39);
    ASSERT_EQ(3u, reads.size()) << "memory 7 is not read after memory 2 failed";
    EXPECT_EQ(0xFF, reads[2].data[0]) << "then the channel mask in the sensor's own memory";
    const Bytes blob = MeasurementBlob(0x06, 2, [](int c, int k) { return c * 1000 + k; });
    // Without a calibration the two gauges are not combined: channel 7 takes gauge 1's counts
    // times 16 (1000 becomes 16000), and its volts are those of a plain count.
    source->ProcessMeasurementBlob(blob.data());
    EXPECT_EQ(2, source->GetNumMeasurementsAvailable(7));
    EXPECT_EQ((std::vector<int>{16000, 16016}), source->ReadAvailableMeasurements(7, -1));
    EXPECT_EQ(0, source->GetNumMeasurementsAvailable(1)) << "channel 7 was channel 1";
    EXPECT_DOUBLE_EQ(16000 * 5.0 / 65536.0, source->ConvertRawToVolts(16000, 7));
}

// The peer measures both gauges; the stream's force lands on channel 7.
TEST_F(Brightwing, TheSensorsStreamOfGaugesBecomesForce)
{
    ZIVABrightwingSource* source = Connect({SmartOption(), "samples=20"});
    ASSERT_TRUE(source->IsForceCalibrationLoaded());
    SensorOn(source, 7, L"QJX-FS");
    // The mask has to reach the sensor before the start command 24, because it decides which
    // channels the packets contain.
    ASSERT_EQ(0, source->SetSensorMask());
    EXPECT_EQ((Bytes{0x06, 0, 0, 0}), Received(44).back().data);
    ASSERT_EQ(0, source->SetMeasurementPeriod(0.001, 1, 2000));
    ASSERT_EQ(0, source->SendCmdAndGetResponse(24, nullptr, 0, nullptr, nullptr, 2000, nullptr));
    ASSERT_TRUE(WaitFor([&] { return source->GetNumMeasurementsAvailable(7) >= 20; }));
    const std::vector<int> forces = source->ReadAvailableMeasurements(7, -1);
    ASSERT_EQ(20u, forces.size());
    // The expected values run the peer's known counts through the same combination, so this checks
    // that samples arrive complete and in order. The combination itself is checked in the test of
    // the two gauges.
    for (long k = 0; k < 20; ++k)
        EXPECT_EQ(source->CombineForceGauges(BrightwingPeerRaw(1, k), BrightwingPeerRaw(2, k)),
                  forces[static_cast<size_t>(k)])
            << k;
}

// --- Live readouts and zeroing ---

TEST_F(Brightwing, TheFirstLiveQueryStartsMeasuringAndLaterOnesOnlyRead)
{
    ZIVABrightwingSource* source = Connect({"flat=2048"});
    SensorOn(source, 3, L"QJX-ALT");
    SensorOn(source, 5, L"QJX-3DX");
    const size_t before = Peer().Commands().size();
    ASSERT_EQ(1, source->DUDStartLiveReadouts());
    ZIVACollectHandler* handler = source->GetCollectHandler(0);
    // Live values of 2.5 V arrive for both sensors.
    const auto liveVolts = [&]
    {
        std::vector<double> volts;
        // The records are shared with the handler, so the lock is held until the values have been
        // copied out. Records without a channel or without values are left out.
        const StLockSharedData lock(handler, 100);
        for (const SCollectSharedData& record : handler->GetSharedData())
            if (record.channel > 0 && !record.values.empty())
                volts.push_back(record.secondaryValue);
        return volts;
    };
    ASSERT_TRUE(WaitFor([&] { return liveVolts().size() == 2; }));
    for (double volts : liveVolts())
        EXPECT_DOUBLE_EQ(2.5, volts);
    ASSERT_TRUE(WaitFor([&] { return Received(24).size() == 1 && handler->IsLiveReading(); }));
    // A command that should not come cannot be waited for, so the test gives it 300 ms of real
    // time to turn up.
    std::this_thread::sleep_for(300ms);
    const std::vector<int> types = TypesSince(before);
    EXPECT_EQ((std::vector<int>{25, 27, 44, 24}), types) << "nothing after the first query";
    EXPECT_EQ((Bytes{5, 0, 0, 0}), Received(27).back().data);
    EXPECT_EQ((Bytes{0x28, 0, 0, 0}), Received(44).back().data);

    source->DUDStopLiveReadouts();
    EXPECT_EQ(2u, Received(25).size()) << "stopped and cleared";
    // The value starts at 0.0 so that the NaN can only have come from the call, which writes it
    // although it reports failure.
    double value = 0.0;
    EXPECT_FALSE(source->QueryForLiveData(3, &value));
    EXPECT_TRUE(std::isnan(value));
    EXPECT_EQ(2u, Received(25).size()) << "stopped readouts do not start measuring again";
}

TEST_F(Brightwing, ZeroingTakesTheMeanOfATenthOfASecond)
{
    ZIVABrightwingSource* source = Connect({"flat=2048"});
    ZIVASensor* altimeter = SensorOn(source, 3, L"QJX-ALT");
    ASSERT_NE(nullptr, altimeter);
    // Zeroing stops, sets the period, starts and stops again, but sends no channel mask, as the
    // commands checked at the end show. The mask has to be set beforehand.
    ASSERT_EQ(0, source->SetSensorMask());
    // The flat count 2048 times 16 is 32768, which is 2.5 V. Before zeroing the altimeter gives
    // that value back unchanged, and afterwards the same voltage must read 0.
    EXPECT_NEAR(2.5, altimeter->CalibrateValue(2.5), 1e-9);
    TraceCapture traces;
    // Channel 6 has no sensor and no readings: it is passed over.
    source->DUDZeroSensors({3, 6});
    EXPECT_NEAR(0.0, altimeter->CalibrateValue(2.5), 1e-9);
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"No readings to zero channel 6"));
    EXPECT_EQ(0, source->GetNumMeasurementsAvailable(3)) << "the buffers are emptied";
    const std::vector<int> types = Peer().CommandTypes();
    EXPECT_EQ((std::vector<int>{25, 27, 24, 25}), std::vector<int>(types.end() - 4, types.end()));
}

TEST_F(Brightwing, ZeroingStopsWhenTheSensorDoesNotStart)
{
    ZIVABrightwingSource* source = Connect({"error=24"});
    ZIVASensor* altimeter = SensorOn(source, 3, L"QJX-ALT");
    TraceCapture traces;
    source->DUDZeroSensors({3});
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"Can't set period or start collection on "));
    // The start command is refused, so there are no readings to average and the calibration must
    // stay as it was.
    EXPECT_NEAR(2.5, altimeter->CalibrateValue(2.5), 1e-9);
}

// --- Memories, set-up option, battery ---

TEST_F(Brightwing, SmartMemoriesAreReadWholeAndWrittenOnlyWhenChanged)
{
    ZIVABrightwingSource* source = Connect({SmartOption(), "option=1"});
    unsigned char image[128] = {};
    ASSERT_EQ(0, source->DUDReadSensorDDSMemoryBlock(2, image, 0));
    const std::string expected = Gauge2Image();
    EXPECT_EQ(0, std::memcmp(expected.data(), image, 128));
    EXPECT_EQ(-1, source->DUDReadSensorDDSMemoryBlock(0, image, 0)) << "channel 0 has no memory";
    // Writes are counted from here. Writing back the bytes just read reports success but sends
    // nothing, and one changed byte causes exactly one write command.
    const size_t writes = Received(33).size();
    EXPECT_EQ(0, source->DUDWriteSensorDDSMemoryBlock(2, image, nullptr, 0));
    EXPECT_EQ(writes, Received(33).size()) << "the same bytes";
    image[5] ^= 0xFF;
    EXPECT_EQ(0, source->DUDWriteSensorDDSMemoryBlock(2, image, nullptr, 0));
    ASSERT_EQ(writes + 1, Received(33).size());
    EXPECT_EQ(2, Received(33).back().data[0]);
    EXPECT_TRUE(source->GetStoredSetupOption());
    EXPECT_EQ((Bytes{0xFF, 0xFF, 0xFF, 0xFF}), Received(47).back().data);
}

TEST_F(Brightwing, TheDeviceMemoryLimits)
{
    ZIVABrightwingSource* source = Offline();
    const struct
    {
        // The table gives the last address, not the size: 127 for a 128-byte smart memory. Memory
        // -1 is the sensor's own, and numbers outside 1 to 7 give 0.
        int memory, last;
    } cases[] = {{-1, 0x5FFF}, {1, 127}, {7, 127}, {0, 0}, {8, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.last, source->GetMaxNonVolatileMemAddr(c.memory)) << c.memory;
}

TEST_F(Brightwing, TheBatteryStateComesFromBitsTwoAndThree)
{
    // Bits 0 and 1 do not matter, as 0x03 still reads as good. The two bits together, 0x0C, are a
    // state of their own and not both low states at once.
    const struct
    {
        int status0;
        bool ok;
        const wchar_t* state;
    } cases[] = {{0x00, true, L"ZUZI_BRIGHTWING_BATTERY_STATE_GOOD"},
                 {0x03, true, L"ZUZI_BRIGHTWING_BATTERY_STATE_GOOD"},
                 {0x04, false, L"ZUZI_BRIGHTWING_BATTERY_STATE_LOW_WHILE_SAMPLING"},
                 {0x08, false, L"ZUZI_BRIGHTWING_BATTERY_STATE_LOW_ALWAYS"},
                 {0x0C, false, L"ZUZI_BRIGHTWING_BATTERY_STATE_MISSING"}};
    const auto text = [](const wchar_t* state)
    {
        return GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_BRIGHTWING_BATTERY_STATUS"),
                                      GTextUtils::GetStringByKey(L"ZUZI_BRIGHTWING_BATTERY_STATUS_SUB"),
                                      GTextUtils::GetStringByKey(state));
    };
    for (const auto& c : cases)
    {
        ZIVABrightwingSource* source = Connect({"status=" + std::to_string(c.status0) + ":0"});
        ASSERT_TRUE(source->IsDeviceOpen());
        EXPECT_EQ(c.ok, source->IsBatteryStatusOK()) << c.status0;
        EXPECT_EQ(text(c.state), source->GetBatteryStatusText()) << c.status0;
        // The flag is set on the controller, not on the source. While it is on, the text says the
        // level is not available and the progress is given as 100 without asking the sensor.
        C().mCollecting = true;
        EXPECT_EQ(text(L"ZUZI_BRIGHTWING_BATTERY_LEVEL_N_A"), source->GetBatteryStatusText());
        EXPECT_EQ(100, source->GetBusyProgress()) << "not asked while collecting";
        C().mCollecting = false;
        // The source is removed before the next round so that its link does not stay open beside
        // the new one.
        C().DestroyDUDSource(source->GetID(), true);
    }
    EXPECT_EQ(text(L"ZUZI_BRIGHTWING_BATTERY_LEVEL_N_A"), Offline()->GetBatteryStatusText());
    // If both keys gave the same text, the comparisons above could not tell the states apart.
    EXPECT_NE(text(L"ZUZI_BRIGHTWING_BATTERY_LEVEL_N_A"), text(L"ZUZI_BRIGHTWING_BATTERY_STATE_GOOD"));

    // A sensor that does not answer counts as fine.
    ZIVABrightwingSource* silent = Connect({"quiet=16:2", "status=12:0"});
    // The two replies used up by connecting leave the next request unanswered. The status of 12
    // would mean a missing battery, so the answer "OK" shows that it comes from the silence and
    // not from an earlier reply.
    silent->SetReplyTimeoutsForTesting(200);
    EXPECT_TRUE(silent->IsBatteryStatusOK());
    EXPECT_EQ(text(L"ZUZI_BRIGHTWING_BATTERY_LEVEL_N_A"), silent->GetBatteryStatusText());
}
} // namespace
