// The source of a Watts up? power meter (type 46): the meter logs a reading
// of four values (channels 1 to 4) at its own interval and sends it; the
// source queues the complete readings. The meter's record format comes with
// the instruments.
#pragma once

#include "ZIVASource.h"

#include <array>
#include <deque>

class ZIVAWattsUpSource : public ZIVASource
{
public:
    explicit ZIVAWattsUpSource(GStdObject* parent);
    ~ZIVAWattsUpSource() override;

    const char* GetClassName() const override { return "ZIVAWattsUpSource"; }

    // Reads what the meter sent and queues the complete readings; the count
    // queued.
    virtual int ReadMeterData();
    // Removes the oldest queued reading into values (channels 1 to 4); NaN
    // when none is queued.
    virtual void PopReading(double values[4]);
    // Sends the meter its logging-interval command.
    virtual bool SetLoggingInterval(unsigned seconds);
    // A sensor stands on the channel (1 to 4).
    bool HasChannelSensor(int channel) const;
    // The meters no source uses (family index 16), by name or type name
    // (kinds may be null). None until the meters are listed.
    static void GetUnusedPorts(bool typeNames, std::vector<std::wstring>* names, std::vector<unsigned>* kinds);
    void DUDCreateCollectHandler() override;

    int GetFirstChannelIndex() override { return 1; }
    int GetLastChannelIndex() override { return 4; }
    double GetMinimumSamplePeriod(double period, const GCollectionRecord* settings, bool flag) override;
    int GetSynchronizationClass() override { return 0; }
    double CalculateLegalSamplePeriod(const GCollectionRecord* record) override;

protected:
    std::deque<std::array<double, 4>> mReadings;
};
