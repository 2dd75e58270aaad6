#include "GCalcColumnSource.h"

#include "CAssertException.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GParser.h"
#include "GQZTData.h"
#include "GTextUtils.h"
#include "GTreeNode.h"
#include "GTreeValue.h"
#include "GUtils.h"
#include "SColumnRowRange.h"
#include "SColumnValues.h"
#include "SLiveReadoutValue.h"
#include "SMathConstant.h"
#include "SMathConstantMessages.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cwctype>
#include <limits>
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

GCalcColumnSource::GCalcColumnSource(GStdObject* parent) : GDataFilterSource(26, parent)
{
    ++mBroadcastCount; // broadcasts from now on
}

GCalcColumnSource::~GCalcColumnSource()
{
    FreeTree();
}

void GCalcColumnSource::FreeTree()
{
    GTreeNode::DeleteTree(mTree);
    mTree = nullptr;
}

// --- Equation preprocessing ---

int GCalcColumnSource::ScanForNumArguments(const std::wstring& text, int start, int* count,
                                           std::vector<int>* positions)
{
    if (!GUtils::Assert(count != nullptr, __FILE__, "GCalcColumnSource::ScanForNumArguments", __LINE__))
        return -1;
    *count = 1;
    int depth = 1;
    if (positions)
        positions->push_back(start);
    for (int i = std::max(start, 0); i < static_cast<int>(text.size()); ++i)
    {
        const wchar_t c = text[static_cast<std::size_t>(i)];
        if (c == L')')
            --depth;
        else if (c == L'(')
            ++depth;
        if (depth == 0)
            return i;
        if (depth == 1 && c == L',')
        {
            ++*count;
            if (positions)
                positions->push_back(i);
        }
    }
    return -1;
}

bool GCalcColumnSource::IsWordStartAt(const std::wstring& text, int start, const std::wstring& search)
{
    if (start < 0 || static_cast<std::size_t>(start) > text.size())
        return false;
    const std::size_t at = text.find(search, static_cast<std::size_t>(start));
    if (at == std::wstring::npos)
        return false;
    return at == 0 || !std::iswalpha(static_cast<std::wint_t>(text[at - 1]));
}

namespace
{
// The function names of a range of the string table (first to last key,
// inclusive, in table order), each with its opening parenthesis.
std::vector<std::wstring> CallNames(const wchar_t* firstKey, const wchar_t* lastKey)
{
    const unsigned first = GTextUtils::GetStringIndexByKey(firstKey);
    const unsigned last = GTextUtils::GetStringIndexByKey(lastKey);
    std::vector<std::wstring> names;
    for (unsigned index = first; index <= last && index >= first; ++index)
        names.push_back(GTextUtils::GetStringByIndex(index) + L"(");
    return names;
}

// Hands each call of the name to handle, with the position just after its
// parenthesis. Only the first occurrence is looked at each time, so the
// search ends at one that is the tail of a longer word.
template <typename Handler>
void ForEachCall(std::wstring& text, const std::vector<std::wstring>& names, Handler handle)
{
    for (const std::wstring& name : names)
    {
        int start = 0;
        while (GCalcColumnSource::IsWordStartAt(text, start, name))
        {
            start = static_cast<int>(text.find(name, static_cast<std::size_t>(start)) + name.size());
            handle(start);
        }
    }
}

// The column ID a column node holds; 0 for a value no ID can have.
int ColumnIDOf(const GTreeNode* node)
{
    const double value = node->GetValue();
    return value >= 0 && value <= std::numeric_limits<int>::max() ? static_cast<int>(value) : 0;
}

std::wstring ColumnReference(const wchar_t* startText, int id)
{
    return startText + std::to_wstring(id) + GCalcColumnSource::kColumnReferenceEnd;
}

// The double-quoted texts of the equation, in order, repeats included.
std::vector<std::wstring> QuotedNames(const std::wstring& text)
{
    std::vector<std::wstring> names;
    std::wstring current;
    bool inside = false;
    for (wchar_t c : text)
    {
        if (c == L'"')
        {
            if (inside && !current.empty())
                names.push_back(current);
            current.clear();
            inside = !inside;
        }
        else if (inside)
        {
            current += c;
        }
    }
    return names;
}

// Fills in the arguments that calls may leave out, from the data set's X
// column (time, else events with entry) and fixed defaults.
void FillDefaultArguments(std::wstring& text, const GDataSet& dataSet)
{
    const int xID = dataSet.GetTimeOrEWEColumnID();
    const std::wstring x = ColumnReference(GCalcColumnSource::kColumnReferenceStart, xID);
    // The other column a function of the X column itself is taken against:
    // the last column of the data set that is not the X column.
    std::wstring alternate = x;
    for (int id : dataSet.GetColumnIDs(true))
        if (id != xID)
            alternate = ColumnReference(GCalcColumnSource::kColumnReferenceStart, id);

    if (xID != 0)
    {
        ForEachCall(text, CallNames(L"ZUZI_smoothSG", L"ZUZI_integral"),
                    [&](int start)
                    {
                        int count = 0;
                        const int close = GCalcColumnSource::ScanForNumArguments(text, start, &count);
                        if (close < 0 || count != 1)
                            return;
                        const bool ofX = text.compare(static_cast<std::size_t>(start),
                                                      static_cast<std::size_t>(close - start), x) == 0 &&
                                         close - start == static_cast<int>(x.size());
                        text.insert(static_cast<std::size_t>(close), L", " + (ofX ? alternate : x));
                    });
        ForEachCall(text, CallNames(L"ZUZI_BlockedToBlocked", L"ZUZI_UnblockedMidTimes"),
                    [&](int start)
                    {
                        int count = 0;
                        std::vector<int> positions;
                        const int close = GCalcColumnSource::ScanForNumArguments(text, start, &count, &positions);
                        if (close < 0)
                            return;
                        const auto at = static_cast<std::size_t>(start);
                        const auto end = static_cast<std::size_t>(close);
                        if (count == 1)
                        {
                            const std::wstring argument = text.substr(at, end - at);
                            text.insert(end, L", " + argument);
                            text.insert(at, x + L", ");
                        }
                        else if (count == 2 &&
                                 GUtils::Assert(positions.size() > 1, __FILE__,
                                                "GCalcColumnSource::PreprocessEquation", __LINE__))
                        {
                            const auto comma = static_cast<std::size_t>(positions[1]);
                            text.insert(end, text.substr(comma, end - comma));
                        }
                    });
        ForEachCall(text, {GTextUtils::GetStringByKey(L"ZUZI_PendulumPeriod") + L"("},
                    [&](int start)
                    {
                        int count = 0;
                        const int close = GCalcColumnSource::ScanForNumArguments(text, start, &count);
                        if (close >= 0 && count == 1)
                            text.insert(static_cast<std::size_t>(start), x + L", ");
                    });
        ForEachCall(text, CallNames(L"ZUZI_rate", L"ZUZI_beatsPerMinute"),
                    [&](int start)
                    {
                        int count = 0;
                        const int close = GCalcColumnSource::ScanForNumArguments(text, start, &count);
                        if (close < 0)
                            return;
                        // Inserted at one place, each in front of the one before.
                        const auto end = static_cast<std::size_t>(close);
                        if (count < 7)
                            text.insert(end, L", 0");
                        if (count < 6)
                            text.insert(end, L", 0");
                        if (count < 5)
                            text.insert(end, L", 60");
                        if (count < 4)
                            text.insert(end, L", 40");
                        if (count < 3)
                            text.insert(end, L", 0");
                        if (count < 2)
                            text.insert(end, L", " + x);
                    });
    }
    ForEachCall(text, CallNames(L"ZUZI_step", L"ZUZI_stepColumnBased"),
                [&](int start)
                {
                    int count = 0;
                    const int close = GCalcColumnSource::ScanForNumArguments(text, start, &count);
                    if (close < 0)
                        return;
                    if (count == 3)
                        text.insert(static_cast<std::size_t>(close), L", 1, 0");
                    else if (count == 4)
                        text.insert(static_cast<std::size_t>(close), L", 0");
                });
    GTextUtils::ReplaceAllInPlace(text, L",,", L",");
}
} // namespace

std::wstring GCalcColumnSource::PreprocessEquation(std::wstring equation, int dataSetID)
{
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;

    if (world)
    {
        const std::wstring separator = GTextUtils::GetStringByKey(L"ZUZI_SEPARATOR");
        for (const std::wstring& name : QuotedNames(equation))
        {
            const bool qualified = name.find(separator) != std::wstring::npos;
            GQZTData* object =
                qualified ? world->GetDataObjectByFullName(name) : world->GetDataObject(dataSetID, name);
            if (!dynamic_cast<GColumn*>(object))
                continue;
            GTextUtils::ReplaceAllInPlace(
                equation, L"\"" + name + L"\"",
                ColumnReference(qualified ? kQualifiedColumnReferenceStart : kColumnReferenceStart,
                                object->GetID()));
        }
    }

    if (dataSetID != 0)
        if (auto* dataSet = dynamic_cast<GDataSet*>(GetObjectPtrFromID(dataSetID)))
            if (dataSet->GetChildCount() > 0)
                FillDefaultArguments(equation, *dataSet);

    GTextUtils::ReplaceAllInPlace(equation, L", ", L";");

    if (equation.find(L'"') != std::wstring::npos)
        GUtils::Trace(L"Bad equation string (" + equation + L") in PreprocessEquation", __FILE__,
                      "GCalcColumnSource::PreprocessEquation", __LINE__);

    if (GDocument* document = brain ? brain->GetDocument() : nullptr)
    {
        const std::vector<SMathConstant> constants = document->GetMathConstants();
        for (std::size_t i = 0; i < constants.size(); ++i)
            GTextUtils::ReplaceAllInPlace(equation, constants[i].name,
                                          kMathConstantReferenceStart + std::to_wstring(i),
                                          L" +-*/^,();.<>!", L" +-*/^,);.<>!");
    }
    return equation;
}

// --- The source ---

// Every change of the text makes the tree stale; the next use parses again.
void GCalcColumnSource::SetEquation(const std::wstring& equation)
{
    FreeTree();
    mEquation = equation;
}

int GCalcColumnSource::GetOutputDataSetID()
{
    auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(mOutputColumnID));
    if (!column || !column->GetParent())
        return 0;
    return column->GetParent()->GetID();
}

void GCalcColumnSource::EnsureParsed()
{
    if (!mTree)
        ParseEquation();
}

void GCalcColumnSource::ParseEquation()
{
    FreeTree();
    const std::wstring text = PreprocessEquation(mEquation, GetOutputDataSetID());
    mTree = GParser::ParseEquation(text);
    // The nodes are the source's now: the parser's list must not keep them.
    GTreeNode::ClearCreatedNodes();
    RegisterWithInputs();
}

void GCalcColumnSource::RegisterWithInputs()
{
    std::vector<int> inputs;
    GetInputIDs(inputs);
    for (int id : inputs)
    {
        auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(id));
        if (!column)
            continue;
        // Targets are kept once however often they are added.
        column->AddBroadcastTarget(GetID());
        if (GStdObject* parent = column->GetParent())
            parent->AddBroadcastTarget(GetID());
    }
}

bool GCalcColumnSource::HasDataSetFunction() const
{
    std::vector<GTreeNode*> nodes;
    GTreeNode::GetDataSetFunctionNodes(mTree, nodes);
    return !nodes.empty();
}

// Until the tree's window is used, the window is the one set from outside.
int GCalcColumnSource::GetLiveValueWindow()
{
    return mLiveValueWindow;
}

// Until the equation's text is searched for names, the inputs stand for the
// columns the equation names; those computed by another calculated column
// bring theirs along.
void GCalcColumnSource::GetRelativeDependentIDs(std::vector<int>& ids)
{
    EnsureParsed();
    std::vector<int> inputs;
    GetInputIDs(inputs);
    for (int id : inputs)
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
    ids.clear();
    if (!mTree)
        return;
    std::vector<GTreeNode*> columns;
    GTreeNode::GetNodesOfType(GTreeNode::kTypeColumn, mTree, columns);
    for (const GTreeNode* node : columns)
        ids.push_back(ColumnIDOf(node));

    // dataSets and analysis reach the columns of every data set that share
    // the name of a column they name.
    std::vector<GTreeNode*> functions;
    GTreeNode::GetDataSetFunctionNodes(mTree, functions);
    if (functions.empty())
        return;
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    if (!world)
        return;
    for (GTreeNode* function : functions)
    {
        std::vector<GTreeNode*> below;
        GTreeNode::GetNodesOfType(GTreeNode::kTypeColumn, function, below);
        for (const GTreeNode* node : below)
            if (auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(ColumnIDOf(node))))
            {
                const std::vector<int> named = world->GetColumnIDsByName(column->GetName());
                ids.insert(ids.end(), named.begin(), named.end());
            }
    }
}

void GCalcColumnSource::GetOutputIDs(std::vector<int>& ids)
{
    ids.assign(1, mOutputColumnID);
}

bool GCalcColumnSource::GatherAndEvaluate(GTreeValue& result)
{
    std::vector<int> inputs;
    GetInputIDs(inputs);
    std::vector<SColumnValues> list;
    list.reserve(inputs.size());
    for (int id : inputs)
    {
        auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(id));
        if (!column)
            return false;
        SColumnValues entry;
        entry.columnID = id;
        if (mWantNaNs)
        {
            // Sized first, so that a column too large fails here and not
            // while its pages are touched.
            const std::uint32_t count = column->GetNumCells();
            entry.values.resize(count);
            for (std::uint32_t row = 0; row < count; ++row)
            {
                double value = 0.0;
                entry.values[row] = column->GetValue(row, value, true) && std::isfinite(value)
                                        ? value
                                        : std::numeric_limits<double>::quiet_NaN();
            }
        }
        else
        {
            entry.values = column->GetValidValues();
        }
        list.push_back(std::move(entry));
    }
    GTreeNode::EvaluateTree(mTree, list, &result);
    return true;
}

namespace
{
// A last row of -1 reaches the end of the column.
constexpr std::uint32_t kAllRowsToEnd = static_cast<std::uint32_t>(-1);

// A computation that could not finish leaves the unit clean and gives NaN.
GTreeValue FailedResult()
{
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetenv(FE_DFL_ENV);
    return GTreeValue::MakeScalar(std::numeric_limits<double>::quiet_NaN());
}

// Stores the numbers from row 0 on.
void StoreNumbers(GColumn& column, const std::vector<double>& values)
{
    for (std::size_t row = 0; row < values.size(); ++row)
        column.SetValue(static_cast<std::uint32_t>(row), values[row]);
}
} // namespace

void GCalcColumnSource::FilterData(GColumn*)
{
    EnsureParsed();
    if (!mTree)
        return;
    auto* output = dynamic_cast<GColumn*>(GetObjectPtrFromID(mOutputColumnID));
    if (!output)
        return;

    // The rows are written one by one; the column announces them once at the end.
    output->SetBroadcastCount(0);
    GTreeValue result;
    try
    {
        if (!GatherAndEvaluate(result))
        {
            output->SetBroadcastCount(1);
            return;
        }
    }
    catch (const CAssertException&)
    {
        output->SetBroadcastCount(1);
        throw;
    }
    catch (...)
    {
        result = FailedResult();
    }

    try
    {
        if (result.IsScalar)
        {
            output->ClearData(true);
            output->SetValue(0, result.Scalar);
        }
        else if (result.IsText)
        {
            for (std::size_t row = 0; row < result.Texts.size(); ++row)
                output->SetText(static_cast<std::uint32_t>(row), result.Texts[row]);
            output->DeleteRows(static_cast<std::uint32_t>(result.Texts.size()), kAllRowsToEnd);
        }
        else
        {
            StoreNumbers(*output, result.Values);
            output->DeleteRows(static_cast<std::uint32_t>(result.Values.size()), kAllRowsToEnd);
        }
    }
    catch (const CAssertException&)
    {
        output->SetBroadcastCount(1);
        throw;
    }
    catch (...)
    {
        FailedResult();
        output->ClearData(true);
        output->SetValue(0, std::numeric_limits<double>::quiet_NaN());
    }
    output->SetBroadcastCount(1);
    output->Broadcast(94, output);
}

void GCalcColumnSource::Update(void* data)
{
    EnsureParsed();
    if (!mTree)
        return;
    auto* output = dynamic_cast<GColumn*>(GetObjectPtrFromID(mOutputColumnID));
    if (!output)
        return;
    SColumnRowRange changed;
    if (data)
        changed = *static_cast<const SColumnRowRange*>(data);

    GTreeValue result;
    try
    {
        if (!GatherAndEvaluate(result))
            return;
    }
    catch (const CAssertException&)
    {
        throw;
    }
    catch (...)
    {
        result = FailedResult();
    }

    SColumnRowRange record;
    record.columnID = output->GetID();
    record.fromCollection = true;
    auto write = [&]
    {
        if (result.IsScalar)
        {
            output->ClearData(true);
            output->SetValue(0, result.Scalar);
            return;
        }
        if (result.IsText)
        {
            output->ClearData(true);
            const std::size_t n = result.Texts.size();
            if (n == 0)
                return;
            output->ReserveMoreCells(n);
            for (std::size_t row = 0; row < n; ++row)
                output->SetText(static_cast<std::uint32_t>(row), result.Texts[row]);
            record.lastRow = static_cast<std::int32_t>(n - 1);
            return;
        }
        output->ClearData(false);
        const auto n = static_cast<std::int32_t>(result.Values.size());
        if (n == 0)
            return;
        output->ReserveMoreCells(static_cast<std::size_t>(n));
        StoreNumbers(*output, result.Values);
        const int half = (output->GetLiveValueWindow() + 1) / 2;
        if (half == 0)
        {
            record.firstRow = -1;
            record.lastRow = -1;
            record.fromCollection = false;
        }
        else if (half == 1)
        {
            if (changed.firstRow == -1 || n - 1 < changed.firstRow)
            {
                record.lastRow = n - 1;
            }
            else
            {
                // A result shorter than its input has no rows beyond its end.
                record.firstRow = changed.firstRow;
                record.lastRow = std::min(changed.lastRow, n - 1);
            }
        }
        else
        {
            record.fromCollection = false;
            if (changed.firstRow == -1 || changed.firstRow < half)
            {
                record.firstRow = -1;
                record.lastRow = -1;
            }
            else
            {
                record.firstRow = changed.firstRow - half;
                record.lastRow = static_cast<std::int32_t>(
                    std::min<std::int64_t>(std::int64_t{changed.lastRow} + half, n - 1));
            }
        }
    };
    try
    {
        write();
    }
    catch (const CAssertException&)
    {
        throw;
    }
    catch (...)
    {
        result = FailedResult();
        record = SColumnRowRange{output->GetID(), 0, 0, true};
        write();
    }
    output->Broadcast(95, &record);
}

void GCalcColumnSource::UpdateLiveValue(const SLiveReadoutValue* received)
{
    auto* output = dynamic_cast<GQZTData*>(GetObjectPtrFromID(mOutputColumnID));
    if (!output || !received)
        return;
    // Parsed first: the inputs come from the tree, and an equation that does
    // not parse gives no reading at all.
    EnsureParsed();
    if (!mTree)
        return;
    std::vector<SColumnValues> list;
    std::vector<int> inputs;
    GetInputIDs(inputs);
    for (int id : inputs)
    {
        auto* input = dynamic_cast<GQZTData*>(GetObjectPtrFromID(id));
        if (!input)
            return;
        list.push_back(SColumnValues{id, {input->GetLatestValue()}});
    }
    GTreeValue result;
    try
    {
        GTreeNode::EvaluateTree(mTree, list, &result);
    }
    catch (const CAssertException&)
    {
        throw;
    }
    catch (...)
    {
        result = FailedResult();
    }
    if (result.IsScalar)
        output->SetLatestValue(result.Scalar);
    else if (!result.Values.empty())
        output->SetLatestValue(result.Values.front());
    else
        return;
    SLiveReadoutValue reading;
    reading.value = output->GetLatestValue();
    reading.channel = received->channel;
    reading.columnID = output->GetID();
    output->Broadcast(104, &reading);
}

void GCalcColumnSource::DependentObjectDeleted(int id)
{
    if (!mTree)
        return;
    std::vector<GTreeNode*> columns;
    GTreeNode::GetNodesOfType(GTreeNode::kTypeColumn, mTree, columns);
    if (std::none_of(columns.begin(), columns.end(),
                     [id](const GTreeNode* node) { return ColumnIDOf(node) == id; }))
        return;
    if (GStdObject* dataSet = GetObjectPtrFromID(GetOutputDataSetID()))
        GStdObject::DeleteChildByID(dataSet, mOutputColumnID);
    DeleteSelf();
}

void GCalcColumnSource::DebugTrace()
{
    GDataFilterSource::DebugTrace();
    GUtils::Trace(L"    Equation: " + mEquation, nullptr, nullptr, -1);
}

// Equations are not parsed yet, so the columns they name cannot differ from
// the stored ones.
void GCalcColumnSource::RelinkEquationColumns() {}

// The name, constant and renumbering operations below are completed with
// the dependency handling; they keep the equation as it is.
void GCalcColumnSource::HandleNameChange(int) {}

void GCalcColumnSource::RemapObjectIDs(const IDPair*) {}

bool GCalcColumnSource::IsUsingConstant(const std::wstring&)
{
    return false;
}

void GCalcColumnSource::HandleMathConstantsChange(const std::vector<SMathConstant>&) {}

void GCalcColumnSource::ChangeConstantIndexes(const std::vector<int>&) {}

int GCalcColumnSource::Message(int message, void* data)
{
    switch (message)
    {
    case 57:
        DebugTrace();
        return 0;
    case 84:
    case 91:
        // The object whose name changed comes with the message.
        if (GUtils::Assert(data != nullptr, __FILE__, "GCalcColumnSource::Message", __LINE__))
            HandleNameChange(static_cast<GStdObject*>(data)->GetID());
        return 0;
    case 85:
    case 553:
        if (HasDataSetFunction())
        {
            RegisterWithInputs();
            FilterData(nullptr);
        }
        GDataFilterSource::Message(message, data);
        return 0;
    case 96:
    case 150:
        FilterData(nullptr);
        return 0;
    case 104:
        UpdateLiveValue(static_cast<const SLiveReadoutValue*>(data));
        return 0;
    case 229:
        if (GUtils::Assert(data != nullptr, __FILE__, "GCalcColumnSource::Message", __LINE__))
        {
            auto* query = static_cast<SMathConstantInUseQuery*>(data);
            if (IsUsingConstant(query->name))
                query->inUse = true;
        }
        return 0;
    case 231:
        if (GUtils::Assert(data != nullptr, __FILE__, "GCalcColumnSource::Message", __LINE__))
            ChangeConstantIndexes(*static_cast<const std::vector<int>*>(data));
        return 0;
    case 557:
        GDataFilterSource::Message(message, data);
        if (data && !mStoredBlock.empty())
        {
            const auto* pair = static_cast<const IDPair*>(data);
            RemapStoredBlockIDs(pair->first, pair->second);
        }
        RemapObjectIDs(static_cast<const IDPair*>(data));
        return 0;
    case 613:
        if (GUtils::Assert(data != nullptr, __FILE__, "GCalcColumnSource::Message", __LINE__))
            HandleMathConstantsChange(*static_cast<const std::vector<SMathConstant>*>(data));
        return 0;
    default:
        return GDataFilterSource::Message(message, data);
    }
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
