// The motion detector's reading as the interface sends it; the sensor's
// calibration turns it into a distance.
#pragma once

#include "ZIVAInputStreamBinaryConverter.h"

class ZIVAInputStreamBinaryConverterTwoBytesToMeters : public ZIVAInputStreamBinaryConverter
{
public:
    explicit ZIVAInputStreamBinaryConverterTwoBytesToMeters(int type);
    ~ZIVAInputStreamBinaryConverterTwoBytesToMeters() override;

    int GetNumBytes() const override { return 2; }
    double GetValueFromPtr(const unsigned char* bytes) override;
};
