#include "ZIVAInputStreamBinaryConverterFourBytesToTime.h"

ZIVAInputStreamBinaryConverterFourBytesToTime::ZIVAInputStreamBinaryConverterFourBytesToTime(int type)
    : ZIVAInputStreamBinaryConverter(type)
{
}

ZIVAInputStreamBinaryConverterFourBytesToTime::~ZIVAInputStreamBinaryConverterFourBytesToTime() = default;

double ZIVAInputStreamBinaryConverterFourBytesToTime::GetValueFromPtr(const unsigned char* bytes)
{
    return PtrToInteger(bytes) / 10000.0;
}

double ZIVAInputStreamBinaryConverterFourBytesToTime::SumValuesFromPtr(const unsigned char* bytes, std::size_t stride,
                                                          int count)
{
    double sum = 0.0;
    for (const unsigned char* at = bytes; count > 0; --count, at += stride)
        sum += PtrToInteger(at) / 10000.0;
    return sum;
}
