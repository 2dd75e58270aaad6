/*
 * Builds evenly stepped columns, checks the arguments of equation functions, and supplies column
 * names, window sizes and small arithmetic to the rest of the engine. A failed check composes a
 * localized message and stores it in a per-thread text that the evaluation reads afterwards; the
 * check itself only answers false. Since each report overwrites the one before, a caller should
 * stop at the first failing argument. The name lists and window sizes are looked up through the
 * application brain at each call, and a missing brain gives an empty list or a default.
 */
#include "GMathEngine.h"

#include "GApplicationBrain.h"
#include "GCalcColumnSource.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFixedRounder.h"
#include "GQZTData.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// How many empty rows a count of c stands for: one for each whole number
// from 0 below c (none for NaN or a count of 0 or less).
std::size_t EmptyRowsBelow(double c)
{
    // Written as a negation so that NaN, for which every comparison is false, also gives 0.
    if (!(c > 0))
        return 0;
    // A count of 2.3 gives 3 rows, for 0, 1 and 2. The cap comes before the cast because
    // converting a double too large for the integer type is undefined.
    return static_cast<std::size_t>(std::min(std::ceil(c), 1e9));
}
} // namespace

std::vector<double> GMathEngine::step(double start, double increment, double count, double first, double gap)
{
    std::vector<double> values;
    // Rows are counted from 1: a first of 3 leaves 2 empty rows and puts the first value in row 3.
    // A first of 1 or less, or NaN, leaves none.
    const std::size_t leading = first > 1 ? EmptyRowsBelow(first - 1) : 0;
    const std::size_t gapRows = EmptyRowsBelow(gap);
    // A NaN count fails the comparison and becomes 0 here, so neither trunc nor the cast below
    // ever sees it.
    const double n = count > 0 ? std::trunc(count) : 0;
    const std::size_t valueCount = n > 0 ? static_cast<std::size_t>(std::min(n, 1e9)) : 0;
    // Reserving the exact size spares the copies of a growing vector; an
    // absurd count is left to grow, so that it fails only when it must.
    const double total = static_cast<double>(leading) + static_cast<double>(valueCount) * (1.0 + gapRows);
    if (total <= 1e8)
        values.reserve(static_cast<std::size_t>(total));
    // The leading rows go in after the reservation, which assign leaves in place.
    values.assign(leading, kNaN);

    const int decimals = std::max(GUtils::CountDecimalPlaces(start), GUtils::CountDecimalPlaces(increment));
    GFixedRounder rounder(decimals);
    for (std::size_t k = 0; k < valueCount; ++k)
    {
        // Each value is computed from k and not from the value before, so rounding errors do not
        // add up. With start 0, increment 0.1 and one decimal, k = 3 gives 0.30000000000000004,
        // which the rounder turns into 0.3.
        double value = static_cast<double>(k) * increment + start;
        // Whole-number steps need no rounding and skip the rounder. When rounding fails, the rows
        // built so far are kept and returned.
        if (decimals > 0 && !rounder.Round(value, &value))
            break;
        values.push_back(value);
        values.insert(values.end(), gapRows, kNaN);
    }
    return values;
}

// --- The library's conventions ---

thread_local std::wstring GMathEngine::sLastErrorText;

std::wstring GMathEngine::GetLastErrorText()
{
    return sLastErrorText;
}

namespace
{
// The message of the kind for the argument of the function with the name.
std::wstring ComposeArgumentError(const std::wstring& kindKey, int argument, const std::wstring& name)
{
    static const wchar_t* const kOrdinals[] = {L"ZUZI_FIRST", L"ZUZI_SECOND_NUM", L"ZUZI_THIRD", L"ZUZI_FOURTH",
                                               L"ZUZI_FIFTH", L"ZUZI_SIXTH",      L"ZUZI_SEVENTH"};
    std::wstring ordinal;
    // A number outside 1 to 7 leaves the ordinal empty, so its placeholder vanishes from the
    // message and the table is never read out of bounds.
    if (argument >= 1 && argument <= 7)
        ordinal = GTextUtils::GetStringByKey(kOrdinals[argument - 1]);
    std::wstring text = GTextUtils::GetStringByKey(kindKey.c_str());
    // The function's name goes in last, so nothing inside the name can be taken for the ordinal's
    // placeholder.
    text = GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(L"ZUZI_WRONG_ARGUMENT_NUMBER_SUB"), ordinal);
    return GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(L"ZUZI_WRONG_ARGUMENT_SUB"), name);
}
} // namespace

void GMathEngine::ReportArgumentError(const std::wstring& kindKey, int argument, const std::wstring& function)
{
    // The joined key is a temporary that lives until the end of this statement, long enough for
    // the lookup through its c_str.
    sLastErrorText = ComposeArgumentError(kindKey, argument, GTextUtils::GetStringByKey((L"ZUZI_" + function).c_str()));
}

void GMathEngine::ReportArgumentError(const std::wstring& kindKey, int argument, unsigned nameIndex)
{
    sLastErrorText = ComposeArgumentError(kindKey, argument, GTextUtils::GetStringByIndex(nameIndex));
}

namespace
{
// Always false, so that a check can be written as "condition || Fails(...)": the short circuit
// means the error text is touched only when the condition does not hold.
bool Fails(const wchar_t* kindKey, int argument, const std::wstring& function)
{
    GMathEngine::ReportArgumentError(kindKey, argument, function);
    return false;
}
} // namespace

bool GMathEngine::CheckColumn(const GTreeValue& value, int argument, const std::wstring& function)
{
    return !value.IsScalar || Fails(L"ZUZI_ARGUMENT_SHOULD_BE_COLUMN", argument, function);
}

bool GMathEngine::CheckNumber(const GTreeValue& value, int argument, const std::wstring& function)
{
    return value.IsScalar || Fails(L"ZUZI_ARGUMENT_SHOULD_BE_REAL", argument, function);
}

bool GMathEngine::CheckInteger(const GTreeValue& value, int argument, const std::wstring& function)
{
    // A column is reported here as not being a number; only a number with a fraction, NaN or an
    // infinity gets the integer message below. The finite test is needed because trunc of infinity
    // equals infinity.
    if (!CheckNumber(value, argument, function))
        return false;
    return (std::isfinite(value.Scalar) && value.Scalar == std::trunc(value.Scalar)) ||
           Fails(L"ZUZI_ARGUMENT_SHOULD_BE_INTEGER", argument, function);
}

bool GMathEngine::CheckPositive(const GTreeValue& value, int argument, const std::wstring& function)
{
    // A column gets the same message as a number of 0 or less. NaN fails the comparison, while
    // positive infinity passes.
    return (value.IsScalar && value.Scalar > 0) || Fails(L"ZUZI_ARGUMENT_SHOULD_BE_POSITIVE", argument, function);
}

bool GMathEngine::CheckPositiveInteger(const GTreeValue& value, int argument, const std::wstring& function)
{
    return (value.IsScalar && value.Scalar > 0 && std::isfinite(value.Scalar) &&
            value.Scalar == std::trunc(value.Scalar)) ||
           Fails(L"ZUZI_ARGUMENT_SHOULD_BE_POSITIVE_INTEGER", argument, function);
}

bool GMathEngine::CheckNonZero(const GTreeValue& value, int argument, const std::wstring& function)
{
    if (!CheckNumber(value, argument, function))
        return false;
    // NaN differs from 0 and so passes.
    return value.Scalar != 0 || Fails(L"ZUZI_ARGUMENT_CANNOT_BE_ZERO", argument, function);
}

bool GMathEngine::CheckNonNegative(const GTreeValue& value, int argument, const std::wstring& function)
{
    // The negated comparison lets NaN through, which "Scalar >= 0" would reject.
    return (value.IsScalar && !(value.Scalar < 0)) || Fails(L"ZUZI_ARGUMENT_CANNOT_BE_NEGATIVE", argument, function);
}

bool GMathEngine::CheckColumnReference(int columnID, int argument, const std::wstring& function)
{
    // dynamic_cast of a null pointer gives null, so an unknown ID and the ID of another kind of
    // object fail alike.
    return dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(columnID)) != nullptr ||
           Fails(L"ZUZI_BAD_COLUMN_NAME", argument, function);
}

namespace
{
GDocument* CurrentDocument()
{
    GApplicationBrain* brain = GetAppBrain();
    // Null both without a brain and when the brain has no document; callers must test the result.
    return brain ? brain->GetDocument() : nullptr;
}
} // namespace

int GMathEngine::GetNumSmoothingPoints()
{
    const GDocument* document = CurrentDocument();
    return document ? document->GetNumSmoothingPoints() : 7;
}

int GMathEngine::GetNumDerivativePoints()
{
    const GDocument* document = CurrentDocument();
    return document ? document->GetNumDerivativePoints() : 7;
}

void GMathEngine::StripOutNANs(const std::vector<double>& a, const std::vector<double>& b,
                               std::vector<double>* keptA, std::vector<double>* keptB,
                               std::vector<std::uint32_t>* gaps)
{
    if (!GUtils::Assert(keptA && keptB && gaps, __FILE__, "GMathEngine::StripOutNANs", __LINE__))
        return;
    const std::size_t rows = std::min(a.size(), b.size());
    // Most columns keep nearly every row: room for all of them spares the
    // copies of growing vectors a million rows long.
    keptA->reserve(keptA->size() + rows);
    keptB->reserve(keptB->size() + rows);
    gaps->reserve(gaps->size() + rows);
    // Counts the rows dropped since the last kept one. Rows 1, NaN, NaN, 4 keep 1 and 4 with gaps
    // 0 and 2, from which a caller can put results back in their original rows. Rows dropped after
    // the last kept one appear in no gap and must be worked out from the input's length.
    std::uint32_t dropped = 0;
    for (std::size_t i = 0; i < rows; ++i)
    {
        if (std::isfinite(a[i]) && std::isfinite(b[i]))
        {
            keptA->push_back(a[i]);
            keptB->push_back(b[i]);
            gaps->push_back(dropped);
            dropped = 0;
        }
        else
            ++dropped;
    }
}

std::vector<std::wstring> GMathEngine::GetColumnNames(const std::vector<int>& editedColumnIDs,
                                                      const std::vector<int>& dataSetIDs)
{
    // Only whether this list is empty matters below: the data sets in it do not narrow the
    // candidates. Edited IDs that name no object, or one whose parent is no data set, add nothing.
    std::vector<int> inPlay;
    for (int id : editedColumnIDs)
        if (GStdObject* column = GStdObject::GetObjectPtrFromID(id))
            if (auto* dataSet = dynamic_cast<GDataSet*>(column->GetParent()))
                inPlay.push_back(dataSet->GetID());
    if (editedColumnIDs.empty())
        inPlay = dataSetIDs;
    std::vector<std::wstring> candidates;
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    if (inPlay.empty() || !world)
        return candidates;
    for (int id : world->GetColumnIDs())
        if (auto* column = dynamic_cast<GQZTData*>(GStdObject::GetObjectPtrFromID(id)))
            candidates.push_back(column->GetQualifiedName());
    if (editedColumnIDs.empty())
        return candidates;
    return FilterReferableColumnNames(editedColumnIDs, candidates);
}

std::vector<std::wstring> GMathEngine::FilterReferableColumnNames(const std::vector<int>& editedColumnIDs,
                                                                  const std::vector<std::wstring>& candidates)
{
    std::vector<std::wstring> names;
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    if (!world)
        return names;
    const std::wstring separator = GTextUtils::GetStringByKey(L"ZUZI_SEPARATOR");
    for (int edited : editedColumnIDs)
    {
        GStdObject* column = GStdObject::GetObjectPtrFromID(edited);
        auto* dataSet = column ? dynamic_cast<GDataSet*>(column->GetParent()) : nullptr;
        if (!dataSet)
            continue;
        for (const std::wstring& name : candidates)
        {
            // A name holding the separator is looked up across the whole data world; a plain one
            // is looked up in the edited column's own data set, so the same plain name can mean
            // different columns for different edited columns.
            const GQZTData* found = name.find(separator) != std::wstring::npos ? world->GetDataObjectByFullName(name)
                                                                              : dataSet->GetDataObjectByName(name);
            // An edited column, or one computed from it, would make the
            // equation depend on itself.
            if (!found || GCalcColumnSource::FindCircularReference(edited, {found->GetID()}) != 0 ||
                std::find(names.begin(), names.end(), name) != names.end())
                continue;
            names.push_back(name);
        }
    }
    return names;
}

double GMathEngine::FlooredModulo(double a, double b)
{
    if (!std::isfinite(a) || !std::isfinite(b) || b == 0)
        return kNaN;
    // Flooring the quotient, unlike fmod's truncation, gives the result the sign of b: -7 and 3
    // give -7 + 9 = 2, and 7 and -3 give 7 - 9 = -2.
    return a - b * std::floor(a / b);
}

int GMathEngine::Rand()
{
    // The C standard guarantees a RAND_MAX of at least 32767, so the full range can occur. Where
    // rand spans 2^31 values, each remainder stands for equally many of them, and the reduction
    // adds no bias.
    return std::rand() % 32768;
}
