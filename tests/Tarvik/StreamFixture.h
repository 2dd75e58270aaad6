// A Tarvik source over a fake transport that holds the bytes a test gives
// it, for the tests of the input streams: the streams read through the
// source's real raw-I/O path. The transport is the serial one (type 47)
// unless the USB Tarvik device's type (50) is asked for.
#pragma once

#include "FakeTransport.h"
#include "GPortRef.h"
#include "TestBrains.h"
#include "ZIVASensor.h"
#include "ZIVATarvikSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class StreamSource : public ZIVATarvikSource
{
public:
    StreamSource(FakeDevice& device, int transportType)
        : ZIVATarvikSource(nullptr), mDevice(device), mTransportType(transportType)
    {
    }
    int InitDevice(const GPortRef* portRef) override
    {
        if (!mDeviceIO)
            mDeviceIO = new FakeTransport(this, portRef, mDevice, mTransportType);
        return 0;
    }
    void Open()
    {
        const GPortRef port(GPortRef::kSerial, L"/dev/ttyS9", L"ttyS9");
        SetPortRef(port);
        OpenDevice(&port);
    }

private:
    FakeDevice& mDevice;
    int mTransportType;
};

class StreamTest : public ::testing::Test
{
protected:
    static constexpr int kSerial = 47;
    static constexpr int kUSB = 50;

    // An open source on a transport of the type.
    StreamSource& Source(int transportType = kSerial)
    {
        mSource = std::make_unique<StreamSource>(mDevice, transportType);
        mSource->Open();
        return *mSource;
    }
    // The device sends the bytes.
    void Send(const std::string& bytes) { mDevice.incoming += bytes; }
    void Send(const std::vector<unsigned char>& bytes) { mDevice.incoming.append(bytes.begin(), bytes.end()); }
    // A sensor of the probe type on the channel; channelType 2 is a digital
    // output.
    ZIVASensor* Sensor(int typeCode, int channelIndex = 1, int channelType = 0)
    {
        auto sensor = std::make_unique<ZIVASensor>();
        SSensorRecord record;
        record.typeCode = typeCode;
        record.channelType = channelType;
        sensor->SetSensorMapRecord(record);
        sensor->SetChannelIndex(channelIndex);
        mSensors.push_back(std::move(sensor));
        return mSensors.back().get();
    }

    GApplicationBrain mBrain{TopLevelObjects(TopLevelObjects::kNone)};
    FakeDevice mDevice;
    std::unique_ptr<StreamSource> mSource;
    std::vector<std::unique_ptr<ZIVASensor>> mSensors;
};
