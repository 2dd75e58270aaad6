#include "ZIVATarvikTextInputStream.h"

#include "GUtils.h"
#include "Tarvik.h"

#include <algorithm>

ZIVATarvikTextInputStream::ZIVATarvikTextInputStream(ZIVASource* source) : ZIVAInputStream(source) {}

ZIVATarvikTextInputStream::~ZIVATarvikTextInputStream() = default;

int ZIVATarvikTextInputStream::ProcessNextRecord(std::vector<double>& values)
{
    values.clear();
    if (GetNumBlocks() <= 0)
        return 0;
    char* text = reinterpret_cast<char*>(GetStartOfData());
    char* block = Tarvik::FindStartOfBlock(text);
    if (!block)
    {
        EmptyBuffer();
        return 0;
    }
    char* end = Tarvik::ParseFirstFullBlock(block, values);
    if (end == block)
    {
        // The block did not parse to its closing brace: it is passed over
        // whole, or the search below would find it again on every call.
        values.clear();
        end = Tarvik::FindFullBlockEnd(block);
        if (!end)
        {
            EmptyBuffer();
            return 0;
        }
    }
    if (char* next = Tarvik::FindStartOfBlock(end))
        SetStartOfDataPointer(reinterpret_cast<unsigned char*>(next), 1);
    else
        EmptyBuffer();
    return static_cast<int>(values.size());
}

int ZIVATarvikTextInputStream::CountBlocks()
{
    return Tarvik::CountFullBlocksAvailable(reinterpret_cast<const char*>(GetStartOfData()));
}

int ZIVATarvikTextInputStream::FilterInput(unsigned char* bytes, int count)
{
    return static_cast<int>(std::remove(bytes, bytes + count, static_cast<unsigned char>(0)) - bytes);
}
