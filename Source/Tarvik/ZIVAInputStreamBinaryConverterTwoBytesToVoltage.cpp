/*
 * Turns two-byte words into volts, singly or summed over a strided run, by dropping the low four
 * bits and scaling the rest.
 */
#include "ZIVAInputStreamBinaryConverterTwoBytesToVoltage.h"

ZIVAInputStreamBinaryConverterTwoBytesToVoltage::ZIVAInputStreamBinaryConverterTwoBytesToVoltage(int type)
    : ZIVAInputStreamBinaryConverter(type)
{
}

ZIVAInputStreamBinaryConverterTwoBytesToVoltage::~ZIVAInputStreamBinaryConverterTwoBytesToVoltage() = default;

double ZIVAInputStreamBinaryConverterTwoBytesToVoltage::GetValueFromPtr(const unsigned char* bytes)
{
    // A word of 0x8000 shifts to 2048, which gives about 2.5006 V; 0xFFF0 gives the full 5 V.
    return (PtrToUnsignedShort(bytes) >> 4) * (5.0 / 4095.0);
}

double ZIVAInputStreamBinaryConverterTwoBytesToVoltage::SumValuesFromPtr(const unsigned char* bytes, std::size_t stride,
                                                          int count)
{
    double sum = 0.0;
    for (const unsigned char* at = bytes; count > 0; --count, at += stride)
        sum += (PtrToUnsignedShort(at) >> 4) * (5.0 / 4095.0);
    return sum;
}
