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
