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

void ZIVAInputStreamBinaryConverter::SetFlag(bool flag)
{
    mFlag = flag;
}

unsigned PtrToUnsignedShort(const unsigned char* bytes)
{
    return static_cast<unsigned>(bytes[0]) << 8 | bytes[1];
}

std::uint32_t PtrToUnsignedInt(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

std::int32_t PtrToInteger(const unsigned char* bytes)
{
    // Two's complement by definition since C++20.
    return static_cast<std::int32_t>(PtrToUnsignedInt(bytes));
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
