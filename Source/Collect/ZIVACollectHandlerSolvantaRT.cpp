#include "ZIVACollectHandlerSolvantaRT.h"

#include "GUtils.h"
#include "ZIVASensor.h"
#include "ZIVASolvantaBaseSource.h"

#include <algorithm>
#include <cmath>
#include <limits>

ZIVACollectHandlerSolvantaRT::ZIVACollectHandlerSolvantaRT(ZIVASource* source)
    : ZIVACollectHandlerSolvanta(source)
{
}

ZIVACollectHandlerSolvantaRT::~ZIVACollectHandlerSolvantaRT()
{
    EndWorker();
}

int ZIVACollectHandlerSolvantaRT::PrepareForStart()
{
    ZIVASolvantaBaseSource* source = SolvantaSource("ZIVACollectHandlerSolvantaRT::PrepareForStart");
    if (!source)
        return -1;
    if (ZIVACollectHandlerSolvanta::PrepareForStart() != 0)
        return -1;
    if (!source->StopAndClear())
        return -1;
    mAveragingCount = static_cast<std::uint32_t>(std::max(1, mSource->GetEventsOversampleCount()));
    source->SetupSensorsBeforeCollection();
    int result = source->SetupMeasurementPeriods(mSamplePeriod, mAveragingCount, kMotionThreshold,
                                                 kMotionPeriod, false);
    if (result == 0 && !source->SendChannelMask(true))
        result = -1;
    mFirstMeasurement = mSource->HasDigitalCountSensorInEventMode();
    return result;
}

void ZIVACollectHandlerSolvantaRT::SynchronizedStart()
{
    SendStartCommand("ZIVACollectHandlerSolvantaRT::SynchronizedStart");
}

void ZIVACollectHandlerSolvantaRT::SynchronizedStartCleanup()
{
    AwaitStartReplyAndRetrieve("ZIVACollectHandlerSolvantaRT::SynchronizedStartCleanup");
}

int ZIVACollectHandlerSolvantaRT::TakeCareOfFirstMeasurement(int count)
{
    if (!mFirstMeasurement || count < 1)
        return count;
    if (ZIVASolvantaBaseSource* source =
            SolvantaSource("ZIVACollectHandlerSolvantaRT::TakeCareOfFirstMeasurement"))
        for (ZIVASensor* sensor : mAnalogSensors)
        {
            int value = 0;
            int got = 0;
            if (source->ReadMeasurements(sensor->GetChannelIndex(), &value, nullptr, 1, &got) != 0 ||
                got != 1)
            {
                TraceSourceProblem(L"Can't get measurements: ",
                                   "ZIVACollectHandlerSolvantaRT::TakeCareOfFirstMeasurement", __LINE__);
                break;
            }
        }
    mFirstMeasurement = false;
    return count - 1;
}

int ZIVACollectHandlerSolvantaRT::DoRetrieveData()
{
    ZIVASolvantaBaseSource* source = SolvantaSource("ZIVACollectHandlerSolvantaRT::DoRetrieveData");
    if (!source)
        return -1;
    int result = 0;
    bool counted = false;
    int common = 0;
    for (ZIVASensor* sensor : mAnalogSensors)
    {
        const int available = source->GetNumMeasurementsAvailable(sensor->GetChannelIndex());
        common = counted ? std::min(common, available) : available;
        counted = true;
        if (common < 1)
            break;
    }
    int count = counted ? TakeCareOfFirstMeasurement(common) : 0;
    const int motionFactor = static_cast<int>(std::max(1u, source->GetMDFactor()));
    count -= count % motionFactor;

    std::vector<std::vector<double>> matrix;
    if (count > 0)
    {
        const int averaging = static_cast<int>(mAveragingCount);
        std::vector<int> raw;
        for (ZIVASensor* sensor : mAnalogSensors)
        {
            count -= count % averaging;
            if (count == 0)
                continue;
            const int channel = sensor->GetChannelIndex();
            raw.assign(static_cast<std::size_t>(count), 0);
            int got = 0;
            if (source->ReadMeasurements(channel, raw.data(), nullptr, count, &got) != 0 || got != count)
            {
                TraceSourceProblem(L"Can't get measurements: ",
                                   "ZIVACollectHandlerSolvantaRT::DoRetrieveData", __LINE__);
                result = -1;
                // The channels read so far have lost their measurements to
                // this pass; the rest can no longer be kept in step with them.
                mSource->HandleTroubleCommunicating();
                break;
            }
            std::vector<double> column;
            column.reserve(static_cast<std::size_t>(count / averaging));
            for (int first = 0; first < count; first += averaging)
            {
                // The sum in 64 bits: a group of large readings would
                // overflow 32.
                std::int64_t sum = 0;
                for (int i = first; i < first + averaging; ++i)
                    sum += raw[static_cast<std::size_t>(i)];
                const auto mean = static_cast<int>(sum / averaging);
                column.push_back(sensor->CalibrateValue(
                    source->ConvertToVoltage(mean, channel, sensor->GetSensorTypeCode(), 1)));
            }
            matrix.push_back(std::move(column));
        }
        // The points read before a failed channel are handed on, the
        // channels not read left empty (NaN).
        if (result != 0 && !matrix.empty())
        {
            const std::size_t points = matrix.front().size();
            while (matrix.size() < mAnalogSensors.size())
                matrix.emplace_back(points, std::numeric_limits<double>::quiet_NaN());
        }
    }
    if (!matrix.empty())
    {
        const bool timeIncluded = AddTimeIfNeededToAnalogMatrix(&matrix);
        DoProcessColumnMatrix(matrix, timeIncluded, false);
    }
    if (result == 0 && !mDigitalSensors.empty())
        result = DoRetrieveDigitalData();
    ProcessDeferredCommands();
    return result;
}
