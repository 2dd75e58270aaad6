// The layouts of the text import: choosing one, describing the data sets it
// holds, and reading their rows into the columns. The text is the request's
// UTF-8, read in place, so rows of a file of millions of lines are parsed
// without a text per line or per cell. Header lines are decoded to wide text
// and taken apart as such; rows are split in the bytes, since every
// delimiter is ASCII and no byte of a longer UTF-8 sequence is.
#include "GTextImportSource.h"

#include "GMessageIds.h"
#include "GPlainNumberRows.h"

#include "GApplicationBrain.h"
#include "GCodecvtUTF8.h"
#include "GColumn.h"
#include "GFileIO.h"
#include "GMessenger.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GWorkerThreads.h"
#include "STextImportRequest.h"
#include "StWaitCursor.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <new>
#include <numeric>
#include <optional>
#include <sstream>

static_assert(GTextImportSource::kMostLineCharacters == GFileIO::kMaxContentLength,
              "a line of an import is as long as the longest content of a document");

namespace
{
bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

// The import's text (UTF-8) as wide text.
std::wstring Widen(std::string_view bytes)
{
    std::wstring text(bytes.size(), L'\0');
    const char* next = nullptr;
    wchar_t* produced = text.data();
    bool bad = false;
    GCodecvtUTF8::Decode(GCodecvtUTF8::kUTF8, bytes.data(), bytes.data() + bytes.size(), next, text.data(),
                         text.data() + text.size(), produced, true, bad);
    text.resize(static_cast<std::size_t>(produced - text.data()));
    return text;
}

// Wide text as the import's text holds it, to be found in it.
std::string Narrow(const std::wstring& text)
{
    std::string bytes;
    for (wchar_t c : text)
    {
        if (static_cast<std::uint32_t>(c) < 0x80)
            bytes.push_back(static_cast<char>(c));
        else
            bytes += GCodecvtUTF8::WideToUTF8(std::wstring(1, c));
    }
    return bytes;
}

// A wide stream holding the text from the position to the end of the
// number of lines, for the readers that take a stream.
std::wistringstream WideLines(std::string_view text, std::size_t position, int lineCount);

// Lines of the text from a position: a line ends at CR or LF, and the run of
// line breaks after it is passed over, so blank lines between lines are
// skipped. At the end of the text every line is empty.
class LineReader
{
public:
    LineReader(std::string_view text, std::size_t position) : mText(text), mPosition(position) {}

    std::string_view Next()
    {
        const std::string_view line = Take();
        while (mPosition < mText.size() && IsLineBreak(mText[mPosition]))
            ++mPosition;
        return line;
    }
    // A header line: only the one line break that ends it is passed over,
    // so an empty header line (no short names, no units) keeps its place.
    std::string_view NextHeader()
    {
        const std::string_view line = Take();
        if (mPosition < mText.size() && mText[mPosition] == '\r')
            ++mPosition;
        if (mPosition < mText.size() && mText[mPosition] == '\n')
            ++mPosition;
        return line;
    }
    void SkipLineBreaks()
    {
        while (mPosition < mText.size() && IsLineBreak(mText[mPosition]))
            ++mPosition;
    }
    std::size_t Position() const { return mPosition; }
    bool AtEnd() const { return mPosition >= mText.size(); }

private:
    std::string_view Take()
    {
        std::size_t end = mPosition;
        while (end < mText.size() && !IsLineBreak(mText[end]))
            ++end;
        const std::string_view line = mText.substr(mPosition, end - mPosition);
        mPosition = end;
        return line;
    }

    std::string_view mText;
    std::size_t mPosition;
};

std::wistringstream WideLines(std::string_view text, std::size_t position, int lineCount)
{
    LineReader lines(text, position);
    for (int i = 0; i < lineCount; ++i)
        lines.Next();
    return std::wistringstream(Widen(text.substr(position, lines.Position() - position)));
}

// The tokens of a line at the delimiters, a run of delimiters counting as
// one; the first `most` of them.
std::vector<std::wstring_view> Tokens(std::wstring_view line, std::wstring_view delimiters,
                                      std::size_t most = SIZE_MAX)
{
    std::vector<std::wstring_view> tokens;
    std::size_t at = 0;
    while (at < line.size() && tokens.size() < most)
    {
        std::size_t end = line.find_first_of(delimiters, at);
        if (end == std::wstring_view::npos)
            end = line.size();
        tokens.push_back(line.substr(at, end - at));
        at = end;
        if (at < line.size())
            at = line.find_first_not_of(delimiters, at + 1);
        if (at == std::wstring_view::npos)
            break;
    }
    return tokens;
}

// The fields of a line split at every TAB: an empty field keeps its place;
// the first `most` of them.
std::vector<std::wstring_view> TabFields(std::wstring_view line, std::size_t most = SIZE_MAX)
{
    std::vector<std::wstring_view> fields;
    if (line.empty())
        return fields;
    std::size_t at = 0;
    while (fields.size() < most)
    {
        const std::size_t end = line.find(L'\t', at);
        fields.push_back(
            line.substr(at, end == std::wstring_view::npos ? std::wstring_view::npos : end - at));
        if (end == std::wstring_view::npos)
            return fields;
        at = end + 1;
    }
    return fields;
}

// Whether a line of the text (UTF-8) holds more than `most` characters.
// Lines are found by their breaks; only a line of more bytes than that has
// its characters counted (the bytes that start one). The text is taken a
// window of most + 1 bytes at a time: when the window holds a line feed, no
// line ending at or before the last one in it can be longer, so a text of
// short lines is passed over in a few short searches back from a window's
// end rather than in one search per line.
bool HasLineLongerThan(std::string_view text, std::size_t most)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    auto longer = [most](const char* from, const char* to)
    {
        if (static_cast<std::size_t>(to - from) <= most)
            return false;
        const auto starts = std::count_if(from, to, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
        return static_cast<std::size_t>(starts) > most;
    };
    while (static_cast<std::size_t>(end - p) > most)
    {
        const std::size_t window = std::min(static_cast<std::size_t>(end - p), most + 1);
        if (const std::size_t last = std::string_view(p, window).rfind('\n'); last != std::string_view::npos)
        {
            p += last + 1;
            continue;
        }
        // A line of more bytes than the most characters.
        const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        const char* lineEnd = found ? static_cast<const char*>(found) : end;
        // A carriage return alone ends a line too.
        for (const char* from = p; from < lineEnd;)
        {
            const void* cr = std::memchr(from, '\r', static_cast<std::size_t>(lineEnd - from));
            const char* to = cr ? static_cast<const char*>(cr) : lineEnd;
            if (longer(from, to))
                return true;
            from = to + 1;
        }
        p = lineEnd + 1;
    }
    return false;
}

bool Contains(std::string_view line, std::string_view text)
{
    return line.find(text) != std::string_view::npos;
}

// The number of fields of the widest row between the positions.
int WidestRow(std::string_view text, std::size_t start, std::size_t end, bool commaSeparates)
{
    std::size_t widest = 0;
    LineReader lines(text, start);
    while (lines.Position() < end && !lines.AtEnd())
    {
        const std::string_view line = lines.Next();
        const auto delimiters = static_cast<std::size_t>(std::count_if(
            line.begin(), line.end(), [&](char c) { return c == '\t' || (commaSeparates && c == ','); }));
        widest = std::max(widest, delimiters + 1);
    }
    return static_cast<int>(std::min<std::size_t>(widest, 1u << 30));
}

// At least the number of lines from start to end that LineReader gives
// (lines ended by CR alone are not counted): the rows to make room for. One
// pass without branches, which the compiler widens; a long text is counted
// in parts side by side.
std::size_t CountRows(std::string_view text, std::size_t start, std::size_t end)
{
    if (start >= end)
        return 0;
    const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
    // The line breaks at from to last - 1 that a line follows.
    auto count = [bytes](std::size_t from, std::size_t last)
    {
        std::size_t breaks = 0;
        for (std::size_t at = from; at < last; ++at)
            breaks += static_cast<std::size_t>(bytes[at] == '\n') &
                      static_cast<std::size_t>(bytes[at + 1] != '\n' && bytes[at + 1] != '\r');
        return breaks;
    };
    const std::size_t positions = end - 1 - start;
    const std::size_t parts = GTextImportSource::PartsOf(positions);
    std::vector<std::size_t> breaks(parts, 0);
    GWorkerThreads::RunSideBySide(parts, GWorkerThreads::kNoHold,
                                     [&](std::size_t k)
                                     {
                                         breaks[k] = count(start + positions * k / parts,
                                                           start + positions * (k + 1) / parts);
                                     });
    return std::accumulate(breaks.begin(), breaks.end(), std::size_t{1});
}

// Makes room for the rows in each column; without the room, the cells are
// still appended, growing the columns as they go.
void ReserveRows(const std::vector<GColumn*>& columns, std::size_t rows)
{
    try
    {
        for (GColumn* column : columns)
            column->ReserveMoreCells(rows);
    }
    catch (const std::bad_alloc&)
    {
    }
}

// The user's decimal character, asked of the application.
wchar_t UserDecimalCharacter()
{
    wchar_t decimal = L'.';
    GMessenger::SendMessage(Msg::kGetDecimalPoint, &decimal);
    return decimal;
}

wchar_t PreferencesDecimalCharacter()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain && brain->GetPreferences() ? brain->GetPreferences()->GetDecimalSeparator() : L'.';
}

STextImportDataSet NewDescription()
{
    STextImportDataSet description;
    description.commaSeparatesCells = UserDecimalCharacter() != L',';
    return description;
}

bool IsASCII(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// One cell into the column: a number when it reads as one (the file's
// decimal mark translated), else the file's text.
class CellStore
{
public:
    explicit CellStore(const STextImportDataSet& description)
        : mTranslate(description.translateDecimal && !description.decimalSearch.empty()),
          mSearch(description.decimalSearch), mReplacement(description.decimalReplacement),
          mUserDecimal(PreferencesDecimalCharacter())
    {
        mSimple = mSearch.size() == 1 && mReplacement.size() == 1;
        mPlain = !mTranslate && mUserDecimal == L'.';
        // The file's decimal comma translated to the user's decimal mark,
        // which is read as a point, and nothing else changed: a number read
        // with every comma a point is the number read here.
        auto reads = [this](wchar_t d)
        {
            if (mTranslate && d == mSearch[0])
                d = mReplacement[0];
            return d == mUserDecimal ? L'.' : d;
        };
        bool othersStay = !mTranslate || mSimple;
        for (wchar_t c = 0; c < 0x80 && othersStay; ++c)
            othersStay = c == L',' || reads(c) == c;
        mCommaIsPoint = !mPlain && othersStay && reads(L',') == L'.';
    }

    void Append(GColumn& column, std::string_view cell)
    {
        double value = 0;
        bool ascii = true;
        const std::optional<bool> read = ReadASCIINumber(cell, &value, &ascii);
        if (read.has_value())
        {
            if (*read)
                column.AppendValueToBlock(value);
            else if (ascii)
                column.AppendText(std::wstring(cell.begin(), cell.end()));
            else
                column.AppendText(Widen(cell));
            return;
        }
        // Other characters than ASCII, or a long cell: read as wide text.
        const std::wstring wide = Widen(cell);
        if (ReadNumber(wide, &value))
            column.AppendValueToBlock(value);
        else
            column.AppendText(wide);
    }

    // A number from p to the first of the stops (or end), appended where it
    // stands: the cell Append would be given, read from the same bytes with
    // the same result, without finding the cell's end first. What follows
    // the number; null when the cell is no plain number and goes to Append.
    const char* AppendPlainNumber(GColumn& column, const char* p, const char* end, const bool* stops) const
    {
        if (!mPlain && !mCommaIsPoint)
            return nullptr;
        double value = 0;
        const char* after = GPlainNumberRows::ReadNumber(p, end, stops, mCommaIsPoint, &value);
        // The column keeps the magnitude within its limits, as a number read
        // from the cell's text is kept.
        if (after)
            column.AppendValueToBlock(value);
        return after;
    }
    // Numbers are read as they stand, nothing translated.
    bool IsPlain() const { return mPlain; }
    // Numbers are read as they stand but for a decimal comma, which reads
    // as a point.
    bool ReadsCommaAsPoint() const { return mCommaIsPoint; }
    // Numbers are read in place, as GPlainNumberRows reads them.
    bool ReadsInPlace() const { return mPlain || mCommaIsPoint; }
    // Whether Append takes the cell as a text of its own bytes (ASCII, no
    // number). Reads only this store: for the import's threads too.
    bool IsASCIIText(std::string_view cell) const
    {
        double value = 0;
        bool ascii = true;
        const std::optional<bool> read = ReadASCIINumber(cell, &value, &ascii);
        return read.has_value() && !*read && ascii;
    }

private:
    // The number of a cell of ASCII, read from its bytes; no value when the
    // cell must be read as wide text. Sets *ascii false when the cell holds
    // other characters than ASCII.
    std::optional<bool> ReadASCIINumber(std::string_view cell, double* value, bool* ascii) const
    {
        // Most cells of a text that is no number fail on their first character.
        const std::size_t first = cell.find_first_not_of(" \t\v\f");
        if (first == std::string_view::npos)
            return false;
        const auto c = static_cast<wchar_t>(static_cast<unsigned char>(cell[first]));
        if (c >= 0x80)
        {
            *ascii = false;
            return std::nullopt;
        }
        if (!(c >= L'0' && c <= L'9') && c != L'-' && c != L'+' && c != L'.' && c != L',' &&
            c != mUserDecimal)
        {
            *ascii = IsASCII(cell);
            return false;
        }
        if (cell.size() > kInPlace || (mTranslate && !mSimple))
            return std::nullopt;
        // Nothing to translate: read where it stands. A byte outside ASCII
        // ends a number, as the character it belongs to would.
        if (!mTranslate && mUserDecimal == L'.')
        {
            if (GTextUtils::ParseNumberText(cell.data(), cell.data() + cell.size(), value))
                return true;
            *ascii = IsASCII(cell);
            return false;
        }
        char buffer[kInPlace];
        for (std::size_t i = 0; i < cell.size(); ++i)
        {
            auto d = static_cast<wchar_t>(static_cast<unsigned char>(cell[i]));
            if (d >= 0x80)
            {
                *ascii = false;
                return std::nullopt;
            }
            if (mTranslate && d == mSearch[0])
                d = mReplacement[0];
            if (d == mUserDecimal)
                d = L'.';
            // A decimal mark translated into one outside ASCII.
            if (d >= 0x80 || d < 0)
                return std::nullopt;
            buffer[i] = static_cast<char>(d);
        }
        return GTextUtils::ParseNumberText(buffer, buffer + cell.size(), value);
    }

    bool ReadNumber(std::wstring_view cell, double* value) const
    {
        const std::size_t first = cell.find_first_not_of(L" \t\v\f");
        if (first == std::wstring_view::npos)
            return false;
        const wchar_t c = cell[first];
        if (!(c >= L'0' && c <= L'9') && c != L'-' && c != L'+' && c != L'.' && c != L',' &&
            c != mUserDecimal)
            return false;
        if (cell.size() <= kInPlace && (!mTranslate || mSimple))
        {
            wchar_t buffer[kInPlace];
            for (std::size_t i = 0; i < cell.size(); ++i)
            {
                wchar_t d = cell[i];
                if (mTranslate && d == mSearch[0])
                    d = mReplacement[0];
                if (d == mUserDecimal)
                    d = L'.';
                buffer[i] = d;
            }
            return GTextUtils::ParseNumberText(buffer, buffer + cell.size(), value);
        }
        std::wstring text(cell);
        if (mTranslate)
            GTextUtils::ReplaceAllInPlace(text, mSearch, mReplacement);
        return GTextUtils::TryConvertStringToNumber(text, value);
    }

    // Cells as long as the longest plain number are read in place: a plain
    // number read where it stands and the same cell read alone agree.
    static constexpr std::size_t kInPlace = GPlainNumberRows::kMostNumberBytes;
    bool mTranslate;
    bool mSimple = false;
    std::wstring mSearch;
    std::wstring mReplacement;
    wchar_t mUserDecimal;
    // Numbers read as they stand, nothing translated.
    bool mPlain = false;
    // Numbers read as they stand, a decimal comma as a point.
    bool mCommaIsPoint = false;
};

// Where the next record begins after the record that ends at the position:
// past the run of line breaks, or only the one line break when singleBreak
// is set.
std::size_t EndCSVRecord(std::string_view text, std::size_t at, std::size_t end, bool singleBreak)
{
    if (singleBreak)
    {
        if (at < end && text[at] == '\r')
            ++at;
        if (at < end && text[at] == '\n')
            ++at;
        return at;
    }
    while (at < end && IsLineBreak(text[at]))
        ++at;
    return at;
}

// Reads one record of comma-separated values from the position (RFC 4180):
// a quoted field may hold separators, doubled quotes and line breaks; the
// quotes are removed. The run of line breaks after the record is passed
// over, or only the one line break that ends it when singleBreak is set.
// Gives each field to the visitor and returns where the next record begins.
template <typename Visitor>
std::size_t ReadCSVRecord(std::string_view text, std::size_t at, std::size_t end, char separator,
                          bool singleBreak, std::string& scratch, Visitor&& visit)
{
    auto fieldEnd = [&](std::size_t from)
    {
        while (from < end && text[from] != separator && !IsLineBreak(text[from]))
            ++from;
        return from;
    };
    for (;;)
    {
        if (at < end && text[at] == '"')
        {
            scratch.clear();
            ++at;
            for (;;)
            {
                std::size_t quote = text.find('"', at);
                if (quote == std::string_view::npos || quote >= end)
                {
                    // An unclosed quote: the rest of the text is the field,
                    // without the line breaks that end the text.
                    std::size_t last = end;
                    while (last > at && IsLineBreak(text[last - 1]))
                        --last;
                    scratch.append(text.substr(at, last - at));
                    at = end;
                    break;
                }
                scratch.append(text.substr(at, quote - at));
                if (quote + 1 < end && text[quote + 1] == '"')
                {
                    scratch.push_back('"');
                    at = quote + 2;
                    continue;
                }
                at = quote + 1;
                break;
            }
            // Characters between the closing quote and the separator stay with the field.
            const std::size_t stop = fieldEnd(at);
            scratch.append(text.substr(at, stop - at));
            at = stop;
            visit(std::string_view(scratch));
        }
        else
        {
            const std::size_t stop = fieldEnd(at);
            visit(text.substr(at, stop - at));
            at = stop;
        }
        if (at < end && text[at] == separator)
        {
            ++at;
            continue;
        }
        return EndCSVRecord(text, at, end, singleBreak);
    }
}

bool IsBlank(std::string_view field)
{
    return field.find_first_not_of(" \t") == std::string_view::npos;
}

// The position of the first line from the position that holds more than
// blanks.
std::size_t SkipBlankLines(std::string_view text, std::size_t at)
{
    for (std::size_t line = at; line < text.size();)
    {
        std::size_t stop = line;
        while (stop < text.size() && (text[stop] == ' ' || text[stop] == '\t'))
            ++stop;
        if (stop < text.size() && !IsLineBreak(text[stop]))
            return line;
        while (stop < text.size() && IsLineBreak(text[stop]))
            ++stop;
        line = stop;
    }
    return text.size();
}

// Whether the text from the position holds a double quote; a long text is
// searched in parts side by side.
bool HoldsQuote(std::string_view text, std::size_t at)
{
    text.remove_prefix(std::min(at, text.size()));
    const std::size_t parts = GTextImportSource::PartsOf(text.size());
    std::vector<char> found(parts, 0);
    GWorkerThreads::RunSideBySide(parts, GWorkerThreads::kNoHold,
                                  [&](std::size_t k)
                                  {
                                      const std::size_t from = text.size() * k / parts;
                                      found[k] = text.substr(from, text.size() * (k + 1) / parts - from).find('"') !=
                                                         std::string_view::npos
                                                     ? 1
                                                     : 0;
                                  });
    return std::any_of(found.begin(), found.end(), [](char f) { return f != 0; });
}

// True when every record from the position that is not blank splits into
// the same number of fields, two or more, at the separator outside quotes.
bool SplitsEvenly(std::string_view text, std::size_t at, char separator)
{
    // Takes a record's count of fields; false once the records split unevenly.
    std::size_t expected = 0;
    auto even = [&expected](std::size_t fields, bool blank)
    {
        if (blank && fields == 1)
            return true;
        if (fields < 2 || (expected != 0 && fields != expected))
            return false;
        expected = fields;
        return true;
    };
    // Without a quote every record is a line: its separators are counted
    // in a pass over the bytes, in parts side by side that start at a
    // line's start (a file of millions of lines).
    if (!HoldsQuote(text, at))
    {
        const std::size_t parts = GTextImportSource::PartsOf(text.size() - std::min(at, text.size()));
        std::vector<std::size_t> starts{std::min(at, text.size())};
        for (std::size_t k = 1; k < parts; ++k)
        {
            const std::size_t from = std::max(starts.back(), starts.front() + (text.size() - starts.front()) * k / parts);
            const std::size_t line = text.find('\n', from);
            starts.push_back(line == std::string_view::npos ? text.size() : line + 1);
        }
        starts.push_back(text.size());
        // Each part's count of fields (0 without a line that counts), or
        // none when its lines split unevenly.
        std::vector<std::optional<std::size_t>> counts(parts);
        GWorkerThreads::RunSideBySide(
            parts, GWorkerThreads::kNoHold,
            [&](std::size_t k)
            {
                std::size_t partExpected = 0;
                const char* p = text.data() + starts[k];
                const char* const end = text.data() + starts[k + 1];
                while (p < end)
                {
                    std::size_t fields = 1;
                    bool blank = true;
                    for (; p < end && *p != '\n' && *p != '\r'; ++p)
                    {
                        fields += *p == separator ? 1 : 0;
                        blank = blank && (*p == ' ' || *p == '\t' || *p == separator);
                    }
                    while (p < end && (*p == '\n' || *p == '\r'))
                        ++p;
                    if (blank && fields == 1)
                        continue;
                    if (fields < 2 || (partExpected != 0 && fields != partExpected))
                        return;
                    partExpected = fields;
                }
                counts[k] = partExpected;
            });
        for (const std::optional<std::size_t>& count : counts)
            if (!count || (*count != 0 && !even(*count, false)))
                return false;
        return expected != 0;
    }
    std::string scratch;
    while (at < text.size())
    {
        std::size_t fields = 0;
        bool blank = true;
        at = ReadCSVRecord(text, at, text.size(), separator, false, scratch,
                           [&](std::string_view field)
                           {
                               ++fields;
                               blank = blank && IsBlank(field);
                           });
        if (!even(fields, blank))
            return false;
    }
    return expected != 0;
}

// A number written with a decimal comma: a sign, digits, one comma, digits
// and an exponent, with blanks around.
bool IsDecimalCommaNumber(std::string_view field)
{
    const std::size_t first = field.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return false;
    field = field.substr(first, field.find_last_not_of(' ') - first + 1);
    std::size_t at = 0;
    if (at < field.size() && (field[at] == '-' || field[at] == '+'))
        ++at;
    auto digits = [&]
    {
        const std::size_t from = at;
        while (at < field.size() && field[at] >= '0' && field[at] <= '9')
            ++at;
        return at - from;
    };
    std::size_t count = digits();
    if (at >= field.size() || field[at] != ',')
        return false;
    ++at;
    count += digits();
    if (count == 0)
        return false;
    if (at < field.size() && (field[at] == 'e' || field[at] == 'E'))
    {
        ++at;
        if (at < field.size() && (field[at] == '-' || field[at] == '+'))
            ++at;
        if (digits() == 0)
            return false;
    }
    return at == field.size();
}

// True when the text's lines are columns split at TAB whose numbers use a
// decimal comma: every line that is not blank has the same number of TAB
// fields, two or more, and every field that holds a comma is such a number.
bool IsTabbedWithDecimalCommas(std::string_view text)
{
    if (text.find(',') == std::string_view::npos)
        return false;
    std::size_t expected = 0;
    LineReader lines(text, 0);
    while (!lines.AtEnd())
    {
        const std::string_view line = lines.Next();
        if (IsBlank(line) && line.find('\t') == std::string_view::npos)
            continue;
        std::size_t fields = 0;
        for (std::size_t at = 0;;)
        {
            const std::size_t stop = std::min(line.find('\t', at), line.size());
            const std::string_view field = line.substr(at, stop - at);
            if (field.find(',') != std::string_view::npos && !IsDecimalCommaNumber(field))
                return false;
            ++fields;
            if (stop == line.size())
                break;
            at = stop + 1;
        }
        if (fields < 2 || (expected != 0 && fields != expected))
            return false;
        expected = fields;
    }
    return expected != 0;
}

// The file's decimal comma, read as the user's decimal mark.
void ReadDecimalComma(STextImportDataSet& description)
{
    description.decimalSearch = L",";
    description.decimalReplacement = std::wstring(1, PreferencesDecimalCharacter());
    description.translateDecimal = description.decimalSearch != description.decimalReplacement;
}
} // namespace

bool GTextImportSource::ParseInput(void* data)
{
    auto* request = static_cast<STextImportRequest*>(data);
    if (!GUtils::Assert(request != nullptr, __FILE__, "GTextImportSource::ParseInput", __LINE__))
        return false;
    StWaitCursor wait;
    mDescriptions.clear();
    mColumnsDescribed = 0;
    mTooManyColumns = false;
    const std::string_view text = request->text;
    // The name of the file in the messages of a refused import.
    auto refuse = [this](const wchar_t* key, std::size_t limit)
    {
        mDescriptions.clear();
        ShowRefusal(key, limit, mFilePath);
        return false;
    };
    // Before any line is taken apart.
    if (HasLineLongerThan(text, kMostLineCharacters))
        return refuse(L"ZUZI_IMPORT_LINE_TOO_LONG", kMostLineCharacters);
    if (request->fileKind == 5)
        mLayout = 6;
    else if (GTextUtils::GetFileExtension(mFilePath).find(L"TEXT") != std::wstring::npos)
        mLayout = 2;
    else
    {
        // The recogniser reads the first two lines.
        std::wistringstream head = WideLines(text, 0, 2);
        mLayout = GTextUtils::DetectTextFileFormat(head);
    }

    bool described = false;
    switch (mLayout)
    {
    case 0:
        return false;
    case 1:
        described = ParseOwnLayout(text);
        break;
    case 2:
        described = ParseCountedLayout(*request, text);
        break;
    case 3:
        described = ParseConfigurationTable(*request, text);
        break;
    case 5:
    case 6:
        described = ParseCSVLayout(text);
        break;
    default:
        described = ParsePlainLayout(*request, text);
        break;
    }
    if (mTooManyColumns)
        return refuse(L"ZUZI_IMPORT_TOO_MANY_COLUMNS", kMostColumns);
    return described;
}

bool GTextImportSource::RoomForColumns(std::size_t columns)
{
    mColumnsDescribed += std::max<std::size_t>(columns, 1);
    if (mColumnsDescribed > kMostColumns)
        mTooManyColumns = true;
    return !mTooManyColumns;
}

void GTextImportSource::ShowRefusal(const wchar_t* key, std::uint64_t limit, const std::wstring& filePath)
{
    const std::wstring message =
        GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(key), GTextUtils::GetStringByKey(L"ZUZI_FILE_OPEN_FAILED_NAME"),
                               GTextUtils::GetFileNameFromPath(filePath));
    GUtils::MessageBoxW(GTextUtils::ReplaceAll(message, L"%LIMIT%", std::to_wstring(limit)));
}

bool GTextImportSource::RoomForRows(std::size_t rows, std::size_t columns)
{
    if (rows > GColumn::kMostRows)
    {
        mRowsRefusal = L"ZUZI_IMPORT_TOO_MANY_ROWS";
        mRowsRefusalLimit = GColumn::kMostRows;
    }
    else if (static_cast<std::uint64_t>(rows) * columns > GColumn::GetRoomForCells())
    {
        mRowsRefusal = L"ZUZI_IMPORT_TOO_MANY_CELLS";
        mRowsRefusalLimit = GColumn::kMostCells;
    }
    return !mRowsRefusal;
}

// The blocks of the program's own export: the format line, the file name,
// date and decimal mark, the data set's name, the lines of names, short
// names and units, a blank line, then the rows up to the next block.
bool GTextImportSource::ParseOwnLayout(std::string_view text)
{
    const std::string format = Narrow(GTextUtils::GetStringByKey(L"ZUZI_HALVORN_FORMAT2"));
    const wchar_t userDecimal = PreferencesDecimalCharacter();
    LineReader lines(text, 0);
    std::string_view line = lines.Next();
    while (!line.empty())
    {
        STextImportDataSet description = NewDescription();
        description.commaSeparatesCells = false;
        const std::wstring stamp = Widen(lines.NextHeader());
        const wchar_t mark = stamp.empty() ? L'.' : stamp.back();
        description.decimalSearch = std::wstring(1, mark == L',' ? L',' : L'.');
        description.decimalReplacement = std::wstring(1, userDecimal);
        description.translateDecimal = description.decimalSearch != description.decimalReplacement;
        description.name = Widen(lines.NextHeader());

        const std::wstring namesLine = Widen(lines.NextHeader());
        const std::wstring shortNamesLine = Widen(lines.NextHeader());
        const std::wstring unitsLine = Widen(lines.NextHeader());
        // The columns are counted before their names are taken apart.
        if (!RoomForColumns(namesLine.empty() ? 0 : 1 + static_cast<std::size_t>(std::count(
                                                          namesLine.begin(), namesLine.end(), L'\t'))))
            return false;
        const std::vector<std::wstring_view> names = TabFields(namesLine);
        const std::vector<std::wstring_view> shortNames = TabFields(shortNamesLine, names.size());
        const std::vector<std::wstring_view> units = TabFields(unitsLine, names.size());
        description.columnCount = static_cast<int>(names.size());
        auto field = [](const std::vector<std::wstring_view>& fields, std::size_t j)
        { return j < fields.size() ? std::wstring(fields[j]) : std::wstring(); };
        for (std::size_t j = 0; j < names.size(); ++j)
        {
            description.names.push_back(field(names, j));
            description.shortNames.push_back(field(shortNames, j));
            description.units.push_back(field(units, j));
        }

        lines.SkipLineBreaks();
        description.start = description.end = lines.Position();
        if (format.find_first_of("\r\n") == std::string::npos)
        {
            // The rows run to the line that holds the format text, found in
            // the whole text rather than line by line.
            const std::size_t found = text.find(format, description.start);
            if (found == std::string_view::npos)
                description.end = text.size();
            else
            {
                description.end = found;
                while (description.end > description.start && !IsLineBreak(text[description.end - 1]))
                    --description.end;
            }
            lines = LineReader(text, description.end);
            line = lines.Next();
        }
        else
        {
            line = lines.Next();
            while (!line.empty() && !Contains(line, format))
            {
                description.end = lines.Position();
                line = lines.Next();
            }
        }
        description.leadingCells = 0;
        mDescriptions.push_back(std::move(description));
    }
    return true;
}

// First line: anything, then the number of data sets; second line the
// column names, third the units; then for each data set a name line, a
// line with its column and row counts, and its rows.
bool GTextImportSource::ParseCountedLayout(STextImportRequest&, std::string_view text)
{
    const std::wstring_view delimiters = L"\t\r\n";
    LineReader lines(text, 0);
    const std::wstring countsLine = Widen(lines.Next());
    const std::vector<std::wstring_view> counts = Tokens(countsLine, delimiters);
    const int dataSets = counts.size() > 1 ? GTextUtils::ConvertStringToInteger(std::wstring(counts[1])) : 0;
    // Names beyond the most columns an import makes name nothing.
    std::vector<std::wstring> names;
    const std::wstring namesLine = Widen(lines.Next());
    for (std::wstring_view name : Tokens(namesLine, delimiters, kMostColumns + 1))
        names.emplace_back(name);
    std::vector<std::wstring> units;
    const std::wstring unitsLine = Widen(lines.Next());
    for (std::wstring_view unit : Tokens(unitsLine, delimiters, kMostColumns + 1))
        units.emplace_back(unit);

    // The counts come from the file: the text's end bounds every loop.
    for (int i = 0; i < dataSets && !lines.AtEnd(); ++i)
    {
        STextImportDataSet description = NewDescription();
        description.commaSeparatesCells = false;
        const std::wstring name = Widen(lines.Next());
        description.name = name.substr(0, name.empty() ? 0 : name.size() - 1);
        const std::wstring sizesLine = Widen(lines.Next());
        const std::vector<std::wstring_view> sizes = Tokens(sizesLine, delimiters);
        const int columns = sizes.empty() ? 0 : GTextUtils::ConvertStringToInteger(std::wstring(sizes[0]));
        const int rows = sizes.size() > 1 ? GTextUtils::ConvertStringToInteger(std::wstring(sizes[1])) : 0;
        description.names = names;
        description.shortNames = names;
        description.units = units;
        description.leadingCells = 0;
        description.start = lines.Position();
        for (int row = 0; row < rows && !lines.AtEnd(); ++row)
            lines.Next();
        description.end = lines.Position();
        // No more columns than the names or the widest row can fill.
        const int fillable = std::max(static_cast<int>(names.size()),
                                      WidestRow(text, description.start, description.end, false));
        description.columnCount = std::clamp(columns, 0, fillable);
        if (!RoomForColumns(static_cast<std::size_t>(description.columnCount)))
            return false;
        mDescriptions.push_back(std::move(description));
    }
    return true;
}

// A stored configuration: after "Display: TABLE" and a line "Data" come the
// data set names, the column names of all data sets side by side, their
// units, and the rows up to "EndTable".
bool GTextImportSource::ParseConfigurationTable(STextImportRequest&, std::string_view text)
{
    const std::wstring_view delimiters = L"\t\r\n";
    LineReader lines(text, 0);
    std::string_view line = lines.Next();
    while (!line.empty() && !Contains(line, "Display: TABLE"))
        line = lines.Next();
    while (!line.empty() && line != "Data")
        line = lines.Next();

    const std::wstring dataSetsLine = Widen(lines.Next());
    for (std::wstring_view name : Tokens(dataSetsLine, delimiters, kMostColumns + 1))
    {
        if (!RoomForColumns(0))
            return false;
        STextImportDataSet description = NewDescription();
        description.name = std::wstring(name);
        description.commaSeparatesCells = false;
        mDescriptions.push_back(std::move(description));
    }
    // A table without data set names has nothing to import into.
    if (mDescriptions.empty())
        return false;

    std::wistringstream namesLines = WideLines(text, lines.Position(), 1);
    const int columnsInAll = GTextUtils::CountFieldsInNextLine(namesLines);
    // Each data set has counted as one column already.
    if (static_cast<std::size_t>(columnsInAll) > mDescriptions.size() &&
        !RoomForColumns(static_cast<std::size_t>(columnsInAll) - mDescriptions.size()))
        return false;
    const std::wstring namesLine = Widen(lines.Next());
    const std::wstring unitsLine = Widen(lines.Next());
    const std::vector<std::wstring_view> names = Tokens(namesLine, delimiters);
    const std::vector<std::wstring_view> units = Tokens(unitsLine, delimiters);

    const int count = static_cast<int>(mDescriptions.size());
    const int each = count < 2 ? columnsInAll : columnsInAll / count;
    std::size_t nextName = 0;
    std::size_t nextUnit = 0;
    for (int j = 0; j < count; ++j)
    {
        STextImportDataSet& description = mDescriptions[static_cast<std::size_t>(j)];
        description.columnCount = each;
        description.leadingCells = count < 2 ? 0 : j * each;
        for (int c = 0; c < each; ++c)
        {
            const std::wstring name =
                nextName < names.size() ? std::wstring(names[nextName++]) : std::wstring();
            description.names.push_back(name);
            description.shortNames.push_back(name.substr(0, 1));
            description.units.push_back(nextUnit < units.size() ? std::wstring(units[nextUnit++])
                                                                : std::wstring());
        }
    }

    const std::size_t start = lines.Position();
    std::size_t end = start;
    line = lines.Next();
    while (!line.empty() && !Contains(line, "EndTable"))
    {
        end = lines.Position();
        line = lines.Next();
    }
    for (STextImportDataSet& description : mDescriptions)
    {
        description.start = start;
        description.end = end;
    }
    return true;
}

// One data set named after the file; its columns are named by the header
// record, the first line that is not blank.
bool GTextImportSource::ParseCSVLayout(std::string_view text)
{
    STextImportDataSet description = NewDescription();
    description.name = GTextUtils::GetFileNameWithoutExtension(mFilePath);
    const std::size_t headerStart = SkipBlankLines(text, 0);
    // Spreadsheets where the comma is the decimal mark separate values by
    // semicolons.
    if (SplitsEvenly(text, headerStart, ';') && !SplitsEvenly(text, headerStart, ','))
    {
        description.separator = ';';
        ReadDecimalComma(description);
    }
    std::vector<std::wstring> header;
    std::string scratch;
    // The names past the most columns an import makes are only looked at.
    bool namesPastTheMost = false;
    description.start = ReadCSVRecord(text, headerStart, text.size(), description.separator, true, scratch,
                                      [&](std::string_view field)
                                      {
                                          if (header.size() <= kMostColumns)
                                              header.push_back(Widen(field));
                                          else if (!IsBlank(field))
                                              namesPastTheMost = true;
                                      });
    // A separator at the end of the header names no column.
    while (!header.empty() && header.back().find_first_not_of(L" \t") == std::wstring::npos)
        header.pop_back();
    if (namesPastTheMost || !RoomForColumns(header.size()))
    {
        mTooManyColumns = true;
        return false;
    }
    // In a file of one column an empty line is an empty cell, even right
    // after the header; otherwise blank lines are passed over.
    if (header.size() != 1)
        while (description.start < text.size() && IsLineBreak(text[description.start]))
            ++description.start;
    const std::wstring units = GTextUtils::GetStringByKey(L"ZUZI_DEFAULT_UNITS");
    const std::wstring separator = GTextUtils::GetStringByKey(L"ZUZI_SEPARATOR");
    for (const std::wstring& field : header)
    {
        // The program's own export heads a column "run|name (units)": the
        // separator, which no name holds, marks it.
        std::wstring named = field;
        std::wstring unitsOf = units;
        if (const std::size_t at = separator.empty() ? std::wstring::npos : field.find(separator);
            at != std::wstring::npos)
        {
            named = field.substr(at + separator.size());
            std::wstring plain;
            std::wstring given;
            if (GColumn::SplitNameWithUnits(named, &plain, &given))
            {
                named = plain;
                unitsOf = given;
            }
        }
        // Names never hold double quotes or the separator: equations and
        // exports rely on it.
        const std::wstring name = GTextUtils::RemoveSeparatorsFromName(named);
        description.names.push_back(name);
        description.shortNames.push_back(name);
        description.units.push_back(unitsOf);
    }
    description.columnCount = static_cast<int>(header.size());
    description.end = text.size();
    description.leadingCells = 0;
    mDescriptions.push_back(std::move(description));
    return true;
}

// Columns of numbers without a header: default columns, as many as the
// first line has fields.
bool GTextImportSource::ParsePlainLayout(STextImportRequest&, std::string_view text)
{
    LineReader lines(text, 0);
    if (lines.Next().empty())
        return false;
    std::wistringstream firstLine = WideLines(text, 0, 1);
    int columns = GTextUtils::CountFieldsInNextLine(firstLine);
    if (columns == 0)
        return false;
    STextImportDataSet description = NewDescription();
    // Columns split at TAB whose numbers have a decimal comma: the comma
    // separates no cells.
    if (IsTabbedWithDecimalCommas(text))
    {
        const std::string_view line = LineReader(text, 0).Next();
        columns = static_cast<int>(std::count(line.begin(), line.end(), '\t')) + 1;
        description.commaSeparatesCells = false;
        ReadDecimalComma(description);
    }
    if (!RoomForColumns(static_cast<std::size_t>(columns)))
        return false;
    description.name = GTextUtils::GetFileNameWithoutExtension(mFilePath);
    description.columnCount = columns;
    description.leadingCells = 0;
    description.start = 0;
    description.end = text.empty() ? 0 : text.size() - 1;
    mDescriptions.push_back(std::move(description));
    return true;
}

// --- Reading the rows ---

template <typename ReadRecord>
void GTextImportSource::ReadRowsSideBySide(GPlainNumberRows& rows, const std::vector<GColumn*>& columns,
                                           std::size_t at, std::size_t end, std::size_t expectedRows,
                                           ReadRecord&& readRecord)
{
    std::vector<char> textsReserved(columns.size(), 0);
    for (std::size_t block = 0; block < rows.BlockCount(); ++block)
    {
        GPlainNumberRows::Block& read = rows.Take(block);
        // Where each column's next numbers and texts lie in the block.
        std::vector<std::size_t> numbers(columns.size(), 0);
        std::vector<std::size_t> texts(columns.size(), 0);
        for (std::size_t r = 0; r < read.runs.size(); ++r)
        {
            const GPlainNumberRows::Run& run = read.runs[r];
            while (at < run.start)
                at = readRecord(at);
            // A run read from where this reading stands holds what it would
            // read itself; one that starts inside a record does not.
            const bool taken = at == run.start;
            for (std::size_t c = 0; c < columns.size(); ++c)
            {
                if (c >= GPlainNumberRows::kMostTextColumns || (run.texts >> c & 1) == 0)
                {
                    if (taken)
                        columns[c]->AppendValuesToBlock(read.columns[c].data() + numbers[c], run.rows,
                                                        read.decimals[r * columns.size() + c]);
                    numbers[c] += run.rows;
                    continue;
                }
                if (taken)
                {
                    GColumn& column = *columns[c];
                    // A column whose rows come as texts is likely texts to
                    // its end: its table of texts is made once, for the rows
                    // still to come, rather than doubled again and again.
                    if (!textsReserved[c])
                    {
                        textsReserved[c] = true;
                        try
                        {
                            column.ReserveMoreTexts(expectedRows > column.GetNumCells()
                                                        ? expectedRows - column.GetNumCells()
                                                        : run.rows);
                        }
                        catch (const std::bad_alloc&)
                        {
                        }
                    }
                    // The text the thread made is moved into the cell, not copied.
                    for (std::size_t i = 0; i < run.rows; ++i)
                        column.AppendText(std::move(read.texts[c][texts[c] + i]));
                }
                texts[c] += run.rows;
            }
            if (taken)
                at = run.stop;
        }
        rows.Release(block);
        const std::size_t next = block + 1 < rows.BlockCount() ? rows.BlockStart(block + 1) : end;
        while (at < next)
            at = readRecord(at);
        // The threads may still be reading from the next block's start on.
        ReleaseReadText(std::min(at, next));
    }
    while (at < end)
    {
        at = readRecord(at);
        ReleaseReadText(at);
    }
}

void GTextImportSource::FillColumns(const STextImportDataSet& description, std::string_view text,
                                    const std::vector<GColumn*>& columns)
{
    CellStore store(description);
    const bool comma = description.commaSeparatesCells;
    auto isDelimiter = [comma](char c) { return c == '\t' || (comma && c == ','); };
    const std::size_t end = std::min(description.end, text.size());
    const std::size_t rowCount = CountRows(text, std::min(description.start, end), end);
    if (!RoomForRows(rowCount, columns.size()))
        return;
    ReserveRows(columns, rowCount);
    if (description.leadingCells == 0)
    {
        // Rows as LineReader gives them, each scanned once: a cell ends at a
        // delimiter or at the line break, and past the break every cell of
        // the row is empty.
        bool stops[256] = {};
        stops[static_cast<unsigned char>('\t')] = stops[static_cast<unsigned char>('\r')] =
            stops[static_cast<unsigned char>('\n')] = true;
        stops[static_cast<unsigned char>(',')] = comma;
        // One row from the position; where the next one starts.
        auto readRow = [&](std::size_t at)
        {
            bool lineEnded = false;
            for (GColumn* column : columns)
            {
                if (lineEnded)
                {
                    store.Append(*column, std::string_view());
                    continue;
                }
                std::size_t stop = at;
                if (const char* after = store.AppendPlainNumber(*column, text.data() + at,
                                                                text.data() + text.size(), stops))
                    stop = static_cast<std::size_t>(after - text.data());
                else
                {
                    while (stop < text.size() && !stops[static_cast<unsigned char>(text[stop])])
                        ++stop;
                    store.Append(*column, text.substr(at, stop - at));
                }
                lineEnded = stop == text.size() || IsLineBreak(text[stop]);
                at = lineEnded ? stop : stop + 1;
            }
            while (at < text.size() && !IsLineBreak(text[at]))
                ++at;
            while (at < text.size() && IsLineBreak(text[at]))
                ++at;
            return at;
        };
        std::size_t at = description.start;
        if (store.ReadsInPlace() && !columns.empty() && at < end && end - at >= GPlainNumberRows::kWorthFrom)
        {
            bool delimiters[256] = {};
            delimiters[static_cast<unsigned char>('\t')] = true;
            delimiters[static_cast<unsigned char>(',')] = comma;
            GPlainNumberRows rows(text, at, end, text.size(), text.size(), stops, delimiters, columns.size(),
                                  store.ReadsCommaAsPoint(),
                                  [&store](std::string_view field) { return store.IsASCIIText(field); });
            ReadRowsSideBySide(rows, columns, at, end, rowCount, readRow);
            return;
        }
        while (at < end)
        {
            at = readRow(at);
            ReleaseReadText(at);
        }
        return;
    }
    LineReader lines(text, description.start);
    while (lines.Position() < end && !lines.AtEnd())
    {
        const std::string_view line = lines.Next();
        // The line is read as if followed by a line break: position
        // line.size() is that break, and past it every cell is empty.
        std::size_t at = 0;
        auto cellEnd = [&](std::size_t from)
        {
            while (from < line.size() && !isDelimiter(line[from]))
                ++from;
            return from;
        };
        for (int skipped = 0; skipped < description.leadingCells && at <= line.size(); ++skipped)
        {
            at = cellEnd(at) + 1;
            while (at < line.size() && isDelimiter(line[at]))
                ++at;
            if (at == line.size())
                at = line.size() + 1;
        }
        for (GColumn* column : columns)
        {
            if (at > line.size())
            {
                store.Append(*column, std::string_view());
                continue;
            }
            const std::size_t stop = cellEnd(at);
            store.Append(*column, line.substr(at, stop - at));
            at = stop + 1;
        }
    }
}

void GTextImportSource::FillColumnsFromCSV(const STextImportDataSet& description, std::string_view text,
                                           const std::vector<GColumn*>& columns)
{
    CellStore store(description);
    std::size_t end = std::min(description.end, text.size());
    std::string scratch;
    std::size_t at = std::min(description.start, end);
    const std::size_t rowCount = CountRows(text, at, end);
    if (!RoomForRows(rowCount, columns.size()))
        return;
    ReserveRows(columns, rowCount);
    // The export writes an empty line for an empty cell of a single column:
    // every line break up to the last line ends a row.
    const bool singleBreak = columns.size() == 1;
    if (singleBreak)
        while (end > at && IsLineBreak(text[end - 1]))
            --end;
    bool stops[256] = {};
    stops[static_cast<unsigned char>(description.separator)] = stops[static_cast<unsigned char>('\r')] =
        stops[static_cast<unsigned char>('\n')] = true;
    const char* const bytes = text.data();
    // One record from the position; where the next one starts.
    auto readRecord = [&](std::size_t from)
    {
        // Plain numbers are read where they stand; from the first other
        // field on, the rest of the record is read field by field.
        std::size_t filled = 0;
        bool recordEnded = false;
        while (filled < columns.size())
        {
            const char* after = store.AppendPlainNumber(*columns[filled], bytes + from, bytes + end, stops);
            if (!after)
                break;
            ++filled;
            from = static_cast<std::size_t>(after - bytes);
            if (from == end || text[from] != description.separator)
            {
                recordEnded = true;
                break;
            }
            ++from;
        }
        if (recordEnded)
            from = EndCSVRecord(text, from, end, singleBreak);
        else
            from = ReadCSVRecord(text, from, end, description.separator, singleBreak, scratch,
                                 [&](std::string_view field)
                                 {
                                     if (filled < columns.size())
                                         store.Append(*columns[filled++], field);
                                 });
        for (; filled < columns.size(); ++filled)
            store.Append(*columns[filled], std::string_view());
        return from;
    };
    if (store.ReadsInPlace() && !singleBreak && end - at >= GPlainNumberRows::kWorthFrom)
    {
        bool delimiters[256] = {};
        delimiters[static_cast<unsigned char>(description.separator)] = true;
        // A quoted field is read here, its quotes taken off.
        GPlainNumberRows rows(text, at, end, end, end, stops, delimiters, columns.size(), store.ReadsCommaAsPoint(),
                              [&store](std::string_view field)
                              { return (field.empty() || field[0] != '"') && store.IsASCIIText(field); });
        ReadRowsSideBySide(rows, columns, at, end, rowCount, readRecord);
        return;
    }
    while (at < end)
    {
        at = readRecord(at);
        ReleaseReadText(at);
    }
}
