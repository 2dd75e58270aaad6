#include "ZIVACollectHandler.h"

#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDeviceIO.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVASource.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace
{
// The live-readout loop takes about this long per pass.
const int kLiveReadoutPassMs = 130;
// A lock asked for without a bound waits this long instead.
const int kUnboundedLockMs = 1000;
// How long a stopping worker's end is looked for without sleeping.
const int kWorkerEndSpinMs = 3;
// The source type of the spectrometers, which pause ten times longer.
const int kSpectrometerType = 38;

ZIVABrain* Controller()
{
    return GetDUDBrain(false);
}

GCollectionRecord* CollectionRecord()
{
    ZIVABrain* controller = Controller();
    return controller ? controller->GetCollectionRecord(false) : nullptr;
}

GDeviceIO* TransportOf(const ZIVASource* source)
{
    return source ? source->GetDeviceIO() : nullptr;
}

ZIVACollectHandler* HandlerOf(void* user, const char* function)
{
    GUtils::Assert(user != nullptr, __FILE__, function, __LINE__);
    return static_cast<ZIVACollectHandler*>(user);
}
} // namespace

SCollectSharedData::SCollectSharedData() : lastValue(std::numeric_limits<double>::quiet_NaN()) {}

// --- Construction and destruction ---

ZIVACollectHandler::ZIVACollectHandler(ZIVASource* source)
    : mSource(source), mSharedDataMutex(GQZTThread::OSCreateMutex(std::wstring())),
      mDeferredCommandsMutex(GQZTThread::OSCreateMutex(std::wstring()))
{
    SetAutoIDInterval(GCheckedNumbers::GetIntegerByKey(L"ZUZI_LIVE_READOUT_AUTOID_INTERVAL_MS", 250));
}

ZIVACollectHandler::~ZIVACollectHandler()
{
    // The worker uses everything freed below: it ends first.
    mStopLiveReadouts.store(true, std::memory_order_release);
    EndWorker();
    if (mPollingChangeMutex)
        GQZTThread::OSDestroyMutex(mPollingChangeMutex);
    if (mSharedDataMutex)
        GQZTThread::OSDestroyMutex(mSharedDataMutex);
    if (mDeferredCommandsMutex)
        GQZTThread::OSDestroyMutex(mDeferredCommandsMutex);
}

// --- Virtual operations ---

void ZIVACollectHandler::SetFinished(bool finished)
{
    mFinished.store(finished, std::memory_order_release);
}

unsigned ZIVACollectHandler::GetNumPointsExpected()
{
    const GCollectionRecord* record = CollectionRecord();
    return record ? record->GetNumSamples() : 0;
}

int ZIVACollectHandler::PrepareForStart()
{
    ZIVABrain* controller = Controller();
    GCollectionRecord* record = CollectionRecord();
    if (!controller || !record || !mSource)
    {
        GUtils::Trace(L"No controller, collection record or source to prepare a collection", __FILE__,
                      "ZIVACollectHandler::PrepareForStart", __LINE__);
        return -1;
    }
    mTimeColumn = controller->IsTimeColumnNeeded();
    SetRetrievalStarted(false);
    mSamplePeriod = mSource->GetCollectionPeriod(record);
    if (!GUtils::Assert(mSamplePeriod > 0.0, __FILE__, "ZIVACollectHandler::PrepareForStart", __LINE__))
        return -1;
    mKeepEvery = 1;
    mKeepCountdown = 1;
    mHalveRequested = false;
    mNumSensors = static_cast<std::uint32_t>(std::max(0, controller->GetNumSensors(mSource->GetID())));
    if (!MakeSharedData())
    {
        GUtils::Trace(L"The shared data could not be made; the collection is not prepared", __FILE__,
                      "ZIVACollectHandler::PrepareForStart", __LINE__);
        return -1;
    }
    ResetSharedData();
    // The run's settings are taken by the ring's preparation.
    PreparePendingBuffer();
    GDeviceIO* transport = TransportOf(mSource);
    if (!GUtils::Assert(transport != nullptr, __FILE__, "ZIVACollectHandler::PrepareForStart", __LINE__))
        return -1;
    transport->ClearIO();
    GMessenger::SendMessage(Msg::kResetLatestValues, nullptr);
    FillSensorLists();

    mStartDiscardCount = 0;
    if (!IsPolledCollection())
    {
        std::vector<ZIVASource*> sources;
        controller->GetCollectionSourcePtrs(sources, nullptr);
        unsigned slowest = 0;
        for (ZIVASource* source : sources)
            if (source)
                slowest = std::max(slowest, source->GetStartSynchronizationDelay());
        const unsigned own = mSource->GetStartSynchronizationDelay();
        if (slowest > own)
            mStartDiscardCount = GCheckedNumbers::ClampToInteger<std::uint32_t>(
                static_cast<double>(slowest - own) / (mSamplePeriod * 1000.0), 0);
    }
    // The device's first row is taken at time 0, which such a run does not show.
    if (!record->GetSampleAtZero() && !record->GetTriggerEnabled() && record->GetCollectMode() == 0)
        ++mStartDiscardCount;
    return 0;
}

void ZIVACollectHandler::TakeRunSettings()
{
    ZIVABrain* controller = Controller();
    const GCollectionRecord* record = CollectionRecord();
    if (!controller || !record)
        return;
    // The worker reads these copies, never the controller's settings.
    mRunController = controller;
    mRunMode = record->GetCollectMode();
    mRunSampleAtZero = record->GetSampleAtZero();
    mRunFastStart = record->GetFastStart();
    std::pair<int, int> trigger(0, -1);
    controller->GetTriggerSourceAndChannel(trigger);
    mRunTriggerSourceID = trigger.first;
    mRunTriggerType = record->GetTrigger().GetTriggerType();
    mRunTriggerLevel = record->GetTrigger().GetTriggerValue();
    mRunPreTriggerDuration = controller->GetPreTriggerDuration();
}

void ZIVACollectHandler::StartCollection()
{
    ClearSharedData();
    SetFinished(false);
    mCurrentTime = mStartTime;
    mDeviceTimeOffset = 0.0;
    const GCollectionRecord* record = CollectionRecord();
    bool triggering = record && record->GetTriggerEnabled();
    // A run without a sample period (digital events) has no rows before a
    // trigger to keep: triggering, set in a document, is not armed for it.
    if (triggering && !(mSamplePeriod > 0.0))
    {
        GUtils::Trace(L"Triggering is not armed for a run without a sample period", __FILE__,
                      "ZIVACollectHandler::StartCollection", __LINE__);
        triggering = false;
    }
    mTriggerHandled = !triggering;
    if (triggering)
        if (ZIVABrain* controller = Controller())
        {
            controller->SetFirstDataPending(true);
            controller->SetTriggerArmed(true);
        }
    mFirstBatch = true;
    // Publishes everything set before it (the sensors' pending zeros among
    // it) to the worker, which polls this flag.
    mStartRequested.store(true, std::memory_order_release);
}

void ZIVACollectHandler::StopCollection()
{
    if (!GUtils::Assert(mSource != nullptr, __FILE__, "ZIVACollectHandler::StopCollection", __LINE__))
        return;
    if (mThread)
    {
        StopRetrievalThread();
        mSource->DUDHaltInterface();
        mSource->Stop();
        CompleteBeforeStop();
        ClearSharedData();
        if (GDeviceIO* transport = TransportOf(mSource))
            transport->ClearIO();
    }
    if (ZIVABrain* controller = Controller())
    {
        std::vector<ZIVASensor*> sensors;
        controller->GetSensorPtrVector(sensors, 0, mSource->GetID());
        for (ZIVASensor* sensor : sensors)
            if (sensor->GetMDModeChanged())
            {
                mSource->SetMotionDetectorUndersample(sensor->GetChannelIndex(), 1);
                sensor->SetMDModeChanged(false);
            }
    }
    mCollecting.store(false, std::memory_order_release);
    ProcessDeferredCommands();
    ReportLostRows();
}

void ZIVACollectHandler::RepeatStop()
{
    StopCollection();
}

int ZIVACollectHandler::RepeatStart1()
{
    return PrepareForStart();
}

void ZIVACollectHandler::RepeatStartCollection()
{
    StartCollection();
}

double ZIVACollectHandler::GetRealDeltaT()
{
    GUtils::Assert(false, __FILE__, "ZIVACollectHandler::GetRealDeltaT", __LINE__);
    return 0.0;
}

void ZIVACollectHandler::ResetSharedData()
{
    ClearSharedData();
    if (const GCollectionRecord* record = CollectionRecord())
        mTimeUnit = record->GetTimeUnit();
}

void ZIVACollectHandler::FillSensorLists()
{
    mAnalogSensors.clear();
    mDigitalSensors.clear();
    mInputSensors.clear();
    ZIVABrain* controller = Controller();
    if (!controller || !mSource)
        return;
    controller->GetSensorPtrVector(mAnalogSensors, 3, mSource->GetID());
    controller->GetSensorPtrVector(mDigitalSensors, 6, mSource->GetID());
    controller->GetSensorPtrVector(mInputSensors, 1, mSource->GetID());
}

int ZIVACollectHandler::PrepareAndStartWorker(const char* caller)
{
    GDeviceIO* transport = TransportOf(mSource);
    if (!GUtils::Assert(transport != nullptr, __FILE__, caller, __LINE__))
        return -1;
    if (!mSource->IsDeviceOpen())
        return -1;
    if (const int prepared = ZIVACollectHandler::PrepareForStart(); prepared != 0)
        return prepared;
    ClearSharedData();
    transport->ClearIO();
    ResetSharedData();
    PreparePendingBuffer();
    StartRetrievalThread(false);
    return 0;
}

bool ZIVACollectHandler::LockDevice(int timeoutMs)
{
    GDeviceIO* transport = TransportOf(mSource);
    return !transport || transport->Lock(timeoutMs);
}

bool ZIVACollectHandler::UnlockDevice()
{
    GDeviceIO* transport = TransportOf(mSource);
    return !transport || transport->Unlock();
}

void ZIVACollectHandler::SleepMs(unsigned milliseconds)
{
    GUtils::Sleep(milliseconds);
}

int ZIVACollectHandler::GetTransportReadTimeoutMs() const
{
    const GDeviceIO* transport = TransportOf(mSource);
    return transport ? std::max(0, transport->GetReadTimeoutMs()) : 0;
}

// --- Shared data ---

bool ZIVACollectHandler::LockSharedData(int timeoutMs) const
{
    if (!mSharedDataMutex)
        return false;
    if (timeoutMs < 0)
    {
        GUtils::Trace(L"Someone is trying to lock the list forever -- please use timeout to avoid deadlock", __FILE__,
                      "ZIVACollectHandler::LockSharedData", __LINE__);
        timeoutMs = kUnboundedLockMs;
    }
    return GQZTThread::OSTryLockMutex(mSharedDataMutex, timeoutMs);
}

void ZIVACollectHandler::UnlockSharedData() const
{
    if (mSharedDataMutex)
        GQZTThread::OSReleaseMutex(mSharedDataMutex);
}

void ZIVACollectHandler::ClearSharedData()
{
    if (!LockSharedData(1000))
    {
        GUtils::Trace(L"ERROR -- could not lock data list in ClearSharedData!", __FILE__,
                      "ZIVACollectHandler::ClearSharedData", __LINE__);
        return;
    }
    for (SCollectSharedData& record : mSharedData)
        record.values.clear();
    UnlockSharedData();
}

bool ZIVACollectHandler::MakeSharedData()
{
    // The same bound as ClearSharedData: a worker's batch is short.
    if (!LockSharedData(1000))
    {
        GUtils::Trace(L"ERROR -- could not lock data list in MakeSharedData!", __FILE__,
                      "ZIVACollectHandler::MakeSharedData", __LINE__);
        return false;
    }
    mSharedData.clear();
    bool complete = true;
    ZIVABrain* controller = Controller();
    std::vector<ZIVASensor*> sensors;
    if (controller && mSource)
        controller->GetSensorPtrVector(sensors, 1, mSource->GetID());
    if (!sensors.empty())
    {
        GDataSet* latest = controller->GetLatestDataSetPtr();
        if (!latest)
        {
            GUtils::Trace(L"No latest run for the shared data", __FILE__, "ZIVACollectHandler::MakeSharedData",
                          __LINE__);
            complete = false;
        }
        else
        {
            const int wavelength = latest->GetWavelengthColumnID();
            const int time = latest->GetTimeColumnID();
            if (wavelength != 0 || time != 0)
            {
                SCollectSharedData record;
                record.columnID = wavelength != 0 ? wavelength : time;
                record.channel = 0;
                mSharedData.push_back(record);
            }
            for (const ZIVASensor* sensor : sensors)
            {
                const int primary = sensor->GetPrimaryColumnID();
                if (primary == 0 || !latest->GetColumn(primary))
                {
                    GUtils::Trace(L"A sensor has no primary column in the latest run", __FILE__,
                                  "ZIVACollectHandler::MakeSharedData", __LINE__);
                    complete = false;
                    continue;
                }
                SCollectSharedData record;
                record.columnID = primary;
                record.channel = sensor->GetChannelIndex();
                mSharedData.push_back(record);
            }
        }
    }
    UnlockSharedData();
    return complete;
}

bool ZIVACollectHandler::GetSharedDataForSensor(const ZIVASensor* sensor, SCollectSharedData** data)
{
    if (!GUtils::Assert(sensor != nullptr && data != nullptr, __FILE__, "ZIVACollectHandler::GetSharedDataForSensor",
                        __LINE__))
        return false;
    for (SCollectSharedData& record : mSharedData)
        if (record.channel == sensor->GetChannelIndex())
        {
            *data = &record;
            return true;
        }
    return false;
}

// --- Deferred commands ---

bool ZIVACollectHandler::LockDeferredCommands(int timeoutMs) const
{
    if (!mDeferredCommandsMutex)
        return false;
    if (timeoutMs < 0)
    {
        GUtils::Trace(L"Someone is trying to lock deferred commands forever -- please use timeout to avoid deadlock",
                      __FILE__, "ZIVACollectHandler::LockDeferredCommands", __LINE__);
        timeoutMs = kUnboundedLockMs;
    }
    return GQZTThread::OSTryLockMutex(mDeferredCommandsMutex, timeoutMs);
}

void ZIVACollectHandler::UnlockDeferredCommands() const
{
    if (mDeferredCommandsMutex)
        GQZTThread::OSReleaseMutex(mDeferredCommandsMutex);
}

void ZIVACollectHandler::PostDeferredCommand(const SDeferredCommand& command)
{
    if (!mDeferredCommandsMutex)
    {
        GUtils::Trace(L"No deferred-command queue: the command is carried out at once", __FILE__,
                      "ZIVACollectHandler::PostDeferredCommand", __LINE__);
        SDeferredCommand copy = command;
        if (mSource)
            mSource->ProcessDeferredCommand(&copy);
        return;
    }
    // Nobody holds the queue for longer than a push or a take-out, so this
    // wait is short; the command is never lost.
    while (!LockDeferredCommands(100))
        GUtils::Trace(L"Waiting for the deferred-command queue", __FILE__, "ZIVACollectHandler::PostDeferredCommand",
                      __LINE__);
    mDeferredCommands.push_back(command);
    UnlockDeferredCommands();
}

void ZIVACollectHandler::ProcessDeferredCommands()
{
    std::deque<SDeferredCommand> commands;
    if (!LockDeferredCommands(100))
        return;
    commands.swap(mDeferredCommands);
    UnlockDeferredCommands();
    RunDeferredCommands(commands);
}

void ZIVACollectHandler::RunDeferredCommands(std::deque<SDeferredCommand>& commands)
{
    while (!commands.empty())
    {
        if (mSource)
            mSource->ProcessDeferredCommand(&commands.front());
        commands.pop_front();
    }
}

std::vector<SDeferredCommand> ZIVACollectHandler::GetDeferredCommands() const
{
    if (!LockDeferredCommands(100))
        return {};
    std::vector<SDeferredCommand> commands(mDeferredCommands.begin(), mDeferredCommands.end());
    UnlockDeferredCommands();
    return commands;
}

// --- The worker ---

int ZIVACollectHandler::gCollectThreadFunction(void* user)
{
    ZIVACollectHandler* handler = HandlerOf(user, "ZIVACollectHandler::gCollectThreadFunction");
    if (!handler)
        return -1;
    GQZTThread* thread = handler->mThread;
    while (!handler->IsStartRequested() && !thread->IsQuitting())
        handler->SleepMs(10);
    if (thread->IsQuitting())
        return 0;
    return handler->DoRetrieveData();
}

int ZIVACollectHandler::gLiveReadoutThreadFunction(void* user)
{
    ZIVACollectHandler* handler = HandlerOf(user, "ZIVACollectHandler::gLiveReadoutThreadFunction");
    return handler ? handler->DoLiveReadout() : -1;
}

void ZIVACollectHandler::gStopThreadFunction(void* user)
{
    if (ZIVACollectHandler* handler = HandlerOf(user, "ZIVACollectHandler::gStopThreadFunction"))
        handler->DoThreadStop();
}

void ZIVACollectHandler::gStartThreadFunction(void* user)
{
    if (ZIVACollectHandler* handler = HandlerOf(user, "ZIVACollectHandler::gStartThreadFunction"))
        handler->DoThreadRestart();
}

int ZIVACollectHandler::gLockThreadFunction(void* user)
{
    ZIVACollectHandler* handler = HandlerOf(user, "ZIVACollectHandler::gLockThreadFunction");
    // The thread that started the worker may still be in an exchange with
    // the device (a sensor's memory read as a box is ticked): the worker
    // waits for it as the firmware updater's does, rather than giving up
    // after a millisecond and leaving the run without its worker.
    constexpr int kDeviceWaitMs = 1000;
    return handler && handler->LockDevice(kDeviceWaitMs) ? 1 : 0;
}

int ZIVACollectHandler::gUnlockThreadFunction(void* user)
{
    ZIVACollectHandler* handler = HandlerOf(user, "ZIVACollectHandler::gUnlockThreadFunction");
    return handler && handler->UnlockDevice() ? 1 : 0;
}

bool ZIVACollectHandler::StartRetrievalThread(bool live)
{
    // A worker left inside an exchange still has the device: no second one
    // may start beside it.
    if (!ReapEndedWorker())
        return false;
    if (!mThread)
    {
        mThread = new GQZTThread(live ? &gLiveReadoutThreadFunction : &gCollectThreadFunction, &gStopThreadFunction,
                                 &gStartThreadFunction, &gLockThreadFunction, &gUnlockThreadFunction, this, 0,
                                 false);
        // The worker takes the device for its life.
        GUtils::Assert(UnlockDevice(), __FILE__, "ZIVACollectHandler::StartRetrievalThread", __LINE__);
    }
    if (live)
    {
        mLiveReading.store(mThread->OSStart(GQZTThread::kPriorityAboveNormal), std::memory_order_release);
        return IsLiveReading();
    }
    SetFinished(false);
    mStartRequested.store(false, std::memory_order_release);
    mCollecting.store(mThread->OSStart(GQZTThread::kPriorityAboveNormal), std::memory_order_release);
    return IsCollecting();
}

bool ZIVACollectHandler::WaitForWorkerEnd(int steps) const
{
    // A dialog opening waits for this: a worker that sees the stop ends
    // within a millisecond or two, looked for without sleeping; past that,
    // every millisecond.
    const auto spinEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWorkerEndSpinMs);
    while (mThread->IsRunning() && std::chrono::steady_clock::now() < spinEnd)
        std::this_thread::yield();
    for (int i = 0; i < steps * 10 && mThread->IsRunning(); ++i)
        GUtils::Sleep(1);
    return !mThread->IsRunning();
}

void ZIVACollectHandler::StopRetrievalThread()
{
    if (mThread)
    {
        mThread->RequestQuit();
        // A worker inside a device exchange ends once the exchange has: wait
        // the transport's read time-out plus a second for it. One still at it
        // gets its transport closed under it, where the transport allows
        // that (its device mutex is the worker's, so a device transport
        // refuses), and the same time again. One that still runs (a device
        // that holds the line busy) keeps the device until it ends: it is
        // left to end on its own rather than waited for without limit, and
        // the device is taken back when it has.
        const int steps = (GetTransportReadTimeoutMs() + 1000) / 10;
        bool ended = WaitForWorkerEnd(steps);
        if (!ended)
        {
            GUtils::Trace(L"The worker did not end in time; its transport is closed", __FILE__,
                          "ZIVACollectHandler::StopRetrievalThread", __LINE__);
            if (GDeviceIO* transport = TransportOf(mSource))
                transport->Close();
            ended = WaitForWorkerEnd(steps);
        }
        if (ended)
            FinishWorker();
        else
            GUtils::Trace(L"The worker still runs: it keeps the device until its exchange ends", __FILE__,
                          "ZIVACollectHandler::StopRetrievalThread", __LINE__);
    }
    if (ZIVABrain* controller = Controller())
        controller->SetTriggerArmed(false);
    mLiveReading.store(false, std::memory_order_release);
    mCollecting.store(false, std::memory_order_release);
}

void ZIVACollectHandler::EndWorker()
{
    if (mThread)
    {
        mThread->RequestQuit();
        FinishWorker();
    }
    mLiveReading.store(false, std::memory_order_release);
    mCollecting.store(false, std::memory_order_release);
}

void ZIVACollectHandler::FinishWorker()
{
    // Nothing the worker uses may go before it has ended: it is waited for,
    // a bound at a time (each one past is traced).
    mThread->StopAndWait();
    delete mThread;
    mThread = nullptr;
    // A transport closed meanwhile has no device to take back.
    const GDeviceIO* transport = TransportOf(mSource);
    if (!transport || transport->IsOpen())
        GUtils::Assert(LockDevice(1), __FILE__, "ZIVACollectHandler::StopRetrievalThread", __LINE__);
}

bool ZIVACollectHandler::ReapEndedWorker()
{
    if (!mThread || !mThread->IsQuitting())
        return true;
    if (mThread->IsRunning())
        return false;
    FinishWorker();
    return true;
}

void ZIVACollectHandler::SetThreadStop()
{
    if (GUtils::Assert(mThread != nullptr, __FILE__, "ZIVACollectHandler::SetThreadStop", __LINE__))
        mThread->SetStopRequest();
}

bool ZIVACollectHandler::IsThreadStop() const
{
    return GUtils::Assert(mThread != nullptr, __FILE__, "ZIVACollectHandler::IsThreadStop", __LINE__) &&
           mThread->IsStopRequest();
}

void ZIVACollectHandler::SetThreadStart()
{
    if (GUtils::Assert(mThread != nullptr, __FILE__, "ZIVACollectHandler::SetThreadStart", __LINE__))
        mThread->SetStartRequest();
}

bool ZIVACollectHandler::IsThreadStart() const
{
    return GUtils::Assert(mThread != nullptr, __FILE__, "ZIVACollectHandler::IsThreadStart", __LINE__) &&
           mThread->IsStartRequest();
}

void ZIVACollectHandler::SetAutoIDInterval(int ms)
{
    mAutoIDCheckPasses = static_cast<std::uint32_t>(std::max(0, ms / kLiveReadoutPassMs));
    mAutoIDPassCounter = 0;
}

void ZIVACollectHandler::TakeAutoIDChange(bool* changed)
{
    if (!changed || *changed || !mAutoIDChanged.load(std::memory_order_acquire) || !mPollingChangeMutex)
        return;
    if (!GQZTThread::OSTryLockMutex(mPollingChangeMutex, 10))
        return;
    *changed = true;
    mAutoIDChanged.store(false, std::memory_order_release);
    GQZTThread::OSReleaseMutex(mPollingChangeMutex);
}

// --- Live readouts ---

void ZIVACollectHandler::StartLiveReadouts()
{
    GDeviceIO* transport = TransportOf(mSource);
    if (!mSource || !transport || !mSource->IsDeviceOpen() || IsCollecting() || IsLiveReading() ||
        !ReapEndedWorker())
        return;
    transport->ClearIO();
    TakeLiveReadoutSettings();
    for (ZIVASensor* sensor : mLiveSensors)
        mSource->SetupSensor(sensor);
    mLiveReadoutsOn = true;
    ResetSharedData();
    mStopLiveReadouts.store(false, std::memory_order_release);
    StartRetrievalThread(true);
}

void ZIVACollectHandler::TakeLiveReadoutSettings()
{
    // What the worker would otherwise ask the controller, the settings and
    // the source on every pass is taken here, on the main thread.
    mLiveController = Controller();
    mLiveSensors.clear();
    if (mLiveController && mSource)
        mLiveController->GetSensorPtrVector(mLiveSensors, 9, mSource->GetID());
    mLivePollingAllowed = mSource && mSource->IsSensorPollingAllowed();
    mLiveBuiltInSensor = mSource && !mSource->HasNoBuiltInSensor();
    mLiveSpectrometer = mSource && mSource->GetType() == kSpectrometerType;
    if (!mPollingChangeMutex)
        mPollingChangeMutex = GQZTThread::OSCreateMutex(std::wstring());
}

void ZIVACollectHandler::StopLiveReadouts()
{
    if (!IsLiveReading())
        return;
    mStopLiveReadouts.store(true, std::memory_order_release);
    StopRetrievalThread();
    // A worker left to end still reads the sensors and the mutex: they go
    // when the next start has seen it end.
    const bool workerLeft = mThread != nullptr;
    if (mPollingChangeMutex && !workerLeft)
        GQZTThread::OSDestroyMutex(mPollingChangeMutex);
    ResetSharedData();
    if (GDeviceIO* transport = TransportOf(mSource); transport && !workerLeft)
        transport->ClearIO();
    if (!workerLeft)
        mLiveSensors.clear();
    mStopLiveReadouts.store(false, std::memory_order_release);
    mLiveReadoutsOn = false;
}

int ZIVACollectHandler::DoLiveReadout()
{
    for (ZIVASensor* sensor : mLiveSensors)
    {
        double value = 0.0;
        if (!mSource || !mSource->QueryForLiveData(sensor->GetChannelIndex(), &value))
            continue;
        if (!LockSharedData(10))
            continue;
        SCollectSharedData* record = nullptr;
        if (GetSharedDataForSensor(sensor, &record))
        {
            record->secondaryValue = value;
            record->values.assign(1, sensor->CalibrateValue(value));
        }
        UnlockSharedData();
    }
    ++mAutoIDPassCounter;
    if (mAutoIDPassCounter >= mAutoIDCheckPasses)
    {
        CheckAutoIDValues();
        mAutoIDPassCounter = 0;
    }
    SleepMs(10);
    // A stop request cuts the pause short at the next step.
    const int steps = mLiveSpectrometer ? 10 : 1;
    for (int i = 0; i < steps && !mStopLiveReadouts.load(std::memory_order_acquire); ++i)
        SleepMs(100);
    return 0;
}

void ZIVACollectHandler::CheckAutoIDValues()
{
    if (!GUtils::Assert(mSource != nullptr, __FILE__, "ZIVACollectHandler::CheckAutoIDValues", __LINE__))
        return;
    if (mLiveBuiltInSensor || !mLivePollingAllowed || !mLiveController || !mLiveController->IsAutoIDEnabled())
        return;
    std::vector<SAutoIDValue> fresh;
    mSource->AutoIDAllChannels(fresh, false);
    if (fresh.empty())
        return;
    const std::vector<SAutoIDValue> old = mSource->GetAutoIDValuesCopy();
    if (!mPollingChangeMutex || !GQZTThread::OSTryLockMutex(mPollingChangeMutex, 10))
        return;
    if (old.empty())
        mSource->SetAutoIDValuesCopy(fresh);
    else if (!mAutoIDChanged.load(std::memory_order_acquire))
    {
        bool changed = old.size() != fresh.size();
        for (std::size_t i = 0; !changed && i < old.size(); ++i)
            changed = old[i].channel == fresh[i].channel && old[i].autoIDValue != fresh[i].autoIDValue;
        if (changed)
        {
            mAutoIDChanged.store(true, std::memory_order_release);
            mSource->SetAutoIDValuesCopy(fresh);
        }
    }
    GQZTThread::OSReleaseMutex(mPollingChangeMutex);
}

// --- The scope guard ---

StLockSharedData::StLockSharedData(ZIVACollectHandler* handler, int timeoutMs) : mHandler(handler)
{
    mLocked = handler && handler->LockSharedData(timeoutMs);
}

StLockSharedData::~StLockSharedData()
{
    if (mLocked)
        mHandler->UnlockSharedData();
}
