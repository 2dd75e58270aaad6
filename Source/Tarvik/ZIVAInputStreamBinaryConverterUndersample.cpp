/*
 * Filters another converter's values: type, width, reset and flag go through to the wrapped
 * object, and GetValueFromPtr replaces out-of-range results with NaN.
 */
#include "ZIVAInputStreamBinaryConverterUndersample.h"

#include "GUtils.h"

#include <limits>

namespace
{
constexpr double kLowestReading = 20;
constexpr double kHighestReading = 60000;
} // namespace

ZIVAInputStreamBinaryConverterUndersample::ZIVAInputStreamBinaryConverterUndersample(
    ZIVAInputStreamBinaryConverter* wrapped, int factor)
    : ZIVAInputStreamBinaryConverter(wrapped ? wrapped->GetType() : 0), mWrapped(wrapped), mFactor(factor)
{
    // The initializer list has already tested the pointer, so a null one arrives here with type 0,
    // and the methods below test it again.
    GUtils::Assert(wrapped != nullptr, __FILE__, "ZIVAInputStreamBinaryConverterUndersample", __LINE__);
}

ZIVAInputStreamBinaryConverterUndersample::~ZIVAInputStreamBinaryConverterUndersample()
{
    delete mWrapped;
}

void ZIVAInputStreamBinaryConverterUndersample::Reset()
{
    if (mWrapped)
        mWrapped->Reset();
}

int ZIVAInputStreamBinaryConverterUndersample::GetType() const
{
    return mWrapped ? mWrapped->GetType() : mType;
}

int ZIVAInputStreamBinaryConverterUndersample::GetNumBytes() const
{
    return mWrapped ? mWrapped->GetNumBytes() : 0;
}

double ZIVAInputStreamBinaryConverterUndersample::GetValueFromPtr(const unsigned char* bytes)
{
    if (!mWrapped)
        return std::numeric_limits<double>::quiet_NaN();
    const double value = mWrapped->GetValueFromPtr(bytes);
    // Both limits are kept: 20 and 60000 pass, 19 and 60001 become NaN. A NaN from the wrapped
    // converter fails both comparisons and is returned as it is.
    if (value < kLowestReading || value > kHighestReading)
        return std::numeric_limits<double>::quiet_NaN();
    return value;
}

void ZIVAInputStreamBinaryConverterUndersample::SetFlag(bool flag)
{
    ZIVAInputStreamBinaryConverter::SetFlag(flag);
    if (mWrapped)
        mWrapped->SetFlag(flag);
}
