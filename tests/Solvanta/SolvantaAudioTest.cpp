// The handheld's audio child (the microphone's reads, live readouts and
// audio rates) and its function generator, over the FakeRKIO library with
// the audio and generator children attached.
#include "HandheldFixture.h"

#include "OverriddenStringTables.h"
#include "ZIVACollectHandlerSolvantaAudio.h"

#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

using namespace solvanta_test;

namespace
{
using Bytes = std::vector<unsigned char>;

class HandheldChildren : public Handhelds
{
protected:
    // A handheld with its audio and generator children, both open.
    HandheldSource* MakeFull()
    {
        mLibrary.AddUnit(GSolvantaDevice::kAudioServiceType, "vq-audio", "vq");
        mLibrary.AddUnit(GSolvantaDevice::kFunctionGeneratorType, "vq-fgen", "vq");
        HandheldSource* source = MakeHandheld();
        GSolvantaDevice* device = source->GetSolvantaDevice();
        EXPECT_NE(0u, device->GetRKIOAudioDeviceHandle(true));
        EXPECT_NE(0u, device->GetRKIOFuncGenDeviceHandle(true));
        EXPECT_NE(-1, source->GetDeviceNumber());
        mLibrary.ClearLog();
        return source;
    }
    static PlatformRKIO::Handle Audio(ZIVASolvantaSource* source)
    {
        return source->GetSolvantaDevice()->GetRKIOAudioDeviceHandle(false);
    }
    static PlatformRKIO::Handle FGen(ZIVASolvantaSource* source)
    {
        return source->GetSolvantaDevice()->GetRKIOFuncGenDeviceHandle(false);
    }
    ZIVASensor* Microphone(ZIVASource* source) { return AddSensor(source, 8, L"ZJQMIC", 13); }
    // The calls to the handle, by name, in order.
    std::vector<std::string> CallsTo(PlatformRKIO::Handle handle) const
    {
        std::vector<std::string> names;
        for (const FakeRKIO::Call& call : mLibrary.Calls())
            if (call.handle == handle && call.name != "LockDevice" && call.name != "UnlockDevice")
                names.push_back(call.name == "SendCmdAndGetResponse"
                                    ? "cmd " + std::to_string(static_cast<int>(call.arguments[0]))
                                    : call.name);
        return names;
    }
};
} // namespace

TEST(SolvantaAudio, ProgramChannelsFromEightAreTheAudioChildsFromOne)
{
    EXPECT_EQ(1, ZIVASolvantaSource::ToAudioChannel(8));
    EXPECT_EQ(2, ZIVASolvantaSource::ToAudioChannel(9));
    EXPECT_EQ(7, ZIVASolvantaSource::ToAudioChannel(7));
    EXPECT_EQ(1, ZIVASolvantaSource::ToAudioChannel(1));
}

TEST_F(HandheldChildren, AMicrophoneRunTakesTheNearestStandardAudioRate)
{
    HandheldSource* source = MakeFull();
    GCollectionRecord record;
    record.SetCollectMode(GCollectionRecord::kTimeBased);
    record.SetDeltaT(1.0 / 10000.0);
    const double family = source->ZIVASolvantaBaseSource::GetCollectionPeriod(&record);
    EXPECT_DOUBLE_EQ(family, source->GetCollectionPeriod(&record)) << "no microphone: the family answers";

    Microphone(source);
    source->DUDCreateCollectHandler();
    ASSERT_NE(nullptr, dynamic_cast<ZIVACollectHandlerSolvantaAudio*>(source->GetCollectHandler(0)));
    const struct
    {
        double requestedRate;
        double rate;
    } cases[] = {{10000, 11025}, {8999, 8000}, {30000, 44100}, {50000, 48000}, {100, 8000}, {20000, 22050}};
    for (const auto& c : cases)
    {
        record.SetDeltaT(1.0 / c.requestedRate);
        EXPECT_DOUBLE_EQ(1.0 / c.rate, source->GetCollectionPeriod(&record)) << c.requestedRate;
    }
    EXPECT_DOUBLE_EQ(1.0 / 48000.0, ZIVASolvantaSource::SnapAudioPeriod(std::numeric_limits<double>::quiet_NaN()));

    record.SetDeltaT(1.0 / 10000.0);
    record.SetCollectMode(GCollectionRecord::kEventsWithEntry);
    EXPECT_DOUBLE_EQ(source->ZIVASolvantaBaseSource::GetCollectionPeriod(&record),
                     source->GetCollectionPeriod(&record))
        << "an entry mode keeps the family's period";
    EXPECT_NE(1.0 / 11025.0, source->GetCollectionPeriod(&record));
}

TEST_F(HandheldChildren, TheFirstMicrophoneQuerySetsTheAudioChildUpAndLaterOnesOnlyRead)
{
    HandheldSource* source = MakeFull();
    Microphone(source);
    mLibrary.Arriving("vq-audio", 1, {100, 250});
    source->DUDStopLiveReadouts();
    EXPECT_FALSE(source->GetAudioLiveReadoutRestart());
    source->DUDStartLiveReadouts();
    EXPECT_TRUE(source->GetAudioLiveReadoutRestart());
    mLibrary.ClearLog();

    double value = 0;
    ASSERT_TRUE(source->QueryForLiveData(8, &value));
    EXPECT_DOUBLE_EQ(0.25, value) << "the latest value, no mean";
    EXPECT_EQ((std::vector<std::string>{"cmd 25", "ClearMeasurements", "SetPeriod", "cmd 44", "cmd 24",
                                        "GetLatestValue"}),
              CallsTo(Audio(source)));
    const auto periods = mLibrary.Calls("SetPeriod");
    ASSERT_EQ(1u, periods.size());
    EXPECT_EQ(-1, periods[0].arguments[0]);
    EXPECT_DOUBLE_EQ(0.000125, periods[0].arguments[1]);
    EXPECT_EQ((std::vector<Bytes>{{0x02, 0, 0, 0}}), mLibrary.Sent(Audio(source), 44)) << "audio channel 1";
    const auto conversions = mLibrary.Calls("ConvertToVolts");
    ASSERT_EQ(1u, conversions.size());
    EXPECT_EQ(1, conversions[0].arguments[0]) << "the audio channel number";
    EXPECT_EQ(13, conversions[0].arguments[2]) << "the sensor's probe type";
    EXPECT_FALSE(source->GetAudioLiveReadoutRestart());

    mLibrary.ClearLog();
    ASSERT_TRUE(source->QueryForLiveData(8, &value));
    EXPECT_EQ((std::vector<std::string>{"GetLatestValue"}), CallsTo(Audio(source)));
    EXPECT_EQ(0, TroublePosted(source->GetID()));
}

TEST_F(HandheldChildren, AFailedAudioSetUpIsTracedTheValueStillReadAndLaterQueriesRefuse)
{
    HandheldSource* source = MakeFull();
    Microphone(source);
    mLibrary.Waiting("vq-audio", 1, {40});
    mLibrary.SetReply("vq-audio", 25, {{}, 3, -1});
    double value = 0;
    {
        TraceCapture traces;
        EXPECT_TRUE(source->QueryForLiveData(8, &value));
        EXPECT_NE(std::wstring::npos, traces.Text().find(L"Can't start Audio live readout measurements on: "));
    }
    EXPECT_DOUBLE_EQ(0.04, value);
    EXPECT_EQ(1, TroublePosted(source->GetID()));

    mLibrary.ClearLog();
    EXPECT_FALSE(source->QueryForLiveData(8, &value));
    EXPECT_TRUE(std::isnan(value));
    EXPECT_FALSE(source->StartAudioMeasurements(false));
    EXPECT_FALSE(source->StopAudioMeasurements());
    EXPECT_TRUE(mLibrary.Calls().empty()) << "trouble refuses without asking the library";
}

TEST_F(HandheldChildren, AudioReadsCountTheChildsChannelAndAShortReadIsTrouble)
{
    HandheldSource* source = MakeFull();
    mLibrary.Waiting("vq-audio", 1, {1, 2, 3});
    EXPECT_EQ(3, source->GetAudioMeasurementsAvailable(8));
    int values[5] = {};
    int got = -1;
    EXPECT_EQ(-1, source->ReadMeasurementsAudio(8, values, nullptr, 0, &got)) << "nothing asked";
    EXPECT_EQ(0, got);
    {
        TraceCapture traces;
        EXPECT_EQ(-1, source->ReadMeasurementsAudio(8, values, nullptr, 5, &got));
        EXPECT_NE(std::wstring::npos, traces.Text().find(L"ReadMeasurements got: 3 But expected: 5"));
    }
    EXPECT_EQ(3, got);
    EXPECT_EQ(1, TroublePosted(source->GetID()));
    const auto reads = mLibrary.Calls("ReadMeasurements");
    ASSERT_FALSE(reads.empty());
    EXPECT_EQ(1, reads.back().arguments[0]);
    EXPECT_EQ(0, reads.back().arguments[2]) << "no time stamps";
}

TEST_F(HandheldChildren, AudioCommandsGoToTheAudioChildAndFailuresAreTrouble)
{
    HandheldSource* source = MakeFull();
    Microphone(source);
    EXPECT_TRUE(source->StopAudioMeasurements());
    EXPECT_EQ(0, source->SetAudioPeriod(1.0 / 8000.0));
    EXPECT_TRUE(source->StartAudioMeasurements(true));
    EXPECT_EQ(0, source->SendAudioCmdNoWait(24, nullptr, 0, 2000));
    EXPECT_EQ((std::vector<std::string>{"cmd 25", "ClearMeasurements", "SetPeriod", "cmd 44", "cmd 24", "SendCmd"}),
              CallsTo(Audio(source)));
    EXPECT_TRUE(CallsTo(Main(source)).empty());
    EXPECT_EQ(0, TroublePosted(source->GetID()));

    mLibrary.Named("vq-audio").periodStatus = 4;
    EXPECT_EQ(4, source->SetAudioPeriod(0.001));
    EXPECT_EQ(1, TroublePosted(source->GetID()));
}

// --- The function generator ---

TEST_F(HandheldChildren, AFreshGeneratorAnsweringZerosReadsBackUsableParameters)
{
    HandheldSource* source = MakeFull();
    mLibrary.SetReply("vq-fgen", 65, {Bytes(12, 0), 0, -1});
    VQFGenParams params;
    params.waveform = 3;
    ASSERT_TRUE(source->VQFGenGetParams(params, 1));
    EXPECT_EQ(0, params.waveform);
    EXPECT_EQ(5, params.amplitude);
    EXPECT_DOUBLE_EQ(440.0, params.frequency);
    EXPECT_EQ((std::vector<Bytes>{{1}}), mLibrary.Sent(FGen(source), 65)) << "the output channel";

    mLibrary.SetReply("vq-fgen", 65, {{0, 9, 0, 0, 0, 0, 80, 0xE8, 0x03, 0, 0, 2}, 0, -1});
    ASSERT_TRUE(source->VQFGenGetParams(params, 0));
    EXPECT_EQ(0, params.waveform) << "an unknown waveform";
    EXPECT_EQ(80, params.amplitude);
    EXPECT_DOUBLE_EQ(1.0, params.frequency);
    EXPECT_EQ(2, params.offset);
}

TEST_F(HandheldChildren, ParametersGoOutAsTheTwelveByteBlock)
{
    HandheldSource* source = MakeFull();
    VQFGenParams params;
    params.waveform = 2;
    params.syncValue = 0x01020304;
    params.amplitude = 60;
    params.frequency = 0.0005;
    params.offset = 3;
    ASSERT_TRUE(source->VQFGenSetParams(params, 1, false));
    ASSERT_TRUE(source->VQFGenSetParams(params, 0, true));
    const auto sent = mLibrary.Sent(FGen(source), 64);
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ((Bytes{1, 2, 0xFF, 0xFF, 0xFF, 0xFF, 60, 0, 0, 0, 0, 3}), sent[0]) << "0.5 mHz is sent as 0";
    EXPECT_EQ((Bytes{0, 2, 0x04, 0x03, 0x02, 0x01, 60, 0, 0, 0, 0, 3}), sent[1]);
    EXPECT_EQ(1, mLibrary.Calls("SendCmdAndGetResponse").back().arguments[2]) << "a one-byte reply";

    // What went out reads back: 0 Hz becomes 440 Hz.
    mLibrary.SetReply("vq-fgen", 65, {sent[0], 0, -1});
    VQFGenParams back;
    ASSERT_TRUE(source->VQFGenGetParams(back, 1));
    EXPECT_DOUBLE_EQ(440.0, back.frequency);

    // Frequencies outside the field are held at its ends.
    const struct
    {
        double hertz;
        Bytes field;
    } cases[] = {{-5.0, {0, 0, 0, 0}},
                 {1e12, {0xFF, 0xFF, 0xFF, 0xFF}},
                 {std::numeric_limits<double>::quiet_NaN(), {0, 0, 0, 0}},
                 {1000.0, {0x40, 0x42, 0x0F, 0x00}}};
    for (const auto& c : cases)
    {
        params.frequency = c.hertz;
        ASSERT_TRUE(source->VQFGenSetParams(params, 0, true));
        const Bytes block = mLibrary.Sent(FGen(source), 64).back();
        EXPECT_EQ(c.field, Bytes(block.begin() + 7, block.begin() + 11)) << c.hertz;
    }
}

TEST_F(HandheldChildren, AOneByteErrorReplyToTheParametersIsIgnoredOtherFailuresAreTrouble)
{
    HandheldSource* source = MakeFull();
    VQFGenParams params;
    mLibrary.SetReply("vq-fgen", 64, {{7}, 5, 1});
    {
        TraceCapture traces;
        EXPECT_TRUE(source->VQFGenSetParams(params, 1, false));
        EXPECT_NE(std::wstring::npos, traces.Text().find(L"*** fgen-set-params channel=1, err-resp=7 (ignoring)"));
    }
    EXPECT_EQ(0, TroublePosted(source->GetID()));

    mLibrary.SetReply("vq-fgen", 64, {{}, 5, 0});
    {
        TraceCapture traces;
        EXPECT_FALSE(source->VQFGenSetParams(params, 1, false));
        EXPECT_NE(std::wstring::npos,
                  traces.Text().find(L"*** Could not send command (fgen-set-params). Device communication failed."));
    }
    EXPECT_EQ(1, TroublePosted(source->GetID()));
}

TEST_F(HandheldChildren, PlayCommandsMoveThePlayStateFirst)
{
    HandheldSource* source = MakeFull();
    EXPECT_TRUE(source->VQFGenStart());
    EXPECT_EQ(kFGenPlaying, source->GetPlayStateMachine().mCurrentState);
    EXPECT_TRUE(source->VQFGenPause());
    EXPECT_EQ(kFGenPaused, source->GetPlayStateMachine().mCurrentState);
    EXPECT_TRUE(source->VQFGenResume());
    EXPECT_EQ(kFGenPlaying, source->GetPlayStateMachine().mCurrentState);
    mLibrary.SetReply("vq-fgen", 69, {{}, 2, -1});
    EXPECT_FALSE(source->VQFGenStop());
    EXPECT_EQ(kFGenStopped, source->GetPlayStateMachine().mCurrentState) << "changed although the command failed";
    EXPECT_EQ((std::vector<int>{66, 67, 68, 69}), mLibrary.Commands(FGen(source)));
    EXPECT_EQ(1, TroublePosted(source->GetID()));
    EXPECT_EQ(0, mLibrary.LockDepth(FGen(source)));

    HandheldSource offline(nullptr, &mClock);
    TraceCapture traces;
    EXPECT_FALSE(offline.VQFGenStart());
    EXPECT_EQ(kFGenStopped, offline.GetPlayStateMachine().mCurrentState);
    EXPECT_EQ(L"", traces.Text());
}

TEST_F(HandheldChildren, AHeldGeneratorLockFailsTheCommandWithBothTraces)
{
    HandheldSource* source = MakeFull();
    const PlatformRKIO::Handle fgen = FGen(source);
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    bool release = false;
    std::thread holder(
        [&]
        {
            mLibrary.LockDevice(fgen, 0);
            std::unique_lock<std::mutex> lock(mutex);
            held = true;
            changed.notify_all();
            changed.wait(lock, [&] { return release; });
            mLibrary.UnlockDevice(fgen);
        });
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return held; });
    }
    TraceCapture traces;
    EXPECT_FALSE(source->VQFGenStart());
    {
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    changed.notify_all();
    holder.join();
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"*** Could not acquire lock on fgen handle (fgen-start)"));
    EXPECT_NE(std::wstring::npos,
              traces.Text().find(L"*** Could not send command (fgen-start). Device communication failed."));
    EXPECT_EQ(1, TroublePosted(source->GetID()));
    EXPECT_TRUE(mLibrary.Commands(fgen).empty());
}

TEST_F(HandheldChildren, TheGeneratorNeedsItsSystemVersion)
{
    HandheldSource* source = MakeFull();
    OverriddenStringTables tables("ZUZI_VQ_FGEN_MIN_VERSION \"1.3.0.0\"");
    const struct
    {
        const wchar_t* version;
        bool has;
    } cases[] = {{L"1.2.9.9", false}, {L"1.3.0.0", true}, {L"1.3.0.1", true}, {L"2.0.0.0", true}};
    for (const auto& c : cases)
    {
        GVersion version;
        version.FromString(c.version);
        source->SetSystemVersion(version);
        EXPECT_EQ(c.has, source->HasFunctionGenerator()) << c.version;
    }
}
