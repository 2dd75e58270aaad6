// The base of the device sources of the Solvanta handhelds (the Solvanta and
// the Solvanta Mini). The handhelds measure on their own clock and keep
// their measurements in one buffer per channel, which the collect handlers
// read in blocks. Everything that speaks to the unit goes through the
// handhelds' closed library; until it is wired in, the device operations
// here answer failure without touching anything, and the families' doubles
// in the tests stand in for them. The handler choice, the read carry-over
// (the counting channels' running totals) and the motion-detector factor
// are this class's own.
#pragma once

#include "GVersion.h"
#include "ZIVABufferedMeasurementSource.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class ZIVASolvantaBaseSource : public ZIVABufferedMeasurementSource
{
public:
    ZIVASolvantaBaseSource(int type, GStdObject* parent);

    const char* GetClassName() const override { return "ZIVASolvantaBaseSource"; }

    // The sample-period rules of the family come with it: no minimum, the
    // record's interval, synchronization class 0.
    double GetMinimumSamplePeriod(double period, const GCollectionRecord* settings, bool flag) override;
    int GetSynchronizationClass() override;
    double CalculateLegalSamplePeriod(const GCollectionRecord* record) override;

    // Seconds per unit of the channel's time stamps: the interface's
    // measurement clock, one raw count of a motion detector. The handhelds'
    // library tells it; without it the tick is unknown (NaN).
    virtual double GetMeasurementTick(int channelIndex);

    // The attached units of the kind (0 Solvanta, 1 Solvanta Mini) that no
    // source uses: their names, or their menu texts; with portTypes also
    // each one's port type. The list is emptied first. Finding attached
    // units comes with the handhelds' library: none so far.
    static void GetUnusedPortsOfType(int kind, bool asMenuTexts, std::vector<std::wstring>* names,
                                     std::vector<int>* portTypes);

    // --- The collection ---
    // Deletes the handlers and makes the one the collection record calls
    // for: digital events (mode 3); the slow handler for a time-based run at
    // or above the slow threshold without digital inputs other than motion
    // detectors and without a heat pulser (with a heat pulser the record is
    // set to oversample and the real-time handler takes it); else real time.
    void DUDCreateCollectHandler() override;
    // The first handler's StopAndClear (it must be a Solvanta handler).
    void Stop() override;
    // At or above it (seconds) a time-based run is timed by the host:
    // ZUZI_SLOW_COLLECTION_PERIOD, or ZUZI_SLOW_COLLECTION_PERIOD_CO2 when a
    // carbon-dioxide sensor is on the source.
    double GetSlowCollectionThreshold() const;

    // --- Buffered-source operations, over the unit ---
    int SendCmd(unsigned char type, const unsigned char* data, int length, unsigned char* counter) override;
    int GetNextResponse(unsigned char* destination, int* length, unsigned char* commandType, bool* error,
                        const unsigned char* expectedSignature, int timeoutMs, const bool* abort) override;
    int SendCmdAndGetResponse(unsigned char type, const unsigned char* data, int length,
                              unsigned char* destination, int* destinationLength, int timeoutMs,
                              const bool* abort) override;
    double GetMeasurementPeriodTick() override;
    // The family sets its periods only through SetupMeasurementPeriods.
    int SetMeasurementPeriod(double period, int channel, int timeoutMs) override;
    double GetMeasurementPeriod(int channel, int timeoutMs) override;
    double GetMinimumMeasurementPeriod(int channel) override;
    double GetMaximumMeasurementPeriod(int channel) override;
    // Negative after a failure.
    int GetNumMeasurementsAvailable(int channel) override;
    std::vector<int> ReadAvailableMeasurements(int channel, int maximum) override;
    // Up to maximum measurements of the channel, oldest first, with their
    // time stamps when asked; 0 on success.
    int ReadMeasurements(int channel, int* destination, std::int64_t* timeStamps, int maximum,
                         int* count) override;
    int GetLatestMeasurement(int channel) override;
    int ClearIO() override;
    int ClearMeasurementBuffer(int channel) override;
    int ClearResponseBuffer() override;
    double ConvertToVoltage(int raw, int channel, int probeType, int flag) override;

    // --- The family's operations ---
    // Sets every channel's device period to the period over the divisor
    // and, when motion detectors share the run with faster channels, a
    // slower period for them; records the motion-detector factor. 0 or the
    // failing call's code.
    virtual int SetupMeasurementPeriods(double period, unsigned divisor, double motionThreshold,
                                        double motionPeriod, bool oversampleAnyway);
    // Device samples per motion-detector reading (1 when they are not slowed).
    virtual unsigned GetMDFactor() const { return mMDFactor; }
    // The stop command, then the measurement buffers cleared; false at once
    // once communication was lost.
    virtual bool StopAndClear();
    // Empties the read carry-over, then the channel mask and the start
    // command; true when the start command succeeded.
    virtual bool StartMeasurements(bool forCollection);
    // The mask of the channels with input sensors (collection) or live
    // sensors; true when sent.
    virtual bool SendChannelMask(bool forCollection);
    // The sampling mode of each sensor that needs one; true when every
    // command succeeded.
    virtual bool SetupSensorsBeforeCollection();
    // Forgets what ReadMeasurements carried over between reads (the counting
    // channels' running totals): a run starts afresh.
    virtual void ClearRunningCounterTotals() { mRunningCounterTotals.clear(); }
    bool HasRunningCounterTotals() const { return !mRunningCounterTotals.empty(); }

protected:
    // Per channel, the counting sensors' totals carried from read to read.
    std::map<int, double> mRunningCounterTotals;
    unsigned mMDFactor = 1;

public:
    // The attached Solvanta interfaces (family index 13) and the logged runs
    // that can be retrieved from them, each with its source. They come with
    // the handhelds' library: none so far.
    static void GetRemoteRetrievalNames(std::vector<std::wstring>* names, std::vector<unsigned>* familyIndices,
                                        std::vector<std::wstring>* remoteNames, std::vector<int>* remoteSourceIDs,
                                        bool includePorts);
    // The attached-device registry lists the Location as a Solvanta Mini.
    static bool IsRegisteredMini(const std::wstring& location);

    // The version record read from the unit, and as dotted text with each
    // component of at least two digits.
    const GVersion& GetVersion() const { return mVersion; }
    void SetVersion(const GVersion& version) { mVersion = version; }
    std::wstring GetVersionText() const;
    // The unit's battery state and its serial number as text. They come
    // with the handhelds' library: empty so far.
    virtual std::wstring GetBatteryText() { return std::wstring(); }
    virtual std::wstring GetSerialNumberText() { return std::wstring(); }

protected:
    GVersion mVersion;
};
