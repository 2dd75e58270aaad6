// A 12-bit reading over 0 to 5 V in the high bits of two bytes.
#pragma once

#include "ZIVAInputStreamBinaryConverter.h"

class ZIVAInputStreamBinaryConverterTwoBytesToVoltage : public ZIVAInputStreamBinaryConverter
{
public:
    explicit ZIVAInputStreamBinaryConverterTwoBytesToVoltage(int type);
    ~ZIVAInputStreamBinaryConverterTwoBytesToVoltage() override;

    int GetNumBytes() const override { return 2; }
    double GetValueFromPtr(const unsigned char* bytes) override;
    double SumValuesFromPtr(const unsigned char* bytes, std::size_t stride, int count) override;
};
