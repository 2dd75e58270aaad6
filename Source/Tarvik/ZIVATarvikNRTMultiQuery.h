// The retrieval of a finished non-real-time run: fetches the stored points
// column by column through its own stream (text or binary) and query, and
// puts each column into the caller's output. Polled until every column has
// been answered.
#pragma once

#include "CObject.h"

#include <atomic>
#include <cstdint>
#include <vector>

class ZIVAInputStream;
class ZIVASource;
class ZIVATarvikNRTQuery;

class ZIVATarvikNRTMultiQuery : public CObject
{
public:
    // A binary stream reads the columns with the widths of this source's
    // sensors, then the time column.
    ZIVATarvikNRTMultiQuery(ZIVASource* source, bool binary);
    ~ZIVATarvikNRTMultiQuery() override;
    ZIVATarvikNRTMultiQuery(const ZIVATarvikNRTMultiQuery&) = delete;
    ZIVATarvikNRTMultiQuery& operator=(const ZIVATarvikNRTMultiQuery&) = delete;

    // Sizes the output (not owned) to the columns and asks for the first.
    // With wrap the interface's last column becomes the first output column.
    void Start(bool wrap, int columns, int pointsPerColumn, std::vector<std::vector<double>>* output);
    // Takes a column that has come and asks for the next: true once every
    // column has been answered.
    bool DataReady();

    ZIVAInputStream* GetBinaryInputStream() const { return mStream; }
    int GetColumnsAnswered() const { return mColumnsAnswered; }

private:
    void RequestNextColumn();
    // Drops what comes on the line after an accepted binary column until it
    // has been quiet a while: true once it has, the dropped points traced.
    bool DrainAfterColumn();

    bool mWrap = false;
    int mColumns = 0;
    int mPointsPerColumn = 0;
    // Counted by the collection worker, read as progress by other threads.
    std::atomic<int> mColumnsAnswered{0};
    std::vector<std::vector<double>>* mOutput = nullptr;
    bool mBinary;
    ZIVAInputStream* mStream = nullptr;
    ZIVATarvikNRTQuery* mQuery = nullptr;
    // Between two binary columns: the bytes dropped since the last one was
    // accepted, and when bytes last came.
    bool mDraining = false;
    long long mDroppedBytes = 0;
    std::uint32_t mLastBytesAt = 0;
};
