#include "ZIVAInputStreamBinaryConverterFourBytesToPhotogate.h"

#include <limits>

ZIVAInputStreamBinaryConverterFourBytesToPhotogate::ZIVAInputStreamBinaryConverterFourBytesToPhotogate(
    int type)
    : ZIVAInputStreamBinaryConverter(type)
{
}

ZIVAInputStreamBinaryConverterFourBytesToPhotogate::~ZIVAInputStreamBinaryConverterFourBytesToPhotogate() =
    default;

double ZIVAInputStreamBinaryConverterFourBytesToPhotogate::GetValueFromPtr(const unsigned char* bytes)
{
    const std::uint32_t number = PtrToUnsignedInt(bytes);
    if (!mFlag)
        return number;
    if (number == 0xFFFFFFFFu)
        return std::numeric_limits<double>::quiet_NaN();
    return number * 4e-7;
}
