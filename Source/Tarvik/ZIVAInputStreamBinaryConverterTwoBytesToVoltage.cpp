#include "ZIVAInputStreamBinaryConverterTwoBytesToVoltage.h"

ZIVAInputStreamBinaryConverterTwoBytesToVoltage::ZIVAInputStreamBinaryConverterTwoBytesToVoltage(int type)
    : ZIVAInputStreamBinaryConverter(type)
{
}

ZIVAInputStreamBinaryConverterTwoBytesToVoltage::~ZIVAInputStreamBinaryConverterTwoBytesToVoltage() = default;

double ZIVAInputStreamBinaryConverterTwoBytesToVoltage::GetValueFromPtr(const unsigned char* bytes)
{
    return (PtrToUnsignedShort(bytes) >> 4) * (5.0 / 4095.0);
}
