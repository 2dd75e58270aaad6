// The Tarvik interface's non-real-time handler: a run too fast to stream is
// stored in the interface, then uploaded one column per sensor with the
// non-real-time queries, and the handler builds the time column itself.
// One collect command describes the run (with a trigger on one of the
// interface's own channels when there is one). The controller's repeat
// cycle starts the same stored run again without a new preparation.
#pragma once

#include "ZIVACollectHandlerTarvik.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ZIVATarvikNRTMultiQuery;

class ZIVACollectHandlerNRT : public ZIVACollectHandlerTarvik
{
public:
    // A pause or resume request the worker has not taken by then is given up.
    static constexpr unsigned kRepeatWaitMs = 3000;

    explicit ZIVACollectHandlerNRT(ZIVASource* source);
    // Stops every live readout and the collection, then the queries go.
    ~ZIVACollectHandlerNRT() override;

    // A keyboard trigger cannot start a stored time-based run.
    std::wstring CheckConfigForCollect(const GCollectionRecord* record, bool fullCheck) override;
    // Describes the run to the interface (sent by the first worker step),
    // makes the queries and starts the worker: 0, or -1 when the worker did
    // not start. A closed device prepares nothing beyond the base: 0.
    int PrepareForStart() override;
    // The base's stop, then the queries go.
    void StopCollection() override;
    // Sends the pending command, polls the upload, and hands a complete
    // upload over once.
    int DoRetrieveData() override;
    // On the worker, at a resume request: the queries anew and the repeat
    // command pending.
    void DoThreadRestart() override;
    // Pause request; traced when the worker does not take it in time.
    void RepeatStop() override;
    // Resume request: 0, or -1 (traced) when the worker does not take it in time.
    int RepeatStart1() override;
    // Nothing: the worker restarts the stored run itself.
    void RepeatStartCollection() override {}
    // Polls the queries; always 0.
    int DoProcessCollectBuffer() override;
    // Once every column has come: the time column and the calibrated
    // columns into the shared data. 0; a shared data that cannot be locked
    // keeps the columns for the next step.
    int FinishRetrieval() override;

    std::uint32_t GetSensorCount() const { return mSensorCount; }
    std::uint32_t GetPointCount() const { return mPointCount; }
    std::uint32_t GetPreTriggerPoints() const { return mPreTriggerPoints; }
    const std::string& GetPendingCommand() const { return mPendingCommand; }
    ZIVATarvikNRTMultiQuery* GetQuerySet() const { return mQuerySet.get(); }

protected:
    // A new query set for the run, with motion detectors thinned by the
    // factor when it is above 1.
    void MakeQuerySet(unsigned undersample);

    std::vector<std::vector<double>> mRetrievedColumns;
    std::unique_ptr<ZIVATarvikNRTMultiQuery> mQuerySet;
    std::uint32_t mSensorCount = 0;
    std::uint32_t mPointCount = 0;
    std::uint32_t mPreTriggerPoints = 0;
    std::string mPendingCommand;
    // Whether the run's time axis starts before its trigger, taken at
    // preparation for the worker.
    bool mRunTriggered = false;
};
