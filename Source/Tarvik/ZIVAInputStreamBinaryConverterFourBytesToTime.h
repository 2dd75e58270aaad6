// The time of a block: signed, in units of 0.1 ms.
#pragma once

#include "ZIVAInputStreamBinaryConverter.h"

class ZIVAInputStreamBinaryConverterFourBytesToTime : public ZIVAInputStreamBinaryConverter
{
public:
    explicit ZIVAInputStreamBinaryConverterFourBytesToTime(int type);
    ~ZIVAInputStreamBinaryConverterFourBytesToTime() override;

    int GetNumBytes() const override { return 4; }
    double GetValueFromPtr(const unsigned char* bytes) override;
    double SumValuesFromPtr(const unsigned char* bytes, std::size_t stride, int count) override;
};
