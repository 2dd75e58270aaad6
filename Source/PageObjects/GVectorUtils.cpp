/*
 * Writes the drawn items of an animated meter as tagged elements, reads them back and compares
 * them. On writing, a point or arrow opens its own element, has GMob write the common elements
 * inside it, then closes it. On reading, ReadFromFile gives the reader a callback that passes each
 * tag to ProcessTag, and the arrow's version handles its own two tags before falling back to
 * GMob's. Number pairs are split into words by the helpers at the top, so what WritePair joins
 * must stay separable there.
 */
#include "GVectorUtils.h"

#include "GColumn.h"
#include "GFileIO.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <cmath>
#include <sstream>

namespace
{
constexpr int kBlack = 46;
constexpr int kRed = 2;

// The first count words of a tag's content; a word that is missing or no
// number reads as NaN.
void ReadNumbers(const std::wstring& content, double* values, int count)
{
    std::wistringstream stream(content);
    for (int i = 0; i < count; ++i)
    {
        // A fresh word each pass is empty once the stream has run out, and it is still converted,
        // so every slot gets a value. Callers rely on this, as they pass uninitialised arrays.
        std::wstring word;
        stream >> word;
        values[i] = GTextUtils::ConvertStringToNumber(word);
    }
}

void ReadIntegers(const std::wstring& content, int* values, int count)
{
    std::wistringstream stream(content);
    for (int i = 0; i < count; ++i)
    {
        std::wstring word;
        stream >> word;
        values[i] = GTextUtils::ConvertStringToInteger(word);
    }
}

// A coordinate or scale from a document: a damaged number would reach the
// drawing as NaN or an infinity, so it keeps what was there.
void TakeNumber(double value, double& target)
{
    if (std::isfinite(value))
        target = GUtils::LimitMagnitude(value);
}

// The separator has to be whitespace, because ReadIntegers splits the pair again with >>.
void WritePair(std::wostream& stream, int tag, const std::wstring& first, const std::wstring& second)
{
    GFileIO::WriteTag(stream, tag, first + GTextUtils::GetStringByKey(L"ZUZI_SPACE") + second);
}
} // namespace

// --- GMob ---

GMob::~GMob() = default;

bool GMob::operator==(const GMob& other) const
{
    // The numbers are compared exactly, so a NaN coordinate makes an item unequal even to its own
    // copy. GArrow inherits this operator, so its scale and vectorDefined do not count.
    return fixedX == other.fixedX && fixedY == other.fixedY && x == other.x && y == other.y &&
           xColumnID == other.xColumnID && yColumnID == other.yColumnID && color.red == other.color.red &&
           color.green == other.color.green && color.blue == other.color.blue && name == other.name;
}

int GMob::GetNumberOfValues() const
{
    if (fixedX && fixedY)
        return -1;
    // With x fixed and yColumnID 7, column 7 decides. With neither fixed, the x column decides
    // even if the y column is longer.
    const int driving = fixedX ? yColumnID : xColumnID;
    // The cast gives null for an object that is not a column, so such an ID ends at -1 too.
    auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(driving));
    return column ? static_cast<int>(column->GetNumCells()) : -1;
}

void GMob::WriteToXDUDStream(std::wostream* stream) const
{
    if (!stream)
        return;
    using T = GFileIO::ETag;
    WritePair(*stream, T::kTagAnimatedMeterComponents, GTextUtils::ConvertIntToString(xColumnID),
              GTextUtils::ConvertIntToString(yColumnID));
    GFileIO::WriteTag(*stream, T::kTagAnimatedMeterColor, GFileIO::RGBColorToString(color));
    GFileIO::WriteTag(*stream, T::kTagAnimatedMeterName, name);
    WritePair(*stream, T::kTagAnimatedMeterFixedXandY, fixedX ? L"1" : L"0", fixedY ? L"1" : L"0");
    // Through the document's stream, which formats numbers for files.
    GFileIO::WriteStartTag(*stream, T::kTagAnimatedMeterXY, false);
    *stream << x << GTextUtils::GetStringByKey(L"ZUZI_SPACE") << y;
    GFileIO::WriteEndTag(*stream, T::kTagAnimatedMeterXY, false);
    GFileIO::WriteFlag(*stream, T::kTagAnimatedMeterHidden, hidden);
}

void GMob::ReadFromFile(GFileIO* reader)
{
    if (!GUtils::Assert(reader != nullptr, __FILE__, "GMob::ReadFromFile", __LINE__))
        return;
    // ProcessTag is not virtual in GMob, so this loop takes the common elements alone, even for a
    // derived object. That suffices for GPoint, which adds none; GArrow needs its own
    // ReadFromFile.
    reader->ReadObjectTags([&](int tag) { return GMob::ProcessTag(*reader, tag); });
}

bool GMob::ProcessTag(GFileIO& reader, int tag)
{
    using T = GFileIO::ETag;
    switch (tag)
    {
    case GFileIO::kEndTag:
        return true;
    case T::kTagAnimatedMeterComponents:
    {
        int ids[2];
        ReadIntegers(reader.GetTagContent(tag), ids, 2);
        xColumnID = ids[0];
        yColumnID = ids[1];
        return true;
    }
    case T::kTagAnimatedMeterColor:
        color = GFileIO::StringToRGBColor(reader.GetTagContent(tag));
        return true;
    case T::kTagAnimatedMeterName:
        name = reader.GetTagContent(tag);
        return true;
    case T::kTagAnimatedMeterFixedXandY:
    {
        int flags[2];
        ReadIntegers(reader.GetTagContent(tag), flags, 2);
        // Just the value 1 means fixed; a stored 2 reads as not fixed.
        fixedX = flags[0] == 1;
        fixedY = flags[1] == 1;
        return true;
    }
    case T::kTagAnimatedMeterXY:
    {
        double values[2];
        ReadNumbers(reader.GetTagContent(tag), values, 2);
        // Each coordinate is judged separately: for "abc 3", x keeps its old value and y is taken.
        TakeNumber(values[0], x);
        TakeNumber(values[1], y);
        return true;
    }
    case T::kTagAnimatedMeterHidden:
        hidden = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)) == 1;
        return true;
    default:
        // The tag's content has not been fetched at this point; false reports it as not handled.
        return false;
    }
}

// --- GPoint ---

GPoint::GPoint()
{
    name = L"P0";
    color = GXColor::GetStandardColor(kBlack);
}

GPoint::~GPoint() = default;

void GPoint::WriteToXDUDStream(std::wostream* stream) const
{
    if (!stream)
        return;
    GFileIO::WriteStartTag(*stream, GFileIO::kTagAnimatedMeterPoint, true);
    GMob::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(*stream, GFileIO::kTagAnimatedMeterPoint, true);
}

bool GPoint::ProcessTag(GFileIO& reader, int tag)
{
    return GMob::ProcessTag(reader, tag);
}

// --- GArrow ---

GArrow::GArrow()
{
    name = L"A";
    color = GXColor::GetStandardColor(kRed);
}

GArrow::~GArrow() = default;

void GArrow::WriteToXDUDStream(std::wostream* stream) const
{
    if (!stream)
        return;
    using T = GFileIO::ETag;
    GFileIO::WriteStartTag(*stream, T::kTagAnimatedMeterArrow, true);
    GMob::WriteToXDUDStream(stream);
    GFileIO::WriteDouble(*stream, T::kTagAnimateMeterScaleFactor, scale);
    GFileIO::WriteFlag(*stream, T::kTagAnimatedMeterVectorDefined, vectorDefined);
    GFileIO::WriteEndTag(*stream, T::kTagAnimatedMeterArrow, true);
}

bool GArrow::ProcessTag(GFileIO& reader, int tag)
{
    using T = GFileIO::ETag;
    switch (tag)
    {
    case T::kTagAnimateMeterScaleFactor:
        // An unreadable scale leaves the current one, which is 1 in a new arrow.
        TakeNumber(GTextUtils::ConvertStringToNumber(reader.GetTagContent(tag)), scale);
        return true;
    case T::kTagAnimatedMeterVectorDefined:
        vectorDefined = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)) == 1;
        return true;
    default:
        // The end tag also arrives here and is accepted by GMob.
        return GMob::ProcessTag(reader, tag);
    }
}

void GArrow::ReadFromFile(GFileIO* reader)
{
    if (!GUtils::Assert(reader != nullptr, __FILE__, "GArrow::ReadFromFile", __LINE__))
        return;
    reader->ReadObjectTags([&](int tag) { return GArrow::ProcessTag(*reader, tag); });
}
