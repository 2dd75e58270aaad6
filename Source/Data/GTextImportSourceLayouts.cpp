// The layouts of the text import: choosing one, describing the data sets it
// holds, and reading their rows into the columns. The text is read in place
// (a view of the request's stream), so rows of a file of millions of lines
// are parsed without a text per line or per cell.
#include "GTextImportSource.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GMessenger.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "STextImportRequest.h"

#include <algorithm>

namespace
{
class StWaitCursor
{
public:
    StWaitCursor() { GApplicationBrain::OSSetCursorType(49); }
    ~StWaitCursor() { GApplicationBrain::OSSetCursorType(0); }
    StWaitCursor(const StWaitCursor&) = delete;
    StWaitCursor& operator=(const StWaitCursor&) = delete;
};

bool IsLineBreak(wchar_t c)
{
    return c == L'\r' || c == L'\n';
}

// Lines of the text from a position: a line ends at CR or LF, and the run of
// line breaks after it is passed over, so blank lines between lines are
// skipped. At the end of the text every line is empty.
class LineReader
{
public:
    LineReader(std::wstring_view text, std::size_t position) : mText(text), mPosition(position) {}

    std::wstring_view Next()
    {
        const std::wstring_view line = Take();
        while (mPosition < mText.size() && IsLineBreak(mText[mPosition]))
            ++mPosition;
        return line;
    }
    // A header line: only the one line break that ends it is passed over,
    // so an empty header line (no short names, no units) keeps its place.
    std::wstring_view NextHeader()
    {
        const std::wstring_view line = Take();
        if (mPosition < mText.size() && mText[mPosition] == L'\r')
            ++mPosition;
        if (mPosition < mText.size() && mText[mPosition] == L'\n')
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
    std::wstring_view Take()
    {
        std::size_t end = mPosition;
        while (end < mText.size() && !IsLineBreak(mText[end]))
            ++end;
        const std::wstring_view line = mText.substr(mPosition, end - mPosition);
        mPosition = end;
        return line;
    }

    std::wstring_view mText;
    std::size_t mPosition;
};

// The tokens of a line at the delimiters, a run of delimiters counting as one.
std::vector<std::wstring_view> Tokens(std::wstring_view line, std::wstring_view delimiters)
{
    std::vector<std::wstring_view> tokens;
    std::size_t at = 0;
    while (at < line.size())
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

// The fields of a line split at every TAB: an empty field keeps its place.
std::vector<std::wstring_view> TabFields(std::wstring_view line)
{
    std::vector<std::wstring_view> fields;
    if (line.empty())
        return fields;
    std::size_t at = 0;
    for (;;)
    {
        const std::size_t end = line.find(L'\t', at);
        fields.push_back(
            line.substr(at, end == std::wstring_view::npos ? std::wstring_view::npos : end - at));
        if (end == std::wstring_view::npos)
            return fields;
        at = end + 1;
    }
}

bool Contains(std::wstring_view line, const std::wstring& text)
{
    return line.find(text) != std::wstring_view::npos;
}

// The number of fields of the widest row between the positions.
int WidestRow(std::wstring_view text, std::size_t start, std::size_t end, bool commaSeparates)
{
    std::size_t widest = 0;
    LineReader lines(text, start);
    while (lines.Position() < end && !lines.AtEnd())
    {
        const std::wstring_view line = lines.Next();
        const auto delimiters = static_cast<std::size_t>(
            std::count_if(line.begin(), line.end(),
                          [&](wchar_t c) { return c == L'\t' || (commaSeparates && c == L','); }));
        widest = std::max(widest, delimiters + 1);
    }
    return static_cast<int>(std::min<std::size_t>(widest, 1u << 30));
}

// The user's decimal character, asked of the application.
wchar_t UserDecimalCharacter()
{
    wchar_t decimal = L'.';
    GMessenger::SendMessage(59, &decimal);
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
    }

    void Append(GColumn& column, std::wstring_view cell)
    {
        double value = 0;
        if (ReadNumber(cell, &value))
            column.AppendValue(value);
        else
            column.AppendText(std::wstring(cell));
    }

private:
    bool ReadNumber(std::wstring_view cell, double* value)
    {
        // Most cells of a text that is no number fail on their first character.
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

    static constexpr std::size_t kInPlace = 64;
    bool mTranslate;
    bool mSimple = false;
    std::wstring mSearch;
    std::wstring mReplacement;
    wchar_t mUserDecimal;
};

// Reads one record of comma-separated values from the position (RFC 4180):
// a quoted field may hold commas, doubled quotes and line breaks; the
// quotes are removed. The run of line breaks after the record is passed
// over. Gives each field to the visitor and returns where the next record
// begins.
template <typename Visitor>
std::size_t ReadCSVRecord(std::wstring_view text, std::size_t at, std::size_t end, std::wstring& scratch,
                          Visitor&& visit)
{
    auto fieldEnd = [&](std::size_t from)
    {
        while (from < end && text[from] != L',' && !IsLineBreak(text[from]))
            ++from;
        return from;
    };
    for (;;)
    {
        if (at < end && text[at] == L'"')
        {
            scratch.clear();
            ++at;
            for (;;)
            {
                std::size_t quote = text.find(L'"', at);
                if (quote == std::wstring_view::npos || quote >= end)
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
                if (quote + 1 < end && text[quote + 1] == L'"')
                {
                    scratch.push_back(L'"');
                    at = quote + 2;
                    continue;
                }
                at = quote + 1;
                break;
            }
            // Characters between the closing quote and the comma stay with the field.
            const std::size_t stop = fieldEnd(at);
            scratch.append(text.substr(at, stop - at));
            at = stop;
            visit(std::wstring_view(scratch));
        }
        else
        {
            const std::size_t stop = fieldEnd(at);
            visit(text.substr(at, stop - at));
            at = stop;
        }
        if (at < end && text[at] == L',')
        {
            ++at;
            continue;
        }
        while (at < end && IsLineBreak(text[at]))
            ++at;
        return at;
    }
}
} // namespace

bool GTextImportSource::ParseInput(void* data)
{
    auto* request = static_cast<STextImportRequest*>(data);
    if (!GUtils::Assert(request != nullptr, __FILE__, "GTextImportSource::ParseInput", __LINE__))
        return false;
    StWaitCursor wait;
    mDescriptions.clear();
    request->text.clear();
    request->text.seekg(0);
    if (request->fileKind == 5)
        mLayout = 6;
    else if (GTextUtils::GetFileExtension(mFilePath).find(L"TEXT") != std::wstring::npos)
        mLayout = 2;
    else
        mLayout = GTextUtils::DetectTextFileFormat(request->text);
    request->text.clear();
    request->text.seekg(0);

    const std::wstring_view text = request->text.rdbuf()->view();
    switch (mLayout)
    {
    case 0:
        return false;
    case 1:
        return ParseOwnLayout(text);
    case 2:
        return ParseCountedLayout(*request, text);
    case 3:
        return ParseConfigurationTable(*request, text);
    case 5:
    case 6:
        return ParseCSVLayout(text);
    default:
        return ParsePlainLayout(*request, text);
    }
}

// The blocks of the program's own export: the format line, the file name,
// date and decimal mark, the data set's name, the lines of names, short
// names and units, a blank line, then the rows up to the next block.
bool GTextImportSource::ParseOwnLayout(std::wstring_view text)
{
    const std::wstring format = GTextUtils::GetStringByKey(L"ZUZI_HALVORN_FORMAT2");
    const wchar_t userDecimal = PreferencesDecimalCharacter();
    LineReader lines(text, 0);
    std::wstring_view line = lines.Next();
    while (!line.empty())
    {
        STextImportDataSet description = NewDescription();
        description.commaSeparatesCells = false;
        const std::wstring_view stamp = lines.NextHeader();
        const wchar_t mark = stamp.empty() ? L'.' : stamp.back();
        description.decimalSearch = std::wstring(1, mark == L',' ? L',' : L'.');
        description.decimalReplacement = std::wstring(1, userDecimal);
        description.translateDecimal = description.decimalSearch != description.decimalReplacement;
        description.name = std::wstring(lines.NextHeader());

        const std::vector<std::wstring_view> names = TabFields(lines.NextHeader());
        const std::vector<std::wstring_view> shortNames = TabFields(lines.NextHeader());
        const std::vector<std::wstring_view> units = TabFields(lines.NextHeader());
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
        line = lines.Next();
        while (!line.empty() && !Contains(line, format))
        {
            description.end = lines.Position();
            line = lines.Next();
        }
        description.leadingCells = 0;
        mDescriptions.push_back(std::move(description));
    }
    return true;
}

// First line: anything, then the number of data sets; second line the
// column names, third the units; then for each data set a name line, a
// line with its column and row counts, and its rows.
bool GTextImportSource::ParseCountedLayout(STextImportRequest&, std::wstring_view text)
{
    const std::wstring_view delimiters = L"\t\r\n";
    LineReader lines(text, 0);
    const std::vector<std::wstring_view> counts = Tokens(lines.Next(), delimiters);
    const int dataSets = counts.size() > 1 ? GTextUtils::ConvertStringToInteger(std::wstring(counts[1])) : 0;
    std::vector<std::wstring> names;
    for (std::wstring_view name : Tokens(lines.Next(), delimiters))
        names.emplace_back(name);
    std::vector<std::wstring> units;
    for (std::wstring_view unit : Tokens(lines.Next(), delimiters))
        units.emplace_back(unit);

    // The counts come from the file: the text's end bounds every loop.
    for (int i = 0; i < dataSets && !lines.AtEnd(); ++i)
    {
        STextImportDataSet description = NewDescription();
        description.commaSeparatesCells = false;
        const std::wstring_view name = lines.Next();
        description.name = std::wstring(name.substr(0, name.empty() ? 0 : name.size() - 1));
        const std::vector<std::wstring_view> sizes = Tokens(lines.Next(), delimiters);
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
        mDescriptions.push_back(std::move(description));
    }
    return true;
}

// A stored configuration: after "Display: TABLE" and a line "Data" come the
// data set names, the column names of all data sets side by side, their
// units, and the rows up to "EndTable".
bool GTextImportSource::ParseConfigurationTable(STextImportRequest& request, std::wstring_view text)
{
    const std::wstring_view delimiters = L"\t\r\n";
    LineReader lines(text, 0);
    std::wstring_view line = lines.Next();
    while (!line.empty() && !Contains(line, L"Display: TABLE"))
        line = lines.Next();
    while (!line.empty() && line != L"Data")
        line = lines.Next();

    for (std::wstring_view name : Tokens(lines.Next(), delimiters))
    {
        STextImportDataSet description = NewDescription();
        description.name = std::wstring(name);
        description.commaSeparatesCells = false;
        mDescriptions.push_back(std::move(description));
    }
    // A table without data set names has nothing to import into.
    if (mDescriptions.empty())
        return false;

    request.text.clear();
    request.text.seekg(static_cast<std::streamoff>(lines.Position()));
    const int columnsInAll = GTextUtils::CountFieldsInNextLine(request.text);
    const std::vector<std::wstring_view> names = Tokens(lines.Next(), delimiters);
    const std::vector<std::wstring_view> units = Tokens(lines.Next(), delimiters);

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
    while (!line.empty() && !Contains(line, L"EndTable"))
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
// record.
bool GTextImportSource::ParseCSVLayout(std::wstring_view text)
{
    STextImportDataSet description = NewDescription();
    description.name = GTextUtils::GetFileNameWithoutExtension(mFilePath);
    std::vector<std::wstring> header;
    std::wstring scratch;
    description.start = ReadCSVRecord(text, 0, text.size(), scratch,
                                      [&](std::wstring_view field) { header.emplace_back(field); });
    // A comma at the end of the header names no column.
    while (!header.empty() && header.back().find_first_not_of(L" \t") == std::wstring::npos)
        header.pop_back();
    const std::wstring units = GTextUtils::GetStringByKey(L"ZUZI_DEFAULT_UNITS");
    for (const std::wstring& field : header)
    {
        // Names never hold double quotes or the separator: equations and
        // exports rely on it.
        const std::wstring name = GTextUtils::RemoveSeparatorsFromName(field);
        description.names.push_back(name);
        description.shortNames.push_back(name);
        description.units.push_back(units);
    }
    description.columnCount = static_cast<int>(header.size());
    description.end = text.size();
    description.leadingCells = 0;
    mDescriptions.push_back(std::move(description));
    return true;
}

// Columns of numbers without a header: default columns, as many as the
// first line has fields.
bool GTextImportSource::ParsePlainLayout(STextImportRequest& request, std::wstring_view text)
{
    LineReader lines(text, 0);
    if (lines.Next().empty())
        return false;
    request.text.clear();
    request.text.seekg(0);
    const int columns = GTextUtils::CountFieldsInNextLine(request.text);
    if (columns == 0)
        return false;
    STextImportDataSet description = NewDescription();
    description.name = GTextUtils::GetFileNameWithoutExtension(mFilePath);
    description.columnCount = columns;
    description.leadingCells = 0;
    description.start = 0;
    description.end = text.empty() ? 0 : text.size() - 1;
    mDescriptions.push_back(std::move(description));
    return true;
}

// --- Reading the rows ---

void GTextImportSource::FillColumns(const STextImportDataSet& description, std::wstring_view text,
                                    const std::vector<GColumn*>& columns) const
{
    CellStore store(description);
    const bool comma = description.commaSeparatesCells;
    auto isDelimiter = [comma](wchar_t c) { return c == L'\t' || (comma && c == L','); };
    const std::size_t end = std::min(description.end, text.size());
    LineReader lines(text, description.start);
    while (lines.Position() < end && !lines.AtEnd())
    {
        const std::wstring_view line = lines.Next();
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
                store.Append(*column, std::wstring_view());
                continue;
            }
            const std::size_t stop = cellEnd(at);
            store.Append(*column, line.substr(at, stop - at));
            at = stop + 1;
        }
    }
}

void GTextImportSource::FillColumnsFromCSV(const STextImportDataSet& description, std::wstring_view text,
                                           const std::vector<GColumn*>& columns) const
{
    CellStore store(description);
    const std::size_t end = std::min(description.end, text.size());
    std::wstring scratch;
    std::size_t at = std::min(description.start, end);
    while (at < end)
    {
        std::size_t filled = 0;
        at = ReadCSVRecord(text, at, end, scratch,
                           [&](std::wstring_view field)
                           {
                               if (filled < columns.size())
                                   store.Append(*columns[filled++], field);
                           });
        for (; filled < columns.size(); ++filled)
            store.Append(*columns[filled], std::wstring_view());
    }
}
