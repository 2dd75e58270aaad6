#include "ZIVATarvikDigitalQuery.h"

ZIVATarvikDigitalQuery::ZIVATarvikDigitalQuery(int channel, bool withStates)
    : mChannel(channel), mWithStates(withStates)
{
}

ZIVATarvikDigitalQuery::~ZIVATarvikDigitalQuery() = default;

bool ZIVATarvikDigitalQuery::IsDone(int* channel)
{
    if (channel)
        *channel = mChannel;
    return false;
}

bool ZIVATarvikDigitalQuery::GetData(std::vector<double>& states, std::vector<double>* times)
{
    states.clear();
    if (times)
        times->clear();
    return false;
}

int ZIVATarvikDigitalQuery::GetRequestedCount()
{
    return 0;
}

bool ZIVATarvikDigitalQuery::CanSendCommand()
{
    return false;
}

bool ZIVATarvikDigitalQuery::SendCommand(ZIVASource*)
{
    return false;
}

bool ZIVATarvikDigitalQuery::IsWaitingForCount()
{
    return false;
}

bool ZIVATarvikDigitalQuery::IsDataPending()
{
    return false;
}

bool ZIVATarvikDigitalQuery::IsAwaitingResponse()
{
    return false;
}

bool ZIVATarvikDigitalQuery::ResponseReceived(const std::vector<double>*)
{
    return false;
}

bool ZIVATarvikDigitalQuery::IsIdle()
{
    return true;
}

bool ZIVATarvikDigitalQuery::IsFull()
{
    return false;
}

void ZIVATarvikDigitalQuery::MarkStop()
{
    mStopped = true;
}

void ZIVATarvikDigitalQuery::Reset()
{
    mStopped = false;
}

void ZIVATarvikDigitalQuery::SetAvoidedRequestSize(int size)
{
    mAvoidedRequestSize = size;
}

bool ZIVATarvikDigitalQuery::SetMaxPoints(std::uint32_t maxPoints)
{
    mMaxPoints = maxPoints;
    return true;
}

int ZIVATarvikDigitalQuery::GetChannel()
{
    return mChannel;
}
