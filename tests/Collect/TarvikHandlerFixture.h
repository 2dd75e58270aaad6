// The ground of the Tarvik collect handler tests: the Tarvik source fixture
// (a controller double, the sensor catalogue, the simulated Tarvik on a
// pseudo-terminal or the simulated USB kit) with a collection record and a
// latest run, sensors that have a column of their own in that run and a
// linear calibration, a USB transport that records the settings it is
// handed, and handlers whose pauses are recorded (and taken only when told).
#pragma once

#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GUSBTarvikDevice.h"
#include "SCalibrationRecord.h"
#include "SameValues.h"
#include "SSensorRecord.h"
#include "../Tarvik/TarvikSourceFixture.h"
#include "ZIVATarvikBinaryInputStream.h"
#include "ZIVACollectHandler.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// The USB Tarvik transport, recording the transport settings 339 to 344 it
// is handed ("339 0", "341 2", "344") before it takes them as usual.
class RecordingUSBTarvikDevice : public GUSBTarvikDevice
{
public:
    using GUSBTarvikDevice::GUSBTarvikDevice;

    int Message(int message, void* data) override
    {
        if (message >= 339 && message <= 344)
        {
            std::string entry = std::to_string(message);
            if (data)
            {
                if (message == 339 || message == 340)
                    entry += " " + std::to_string(*static_cast<const unsigned char*>(data));
                else if (message == 341)
                    entry += " " + std::to_string(*static_cast<const std::int32_t*>(data));
                else if (message == 343)
                    entry += " " + std::to_string(*static_cast<const std::int16_t*>(data));
            }
            const std::lock_guard<std::mutex> lock(mLock);
            mMessages.push_back(entry);
        }
        return GUSBTarvikDevice::Message(message, data);
    }
    std::vector<std::string> TakeMessages()
    {
        const std::lock_guard<std::mutex> lock(mLock);
        std::vector<std::string> messages;
        messages.swap(mMessages);
        return messages;
    }

private:
    std::mutex mLock;
    std::vector<std::string> mMessages;
};

// A Tarvik source whose USB transport records its settings.
class RecordingTarvikSource : public TestTarvikSource
{
public:
    using TestTarvikSource::TestTarvikSource;

    int InitDevice(const GPortRef* portRef) override
    {
        if (!portRef || portRef->GetPortType() != GPortRef::kUSB)
            return TestTarvikSource::InitDevice(portRef);
        mPortRef = *portRef;
        DeleteDevice();
        mRecorder = new RecordingUSBTarvikDevice(ZIVATarvikBinaryInputStream::kUSBTarvikDeviceType, this, portRef);
        mDeviceIO = mRecorder;
        mDeviceNumber = 0;
        return 0;
    }
    // Null on a serial port.
    RecordingUSBTarvikDevice* Recorder() const { return mDeviceIO == mRecorder ? mRecorder : nullptr; }

private:
    RecordingUSBTarvikDevice* mRecorder = nullptr;
};

// A handler of the family whose pauses are recorded; they take their time
// unless mSleep is cleared.
template <class Handler>
class RecordedHandler : public Handler
{
public:
    explicit RecordedHandler(ZIVASource* source) : Handler(source) {}
    ~RecordedHandler() override { this->EndWorker(); }

    std::vector<unsigned> TakePauses()
    {
        const std::lock_guard<std::mutex> lock(mLock);
        std::vector<unsigned> pauses;
        pauses.swap(mPauses);
        return pauses;
    }

    std::atomic<bool> mSleep{true};

protected:
    void SleepMs(unsigned milliseconds) override
    {
        {
            const std::lock_guard<std::mutex> lock(mLock);
            mPauses.push_back(milliseconds);
        }
        if (mSleep.load())
            Handler::SleepMs(milliseconds);
    }

private:
    std::mutex mLock;
    std::vector<unsigned> mPauses;
};

// What a sensor of a test is: its catalogue ID name, type code, channel
// kind (0 analog, 1 digital) and family.
struct SensorKind
{
    const wchar_t* idName;
    int typeCode;
    int channelKind;
    const wchar_t* family = L"";
};
inline const SensorKind kAnalog5V{L"TMP", 2, 0};
inline const SensorKind kAnalog10V{L"VP10", 3, 0};
inline const SensorKind kMotion{L"MD", 6, 1};
inline const SensorKind kPhotogate{L"QPG", 7, 1};
inline const SensorKind kRotary{L"RMS", 11, 1};
inline const SensorKind kCarbonDioxide{L"CO2", 2, 0, L"Carbon Dioxide"};

class TarvikHandlerFixture : public TarvikSourceFixture
{
protected:
    TarvikHandlerFixture()
    {
        if (!Controller().GetCollectionRecord(false))
            Controller().CreateDefaultCollectionRecord();
        GDataWorld* world = Brain().GetDataWorld();
        mLatest = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(world->NewDefaultDataSet()));
        mLatest->SetLatest(true);
        Controller().mLatestDataSet = mLatest;
        GColumn* time = mLatest->AddNewColumn(L"Time", L"Time", L"s", false, true);
        time->SetMatchTag(L"Time");
        Record().SetCollectMode(0);
        Record().SetSampleAtZero(true);
        Record().SetTriggerEnabled(false);
        Record().SetOversampling(false);
    }

    GCollectionRecord& Record() { return *Controller().GetCollectionRecord(true); }

    RecordingTarvikSource* ConnectRecording(const TarvikPeer& peer)
    {
        auto* source = new RecordingTarvikSource(Brain().GetSourceServer());
        Brain().GetSourceServer()->AddSource(source);
        Controller().AddSource(source);
        source->InitDevice(&peer.Port());
        source->OpenDevice(&peer.Port());
        EXPECT_TRUE(source->IsDeviceOpen());
        source->ConfigureSerialDevice();
        return source;
    }

    // An input sensor of the kind on the channel, with a live column of its
    // own in the latest run and the calibration value = k0 + k1 x reading.
    ZIVASensor* AddInput(const ZIVASource* source, int channel, const SensorKind& kind, double k0 = 0.0,
                         double k1 = 1.0)
    {
        GColumn* column =
            mLatest->AddNewColumn(std::wstring(kind.idName) + std::to_wstring(channel), kind.idName, L"", false, true);
        column->SetShowLiveReadout(true);
        ZIVASensor* sensor = Controller().AddSensor(source->GetID(), channel, kind.idName, {column->GetID()});
        SSensorRecord record;
        record.idName = kind.idName;
        record.typeCode = kind.typeCode;
        record.channelKind = kind.channelKind;
        record.channelType = kind.channelKind;
        record.sensorFamily = kind.family;
        sensor->SetSensorMapRecord(record);
        SCalibrationRecord calibration;
        calibration.equationType = 1;
        calibration.coefficients = {k0, k1};
        sensor->SetCurrentCalibration(calibration);
        return sensor;
    }

    // The new values of the shared-data record of the channel (0: time).
    static std::vector<double> Values(ZIVACollectHandler& handler, int channel)
    {
        const StLockSharedData lock(&handler, 1000);
        EXPECT_TRUE(lock.IsLocked());
        for (const SCollectSharedData& record : handler.GetSharedData())
            if (record.channel == channel)
                return record.values;
        ADD_FAILURE() << "no record on channel " << channel;
        return {};
    }
    static double RawLiveValue(ZIVACollectHandler& handler, int channel)
    {
        const StLockSharedData lock(&handler, 1000);
        for (const SCollectSharedData& record : handler.GetSharedData())
            if (record.channel == channel)
                return record.secondaryValue;
        return std::nan("");
    }

    GDataSet* mLatest = nullptr;
};
