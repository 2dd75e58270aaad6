#include "GTextUtils.h"

#include "GCodecvtUTF8.h"

std::wstring GTextUtils::ConvertNarrowToWide(const std::string& text)
{
    return GCodecvtUTF8::UTF8ToWide(text);
}

std::string GTextUtils::ConvertWideToNarrow(const std::wstring& text)
{
    return GCodecvtUTF8::WideToUTF8(text);
}
