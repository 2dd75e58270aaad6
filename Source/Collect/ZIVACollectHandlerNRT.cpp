#include "ZIVACollectHandlerNRT.h"

#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GCollectionRecord.h"
#include "GDeviceIO.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "Tarvik.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVASource.h"
#include "ZIVATarvikNRTBinaryInputStream.h"
#include "ZIVATarvikNRTMultiQuery.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
const char* const kRepeatCommand = "s{3,-1}\r";
const int kFinishLockMs = 100;
const unsigned kRepeatPollMs = 10;
// A time this close to 0 is rounding: it is stored as 0.
const double kSmallestTime = 1.1e-99;
const double kRoundingShareOfPeriod = 1e-9;
} // namespace

ZIVACollectHandlerNRT::ZIVACollectHandlerNRT(ZIVASource* source) : ZIVACollectHandlerTarvik(source) {}

ZIVACollectHandlerNRT::~ZIVACollectHandlerNRT()
{
    // Only this handler's own activity stops here: the controller may be
    // stopping, or deleting, the very source that deletes this handler.
    EndWorker();
}

std::wstring ZIVACollectHandlerNRT::CheckConfigForCollect(const GCollectionRecord* record, bool)
{
    if (record && record->GetCollectMode() == 0 && record->GetTriggerEnabled() && record->GetFastStart())
        return GTextUtils::GetStringByKey(L"ZUZI_CANT_NRT_WITH_KEYBOARD_TRIGGER");
    return std::wstring();
}

void ZIVACollectHandlerNRT::MakeQuerySet(unsigned undersample)
{
    mQuerySet.reset();
    mQuerySet = std::make_unique<ZIVATarvikNRTMultiQuery>(mSource, true);
    if (undersample > 1)
        ConfigureStreamForCrashMode(dynamic_cast<ZIVATarvikBinaryInputStream*>(mQuerySet->GetBinaryInputStream()),
                                    undersample);
}

int ZIVACollectHandlerNRT::PrepareForStart()
{
    const char* const function = "ZIVACollectHandlerNRT::PrepareForStart";
    if (!GUtils::Assert(mSource != nullptr && mSource->GetDeviceIO() != nullptr, __FILE__, function, __LINE__))
        return -1;
    if (ZIVACollectHandler::PrepareForStart() != 0)
        return -1;
    if (!mSource->IsDeviceOpen())
        return 0;
    ZIVABrain* controller = GetDUDBrain(false);
    const GCollectionRecord* record = controller ? controller->GetCollectionRecord(false) : nullptr;
    if (!controller || !record)
        return -1;
    mSensorCount = static_cast<std::uint32_t>(std::max(0, controller->GetNumSensors(mSource->GetID())));
    const double period = mSource->GetCollectionPeriod(record);
    const double points = std::trunc(record->GetDuration() / period + 0.5);
    mPointCount = points > 0.0 ? GCheckedNumbers::ClampToInteger<std::uint32_t>(points, 0) : 0;
    if (record->GetSampleAtZero() || record->GetTriggerEnabled())
        ++mPointCount;
    mPreTriggerPoints = record->GetTrigger().GetPreTriggerPoints();
    mSource->DUDHaltInterface();

    unsigned undersample = 0;
    if (CalcMotionDetectorUndersample(period, &undersample))
        SetMotionDetectorUndersample(undersample);
    else
        undersample = 0;

    mRunTriggered = record->GetTriggerEnabled() && !record->GetFastStart();
    std::pair<int, int> trigger(0, -1);
    controller->GetTriggerSourceAndChannel(trigger);
    ZIVASensor* triggerSensor = nullptr;
    if (mRunTriggered && trigger.first == mSource->GetID())
        triggerSensor = controller->GetSensorForChannelIndex(mSource->GetID(), trigger.second);
    if (triggerSensor)
    {
        const GTriggerRecord& settings = record->GetTrigger();
        int type = settings.GetTriggerType() == 1 ? 3 : 2;
        // The interface compares raw readings: a falling calibration turns
        // a rise of the value into a fall of the reading.
        if (!triggerSensor->IsCalibrationIncreasing())
            type = type == 3 ? 2 : 3;
        const double level = triggerSensor->UnCalibrateValue(settings.GetTriggerValue());
        const std::uint32_t samples = record->GetNumSamples();
        const double percent = samples > 0 ? static_cast<double>(mPreTriggerPoints) * 100.0 / samples : 0.0;
        mPreTriggerPoints = GCheckedNumbers::ClampToInteger<std::uint32_t>(mPointCount * percent / 100.0, 0);
        mPendingCommand = Tarvik::MakeTriggeredCollectCommand(period, static_cast<long>(mPointCount), type,
                                                             triggerSensor->GetChannelIndex(), level, percent);
    }
    else
        mPendingCommand = Tarvik::MakeCollectCommand(period, static_cast<long>(mPointCount));

    mRealDeltaT = period;
    mRetrievedColumns.clear();
    MakeQuerySet(undersample);
    SetupNRTBinaryInput(mPointCount);
    mSource->GetDeviceIO()->ClearIO();
    return StartRetrievalThread(false) ? 0 : -1;
}

void ZIVACollectHandlerNRT::StopCollection()
{
    ZIVACollectHandler::StopCollection();
    mQuerySet.reset();
}

int ZIVACollectHandlerNRT::DoRetrieveData()
{
    if (!mSource || !mSource->IsDeviceOpen() || !mQuerySet)
        return 0;
    if (!mPendingCommand.empty())
    {
        SendToInterface(mPendingCommand);
        mQuerySet->Start(false, static_cast<int>(mSensorCount), static_cast<int>(mPointCount), &mRetrievedColumns);
        mPendingCommand.clear();
    }
    DoProcessCollectBuffer();
    return FinishRetrieval();
}

int ZIVACollectHandlerNRT::DoProcessCollectBuffer()
{
    if (mQuerySet)
        mQuerySet->DataReady();
    return 0;
}

int ZIVACollectHandlerNRT::FinishRetrieval()
{
    if (!mQuerySet || mRetrievedColumns.empty() ||
        mQuerySet->GetColumnsAnswered() < static_cast<int>(mRetrievedColumns.size()))
        return 0;
    if (!GUtils::Assert(mSource != nullptr, __FILE__, "ZIVACollectHandlerNRT::FinishRetrieval", __LINE__))
        return 0;
    const double dt = GetRealDeltaT();
    double t0 = mRunSampleAtZero ? 0.0 : dt;
    if (mRunTriggered)
        t0 = -(static_cast<double>(mPreTriggerPoints) * dt);
    const double smallest = std::max(kSmallestTime, dt * kRoundingShareOfPeriod);
    std::vector<double> times(static_cast<std::size_t>(mPointCount) + 1, 0.0);
    for (std::uint32_t i = 0; i < mPointCount; ++i)
    {
        double t = i * dt + t0;
        if (std::fabs(t) < smallest)
            t = 0.0;
        times[i] = GTimeUtils::ConvertSecondsToUnits(t, mTimeUnit);
    }
    // The end of the run follows the last value uploaded; an upload longer
    // than the run still ends within the time column.
    const std::size_t last = std::min(mRetrievedColumns.front().size(), static_cast<std::size_t>(mPointCount));
    times[last] = GTimeUtils::ConvertSecondsToUnits((mPointCount + 1) * dt + t0, mTimeUnit);

    // A lock not had now is tried again at the next step: the run just
    // uploaded is kept until it is handed over.
    if (!LockSharedData(kFinishLockMs))
        return 0;
    std::size_t row = 0;
    for (SCollectSharedData& record : GetSharedData())
    {
        if (record.channel == 0)
        {
            record.values = times;
            continue;
        }
        const std::size_t index = row++;
        ZIVASensor* sensor = nullptr;
        for (ZIVASensor* input : GetInputSensors())
            if (input->GetChannelIndex() == record.channel)
                sensor = input;
        if (!GUtils::Assert(sensor != nullptr, __FILE__, "ZIVACollectHandlerNRT::FinishRetrieval", __LINE__) ||
            index >= mRetrievedColumns.size())
            continue;
        record.values.clear();
        record.values.reserve(mRetrievedColumns[index].size() + 1);
        for (double raw : mRetrievedColumns[index])
            record.values.push_back(sensor->CalibrateValue(raw));
        record.values.push_back(std::numeric_limits<double>::quiet_NaN());
    }
    mRetrievedColumns.clear();
    UnlockSharedData();
    return 0;
}

void ZIVACollectHandlerNRT::DoThreadRestart()
{
    if (!GUtils::Assert(mSource != nullptr, __FILE__, "ZIVACollectHandlerNRT::DoThreadRestart", __LINE__))
        return;
    unsigned undersample = 0;
    if (CalcMotionDetectorUndersample(GetRealDeltaT(), &undersample))
        SetMotionDetectorUndersample(undersample);
    else
        undersample = 0;
    MakeQuerySet(undersample);
    SetupNRTBinaryInput(mPointCount);
    if (GDeviceIO* transport = mSource->GetDeviceIO())
        transport->ClearIO();
    mPendingCommand = kRepeatCommand;
}

void ZIVACollectHandlerNRT::RepeatStop()
{
    SetThreadStop();
    for (unsigned waited = 0; IsThreadStop(); waited += kRepeatPollMs)
    {
        if (waited > kRepeatWaitMs)
        {
            GUtils::Trace(L"Hung in RepeatStop!", __FILE__, "ZIVACollectHandlerNRT::RepeatStop", __LINE__);
            return;
        }
        SleepMs(kRepeatPollMs);
    }
}

int ZIVACollectHandlerNRT::RepeatStart1()
{
    SetThreadStart();
    for (unsigned waited = 0; IsThreadStart(); waited += kRepeatPollMs)
    {
        if (waited > kRepeatWaitMs)
        {
            GUtils::Trace(L"Hung in RepeatStart!", __FILE__, "ZIVACollectHandlerNRT::RepeatStart1", __LINE__);
            return -1;
        }
        SleepMs(kRepeatPollMs);
    }
    return 0;
}
