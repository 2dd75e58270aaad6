// GTreeNodeName: the narrow UTF-8 text of a GTreeNode (a coefficient's or
// variable's name, a column reference, a constant reference). Almost every
// such text is a few characters long, so up to 15 bytes are kept in the
// object itself and only a longer text has a block of its own; at 16 bytes
// it lets a node fit one cache line, where a std::string would take 32.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class GTreeNodeName
{
public:
    GTreeNodeName() { mBytes[kFlagByte] = 0; }
    GTreeNodeName(const std::string& text) { Set(text); }
    GTreeNodeName(const GTreeNodeName& other) { Set(other.View()); }
    GTreeNodeName& operator=(const GTreeNodeName& other);
    GTreeNodeName& operator=(const std::string& text);
    ~GTreeNodeName() { Clear(); }

    std::size_t size() const { return OnHeap() ? HeapSize() : static_cast<unsigned char>(mBytes[kFlagByte]); }
    bool empty() const { return size() == 0; }
    char operator[](std::size_t index) const { return Data()[index]; }
    std::string substr(std::size_t position, std::size_t count = std::string::npos) const
    {
        return std::string(View().substr(position, count));
    }
    std::string_view View() const { return std::string_view(Data(), size()); }
    operator std::string() const { return std::string(View()); }

private:
    static constexpr std::size_t kInlineBytes = 15;
    // The last byte: an inline text's length, or kOnHeap.
    static constexpr std::size_t kFlagByte = 15;
    static constexpr unsigned char kOnHeap = 0xFF;

    bool OnHeap() const { return static_cast<unsigned char>(mBytes[kFlagByte]) == kOnHeap; }
    const char* Data() const { return OnHeap() ? HeapData() : mBytes; }
    const char* HeapData() const;
    std::size_t HeapSize() const;
    // Takes the text, the object holding nothing of its own.
    void Set(std::string_view text);
    void Clear();
    // Takes over the text of a name made aside (which then holds nothing):
    // an assignment whose allocation fails leaves the name as it was.
    void Adopt(GTreeNodeName& taken);

    // Inline: the text and, last, its length. On the heap: the block's
    // address, then its length as 32 bits, then kOnHeap last.
    char mBytes[16];
};
