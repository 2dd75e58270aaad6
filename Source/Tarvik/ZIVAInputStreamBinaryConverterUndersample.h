// Wraps the converter of an undersampled motion detector: the interface
// does the undersampling itself, so every value passes, but readings below
// 20 or above 60000 (no echo, or one out of range) become the missing value.
#pragma once

#include "ZIVAInputStreamBinaryConverter.h"

class ZIVAInputStreamBinaryConverterUndersample : public ZIVAInputStreamBinaryConverter
{
public:
    // Takes ownership of the wrapped converter, which must be given.
    ZIVAInputStreamBinaryConverterUndersample(ZIVAInputStreamBinaryConverter* wrapped, int factor);
    ~ZIVAInputStreamBinaryConverterUndersample() override;

    void Reset() override;
    // Those of the wrapped converter.
    int GetType() const override;
    int GetNumBytes() const override;
    double GetValueFromPtr(const unsigned char* bytes) override;
    // Also the wrapped converter's, which reads the values.
    void SetFlag(bool flag) override;

    int GetFactor() const { return mFactor; }
    const ZIVAInputStreamBinaryConverter* GetWrapped() const { return mWrapped; }

private:
    ZIVAInputStreamBinaryConverter* mWrapped;
    int mFactor;
};
