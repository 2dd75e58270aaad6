/*
 * Hands on the two-byte unsigned reading as a double without scaling, so 0x0100 from
 * PtrToUnsignedShort comes out as 256.0, not as metres.
 */
#include "ZIVAInputStreamBinaryConverterTwoBytesToMeters.h"

ZIVAInputStreamBinaryConverterTwoBytesToMeters::ZIVAInputStreamBinaryConverterTwoBytesToMeters(int type)
    : ZIVAInputStreamBinaryConverter(type)
{
}

ZIVAInputStreamBinaryConverterTwoBytesToMeters::~ZIVAInputStreamBinaryConverterTwoBytesToMeters() = default;

double ZIVAInputStreamBinaryConverterTwoBytesToMeters::GetValueFromPtr(const unsigned char* bytes)
{
    return PtrToUnsignedShort(bytes);
}
