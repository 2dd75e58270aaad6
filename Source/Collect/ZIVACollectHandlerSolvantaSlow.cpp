#include "ZIVACollectHandlerSolvantaSlow.h"

#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVASolvantaBaseSource.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const unsigned kPollMs = 10;
} // namespace

ZIVACollectHandlerSolvantaSlow::ZIVACollectHandlerSolvantaSlow(ZIVASource* source)
    : ZIVACollectHandlerSolvanta(source)
{
}

ZIVACollectHandlerSolvantaSlow::~ZIVACollectHandlerSolvantaSlow()
{
    EndWorker();
}

std::uint32_t ZIVACollectHandlerSolvantaSlow::GetBurstTimeoutMs() const
{
    const double ms = std::trunc(static_cast<double>(mBurstSize) * mBurstPeriod * 2000.0);
    return GCheckedNumbers::ClampToInteger<std::uint32_t>(std::max(500.0, ms), 500);
}

int ZIVACollectHandlerSolvantaSlow::PrepareForStart()
{
    ZIVASolvantaBaseSource* source = SolvantaSource("ZIVACollectHandlerSolvantaSlow::PrepareForStart");
    if (!source)
        return -1;
    if (ZIVACollectHandlerSolvanta::PrepareForStart() != 0)
        return -1;
    bool carbonDioxide = false;
    bool motion = false;
    if (const ZIVABrain* controller = GetDUDBrain(false))
    {
        std::vector<ZIVASensor*> sensors;
        const std::wstring family = GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_FAMILY_CO2");
        // A family without a name would select every sensor.
        if (!family.empty())
            controller->GetSensorFamilyPtrVector(sensors, family, mSource->GetID());
        carbonDioxide = !sensors.empty();
        controller->GetSensorPtrVector(sensors, std::wstring(L"MD"), mSource->GetID());
        motion = !sensors.empty();
    }
    const wchar_t* periodKey = L"ZUZI_SOLVANTA_OVERSAMPLE_PERIOD";
    const wchar_t* sizeKey = L"ZUZI_SOLVANTA_OVERSAMPLE_NUM_POINTS";
    double periodDefault = 0.001;
    double sizeDefault = 50.0;
    if (carbonDioxide)
    {
        periodKey = L"ZUZI_SOLVANTA_OVERSAMPLE_PERIOD_CO2";
        sizeKey = L"ZUZI_SOLVANTA_OVERSAMPLE_NUM_POINTS_CO2";
        periodDefault = 0.01;
        sizeDefault = 200.0;
    }
    else if (motion)
    {
        periodKey = L"ZUZI_SOLVANTA_OVERSAMPLE_PERIOD_MD";
        sizeKey = L"ZUZI_SOLVANTA_OVERSAMPLE_NUM_POINTS_MD";
        periodDefault = 0.02;
        sizeDefault = 10.0;
    }
    mBurstPeriod = GTextUtils::GetNumberByKey(periodKey, periodDefault);
    mBurstSize = GCheckedNumbers::GetIntegerByKey(sizeKey, static_cast<int>(sizeDefault));

    int result = -1;
    if (source->StopAndClear())
    {
        source->SetupSensorsBeforeCollection();
        result = source->SetupMeasurementPeriods(mBurstPeriod, 1, kMotionThreshold, kMotionPeriod, false);
    }
    StartRetrievalThread(false);
    return result;
}

int ZIVACollectHandlerSolvantaSlow::DoRetrieveData()
{
    ZIVASolvantaBaseSource* source = SolvantaSource("ZIVACollectHandlerSolvantaSlow::DoRetrieveData");
    if (!source)
        return -1;
    int result = 0;
    const std::uint32_t now = GTimeUtils::GetMilliseconds();
    bool due = true;
    if (!IsRetrievalStarted())
    {
        mRunStart = now;
        mPointsTaken = 0;
    }
    else
        due = static_cast<double>(mPointsTaken) * mSamplePeriod -
                  static_cast<double>(mBurstSize / 2) * mBurstPeriod <=
              static_cast<double>(now - mRunStart) / 1000.0;

    if (due && source->StartMeasurements(true))
    {
        std::vector<std::vector<double>> matrix;
        bool readFailed = false;
        const int n = std::max(0, static_cast<int>(mBurstSize));
        const std::uint32_t timeout = GetBurstTimeoutMs();
        std::vector<int> raw;
        for (ZIVASensor* sensor : mAnalogSensors)
        {
            const int channel = sensor->GetChannelIndex();
            const std::uint32_t waitStart = GTimeUtils::GetMilliseconds();
            int available = source->GetNumMeasurementsAvailable(channel);
            while (available < n && GTimeUtils::GetMilliseconds() - waitStart < timeout)
            {
                SleepMs(kPollMs);
                available = source->GetNumMeasurementsAvailable(channel);
            }
            if (available < n)
            {
                GUtils::Trace(L"Couldn't get the requested number of points and we timed out.", __FILE__,
                              "ZIVACollectHandlerSolvantaSlow::DoRetrieveData", __LINE__);
                matrix.push_back({kNaN});
                continue;
            }
            raw.assign(static_cast<std::size_t>(n), 0);
            int got = 0;
            if (source->ReadMeasurements(channel, raw.data(), nullptr, n, &got) != 0)
            {
                TraceSourceProblem(L"Can't get measurements: ",
                                   "ZIVACollectHandlerSolvantaSlow::DoRetrieveData", __LINE__);
                result = -1;
                readFailed = true;
                break;
            }
            // The sum in 64 bits: a long burst of large readings would
            // overflow 32. A motion detector's 0 is a missing echo, not a reading.
            std::int64_t sum = 0;
            int summed = 0;
            for (int i = 0; i < std::min(got, n); ++i)
            {
                const int value = raw[static_cast<std::size_t>(i)];
                if (value == 0 && sensor->IsMotionDetector())
                    continue;
                sum += value;
                ++summed;
            }
            const int mean = summed > 0 ? static_cast<int>(sum / summed) : 0;
            matrix.push_back({sensor->CalibrateValue(
                source->ConvertToVoltage(mean, channel, sensor->GetSensorTypeCode(), 1))});
        }
        if (!source->StopAndClear())
            result = -1;
        // A burst that could not be read still stands for its point: an
        // empty row keeps the later points at their times.
        if (readFailed)
            matrix.assign(mAnalogSensors.size(), std::vector<double>(1, kNaN));
        if (!matrix.empty())
        {
            const bool timeIncluded = AddTimeIfNeededToAnalogMatrix(&matrix);
            DoProcessColumnMatrix(matrix, timeIncluded, false);
        }
        ++mPointsTaken;
        SetRetrievalStarted(true);
    }
    if (result == 0 && !mDigitalSensors.empty())
        result = DoRetrieveDigitalData();
    ProcessDeferredCommands();
    return result;
}
