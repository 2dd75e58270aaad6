#include "GFileIO.h"

namespace
{
// Only the tag that the file references look for is known so far.
std::wstring NameOf(int tag)
{
    return tag == 292 ? L"QTAbsolutePath" : L"";
}
} // namespace

std::wstring GFileIO::FormatStartTag(int tag)
{
    return L"<" + NameOf(tag) + L">";
}

std::wstring GFileIO::FormatEndTag(int tag)
{
    return L"</" + NameOf(tag) + L">";
}
