#include "ZIVAInputStreamBinaryConverterTwoBytesTo10Voltage.h"

ZIVAInputStreamBinaryConverterTwoBytesTo10Voltage::ZIVAInputStreamBinaryConverterTwoBytesTo10Voltage(int type)
    : ZIVAInputStreamBinaryConverter(type)
{
}

ZIVAInputStreamBinaryConverterTwoBytesTo10Voltage::~ZIVAInputStreamBinaryConverterTwoBytesTo10Voltage() =
    default;

double ZIVAInputStreamBinaryConverterTwoBytesTo10Voltage::GetValueFromPtr(const unsigned char* bytes)
{
    return (PtrToUnsignedShort(bytes) >> 4) * (20.0 / 4095.0) - 10.0;
}

double ZIVAInputStreamBinaryConverterTwoBytesTo10Voltage::SumValuesFromPtr(const unsigned char* bytes, std::size_t stride,
                                                          int count)
{
    double sum = 0.0;
    for (const unsigned char* at = bytes; count > 0; --count, at += stride)
        sum += (PtrToUnsignedShort(at) >> 4) * (20.0 / 4095.0) - 10.0;
    return sum;
}
