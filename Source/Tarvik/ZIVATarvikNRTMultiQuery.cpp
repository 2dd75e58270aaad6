#include "ZIVATarvikNRTMultiQuery.h"

#include "GApplicationBrain.h"
#include "GUtils.h"
#include "ZIVABrain.h"
#include "ZIVASource.h"
#include "ZIVATarvikNRTBinaryInputStream.h"
#include "ZIVATarvikNRTQuery.h"
#include "ZIVATarvikTextInputStream.h"

ZIVATarvikNRTMultiQuery::ZIVATarvikNRTMultiQuery(ZIVASource* source, bool binary) : mBinary(binary)
{
    if (binary)
    {
        auto* stream = new ZIVATarvikNRTBinaryInputStream(source);
        // Only this interface's sensors: another interface's would give the
        // columns foreign widths.
        std::vector<ZIVASensor*> sensors;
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
    mStream->ResetForNewRun();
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

bool ZIVATarvikNRTMultiQuery::DataReady()
{
    if (mOutput && mColumnsAnswered < mColumns && mQuery->DataAvailable())
    {
        std::vector<double> column;
        if (mQuery->GetData(column))
        {
            int entry = mColumnsAnswered;
            if (mWrap)
                entry = mColumnsAnswered + 1 == mColumns ? 0 : mColumnsAnswered + 1;
            (*mOutput)[static_cast<size_t>(entry)] = std::move(column);
            ++mColumnsAnswered;
            if (mColumnsAnswered < mColumns)
                RequestNextColumn();
        }
    }
    return mColumnsAnswered >= mColumns;
}
