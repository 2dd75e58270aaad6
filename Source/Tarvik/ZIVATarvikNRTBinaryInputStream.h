// Non-real-time binary blocks: after a run the interface sends the points
// of one column at a time, points-per-block values of that column's width
// in a block. The non-real-time query chooses the column of each fetch.
#pragma once

#include "ZIVATarvikBinaryInputStream.h"

class ZIVATarvikNRTBinaryInputStream : public ZIVATarvikBinaryInputStream
{
public:
    explicit ZIVATarvikNRTBinaryInputStream(ZIVASource* source);
    ~ZIVATarvikNRTBinaryInputStream() override;

    // Empties the buffer, then lays blocks out as that many values of the
    // column's converter (plus the trailing byte); restarts the filter.
    void SetPointsPerBlock(int points);
    // The values of the first waiting block: their number, 0 (values
    // empty) when no block waits.
    int ProcessNextRecord(std::vector<double>& values) override;
    // The values of the block at the start of the data, not consumed; false
    // (values empty) when a whole block is not held or the column has no
    // converter.
    bool ReadOneBinaryBlock(std::vector<double>& values);
    // Zeroes the filter's counters.
    void ResetFilter() override;
    // Keeps every byte (the sub-packet flag is never set).
    int FilterInput(unsigned char* bytes, int count) override;

    // The index of the converter whose values the blocks carry.
    int GetColumn() const { return mColumn; }
    void SetColumn(int column) { mColumn = column; }
    int GetPointsPerBlock() const { return mPointsPerBlock; }

protected:
    // Points per block values of the column's width; 0 before the points
    // are set or when the column has no converter.
    int ComputeBlockSize() const override;

private:
    // The column's converter, or null (traced) when there is none.
    ZIVAInputStreamBinaryConverter* ColumnConverter() const;

    int mColumn = 0;
    int mPointsPerBlock = 0;
    // The counters of a packet filter that is never switched on.
    int mFilterPackets = 0;
    int mFilterBytes = 0;
    int mFilterDropped = 0;
};
