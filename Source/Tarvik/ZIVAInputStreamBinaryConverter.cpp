#include "ZIVAInputStreamBinaryConverter.h"

#include "GUtils.h"
#include "ZIVAInputStreamBinaryConverterFourBytesToPhotogate.h"
#include "ZIVAInputStreamBinaryConverterFourBytesToSignedCount.h"
#include "ZIVAInputStreamBinaryConverterFourBytesToTime.h"
#include "ZIVAInputStreamBinaryConverterFourBytesToUnsignedCount.h"
#include "ZIVAInputStreamBinaryConverterTwoBytesTo10Voltage.h"
#include "ZIVAInputStreamBinaryConverterTwoBytesToMeters.h"
#include "ZIVAInputStreamBinaryConverterTwoBytesToVoltage.h"

#include <limits>

ZIVAInputStreamBinaryConverter::ZIVAInputStreamBinaryConverter(int type) : mType(type) {}

ZIVAInputStreamBinaryConverter::~ZIVAInputStreamBinaryConverter() = default;

void ZIVAInputStreamBinaryConverter::Reset() {}

int ZIVAInputStreamBinaryConverter::GetType() const
{
    return mType;
}

int ZIVAInputStreamBinaryConverter::GetNumBytes() const
{
    return 0;
}

double ZIVAInputStreamBinaryConverter::GetValueFromPtr(const unsigned char*)
{
    return std::numeric_limits<double>::quiet_NaN();
}

double ZIVAInputStreamBinaryConverter::SumValuesFromPtr(const unsigned char* bytes, std::size_t stride, int count)
{
    double sum = 0.0;
    for (int block = 0; block < count; ++block, bytes += stride)
        sum += GetValueFromPtr(bytes);
    return sum;
}

void ZIVAInputStreamBinaryConverter::SetFlag(bool flag)
{
    mFlag = flag;
}

bool HasInputStreamBinaryConverter(int probeType)
{
    switch (probeType)
    {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 10:
    case 11:
        return true;
    default:
        return false;
    }
}

ZIVAInputStreamBinaryConverter* MakeInputStreamBinaryConverter(int probeType)
{
    switch (probeType)
    {
    case 1:
        return new ZIVAInputStreamBinaryConverterFourBytesToTime(probeType);
    case 2:
    case 4:
    case 5:
        return new ZIVAInputStreamBinaryConverterTwoBytesToVoltage(probeType);
    case 3:
        return new ZIVAInputStreamBinaryConverterTwoBytesTo10Voltage(probeType);
    case 6:
        return new ZIVAInputStreamBinaryConverterTwoBytesToMeters(probeType);
    case 7:
        return new ZIVAInputStreamBinaryConverterFourBytesToPhotogate(probeType);
    case 10:
        return new ZIVAInputStreamBinaryConverterFourBytesToUnsignedCount(probeType);
    case 11:
        return new ZIVAInputStreamBinaryConverterFourBytesToSignedCount(probeType);
    default:
        GUtils::Assert(false, __FILE__, "MakeInputStreamBinaryConverter", __LINE__);
        return nullptr;
    }
}
