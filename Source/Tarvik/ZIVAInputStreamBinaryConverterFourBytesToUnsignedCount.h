// A digital counter's count.
#pragma once

#include "ZIVAInputStreamBinaryConverter.h"

class ZIVAInputStreamBinaryConverterFourBytesToUnsignedCount : public ZIVAInputStreamBinaryConverter
{
public:
    explicit ZIVAInputStreamBinaryConverterFourBytesToUnsignedCount(int type);
    ~ZIVAInputStreamBinaryConverterFourBytesToUnsignedCount() override;

    int GetNumBytes() const override { return 4; }
    double GetValueFromPtr(const unsigned char* bytes) override;
};
