// Several per-channel digital queries that look like one: each operation
// goes to the current member, and the composite moves round the members
// once a member has delivered data, has nothing under way, or is full. It
// owns its members. Only its handler uses it, so it has no lock.
#pragma once

#include <cstdint>
#include <vector>

class ZIVASource;
class ZIVATarvikDigitalQuery;

class ZIVAMultiChannelQuery
{
public:
    ZIVAMultiChannelQuery();
    virtual ~ZIVAMultiChannelQuery();
    ZIVAMultiChannelQuery(const ZIVAMultiChannelQuery&) = delete;
    ZIVAMultiChannelQuery& operator=(const ZIVAMultiChannelQuery&) = delete;

    // Takes ownership; all members start again from the first.
    virtual void AddQuery(ZIVATarvikDigitalQuery* query);
    // channel is -1 unless the current member says otherwise.
    virtual bool IsDone(int* channel);
    // channel (required unless empty) := the current member's channel.
    virtual bool GetData(int* channel, std::vector<double>& first, std::vector<double>* second);
    virtual int GetRequestedCount();
    virtual void SetMaxPoints(std::uint32_t maxPoints);
    virtual bool CanSendCommand();
    virtual bool SendCommand(ZIVASource* source);
    virtual bool IsWaitingForCount();
    virtual bool IsDataPending();
    virtual bool IsAwaitingResponse();
    virtual bool ResponseReceived(const std::vector<double>* record);
    virtual void Reset();
    // Deletes the members, the last first.
    virtual void Clear();
    virtual void SetAvoidedRequestSize(int size);
    virtual void MarkStop();
    // True when every member is full (and when there is none).
    virtual bool IsFull();
    virtual ZIVATarvikDigitalQuery* GetCurrentQuery();
    virtual void AdvanceToNextQuery();

    int GetCurrentIndex() const { return mCurrent; }
    bool IsEmpty() const { return mEmpty; }
    std::size_t GetQueryCount() const { return mQueries.size(); }

private:
    // After a send or a reply: on once the member has nothing under way or is full.
    void AdvanceWhenIdleOrFull();

    std::vector<ZIVATarvikDigitalQuery*> mQueries;
    int mCurrent = 0;
    bool mEmpty = true;
};
