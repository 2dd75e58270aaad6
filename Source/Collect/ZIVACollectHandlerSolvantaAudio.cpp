/*
 * Collects sound from the handheld's microphones through the source's audio calls rather than the
 * commands the family's base uses. Preparation stops the audio side, sets its period and channels
 * and lists the microphones; the start command and its reply are split over the two
 * synchronised-start methods, the second of which starts the retrieval thread. Each worker step
 * then reads the same number of samples from every microphone, so that one row holds samples of
 * equal position, and hands them on without times.
 */
#include "ZIVACollectHandlerSolvantaAudio.h"

#include "GApplicationBrain.h"
#include "GSolvantaDevice.h"
#include "GUtils.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVASolvantaSource.h"

#include <algorithm>
#include <limits>

namespace
{
const wchar_t kMicrophone[] = L"ZJQMIC";
} // namespace

ZIVACollectHandlerSolvantaAudio::ZIVACollectHandlerSolvantaAudio(ZIVASource* source)
    : ZIVACollectHandlerSolvanta(source)
{
}

ZIVACollectHandlerSolvantaAudio::~ZIVACollectHandlerSolvantaAudio()
{
    // Ends the worker while this class's DoRetrieveData and microphone list still exist.
    EndWorker();
}

// Narrower than SolvantaSource: a source of the family that is not the handheld gives null here
// too.
ZIVASolvantaSource* ZIVACollectHandlerSolvantaAudio::HandheldSource(const char* function) const
{
    auto* source = dynamic_cast<ZIVASolvantaSource*>(mSource);
    GUtils::Assert(source != nullptr, __FILE__, function, __LINE__);
    return source;
}

int ZIVACollectHandlerSolvantaAudio::PrepareForStart()
{
    ZIVASolvantaSource* source = HandheldSource("ZIVACollectHandlerSolvantaAudio::PrepareForStart");
    if (!source)
        return -1;
    if (ZIVACollectHandlerSolvanta::PrepareForStart() != 0)
        return -1;
    // Any audio measurement still going is stopped before the period and the channels are set.
    if (!source->StopAudioMeasurements())
        return -1;
    int result = source->SetAudioPeriod(mSamplePeriod);
    // The channels are sent only once the period was accepted; either failure makes the
    // preparation return non-zero.
    if (result == 0 && !source->SendAudioChannelMask())
        result = -1;
    // Rebuilt for each run. Without a brain it stays empty, and DoRetrieveData then finds nothing
    // to read.
    mMicrophones.clear();
    if (const ZIVABrain* controller = GetDUDBrain(false))
        controller->GetSensorPtrVector(mMicrophones, std::wstring(kMicrophone), mSource->GetID());
    return result;
}

bool ZIVACollectHandlerSolvantaAudio::StopAndClear()
{
    ZIVASolvantaSource* source = HandheldSource("ZIVACollectHandlerSolvantaAudio::StopAndClear");
    // Replaces the base's stop and does not call it: only the audio side is stopped here.
    return source && source->StopAudioMeasurements();
}

bool ZIVACollectHandlerSolvantaAudio::LockDevice(int timeoutMs)
{
    auto* device = dynamic_cast<GSolvantaDevice*>(mSource ? mSource->GetDeviceIO() : nullptr);
    if (!device)
        return true;
    // Audio child first, then the unit; both are tried.
    const bool audio = device->LockAudioDevice(timeoutMs);
    // Each lock gets the full timeout, so the call can wait about twice timeoutMs. False can mean
    // that one of the two is held.
    const bool unit = device->Lock(timeoutMs);
    return audio && unit;
}

bool ZIVACollectHandlerSolvantaAudio::UnlockDevice()
{
    auto* device = dynamic_cast<GSolvantaDevice*>(mSource ? mSource->GetDeviceIO() : nullptr);
    if (!device)
        return true;
    // Both results are stored before they are combined, so a failed audio unlock does not keep the
    // unit locked.
    const bool audio = device->UnlockAudioDevice();
    const bool unit = device->Unlock();
    return audio && unit;
}

void ZIVACollectHandlerSolvantaAudio::SynchronizedStart()
{
    auto* source = dynamic_cast<ZIVASolvantaSource*>(mSource);
    // Does not wait for the reply, which SynchronizedStartCleanup fetches.
    if (!source || source->SendAudioCmdNoWait(kStartMeasurements, nullptr, 0, 2000) != 0)
        TraceSourceProblem(L"Can't send start command on ",
                           "ZIVACollectHandlerSolvantaAudio::SynchronizedStart", __LINE__);
}

void ZIVACollectHandlerSolvantaAudio::SynchronizedStartCleanup()
{
    auto* source = dynamic_cast<ZIVASolvantaSource*>(mSource);
    unsigned char reply[256] = {};
    int length = static_cast<int>(sizeof(reply));
    unsigned char command = 0;
    bool error = false;
    if (!source ||
        source->GetNextAudioResponse(reply, &length, &command, &error, nullptr, kStartReplyMs, nullptr) != 0)
        TraceSourceProblem(L"Can't Get Response on ",
                           "ZIVACollectHandlerSolvantaAudio::SynchronizedStartCleanup", __LINE__);
    // Runs even after a missing reply, which is only traced.
    StartRetrievalThread(false);
}

int ZIVACollectHandlerSolvantaAudio::DoRetrieveData()
{
    ZIVASolvantaSource* source = HandheldSource("ZIVACollectHandlerSolvantaAudio::DoRetrieveData");
    if (!source)
        return -1;
    int result = 0;
    int common = 0;
    bool counted = false;
    for (ZIVASensor* microphone : mMicrophones)
    {
        const int available = source->GetAudioMeasurementsAvailable(microphone->GetChannelIndex());
        // The smallest count wins: with 120, 100 and 130 samples waiting, 100 are read from each.
        // The flag lets the first count in as it is, since a minimum with the initial 0 would
        // always be 0.
        common = counted ? std::min(common, available) : available;
        counted = true;
        // One microphone with nothing waiting is enough to put the whole step off.
        if (common < 1)
            break;
    }
    // One column per input sensor, the shared-data order: a sensor of the
    // handheld other than a microphone has no value in an audio run.
    std::vector<std::vector<double>> matrix;
    if (common > 0)
    {
        matrix.assign(mInputSensors.size(), std::vector<double>(static_cast<std::size_t>(common),
                                                                std::numeric_limits<double>::quiet_NaN()));
        std::vector<int> raw(static_cast<std::size_t>(common), 0);
        for (ZIVASensor* microphone : mMicrophones)
        {
            const int channel = microphone->GetChannelIndex();
            int got = 0;
            // No stamps are asked for; the samples follow one another at the period set in
            // preparation.
            if (source->ReadMeasurementsAudio(channel, raw.data(), nullptr, common, &got) != 0 ||
                got != common)
            {
                TraceSourceProblem(L"Can't get measurements: ",
                                   "ZIVACollectHandlerSolvantaAudio::DoRetrieveData", __LINE__);
                // Unlike the event reading in the base, a failed or short read here drops the
                // whole block, including microphones already converted in this step.
                result = -1;
                break;
            }
            const int k = InputIndexOf(microphone);
            if (k < 0)
                continue;
            std::vector<double>& column = matrix[static_cast<std::size_t>(k)];
            // Each raw number becomes a voltage for its channel and sensor type, and the sensor's
            // calibration is applied to that.
            for (int i = 0; i < common; ++i)
                column[static_cast<std::size_t>(i)] = microphone->CalibrateValue(source->ConvertToVoltage(
                    raw[static_cast<std::size_t>(i)], channel, microphone->GetSensorTypeCode(), 1));
        }
    }
    // The matrix has no time column, hence the first false. It is empty when no common sample was
    // waiting, and then nothing is handed on.
    if (result == 0 && !matrix.empty())
        DoProcessColumnMatrix(matrix, false, false);
    // Output commands queued for the handheld while it collects wait here.
    ProcessDeferredCommands();
    return result;
}
