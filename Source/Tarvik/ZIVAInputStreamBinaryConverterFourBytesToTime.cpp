#include "ZIVAInputStreamBinaryConverterFourBytesToTime.h"

ZIVAInputStreamBinaryConverterFourBytesToTime::ZIVAInputStreamBinaryConverterFourBytesToTime(int type)
    : ZIVAInputStreamBinaryConverter(type)
{
}

ZIVAInputStreamBinaryConverterFourBytesToTime::~ZIVAInputStreamBinaryConverterFourBytesToTime() = default;

double ZIVAInputStreamBinaryConverterFourBytesToTime::GetValueFromPtr(const unsigned char* bytes)
{
    return PtrToInteger(bytes) / 10000.0;
}
