// A growable array of bytes with an explicit growth policy.
#pragma once

#include <cstdint>

class GBuffer
{
public:
    explicit GBuffer(uint32_t initialReserve = 0);
    GBuffer(const void* bytes, uint32_t count);
    GBuffer(const GBuffer& other);
    virtual ~GBuffer();

    GBuffer& operator=(const GBuffer& other);
    GBuffer& operator+=(const GBuffer& other);
    bool operator==(const GBuffer& other) const;

    // Length 0, memory kept.
    void Clear() { mLength = 0; }
    // Frees the memory.
    void Release();
    void GrowReserveTo(uint32_t reserve);
    // The reserve to allocate for a request of n bytes.
    virtual uint32_t GetGrowthSize(uint32_t n);

    void SetData(const void* bytes, uint32_t count);
    void SetBuffer(const GBuffer& other);
    // Returns the new length; 0 (and nothing done) for a null pointer or no bytes.
    uint32_t Append(const void* bytes, uint32_t count);
    uint32_t AppendBuffer(const GBuffer& other);
    // Copies the first count bytes (at most the length) to *destination;
    // returns the number copied.
    uint32_t CopyTo(void** destination, uint32_t count) const;

    const unsigned char* GetData() const { return mData; }
    unsigned char* GetData() { return mData; }
    uint32_t GetLength() const { return mLength; }
    uint32_t GetReserve() const { return mReserve; }

private:
    uint32_t mLength = 0;
    uint32_t mReserve = 0;
    unsigned char* mData = nullptr;
};
