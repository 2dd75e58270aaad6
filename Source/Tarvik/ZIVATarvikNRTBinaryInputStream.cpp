/*
 * Decodes the stored points of one column at a time from the raw bytes the base stream holds. The
 * chosen column picks a converter, and the converter's width times the points per block gives the
 * block size. A block is decoded first and passed over only afterwards. The column has to be set
 * before the points per block, because setting the points empties the buffer and lays the block
 * out for the column of that moment.
 */
#include "ZIVATarvikNRTBinaryInputStream.h"

#include "GUtils.h"
#include "ZIVAInputStreamBinaryConverter.h"

#include <string>

namespace
{
constexpr int kTimeType = 1;
} // namespace

ZIVATarvikNRTBinaryInputStream::ZIVATarvikNRTBinaryInputStream(ZIVASource* source)
    : ZIVATarvikBinaryInputStream(source)
{
}

ZIVATarvikNRTBinaryInputStream::~ZIVATarvikNRTBinaryInputStream() = default;

ZIVAInputStreamBinaryConverter* ZIVATarvikNRTBinaryInputStream::ColumnConverter() const
{
    if (mColumn >= 0 && mColumn < static_cast<int>(mConverters.size()))
        return mConverters[static_cast<size_t>(mColumn)];
    return nullptr;
}

void ZIVATarvikNRTBinaryInputStream::SetPointsPerBlock(int points)
{
    mPointsPerBlock = points < 0 ? 0 : points;
    // Emptying decides the trailing byte and lays the block out anew.
    ClearBuffer();
    ResetFilter();
}

int ZIVATarvikNRTBinaryInputStream::ComputeBlockSize() const
{
    const ZIVAInputStreamBinaryConverter* converter = ColumnConverter();
    if (!converter || converter->GetNumBytes() <= 0 || mPointsPerBlock <= 0)
        return 0;
    // For example, 100 points of a 2-byte converter with a trailing byte make 100 * 2 + 1 = 201
    // bytes.
    return mPointsPerBlock * converter->GetNumBytes() + (mTrailingByte ? 1 : 0);
}

int ZIVATarvikNRTBinaryInputStream::ProcessNextRecord(std::vector<double>& values)
{
    values.clear();
    const int bytes = GetBytesPerRecord();
    if (GetNumBlocks() <= 0 || bytes <= 0 || bytes > mCount)
        return 0;
    // A refused block leaves the values empty; its bytes are passed over all the same and 0 is
    // returned.
    ReadOneBinaryBlock(values);
    SetStartOfDataPointer(GetStartOfData() + bytes, 1);
    return static_cast<int>(values.size());
}

bool ZIVATarvikNRTBinaryInputStream::ReadOneBinaryBlock(std::vector<double>& values)
{
    values.clear();
    ZIVAInputStreamBinaryConverter* converter = ColumnConverter();
    if (!converter)
    {
        GUtils::Trace(L"No converter for column " + std::to_wstring(mColumn) + L" of " +
                          std::to_wstring(mConverters.size()) + L": the block is not read",
                      __FILE__, "ZIVATarvikNRTBinaryInputStream::ReadOneBinaryBlock", __LINE__);
        return false;
    }
    const int width = converter->GetNumBytes();
    const int blocks = GetBlocksPerRecord();
    // The fields read must lie in the unread data, whatever the layout
    // was when the block was counted.
    const long long fields = static_cast<long long>(mPointsPerBlock) * blocks * width;
    if (mBlockSize <= 0 || mCount < mBlockSize || fields > mCount)
        return false;
    values.assign(static_cast<size_t>(mPointsPerBlock), 0.0);
    const unsigned char* at = GetStartOfData();
    const bool time = converter->GetType() == kTimeType;
    for (double& value : values)
    {
        for (int block = 0; block < blocks; ++block)
        {
            // The fields of one value lie side by side: with 2 blocks, fields 0 and 1 make the
            // first value, 2 and 3 the second.
            value += converter->GetValueFromPtr(at);
            at += width;
        }
        // Sensor values become a mean while times stay a sum: fields 4 and 6 give 5 for a sensor,
        // 10 for a time.
        if (!time)
            value /= blocks;
    }
    mFirstRecordRead = true;
    return true;
}

void ZIVATarvikNRTBinaryInputStream::ResetFilter()
{
    mFilterPackets = 0;
    mFilterBytes = 0;
    mFilterDropped = 0;
}

int ZIVATarvikNRTBinaryInputStream::FilterInput(unsigned char*, int count)
{
    return count;
}
