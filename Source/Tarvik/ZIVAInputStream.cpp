#include "ZIVAInputStream.h"

#include "GUtils.h"
#include "ZIVASource.h"

#include <algorithm>
#include <cstring>

ZIVAInputStream::ZIVAInputStream(ZIVASource* source) : mSource(source)
{
    mBuffer[0] = 0;
}

ZIVAInputStream::~ZIVAInputStream() = default;

void ZIVAInputStream::SetupConverters(const std::vector<ZIVASensor*>&) {}

int ZIVAInputStream::AppendAvailableBytes()
{
    if (!mSource)
        return 0;
    const int waiting = mSource->DUDBytesAvailableFromInterface();
    if (waiting < 0)
    {
        // The transport failed (a line that hung up): the read that would
        // have failed is not made, so the trouble is reported here.
        mSource->HandleTroubleCommunicating();
        return -1;
    }
    if (waiting == 0)
        return 0;
    if (GetFreeSpace() < waiting)
        CompactBuffer();
    const int wanted = std::min(waiting, GetFreeSpace());
    if (wanted <= 0)
        return IsFullWithoutRecord() ? ReportFullWithoutRecord() : 0;
    int count = wanted;
    unsigned char* end = GetEndOfData();
    const int result = mSource->DUDRawBytesFromInterface(end, &count, wanted, mReadTimeout);
    if (result < 0)
    {
        // A read that failed part way may have written into the free space:
        // the data keeps its 0 after it.
        *end = 0;
        return -1;
    }
    // A transport never hands more than it was asked for; a count outside
    // that range is not believed.
    count = std::clamp(count, 0, wanted);
    const int kept = std::clamp(FilterInput(end, count), 0, count);
    mCount += kept;
    mBuffer[mStart + mCount] = 0;
    mBlocks = CountBlocks();
    if (IsFullWithoutRecord())
        return ReportFullWithoutRecord();
    return result;
}

bool ZIVAInputStream::IsFullWithoutRecord() const
{
    return mBlocks == 0 && mCount >= mCapacity - 1;
}

int ZIVAInputStream::ReportFullWithoutRecord()
{
    // No record is that long: the bytes are no record the interface sent, and
    // waiting for the rest of one would wait for ever. The rows taken so far
    // stay; the run ends as one whose interface stopped communicating.
    GUtils::Trace(L"The input buffer filled without a whole record", __FILE__,
                  "ZIVAInputStream::AppendAvailableBytes", __LINE__);
    EmptyBuffer();
    if (mSource)
        mSource->HandleTroubleCommunicating();
    return -1;
}

int ZIVAInputStream::GetNumBlocks()
{
    return mBlocks;
}

int ZIVAInputStream::ProcessNextRecord(std::vector<double>& values)
{
    GUtils::Assert(false, __FILE__, "ZIVAInputStream::ProcessNextRecord", __LINE__);
    values.clear();
    return 0;
}

int ZIVAInputStream::ProcessAllRecords(std::vector<std::vector<double>>& records)
{
    records.clear();
    while (GetNumBlocks() > 0)
    {
        const int before = GetNumBlocks();
        std::vector<double> values;
        ProcessNextRecord(values);
        records.push_back(std::move(values));
        // Every record taken lowers the count; one that did not would be
        // taken again for ever.
        if (GetNumBlocks() >= before)
            break;
    }
    return static_cast<int>(records.size());
}

void ZIVAInputStream::ResetForNewRun() {}

void ZIVAInputStream::ClearBuffer()
{
    EmptyBuffer();
}

void ZIVAInputStream::ResetFilter() {}

int ZIVAInputStream::CountBlocks()
{
    GUtils::Assert(false, __FILE__, "ZIVAInputStream::CountBlocks", __LINE__);
    return 0;
}

int ZIVAInputStream::FilterInput(unsigned char*, int count)
{
    return count;
}

void ZIVAInputStream::SetStartOfDataPointer(const unsigned char* position, int recordsConsumed)
{
    if (!GUtils::Assert(position >= GetStartOfData() && position <= GetEndOfData(), __FILE__,
                        "ZIVAInputStream::SetStartOfDataPointer", __LINE__))
        return;
    mBlocks = std::max(mBlocks - recordsConsumed, 0);
    mCount -= static_cast<int>(position - GetStartOfData());
    mStart = static_cast<int>(position - mBuffer);
    if (mCount == 0)
        EmptyBuffer();
}

void ZIVAInputStream::CompactBuffer()
{
    if (mStart == 0)
        return;
    std::memmove(mBuffer, mBuffer + mStart, static_cast<size_t>(mCount) + 1);
    mStart = 0;
}

void ZIVAInputStream::SendCommandToSource(const std::string& command)
{
    if (mSource)
        mSource->DUDCommandToInterface(command, 0);
}

void ZIVAInputStream::EmptyBuffer()
{
    mStart = 0;
    mCount = 0;
    mBlocks = 0;
    mBuffer[0] = 0;
}
