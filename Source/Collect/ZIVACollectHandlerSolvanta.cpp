/*
 * Supplies the steps the family's runs share: sending the start command and taking its reply,
 * sorting the sensors into lists, and turning what the interface holds into columns in shared-data
 * order. Column 0 is the time when rows carry one, and column j + 1 belongs to input sensor j. The
 * running time is zeroed at preparation and moves on with each analog block that is given a time
 * column, so successive blocks join without a gap. Event rows take their times from the device's
 * stamps instead and leave the running time alone.
 */
#include "ZIVACollectHandlerSolvanta.h"

#include "GApplicationBrain.h"
#include "GUtils.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVASolvantaBaseSource.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
// Stands for "no value from this sensor in this row".
const double kNaN = std::numeric_limits<double>::quiet_NaN();
} // namespace

ZIVACollectHandlerSolvanta::ZIVACollectHandlerSolvanta(ZIVASource* source) : ZIVACollectHandler(source) {}

ZIVACollectHandlerSolvanta::~ZIVACollectHandlerSolvanta()
{
    // The worker calls this family's DoRetrieveData.
    EndWorker();
}

// Null when the source is missing or of another family. The assertion only reports it, so callers
// test the result.
ZIVASolvantaBaseSource* ZIVACollectHandlerSolvanta::SolvantaSource(const char* function) const
{
    auto* source = dynamic_cast<ZIVASolvantaBaseSource*>(mSource);
    GUtils::Assert(source != nullptr, __FILE__, function, __LINE__);
    return source;
}

int ZIVACollectHandlerSolvanta::InputIndexOf(const ZIVASensor* sensor) const
{
    const auto found = std::find(mInputSensors.begin(), mInputSensors.end(), sensor);
    return found == mInputSensors.end() ? -1 : static_cast<int>(found - mInputSensors.begin());
}

void ZIVACollectHandlerSolvanta::TraceSourceProblem(const wchar_t* text, const char* function, int line) const
{
    GUtils::Trace(std::wstring(text) + (mSource ? mSource->GetSourceDescription(false) : std::wstring()),
                  __FILE__, function, line);
}

// A failed send is traced but not returned: the caller goes on as if it had worked.
void ZIVACollectHandlerSolvanta::SendStartCommand(const char* function)
{
    ZIVASolvantaBaseSource* source = SolvantaSource(function);
    if (source && source->SendCmd(kStartMeasurements, nullptr, 0, nullptr) != 0)
        TraceSourceProblem(L"Can't send start command on ", function, __LINE__);
}

// The reply is taken here, before the retrieval thread starts. The thread starts even when the
// reply failed or the source is of another family.
void ZIVACollectHandlerSolvanta::AwaitStartReplyAndRetrieve(const char* function)
{
    if (ZIVASolvantaBaseSource* source = SolvantaSource(function))
    {
        unsigned char reply[256] = {};
        // Goes in as the buffer's size.
        int length = static_cast<int>(sizeof(reply));
        unsigned char command = 0;
        bool error = false;
        if (source->GetNextResponse(reply, &length, &command, &error, nullptr, kStartReplyMs, nullptr) != 0)
            TraceSourceProblem(L"Can't Get Response on ", function, __LINE__);
    }
    StartRetrievalThread(false);
}

std::wstring ZIVACollectHandlerSolvanta::CheckConfigForCollect(const GCollectionRecord* record, bool)
{
    return CheckDigitalConfigForCollect(record);
}

int ZIVACollectHandlerSolvanta::PrepareForStart()
{
    ZIVASolvantaBaseSource* source = SolvantaSource("ZIVACollectHandlerSolvanta::PrepareForStart");
    if (!source)
        return -1;
    const int prepared = ZIVACollectHandler::PrepareForStart();
    // Done even when the base's preparation failed, so no time or counter total of an earlier run
    // remains.
    mRunningTime = 0.0;
    source->ClearRunningCounterTotals();
    return prepared;
}

void ZIVACollectHandlerSolvanta::FillSensorLists()
{
    // Cleared before the check, so without a brain or source the lists are empty rather than those
    // of an earlier run.
    mAnalogSensors.clear();
    mDigitalSensors.clear();
    mInputSensors.clear();
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller || !mSource)
        return;
    controller->GetSensorPtrVector(mAnalogSensors, 4, mSource->GetID());
    controller->GetSensorPtrVector(mDigitalSensors, 7, mSource->GetID());
    controller->GetSensorPtrVector(mInputSensors, 1, mSource->GetID());
}

bool ZIVACollectHandlerSolvanta::StopAndClear()
{
    ZIVASolvantaBaseSource* source = SolvantaSource("ZIVACollectHandlerSolvanta::StopAndClear");
    return source && source->StopAndClear();
}

// On false the matrix and the running time are unchanged, and its rows carry no times. Columns
// must all be as long as the first, which sets the row count. Example: inputs are event sensor E,
// then analog A; the matrix is {1.0, 1.1}, the period 0.5 and the running time 2.0. The result is
// {2.0, 2.5}, {NaN, NaN}, {1.0, 1.1}, and the running time becomes 3.0.
bool ZIVACollectHandlerSolvanta::AddTimeIfNeededToAnalogMatrix(std::vector<std::vector<double>>* matrix)
{
    if (!GUtils::Assert(matrix != nullptr, __FILE__,
                        "ZIVACollectHandlerSolvanta::AddTimeIfNeededToAnalogMatrix", __LINE__))
        return false;
    if (mDigitalSensors.empty() || matrix->empty())
        return false;
    const std::size_t n = matrix->front().size();
    std::vector<std::vector<double>> laidOut;
    laidOut.reserve(mInputSensors.size() + 1);
    std::vector<double> times(n);
    for (double& time : times)
    {
        // Stored before the period is added, so the first row after preparation is at 0.
        time = mRunningTime;
        mRunningTime += mSamplePeriod;
    }
    laidOut.push_back(std::move(times));
    // Each sensor's values stand at its place among the input sensors, the
    // order of the shared data, however the time-based and event sensors
    // are interleaved there.
    for (ZIVASensor* sensor : mInputSensors)
    {
        const auto found = std::find(mAnalogSensors.begin(), mAnalogSensors.end(), sensor);
        const std::size_t k = static_cast<std::size_t>(found - mAnalogSensors.begin());
        // The size test covers a matrix with fewer columns than there are analog sensors; such a
        // sensor gets NaN.
        if (found != mAnalogSensors.end() && k < matrix->size())
            laidOut.push_back(std::move((*matrix)[k]));
        else
            laidOut.push_back(std::vector<double>(n, kNaN));
    }
    *matrix = std::move(laidOut);
    return true;
}

int ZIVACollectHandlerSolvanta::DoRetrieveDigitalData()
{
    ZIVASolvantaBaseSource* source = SolvantaSource("ZIVACollectHandlerSolvanta::DoRetrieveDigitalData");
    if (!source)
        return -1;
    int result = 0;
    // The extra column, at index 0, holds the times.
    std::vector<std::vector<double>> matrix(mInputSensors.size() + 1);
    std::vector<int> values;
    std::vector<std::int64_t> stamps;
    for (ZIVASensor* sensor : mDigitalSensors)
    {
        const int k = InputIndexOf(sensor);
        if (k < 0)
            continue;
        const int channel = sensor->GetChannelIndex();
        // The count is fixed here; events that arrive during the read are left for a later step.
        const int n = source->GetNumMeasurementsAvailable(channel);
        if (n <= 0)
            continue;
        const double tick = source->GetMeasurementTick(channel);
        values.assign(static_cast<std::size_t>(n), 0);
        stamps.assign(static_cast<std::size_t>(n), 0);
        int got = 0;
        if (source->ReadMeasurements(channel, values.data(), stamps.data(), n, &got) != 0 || got != n)
        {
            // The events already read are gone from the interface: they are
            // still handed on below.
            TraceSourceProblem(L"Can't get measurements: ",
                               "ZIVACollectHandlerSolvanta::DoRetrieveDigitalData", __LINE__);
            // Nothing of this channel is used and the remaining channels are not read in this
            // step. Rows from earlier channels are already in the matrix.
            result = -1;
            break;
        }
        for (int i = 0; i < n; ++i)
        {
            // An event without a positive stamp cannot be placed in time and gets no row.
            if (stamps[static_cast<std::size_t>(i)] <= 0)
                continue;
            // Each event adds one entry to every column, which keeps them equally long. With a
            // tick of 0.001, stamp 1500 and value 1 on input sensor 1 of 2 (k = 0) give the row
            // 1.5, 1, NaN.
            matrix[0].push_back(static_cast<double>(stamps[static_cast<std::size_t>(i)]) * tick);
            for (std::size_t j = 0; j < mInputSensors.size(); ++j)
                matrix[j + 1].push_back(static_cast<int>(j) == k
                                            ? static_cast<double>(values[static_cast<std::size_t>(i)])
                                            : kNaN);
        }
    }
    // Rows stand sensor by sensor, not merged by time, so the time can step back where the next
    // sensor's events begin.
    if (!matrix[0].empty())
        DoProcessColumnMatrix(matrix, true, false);
    return result;
}
