/*
 * Drives the retrieval as a small state machine advanced by polling. Start asks for column 0, and
 * each DataReady call takes at most one finished column and stores it. In text mode the next
 * column is asked for at once; in binary mode the line is first drained, over as many polls as it
 * takes to fall quiet. The count of answered columns is also the number of the column now awaited.
 */
#include "ZIVATarvikNRTMultiQuery.h"

#include "GApplicationBrain.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "ZIVABrain.h"
#include "ZIVASource.h"
#include "ZIVATarvikNRTBinaryInputStream.h"
#include "ZIVATarvikNRTQuery.h"
#include "ZIVATarvikTextInputStream.h"

#include <string>

namespace
{
// How long the line must stay quiet after a binary column before the next
// is asked for: a reply longer than the column asked is still coming.
constexpr std::uint32_t kQuietMs = 250;
} // namespace

ZIVATarvikNRTMultiQuery::ZIVATarvikNRTMultiQuery(ZIVASource* source, bool binary) : mBinary(binary)
{
    if (binary)
    {
        auto* stream = new ZIVATarvikNRTBinaryInputStream(source);
        // Only this interface's sensors: another interface's would give the
        // columns foreign widths.
        std::vector<ZIVASensor*> sensors;
        // Without a controller or source the list stays empty, and the converters are set up with
        // no sensors.
        if (ZIVABrain* controller = GetDUDBrain(false); controller && source)
            controller->GetSensorPtrVector(sensors, std::wstring(), source->GetID());
        stream->SetupConverters(sensors);
        mStream = stream;
    }
    else
        mStream = new ZIVATarvikTextInputStream(source);
    mQuery = new ZIVATarvikNRTQuery(mStream);
}

ZIVATarvikNRTMultiQuery::~ZIVATarvikNRTMultiQuery()
{
    // The query keeps a pointer to the stream without owning it, so it goes first.
    delete mQuery;
    delete mStream;
}

void ZIVATarvikNRTMultiQuery::Start(bool wrap, int columns, int pointsPerColumn,
                                    std::vector<std::vector<double>>* output)
{
    if (!GUtils::Assert(output != nullptr, __FILE__, "ZIVATarvikNRTMultiQuery::Start", __LINE__))
        return;
    mWrap = wrap;
    mColumns = columns < 0 ? 0 : columns;
    mPointsPerColumn = pointsPerColumn;
    mOutput = output;
    mOutput->assign(static_cast<size_t>(mColumns), std::vector<double>());
    mColumnsAnswered = 0;
    mDraining = false;
    mDroppedBytes = 0;
    mStream->ResetForNewRun();
    // With no columns nothing is asked for, and DataReady answers true at the first poll.
    if (mColumns > 0)
        RequestNextColumn();
}

void ZIVATarvikNRTMultiQuery::RequestNextColumn()
{
    if (!GUtils::Assert(mColumnsAnswered < mColumns, __FILE__, "ZIVATarvikNRTMultiQuery::RequestNextColumn",
                        __LINE__))
        return;
    // The interface numbers its columns from 0.
    mQuery->RequestColumn(mColumnsAnswered, mPointsPerColumn);
}

bool ZIVATarvikNRTMultiQuery::DrainAfterColumn()
{
    mStream->AppendAvailableBytes();
    if (const int held = mStream->GetByteCount(); held > 0)
    {
        mDroppedBytes += held;
        mStream->ClearBuffer();
        // Each arrival starts the quiet time again, so 250 ms must pass after the last bytes, not
        // after the column.
        mLastBytesAt = GTimeUtils::GetMilliseconds();
    }
    if (GTimeUtils::GetMilliseconds() - mLastBytesAt < kQuietMs)
        return false;
    mDraining = false;
    if (mDroppedBytes > 0)
        GUtils::Trace(L"Dropped " + std::to_wstring(mDroppedBytes) + L" bytes past the " +
                          std::to_wstring(mPointsPerColumn) + L" points of column " +
                          std::to_wstring(mColumnsAnswered - 1),
                      __FILE__, "ZIVATarvikNRTMultiQuery::DrainAfterColumn", __LINE__);
    mDroppedBytes = 0;
    return true;
}

bool ZIVATarvikNRTMultiQuery::DataReady()
{
    // A binary reply has no end mark: points past the column's count would
    // open the next column's block. They are dropped before it is asked for.
    if (mDraining)
    {
        if (!DrainAfterColumn())
            return false;
        RequestNextColumn();
    }
    if (mOutput && mColumnsAnswered < mColumns && mQuery->DataAvailable())
    {
        std::vector<double> column;
        if (mQuery->GetData(column))
        {
            int entry = mColumnsAnswered;
            // With 4 columns and wrap, the interface's columns 0, 1, 2, 3 go to entries 1, 2, 3,
            // 0.
            if (mWrap)
                entry = mColumnsAnswered + 1 == mColumns ? 0 : mColumnsAnswered + 1;
            (*mOutput)[static_cast<size_t>(entry)] = std::move(column);
            ++mColumnsAnswered;
            if (mColumnsAnswered < mColumns)
            {
                if (mBinary)
                {
                    // The next request waits for a later poll. The quiet time is counted from now,
                    // so even a silent line delays it by 250 ms.
                    mDraining = true;
                    mDroppedBytes = 0;
                    mLastBytesAt = GTimeUtils::GetMilliseconds();
                }
                else
                    RequestNextColumn();
            }
        }
    }
    return mColumnsAnswered >= mColumns;
}
