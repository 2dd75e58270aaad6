#include "ZIVAInputStreamBinaryConverterFourBytesToUnsignedCount.h"

ZIVAInputStreamBinaryConverterFourBytesToUnsignedCount::
    ZIVAInputStreamBinaryConverterFourBytesToUnsignedCount(int type)
    : ZIVAInputStreamBinaryConverter(type)
{
}

ZIVAInputStreamBinaryConverterFourBytesToUnsignedCount::
    ~ZIVAInputStreamBinaryConverterFourBytesToUnsignedCount() = default;

double ZIVAInputStreamBinaryConverterFourBytesToUnsignedCount::GetValueFromPtr(const unsigned char* bytes)
{
    return PtrToUnsignedInt(bytes);
}
