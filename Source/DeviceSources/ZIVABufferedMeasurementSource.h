// The device source of interfaces that measure on their own clock at a
// period set by command and deliver samples in batches, which are buffered
// per channel and read out later; such devices also answer commands with
// responses and keep a non-volatile memory. The families derive from it.
#pragma once

#include "ZIVASource.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// Followed by the decimal source ID: the name of the lock a collect handler
// makes for the source's auto-ID change report during live readouts.
extern const std::wstring kPollingChangeMutexName;

class ZIVABufferedMeasurementSource : public ZIVASource
{
public:
    ZIVABufferedMeasurementSource(int type, GStdObject* parent);
    ~ZIVABufferedMeasurementSource() override;

    const char* GetClassName() const override { return "ZIVABufferedMeasurementSource"; }

    // The smallest measurement period of channel 1, whatever is asked.
    double GetMinimumSamplePeriod(double period, const GCollectionRecord* settings, bool flag) override;

    // --- Commands and responses. Results: 0 success, otherwise failure ---
    // Sends one command; the rolling counter it carried goes out when asked.
    virtual int SendCmd(unsigned char type, const unsigned char* data, int length, unsigned char* counter) = 0;
    // Waits for the next whole response: its payload into the destination
    // (*length: room in, bytes copied out), its command type and error flag;
    // only a response carrying the expected signature (when given) counts.
    virtual int GetNextResponse(unsigned char* destination, int* length, unsigned char* commandType, bool* error,
                                const unsigned char* expectedSignature, int timeoutMs, const bool* abort) = 0;
    virtual int SendCmdAndGetResponse(unsigned char type, const unsigned char* data, int length,
                                      unsigned char* destination, int* destinationLength, int timeoutMs,
                                      const bool* abort) = 0;

    // --- Measurement period (seconds) ---
    // The resolution of the period.
    virtual double GetMeasurementPeriodTick() = 0;
    // The nearest whole number of ticks (a half tick going up), held
    // within the channel's smallest and largest periods.
    virtual double CalculateNearestLegalMeasurementPeriod(double period, int channel);
    virtual int SetMeasurementPeriod(double period, int channel, int timeoutMs) = 0;
    virtual double GetMeasurementPeriod(int channel, int timeoutMs) = 0;
    virtual double GetMinimumMeasurementPeriod(int channel) = 0;
    virtual double GetMaximumMeasurementPeriod(int channel) = 0;

    // --- Buffered measurements (raw samples) ---
    virtual int GetNumMeasurementsAvailable(int channel) = 0;
    // Up to maximum samples (-1: all waiting), oldest first, removed.
    virtual std::vector<int> ReadAvailableMeasurements(int channel, int maximum) = 0;
    // Time stamps (device ticks), one per sample, into timeStamps when the
    // family keeps them and it is given; a family without them ignores it.
    virtual int ReadMeasurements(int channel, int* destination, std::int64_t* timeStamps, int maximum,
                                 int* count) = 0;
    // The channel's last sample; the channel's buffer is emptied.
    virtual int GetLatestMeasurement(int channel) = 0;
    virtual int ClearIO() = 0;
    // -1 for every channel.
    virtual int ClearMeasurementBuffer(int channel) = 0;
    virtual int ClearResponseBuffer() = 0;

    // --- Non-volatile memory; a family with such memory implements both ---
    virtual int ReadNonVolatileMemory(int memoryID, unsigned char* destination, int address, int count,
                                      int timeoutMs, const bool* abort);
    virtual int WriteNonVolatileMemory(int memoryID, const unsigned char* bytes, int address, int count,
                                       int timeoutMs, const bool* abort);
    virtual int GetMaxNonVolatileMemAddr(int memoryID)
    {
        (void)memoryID;
        return 0;
    }
    // A raw sample of the channel in volts.
    virtual double ConvertToVoltage(int raw, int channel, int probeType, int flag) = 0;

    // Writes the bytes only when the memory holds others: the read's result
    // when it fails or nothing differs (0 then), else the write's.
    int WriteNonVolatileMemoryIfChanged(int memoryID, const unsigned char* bytes, int address, int count,
                                        int timeoutMs, const bool* abort);

    // The device was told to measure and not told to stop since.
    bool IsMeasuring() const { return mMeasuring.load(); }
    int GetBufferLength() const { return mBufferLength; }

protected:
    std::atomic<bool> mMeasuring{false};
    // Capacity of each channel's buffer, in samples.
    int mBufferLength = 2000;
};
