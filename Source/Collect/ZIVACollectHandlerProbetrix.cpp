#include "ZIVACollectHandlerProbetrix.h"

#include "GApplicationBrain.h"
#include "GProbetrixDevice.h"
#include "GUtils.h"
#include "ZIVABrain.h"
#include "ZIVAProbetrixSource.h"
#include "ZIVASensor.h"

#include <limits>

ZIVACollectHandlerProbetrix::ZIVACollectHandlerProbetrix(ZIVASource* source) : ZIVACollectHandler(source) {}

ZIVACollectHandlerProbetrix::~ZIVACollectHandlerProbetrix()
{
    EndWorker();
}

GProbetrixDevice* ZIVACollectHandlerProbetrix::Device() const
{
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
    ZIVABrain* controller = GetDUDBrain(false);
    const double period = source->GetCollectionPeriod(controller ? controller->GetCollectionRecord(false) : nullptr);
    device->ConfigureSampleClock(period, kSamplesPerChannel);
    if (const int prepared = ZIVACollectHandler::PrepareForStart(); prepared != 0)
        return prepared;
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
    if (GProbetrixDevice* device = Device())
        device->StartTask();
    ZIVACollectHandler::StartCollection();
}

void ZIVACollectHandlerProbetrix::StopCollection()
{
    if (!GUtils::Assert(mSource != nullptr, __FILE__, "ZIVACollectHandlerProbetrix::StopCollection", __LINE__))
        return;
    if (GProbetrixDevice* device = Device())
        device->StopTask();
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
    const int channels = device->GetTaskChannelCount();
    // A row is one scan: without a sensor for every channel of the task the
    // values could not be told apart.
    if (channels <= 0 || sensors.size() < static_cast<size_t>(channels) ||
        GetNumSensors() != static_cast<std::uint32_t>(channels))
    {
        if (!mMismatchTraced)
            GUtils::Trace(L"The Probetrix task's channels do not match the sensors; nothing is read", __FILE__,
                          "ZIVACollectHandlerProbetrix::DoRetrieveData", __LINE__);
        mMismatchTraced = true;
        SleepMs(10);
        return 0;
    }
    // Whole scans only, as many as the pending ring holds: a value read
    // without the rest of its scan would shift every later row.
    const size_t room = std::min<size_t>(GetPendingCapacity(), static_cast<size_t>(std::numeric_limits<int>::max()));
    std::vector<double> values;
    device->OSReadAnalogSamples(values, static_cast<int>(room / static_cast<size_t>(channels)) * channels);
    if (!values.empty())
    {
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = sensors[i % static_cast<size_t>(channels)]->CalibrateValue(values[i]);
        DoProcessMultiplePoints(values, false, true);
    }
    SleepMs(10);
    return 0;
}
