/*
 * Converts vectors and lists to and from blank-separated text, and works on lists of object IDs
 * and strings. The written form normally starts with a count; the Append helpers produce it, and
 * IntegerReader takes the integer forms apart again, stopping quietly at the first damaged item
 * and keeping what came before. ID functions look objects up through GStdObject, so their results
 * depend on which objects exist at the time of the call. The remaining functions handle ASCII
 * case, hexadecimal text, file reading, a few settings and identifiers drawn from one random
 * generator that is shared under a lock.
 */
#include "GUtils.h"

#include "GFileRef.h"
#include "GQZTStream.h"
#include "GStdObject.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <random>

// --- Vectors, ID lists and small texts ---

namespace
{
// Compared with the type numbers that GStdObject reports, so they have to stay equal to those.
const int kDataSetType = 65;
const int kFunctionModelType = 67;
const int kColumnType = 68;

// Reads integers one after another the way a classic-locale stream does:
// white space skipped, an optional sign, decimal digits. A minus sign before
// an unsigned value wraps it, as stream extraction does.
class IntegerReader
{
public:
    // Keeps bare pointers into the text, which must therefore stay alive and unchanged while the
    // reader is in use.
    explicit IntegerReader(const std::wstring& text) : mNext(text.data()), mEnd(text.data() + text.size()) {}

    // False at the end, at anything that is not a number and for values
    // outside 32 bits; the reader then stays where it is.
    bool ReadUnsigned(std::uint32_t& value)
    {
        bool negative = false;
        std::uint64_t magnitude = 0;
        if (!ReadMagnitude(negative, magnitude) || magnitude > std::numeric_limits<std::uint32_t>::max())
            return false;
        // Wrapping turns "-1" into 4294967295. Cast back to int by the callers that read IDs, this
        // is -1 again, so either spelling gives the same ID.
        value = static_cast<std::uint32_t>(negative ? 0 - magnitude : magnitude);
        return true;
    }
    bool ReadSigned(std::int32_t& value)
    {
        bool negative = false;
        std::uint64_t magnitude = 0;
        if (!ReadMagnitude(negative, magnitude))
            return false;
        // The magnitude has at most 32 bits here, so negating it as a 64-bit number cannot
        // overflow.
        const std::int64_t signedValue =
            negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
        if (signedValue < std::numeric_limits<std::int32_t>::min() ||
            signedValue > std::numeric_limits<std::int32_t>::max())
            return false;
        value = static_cast<std::int32_t>(signedValue);
        return true;
    }
    // A count: never used to reserve memory, only to end the reading. A
    // count with a minus sign is damage, not four billion: it reads nothing.
    std::uint32_t ReadCount()
    {
        bool negative = false;
        std::uint64_t magnitude = 0;
        // Zero makes the callers' loops end at once, so an unreadable count yields an empty
        // result. A count larger than the number of values does no harm either: reading ends with
        // the text.
        if (!ReadMagnitude(negative, magnitude) || negative || magnitude > std::numeric_limits<std::uint32_t>::max())
            return 0;
        return static_cast<std::uint32_t>(magnitude);
    }

private:
    static bool IsSpace(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }
    static bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

    bool ReadMagnitude(bool& negative, std::uint64_t& magnitude)
    {
        // Works on a copy of the position, so a text rejected in this function leaves the reader
        // where it was.
        const wchar_t* p = mNext;
        while (p != mEnd && IsSpace(*p))
            ++p;
        negative = false;
        if (p != mEnd && (*p == L'+' || *p == L'-'))
            negative = *p++ == L'-';
        if (p == mEnd || !IsDigit(*p))
            return false;
        magnitude = 0;
        for (; p != mEnd && IsDigit(*p); ++p)
        {
            magnitude = magnitude * 10 + static_cast<std::uint64_t>(*p - L'0');
            // Checked after each digit, so even an endless run of digits cannot overflow the
            // 64-bit magnitude.
            if (magnitude > std::numeric_limits<std::uint32_t>::max())
                return false;
        }
        mNext = p;
        return true;
    }

    const wchar_t* mNext;
    const wchar_t* mEnd;
};

// The blank follows the number instead of standing between two, so pieces can be appended without
// checking whether they come first.
void AppendUnsigned(std::wstring& text, std::uint32_t value)
{
    text += std::to_wstring(value);
    text += L' ';
}

void AppendSigned(std::wstring& text, std::int32_t value)
{
    text += std::to_wstring(value);
    text += L' ';
}

// The shortest text that reads back as the same double, with the exponent of
// at least three digits that every number of a document has; independent of
// the locale.
void AppendDouble(std::wstring& text, double value)
{
    char buffer[64];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    for (const char* p = buffer; p != result.ptr; ++p)
    {
        text.push_back(static_cast<wchar_t>(*p));
        if (*p == 'e')
        {
            text.push_back(static_cast<wchar_t>(*++p)); // the sign
            // Pads the exponent to three digits: 1e+22 is written as 1e+022, while 1e+100 stays as
            // it is. p stands on the sign here, so the digits begin one further on.
            for (std::ptrdiff_t digits = result.ptr - (p + 1); digits < 3; ++digits)
                text.push_back(L'0');
        }
    }
    text += L' ';
}

// A linear search, which lets the callers keep the order of their lists. Their cost grows with the
// product of both lengths.
bool IsIn(const std::vector<int>& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool IsIn(const std::vector<std::wstring>& texts, const std::wstring& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}
} // namespace

// Takes a copy, so sorting leaves the caller's vector alone. The IDs 3 and 1, sorted and with the
// count, give "2 1 3 "; a negative ID is written as its unsigned 32-bit value.
std::wstring GUtils::ConvertIntVectorToString(std::vector<int> ids, bool writeCount, bool sort)
{
    if (sort)
        std::sort(ids.begin(), ids.end());
    std::wstring text;
    if (writeCount)
        AppendUnsigned(text, static_cast<std::uint32_t>(ids.size()));
    for (int id : ids)
        AppendUnsigned(text, static_cast<std::uint32_t>(id));
    return text;
}

std::wstring GUtils::ConvertUnsignedVectorToString(const std::vector<unsigned>& values)
{
    std::wstring text;
    AppendUnsigned(text, static_cast<std::uint32_t>(values.size()));
    for (unsigned value : values)
        AppendUnsigned(text, value);
    return text;
}

// Expects the count in front, so a text written without it would have its first ID taken for the
// count. "3 5 7" gives 5 and 7, as the text ends before the count is used up.
std::vector<int> GUtils::ConvertStringToIntVector(const std::wstring& text)
{
    std::vector<int> ids;
    IntegerReader reader(text);
    std::uint32_t value = 0;
    for (std::uint32_t count = reader.ReadCount(); count > 0 && reader.ReadUnsigned(value); --count)
        ids.push_back(static_cast<int>(value));
    return ids;
}

std::vector<unsigned> GUtils::ConvertStringToUnsignedVector(const std::wstring& text)
{
    std::vector<unsigned> values;
    IntegerReader reader(text);
    std::uint32_t value = 0;
    for (std::uint32_t count = reader.ReadCount(); count > 0 && reader.ReadUnsigned(value); --count)
        values.push_back(value);
    return values;
}

// Keeps the order of the list and writes the count, as ConvertStringToIntList needs.
std::wstring GUtils::ConvertIntListToString(const std::list<int>& ids)
{
    return ConvertIntVectorToString(ConvertIntListToVector(ids), true, false);
}

std::list<int> GUtils::ConvertStringToIntList(const std::wstring& text)
{
    return ConvertIntVectorToList(ConvertStringToIntVector(text));
}

// Writes -5 as "-5", where ConvertIntVectorToString would write 4294967291.
// ConvertStringToSignedIntVector rejects that larger number, so each format needs its own reader.
std::wstring GUtils::ConvertSignedIntVectorToString(const std::vector<int>& values)
{
    std::wstring text;
    AppendUnsigned(text, static_cast<std::uint32_t>(values.size()));
    for (int value : values)
        AppendSigned(text, value);
    return text;
}

std::vector<int> GUtils::ConvertStringToSignedIntVector(const std::wstring& text)
{
    std::vector<int> values;
    IntegerReader reader(text);
    std::int32_t value = 0;
    for (std::uint32_t count = reader.ReadCount(); count > 0 && reader.ReadSigned(value); --count)
        values.push_back(value);
    return values;
}

std::wstring GUtils::ConvertIntPairVectorToString(const std::vector<std::pair<int, int>>& pairs)
{
    std::wstring text;
    AppendUnsigned(text, static_cast<std::uint32_t>(pairs.size()));
    // The leading count is the number of pairs, not of integers: (1, 2) and (3, 4) give "2 1 2 3 4
    // ".
    for (const auto& [first, second] : pairs)
    {
        AppendUnsigned(text, static_cast<std::uint32_t>(first));
        AppendUnsigned(text, static_cast<std::uint32_t>(second));
    }
    return text;
}

std::vector<std::pair<int, int>> GUtils::ConvertStringToIntPairVector(const std::wstring& text)
{
    std::vector<std::pair<int, int>> pairs;
    IntegerReader reader(text);
    std::uint32_t first = 0, second = 0;
    // A pair is stored only when both halves were read, so "2 1 2 3" gives just (1, 2).
    for (std::uint32_t count = reader.ReadCount();
         count > 0 && reader.ReadUnsigned(first) && reader.ReadUnsigned(second); --count)
        pairs.emplace_back(static_cast<int>(first), static_cast<int>(second));
    return pairs;
}

std::wstring GUtils::ConvertBoolVectorToString(const std::vector<bool>& values)
{
    std::wstring text;
    AppendUnsigned(text, static_cast<std::uint32_t>(values.size()));
    for (bool value : values)
        text += value ? L"1 " : L"0 ";
    return text;
}

// Any other number ends the reading: "3 1 2 0" gives a single true, and the 0 after the 2 is not
// reached.
std::vector<bool> GUtils::ConvertStringToBoolVector(const std::wstring& text)
{
    std::vector<bool> values;
    IntegerReader reader(text);
    std::int32_t value = 0;
    // Like stream extraction of a bool: only 0 and 1 are booleans.
    for (std::uint32_t count = reader.ReadCount();
         count > 0 && reader.ReadSigned(value) && (value == 0 || value == 1); --count)
        values.push_back(value == 1);
    return values;
}

std::wstring GUtils::ConvertDoubleVectorToString(const std::vector<double>& values, bool writeCount)
{
    std::wstring text;
    if (writeCount)
        AppendUnsigned(text, static_cast<std::uint32_t>(values.size()));
    for (double value : values)
    {
        // Infinities share the text of NaN, so they come back as NaN when the text is read.
        if (std::isfinite(value))
            AppendDouble(text, value);
        else
            text += L"NAN ";
    }
    return text;
}

std::vector<double> GUtils::ConvertStringToDoubleVector(const std::wstring& text)
{
    static const wchar_t* const kSeparators = L" ;";
    std::vector<double> values;
    size_t position = text.find_first_not_of(kSeparators);
    bool countToken = true;
    while (position != std::wstring::npos && position < text.size())
    {
        // Only a blank ends a token, while semicolons are skipped just between tokens. "4;5" thus
        // stays one token here, unlike in SplitString.
        const size_t blank = text.find(L' ', position);
        const std::wstring token =
            text.substr(position, blank == std::wstring::npos ? blank : blank - position);
        // The run of blanks and semicolons after the token ends the text when
        // nothing follows it: trailing blanks are no values.
        position = blank == std::wstring::npos ? blank : text.find_first_not_of(kSeparators, blank + 1);
        // The first token is dropped without being checked against the number of values, so the
        // text must have been written with its count. "2 1.5 NAN " gives 1.5 and NaN.
        if (countToken)
        {
            countToken = false;
            continue;
        }
        values.push_back(token == L"NAN" ? std::numeric_limits<double>::quiet_NaN()
                                         : GTextUtils::ConvertStringToNumber(token));
    }
    return values;
}

std::vector<double> GUtils::SplitString(const std::wstring& text)
{
    static const wchar_t* const kSeparators = L" ;";
    std::vector<double> values;
    if (text.find_first_of(kSeparators) == std::wstring::npos)
        return values;
    bool countPiece = true;
    size_t position = text.find_first_not_of(kSeparators);
    while (position != std::wstring::npos)
    {
        // Blanks and semicolons separate alike, and a run of them counts as one: "3;;1 2" gives 1
        // and 2, the leading 3 being skipped as the count.
        const size_t end = text.find_first_of(kSeparators, position);
        const std::wstring piece = text.substr(position, end == std::wstring::npos ? end : end - position);
        position = end == std::wstring::npos ? end : text.find_first_not_of(kSeparators, end);
        if (countPiece)
        {
            countPiece = false;
            continue;
        }
        values.push_back(GTextUtils::ConvertStringToNumber(piece));
    }
    return values;
}

std::vector<int> GUtils::ConvertIntListToVector(const std::list<int>& ids)
{
    return std::vector<int>(ids.begin(), ids.end());
}

std::list<int> GUtils::ConvertIntVectorToList(const std::vector<int>& ids)
{
    return std::list<int>(ids.begin(), ids.end());
}

// Replaces a data set by its columns and function models, keeps those two types when listed
// directly and drops the rest. A null pointer gives an empty result.
std::vector<int> GUtils::GetColumnIDsFromObjectIDs(const std::vector<int>* ids)
{
    std::vector<int> columns;
    if (!ids)
        return columns;
    auto add = [&columns](int id)
    {
        // A column may be listed both by itself and through its data set; it keeps the place where
        // it first appeared. If data set 9 holds 4 and 5, the IDs 5 and 9 give 5, 4.
        if (!IsIn(columns, id))
            columns.push_back(id);
    };
    for (int id : *ids)
    {
        const int type = GStdObject::GetTypeFromID(id);
        if (type == kDataSetType)
        {
            // The data set's children in their order.
            for (int child : GStdObject::GetObjectPtrFromID(id)->GetChildIDVector())
            {
                const int childType = GStdObject::GetTypeFromID(child);
                if (childType == kColumnType || childType == kFunctionModelType)
                    add(child);
            }
        }
        else if (type == kColumnType || type == kFunctionModelType)
            add(id);
    }
    return columns;
}

// The first occurrence decides the position: 3, 1, 3 gives 3, 1.
std::vector<int> GUtils::RemoveDuplicateIDs(const std::vector<int>& ids)
{
    std::vector<int> unique;
    for (int id : ids)
        if (!IsIn(unique, id))
            unique.push_back(id);
    return unique;
}

std::list<int> GUtils::RemoveInvalidIDs(std::list<int> ids)
{
    ids.remove_if([](int id) { return GStdObject::GetObjectPtrFromID(id) == nullptr; });
    // unique() removes only neighbouring duplicates, so the sort has to come first. As a result
    // the IDs come back in ascending order, not in the order given.
    ids.sort();
    ids.unique();
    return ids;
}

std::vector<int> GUtils::RemoveInvalidIDs(const std::vector<int>& ids)
{
    return ConvertIntListToVector(RemoveInvalidIDs(ConvertIntVectorToList(ids)));
}

// The result follows the order of a and holds an ID once, however often it occurs in either input.
std::vector<int> GUtils::IntersectIDs(const std::vector<int>& a, const std::vector<int>& b)
{
    std::vector<int> common;
    for (int id : a)
        if (IsIn(b, id) && !IsIn(common, id))
            common.push_back(id);
    return common;
}

// True when no two different columns share a parent; an empty list passes as well. IDs that are
// not columns, or have no parent, are ignored.
bool GUtils::AreColumnsInDifferentDataSets(const std::vector<int>& ids)
{
    std::vector<std::pair<const GStdObject*, int>> parents; // (parent, column ID)
    for (int id : ids)
    {
        const GStdObject* column = GStdObject::GetObjectPtrFromID(id);
        if (!column || column->GetType() != kColumnType || !column->GetParent())
            continue;
        // The ID is stored beside the parent so that the same column listed twice does not count
        // as two columns of one data set.
        for (const auto& [parent, other] : parents)
            if (parent == column->GetParent() && other != id)
                return false;
        parents.emplace_back(column->GetParent(), id);
    }
    return true;
}

// Returns what the second vector has and the first lacks. Order and repetitions of the second are
// kept.
std::vector<std::wstring> GUtils::GetStringsNotInFirst(const std::vector<std::wstring>& first,
                                                       const std::vector<std::wstring>& second)
{
    std::vector<std::wstring> missing;
    for (const std::wstring& text : second)
        if (!IsIn(first, text))
            missing.push_back(text);
    return missing;
}

std::vector<std::wstring> GUtils::GetStringsInBoth(const std::vector<std::wstring>& first,
                                                   const std::vector<std::wstring>& second)
{
    std::vector<std::wstring> both;
    for (const std::wstring& text : first)
        if (IsIn(second, text))
            both.push_back(text);
    return both;
}

std::vector<std::wstring> GUtils::SubtractStringVectors(const std::vector<std::wstring>& first,
                                                        const std::vector<std::wstring>& second)
{
    // The arguments are swapped on purpose, since the called function subtracts its first
    // argument: a, b, c minus b gives a, c.
    return GetStringsNotInFirst(second, first);
}

// Adds a string once for each matching pair: one "x" in a and two in b give "x" twice, where
// GetStringsInBoth gives it once.
std::vector<std::wstring> GUtils::GetCommonStrings(const std::vector<std::wstring>& a,
                                                   const std::vector<std::wstring>& b)
{
    std::vector<std::wstring> common;
    for (const std::wstring& text : a)
        for (const std::wstring& other : b)
            if (other == text)
                common.push_back(text);
    return common;
}

std::vector<std::wstring> GUtils::RemoveDuplicateStrings(const std::vector<std::wstring>& texts)
{
    std::vector<std::wstring> unique;
    for (const std::wstring& text : texts)
        if (!IsIn(unique, text))
            unique.push_back(text);
    return unique;
}

void GUtils::ConvertStringListToVector(const std::list<std::wstring>& texts, std::vector<std::wstring>& out)
{
    out.assign(texts.begin(), texts.end());
}

std::wstring GUtils::ConvertToLowercase(std::wstring text)
{
    // Changes only the letters A to Z, whatever the locale; accented capitals stay as they are.
    for (wchar_t& c : text)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return text;
}

std::string GUtils::ConvertToLowercase(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::wstring GUtils::ConvertBytesToHexString(const unsigned char* bytes, int count)
{
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring text;
    if (!bytes || count <= 0)
        return text;
    text.reserve(static_cast<size_t>(count) * 2);
    for (int i = 0; i < count; ++i)
    {
        // The high half of the byte comes first, so 0x4F becomes "4F" and a byte below 16 keeps
        // its leading zero.
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0F];
    }
    return text;
}

bool GUtils::ReadFileIntoString(const std::wstring& path, std::wstring* out)
{
    if (!Assert(out != nullptr, __FILE__, "GUtils::ReadFileIntoString", __LINE__))
        return false;
    GFileRef file(path, 0);
    file.SetTextEncoding(1); // UTF-8
    if (file.IsDirectory())
        return false;
    file.OSOpenFStream(GFileRef::kIn | GFileRef::kBinary, false);
    if (!file.IsFStreamOpen())
        return false;
    // Cleared only once the file is open, so a failed call leaves the caller's text untouched.
    out->clear();
    GQZTStream& stream = *file.GetStream();
    // A leading byte-order mark is recognised, not read as a character.
    stream.GetStreambuf()->SetMarkState(0);
    // The character is held as int_type so that the end-of-file value stays distinct from the
    // characters; the cast to wchar_t comes after that test.
    for (std::wistream::int_type c = stream.get(); c != std::wistream::traits_type::eof(); c = stream.get())
        out->push_back(static_cast<wchar_t>(c));
    file.CloseFStream();
    return true;
}

bool GUtils::NeedsUnicodeFont(wchar_t character)
{
    // Read once and kept for the run, so a later change of the setting has no effect. Unless it is
    // "yes", the answer is false for any character.
    static const bool forced = GTextUtils::GetStringByKey(L"ZUZI_FORCE_DOULOUS_SIL") == L"yes";
    if (!forced)
        return false;
    // The superscripts 1, 2 and 3 lie below 256, so the range test alone would miss them.
    return character > 255 || character == 185 || character == 178 || character == 179;
}

// Reports only whether the override applies, not the precision itself. The switch must be 1, the
// precision 0 to 9 and the decimal flag 0 or 1; one value out of range turns the override off.
bool GUtils::GetStatisticsPrecisionOverride()
{
    auto integer = [](const wchar_t* key)
    { return GTextUtils::ConvertStringToInteger(GTextUtils::GetStringByKey(key)); };
    const int precision = integer(L"ZUZI_STATISTICS_OPTIONS_DLG_PRECISION");
    const int isDecimal = integer(L"ZUZI_STATISTICS_OPTIONS_DLG_IS_DECIMAL");
    return integer(L"ZUZI_IGNORE_STATISTICS_OPTIONS") == 1 && precision >= 0 && precision <= 9 &&
           (isDecimal == 0 || isDecimal == 1);
}

// Kinds other than 0 and 2 have no name and give an empty string.
std::wstring GUtils::GetDragTypeName(int kind)
{
    switch (kind)
    {
    case 0:
        return L"QZT_DragType_Text";
    case 2:
        return L"QZT_DragType_DataObjects";
    default:
        return std::wstring();
    }
}

std::wstring GUtils::MakeUniqueIdentifier()
{
    // A generator of its own, seeded once from the system's entropy: the C
    // library's, never seeded, repeats its numbers in every run.
    static std::mutex lock;
    static std::mt19937 generator = []
    {
        std::random_device entropy;
        std::seed_seq seed{entropy(), entropy(), entropy(), entropy()};
        return std::mt19937(seed);
    }();
    // A local object per call, so the generator is the only random state that threads share.
    std::uniform_int_distribution<int> number(0, RAND_MAX);
    int first = 0;
    int second = 0;
    {
        // Drawing a number changes the generator, so concurrent calls must take turns. The block
        // releases the lock before the text is put together.
        std::lock_guard<std::mutex> guard(lock);
        first = number(generator);
        second = number(generator);
    }
    // The parts are joined without separators, so the result can be compared as a whole but not
    // split again reliably. Time and owner alone would repeat for calls close together; the two
    // random numbers tell those apart.
    return GTimeUtils::GetCurrentDateTimeString() + OSGetRegisteredOwner() + std::to_wstring(second) +
           std::to_wstring(first);
}

std::wstring GUtils::NewFileIDString()
{
    return MakeUniqueIdentifier();
}
