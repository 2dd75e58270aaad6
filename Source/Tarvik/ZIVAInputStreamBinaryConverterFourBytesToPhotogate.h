// A photogate's time. With the flag set the number is a time in units of
// 0.4 microseconds and 0xFFFFFFFF means no event (the missing value);
// with it clear the number is passed on as it is.
#pragma once

#include "ZIVAInputStreamBinaryConverter.h"

class ZIVAInputStreamBinaryConverterFourBytesToPhotogate : public ZIVAInputStreamBinaryConverter
{
public:
    explicit ZIVAInputStreamBinaryConverterFourBytesToPhotogate(int type);
    ~ZIVAInputStreamBinaryConverterFourBytesToPhotogate() override;

    int GetNumBytes() const override { return 4; }
    double GetValueFromPtr(const unsigned char* bytes) override;
};
