#include "ZIVATarvikRTBinaryInputStream.h"

#include "ZIVAInputStreamBinaryConverter.h"

#include <algorithm>

ZIVATarvikRTBinaryInputStream::ZIVATarvikRTBinaryInputStream(ZIVASource* source)
    : ZIVATarvikBinaryInputStream(source)
{
}

ZIVATarvikRTBinaryInputStream::~ZIVATarvikRTBinaryInputStream() = default;

int ZIVATarvikRTBinaryInputStream::ProcessNextRecord(std::vector<double>& values)
{
    values.clear();
    const int blocks = GetBlocksPerRecord();
    const int bytes = GetBytesPerRecord();
    // The count says a record waits only when its bytes are held; a count
    // left over from another layout is not believed.
    const size_t count = mConverters.size();
    if (GetNumBlocks() <= 0 || bytes <= 0 || bytes > mCount || mWidths.size() != count)
        return 0;
    values.resize(count);
    // Value by value, each over the record's blocks, as the blocks are laid
    // out one after the other.
    std::size_t blockBytes = mTrailingByte ? 1 : 0;
    for (int width : mWidths)
        blockBytes += static_cast<std::size_t>(width);
    const unsigned char* at = GetStartOfData();
    for (size_t i = 0; i < count; ++i)
    {
        values[i] = mConverters[i]->SumValuesFromPtr(at, blockBytes, blocks);
        at += mWidths[i];
    }
    for (size_t i = 0; i + 1 < values.size(); ++i)
        values[i] /= blocks;
    mFirstRecordRead = true;
    if (mTimeFirst && !values.empty())
        std::rotate(values.begin(), values.end() - 1, values.end());
    SetStartOfDataPointer(GetStartOfData() + bytes, 1);
    return static_cast<int>(values.size());
}

void ZIVATarvikRTBinaryInputStream::ResetFilter() {}

int ZIVATarvikRTBinaryInputStream::FilterInput(unsigned char*, int count)
{
    return count;
}
