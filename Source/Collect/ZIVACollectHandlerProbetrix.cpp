/*
 * Collects from a device that samples on its own clock and delivers interleaved scans of all its
 * channels. PrepareForStart sets that clock, readies the buffers and starts the worker;
 * StartCollection then starts the analog task. On each pass DoRetrieveData reads the available
 * scans, picks and calibrates the value of each sensor, and hands the rows to
 * DoProcessMultiplePoints, which stamps them from the sample period.
 */
#include "ZIVACollectHandlerProbetrix.h"

#include "GApplicationBrain.h"
#include "GProbetrixDevice.h"
#include "GUtils.h"
#include "ZIVABrain.h"
#include "ZIVAProbetrixSource.h"
#include "ZIVASensor.h"

#include <algorithm>
#include <limits>

ZIVACollectHandlerProbetrix::ZIVACollectHandlerProbetrix(ZIVASource* source) : ZIVACollectHandler(source) {}

ZIVACollectHandlerProbetrix::~ZIVACollectHandlerProbetrix()
{
    EndWorker();
}

GProbetrixDevice* ZIVACollectHandlerProbetrix::Device() const
{
    // Null without a source or when its device is of another kind; callers have to check.
    return mSource ? dynamic_cast<GProbetrixDevice*>(mSource->GetDeviceIO()) : nullptr;
}

int ZIVACollectHandlerProbetrix::PrepareForStart()
{
    auto* source = dynamic_cast<ZIVAProbetrixSource*>(mSource);
    if (!GUtils::Assert(source != nullptr, __FILE__, "ZIVACollectHandlerProbetrix::PrepareForStart", __LINE__))
        return -1;
    if (!source->IsDeviceOpen())
        return -1;
    GProbetrixDevice* device = Device();
    if (!GUtils::Assert(device != nullptr, __FILE__, "ZIVACollectHandlerProbetrix::PrepareForStart", __LINE__))
        return -1;
    // Without a controller the period is asked for with a null record.
    ZIVABrain* controller = GetDUDBrain(false);
    const double period = source->GetCollectionPeriod(controller ? controller->GetCollectionRecord(false) : nullptr);
    device->SetSampleClock(period, kSamplesPerChannel);
    if (const int prepared = ZIVACollectHandler::PrepareForStart(); prepared != 0)
        return prepared;
    // The shared data and the ring are made ready before the worker starts, because its passes
    // write into both.
    ClearSharedData();
    ResetSharedData();
    PreparePendingBuffer();
    StartRetrievalThread(false);
    mMismatchTraced = false;
    return 0;
}

void ZIVACollectHandlerProbetrix::StartCollection()
{
    if (!GUtils::Assert(mSource != nullptr, __FILE__, "ZIVACollectHandlerProbetrix::StartCollection", __LINE__))
        return;
    // Without a device the task is skipped, but the base's start still runs.
    if (GProbetrixDevice* device = Device())
        device->StartAnalogTask();
    ZIVACollectHandler::StartCollection();
}

void ZIVACollectHandlerProbetrix::StopCollection()
{
    if (!GUtils::Assert(mSource != nullptr, __FILE__, "ZIVACollectHandlerProbetrix::StopCollection", __LINE__))
        return;
    // The task is stopped before the base's own stop.
    if (GProbetrixDevice* device = Device())
        device->StopAnalogTask();
    ZIVACollectHandler::StopCollection();
}

int ZIVACollectHandlerProbetrix::DoRetrieveData()
{
    GProbetrixDevice* device = Device();
    if (!GUtils::Assert(dynamic_cast<ZIVAProbetrixSource*>(mSource) != nullptr && device != nullptr, __FILE__,
                        "ZIVACollectHandlerProbetrix::DoRetrieveData", __LINE__))
        return -1;
    std::vector<ZIVASensor*> sensors;
    if (ZIVABrain* controller = GetDUDBrain(false))
        controller->GetSensorPtrVector(sensors, 0, mSource->GetID());
    const int channels = device->GetAnalogChannelCount();
    const size_t columns = GetNumSensors();
    // Each sensor's column takes its own channel's place in the scan, which
    // follows the order the channels were created in, not the sensors'.
    if (channels <= 0 || columns == 0 || sensors.size() != columns)
    {
        if (!mMismatchTraced)
            GUtils::Trace(L"The Probetrix task's channels do not match the sensors; nothing is read", __FILE__,
                          "ZIVACollectHandlerProbetrix::DoRetrieveData", __LINE__);
        mMismatchTraced = true;
        SleepMs(10);
        return 0;
    }
    std::vector<int> positions;
    // Sensor channels count from 1 and scan positions are asked for from 0. A negative position
    // marks a channel that is not in the scan.
    for (ZIVASensor* sensor : sensors)
        positions.push_back(device->GetScanPosition(sensor->GetChannelIndex() - 1));
    // As many scans as the pending ring has rows for.
    const size_t rows = std::min<size_t>(GetPendingCapacity() / columns,
                                         static_cast<size_t>(std::numeric_limits<int>::max()) /
                                             static_cast<size_t>(channels));
    std::vector<double> scans;
    device->OSReadAnalogSamples(&scans, static_cast<int>(rows * static_cast<size_t>(channels)));
    const size_t stride = static_cast<size_t>(channels);
    if (scans.size() >= stride)
    {
        std::vector<double> values;
        values.reserve(scans.size() / stride * columns);
        // With 4 channels and positions 3 and 0, the scan 4, 5, 6, 7 gives the row 7, 4 before
        // calibration. A missing channel becomes NaN so that every row keeps its width, and an
        // incomplete last scan is left out.
        for (size_t scan = 0; scan + stride <= scans.size(); scan += stride)
            for (size_t s = 0; s < columns; ++s)
                values.push_back(positions[s] < 0 ? std::numeric_limits<double>::quiet_NaN()
                                                  : sensors[s]->CalibrateValue(
                                                        scans[scan + static_cast<size_t>(positions[s])]));
        DoProcessMultiplePoints(values, false, true);
    }
    // The pause keeps the worker from spinning when no scan has come.
    SleepMs(10);
    return 0;
}
