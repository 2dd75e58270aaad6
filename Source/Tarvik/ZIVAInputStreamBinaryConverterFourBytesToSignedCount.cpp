#include "ZIVAInputStreamBinaryConverterFourBytesToSignedCount.h"

ZIVAInputStreamBinaryConverterFourBytesToSignedCount::ZIVAInputStreamBinaryConverterFourBytesToSignedCount(
    int type)
    : ZIVAInputStreamBinaryConverter(type)
{
}

ZIVAInputStreamBinaryConverterFourBytesToSignedCount::
    ~ZIVAInputStreamBinaryConverterFourBytesToSignedCount() = default;

double ZIVAInputStreamBinaryConverterFourBytesToSignedCount::GetValueFromPtr(const unsigned char* bytes)
{
    return PtrToInteger(bytes);
}
