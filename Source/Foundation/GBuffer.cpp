/*
 * Owns one heap block of bytes and tracks how many are reserved and how many are in use.
 * Constructors, assignments and appends end in SetData or Append, which reserve room through
 * GrowReserveTo and then copy. Growth can fail without an exception, so both compare mReserve with
 * the size they need before writing.
 */
#include "GBuffer.h"

#include "GUtils.h"

#include <cstdlib>
#include <cstring>

GBuffer::GBuffer(uint32_t initialReserve)
{
    // A reserve of 0 allocates nothing, so mData stays null until the first bytes arrive.
    GrowReserveTo(initialReserve);
}

GBuffer::GBuffer(const void* bytes, uint32_t count)
{
    SetData(bytes, count);
}

GBuffer::GBuffer(const GBuffer& other)
{
    SetBuffer(other);
}

GBuffer::~GBuffer()
{
    Release();
}

GBuffer& GBuffer::operator=(const GBuffer& other)
{
    if (this != &other)
        SetBuffer(other);
    return *this;
}

GBuffer& GBuffer::operator+=(const GBuffer& other)
{
    if (this != &other)
        AppendBuffer(other);
    return *this;
}

bool GBuffer::operator==(const GBuffer& other) const
{
    // The reserve plays no part in equality, and memcmp is skipped for empty buffers because their
    // data pointers may be null.
    return mLength == other.mLength && (mLength == 0 || std::memcmp(mData, other.mData, mLength) == 0);
}

void GBuffer::Release()
{
    std::free(mData);
    mData = nullptr;
    mReserve = 0;
    mLength = 0;
}

void GBuffer::GrowReserveTo(uint32_t reserve)
{
    if (mReserve >= reserve)
        return;
    const uint32_t newReserve = GetGrowthSize(reserve);
    // On failure realloc leaves the old block alive, so the members keep describing it and the
    // contents survive.
    void* block = std::realloc(mData, newReserve);
    if (!GUtils::Assert(block != nullptr, __FILE__, "GBuffer::GrowReserveTo", __LINE__))
        return;
    mData = static_cast<unsigned char*>(block);
    mReserve = newReserve;
}

uint32_t GBuffer::GetGrowthSize(uint32_t n)
{
    // Doubles from 256 up to 2^31, so 300 bytes reserve 512; a larger request gets exactly n, as
    // another doubling would wrap to 0.
    uint32_t size = 256;
    for (int doublings = 0; doublings <= 23; ++doublings, size *= 2)
        if (size >= n)
            return size;
    return n;
}

void GBuffer::SetData(const void* bytes, uint32_t count)
{
    if (!bytes && count > 0)
        return;
    const unsigned char* source = static_cast<const unsigned char*>(bytes);
    // Bytes from our own block stay valid across a reallocation only by offset.
    const bool own = mData && source >= mData && source < mData + mReserve;
    const size_t offset = own ? static_cast<size_t>(source - mData) : 0;
    GrowReserveTo(count);
    if (mReserve < count)
        return;
    // The source may overlap the start of the block, hence memmove.
    if (count > 0)
        std::memmove(mData, own ? mData + offset : source, count);
    mLength = count;
}

void GBuffer::SetBuffer(const GBuffer& other)
{
    SetData(other.mData, other.mLength);
}

uint32_t GBuffer::Append(const void* bytes, uint32_t count)
{
    if (!bytes || count == 0)
        return 0;
    // Keeps the 32-bit sum below from wrapping to a small reserve that the copy would overrun.
    if (!GUtils::Assert(count <= UINT32_MAX - mLength, __FILE__, "GBuffer::Append", __LINE__))
        return 0;
    const unsigned char* source = static_cast<const unsigned char*>(bytes);
    const bool own = mData && source >= mData && source < mData + mReserve;
    const size_t offset = own ? static_cast<size_t>(source - mData) : 0;
    GrowReserveTo(mLength + count);
    if (mReserve < mLength + count)
        return 0;
    std::memmove(mData + mLength, own ? mData + offset : source, count);
    mLength += count;
    return mLength;
}

uint32_t GBuffer::AppendBuffer(const GBuffer& other)
{
    return Append(other.mData, other.mLength);
}

uint32_t GBuffer::CopyTo(void** destination, uint32_t count) const
{
    // The caller supplies the memory; *destination is read but not advanced.
    if (!destination || !*destination || count == 0)
        return 0;
    // Never read past the bytes in use.
    if (count > mLength)
        count = mLength;
    if (count > 0)
        std::memcpy(*destination, mData, count);
    return count;
}
