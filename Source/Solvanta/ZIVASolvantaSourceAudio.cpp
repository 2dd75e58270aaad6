// ZIVASolvantaSource: the audio child (the microphone's collection and live
// readouts, the audio rates) and the function-generator child.
#include "ZIVASolvantaSource.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GSolvantaDevice.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "PlatformDeviceLibraries.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"

#include <cmath>
#include <limits>
#include <mutex>
#include <vector>

namespace
{
const unsigned char kStartCommand = 24;
const unsigned char kStopCommand = 25;
const unsigned char kChannelMaskCommand = 44;
const unsigned char kFGenSetParamsCommand = 64;
const unsigned char kFGenGetParamsCommand = 65;
const unsigned char kFGenStartCommand = 66;
const unsigned char kFGenPauseCommand = 67;
const unsigned char kFGenResumeCommand = 68;
const unsigned char kFGenStopCommand = 69;
const int kStartMs = 2000;
const int kStopMs = 2500;
const int kMaskMs = 2000;
const int kPeriodMs = 1000;
const int kFGenMs = 2000;
const int kFGenLockMs = 1;
const int kAllChannels = -1;
const int kLastFGenWaveform = 5;
const int kDefaultAmplitude = 5;
const double kDefaultFrequency = 440.0;
const wchar_t* const kMicrophoneIDName = L"ZJQMIC";

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The microphone's live period, read once per process.
std::mutex& LivePeriodLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

double& CachedLivePeriod()
{
    static double period = kNaN;
    return period;
}

double AudioLivePeriod()
{
    std::lock_guard<std::mutex> lock(LivePeriodLock());
    double& period = CachedLivePeriod();
    if (std::isnan(period))
        period = GTextUtils::GetNumberByKey(L"ZUZI_SOLVANTA_LIVEREADOUTS_PERIOD_AUDIO", 0.000125);
    return period;
}

std::wstring Number(int value)
{
    return GTextUtils::ConvertIntToString(value);
}
} // namespace

void ZIVASolvantaSource::ForgetAudioLivePeriod()
{
    std::lock_guard<std::mutex> lock(LivePeriodLock());
    CachedLivePeriod() = kNaN;
}

// --- The audio child ---

int ZIVASolvantaSource::ToAudioChannel(int channel)
{
    return channel < kMicrophoneChannel ? channel : channel - 7;
}

std::uint32_t ZIVASolvantaSource::GetAudioDeviceHandle() const
{
    GSolvantaDevice* device = GetSolvantaDevice();
    return device ? device->GetRKIOAudioDeviceHandle(false) : 0;
}

int ZIVASolvantaSource::SendAudioCmd(unsigned char command, const unsigned char* parameters, int length,
                                     unsigned char* reply, int* replyLength, int timeoutMs)
{
    if (PlatformRKIO::Get().SendCmdAndGetResponse(GetAudioDeviceHandle(), command, parameters, length, reply,
                                                  replyLength, timeoutMs) == 0)
        return 0;
    HandleTroubleCommunicating();
    return -1;
}

int ZIVASolvantaSource::SendAudioCmdNoWait(unsigned char command, const unsigned char* parameters, int length,
                                           int timeoutMs)
{
    if (PlatformRKIO::Get().SendCmd(GetAudioDeviceHandle(), command, parameters, length, timeoutMs) == 0)
        return 0;
    HandleTroubleCommunicating();
    return -1;
}

int ZIVASolvantaSource::GetNextAudioResponse(unsigned char* destination, int* length, unsigned char* commandType,
                                             bool* error, const unsigned char*, int timeoutMs, const bool* abort)
{
    if (PlatformRKIO::Get().GetNextResponse(GetAudioDeviceHandle(), destination, length, commandType, error,
                                            timeoutMs, abort) == 0)
        return 0;
    HandleTroubleCommunicating();
    return -1;
}

int ZIVASolvantaSource::GetAudioMeasurementsAvailable(int channel)
{
    const int count = PlatformRKIO::Get().GetMeasurementCount(GetAudioDeviceHandle(), ToAudioChannel(channel));
    if (count < 0)
        HandleTroubleCommunicating();
    return count;
}

int ZIVASolvantaSource::ClearAudioMeasurements()
{
    if (PlatformRKIO::Get().ClearMeasurements(GetAudioDeviceHandle(), kAllChannels) == 0)
        return 0;
    HandleTroubleCommunicating();
    return -1;
}

int ZIVASolvantaSource::SetAudioPeriod(double period)
{
    const int result = PlatformRKIO::Get().SetPeriod(GetAudioDeviceHandle(), kAllChannels, period, kPeriodMs);
    if (result != 0)
        HandleTroubleCommunicating();
    return result;
}

int ZIVASolvantaSource::ReadMeasurementsAudio(int channel, int* values, std::int64_t*, int count, int* got)
{
    if (got)
        *got = 0;
    if (count <= 0)
        return -1;
    if (!GUtils::Assert(values != nullptr, __FILE__, "ZIVASolvantaSource::ReadMeasurementsAudio", __LINE__))
        return -1;
    // The audio child keeps no time stamps: none are asked for.
    const int read =
        PlatformRKIO::Get().ReadMeasurements(GetAudioDeviceHandle(), ToAudioChannel(channel), values, nullptr, count);
    if (got)
        *got = read;
    if (read == count)
    {
        StoreLatestRawValue(channel, values[count - 1]);
        return 0;
    }
    GUtils::Trace(L"ReadMeasurements got: " + Number(read) + L" But expected: " + Number(count), __FILE__,
                  "ZIVASolvantaSource::ReadMeasurementsAudio", __LINE__);
    HandleTroubleCommunicating();
    return -1;
}

bool ZIVASolvantaSource::StopAudioMeasurements()
{
    if (TroubleReported())
        return false;
    return SendAudioCmd(kStopCommand, nullptr, 0, nullptr, nullptr, kStopMs) == 0 && ClearAudioMeasurements() == 0 &&
           ClearMeasurementBuffer(kAllChannels) == 0 && ClearResponseBuffer() == 0;
}

bool ZIVASolvantaSource::SendAudioChannelMask()
{
    unsigned char mask[4] = {};
    std::vector<ZIVASensor*> microphones;
    if (const ZIVABrain* controller = GetDUDBrain(false))
        controller->GetSensorPtrVector(microphones, std::wstring(kMicrophoneIDName), GetID());
    for (const ZIVASensor* microphone : microphones)
    {
        const int channel = ToAudioChannel(microphone->GetChannelIndex());
        if (channel >= 0 && channel <= 7)
            mask[0] = static_cast<unsigned char>(mask[0] | (1u << channel));
    }
    return SendAudioCmd(kChannelMaskCommand, mask, 4, nullptr, nullptr, kMaskMs) == 0;
}

bool ZIVASolvantaSource::StartAudioMeasurements(bool)
{
    if (TroubleReported())
        return false;
    return SendAudioChannelMask() && SendAudioCmd(kStartCommand, nullptr, 0, nullptr, nullptr, kStartMs) == 0;
}

// --- Live readouts ---

int ZIVASolvantaSource::DUDStartLiveReadouts()
{
    mAudioLiveReadoutRestart = true;
    return ZIVASolvantaBaseSource::DUDStartLiveReadouts();
}

int ZIVASolvantaSource::DUDStopLiveReadouts()
{
    const int result = ZIVASolvantaBaseSource::DUDStopLiveReadouts();
    mAudioLiveReadoutRestart = false;
    return result;
}

bool ZIVASolvantaSource::QueryForLiveData(int channel, double* value)
{
    if (channel < kMicrophoneChannel)
        return ZIVASolvantaBaseSource::QueryForLiveData(channel, value);
    return QueryForLiveDataAudio(channel, value);
}

bool ZIVASolvantaSource::QueryForLiveDataAudio(int channel, double* value)
{
    if (!GUtils::Assert(value != nullptr, __FILE__, "ZIVASolvantaSource::QueryForLiveDataAudio", __LINE__))
        return false;
    *value = kNaN;
    const double period = AudioLivePeriod();
    if (TroubleReported())
        return false;
    if (mAudioLiveReadoutRestart)
    {
        const bool started = StopAudioMeasurements() && SetupSensorsBeforeCollection() &&
                             SetAudioPeriod(period) == 0 && StartAudioMeasurements(false);
        if (!started)
            TraceDescribed(L"Can't start Audio live readout measurements on: ",
                           "ZIVASolvantaSource::QueryForLiveDataAudio", __LINE__);
        mAudioLiveReadoutRestart = false;
    }
    const ZIVABrain* controller = GetDUDBrain(false);
    ZIVASensor* sensor = controller ? controller->GetSensorForChannelIndex(GetID(), channel) : nullptr;
    if (!GUtils::Assert(sensor != nullptr, __FILE__, "ZIVASolvantaSource::QueryForLiveDataAudio", __LINE__))
        return false;
    // One latest value, no averaging: at audio rates a mean of a few
    // samples says nothing.
    const int audioChannel = ToAudioChannel(channel);
    const std::int32_t raw = PlatformRKIO::Get().GetLatestValue(GetAudioDeviceHandle(), audioChannel);
    *value = ConvertToVoltage(raw, audioChannel, sensor->GetSensorTypeCode(), 1);
    return true;
}

// --- The collection period ---

double ZIVASolvantaSource::SnapAudioPeriod(double period)
{
    const double rate = 1.0 / period;
    double snapped = 48000.0;
    if (rate < 9000.0)
        snapped = 8000.0;
    else if (rate < 12000.0)
        snapped = 11025.0;
    else if (rate < 24000.0)
        snapped = 22050.0;
    else if (rate < 46000.0)
        snapped = 44100.0;
    return 1.0 / snapped;
}

double ZIVASolvantaSource::GetCollectionPeriod(const GCollectionRecord* record)
{
    if (!record || record->IsEntryMode() || !CollectsAudio())
        return ZIVASolvantaBaseSource::GetCollectionPeriod(record);
    return SnapAudioPeriod(record->GetDeltaT());
}

// --- The function generator ---

bool ZIVASolvantaSource::HasFunctionGenerator()
{
    GVersion required;
    required.FromString(GTextUtils::GetStringByKey(L"ZUZI_VQ_FGEN_MIN_VERSION"));
    return mSystemVersion == required || mSystemVersion > required;
}

bool ZIVASolvantaSource::FGenCommand(unsigned char command, const unsigned char* parameters, int length,
                                     unsigned char* reply, int* replyLength, const char* tag, bool* commandFailed)
{
    if (commandFailed)
        *commandFailed = false;
    GSolvantaDevice* device = GetSolvantaDevice();
    if (!GUtils::Assert(device != nullptr, __FILE__, "ZIVASolvantaSource::FGenCommand", __LINE__))
        return false;
    const std::wstring name = GTextUtils::ConvertNarrowToWide(tag);
    bool sent = false;
    if (device->LockFuncGenDevice(kFGenLockMs))
    {
        sent = PlatformRKIO::Get().SendCmdAndGetResponse(device->GetRKIOFuncGenDeviceHandle(false), command,
                                                         parameters, length, reply, replyLength, kFGenMs) == 0;
        device->UnlockFuncGenDevice();
        if (!sent && commandFailed)
            *commandFailed = true;
    }
    else
        GUtils::Trace(L"*** Could not acquire lock on fgen handle (" + name + L")", __FILE__,
                      "ZIVASolvantaSource::FGenCommand", __LINE__);
    return sent;
}

namespace
{
// The trace and trouble report of a generator operation that failed.
void ReportFGenFailure(ZIVASolvantaSource* source, const char* tag)
{
    if (source->GetDeviceNumber() == -1)
        return;
    GUtils::Trace(L"*** Could not send command (" + GTextUtils::ConvertNarrowToWide(tag) +
                      L"). Device communication failed.",
                  __FILE__, "ZIVASolvantaSource::FGenCommand", __LINE__);
    source->HandleTroubleCommunicating();
}
} // namespace

bool ZIVASolvantaSource::VQFGenStart()
{
    if (mDeviceNumber == -1)
        return false;
    mPlayState.ChangeState(kFGenPlaying);
    const bool done = FGenCommand(kFGenStartCommand, nullptr, 0, nullptr, nullptr, "fgen-start", nullptr);
    if (!done)
        ReportFGenFailure(this, "fgen-start");
    return done;
}

bool ZIVASolvantaSource::VQFGenPause()
{
    if (mDeviceNumber == -1)
        return false;
    mPlayState.ChangeState(kFGenPaused);
    const bool done = FGenCommand(kFGenPauseCommand, nullptr, 0, nullptr, nullptr, "fgen-pause", nullptr);
    if (!done)
        ReportFGenFailure(this, "fgen-pause");
    return done;
}

bool ZIVASolvantaSource::VQFGenResume()
{
    if (mDeviceNumber == -1)
        return false;
    mPlayState.ChangeState(kFGenPlaying);
    const bool done = FGenCommand(kFGenResumeCommand, nullptr, 0, nullptr, nullptr, "fgen-resume", nullptr);
    if (!done)
        ReportFGenFailure(this, "fgen-resume");
    return done;
}

bool ZIVASolvantaSource::VQFGenStop()
{
    if (mDeviceNumber == -1)
        return false;
    mPlayState.ChangeState(kFGenStopped);
    const bool done = FGenCommand(kFGenStopCommand, nullptr, 0, nullptr, nullptr, "fgen-stop", nullptr);
    if (!done)
        ReportFGenFailure(this, "fgen-stop");
    return done;
}

bool ZIVASolvantaSource::VQFGenSetParams(const VQFGenParams& params, int channel, bool sendSyncValue)
{
    if (mDeviceNumber == -1)
        return false;
    VQFGenParams sent = params;
    if (!sendSyncValue)
        sent.syncValue = -1;
    unsigned char block[kFGenBlockSize] = {};
    PackFGenParams(sent, block);
    block[0] = static_cast<unsigned char>(channel);
    unsigned char reply[1] = {};
    int replyLength = 1;
    bool commandFailed = false;
    bool done = FGenCommand(kFGenSetParamsCommand, block, kFGenBlockSize, reply, &replyLength, "fgen-set-params",
                            &commandFailed);
    if (!done && commandFailed && replyLength == 1)
    {
        // The unit answers some settings with an error byte although it
        // takes them.
        GUtils::Trace(L"*** fgen-set-params channel=" + Number(channel) + L", err-resp=" + Number(reply[0]) +
                          L" (ignoring)",
                      __FILE__, "ZIVASolvantaSource::VQFGenSetParams", __LINE__);
        done = true;
    }
    if (!done)
        ReportFGenFailure(this, "fgen-set-params");
    return done;
}

bool ZIVASolvantaSource::VQFGenGetParams(VQFGenParams& params, int channel)
{
    if (mDeviceNumber == -1)
        return false;
    const unsigned char output = static_cast<unsigned char>(channel);
    unsigned char block[kFGenBlockSize] = {};
    int replyLength = kFGenBlockSize;
    const bool done =
        FGenCommand(kFGenGetParamsCommand, &output, 1, block, &replyLength, "fgen-get-params", nullptr);
    if (!done)
    {
        ReportFGenFailure(this, "fgen-get-params");
        return false;
    }
    UnpackFGenParams(block, &params);
    if (params.waveform > kLastFGenWaveform)
        params.waveform = 0;
    if (params.amplitude == 0)
        params.amplitude = kDefaultAmplitude;
    if (params.frequency == 0.0)
        params.frequency = kDefaultFrequency;
    return true;
}
