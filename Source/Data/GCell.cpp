/*
 * Compares cells, stores them as little-endian records and orders them for sorting. WriteBinary
 * builds a record with AppendBinary, and ReadBinary takes it apart in the same field order, so the
 * two must change together. Both sort orders share one path: SortRank puts cells into classes, and
 * text or value is compared just between cells of the same class.
 */
#include "GCell.h"

#include "GTextUtils.h"

#include <cmath>
#include <cstring>

namespace
{
// Shifting instead of copying memory gives the lowest byte first on any machine: 0x0102 is written
// as 02 01 and six zero bytes.
void AppendUInt64(std::string& bytes, std::uint64_t value)
{
    for (int shift = 0; shift < 64; shift += 8)
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
}

std::uint64_t UInt64From(const unsigned char* bytes)
{
    std::uint64_t value = 0;
    // Starts at the last byte, the highest one, and pushes it up as the lower ones follow.
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}
} // namespace

GCell::~GCell() = default;

void GCell::ClearNumberText()
{
    if (kind != kText)
        text.clear();
}

bool GCell::operator==(const GCell& other) const
{
    const bool sameValue = value == other.value || (std::isnan(value) && std::isnan(other.value));
    // The text counts for numbers as well: two cells of value 2 differ if one of them carries a
    // cached rendering, unless ClearNumberText has removed it.
    return sameValue && text == other.text && state == other.state && kind == other.kind;
}

// --- The record of the auto-save companion file ---

void GCell::AppendUInt32(std::string& bytes, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
}

std::uint32_t GCell::UInt32From(const unsigned char* bytes)
{
    // The bytes are widened before the shift because a plain byte would be promoted to signed int,
    // where a top byte of 0x80 or more does not fit after shifting by 24.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// "A" gives the bytes 41 00 00 00. The zero unit is the end mark for ReadBinary, as no length is
// stored.
void GCell::AppendBinaryText(std::string& bytes, const std::wstring& text)
{
    for (char16_t unit : GTextUtils::ConvertWideToUTF16(text))
    {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    bytes.append(2, '\0');
}

void GCell::AppendBinary(std::string& bytes, std::int32_t state, std::int32_t kind, double value,
                         const std::wstring& text)
{
    AppendUInt32(bytes, static_cast<std::uint32_t>(state));
    AppendUInt32(bytes, static_cast<std::uint32_t>(kind));
    // A number's record has 16 bytes; a text's has 8, two for each unit and two for the end, so
    // "ab" takes 14.
    if (kind == kNumber)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        AppendUInt64(bytes, bits);
    }
    else if (kind == kText)
        AppendBinaryText(bytes, text);
}

bool GCell::WriteBinary(std::FILE* file) const
{
    std::string bytes;
    AppendBinary(bytes, state, kind, value, text);
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// Fields the record does not hold keep their old content. After a failed read the cell may be
// partly overwritten, for example with the new state and kind but the old value.
bool GCell::ReadBinary(std::FILE* file)
{
    unsigned char header[8];
    if (std::fread(header, 1, sizeof header, file) != sizeof header)
        return false;
    state = static_cast<std::int32_t>(UInt32From(header));
    kind = static_cast<std::int32_t>(UInt32From(header + 4));
    if (kind == kNumber)
    {
        unsigned char payload[8];
        if (std::fread(payload, 1, sizeof payload, file) != sizeof payload)
            return false;
        const std::uint64_t bits = UInt64From(payload);
        std::memcpy(&value, &bits, sizeof value);
        return true;
    }
    if (kind != kText)
        return true;
    text.clear();
    std::u16string units;
    for (;;)
    {
        unsigned char unit[2];
        if (std::fread(unit, 1, sizeof unit, file) != sizeof unit)
            return false;
        const auto code = static_cast<char16_t>(unit[0] | unit[1] << 8);
        if (code == 0)
            break;
        units.push_back(code);
    }
    // Converted as a whole at the end, because a character outside the basic plane takes two units
    // that belong together.
    text = GTextUtils::ConvertUTF16ToWide(units);
    return true;
}

// Ascending ranks are text 0, number 1, NaN 2; descending ranks are number 0, NaN 1, text 2. Blank
// cells take 3, or 4 with NaN, in both orders, whatever their kind.
int GCell::SortRank(double value, std::int32_t state, std::int32_t kind, bool ascending)
{
    const bool nan = std::isnan(value);
    if (state != kValid && state != kStruckOut)
        return nan ? 4 : 3;
    // Only a damaged file brings a kind that is neither: it sorts as a number.
    if (kind == kText)
        return ascending ? 0 : 2;
    const int number = ascending ? 1 : 0;
    return nan ? number + 1 : number;
}

namespace
{
// Ascending, the cells 3, "a", NaN, "b" come out as "b", "a", 3, NaN; descending as 3, NaN, "a",
// "b". Blank cells of kind text are compared by value, since their rank is not the text rank.
bool Precedes(const GCell& a, const GCell& b, bool ascending)
{
    const int rankA = GCell::SortRank(a.value, a.state, a.kind, ascending);
    const int rankB = GCell::SortRank(b.value, b.state, b.kind, ascending);
    if (rankA != rankB)
        return rankA < rankB;
    if (GCell::IsTextRank(rankA, ascending))
        return GCell::PrecedesInRank(a.text, b.text, ascending);
    return GCell::PrecedesInRank(a.value, b.value, ascending);
}
} // namespace

bool GCell::LessAscending(const GCell& other) const
{
    return Precedes(*this, other, true);
}

bool GCell::LessDescending(const GCell& other) const
{
    return Precedes(*this, other, false);
}
