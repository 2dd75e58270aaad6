/*
 * Requests one column and checks the record that comes back. The expected number of points is
 * remembered at the request, and GetData accepts only a record of exactly that size, ending the
 * wait.
 */
#include "ZIVATarvikNRTQuery.h"

#include "GUtils.h"
#include "ZIVAInputStream.h"
#include "ZIVATarvikNRTBinaryInputStream.h"

ZIVATarvikNRTQuery::ZIVATarvikNRTQuery(ZIVAInputStream* stream) : mStream(stream) {}

ZIVATarvikNRTQuery::~ZIVATarvikNRTQuery() = default;

void ZIVATarvikNRTQuery::RequestColumn(int column, int points)
{
    mWaiting = true;
    mColumn = column;
    mPoints = points;
    if (!GUtils::Assert(mStream != nullptr, __FILE__, "ZIVATarvikNRTQuery::RequestColumn", __LINE__))
        return;
    if (auto* binary = dynamic_cast<ZIVATarvikNRTBinaryInputStream*>(mStream))
    {
        // The column comes first, since the block is sized from its converter. The layout is
        // finished before the command goes out because it empties the buffer, which could
        // otherwise discard the start of the reply.
        binary->SetColumn(column);
        binary->ResetFilter();
        binary->SetPointsPerBlock(points);
    }
    // The command carries no column number, so requests must follow the interface's own order.
    mStream->SendCommandToSource("g\r");
}

bool ZIVATarvikNRTQuery::DataAvailable()
{
    if (!mStream)
        return false;
    mStream->AppendAvailableBytes();
    return mStream->GetNumBlocks() > 0;
}

bool ZIVATarvikNRTQuery::GetData(std::vector<double>& values)
{
    values.clear();
    if (!mStream || mStream->GetNumBlocks() <= 0)
        return false;
    mStream->ProcessNextRecord(values);
    if (static_cast<int>(values.size()) != mPoints)
    {
        GUtils::Trace(L"Refused a record of " + std::to_wstring(values.size()) + L" points for column " +
                          std::to_wstring(mColumn) + L" of " + std::to_wstring(mPoints),
                      __FILE__, "ZIVATarvikNRTQuery::GetData", __LINE__);
        values.clear();
        return false;
    }
    mWaiting = false;
    return true;
}
