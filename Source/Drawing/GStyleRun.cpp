#include "GStyleRun.h"

#include "GFileIO.h"
#include "GTextUtils.h"

#include <cmath>

void GStyleRun::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    using T = GFileIO::ETag;
    const std::wstring space = GTextUtils::GetStringByKey(L"ZUZI_SPACE");
    GFileIO::WriteStartTag(stream, T::kTagStyleRun, true);
    GFileIO::WriteTag(stream, T::kTagStart, space + GTextUtils::ConvertUnsignedToString(start) + space);
    GFileIO::WriteTag(stream, T::kTagEnd, space + GTextUtils::ConvertUnsignedToString(end) + space);
    fontSpec.WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, T::kTagStyleRun, true);
}

bool GStyleRun::ProcessTag(GFileIO& reader, int tag)
{
    using T = GFileIO::ETag;
    // Written unsigned; a text that is not a number reads as 0. A negative
    // or too large position (a damaged file) reads as the largest one, so
    // that the run never starts inside the text and its owner drops it.
    auto position = [&]
    {
        const double value = GTextUtils::ConvertStringToNumber(reader.GetTagContent(tag));
        if (std::isnan(value))
            return 0u;
        return value >= 0.0 && value <= 4294967295.0 ? static_cast<std::uint32_t>(value) : kNoPosition;
    };
    switch (tag)
    {
    case GFileIO::kEndTag:
        return true;
    case T::kTagStart:
        start = position();
        return true;
    case T::kTagEnd:
        end = position();
        return true;
    case T::kTagFont:
        fontSpec.ReadFromFile(reader);
        return true;
    default:
        return false;
    }
}

bool operator==(const GStyleRun& a, const GStyleRun& b)
{
    return a.start == b.start && a.end == b.end && a.fontSpec == b.fontSpec;
}

bool operator!=(const GStyleRun& a, const GStyleRun& b)
{
    return !(a == b);
}
