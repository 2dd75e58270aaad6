// The collection engine of one device source: the shared data that its
// worker fills and the source drains, the queue of device commands the
// worker carries out between two reads, the worker thread of a collection or
// of the live readouts, and the virtual operations each family overrides.
// Threads: the main thread drives every operation except the thread
// callbacks, DoRetrieveData, DoLiveReadout and CheckAutoIDValues, which run
// on the worker. The shared data is touched only under its lock, the queue
// only under its own; the flags both threads read are atomics.
#pragma once

#include "CObject.h"
#include "GQZTThread.h"
#include "SAutoIDValue.h"
#include "SDeferredCommand.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <vector>

class GCollectionRecord;
class ZIVABrain;
class ZIVASensor;
class ZIVASource;

// One column's share of the data: the worker appends, the source drains.
struct SCollectSharedData
{
    // Appended by the worker and not yet moved into the column: times (in
    // the handler's time unit) for the time record, calibrated readings for
    // a sensor; during live readouts exactly one calibrated value.
    std::vector<double> values;
    // The source's averaging of kept events; the handler only makes it.
    std::vector<double> heldValues;
    // The calibrated reading of the newest row of the last batch.
    double lastValue;
    // The raw value of the last live reading.
    double secondaryValue = 0.0;
    int columnID = 0;
    // The sensor's channel index; 0 for the time or wavelength record.
    int channel = -1;

    SCollectSharedData();
};

class ZIVACollectHandler : public CObject
{
public:
    explicit ZIVACollectHandler(ZIVASource* source);
    // Stops and joins its own worker; never reaches the controller, which
    // may be stopping the very source that deletes this handler.
    ~ZIVACollectHandler() override;
    ZIVACollectHandler(const ZIVACollectHandler&) = delete;
    ZIVACollectHandler& operator=(const ZIVACollectHandler&) = delete;

    ZIVASource* GetSource() const { return mSource; }

    bool IsCollecting() const { return mCollecting.load(std::memory_order_acquire); }
    bool IsLiveReading() const { return mLiveReading.load(std::memory_order_acquire); }
    bool IsFinished() const { return mFinished.load(std::memory_order_acquire); }
    bool IsStartRequested() const { return mStartRequested.load(std::memory_order_acquire); }
    bool AreLiveReadoutsOn() const { return mLiveReadoutsOn; }
    bool HasThread() const { return mThread != nullptr; }

    // --- The virtual operations, with the base's defaults ---
    virtual void SetFinished(bool finished);
    // Samples of the current collection record.
    virtual unsigned GetNumPointsExpected();
    virtual bool HasDigitalCountProbe() { return false; }
    // Whether the record's mode can work with the source's sensors: empty
    // when it can, else the text the user is shown. The base refuses digital
    // events and full spectra; fullCheck (the controller's choice of the
    // sources, not the settings panels) is for families that check more.
    virtual std::wstring CheckConfigForCollect(const GCollectionRecord* record, bool fullCheck);
    // What the collection settings pages show for the record: the check
    // above without the controller's fuller one.
    virtual std::wstring GetConfigWarning(const GCollectionRecord* record)
    {
        return CheckConfigForCollect(record, false);
    }
    // The digital sensors' check (photogates, radiation counters, heat
    // pulsers, digital outputs); the handler must have a source.
    virtual std::wstring CheckDigitalConfigForCollect(const GCollectionRecord* record);
    // 0 prepared; -1 when the run cannot be prepared (traced).
    virtual int PrepareForStart();
    virtual void StartCollection();
    virtual void StopCollection();
    virtual int DoLiveReadout();
    virtual void StartLiveReadouts();
    virtual void StopLiveReadouts();
    virtual unsigned GetMinimumPendingSize() { return 5000; }
    // Each family reads its device here; -1 ends the worker.
    virtual int DoRetrieveData() { return 0; }
    // The source's transport's device lock; true without source or transport.
    virtual bool LockDevice(int timeoutMs);
    virtual bool UnlockDevice();
    // Run on the worker when a resume or pause request is served.
    virtual void DoThreadRestart() {}
    virtual void DoThreadStop() {}
    virtual void RepeatStop();
    virtual int RepeatStart1();
    virtual void RepeatStartCollection();
    virtual void CheckAutoIDValues();
    // The sample interval the device really uses in the run; not meaningful
    // in the base (an internal error, 0).
    virtual double GetRealDeltaT();
    // Whether output commands are sent in step with the samples.
    virtual bool IsOutputSyncedToSampling() { return false; }
    virtual void SynchronizedStart() {}
    virtual void SynchronizedStartCleanup() {}
    // Run by StopCollection before the shared data is emptied.
    virtual void CompleteBeforeStop() {}
    virtual std::wstring CheckDigitalTimeBasedConfig(const GCollectionRecord* record);
    virtual void ResetSharedData();
    virtual int DoProcessCollectBuffer() { return -1; }
    virtual int FinishRetrieval() { return 0; }
    virtual int DoRequestCollectPoints() { return 0; }
    // The host takes every point itself at the sample period.
    virtual bool IsPolledCollection() { return false; }
    // The device keeps the samples and hands them over later: its times are
    // not bounded by the run's end while it collects continuously.
    virtual bool IsNonRealTimeHandler() const { return false; }
    // Whether every Keep takes a value of this handler's own, so that points
    // arriving while the row is stored are dropped rather than held.
    virtual bool KeepsValueOnEveryKeep() const { return false; }
    virtual void FillSensorLists();

    // --- Shared data ---
    // A negative time-out is a deadlock risk: traced, and taken as 1000 ms.
    bool LockSharedData(int timeoutMs) const;
    void UnlockSharedData() const;
    // Empties the values of every record (the rest stays) under a lock of
    // up to 1000 ms; traced and left as it is when the lock is not had.
    void ClearSharedData();
    // Rebuilds the records: the wavelength or else the time column first,
    // then one per input sensor. False (traced) when the lock or a sensor's
    // primary column is missing; no input sensor gives no record at all.
    bool MakeSharedData();
    // The first record on the sensor's channel. The caller holds the lock.
    bool GetSharedDataForSensor(const ZIVASensor* sensor, SCollectSharedData** data);
    // The records; the caller holds the lock.
    std::vector<SCollectSharedData>& GetSharedData() { return mSharedData; }
    int GetTimeUnit() const { return mTimeUnit; }
    bool HasTimeColumn() const { return mTimeColumn; }

    // --- Deferred commands ---
    // Queues a copy for the worker. Never drops it: the queue lock is held
    // only to push or to take the queued commands out.
    void PostDeferredCommand(const SDeferredCommand& command);
    // Carries out every queued command, oldest first, outside the queue lock,
    // on whatever thread calls it.
    void ProcessDeferredCommands();
    // A copy of the commands waiting, oldest first.
    std::vector<SDeferredCommand> GetDeferredCommands() const;
    bool LockDeferredCommands(int timeoutMs) const;
    void UnlockDeferredCommands() const;

    // --- The worker ---
    bool StartRetrievalThread(bool live);
    // Ends and deletes the worker, waiting for it however long its device
    // exchange lasts, and takes the device lock back; touches nothing of the
    // controller. The worker calls the family's overrides, so whoever
    // deletes a handler ends its worker first, while the whole object still
    // exists; the base destructor does it only as a last resort.
    void EndWorker();
    // Stops and deletes the worker and takes the device lock back. A worker
    // that does not end within the transport's read time-out plus a second
    // gets its transport closed (where the transport allows it) and as long
    // again; one that still runs is left to end on its own (it has been
    // asked to): it keeps the device meanwhile, so the main thread's device
    // operations fail instead of waiting, and no worker starts until it has
    // ended.
    void StopRetrievalThread();
    // Deletes a worker that was left to end once it has ended, and takes
    // the device lock back. False while such a worker still runs.
    bool ReapEndedWorker();
    // A pause (stop) or resume (start) request, served once between two
    // passes; the queries answer whether it is still pending.
    void SetThreadStop();
    bool IsThreadStop() const;
    void SetThreadStart();
    bool IsThreadStart() const;
    // Auto-ID check passes <- ms / 130; the pass counter restarts.
    void SetAutoIDInterval(int ms);
    unsigned GetAutoIDCheckPasses() const { return mAutoIDCheckPasses; }
    // Main thread: moves a noted auto-ID change into *changed when it is
    // false and the polling-change lock is had within 10 ms.
    void TakeAutoIDChange(bool* changed);

    // --- Collected rows into the shared data (the worker) ---
    // A batch of whole rows, [time,] then one calibrated value per input
    // sensor: the start discard, the pending ring, the trigger search, the
    // thinning and the time stamps decide which rows reach the shared data.
    // Always 0.
    int DoProcessMultiplePoints(const std::vector<double>& batch, bool timeIncluded, bool timeIsDelta);
    // One value of a one-sensor source; its time comes from the period.
    void DoProcessSinglePoint(double value);
    // A polled point that the device left unanswered is held back: it is
    // written, its values missing, only ahead of the device's next answer,
    // so that a device that falls silent leaves no rows after its last one.
    void HoldUnansweredPoint() { ++mUnansweredPoints; }
    // The values of an answered point (one per input sensor, its time from
    // the period), after the points held back.
    void DoProcessAnsweredPoint(const std::vector<double>& values);
    // Forgets the points held back: a new run, or a device that is lost.
    void DropUnansweredPoints() { mUnansweredPoints = 0; }
    std::uint32_t GetUnansweredPointCount() const { return mUnansweredPoints; }
    // Equal-length columns interleaved into rows, then processed as a batch.
    int DoProcessColumnMatrix(const std::vector<std::vector<double>>& columns, bool timeIncluded,
                              bool timeIsDelta);
    // Sizes the ring for the run and finds the trigger sensor (main thread).
    // It takes the run's settings first (TakeRunSettings), so a family that
    // calls it outside PrepareForStart never sizes it by the last run's.
    virtual void PreparePendingBuffer();
    // Copies what the worker needs of the controller and the collection
    // settings (the mRun... members); nothing without either.
    void TakeRunSettings();
    // Takes the batch from the first row past the start discard into the
    // ring; false when the discard swallowed the whole batch. The ring grows
    // rather than overwrite a waiting row.
    bool AddPointsToPending(const std::vector<double>& batch, std::uint32_t rowWidth);
    std::uint32_t GetPendingCount() const;
    // The value at the index counted from the oldest waiting one.
    double GetPendingValue(std::uint32_t index) const;
    // The waiting values from start on (count -1: to the newest).
    void GetPointsFromPendingData(std::vector<double>* out, unsigned start, int count) const;
    void ClearPendingData();
    std::size_t GetPendingCapacity() const { return mPendingBuffer.size(); }
    // Rising (0): previous < level <= current; falling (1): current <= level
    // < previous; both values finite.
    static bool IsTriggerCrossing(int type, double previous, double current, double level);
    // Rows the ring could not keep in this run (a failed allocation only).
    std::uint64_t GetLostRowCount() const { return mLostRows.load(std::memory_order_acquire); }
    // The source's thinning request: from the next batch on, every other
    // row is dropped; phase set drops the first one waiting. Main thread.
    void RequestHalving(bool phase);
    bool IsHalveRequested() const;
    std::uint32_t GetKeepEvery() const { return mKeepEvery; }
    int GetTriggerSensorIndex() const { return mTriggerSensorIndex; }

    // Run times and counts the families and the tests read.
    void SetStartTime(double seconds) { mStartTime = seconds; }
    double GetStartTime() const { return mStartTime; }
    double GetCurrentTime() const { return mCurrentTime; }
    double GetSamplePeriod() const { return mSamplePeriod; }
    std::uint32_t GetStartDiscardCount() const { return mStartDiscardCount; }
    std::uint32_t GetNumSensors() const { return mNumSensors; }
    bool IsTriggerHandled() const { return mTriggerHandled; }
    bool IsFirstBatch() const { return mFirstBatch; }
    bool IsRetrievalStarted() const { return mRetrievalStarted.load(std::memory_order_acquire); }
    void SetRetrievalStarted(bool started) { mRetrievalStarted.store(started, std::memory_order_release); }
    const std::vector<ZIVASensor*>& GetAnalogAndMotionSensors() const { return mAnalogSensors; }
    const std::vector<ZIVASensor*>& GetOtherDigitalSensors() const { return mDigitalSensors; }
    const std::vector<ZIVASensor*>& GetInputSensors() const { return mInputSensors; }
    const std::vector<ZIVASensor*>& GetLiveSensors() const { return mLiveSensors; }

    // The worker's loop steps and callbacks (user data: the handler).
    static int gCollectThreadFunction(void* handler);
    static int gLiveReadoutThreadFunction(void* handler);
    static void gStopThreadFunction(void* handler);
    static void gStartThreadFunction(void* handler);
    static int gLockThreadFunction(void* handler);
    static int gUnlockThreadFunction(void* handler);

protected:
    // The preparation of the families whose worker runs from the start: the
    // base's preparation, the shared data and the device's input cleared,
    // the pending buffer made and the worker started. -1 when the source's
    // device is not open, else the base preparation's answer.
    int PrepareAndStartWorker(const char* caller);
    // Every pause of the worker goes through here, so tests can count or
    // shorten them.
    virtual void SleepMs(unsigned milliseconds);
    // Takes, on the main thread, the live sensors, the controller and the
    // source's answers the live-readout worker uses, and makes the
    // polling-change lock.
    void TakeLiveReadoutSettings();
    bool IsStopLiveReadoutsRequested() const { return mStopLiveReadouts.load(std::memory_order_acquire); }
    // The longest a device read of the source's transport waits.
    int GetTransportReadTimeoutMs() const;
    // A larger ring for the waiting rows, of that many values; throws
    // std::bad_alloc when the memory is not there (tests make it fail).
    virtual std::vector<double> MakePendingRing(std::size_t size);

    ZIVASource* mSource;
    std::atomic<bool> mCollecting{false};
    std::atomic<bool> mLiveReading{false};
    GQZTThread* mThread = nullptr;
    int mTimeUnit = 1;
    bool mTimeColumn = true;
    double mStartTime = 0.0;
    double mCurrentTime = 0.0;
    bool mLiveReadoutsOn = false;
    int mTriggerSensorIndex = -1;
    std::atomic<bool> mRetrievalStarted{false};
    std::vector<double> mPendingBuffer;
    std::uint32_t mPendingReadIndex = 0;
    std::uint32_t mPendingWriteIndex = 0;
    double mSamplePeriod = 0.0;
    std::vector<ZIVASensor*> mAnalogSensors;
    std::vector<ZIVASensor*> mDigitalSensors;
    std::vector<ZIVASensor*> mInputSensors;
    bool mTriggerHandled = false;
    std::atomic<bool> mFinished{true};
    std::atomic<bool> mStartRequested{false};
    std::uint32_t mStartDiscardCount = 0;
    std::uint32_t mNumSensors = 0;
    bool mFirstBatch = true;
    std::atomic<bool> mStopLiveReadouts{false};
    bool mHalveRequested = false;
    bool mHalvePhase = false;
    std::uint32_t mKeepEvery = 1;
    std::uint32_t mKeepCountdown = 1;
    std::uint32_t mAutoIDCheckPasses = 1;
    std::uint32_t mAutoIDPassCounter = 0;
    double mDeviceTimeOffset = 0.0;
    // What the worker needs of the controller and the collection settings,
    // copied on the main thread in PrepareForStart (the worker then reads
    // only these and the controller's atomic flags).
    ZIVABrain* mRunController = nullptr;
    int mRunMode = 0;
    bool mRunSampleAtZero = false;
    bool mRunFastStart = false;
    int mRunTriggerSourceID = 0;
    int mRunTriggerType = 0;
    double mRunTriggerLevel = 0.0;
    double mRunPreTriggerDuration = 0.0;
    // The ring's size for the run: while a trigger is awaited it keeps no
    // more than this after each search.
    std::size_t mPendingWindow = 0;
    // Values added since the last trigger search: they are its candidates.
    std::uint32_t mPendingUnsearched = 0;
    std::atomic<std::uint64_t> mLostRows{0};
    // The moved rows, kept between batches so that moving allocates nothing.
    std::vector<double> mMovedRows;
    // Polled points held back since the device's last answer (the worker's).
    std::uint32_t mUnansweredPoints = 0;

private:
    // Room for that many more values without overwriting a waiting one.
    void EnsurePendingRoom(std::size_t incoming);
    // Drops the oldest whole rows beyond the window (a trigger is awaited).
    void TrimPendingToWindow(std::uint32_t rowWidth);
    // Thins every record's new values (the shared-data lock is held).
    void HalveSharedData();
    // Rows lost in the run are told to the user once it has stopped.
    void ReportLostRows();

    // Carries out the queued commands taken out of the queue.
    void RunDeferredCommands(std::deque<SDeferredCommand>& commands);
    // Waits for the worker, a bounded number of 10 ms steps; true when it ended.
    bool WaitForWorkerEnd(int steps) const;
    // Joins and deletes the worker, which has been asked to quit, and takes
    // the device lock back.
    void FinishWorker();

    // Local to the process: another instance's handler of a source with the
    // same ID must not share them.
    GQZTThread::OSMutex mSharedDataMutex = nullptr;
    std::vector<SCollectSharedData> mSharedData;
    GQZTThread::OSMutex mDeferredCommandsMutex = nullptr;
    std::deque<SDeferredCommand> mDeferredCommands;
    // Exists while live readouts run; guards mAutoIDChanged's hand-over.
    GQZTThread::OSMutex mPollingChangeMutex = nullptr;
    std::atomic<bool> mAutoIDChanged{false};
    // Taken on the main thread when live readouts start, for the worker,
    // which never asks the controller for sensors: the sources' sensors
    // change only with their live readouts stopped.
    std::vector<ZIVASensor*> mLiveSensors;
    ZIVABrain* mLiveController = nullptr;
    bool mLivePollingAllowed = false;
    bool mLiveBuiltInSensor = false;
    bool mLiveSpectrometer = false;
};

// Holds the shared-data lock of a handler for its scope when it was had.
class StLockSharedData
{
public:
    StLockSharedData(ZIVACollectHandler* handler, int timeoutMs);
    virtual ~StLockSharedData();
    StLockSharedData(const StLockSharedData&) = delete;
    StLockSharedData& operator=(const StLockSharedData&) = delete;

    bool IsLocked() const { return mLocked; }

private:
    bool mLocked = false;
    ZIVACollectHandler* mHandler;
};
