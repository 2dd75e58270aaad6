#include "GCalcColumnSource.h"

#include "GFileIO.h"
#include "GQZTData.h"
#include "GTextUtils.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

namespace
{
// The tags of a kept block whose content is object IDs, and whether the list
// begins with its count (a number that is no ID).
struct SIDTag
{
    int tag;
    bool counted;
};
constexpr SIDTag kIDTags[] = {
    {GFileIO::kTagID, false},
    {GFileIO::kTagBroadcastTo, true},
    {GFileIO::kTagCalcOutColumnID, false},
    {GFileIO::kTagCalcFunctionColumnArray, false},
    {GFileIO::kTagBulkSourceInIDs, true},
    {GFileIO::kTagBulkSourceOutIDs, true},
    {GFileIO::kTagBulkSourceOutDataSetID, false},
};

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// Replaces the run of digits at [from, to) by the new ID when it reads as the old one.
bool ReplaceIDDigits(std::wstring& text, std::size_t from, std::size_t to, int oldID, int newID)
{
    if (GTextUtils::ConvertStringToInteger(text.substr(from, to - from)) != oldID)
        return false;
    text.replace(from, to - from, std::to_wstring(newID));
    return true;
}

// Every number of a list of IDs in a tag's content, the count left alone.
void RemapIDList(std::wstring& content, bool counted, int oldID, int newID)
{
    bool countPassed = !counted;
    for (std::size_t at = 0; at < content.size();)
    {
        if (!IsDigit(content[at]))
        {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < content.size() && IsDigit(content[end]))
            ++end;
        if (!countPassed)
            countPassed = true;
        else if (ReplaceIDDigits(content, at, end, oldID, newID))
            end = at + std::to_wstring(newID).size();
        at = end;
    }
}

// The character that the equation text of a tag holds at a place, and how
// many characters of the tag's content it takes: a character escape
// stands for the one character it names.
std::pair<wchar_t, std::size_t> CharacterAt(const std::wstring& content, std::size_t at)
{
    if (content[at] != L'&')
        return {content[at], 1};
    const std::size_t end = content.find(L';', at);
    if (end == std::wstring::npos || end - at > 10)
        return {content[at], 1};
    const std::wstring escape = content.substr(at, end + 1 - at);
    if (escape == L"&quot;")
        return {L'"', escape.size()};
    const std::wstring character = GTextUtils::UnescapeCharacters(escape);
    if (character.size() == 1 && character != escape)
        return {character[0], escape.size()};
    return {content[at], 1};
}

// The column references of an equation's internal form ("@" or "!", the
// column's ID, one closing character), as the equation scanner takes them:
// a line feed does not close one, and at the end of the text the last digit
// closes it. Quoted texts are column names, which may hold any character,
// and are passed over.
void RemapEquationColumns(std::wstring& content, int oldID, int newID)
{
    bool quoted = false;
    for (std::size_t at = 0; at < content.size();)
    {
        const auto [character, length] = CharacterAt(content, at);
        if (character == L'"')
            quoted = !quoted;
        if (quoted || (character != L'@' && character != L'!'))
        {
            at += length;
            continue;
        }
        const std::size_t digits = at + 1;
        std::size_t end = digits;
        while (end < content.size() && IsDigit(content[end]))
            ++end;
        const bool closed = end < content.size() && CharacterAt(content, end).first != L'\n';
        if (end - digits >= 2 || (end > digits && closed))
            if (ReplaceIDDigits(content, digits, end, oldID, newID))
                end = digits + std::to_wstring(newID).size();
        at = end;
    }
}
} // namespace

const GCalcColumnVQFunctionDefinitions::SRow& GCalcColumnSource::GetBeatsPerMinuteExpression()
{
    using Table = GCalcColumnVQFunctionDefinitions;
    // Built from the table's blocks, which their first use makes here if
    // nothing has made them yet.
    static const Table::SRow row = [] {
        const std::wstring comma = LR"(\s*,\s*)";
        std::wstring pattern = LR"(^(beatsPerMinute\())" + Table::ColumnPattern() + comma + Table::ColumnPattern();
        for (int i = 0; i < 5; ++i)
            pattern += comma + Table::NumberPattern();
        pattern += LR"(\)\s*$)";
        return Table::SRow::Compile(32, pattern, L"beatsPerMinute()");
    }();
    return row;
}

GCalcColumnSource::GCalcColumnSource(GStdObject* parent) : GDataFilterSource(26, parent) {}

GCalcColumnSource::~GCalcColumnSource() = default;

// The expression engine is not built yet: the equation is only kept, and
// nothing is parsed or computed. The inputs and the live-value window are
// the ones set from outside.
void GCalcColumnSource::SetEquation(const std::wstring& equation)
{
    mEquation = equation;
}

int GCalcColumnSource::GetLiveValueWindow()
{
    return mLiveValueWindow;
}

// Until equations are parsed the inputs stand for the columns the equation
// names; those computed by another calculated column bring theirs along.
void GCalcColumnSource::GetRelativeDependentIDs(std::vector<int>& ids)
{
    for (int id : mInputIDs)
    {
        if (std::find(ids.begin(), ids.end(), id) != ids.end())
            continue;
        ids.push_back(id);
        if (auto* column = dynamic_cast<GQZTData*>(GetObjectPtrFromID(id)))
            if (auto* source = dynamic_cast<GCalcColumnSource*>(column->GetDataSourcePtr()))
                source->GetRelativeDependentIDs(ids);
    }
}

// Completed with the handheld family's document writer.
void GCalcColumnSource::ProcessVQDefinition(SVQCalcDefinition&) {}

bool GCalcColumnSource::GetVQDefinition(SVQCalcDefinition&)
{
    return false;
}

void GCalcColumnSource::GetInputIDs(std::vector<int>& ids)
{
    ids = mInputIDs;
}

void GCalcColumnSource::GetOutputIDs(std::vector<int>&) {}

void GCalcColumnSource::FilterData(GColumn*) {}

void GCalcColumnSource::DependentObjectDeleted(int) {}

// Equations are not parsed yet, so the columns they name cannot differ from
// the stored ones.
void GCalcColumnSource::RelinkEquationColumns() {}

int GCalcColumnSource::Message(int message, void* data)
{
    if (message == 557 && data && !mStoredBlock.empty())
    {
        const auto* pair = static_cast<const IDPair*>(data);
        RemapStoredBlockIDs(pair->first, pair->second);
    }
    return GDataFilterSource::Message(message, data);
}

void GCalcColumnSource::RemapStoredBlockIDs(int oldID, int newID)
{
    if (oldID == 0 || oldID == newID)
        return;
    std::wstring remapped;
    remapped.reserve(mStoredBlock.size());
    std::size_t at = 0;
    while (at < mStoredBlock.size())
    {
        // The next start tag and the content up to its end tag; blocks nested
        // in the kept one are walked into.
        const std::size_t open = mStoredBlock.find(L'<', at);
        const std::size_t close = open == std::wstring::npos ? open : mStoredBlock.find(L'>', open);
        if (close == std::wstring::npos)
            break;
        const std::wstring name = mStoredBlock.substr(open + 1, close - open - 1);
        const std::size_t contentStart = close + 1;
        const std::size_t end = mStoredBlock.find(L"</" + name + L">", contentStart);
        remapped.append(mStoredBlock, at, contentStart - at);
        at = contentStart;
        if (name.empty() || name[0] == L'/' || end == std::wstring::npos)
            continue;
        const auto idTag =
            std::find_if(std::begin(kIDTags), std::end(kIDTags),
                         [&](const SIDTag& tag) { return GFileIO::GetTagName(tag.tag) == name; });
        const bool equation = name == GFileIO::GetTagName(GFileIO::kTagCalcEquation);
        if (idTag == std::end(kIDTags) && !equation)
            continue;
        std::wstring content = mStoredBlock.substr(contentStart, end - contentStart);
        if (equation)
            RemapEquationColumns(content, oldID, newID);
        else
            RemapIDList(content, idTag->counted, oldID, newID);
        remapped += content;
        at = end;
    }
    remapped.append(mStoredBlock, at, std::wstring::npos);
    mStoredBlock = std::move(remapped);
}

int GCalcColumnSource::GetStoredBlockID() const
{
    const std::wstring start = GFileIO::FormatStartTag(GFileIO::kTagID);
    const std::size_t at = mStoredBlock.find(start);
    if (at == std::wstring::npos)
        return 0;
    const std::size_t from = at + start.size();
    const std::size_t end = mStoredBlock.find(L'<', from);
    return GTextUtils::ConvertStringToInteger(
        mStoredBlock.substr(from, end == std::wstring::npos ? end : end - from));
}

void GCalcColumnSource::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    if (mStoredBlock.empty())
    {
        GFileIO::WriteStartTag(stream, GFileIO::kTagCalcColumnSource2, true);
        GDataFilterSource::WriteToXDUDStream(stream);
        GFileIO::WriteEndTag(stream, GFileIO::kTagCalcColumnSource2, true);
        return;
    }
    GFileIO::WriteStartTag(stream, GFileIO::kTagCalcColumnSource2, false);
    stream << mStoredBlock;
    GFileIO::WriteEndTag(stream, GFileIO::kTagCalcColumnSource2, false);
}
