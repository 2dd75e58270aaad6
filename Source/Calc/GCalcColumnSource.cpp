#include "GCalcColumnSource.h"

#include "CAssertException.h"
#include "GApplicationBrain.h"
#include "GCalcColumnOrder.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GMathEngine.h"
#include "GMessageIds.h"
#include "GParser.h"
#include "GQZTData.h"
#include "GQuotedNames.h"
#include "GTextUtils.h"
#include "GTreeNode.h"
#include "GTreeValue.h"
#include "GUtils.h"
#include "SColumnRowRange.h"
#include "SColumnValues.h"
#include "SLiveReadoutValue.h"
#include "SSelectNamesDlgData.h"
#include "SMathConstant.h"
#include "SMathConstantMessages.h"
#include "SCalcColumnMultiDlgOptions.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <optional>
#include <cstddef>
#include <cstdint>
#include <cwctype>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace
{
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
    mKnown.valid = false;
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

// The equation with each double-quoted name of a column (of the data set,
// or qualified) written as its reference; other quoted texts stay as they
// are. One pass, each name looked up once however often it comes: an
// equation may name a column millions of times.
std::wstring ReplaceColumnNames(const std::wstring& text, GDataWorld& world, int dataSetID)
{
    const std::wstring separator = GTextUtils::GetStringByKey(L"ZUZI_SEPARATOR");
    return GQuotedNames::Replace(
        text,
        [&](const std::wstring& name) -> std::optional<std::wstring>
        {
            const bool qualified = name.find(separator) != std::wstring::npos;
            GQZTData* object = name.empty() ? nullptr
                               : qualified  ? world.GetDataObjectByFullName(name)
                                            : world.GetDataObject(dataSetID, name);
            if (!dynamic_cast<GColumn*>(object))
                return std::nullopt;
            return ColumnReference(qualified ? GCalcColumnSource::kQualifiedColumnReferenceStart
                                             : GCalcColumnSource::kColumnReferenceStart,
                                   object->GetID());
        });
}

// Fills in the arguments that calls may leave out, from the data set's X
// column (time, else events with entry) and fixed defaults.
void FillDefaultArguments(std::wstring& text, const GDataSet& dataSet)
{
    // Only calls take defaults: an equation of none (a parenthesis with no
    // name before it opens no call) need not ask the data set for its X
    // column, a pass over its columns for every equation.
    bool calls = false;
    for (std::size_t at = text.find(L'('); at != std::wstring::npos && !calls; at = text.find(L'(', at + 1))
        calls = at > 0 && (std::iswalnum(static_cast<std::wint_t>(text[at - 1])) || text[at - 1] == L'_');
    const int xID = calls ? dataSet.GetTimeOrEWEColumnID() : 0;
    const std::wstring x = ColumnReference(GCalcColumnSource::kColumnReferenceStart, xID);
    // The other column a function of the X column itself is taken against:
    // the last column of the data set that is not the X column.
    int alternateID = xID;
    if (xID != 0)
        for (int id : dataSet.GetColumnIDs(true))
            if (id != xID)
                alternateID = id;
    const std::wstring alternate = ColumnReference(GCalcColumnSource::kColumnReferenceStart, alternateID);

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
        equation = ReplaceColumnNames(equation, *world, dataSetID);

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
    // An omitted argument of the handheld family's documents.
    mEquation = GTextUtils::ReplaceAll(equation, L", #NAN", GTextUtils::GetStringByKey(L"ZUZI_BLANK"));
    GApplicationBrain* brain = GetAppBrain();
    const GDocument* document = brain ? brain->GetDocument() : nullptr;
    if (document && document->IsReadingFileOlderThan(L"1.3", L"3.4", L"3.4"))
        mEquation = GTextUtils::ReplaceAll(mEquation, GTextUtils::GetStringByKey(L"ZUZI_OLD_SEPARATOR"),
                                           GTextUtils::GetStringByKey(L"ZUZI_SEPARATOR"));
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

int GCalcColumnSource::GetLiveValueWindow()
{
    EnsureParsed();
    // An equation that does not parse gives no value at all.
    if (!mTree)
        return 0;
    int window = 0;
    GTreeNode::GetTreeWindow(mTree, window);
    if (window <= 0)
        return 0;
    // A calculated input needs its own rows around each of ours.
    std::vector<int> inputs;
    GetInputColumnIDs(inputs, false);
    for (int id : inputs)
    {
        auto* column = dynamic_cast<GQZTData*>(GetObjectPtrFromID(id));
        auto* source = column ? dynamic_cast<GCalcColumnSource*>(column->GetDataSourcePtr()) : nullptr;
        if (!source || source == this)
            continue;
        const int inputWindow = source->GetLiveValueWindow();
        if (inputWindow == 0)
            return 0;
        window = std::max(window, inputWindow);
    }
    return window;
}

// The columns of the output's own data set that the equation names by
// their names, qualified or not; a column computed by another calculated
// column brings its own along. The list stops a cycle.
void GCalcColumnSource::GetRelativeDependentIDs(std::vector<int>& ids)
{
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    if (!GUtils::Assert(world != nullptr, __FILE__, "GCalcColumnSource::GetRelativeDependentIDs", __LINE__))
        return;
    auto* dataSet = dynamic_cast<GDataSet*>(GetObjectPtrFromID(GetOutputDataSetID()));
    if (!dataSet)
        return;
    for (int id : world->GetColumnIDs())
    {
        auto* named = dynamic_cast<GQZTData*>(GetObjectPtrFromID(id));
        if (!named)
            continue;
        if (mEquation.find(L'"' + named->GetName() + L'"') == std::wstring::npos &&
            mEquation.find(L'"' + named->GetQualifiedName() + L'"') == std::wstring::npos)
            continue;
        GColumn* own = dataSet->GetColumnByName(named->GetName());
        if (!own || std::find(ids.begin(), ids.end(), own->GetID()) != ids.end())
            continue;
        ids.push_back(own->GetID());
        if (auto* source = dynamic_cast<GCalcColumnSource*>(own->GetDataSourcePtr()))
            source->GetRelativeDependentIDs(ids);
    }
}

namespace
{
// The value of the current document's math constant of that name.
bool DocumentConstant(const std::wstring& name, double* value)
{
    GApplicationBrain* brain = GetAppBrain();
    const GDocument* document = brain ? brain->GetDocument() : nullptr;
    SMathConstant constant;
    if (!document || !document->GetMathConstant(name, &constant))
        return false;
    *value = constant.value;
    return true;
}

// Completes the definition; false when a coefficient it needs is a named
// constant that cannot be found (no name, several, or no such constant in
// the document), in which case nothing is invented.
bool CompleteVQDefinition(GCalcColumnSource& source, SVQCalcDefinition& definition)
{
    source.EnsureParsed();
    definition.columnIDs.clear();
    source.GetInputColumnIDs(definition.columnIDs, false);
    double value = 0.0;
    if (definition.functionName == L"stepColumnBased()")
    {
        // The increment: start, increment, first row, gap.
        if (definition.userParameters.size() != 1 || definition.coefficients.empty() ||
            !DocumentConstant(definition.userParameters.front(), &value))
            return false;
        definition.coefficients.insert(definition.coefficients.begin() + 1, value);
    }
    else if (definition.functionName == L"AdivX()" && definition.coefficients.empty())
    {
        if (definition.userParameters.size() != 1 || !DocumentConstant(definition.userParameters.front(), &value))
            return false;
        definition.coefficients.push_back(value);
    }
    return true;
}
} // namespace

void GCalcColumnSource::ProcessVQDefinition(SVQCalcDefinition& definition)
{
    CompleteVQDefinition(*this, definition);
}

bool GCalcColumnSource::GetVQDefinition(SVQCalcDefinition& definition)
{
    if (!GCalcColumnVQFunctionDefinitions::MatchVQDefinition(mEquation, &definition))
        return false;
    if (CompleteVQDefinition(*this, definition))
        return true;
    GUtils::Trace(L"No handheld definition written: its named constant is missing", __FILE__,
                  "GCalcColumnSource::GetVQDefinition", __LINE__);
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

namespace
{
// Evaluates a copy of the tree: ElectrophoresisInterpolate delivers the
// queued messages, and one of them may delete the source, its tree with it.
void EvaluateCopy(const GTreeNode* tree, const std::vector<SColumnValues>& columns, GTreeValue* result)
{
    const std::shared_ptr<GTreeNode> copy = GTreeNode::ShareTree(GTreeNode::CopyTree(nullptr, tree));
    // A column computed inside another evaluation keeps its messages to itself.
    const GMathEngine::StErrorScope errors;
    GTreeNode::EvaluateTree(copy.get(), columns, result);
}
} // namespace

bool GCalcColumnSource::GatherAndEvaluate(GTreeValue& result, std::uint32_t firstRow)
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
            const std::uint32_t first = std::min(firstRow, count);
            entry.values.resize(count - first);
            for (std::uint32_t row = first; row < count; ++row)
            {
                double value = 0.0;
                entry.values[row - first] = column->GetValue(row, value, true) && std::isfinite(value)
                                                ? value
                                                : std::numeric_limits<double>::quiet_NaN();
            }
        }
        else
        {
            // Only valid values, so rows do not line up: never a part.
            if (firstRow != 0)
                return false;
            entry.values = column->GetValidValues();
        }
        list.push_back(std::move(entry));
    }
    EvaluateCopy(mTree, list, &result);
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

namespace
{
// How many rows either side of a row of the result its value can depend on,
// summed over the tree's windowed functions (nested windows add up); -1 for
// a tree with a function of whole columns (statistics, integrals, events,
// data sets, ...), which only a whole evaluation gives.
constexpr int kWholeColumns = -1;

int RowReach(const GTreeNode* node)
{
    if (!node)
        return 0;
    using N = GTreeNode;
    // The windowed functions hold their windows inside the column: within
    // reach of either end a row's window differs, and nothing further.
    const int least = 8;
    int own = 0;
    switch (node->GetNodeType())
    {
    case N::kTypeNumber:
    case N::kTypeColumn:
    case N::kTypeAdd:
    case N::kTypeSubtract:
    case N::kTypeMultiply:
    case N::kTypeDivide:
    case N::kTypePower:
    case N::kTypeNegation:
    case N::kTypeParentheses:
    case N::kTypeSin:
    case N::kTypeCos:
    case N::kTypeTan:
    case N::kTypeAsin:
    case N::kTypeAcos:
    case N::kTypeAtan:
    case N::kTypeAtan2:
    case N::kTypeSinh:
    case N::kTypeCosh:
    case N::kTypeTanh:
    case N::kTypeExp:
    case N::kTypeLn:
    case N::kTypeLog:
    case N::kTypeSqrt:
    case N::kTypeAbs:
    case N::kTypeCeil:
    case N::kTypeFloor:
    case N::kTypeRound:
    case N::kTypeModulo:
        break;
    case N::kTypeSmoothAve:
    case N::kTypeSmoothSG:
        own = std::max(GMathEngine::GetNumSmoothingPoints(), least);
        break;
    case N::kTypeDerivative:
        own = std::max(GMathEngine::GetNumDerivativePoints(), least);
        break;
    case N::kTypeSecondDerivative:
        own = 2 * std::max(GMathEngine::GetNumDerivativePoints(), least);
        break;
    case N::kTypeDerivativeTimeShift:
    case N::kTypeSecondDerivativeTimeShift:
    case N::kTypeDelta:
        own = least;
        break;
    default:
        // The Savitzky-Golay derivatives among them: they scale by the
        // spacing of the column's first two rows.
        return kWholeColumns;
    }
    const int arity = GTreeNode::GetArity(node->GetNodeType());
    for (int i = 0; i < arity; ++i)
    {
        const int below = RowReach(node->GetChild(static_cast<std::size_t>(i)));
        if (below == kWholeColumns)
            return kWholeColumns;
        own += below;
    }
    return own;
}

// The value a column keeps of a result.
bool SameAsStored(double stored, double computed)
{
    if (!std::isfinite(computed))
        return std::isnan(stored);
    return GUtils::LimitMagnitude(computed) == stored;
}

// Rows of the output that must come out of the evaluation of the rows
// just before them as they are, so that rows further on are known to be
// clear of the start of what is evaluated.
constexpr std::uint32_t kRowsCompared = 32;
} // namespace

void GCalcColumnSource::RememberWholeResult(const GTreeValue& result)
{
    mKnown.valid = !result.IsScalar && !result.IsText && mWantNaNs && !result.Values.empty() &&
                   result.Values.size() < std::numeric_limits<std::int32_t>::max();
    if (!mKnown.valid)
        return;
    mKnown.rows = static_cast<std::uint32_t>(result.Values.size());
    mKnown.equation = mEquation;
    GetInputIDs(mKnown.inputs);
    mKnown.outputID = mOutputColumnID;
    mKnown.smoothingPoints = GMathEngine::GetNumSmoothingPoints();
    mKnown.derivativePoints = GMathEngine::GetNumDerivativePoints();
}

bool GCalcColumnSource::UpdateFromRow(std::uint32_t firstChanged, std::int32_t& rows)
{
    if (!mKnown.valid || !mWantNaNs || mKnown.equation != mEquation || mKnown.outputID != mOutputColumnID ||
        mKnown.smoothingPoints != GMathEngine::GetNumSmoothingPoints() ||
        mKnown.derivativePoints != GMathEngine::GetNumDerivativePoints())
        return false;
    mKnown.valid = false;
    std::vector<int> inputs;
    GetInputIDs(inputs);
    auto* output = dynamic_cast<GColumn*>(GetObjectPtrFromID(mOutputColumnID));
    if (inputs != mKnown.inputs || !output || output->GetNumCells() != mKnown.rows)
        return false;
    const int reach = RowReach(mTree);
    if (reach == kWholeColumns)
        return false;
    // The first row that can change, and the rows before it that are
    // evaluated with it: its windows' reach, and the rows compared.
    const std::uint32_t changedFrom = std::min(firstChanged, mKnown.rows);
    const std::uint32_t from = changedFrom - std::min<std::uint32_t>(changedFrom, static_cast<std::uint32_t>(reach));
    const std::uint32_t lead = static_cast<std::uint32_t>(reach) + kRowsCompared;
    if (from < lead)
        return false;
    const std::uint32_t start = from - lead;

    const int id = GetID();
    GTreeValue result;
    if (!GatherAndEvaluate(result, start))
        return false;
    if (!GetObjectPtrFromID(id) || output != dynamic_cast<GColumn*>(GetObjectPtrFromID(mOutputColumnID)))
        return false;
    if (result.IsScalar || result.IsText || result.Values.size() < lead)
        return false;
    // Evaluated from a later row, the rows just before the change must come
    // out as they stand; where they do not, a row's value depends on rows
    // further back than its windows (blank rows the derivatives skip).
    for (std::uint32_t row = from - kRowsCompared; row < from; ++row)
        if (!SameAsStored(output->GetValueAt(row), result.Values[row - start]))
            return false;
    const std::size_t total = start + result.Values.size();
    if (total >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return false;

    if (total > mKnown.rows)
        output->ReserveMoreCells(total - mKnown.rows);
    for (std::size_t row = from; row < total; ++row)
        output->SetValue(static_cast<std::uint32_t>(row), result.Values[row - start]);
    if (total < mKnown.rows)
    {
        // Fewer rows than before: no broadcast of its own, the caller's follows.
        const int count = output->GetBroadcastCount();
        output->SetBroadcastCount(0);
        output->DeleteRows(static_cast<std::uint32_t>(total), kAllRowsToEnd);
        output->SetBroadcastCount(count);
    }
    mKnown.valid = true;
    mKnown.rows = static_cast<std::uint32_t>(total);
    rows = static_cast<std::int32_t>(total);
    return true;
}

void GCalcColumnSource::FilterData(GColumn*)
{
    EnsureParsed();
    if (!mTree)
        return;
    if (!dynamic_cast<GColumn*>(GetObjectPtrFromID(mOutputColumnID)))
        return;

    mKnown.valid = false;
    const int id = GetID();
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
    // Evaluating can deliver the queued messages, and one of them may have
    // deleted the column, or this source with it.
    if (!GetObjectPtrFromID(id))
        return;
    auto* output = dynamic_cast<GColumn*>(GetObjectPtrFromID(mOutputColumnID));
    if (!output)
        return;

    // The rows are written one by one; the column announces them once at the end.
    output->SetBroadcastCount(0);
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
        RememberWholeResult(result);
    }
    catch (const CAssertException&)
    {
        mKnown.valid = false;
        output->SetBroadcastCount(1);
        throw;
    }
    catch (...)
    {
        mKnown.valid = false;
        FailedResult();
        output->ClearData(true);
        output->SetValue(0, std::numeric_limits<double>::quiet_NaN());
    }
    output->SetBroadcastCount(1);
    output->Broadcast(Msg::kColumnChanged, output);
}

void GCalcColumnSource::Update(void* data)
{
    EnsureParsed();
    if (!mTree)
        return;
    if (!dynamic_cast<GColumn*>(GetObjectPtrFromID(mOutputColumnID)))
        return;
    SColumnRowRange changed;
    if (data)
        changed = *static_cast<const SColumnRowRange*>(data);

    SColumnRowRange record;
    record.fromCollection = true;
    // The rows that can have changed, of a result of n rows.
    auto describe = [&](GColumn& column, std::int32_t n)
    {
        const int half = (column.GetLiveValueWindow() + 1) / 2;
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

    const int id = GetID();
    if (data && changed.firstRow >= 0)
    {
        std::int32_t rows = 0;
        bool done = false;
        try
        {
            done = UpdateFromRow(static_cast<std::uint32_t>(changed.firstRow), rows);
        }
        catch (const CAssertException&)
        {
            mKnown.valid = false;
            throw;
        }
        catch (...)
        {
            // Evaluated whole below, which reports the fault.
            FailedResult();
            mKnown.valid = false;
        }
        if (!GetObjectPtrFromID(id))
            return;
        auto* output = dynamic_cast<GColumn*>(GetObjectPtrFromID(mOutputColumnID));
        if (!output)
            return;
        if (done)
        {
            record.columnID = output->GetID();
            describe(*output, rows);
            output->Broadcast(Msg::kColumnRowsChanged, &record);
            return;
        }
    }
    mKnown.valid = false;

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
    // As in FilterData: the column, or this source, may be gone by now.
    if (!GetObjectPtrFromID(id))
        return;
    auto* output = dynamic_cast<GColumn*>(GetObjectPtrFromID(mOutputColumnID));
    if (!output)
        return;

    record.columnID = output->GetID();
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
        describe(*output, n);
    };
    try
    {
        write();
        RememberWholeResult(result);
    }
    catch (const CAssertException&)
    {
        throw;
    }
    catch (...)
    {
        mKnown.valid = false;
        result = FailedResult();
        record = SColumnRowRange{output->GetID(), 0, 0, true};
        write();
    }
    output->Broadcast(Msg::kColumnRowsChanged, &record);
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
    const int id = GetID();
    GTreeValue result;
    try
    {
        EvaluateCopy(mTree, list, &result);
    }
    catch (const CAssertException&)
    {
        throw;
    }
    catch (...)
    {
        result = FailedResult();
    }
    // As in FilterData: the column, or this source, may be gone by now.
    if (!GetObjectPtrFromID(id))
        return;
    output = dynamic_cast<GQZTData*>(GetObjectPtrFromID(mOutputColumnID));
    if (!output)
        return;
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
    output->Broadcast(Msg::kLatestValueChanged, &reading);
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

// --- Questions about an equation ---

namespace
{
// The equation's tree for the data set, freed when it goes; null when the
// equation does not parse.
std::unique_ptr<GTreeNode, void (*)(GTreeNode*)> ParseForDataSet(const std::wstring& equation, int dataSetID)
{
    GTreeNode* tree = GParser::ParseEquation(GCalcColumnSource::PreprocessEquation(equation, dataSetID));
    // The nodes belong to this tree alone: the parser's list must not keep them.
    GTreeNode::ClearCreatedNodes();
    return {tree, &GTreeNode::DeleteTree};
}
} // namespace

std::vector<int> GCalcColumnSource::GetColumnIDsForDataSet(const std::wstring& equation, int dataSetID)
{
    std::vector<int> ids;
    const auto tree = ParseForDataSet(equation, dataSetID);
    GTreeNode::GetColumnIDs(tree.get(), ids);
    return ids;
}

std::vector<int> GCalcColumnSource::GetIndirectColumnIDs(const std::wstring& equation, int dataSetID)
{
    std::vector<int> ids;
    const auto tree = ParseForDataSet(equation, dataSetID);
    if (!tree)
        return ids;
    std::vector<GTreeNode*> calls;
    GTreeNode::GetNodesOfType(GTreeNode::kTypeAnalysis, tree.get(), calls);
    GTreeNode::GetNodesOfType(GTreeNode::kTypeDataSets, tree.get(), calls);
    for (const GTreeNode* call : calls)
        GTreeNode::GetColumnIDs(call, ids);
    return ids;
}

int GCalcColumnSource::FindCircularReference(int editedID, const std::vector<int>& columnIDs)
{
    const std::vector<int> visited{editedID};
    for (int id : columnIDs)
    {
        if (id == editedID)
            return id;
        auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(id));
        auto* source = column ? dynamic_cast<GDataFilterSource*>(GetObjectPtrFromID(column->GetDataSourceID()))
                              : nullptr;
        if (source && !source->HasNoCircularInputs(visited))
            return id;
    }
    return 0;
}

std::wstring GCalcColumnSource::GetCanonicalEquation(const std::wstring& equation, int dataSetID)
{
    std::wstring text;
    const auto tree = ParseForDataSet(equation, dataSetID);
    GTreeNode::TreeToString(tree.get(), text, false, false, true, 0.0);
    return text;
}

std::wstring GCalcColumnSource::NormalizeEquationText(const std::wstring& equation, int dataSetID)
{
    const std::wstring normalized = GetCanonicalEquation(equation, dataSetID);
    return normalized.empty() ? equation : normalized;
}

namespace
{
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

std::wstring TextWith(const wchar_t* key, const wchar_t* placeholder, const std::wstring& value)
{
    return GTextUtils::ReplaceAll(Text(key), Text(placeholder), value);
}

// The column and its data set, which an edited column must have.
bool EditedColumn(int id, GColumn** column, GDataSet** dataSet)
{
    *column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
    *dataSet = *column ? dynamic_cast<GDataSet*>((*column)->GetParent()) : nullptr;
    return GUtils::Assert(*column && *dataSet, __FILE__, "GCalcColumnSource::ValidateCalcColumnMultiDlgOptions",
                          __LINE__);
}

// Parses and evaluates the equation once over one-value columns; the first
// problem as a message, empty when there is none. An empty tree is reported
// without stopping, in empty.
std::wstring TrialEvaluation(const std::wstring& equation, int dataSetID, bool* empty)
{
    *empty = false;
    const auto tree = ParseForDataSet(equation, dataSetID);
    if (GParser::GetErrorFlag() != 0)
        return GParser::GetErrorText();
    if (!tree)
    {
        *empty = true;
        return Text(L"ZUZI_NOTHING_TO_PARSE");
    }
    std::vector<std::wstring> coefficients;
    GTreeNode::GetCoefficientNames(tree.get(), &coefficients);
    if (!coefficients.empty())
        return TextWith(L"ZUZI_ERROR_IN_EXPRESSION_STRING", L"ZUZI_ERROR_IN_EXPRESSION_STRING_SUB1",
                        coefficients.front());
    std::vector<GTreeNode*> variables;
    GTreeNode::GetNodesOfType(GTreeNode::kTypeVariable, tree.get(), variables);
    if (!variables.empty())
        return TextWith(L"ZUZI_ERROR_IN_EXPRESSION_STRING", L"ZUZI_ERROR_IN_EXPRESSION_STRING_SUB1",
                        GTextUtils::ConvertNarrowBufferToString(variables.front()->GetName().c_str(),
                                                                static_cast<unsigned>(variables.front()->GetName().size() + 1)));

    std::vector<int> ids;
    GTreeNode::GetColumnIDs(tree.get(), ids);
    std::vector<SColumnValues> columns;
    for (int id : ids)
        columns.push_back(SColumnValues{id, {1.0}});
    const GMathEngine::StErrorScope errors;
    try
    {
        GTreeValue result = GTreeValue::MakeScalar(0.0);
        GTreeNode::EvaluateTree(tree.get(), columns, &result);
    }
    catch (const CAssertException&)
    {
        throw;
    }
    catch (...)
    {
        GUtils::OSResetFloatingPoint();
        GMathEngine::SetLastErrorText(Text(L"ZUZI_EVALUATION_ERROR"));
    }
    return errors.Text();
}
} // namespace

int GCalcColumnSource::ValidateCalcColumnMultiDlgOptions(const SCalcColumnMultiDlgOptions& options)
{
    const SCalcColumnObjectOptions& object = options.objectOptions;
    const bool editing = options.existingColumns;

    // 1. The data sets the new name and the equation must suit.
    std::vector<int> dataSetIDs;
    if (editing)
    {
        for (int id : object.columnIDs)
        {
            GColumn* column = nullptr;
            GDataSet* dataSet = nullptr;
            if (EditedColumn(id, &column, &dataSet))
                dataSetIDs.push_back(dataSet->GetID());
        }
    }
    else
    {
        GApplicationBrain* brain = GetAppBrain();
        GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
        if (world)
            dataSetIDs = world->GetSimilarDataSets(options.destinationDataSetID);
        dataSetIDs.push_back(options.destinationDataSetID);
    }

    auto fail = [](const std::wstring& text, int code)
    {
        GUtils::MessageBoxW(text);
        return code;
    };

    if (object.nameSet)
    {
        // 2. A name at all, and one without the separator or quotes.
        if (object.name.empty())
            return fail(Text(L"ZUZI_EMPTY_NAME_ERROR"), 1);
        if (GTextUtils::ContainsSeparator(object.name))
            return fail(Text(L"ZUZI_ILLEGAL_CHARACTER_ERROR"), 1);

        // 3. No other column of the data set has it.
        const std::wstring notUnique =
            TextWith(L"ZUZI_NAMES_MUST_BE_UNIQUE_ERROR", L"ZUZI_NAMES_MUST_BE_UNIQUE_ERROR_SUB", object.name);
        if (editing)
        {
            for (int id : object.columnIDs)
            {
                GColumn* column = nullptr;
                GDataSet* dataSet = nullptr;
                if (!EditedColumn(id, &column, &dataSet))
                    continue;
                GColumn* named = dataSet->GetColumnByName(object.name);
                if (named && named != column)
                    return fail(notUnique, 1);
            }
        }
        else
        {
            for (int id : dataSetIDs)
            {
                auto* dataSet = dynamic_cast<GDataSet*>(GetObjectPtrFromID(id));
                if (!GUtils::Assert(dataSet != nullptr, __FILE__,
                                    "GCalcColumnSource::ValidateCalcColumnMultiDlgOptions", __LINE__))
                    continue;
                if (dataSet->GetColumnByName(object.name))
                    return fail(notUnique, 1);
            }
        }

        // 4. A short name longer than the name only when the user wants it.
        if (object.shortNameSet && object.name.size() < object.shortName.size() &&
            !GUtils::YesNo(Text(L"ZUZI_SHORT_NAME_TOO_LONG")))
            return 2;
    }

    if (!object.equationSet)
        return 0;

    // 5. The text itself.
    const std::wstring textError = GMathEngine::CheckCalcColumnEquation(object.equation);
    if (!textError.empty())
        return fail(textError, 3);

    // 6. An edited column must not come to depend on itself.
    if (editing)
    {
        for (int id : object.columnIDs)
        {
            GColumn* column = nullptr;
            GDataSet* dataSet = nullptr;
            if (!EditedColumn(id, &column, &dataSet))
                continue;
            const std::vector<int> ids = GetColumnIDsForDataSet(object.equation, dataSet->GetID());
            if (GParser::GetErrorFlag() != 0)
                return fail(GParser::GetErrorText(), 3);
            if (FindCircularReference(id, ids) != 0)
            {
                std::wstring text = TextWith(L"ZUZI_CIRCULAR_COLUMNS_IN_EXPRESSION",
                                             L"ZUZI_CIRCULAR_COLUMNS_IN_EXPRESSION_SUB1", column->GetName());
                text = GTextUtils::ReplaceAll(text, Text(L"ZUZI_CIRCULAR_COLUMNS_IN_EXPRESSION_SUB2"),
                                              dataSet->GetName());
                return fail(text, 3);
            }
        }
    }

    // 7. What dataSets and analysis gather must exist and not be the column.
    for (int dataSetID : dataSetIDs)
    {
        const std::vector<int> ids = GetIndirectColumnIDs(object.equation, dataSetID);
        if (GParser::GetErrorFlag() != 0)
            return fail(GParser::GetErrorText(), 3);
        for (int id : ids)
        {
            auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(id));
            if (!column)
                return fail(Text(L"ZUZI_ANALYSIS_BAD_COLUMN_NAME"), 3);
            if (column->GetName() == object.name)
                return fail(TextWith(L"ZUZI_ANALYSIS_CIRCULAR_REF", L"ZUZI_ANALYSIS_CIRCULAR_REF_SUB", object.name),
                            3);
        }
    }

    // 8. A trial run over one-value columns brings out argument errors.
    int result = 0;
    for (int dataSetID : dataSetIDs)
    {
        bool empty = false;
        const std::wstring error = TrialEvaluation(object.equation, dataSetID, &empty);
        if (error.empty())
            continue;
        GUtils::MessageBoxW(error);
        result = 3;
        if (!empty)
            break;
    }
    return result;
}

bool GCalcColumnSource::IsShowShowLiveReadoutControl(const std::wstring& equation)
{
    ZIVABrain* controller = GetDUDBrain(false);
    GDataSet* latest = controller ? controller->GetLatestDataSetPtr() : nullptr;
    if (!latest)
        return false;
    std::vector<ZIVASensor*> sensors;
    controller->GetSensorPtrVector(sensors, std::wstring(), 0);
    std::vector<int> sensorColumnIDs;
    for (const ZIVASensor* sensor : sensors)
    {
        const std::vector<int> ids = sensor->GetColumnIDs();
        sensorColumnIDs.push_back(ids.empty() ? 0 : ids.front());
    }

    auto spaceless = [](std::wstring text)
    {
        text.erase(std::remove(text.begin(), text.end(), L' '), text.end());
        return text;
    };
    const std::wstring typed = spaceless(equation);
    const std::wstring quote = Text(L"ZUZI_QUOTE");
    for (int id : latest->GetColumnIDs(true))
    {
        auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(id));
        if (!GUtils::Assert(column != nullptr, __FILE__, "GCalcColumnSource::IsShowShowLiveReadoutControl",
                            __LINE__))
            continue;
        const bool live = std::any_of(sensorColumnIDs.begin(), sensorColumnIDs.end(),
                                      [&](int sensorColumnID) { return column->DependsOnColumn(sensorColumnID); });
        if (!live)
            continue;
        if (typed.find(spaceless(quote + column->GetName() + quote)) != std::wstring::npos ||
            typed.find(spaceless(quote + column->GetQualifiedName() + quote)) != std::wstring::npos)
            return true;
    }
    return false;
}

void GCalcColumnSource::CleanupSolvantaDifferences()
{
    EnsureParsed();
    std::vector<int> inputs;
    GetInputIDs(inputs);
    const std::vector<int> stored = mVQFunctionColumnArray;
    if (inputs.size() != 2 || stored.size() != 2 || inputs == stored)
        return;
    std::wstring equation = mEquation;
    bool changed = false;
    // The second input is named after the first.
    std::size_t from = 0;
    for (std::size_t p = 0; p < 2; ++p)
    {
        if (stored[p] == inputs[p])
            continue;
        auto* wanted = dynamic_cast<GQZTData*>(GetObjectPtrFromID(stored[p]));
        auto* named = dynamic_cast<GQZTData*>(GetObjectPtrFromID(inputs[p]));
        if (!wanted || !named)
            continue;
        // The name between its quotes: a bare search could land inside
        // another name or a function's name.
        const std::wstring quoted = L'"' + named->GetName() + L'"';
        const std::size_t at = equation.find(quoted, from);
        if (at == std::wstring::npos)
            continue;
        equation.replace(at + 1, quoted.size() - 2, wanted->GetName());
        from = at + wanted->GetName().size() + 2;
        changed = true;
    }
    if (!changed)
        return;
    SetEquation(equation);
    mVQFunctionColumnArray.clear();
}

void GCalcColumnSource::HandleNameChange(int objectID)
{
    auto* changedObject = dynamic_cast<GQZTData*>(GetObjectPtrFromID(objectID));
    auto* changedSet = dynamic_cast<GDataSet*>(GetObjectPtrFromID(objectID));
    std::wstring work = mEquation;
    std::vector<int> inputs;
    GetInputIDs(inputs);
    if (inputs.empty())
        return;
    const std::wstring blank = GTextUtils::GetStringByKey(L"ZUZI_BLANK");
    // What still resolves is no old name.
    for (int id : inputs)
        if (auto* input = dynamic_cast<GQZTData*>(GetObjectPtrFromID(id)))
        {
            GTextUtils::ReplaceAllInPlace(work, L'"' + input->GetQualifiedName() + L'"', blank);
            GTextUtils::ReplaceAllInPlace(work, L'"' + input->GetName() + L'"', blank);
        }
    const std::wstring separator = GTextUtils::GetStringByKey(L"ZUZI_SEPARATOR");
    std::wstring equation = mEquation;
    bool changed = false;
    for (std::size_t open = work.find(L'"'); open != std::wstring::npos;)
    {
        const std::size_t close = work.find(L'"', open + 1);
        if (close == std::wstring::npos)
            break;
        const std::wstring old = work.substr(open, close + 1 - open);
        std::wstring replacement;
        const std::size_t split = old.find(separator);
        if (split != std::wstring::npos)
        {
            if (changedObject)
                replacement = L'"' + changedObject->GetQualifiedName() + L'"';
            else if (changedSet)
                replacement = L'"' + changedSet->GetName() + old.substr(split);
        }
        else if (changedObject)
            replacement = L'"' + changedObject->GetName() + L'"';
        if (!replacement.empty())
        {
            GTextUtils::ReplaceAllInPlace(equation, old, replacement);
            changed = true;
        }
        open = work.find(L'"', close + 1);
    }
    if (changed)
        SetEquation(equation);
    EnsureParsed();
    if (HasDataSetFunction())
        FilterData(nullptr);
}

void GCalcColumnSource::RemapObjectIDs(const IDPair* pair)
{
    if (!pair || pair->first == 0)
        return;
    if (mOutputColumnID == pair->first)
        mOutputColumnID = pair->second;
    if (mTree)
        GTreeNode::ChangeColumnID(mTree, {pair->first, pair->second});
}

namespace
{
std::vector<std::wstring> NamesOf(const std::vector<SMathConstant>& constants)
{
    std::vector<std::wstring> names;
    names.reserve(constants.size());
    for (const SMathConstant& constant : constants)
        names.push_back(constant.name);
    return names;
}

int IndexOf(const std::vector<std::wstring>& names, const std::wstring& name)
{
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

GDocument* OpenDocument()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetDocument() : nullptr;
}
} // namespace

bool GCalcColumnSource::IsUsingConstant(const std::wstring& name)
{
    const GDocument* document = OpenDocument();
    if (!GUtils::Assert(document != nullptr, __FILE__, "GCalcColumnSource::IsUsingConstant", __LINE__))
        return false;
    EnsureParsed();
    std::vector<std::wstring> used;
    GTreeNode::GetMathConstantNames(mTree, NamesOf(document->GetMathConstants()), &used);
    return IndexOf(used, name) >= 0;
}

// The tree names constants by index: printed back after the indexes follow
// the new order, the text names the same constants as before.
void GCalcColumnSource::ChangeConstantIndexes(const std::vector<int>& formerIndexes)
{
    if (!mTree)
        return;
    std::map<int, int> indexes;
    for (std::size_t i = 0; i < formerIndexes.size(); ++i)
        indexes[formerIndexes[i]] = static_cast<int>(i);
    GTreeNode::ChangeConstantIndex(mTree, &indexes);
    std::wstring text;
    GTreeNode::TreeToString(mTree, text, true, false, true, 0.0);
    SetEquation(GMathEngine::ConvertEquationToLocalizedForm(text));
}

void GCalcColumnSource::HandleMathConstantsChange(const std::vector<SMathConstant>& former)
{
    const GDocument* document = OpenDocument();
    if (!GUtils::Assert(document != nullptr, __FILE__, "GCalcColumnSource::HandleMathConstantsChange", __LINE__))
        return;
    const std::vector<std::wstring> old = NamesOf(former);
    const std::vector<std::wstring> current = NamesOf(document->GetMathConstants());
    std::vector<std::wstring> used;
    if (mTree)
        GTreeNode::GetMathConstantNames(mTree, old, &used);

    // Every constant the tree uses gets its index in the new list, so that
    // the printed text names each by its current name; a removed one gets
    // the replacement the user chooses.
    std::map<int, int> indexes;
    bool replaced = false;
    for (const std::wstring& name : used)
    {
        const int oldIndex = IndexOf(old, name);
        if (oldIndex < 0)
            continue;
        const int now = IndexOf(current, name);
        if (now >= 0)
        {
            indexes[oldIndex] = now;
            continue;
        }
        SSelectNamesDlgData dialog;
        dialog.names = current;
        dialog.title = mEquation;
        dialog.prompt =
            GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_REPLACE_CALC_PARAMETER_INSTRUCTIONS"),
                                   GTextUtils::GetStringByKey(L"ZUZI_REPLACE_CALC_PARAMETER_INSTRUCTIONS_SUB"), name);
        dialog.preselected = {0};
        dialog.allowSeveral = false;
        if (current.empty() || !GDialogs::DoSelectNamesDlg(&dialog))
        {
            // Without its constant the column cannot be computed: it goes,
            // and the source after it.
            if (GStdObject* dataSet = GetObjectPtrFromID(GetOutputDataSetID()))
                GStdObject::DeleteChildByID(dataSet, mOutputColumnID);
            DeleteSelf();
            return;
        }
        const int chosen = dialog.preselected.empty() ? 0 : dialog.preselected.front();
        if (!GUtils::Assert(chosen >= 0 && chosen < static_cast<int>(current.size()), __FILE__,
                            "GCalcColumnSource::HandleMathConstantsChange", __LINE__))
            return;
        indexes[oldIndex] = chosen;
        replaced = true;
    }
    if (replaced)
    {
        GTreeNode::ChangeConstantIndex(mTree, &indexes);
        std::wstring text;
        GTreeNode::TreeToString(mTree, text, true, false, true, 0.0);
        SetEquation(GMathEngine::ConvertEquationToLocalizedForm(text));
    }
    ParseEquation();
    FilterData(nullptr);
}

int GCalcColumnSource::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kRecalculate:
    case Msg::kColumnEmptied:
    case Msg::kColumnChanged:
    case Msg::kColumnRowsChanged:
    case Msg::kColumnThinned:
    case Msg::kFileSettingsChanged:
    case Msg::kUndoRestored:
    case Msg::kGenerateData:
    case Msg::kCellsRead:
    {
        // Computed in dependency order with the other columns a change reaches.
        const bool broadcast =
            !sBroadcastStack.empty() && sBroadcastStack.back().message == message && sBroadcastStack.back().data == data;
        if (GCalcColumnOrder::TakeRecomputation(*this, message, data, broadcast))
            return 0;
        if (message == Msg::kColumnThinned || message == Msg::kUndoRestored)
        {
            FilterData(nullptr);
            return 0;
        }
        return GDataFilterSource::Message(message, data);
    }
    case Msg::kDebugTrace:
        DebugTrace();
        return 0;
    case Msg::kColumnOptionsChanged:
    case Msg::kNameChanged:
        // The object whose name changed comes with the message.
        if (GUtils::Assert(data != nullptr, __FILE__, "GCalcColumnSource::Message", __LINE__))
            HandleNameChange(static_cast<GStdObject*>(data)->GetID());
        return 0;
    case Msg::kNewDataObjects:
    case Msg::kObjectDeleted:
        if (HasDataSetFunction())
        {
            RegisterWithInputs();
            const int id = GetID();
            FilterData(nullptr);
            // Computing may have deleted this source (see FilterData).
            if (!GetObjectPtrFromID(id))
                return 0;
        }
        GDataFilterSource::Message(message, data);
        return 0;
    case Msg::kLatestValueChanged:
        UpdateLiveValue(static_cast<const SLiveReadoutValue*>(data));
        return 0;
    case Msg::kIsConstantUsed:
        if (GUtils::Assert(data != nullptr, __FILE__, "GCalcColumnSource::Message", __LINE__))
        {
            auto* query = static_cast<SMathConstantInUseQuery*>(data);
            if (IsUsingConstant(query->name))
                query->inUse = true;
        }
        return 0;
    case Msg::kConstantsRenumbered:
        if (GUtils::Assert(data != nullptr, __FILE__, "GCalcColumnSource::Message", __LINE__))
            ChangeConstantIndexes(*static_cast<const std::vector<int>*>(data));
        return 0;
    case Msg::kObjectRenumbered:
        GDataFilterSource::Message(message, data);
        RemapObjectIDs(static_cast<const IDPair*>(data));
        return 0;
    case Msg::kMathConstantsChanged:
        if (GUtils::Assert(data != nullptr, __FILE__, "GCalcColumnSource::Message", __LINE__))
            HandleMathConstantsChange(*static_cast<const std::vector<SMathConstant>*>(data));
        return 0;
    default:
        return GDataFilterSource::Message(message, data);
    }
}

void GCalcColumnSource::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagCalcColumnSource2, true);
    GStdObject::WriteToXDUDStream(stream);

    EnsureParsed();
    std::wstring equation;
    if (mTree)
        GTreeNode::TreeToString(mTree, equation, true, false, true, 0.0);
    else
        // The printer has nothing to give without a tree: the text as the
        // user wrote it, in the form documents store, keeps the equation.
        equation = GMathEngine::ConvertEquationToInternalForm(mEquation);
    GFileIO::WriteTag(stream, GFileIO::kTagCalcEquation, GTextUtils::EscapeForTag(equation, true));
    GFileIO::WriteInt(stream, GFileIO::kTagCalcOutColumnID, mOutputColumnID);

    GApplicationBrain* brain = GetAppBrain();
    const GDocument* document = brain ? brain->GetDocument() : nullptr;
    SVQCalcDefinition definition;
    if (document && document->GetSavePurpose() == 2 && GetVQDefinition(definition))
    {
        GFileIO::WriteTag(stream, GFileIO::kTagCalcFunction, GTextUtils::EscapeForTag(definition.functionName, true));
        GFileIO::WriteTag(stream, GFileIO::kTagCalcFunctionColumnArray,
                          GUtils::ConvertIntVectorToString(definition.columnIDs, false, false));
        GFileIO::WriteTag(stream, GFileIO::kTagCalcFunctionCoefficientArray,
                          GUtils::ConvertDoubleVectorToString(definition.coefficients, false));
        GFileIO::WriteTag(stream, GFileIO::kTagCalcFunctionUserParameterArray, L"");
    }
    GFileIO::WriteInt(stream, GFileIO::kTagCalcWantNANs, mWantNaNs ? 1 : 0);
    GFileIO::WriteEndTag(stream, GFileIO::kTagCalcColumnSource2, true);
}

bool GCalcColumnSource::ProcessTag(GFileIO& reader, int tag)
{
    // Nothing the source does while it reads reaches other objects.
    StSuspendedBroadcasts suspended(*this);
    switch (tag)
    {
    case GFileIO::kTagCalcOutColumnID:
        mOutputColumnID = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag));
        return true;
    case GFileIO::kTagCalcWantNANs:
        mWantNaNs = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)) == 1;
        return true;
    case GFileIO::kTagCalcEquation:
    {
        // Other editions write quotes and comparisons as named escapes.
        std::wstring equation = reader.GetTagContent(tag);
        for (const auto& [name, character] : {std::pair<const wchar_t*, const wchar_t*>{L"&quot;", L"\""},
                                              {L"&lt;", L"<"},
                                              {L"&gt;", L">"}})
            GTextUtils::ReplaceAllInPlace(equation, name, character);
        SetEquation(GMathEngine::ConvertEquationToLocalizedForm(GTextUtils::UnescapeCharacters(equation)));
        return true;
    }
    case GFileIO::kTagCalcFunctionColumnArray:
    {
        std::wistringstream words(reader.GetTagContent(tag));
        std::wstring word;
        int id = 0;
        while (words >> word && GTextUtils::IsInteger(word, &id))
            mVQFunctionColumnArray.push_back(id);
        return true;
    }
    default:
        return GStdObject::ProcessTag(reader, tag);
    }
}
