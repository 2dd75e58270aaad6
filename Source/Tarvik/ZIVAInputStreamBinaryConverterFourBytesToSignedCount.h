// A rotary motion sensor's position count, which runs below zero.
#pragma once

#include "ZIVAInputStreamBinaryConverter.h"

class ZIVAInputStreamBinaryConverterFourBytesToSignedCount : public ZIVAInputStreamBinaryConverter
{
public:
    explicit ZIVAInputStreamBinaryConverterFourBytesToSignedCount(int type);
    ~ZIVAInputStreamBinaryConverterFourBytesToSignedCount() override;

    int GetNumBytes() const override { return 4; }
    double GetValueFromPtr(const unsigned char* bytes) override;
};
