// A 12-bit reading over -10 to +10 V in the high bits of two bytes.
#pragma once

#include "ZIVAInputStreamBinaryConverter.h"

class ZIVAInputStreamBinaryConverterTwoBytesTo10Voltage : public ZIVAInputStreamBinaryConverter
{
public:
    explicit ZIVAInputStreamBinaryConverterTwoBytesTo10Voltage(int type);
    ~ZIVAInputStreamBinaryConverterTwoBytesTo10Voltage() override;

    int GetNumBytes() const override { return 2; }
    double GetValueFromPtr(const unsigned char* bytes) override;
    double SumValuesFromPtr(const unsigned char* bytes, std::size_t stride, int count) override;
};
