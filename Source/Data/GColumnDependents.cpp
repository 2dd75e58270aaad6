// GColumn: columns that depend on other columns, and the matching of a newly
// found sensor to a column that waits for one.
#include "GColumn.h"

#include "GCalcColumnSource.h"
#include "GDataSet.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ZIVASensor.h"

#include <algorithm>
#include <utility>
#include <vector>

// Looks for the text anywhere in the tag and minds its case, while IsRowIndexColumn below compares
// the whole tag: "RowIndex2" would not pass there.
bool GColumn::IsEWEColumn() const
{
    return mMatchTag.find(L"EWE") != std::wstring::npos;
}

bool GColumn::IsRowIndexColumn() const
{
    return mMatchTag == L"RowIndex";
}

// Answers in three steps, from cheap to broad: the column itself, the source's relative
// dependents, then its input columns.
bool GColumn::DependsOnColumn(int columnID)
{
    // A column counts as depending on itself, whatever its data source is, so callers need no
    // separate test for its own ID.
    if (columnID == GetID())
        return true;
    // The cast gives null both for a missing source and for one of another kind; either way the
    // column is not calculated and depends on no other.
    auto* source = dynamic_cast<GCalcColumnSource*>(GetDataSourcePtr());
    if (!source)
        return false;
    std::vector<int> ids;
    source->GetRelativeDependentIDs(ids);
    if (std::find(ids.begin(), ids.end(), columnID) != ids.end())
        return true;
    // Relative dependents stay in the column's own data set; a reference
    // into another one is followed through the inputs.
    source->GetInputColumnIDs(ids, true);
    // The first list was already searched without a hit, so searching all of ids is right whether
    // the call above added to it or replaced it.
    return std::find(ids.begin(), ids.end(), columnID) != ids.end();
}

// A column without a calculated source gives an empty list, so callers can loop over the result
// without testing the source first.
std::vector<int> GColumn::GetDependentColumnIDs() const
{
    std::vector<int> ids;
    if (auto* source = dynamic_cast<GCalcColumnSource*>(GetDataSourcePtr()))
        source->GetInputColumnIDs(ids, false);
    return ids;
}

// Returns the first match in the order in which GetDependentColumnIDs lists the inputs, or null
// when none qualifies. Only direct entries of that list are looked at; their own inputs are not
// followed from here.
GColumn* GColumn::GetDependentSensorColumn(bool alsoInput) const
{
    for (int id : GetDependentColumnIDs())
    {
        auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(id));
        // An ID that leads to no column is reported and passed over, so the inputs after it can
        // still match.
        if (!GUtils::Assert(column != nullptr, __FILE__, "GColumn::GetDependentSensorColumn", __LINE__))
            continue;
        if (column->mSensorColumn || (alsoInput && column->mSensorInputColumn))
            return column;
    }
    return nullptr;
}

// Rewrites this column's units text after one of its inputs took new units. Call it when the input
// already holds the new units, with the old ones passed in: the old text is what gets looked up
// here, and the new text is read from the input itself.
void GColumn::DependentColumnChangedUnits(int changedColumnID, const std::wstring& oldUnits)
{
    if (!dynamic_cast<GCalcColumnSource*>(GetDataSourcePtr()) || changedColumnID == GetID())
        return;
    const std::vector<int> inputs = GetDependentColumnIDs();
    if (std::find(inputs.begin(), inputs.end(), changedColumnID) == inputs.end())
        return;
    auto* changed = dynamic_cast<GColumn*>(GetObjectPtrFromID(changedColumnID));
    if (!GUtils::Assert(changed != nullptr, __FILE__, "GColumn::DependentColumnChangedUnits", __LINE__))
        return;

    // Each input's units as they were before the change.
    std::vector<std::pair<int, std::wstring>> pairs;
    for (int id : inputs)
    {
        if (id == changedColumnID)
        {
            // This input already reports its new units, so the text to look for has to come from
            // the caller.
            pairs.emplace_back(id, oldUnits);
            continue;
        }
        auto* input = dynamic_cast<GColumn*>(GetObjectPtrFromID(id));
        // Leaving here comes before SetUnits, so a missing input leaves the column's units as they
        // were, not half rewritten.
        if (!GUtils::Assert(input != nullptr, __FILE__, "GColumn::DependentColumnChangedUnits", __LINE__))
            return;
        pairs.emplace_back(id, input->GetUnits());
    }
    // Longer units first, so that "mm" is not read as two "m".
    const std::size_t n = pairs.size();
    for (std::size_t i = 1; i < n; ++i)
        for (std::size_t j = i - 1; j + 1 < n; ++j)
            if (pairs[i].second.size() > pairs[j].second.size())
                std::swap(pairs[i], pairs[j]);

    // Each input's part of the units is marked first, then replaced. A mark
    // is one private-use character, so that neither an ID that begins
    // another ID nor digits in a units text can be taken for another mark.
    auto mark = [](std::size_t index) { return std::wstring(1, static_cast<wchar_t>(0xE000 + index)); };
    std::wstring units = GetUnits();
    // With units "m/s", inputs in "m" and "s", and the second changed to "min", this loop turns
    // both letters into marks and keeps the slash. The next loop turns the marks into "m" and
    // "min", giving "m/min". Text put in by the second loop is never searched for an input's
    // units.
    for (std::size_t i = 0; i < n; ++i)
        units = GTextUtils::ReplaceAll(units, pairs[i].second, mark(i));
    const std::wstring newUnits = changed->GetUnits();
    for (std::size_t i = 0; i < n; ++i)
        units = GTextUtils::ReplaceAll(units, mark(i),
                                       pairs[i].first == changedColumnID ? newUnits : pairs[i].second);
    // All the work is done on a copy, so the column takes its new units in one step.
    SetUnits(units);
}

// Returns the waiting column that suits the sensor best, or null. Passes run from the strictest
// likeness to the loosest: ID name, sub-family, family, and last the equation. For the first
// three, equal units are tried before units reachable by a conversion.
GColumn* GColumn::MatchOldSensorColumn(ZIVASensor* sensor, GDataSet* dataSet, int* conversionIndex,
                                       int position, const std::wstring& equation)
{
    // Set before the first return, so that -1 tells the caller no conversion is needed or nothing
    // matched.
    if (conversionIndex)
        *conversionIndex = -1;
    if (!GUtils::Assert(sensor != nullptr && dataSet != nullptr, __FILE__, "GColumn::MatchOldSensorColumn",
                        __LINE__))
        return nullptr;

    std::vector<GColumn*> candidates;
    for (int id : dataSet->GetColumnIDs(true))
    {
        auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(id));
        if (!GUtils::Assert(column != nullptr, __FILE__, "GColumn::MatchOldSensorColumn", __LINE__))
            continue;
        // The position must agree in all passes, so it is tested once here instead of in each case
        // below.
        if (column->mMatchedToOldSensor && column->mOldSensorRecord.position == position)
            candidates.push_back(column);
    }
    if (candidates.empty())
        return nullptr;

    const std::wstring idName = sensor->GetIDName();
    const std::wstring subFamily = sensor->GetSensorSubFamily();
    const std::wstring family = sensor->GetSensorFamily();
    const std::wstring units = sensor->GetCurrentUnits();
    const std::wstring description = sensor->GetCalibrationDescription();
    const std::vector<SUnitRecord> conversions = sensor->GetUnitConversionEntries();
    // A conversion from the calibration's units to the column's units; the
    // last that fits is the one the sensor switches to.
    auto conversionFits = [&](GColumn* column)
    {
        const std::wstring columnUnits = column->GetUnits();
        int fitting = -1;
        for (std::size_t i = 0; i < conversions.size(); ++i)
            if (conversions[i].fromUnits == description && conversions[i].toUnits == columnUnits)
                fitting = static_cast<int>(i);
        // The index is written only on a fit. Each case tests the name or family first, so a fit
        // completes the match and the search ends; a rejected column cannot leave its index
        // behind.
        if (fitting < 0)
            return false;
        *conversionIndex = fitting;
        return true;
    };

    // The passes form the outer loop so that a close likeness in a later column wins over a loose
    // one in an earlier column. If the first candidate shares only the family and units and the
    // second also the ID name, pass 0 returns the second.
    for (int pass = 0; pass <= 6; ++pass)
    {
        const bool byConversion = pass == 1 || pass == 3 || pass == 5;
        // Without a place to report the conversion, a match that relies on one would go unnoticed
        // by the caller, so these passes are left out.
        if (byConversion && !conversionIndex)
            continue;
        // The equation counts only at a position other than 0, and an empty one would match any
        // calculated column whose equation is empty too.
        if (pass == 6 && (position == 0 || equation.empty()))
            continue;
        for (GColumn* column : candidates)
        {
            const SColumnInfo& former = column->mOldSensorRecord;
            bool match = false;
            switch (pass)
            {
            case 0:
                match = former.sensorIDName == idName && former.sensorUnits == units;
                break;
            case 1:
                match = former.sensorIDName == idName && conversionFits(column);
                break;
            case 2:
                match = former.sensorSubFamily == subFamily && former.sensorUnits == units &&
                        !former.sensorSubFamily.empty();
                break;
            case 3:
                match = former.sensorSubFamily == subFamily && conversionFits(column);
                break;
            case 4:
                match = former.sensorFamily == family && former.sensorUnits == units;
                break;
            case 5:
                match = former.sensorFamily == family && conversionFits(column);
                break;
            case 6:
            {
                auto* source = dynamic_cast<GCalcColumnSource*>(column->GetDataSourcePtr());
                match = source && source->GetEquation() == equation;
                break;
            }
            }
            if (match)
                return column;
        }
    }
    return nullptr;
}
