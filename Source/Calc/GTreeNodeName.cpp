/*
 * Keeps a short text inside the object and a longer one in a block of its own, the last byte
 * telling which layout holds. Both assignments build a temporary through Set and pass its bytes to
 * Adopt. HeapData and HeapSize read back what Set packed for a long text.
 */
#include "GTreeNodeName.h"

#include <cstring>
#include <stdexcept>

GTreeNodeName& GTreeNodeName::operator=(const GTreeNodeName& other)
{
    if (this != &other)
    {
        GTreeNodeName taken(other);
        Adopt(taken);
    }
    return *this;
}

GTreeNodeName& GTreeNodeName::operator=(const std::string& text)
{
    GTreeNodeName taken(text);
    Adopt(taken);
    return *this;
}

void GTreeNodeName::Adopt(GTreeNodeName& taken)
{
    Clear();
    std::memcpy(mBytes, taken.mBytes, sizeof(mBytes));
    // Both objects now hold the same address; without this the temporary's destructor would delete
    // the block just taken over.
    taken.mBytes[kFlagByte] = 0;
}

const char* GTreeNodeName::HeapData() const
{
    const char* data = nullptr;
    std::memcpy(&data, mBytes, sizeof(data));
    return data;
}

std::size_t GTreeNodeName::HeapSize() const
{
    std::uint32_t size = 0;
    std::memcpy(&size, mBytes + sizeof(char*), sizeof(size));
    return size;
}

void GTreeNodeName::Set(std::string_view text)
{
    // 15 bytes stay inline with 15 in the last byte; 16 bytes go to the heap with 0xFF there,
    // which no inline length reaches.
    if (text.size() <= kInlineBytes)
    {
        std::memcpy(mBytes, text.data(), text.size());
        mBytes[kFlagByte] = static_cast<char>(text.size());
        return;
    }
    if (text.size() > UINT32_MAX)
        throw std::length_error("a node's text of 4 GB or more");
    char* data = new char[text.size()];
    std::memcpy(data, text.data(), text.size());
    const auto size = static_cast<std::uint32_t>(text.size());
    std::memcpy(mBytes, &data, sizeof(data));
    std::memcpy(mBytes + sizeof(char*), &size, sizeof(size));
    mBytes[kFlagByte] = static_cast<char>(kOnHeap);
}

void GTreeNodeName::Clear()
{
    if (OnHeap())
        delete[] HeapData();
    mBytes[kFlagByte] = 0;
}
