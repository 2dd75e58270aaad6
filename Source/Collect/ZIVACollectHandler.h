// The collection engine of one device source. Only what the source's base
// asks of it exists so far: the collecting and live-reading states, stopping,
// the deferred-command queue and the sample period in use; the worker
// threads, the shared data and the families come with the collection road.
#pragma once

#include "CObject.h"
#include "GQZTThread.h"
#include "SDeferredCommand.h"

#include <vector>

class ZIVASource;

class ZIVACollectHandler : public CObject
{
public:
    explicit ZIVACollectHandler(ZIVASource* source);
    ~ZIVACollectHandler() override;
    ZIVACollectHandler(const ZIVACollectHandler&) = delete;
    ZIVACollectHandler& operator=(const ZIVACollectHandler&) = delete;

    ZIVASource* GetSource() const { return mSource; }

    bool IsCollecting() const { return mCollecting; }
    bool IsLiveReading() const { return mLiveReading; }

    // Ends a collection; the worker comes with the collection road.
    virtual void StopCollection();
    // Ends the live readouts; the worker comes with the collection road.
    virtual void StopLiveReadouts();
    // The sample interval the device really uses in the run; not meaningful
    // in the base (an internal error, 0).
    virtual double GetRealDeltaT();
    // Whether output commands are sent in step with the samples (the Tarvik
    // real-time handlers).
    virtual bool IsOutputSyncedToSampling();

    // Queues a copy of the command for the worker; dropped when the queue
    // cannot be locked within 100 ms.
    void PostDeferredCommand(const SDeferredCommand& command);
    // A copy of the commands waiting, oldest first.
    std::vector<SDeferredCommand> GetDeferredCommands() const;

    bool LockDeferredCommands(int timeoutMs) const;
    void UnlockDeferredCommands() const;

protected:
    ZIVASource* mSource;
    bool mCollecting = false;
    bool mLiveReading = false;

private:
    // Local to the process: another instance's handler of a source with the
    // same ID must not share it.
    GQZTThread::OSMutex mDeferredCommandsMutex = nullptr;
    std::vector<SDeferredCommand> mDeferredCommands;
};
