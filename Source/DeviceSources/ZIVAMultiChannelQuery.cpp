#include "ZIVAMultiChannelQuery.h"

#include "GUtils.h"
#include "ZIVATarvikDigitalQuery.h"

ZIVAMultiChannelQuery::ZIVAMultiChannelQuery()
{
    Clear();
    Reset();
}

ZIVAMultiChannelQuery::~ZIVAMultiChannelQuery()
{
    // Non-virtual on purpose: a derived part is gone by now.
    ZIVAMultiChannelQuery::Clear();
}

void ZIVAMultiChannelQuery::AddQuery(ZIVATarvikDigitalQuery* query)
{
    if (!query)
        return;
    mQueries.push_back(query);
    mEmpty = false;
    Reset();
}

bool ZIVAMultiChannelQuery::IsDone(int* channel)
{
    if (channel)
        *channel = -1;
    if (mEmpty)
        return false;
    return GetCurrentQuery()->IsDataReady(channel);
}

bool ZIVAMultiChannelQuery::GetData(int* channel, std::vector<double>& first, std::vector<double>* second)
{
    if (mEmpty)
    {
        first.clear();
        if (second)
            second->clear();
        return false;
    }
    if (!GUtils::Assert(channel != nullptr, __FILE__, "ZIVAMultiChannelQuery::GetData", __LINE__))
        return false;
    ZIVATarvikDigitalQuery* current = GetCurrentQuery();
    *channel = current->GetChannel();
    const bool result = current->GetData(first, second);
    if (result || current->IsIdle() || current->IsFull())
        AdvanceToNextQuery();
    return result;
}

int ZIVAMultiChannelQuery::GetRequestedCount()
{
    return mEmpty ? 0 : GetCurrentQuery()->GetExpectedReplySize();
}

void ZIVAMultiChannelQuery::SetMaxPoints(std::uint32_t maxPoints)
{
    for (ZIVATarvikDigitalQuery* query : mQueries)
        query->SetMaxPoints(maxPoints);
}

bool ZIVAMultiChannelQuery::CanSendCommand()
{
    return !mEmpty && GetCurrentQuery()->IsReadyToSend();
}

bool ZIVAMultiChannelQuery::SendCommand(ZIVASource* source)
{
    if (mEmpty)
        return false;
    const bool result = GetCurrentQuery()->SendCommand(source);
    AdvanceWhenIdleOrFull();
    return result;
}

bool ZIVAMultiChannelQuery::IsWaitingForCount()
{
    return !mEmpty && GetCurrentQuery()->GetState() == ZIVATarvikDigitalQuery::kWaitingForCount;
}

bool ZIVAMultiChannelQuery::IsDataPending()
{
    if (mEmpty)
        return false;
    // A range is under way: values or times to ask for or awaited.
    const int state = GetCurrentQuery()->GetState();
    return state >= ZIVATarvikDigitalQuery::kReadyForValues && state <= ZIVATarvikDigitalQuery::kWaitingForTimes;
}

bool ZIVAMultiChannelQuery::IsAwaitingResponse()
{
    return !mEmpty && GetCurrentQuery()->IsWaitingForResponse();
}

bool ZIVAMultiChannelQuery::ResponseReceived(const std::vector<double>* record)
{
    if (mEmpty)
        return false;
    const bool result = GetCurrentQuery()->ResponseReceived(record);
    AdvanceWhenIdleOrFull();
    return result;
}

void ZIVAMultiChannelQuery::Reset()
{
    for (ZIVATarvikDigitalQuery* query : mQueries)
        query->Reset();
    mCurrent = 0;
    mEmpty = mQueries.empty();
}

void ZIVAMultiChannelQuery::Clear()
{
    while (!mQueries.empty())
    {
        delete mQueries.back();
        mQueries.pop_back();
    }
    mCurrent = 0;
    mEmpty = true;
}

void ZIVAMultiChannelQuery::SetAvoidedRequestSize(int size)
{
    for (ZIVATarvikDigitalQuery* query : mQueries)
        query->SetExcludedReplySize(size);
}

void ZIVAMultiChannelQuery::MarkStop()
{
    for (ZIVATarvikDigitalQuery* query : mQueries)
        query->MarkStop();
}

bool ZIVAMultiChannelQuery::IsFull()
{
    for (ZIVATarvikDigitalQuery* query : mQueries)
        if (!query->IsFull())
            return false;
    return true;
}

ZIVATarvikDigitalQuery* ZIVAMultiChannelQuery::GetCurrentQuery()
{
    if (!GUtils::Assert(!mQueries.empty() && mCurrent >= 0 && mCurrent < static_cast<int>(mQueries.size()),
                        __FILE__, "ZIVAMultiChannelQuery::GetCurrentQuery", __LINE__))
        return nullptr;
    return mQueries[static_cast<std::size_t>(mCurrent)];
}

void ZIVAMultiChannelQuery::AdvanceToNextQuery()
{
    if (mQueries.empty())
        return;
    ++mCurrent;
    if (mCurrent >= static_cast<int>(mQueries.size()))
        mCurrent = 0;
}

void ZIVAMultiChannelQuery::AdvanceWhenIdleOrFull()
{
    ZIVATarvikDigitalQuery* current = GetCurrentQuery();
    if (current->IsIdle() || current->IsFull())
        AdvanceToNextQuery();
}
