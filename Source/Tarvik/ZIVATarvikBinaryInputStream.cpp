/*
 * Lays out the blocks of a binary stream as an ordered list of owned converters and derives from
 * it how many bytes make a block and how many whole records are buffered. The setup methods
 * rebuild the list and finish with ClearBuffer, which refreshes the trailing-byte flag, the widths
 * and the block size that the counting methods use. ResetForNewRun has to come after SetPacking,
 * since it takes the first-record state from the packing mode.
 */
#include "ZIVATarvikBinaryInputStream.h"

#include "GDeviceIO.h"
#include "GUtils.h"
#include "Tarvik.h"
#include "ZIVAInputStreamBinaryConverter.h"
#include "ZIVAInputStreamBinaryConverterFourBytesToTime.h"
#include "ZIVAInputStreamBinaryConverterTwoBytesToVoltage.h"
#include "ZIVAInputStreamBinaryConverterUndersample.h"
#include "ZIVASensor.h"
#include "ZIVASource.h"

#include <string>

namespace
{
constexpr int kTimeType = 1;
constexpr int kVoltageType = 2;
// The sensor catalogue's channel type of a digital output.
constexpr int kDigitalOutputChannel = 2;
} // namespace

ZIVATarvikBinaryInputStream::ZIVATarvikBinaryInputStream(ZIVASource* source) : ZIVAInputStream(source) {}

ZIVATarvikBinaryInputStream::~ZIVATarvikBinaryInputStream()
{
    DeleteConverters();
}

void ZIVATarvikBinaryInputStream::DeleteConverters()
{
    for (ZIVAInputStreamBinaryConverter* converter : mConverters)
        delete converter;
    mConverters.clear();
}

// Each converter stands for one slot of the block, so a sensor skipped here takes up no bytes. The
// null test comes first because the map record is read through the pointer.
void ZIVATarvikBinaryInputStream::AddConverterForSensor(const ZIVASensor* sensor, bool streamedOnly)
{
    if (!sensor || sensor->GetSensorMapRecord().channelType == kDigitalOutputChannel)
        return;
    const int type = sensor->GetSensorTypeCode();
    if (streamedOnly && !Tarvik::ProbeTypeTraits(type).Streamed)
        return;
    if (!HasInputStreamBinaryConverter(type))
    {
        GUtils::Trace(L"No binary converter for probe type " + std::to_wstring(type) + L" on channel " +
                          std::to_wstring(sensor->GetChannelIndex()) + L": the sensor is left out",
                      __FILE__, "ZIVATarvikBinaryInputStream::AddConverterForSensor", __LINE__);
        return;
    }
    mConverters.push_back(MakeInputStreamBinaryConverter(type));
}

void ZIVATarvikBinaryInputStream::SetupConverters(const std::vector<ZIVASensor*>& sensors)
{
    DeleteConverters();
    for (const ZIVASensor* sensor : sensors)
        AddConverterForSensor(sensor, false);
    // ClearBuffer must follow this last push, because it computes the widths and the block size
    // from the finished list.
    mConverters.push_back(new ZIVAInputStreamBinaryConverterFourBytesToTime(kTimeType));
    ClearBuffer();
}

void ZIVATarvikBinaryInputStream::SetupConvertersForSelectedSensors(const std::vector<ZIVASensor*>& sensors,
                                                                    bool voltageFirst)
{
    DeleteConverters();
    // The voltage takes slot 0, so the first sensor converter then sits at index 1 for
    // SetConverterFlag.
    if (voltageFirst)
        mConverters.push_back(new ZIVAInputStreamBinaryConverterTwoBytesToVoltage(kVoltageType));
    for (const ZIVASensor* sensor : sensors)
        AddConverterForSensor(sensor, true);
    mConverters.push_back(new ZIVAInputStreamBinaryConverterFourBytesToTime(kTimeType));
    ClearBuffer();
}

void ZIVATarvikBinaryInputStream::AddProbeConverterForSensor(ZIVASensor* sensor)
{
    if (!sensor)
        return;
    const int type = sensor->GetSensorTypeCode();
    if (HasInputStreamBinaryConverter(type))
        mConverters.push_back(MakeInputStreamBinaryConverter(type));
    else
        GUtils::Trace(L"No binary converter for probe type " + std::to_wstring(type) + L": none added",
                      __FILE__, "ZIVATarvikBinaryInputStream::AddProbeConverterForSensor", __LINE__);
    ClearBuffer();
}

void ZIVATarvikBinaryInputStream::SetConverterFlag(int index, bool flag)
{
    if (!GUtils::Assert(index >= 0 && index < static_cast<int>(mConverters.size()), __FILE__,
                        "ZIVATarvikBinaryInputStream::SetConverterFlag", __LINE__))
        return;
    mConverters[static_cast<size_t>(index)]->SetFlag(flag);
    ResetFilter();
}

void ZIVATarvikBinaryInputStream::WrapConvertersWithUndersample(int typeCode, int factor)
{
    // The loop variable refers to the list's own slot, so the wrapper replaces the converter in
    // place and takes over its deletion. The wrapper reports the same width, so the block layout
    // stays valid without ClearBuffer. It also reports the same type, so a second call with that
    // code wraps it again.
    for (ZIVAInputStreamBinaryConverter*& converter : mConverters)
        if (converter->GetType() == typeCode)
            converter = new ZIVAInputStreamBinaryConverterUndersample(converter, factor);
}

void ZIVATarvikBinaryInputStream::SetPacking(int packing, bool packedAfterFirst)
{
    // Packing stays at 1 or more, which keeps the divisor in CountBlocks from being zero.
    mPacking = packing < 1 ? 1 : packing;
    mPackedAfterFirst = packedAfterFirst && mPacking > 1;
    ClearBuffer();
}

void ZIVATarvikBinaryInputStream::ResetForNewRun()
{
    for (ZIVAInputStreamBinaryConverter* converter : mConverters)
        converter->Reset();
    // Without packing after the first record, that record counts as already read, so the full
    // packing applies from the start.
    mFirstRecordRead = !mPackedAfterFirst;
    ClearBuffer();
    ResetFilter();
}

void ZIVATarvikBinaryInputStream::ClearBuffer()
{
    ZIVAInputStream::ClearBuffer();
    const GDeviceIO* transport = mSource ? mSource->GetDeviceIO() : nullptr;
    // With no source or no transport the trailing byte is assumed to be there.
    mTrailingByte = !(transport && transport->GetType() == kUSBTarvikDeviceType);
    mWidths.clear();
    for (const ZIVAInputStreamBinaryConverter* converter : mConverters)
        mWidths.push_back(converter->GetNumBytes());
    mBlockSize = ComputeBlockSize();
}

int ZIVATarvikBinaryInputStream::ComputeBlockSize() const
{
    // An empty list gives 0, not the 1 a lone trailing byte would make, and CountBlocks tests for
    // 0 before it divides. Widths 2 and 4 make 7 bytes with the trailing byte and 6 without.
    if (mConverters.empty())
        return 0;
    int size = 0;
    for (const ZIVAInputStreamBinaryConverter* converter : mConverters)
        size += converter->GetNumBytes();
    return size + (mTrailingByte ? 1 : 0);
}

int ZIVATarvikBinaryInputStream::CountBlocks()
{
    if (mBlockSize <= 0)
        return 0;
    int bytes = mCount;
    int records = 0;
    // The unpacked first record is taken off before dividing. With 7-byte blocks, packing 4 and 40
    // bytes held, 7 bytes make the first record and the other 33 hold one record of 28, so the
    // result is 2.
    if (mPackedAfterFirst && !mFirstRecordRead && bytes >= mBlockSize)
    {
        records = 1;
        bytes -= mBlockSize;
    }
    return records + bytes / (mBlockSize * mPacking);
}

int ZIVATarvikBinaryInputStream::GetBlocksPerRecord() const
{
    return mPackedAfterFirst && !mFirstRecordRead ? 1 : mPacking;
}

int ZIVATarvikBinaryInputStream::GetBytesPerRecord() const
{
    return mBlockSize * GetBlocksPerRecord();
}
