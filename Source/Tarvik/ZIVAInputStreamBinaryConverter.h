// Turns the bytes of one value of a Tarvik binary block into a number. One
// converter stands for each value of a block, chosen by the probe type of
// the sensor the value comes from; the concrete converters give the width
// and the scale. Binary data from the Tarvik is big-endian: the readers
// below build numbers from the bytes, whatever the buffer's alignment.
#pragma once

#include "CObject.h"

#include <cstddef>
#include <cstdint>

class ZIVAInputStreamBinaryConverter : public CObject
{
public:
    explicit ZIVAInputStreamBinaryConverter(int type);
    ~ZIVAInputStreamBinaryConverter() override;
    ZIVAInputStreamBinaryConverter(const ZIVAInputStreamBinaryConverter&) = delete;
    ZIVAInputStreamBinaryConverter& operator=(const ZIVAInputStreamBinaryConverter&) = delete;

    // Forgets what one run taught it; nothing here.
    virtual void Reset();
    // The probe type it was made for.
    virtual int GetType() const;
    // The width of its value in a block; 0 here.
    virtual int GetNumBytes() const;
    // The value of the bytes at the pointer (GetNumBytes of them); the
    // missing value (NaN) here.
    virtual double GetValueFromPtr(const unsigned char* bytes);
    // The sum of the values of count blocks, stride bytes apart, taken in
    // order: a packed record's value in one call, not one call a block.
    virtual double SumValuesFromPtr(const unsigned char* bytes, std::size_t stride, int count);
    virtual void SetFlag(bool flag);
    bool GetFlag() const { return mFlag; }

protected:
    int mType;
    bool mFlag = false;
};

// Big-endian fields: two bytes unsigned, four bytes signed (two's
// complement) and unsigned. Inline: every value of a collection passes here.
inline unsigned PtrToUnsignedShort(const unsigned char* bytes)
{
    return static_cast<unsigned>(bytes[0]) << 8 | bytes[1];
}
inline std::uint32_t PtrToUnsignedInt(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}
inline std::int32_t PtrToInteger(const unsigned char* bytes)
{
    // Two's complement by definition since C++20.
    return static_cast<std::int32_t>(PtrToUnsignedInt(bytes));
}

// Whether a converter exists for the probe type: 1 time, 2 to 5 the 5 V and
// 10 V readings, 6 the motion detector, 7 the photogate, 10 and 11 the
// counters.
bool HasInputStreamBinaryConverter(int probeType);
// The converter of the probe type, owned by the caller; any other type is a
// programming error and makes none.
ZIVAInputStreamBinaryConverter* MakeInputStreamBinaryConverter(int probeType);
