// The Tarvik handler of runs that mix channels the interface samples at a
// fixed period (analog channels, motion detectors, rotary and counting
// sensors) with photogate-class channels whose events the interface records
// by itself and hands over only when asked. The worker reads the stream of
// live records, tells them from status records and from the replies of the
// digital queries, and turns both into rows; a run finishes in two steps so
// that events still stored in the interface are read first. In the
// digital-events mode every event of one channel becomes a row carrying the
// other channels' latest values.
//
// Threads: preparation, start and stop run on the main thread; the stream
// processing on the collect worker, except CompleteBeforeStop, which runs on
// the main thread once the worker has ended. Only the finishing flags are
// written by both (SetFinished comes from the source too): atomics.
#pragma once

#include "SDeferredCommand.h"
#include "ZIVACollectHandlerTarvik.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GCollectionRecord;
class ZIVAMultiChannelQuery;
class ZIVARunningTime;
class ZIVASensor;
class ZIVATarvikChannelCollector;

class ZIVACollectHandlerDigitalRT : public ZIVACollectHandlerTarvik
{
public:
    // Channel indexes: 0 the time, 1 to 4 the analog channels, 5 and 6 DIG1, DIG2.
    static constexpr int kNumChannels = 7;
    // The value of the time in the live rows of the digital-events mode,
    // which give no row of their own.
    static constexpr double kNoEventTime = -9999.9999;
    // A record of this many values is the interface's status reply.
    static constexpr int kStatusRecordSize = 17;

    explicit ZIVACollectHandlerDigitalRT(ZIVASource* source);
    ~ZIVACollectHandlerDigitalRT() override;

    // --- Overrides ---
    // The first finish request only marks the run finishing; the worker's
    // next step stops the interface, reads what is pending and then makes
    // the second, which finishes. false clears both.
    void SetFinished(bool finished) override;
    unsigned GetNumPointsExpected() override;
    bool HasDigitalCountProbe() override;
    // 0 prepared, -1 refused (device closed, already collecting, worker not
    // started).
    int PrepareForStart() override;
    // The interface starts sampling when the worker sends the real-time
    // collect command at the end of its first step.
    void StartCollection() override;
    // Photogates whose calibration's interface operation is 1005 keep no
    // time for their value 1.
    void StopCollection() override;
    void StartLiveReadouts() override;
    // Photogates and counters may rightly stay silent for as long as nothing
    // passes them: silence is no sign of a lost interface here.
    std::uint32_t GetSilenceLimitMs() const override { return 0; }
    // Main thread, after the worker: reads the events still stored in the
    // interface, turns the event channel's into rows, and moves what was
    // collected into the columns.
    void CompleteBeforeStop() override;
    // Empty when the sample period is possible with these sensors.
    std::wstring CheckDigitalTimeBasedConfig(const GCollectionRecord* record) override;
    // One processing step and, when due, the finish.
    int DoProcessCollectBuffer() override;
    // At most one query request per step; always 0.
    int DoRequestCollectPoints() override;
    unsigned GetNumCollectChannels() override;

    // --- The channels ---
    // The collector of the channel index (at most 6, asserted).
    ZIVATarvikChannelCollector* GetChannelCollector(int channel);
    // The sensors of the source by sensor-map type code.
    bool HasProbeType(int type) const;
    unsigned GetProbeTypeCount(int type) const;
    // A probe of a type 2 to 13 other than the type.
    bool HasProbeOtherThanType(int type) const;
    // No probe of a type 2 to 13 that is not a timing type.
    bool HasOnlyTimingProbes() const;
    // No Analog5V, Analog10V or motion detector: channel 1 is sampled as a
    // placeholder so that the interface sends live records.
    bool NeedsDummyChannel() const;
    bool HasSampledChannels() const;
    // An input sensor of the digital kind whose events are queried stands
    // on the channel.
    bool IsDigitalEventChannel(int channel) const;
    bool IsChannelInLiveRecord(int channel);
    // Not in the digital-events mode.
    bool IsTimeBasedCollect() const;
    // Seconds in the modes with entry and digital events, else the record's.
    int GetCollectTimeUnit() const;
    // Values of one live record as the interface sends it.
    int CountLiveRecordValues();
    // The channel of the last digital-event sensor of the source; false
    // when there is none (*channel untouched).
    bool FindDigitalEventChannelIndex(int* channel) const;

    // --- What the run decided (for the tests and the traces) ---
    ZIVARunningTime* GetRunningTime() const { return mRunningTime.get(); }
    ZIVAMultiChannelQuery* GetDigitalQueries() const { return mDigitalQueries.get(); }
    const SDeferredCommand& GetDeferredStart() const { return mDeferredStart; }
    int GetSizeOfLiveDataRecord() const { return mSizeOfLiveDataRecord; }
    bool IsDropFirstSample() const { return mDropFirstSample; }
    bool IsEventMode() const { return mEventMode; }
    bool HasDigitalEventChannel() const { return mHasDigitalEventChannel; }
    bool HasPhotogate() const { return mHasPhotogate; }
    bool IsFastBinary() const { return mFastBinary.load(std::memory_order_acquire); }
    bool IsTimingOnly() const { return mTimingOnly; }
    bool IsUsingNRTStream() const { return mUseNRTStream; }
    bool IsFirstRecordSeen() const { return mFirstRecordSeen.load(std::memory_order_acquire); }
    bool IsDummyChannel() const { return mDummyChannel; }
    bool IsFinishing() const { return mFinishing.load(std::memory_order_acquire); }
    bool IsCheckingEndTime() const { return mCheckEndTime; }
    // Seconds of the millisecond tick; -1 when the check is off.
    double GetEndClockTime() const { return mEndClockTime; }
    int GetEventChannel() const { return mEventChannel; }
    const std::array<int, kNumChannels>& GetChannelOrder() const { return mChannelOrder; }
    const std::vector<double>& GetEventTimes() const { return mEventTimes; }
    const std::vector<double>& GetEventStates() const { return mEventStates; }

protected:
    void ResetRunState();
    void PrepareChannels();
    void AddDigitalQuery(int channel);
    void ChannelPrepareToCollect(int channel);

    // --- The stream (the worker) ---
    int ProcessStreamOnce();
    bool IsPastEndTime() const;
    int DoProcessDataInStream();
    // Turns a live record into a row appended to rows (none in the
    // digital-events mode or when no channel took part).
    int ProcessLiveData(std::vector<double>& record, std::vector<double>& rows);
    int ProcessStatusRecord(const std::vector<double>& record);
    int ProcessRequestedData(const std::vector<double>& record);
    int CollectDelayedData();
    void FinishRequestedData();
    void DrainDigitalQueries();
    bool HasUnfinishedQueries();
    // Whether the stream was switched now.
    bool SwitchToText();
    bool SwitchToNRTBinary();
    void SetupNRTConverters();
    // Whether the worker has been asked to end: the waits of a step give up then.
    virtual bool IsWorkerQuitting() const;

    // --- The digital-events mode ---
    void SetupForDigitalEventMode();
    void KeepDigitalEvents(const std::vector<double>& states, const std::vector<double>* times);
    void DoDigitalEventKeep();

    // A row [time, one value per input sensor in the shared data's order],
    // each sensor's value taken from its channel (NaN for a channel not
    // given); false when no sensor got a value.
    bool BuildRow(double time, const std::array<double, kNumChannels>& channelValues,
                  const std::array<bool, kNumChannels>& given, std::vector<double>& row) const;

    std::unique_ptr<ZIVARunningTime> mRunningTime;
    std::unique_ptr<ZIVAMultiChannelQuery> mDigitalQueries;
    SDeferredCommand mDeferredStart;
    std::array<std::unique_ptr<ZIVATarvikChannelCollector>, kNumChannels> mCollectors;
    int mSizeOfLiveDataRecord = 0;
    bool mDropFirstSample = false;
    bool mEventMode = false;
    bool mHasSampledChannels = false;
    bool mHasDigitalEventChannel = false;
    bool mHasPhotogate = false;
    std::atomic<bool> mFastBinary{false};
    bool mEraseGatedTimes = false;
    bool mTimingOnly = false;
    bool mUseNRTStream = false;
    // Set by the worker at the first record, read by the main thread and tests.
    std::atomic<bool> mFirstRecordSeen{false};
    std::vector<double> mEventTimes;
    std::vector<double> mEventStates;
    int mEventChannel = 5;
    bool mDummyChannel = false;
    std::array<int, kNumChannels> mChannelOrder{};
    std::atomic<bool> mFinishing{false};
    // The worker's finish gave up on a reply: the drain at the stop asks the
    // interface nothing more (it would wait on the main thread for nothing).
    std::atomic<bool> mInterfaceSilent{false};
    bool mCheckEndTime = false;
    double mEndClockTime = -1.0;

    // The run's settings the worker reads, taken on the main thread.
    int mRunCollectMode = 0;
    bool mRunContinuous = false;
    // The channel of each input sensor, in the shared data's order.
    std::vector<int> mRowChannels;
    // Every sensor of the source (inputs and outputs), in display order.
    std::vector<ZIVASensor*> mSourceSensors;
    // A requested-data record read while the shared data could not be had:
    // the next call processes it first.
    std::vector<double> mHeldRecord;
    bool mHasHeldRecord = false;
    // The end check of a timing-only run: the tick when it was prepared
    // and the seconds after it.
    std::uint32_t mEndClockStartTick = 0;
    double mEndClockLength = 0.0;
};
