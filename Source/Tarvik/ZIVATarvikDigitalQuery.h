// The query of one event channel of a Tarvik interface: asks for the number
// of recorded events, then for their states and (with states) times. Every
// operation is virtual so that the multichannel query can hold any kind.
// The exchange itself comes with the digital handler; until then a query
// is idle, never full, and has no data.
#pragma once

#include <cstdint>
#include <vector>

class ZIVASource;

class ZIVATarvikDigitalQuery
{
public:
    ZIVATarvikDigitalQuery(int channel, bool withStates);
    virtual ~ZIVATarvikDigitalQuery();
    ZIVATarvikDigitalQuery(const ZIVATarvikDigitalQuery&) = delete;
    ZIVATarvikDigitalQuery& operator=(const ZIVATarvikDigitalQuery&) = delete;

    // The data of the last exchange is complete; channel (when given) is
    // the query's channel.
    virtual bool IsDone(int* channel);
    // Hands over the states and, when asked, the times; false when none.
    virtual bool GetData(std::vector<double>& states, std::vector<double>* times);
    // The size of the reply the query waits for.
    virtual int GetRequestedCount();
    virtual bool CanSendCommand();
    // Writes the query's next request to the interface.
    virtual bool SendCommand(ZIVASource* source);
    virtual bool IsWaitingForCount();
    virtual bool IsDataPending();
    virtual bool IsAwaitingResponse();
    // The reply record (its numbers) was accepted as the awaited reply.
    virtual bool ResponseReceived(const std::vector<double>* record);
    virtual bool IsIdle();
    virtual bool IsFull();
    virtual void MarkStop();
    virtual void Reset();
    virtual void SetAvoidedRequestSize(int size);
    virtual bool SetMaxPoints(std::uint32_t maxPoints);
    virtual int GetChannel();

protected:
    int mChannel;
    bool mWithStates;
    int mAvoidedRequestSize = 0;
    std::uint32_t mMaxPoints = 0;
    bool mStopped = false;
};
