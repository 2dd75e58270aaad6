// GColumn: decimal places, unit conversion, data types, time-of-day labels,
// geographic roles, point-protector sizes and name labels.
#include "GColumn.h"

#include "GApplicationBrain.h"
#include "GDataSet.h"
#include "GDocument.h"
#include "GGeoDataUtils.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "SColumnRowRange.h"
#include "SUnitChange.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
// Whole seconds beyond this do not fit a 64-bit count: such a value names no time.
constexpr double kSecondsLimit = 9.0e18;

bool IsTimeOfDayType(int type)
{
    // The types this file tells apart are 0 for plain numbers, 1 to 3 for time of day and 4 for
    // text. Types 0 to 3 all keep their cells as numbers.
    return type >= 1 && type <= 3;
}

// The whole seconds of a finite value that a 64-bit count holds, rounded
// down (floor) or toward zero; false for anything else.
bool WholeSeconds(double seconds, bool floor, std::int64_t& whole)
{
    if (!std::isfinite(seconds))
        return false;
    // The two roundings differ only below zero: -1.5 becomes -2 with floor and -1 without.
    const double rounded = floor ? std::floor(seconds) : std::trunc(seconds);
    // The range is tested while the value is still a double, because casting a double that does
    // not fit to an integer is undefined. On false, whole is left unwritten, so callers must look
    // at the result first.
    if (!(rounded > -kSecondsLimit && rounded < kSecondsLimit))
        return false;
    whole = static_cast<std::int64_t>(rounded);
    return true;
}
} // namespace

// --- Decimal places and unit conversion ---

void GColumn::SetDecimalPlaces(int n)
{
    if (n >= 0)
    {
        SetPrecision(n);
        SetUseDecimalPlaces(true);
        SetAutomaticDecimal(false);
    }
    else
    {
        // A negative n means automatic decimals: the precision restarts at 0, not at the previous
        // setting, and every valid number is then offered to UpdateAutomaticPrecision.
        SetPrecision(0);
        SetUseDecimalPlaces(true);
        SetAutomaticDecimal(true);
        for (std::size_t row = 0; row < mCells.Size(); ++row)
            if (mCells.IsValidNumber(row))
                UpdateAutomaticPrecision(mCells.GetValue(row));
    }
    // Number texts are renderings under the old precision.
    ClearNumberCellTexts();
}

void GColumn::ConvertUnits(const SUnitChange& conversion)
{
    // Sent before any cell changes, so a receiver that handles it at once still finds the values
    // in the old units.
    GMessenger::SendMessage(Msg::kUnitsConverted, const_cast<SUnitChange*>(&conversion));
    SetDecimalPlaces(conversion.precision);
    const std::size_t count = mCells.Size();
    // An empty column still gets the message and the new precision, but no rows-changed broadcast.
    // The return also keeps count - 1 below from wrapping around.
    if (count == 0)
        return;
    for (std::size_t row = 0; row < count; ++row)
        if (mCells.IsValidNumber(row))
            SetValue(static_cast<std::uint32_t>(row), conversion.Convert(mCells.GetValue(row)));
    // One broadcast covers the whole column once all rows are converted. lastRow is inclusive: 5
    // rows give 0 to 4, including rows that were skipped because they hold no valid number.
    SColumnRowRange range;
    range.columnID = GetID();
    range.firstRow = 0;
    range.lastRow = static_cast<std::int32_t>(count - 1);
    range.fromCollection = false;
    Broadcast(Msg::kColumnRowsChanged, &range);
}

// --- Data types ---

bool GColumn::SetDataType(int type)
{
    const int oldType = mDataType;
    // Re-kinding the cells of an unchanged type would turn the texts typed
    // into a number column into stale numbers.
    if (type == oldType)
        return false;
    mDataType = type;

    // Only a change to or from text rewrites cell contents. Between number and time types (0 to 1,
    // or 1 to 3) no branch in the loop applies: the stored values stay and are merely read
    // differently.
    const bool fromText = oldType == 4;
    const bool toText = type == 4;
    const std::int32_t newKind = toText ? GCell::kText : GCell::kNumber;
    const std::wstring notANumber = GTextUtils::GetStringByKey(L"ZUZI_NOT_A_NUMBER");
    for (std::size_t index = 0; index < mCells.Size(); ++index)
    {
        const auto row = static_cast<std::uint32_t>(index);
        // The old kind has to be read before SetKind replaces it, since the branches depend on it.
        // The cell's text or value is fetched after SetKind, which therefore must leave both in
        // place.
        const std::int32_t oldKind = mCells.GetKind(index);
        mCells.SetKind(index, newKind);
        if (fromText && oldKind == GCell::kText && type == 0)
            SetValue(row, GTextUtils::ConvertStringToNumber(mCells.GetText(index)));
        else if (fromText && oldKind == GCell::kText && IsTimeOfDayType(type))
        {
            // An empty text and the not-a-number text that a cell without a
            // time became are no time; values are kept in the collection time
            // unit, as times become texts.
            const std::wstring& text = mCells.GetText(index);
            const double seconds = text.empty() || text == notANumber
                                       ? std::numeric_limits<double>::quiet_NaN()
                                       : GTextUtils::ConvertStringToNumber(GTimeUtils::ParseTimeOfDayText(
                                             text, mTimeOfDayFormat, mStartTime));
            // The parsed time is in seconds and is stored in the collection unit; with minutes, 90
            // seconds are kept as 1.5. The branch that turns times into texts converts with the
            // same unit, so both must change together.
            SetValue(row, GTimeUtils::ConvertSecondsToUnits(seconds, mCollectionTimeUnit));
        }
        else if (toText && oldKind == GCell::kNumber && oldType == 0)
            SetText(row, GTextUtils::ConvertNumberToString(mCells.GetValue(index), 3, 0, true));
        else if (toText && oldKind == GCell::kNumber && IsTimeOfDayType(oldType))
        {
            // A cell without a time (no finite value, or one beyond any
            // calendar) reads as not a number, as number cells do.
            std::int64_t seconds = 0;
            // Fractions are cut toward zero here, so 59.9 seconds read as 59. Tick labels round
            // down instead.
            if (WholeSeconds(GTimeUtils::ConvertUnitsToSeconds(mCells.GetValue(index), mCollectionTimeUnit),
                             false, seconds))
                SetText(row,
                        GTimeUtils::ConvertToTimeOfDayFormat(seconds, mTimeOfDayFormat, mStartTime, true));
            else
                SetText(row, notANumber);
        }
    }
    // Cells whose kind alone changed are numbers, or no longer, without a
    // store that would tell the extremes.
    InvalidateCachedStatistics();
    // True means the type changed, even if the column has no cells; setting the type it already
    // has returns false above.
    return true;
}

// --- Time of day ---

std::vector<std::wstring> GColumn::ComputeTimeOfDayTickStrings(const std::vector<double>& ticks)
{
    // Ticks are read in the column's own units text, not in mCollectionTimeUnit, which SetDataType
    // uses for the cells.
    const int unit = GTimeUtils::GetTimeUnitFromString(GetUnits());
    std::vector<std::wstring> labels;
    labels.reserve(ticks.size());
    bool dateShown = false;
    int shownYear = 0;
    int shownMonth = 0;
    int shownDay = 0;
    for (double tick : ticks)
    {
        std::int64_t seconds = 0;
        std::int64_t t = 0;
        // seconds counts from the start time and t is the absolute time. A tick that is not
        // finite, is too large, or overflows when the start time is added gets an empty label, so
        // that labels and ticks still match index by index.
        if (!WholeSeconds(GTimeUtils::ConvertUnitsToSeconds(tick, unit), true, seconds) ||
            __builtin_add_overflow(seconds, mStartTime, &t))
        {
            labels.emplace_back();
            continue;
        }
        // A tick that falls before absolute time 0 is labelled as the start time itself: with a
        // start of 100, a tick at -200 seconds gives t = -100 and is shown as offset 0.
        if (t < 0)
        {
            t = mStartTime;
            seconds = 0;
        }
        const std::tm date = GTimeUtils::GetLocalTime(t);
        // Types 1 and 3 show the date on every label. Type 2 shows it on the first label and
        // whenever the local calendar day differs from the last one shown: ticks on the 5th, 5th
        // and 6th give date, no date, date.
        bool showDate = !dateShown || mDataType == 1 || mDataType == 3;
        if (mDataType == 2 && (!dateShown || date.tm_year != shownYear || date.tm_mon != shownMonth ||
                               date.tm_mday != shownDay))
        {
            showDate = true;
            shownYear = date.tm_year;
            shownMonth = date.tm_mon;
            shownDay = date.tm_mday;
        }
        // Set only after a tick that names a time, as empty labels skip this line. The first
        // readable label therefore carries the date even when unreadable ticks come before it.
        dateShown = true;
        labels.push_back(
            GTimeUtils::ConvertToTimeOfDayFormat(seconds, mTimeOfDayFormat, mStartTime, showDate));
    }
    return labels;
}

// The default is returned only for an empty text or a column that is not time of day. A text that
// does not parse gives whatever the conversions make of it, not the default.
double GColumn::ParseTimeOfDayValue(double defaultValue, const std::wstring& text)
{
    if (text.empty() || !IsTimeOfDay())
        return defaultValue;
    const double seconds =
        GTextUtils::ConvertStringToNumber(GTimeUtils::ParseTimeOfDayText(text, mTimeOfDayFormat, mStartTime));
    return GTimeUtils::ConvertSecondsToUnits(seconds, GTimeUtils::GetTimeUnitFromString(GetUnits()));
}

// --- Geographic roles ---

void GColumn::SetGeoRoleFromMatchTag(const std::wstring& tag)
{
    // The order of the tags defines the roles: the index plus one is the role number, so latitude
    // is 1 and direction is 5. A tag not in the list leaves the role as it was.
    static const wchar_t* const kTags[] = {L"GPS_LAT", L"GPS_LONG", L"GPS_ALT", L"GPS_SPEED",
                                           L"GPS_DIRECTION"};
    for (int role = 1; role <= 5; ++role)
        if (tag == kTags[role - 1])
        {
            SetGeoRole(role, mGeoDisplay);
            return;
        }
}

void GColumn::SetGeoRole(int role, int display)
{
    // The role must be stored before SetGeoDisplay runs, which picks names and units by it. Any
    // role but 0 then forces plain numbers, which parses the cells of a text column.
    mGeoRole = role;
    SetGeoDisplay(display);
    if (role != 0)
        SetDataType(0);
}

void GColumn::SetGeoDisplay(int display)
{
    // Only latitude and longitude take their names and units from the display; other roles just
    // remember it.
    if (mGeoRole != 1 && mGeoRole != 2)
    {
        mGeoDisplay = display;
        return;
    }
    const bool latitude = mGeoRole == 1;
    const wchar_t* nameKey;
    const wchar_t* shortNameKey;
    std::wstring units;
    if (display == 2)
    {
        nameKey = latitude ? L"ZUZI_GPS_UNIT_UTM_NORTHING_LONG" : L"ZUZI_GPS_UNIT_UTM_EASTING_LONG";
        shortNameKey = latitude ? L"ZUZI_GPS_UNIT_UTM_NORTHING_SHORT" : L"ZUZI_GPS_UNIT_UTM_EASTING_SHORT";
        units = GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_UNITS_METERS");
    }
    else
    {
        nameKey = latitude ? L"ZUZI_SENSORMAP_GPS_LAT_COLUMN_NAME" : L"ZUZI_SENSORMAP_GPS_LONG_COLUMN_NAME";
        shortNameKey =
            latitude ? L"ZUZI_SENSORMAP_GPS_LAT_SNAME_BASE" : L"ZUZI_SENSORMAP_GPS_LONG_SNAME_BASE";
        // Display 1 leaves the units empty; any value other than 1 and 2 gives degrees.
        if (display != 1)
            units = GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_UNITS_DEGREES");
    }
    const std::wstring name = GTextUtils::GetStringByKey(nameKey);
    const std::wstring shortName = GTextUtils::GetStringByKey(shortNameKey);
    // Outside a data set there are no sibling names to avoid, so the names are used unchanged.
    auto* dataSet = dynamic_cast<GDataSet*>(GetParent());
    // The column's own old name must not count as taken.
    SetName(L"Temporary", false);
    SetName(dataSet ? dataSet->MakeUniqueDataObjectName(name, std::wstring()) : name, true);
    SetShortName(dataSet ? dataSet->MakeUniqueDataObjectName(shortName, std::wstring()) : shortName);
    SetUnits(units);
    mGeoDisplay = display;
}

void GColumn::UpdateGeoRoleAfterOpen()
{
    GApplicationBrain* brain = GetAppBrain();
    // In documents from this older range, a column with a match tag may not be deleted by the
    // user, and one without may.
    if (GDocument* document = brain ? brain->GetDocument() : nullptr)
        if (document->IsReadingFileOlderThan(L"1.0", L"3.1", L"3.1"))
            mAllowUserDelete = mMatchTag.empty();

    const int sourceType = GetDataSourceType();
    if (mGeoRole == 0 && (sourceType == 0 || sourceType == 39 || sourceType == 45))
    {
        // Looks for the text anywhere in the column's name, first in the current language and then
        // in English. An empty text is skipped because find would report it in every name.
        auto nameHolds = [this](const wchar_t* key, const wchar_t* englishKey)
        {
            for (const wchar_t* k : {key, englishKey})
                if (const std::wstring text = GTextUtils::GetStringByKey(k);
                    !text.empty() && mName.find(text) != std::wstring::npos)
                    return true;
            return false;
        };
        // The first match wins, so a name holding both the latitude and the longitude text becomes
        // role 1. Altitude is tried last, and not at all for source type 0.
        int role = 0;
        // A text column's texts would all become NaN as a geographic column:
        // a name alone does not make it one.
        if (mDataType == 4)
            role = 0;
        else if (nameHolds(L"ZUZI_SENSORMAP_GPS_LAT_COLUMN_NAME",
                           L"ZUZI_SENSORMAP_GPS_LAT_COLUMN_NAME_ENGLISH"))
            role = 1;
        else if (nameHolds(L"ZUZI_SENSORMAP_GPS_LONG_COLUMN_NAME",
                           L"ZUZI_SENSORMAP_GPS_LONG_COLUMN_NAME_ENGLISH"))
            role = 2;
        else if (nameHolds(L"ZUZI_SENSORMAP_GPS_SPEED_COLUMN_NAME",
                           L"ZUZI_SENSORMAP_GPS_SPEED_COLUMN_NAME_ENGLISH"))
            role = 4;
        else if (nameHolds(L"ZUZI_SENSORMAP_GPS_DIRECTION_COLUMN_NAME",
                           L"ZUZI_SENSORMAP_GPS_DIRECTION_COLUMN_NAME_ENGLISH"))
            role = 5;
        else if (sourceType != 0 && nameHolds(L"ZUZI_SENSORMAP_GPS_ALT_COLUMN_NAME",
                                              L"ZUZI_SENSORMAP_GPS_ALT_COLUMN_NAME_ENGLISH"))
            role = 3;
        // This runs even when no name matched: role 0 then only takes over the global display. A
        // match on latitude or longitude also renames the column and sets its units.
        SetGeoRole(role, GGeoDataUtils::GetGlobalGeoDisplayType());
    }

    // A column given its role just above already has the global display, so this concerns columns
    // that came with a role: their display replaces the global one.
    if (mGeoRole != 0 && mGeoDisplay != GGeoDataUtils::GetGlobalGeoDisplayType())
        GGeoDataUtils::SetGlobalGeoDisplayType(mGeoDisplay, true, true);
}

// --- Point protectors, steps and labels ---

double GColumn::GetPointProtectorSize(int index)
{
    // Read once, on the first call, and kept for the rest of the run, so later changes to the
    // strings have no effect.
    static const std::array<double, 5> sizes = []
    {
        std::array<double, 5> read{};
        // The five sizes must stay consecutive in the string table, since only the first is looked
        // up by key.
        const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_PP_SIZE_SIZE0");
        for (unsigned k = 0; k < read.size(); ++k)
        {
            const double size = GTextUtils::ConvertStringToNumber(GTextUtils::GetStringByIndex(first + k));
            read[k] = std::isfinite(size) ? size : 0.1;
        }
        return read;
    }();
    // The index comes from a column's point size, which a document sets.
    return sizes[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(sizes.size()) - 1))];
}

double GColumn::GetFirstValidStep() const
{
    bool haveFirst = false;
    double first = 0.0;
    for (std::size_t row = 0; row < mCells.Size(); ++row)
    {
        if (!mCells.IsValidNumber(row))
            continue;
        if (!haveFirst)
        {
            first = mCells.GetValue(row);
            haveFirst = true;
            continue;
        }
        return std::fabs(mCells.GetValue(row) - first);
    }
    return 0.0;
}

std::wstring GColumn::GetLimitedName() const
{
    constexpr std::size_t kLimit = 30;
    if (mName.size() <= kLimit)
        return mName;
    if (mShortName.size() <= kLimit)
        return mShortName;
    // Reached only when both names are over the limit; the long name is then cut to its first 30
    // characters.
    return mName.substr(0, kLimit);
}

bool GColumn::SplitNameWithUnits(const std::wstring& text, std::wstring* name, std::wstring* units)
{
    const std::wstring pattern = GTextUtils::GetStringByKey(L"ZUZI_COLUMNNAME_WITH_UNITS");
    const std::wstring nameKey = GTextUtils::GetStringByKey(L"ZUZI_COLUMNNAME_WITH_UNITS_NAME_SUB");
    const std::wstring unitsKey = GTextUtils::GetStringByKey(L"ZUZI_COLUMNNAME_WITH_UNITS_UNITS_SUB");
    const std::size_t nameAt = pattern.find(nameKey);
    const std::size_t unitsAt = pattern.find(unitsKey);
    // The name placeholder must come before the units placeholder without overlapping it, or the
    // lengths below would wrap around. On every false return, name and units stay untouched.
    if (!name || !units || nameKey.empty() || unitsKey.empty() || nameAt == std::wstring::npos ||
        unitsAt == std::wstring::npos || unitsAt < nameAt + nameKey.size())
        return false;
    const std::wstring before = pattern.substr(0, nameAt);
    const std::wstring between = pattern.substr(nameAt + nameKey.size(), unitsAt - nameAt - nameKey.size());
    const std::wstring after = pattern.substr(unitsAt + unitsKey.size());
    // The length is tested first so that the fixed parts cannot overlap in the text and the
    // subtraction cannot wrap. With nothing between the placeholders there would be no place to
    // split.
    if (between.empty() || text.size() < before.size() + between.size() + after.size() ||
        text.compare(0, before.size(), before) != 0 ||
        text.compare(text.size() - after.size(), after.size(), after) != 0)
        return false;
    const std::wstring inner = text.substr(before.size(), text.size() - before.size() - after.size());
    // Units hold no such text; a name may.
    const std::size_t split = inner.rfind(between);
    // An empty name or empty units count as no match.
    if (split == std::wstring::npos || split == 0 || split + between.size() == inner.size())
        return false;
    *name = inner.substr(0, split);
    *units = inner.substr(split + between.size());
    return true;
}

std::wstring GColumn::ComposeNameWithUnits(const std::wstring& name, const std::wstring& units)
{
    // Without units the pattern is not applied, so no empty brackets or separators are left behind
    // the name.
    if (units.empty())
        return name;
    std::wstring text = GTextUtils::GetStringByKey(L"ZUZI_COLUMNNAME_WITH_UNITS");
    text = GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(L"ZUZI_COLUMNNAME_WITH_UNITS_NAME_SUB"),
                                  name);
    return GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(L"ZUZI_COLUMNNAME_WITH_UNITS_UNITS_SUB"),
                                  units);
}
