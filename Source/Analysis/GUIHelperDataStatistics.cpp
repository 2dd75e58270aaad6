/*
 * Turns the points of a trace, or the raw values behind a histogram, into lines of display text.
 * UpdateCalculation looks up graph, trace and base column by id, collects the points in range,
 * computes the figures and replaces mContentLines before it redraws and broadcasts. GetJAWSText
 * later splits those lines by searching for their label texts, so both must take the labels from
 * the same string keys. Options read from a box pass through a precision override first. The
 * wavelength-colour setting is cached in one variable shared by all boxes.
 */
#include "GUIHelperDataStatistics.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataWorld.h"
#include "GFileIO.h"
#include "GFontSpec.h"
#include "GMessageIds.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GUIGraphHistogram.h"
#include "GUtils.h"
#include "GUIHelperDataIntegral.h"
#include "StWaitCursor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr int kHistogramGraphType = 71;

// -1 until the first calculation of the run reads it.
int sShowWavelengthColor = -1;

// Null for id 0 and for an object of another class, so callers need to test only one pointer.
GColumn* Column(int id)
{
    return id != 0 ? dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id)) : nullptr;
}

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

int KeyedInteger(const wchar_t* key)
{
    return GTextUtils::ConvertStringToInteger(Text(key));
}

// The keyed precision replaces the box's while the settings force it.
void ApplyPrecisionOverride(SGUIHelperDataDlgOptions& options)
{
    // Only the options passed in change here; a box's stored precision stays as it is until such
    // options come back through SetDlgOptions.
    if (!GUtils::GetStatisticsPrecisionOverride())
        return;
    options.precision = KeyedInteger(L"ZUZI_STATISTICS_OPTIONS_DLG_PRECISION");
    options.precisionDecimal = KeyedInteger(L"ZUZI_STATISTICS_OPTIONS_DLG_IS_DECIMAL") == 1;
}

// GetJAWSText searches the finished lines for the texts of these keys. A value written under a
// label not listed here is read out as part of the item before it, as the x after ZUZI_AT is.
const wchar_t* const kLabelKeys[] = {L"ZUZI_MIN", L"ZUZI_MAX", L"ZUZI_MEAN", L"ZUZI_MEDIAN", L"ZUZI_SDEV",
                                     L"ZUZI_NUMPOINTS"};
} // namespace

GUIHelperDataStatistics::GUIHelperDataStatistics(GStdObject* parent) : GUIHelperData(88, parent)
{
    SetDlgOptions(GetDefaultDlgOptions());
}

GUIHelperDataStatistics::~GUIHelperDataStatistics()
{
    // Done in this destructor's body because, once the base destructors run, virtual calls no
    // longer reach this class's overrides.
    DeactivateLocalEditIfActive(true);
}

// --- Options ---

SGUIHelperDataDlgOptions GUIHelperDataStatistics::GetDefaultDlgOptions()
{
    // Starts from the integral box's defaults, so a change to those shows up here too.
    SGUIHelperDataDlgOptions options = GUIHelperDataIntegral::GetDefaultDlgOptions();
    ApplyPrecisionOverride(options);
    return options;
}

SGUIHelperDataDlgOptions GUIHelperDataStatistics::GetDlgOptions() const
{
    SGUIHelperDataDlgOptions options = GetDataDlgOptions();
    ApplyPrecisionOverride(options);
    return options;
}

void GUIHelperDataStatistics::SetDlgOptions(const SGUIHelperDataDlgOptions& options)
{
    ApplyDataDlgOptions(options);
}

void GUIHelperDataStatistics::CopyFromMostRecentlyCreated(GUIObject* newest)
{
    // A null or a box of another class makes the cast null, and the options stay untouched.
    // GetDlgOptions answers with the override applied, so a forced precision becomes this box's
    // stored one.
    auto* box = dynamic_cast<GUIHelperDataStatistics*>(newest);
    if (!GUtils::Assert(box != nullptr, __FILE__, "GUIHelperDataStatistics::CopyFromMostRecentlyCreated", __LINE__))
        return;
    SetDlgOptions(box->GetDlgOptions());
}

// --- The calculation ---

void GUIHelperDataStatistics::ForgetWavelengthColorSetting()
{
    // A negative value makes the next UpdateCalculation with points look the setting up again;
    // text already calculated stays until then.
    sShowWavelengthColor = -1;
}

// Each entry holds a name, a low and a high limit with the separator between them. With @ as
// separator, an entry green@500@565 gives green for x = 530. Entries are tried in index order and
// the first match wins, so where ranges overlap the earlier entry names the colour.
std::wstring GUIHelperDataStatistics::WavelengthColorName(double x)
{
    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_COLOR_1");
    const unsigned last = GTextUtils::GetStringIndexByKey(L"ZUZI_COLOR_LAST");
    const std::wstring separator = Text(L"ZUZI_COLOR_PARSING_AT_CHAR");
    // An empty separator would be found at position 0 of each entry, which would leave the names
    // empty.
    if (separator.empty())
        return std::wstring();
    // The index of ZUZI_COLOR_LAST is an end mark whose own entry is not tried. The colours must
    // sit at consecutive indexes from ZUZI_COLOR_1 on.
    for (unsigned index = first; index < last; ++index)
    {
        const std::wstring entry = GTextUtils::GetStringByIndex(index);
        const std::size_t nameEnd = entry.find(separator);
        const std::wstring name = entry.substr(0, nameEnd);
        const std::wstring rest = nameEnd == std::wstring::npos ? std::wstring() : entry.substr(nameEnd + 1);
        const std::size_t lowEnd = rest.find(separator);
        const std::wstring lowText = rest.substr(0, lowEnd);
        const std::wstring highText = lowEnd == std::wstring::npos ? std::wstring() : rest.substr(lowEnd + 1);
        if (GUtils::IsBetween(GTextUtils::ConvertStringToNumber(lowText), x,
                              GTextUtils::ConvertStringToNumber(highText)))
            return name;
    }
    return std::wstring();
}

void GUIHelperDataStatistics::UpdateCalculation()
{
    StWaitCursor wait;
    std::vector<std::wstring> lines;
    auto* graph = dynamic_cast<GUIGraph2D*>(GetObjectPtrFromID(GetSubordinateToID()));
    GColumn* trace = Column(mTraceColumnID);
    GColumn* base = graph ? Column(graph->GetBaseColumnOfTrace(mTraceColumnID)) : nullptr;
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    // If any of the four is missing, lines stays empty and the box loses its old text; the redraw
    // and the broadcast at the end still happen.
    if (graph && trace && base && world)
    {
        constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
        // NaN stands for no limit on that side, and the isfinite tests below leave it alone for a
        // histogram.
        double low = mUseEntireRange ? kNaN : mRangeMin;
        double high = mUseEntireRange ? kNaN : mRangeMax;
        const bool histogram = graph->GetType() == kHistogramGraphType;
        GColumn* named = trace;
        std::vector<GRealPoint> points;
        if (histogram)
        {
            auto* bins = dynamic_cast<GUIGraphHistogram*>(graph);
            GUtils::Assert(bins != nullptr, __FILE__, "GUIHelperDataStatistics::UpdateCalculation", __LINE__);
            // With bins 2 wide, a range of 10 to 20 takes in raw values from 9 to 21. Sorting the
            // two limits with min and max gives the same for a range stored as 20 to 10.
            const double halfBin = bins ? bins->GetBinSize() / 2.0 : 0.0;
            // Each bin counts the raw values up to half a bin beyond the range.
            if (std::isfinite(low))
                low = std::min(mRangeMin, mRangeMax) - halfBin;
            if (std::isfinite(high))
                high = std::max(mRangeMin, mRangeMax) + halfBin;
            // An id of 0 means the counted column is not known yet; an id already set is kept, not
            // guessed again.
            if (mUnderlyingHistogramFFTColumnID == 0)
                GuessUnderlyingColumnID();
            named = Column(mUnderlyingHistogramFFTColumnID);
            GUtils::Assert(named != nullptr, __FILE__, "GUIHelperDataStatistics::UpdateCalculation", __LINE__);
            // The column is passed as both x and y, so the limits apply to the raw values
            // themselves. Without a column, points stays empty and the box asks for more points.
            if (named)
                world->GetValidPointsInRange(&points, named->GetID(), named->GetID(), low, high,
                                             graph->GetBaseColumnTimeOrigin());
        }
        else
            world->GetValidPointsInRange(&points, base->GetID(), trace->GetID(), low, high,
                                         graph->GetBaseColumnTimeOrigin());

        double sum = 0.0;
        int count = 0;
        GRealPoint minimum, maximum;
        std::vector<double> values;
        values.reserve(points.size());
        for (const GRealPoint& point : points)
        {
            sum += point.y;
            // The strict comparisons keep the first of several equal extremes, so the x shown is
            // that of the earliest one in the list. The count == 0 test makes the first point the
            // start value for both.
            if (count == 0 || point.y < minimum.y)
                minimum = point;
            if (count == 0 || point.y > maximum.y)
                maximum = point;
            ++count;
            values.push_back(point.y);
        }
        double mean = 0.0, median = 0.0, deviation = 0.0;
        if (count > 0)
        {
            mean = sum / count;
            // values is a separate list, so sorting it leaves each point with its x. Sorted values
            // 1, 2, 4, 9 give half = 2 and a median of (4 + 2) / 2 = 3; 1, 2, 9 give half = 1 and
            // a median of 2.
            std::sort(values.begin(), values.end());
            const std::size_t half = static_cast<std::size_t>(count / 2);
            median = count % 2 == 1 ? values[half] : (values[half] + values[half - 1]) / 2.0;
        }
        // Dividing by count - 1 needs two points; a single one keeps a deviation of 0. For 2, 4, 6
        // the mean is 4, the squares add up to 8 and the result is sqrt(8 / 2) = 2.
        if (count > 1)
        {
            double squares = 0.0;
            for (const GRealPoint& point : points)
                squares += (point.y - mean) * (point.y - mean);
            deviation = std::sqrt(squares / (count - 1));
        }

        const std::wstring title = GTextUtils::ReplaceAll(Text(L"ZUZI_STATISTICS_FOR"),
                                                          Text(L"ZUZI_HELPER_COLUMN_NAME_SUB"),
                                                          named ? named->GetQualifiedDisplayName() : std::wstring());
        const std::wstring space = Text(L"ZUZI_SPACE");
        if (count < 1)
            lines = {space + title, space + Text(L"ZUZI_NEED_MORE_POINTS_FOR_STATS")};
        else
        {
            auto format = [this](GColumn* column)
            {
                // f is a copy, so the box's precision and style do not alter the column's own
                // format.
                SNumberFormat f = column->GetNumberFormat();
                f.style = IsPrecisionDecimal() ? 1 : 2;
                f.precision = GetPrecision();
                f.geoDisplay = 0;
                return f;
            };
            // Each value says its units (the histogram's those of the column
            // it counts), as the other analysis boxes do.
            const auto withUnits = [&](std::wstring text, GColumn& column)
            {
                const std::wstring units = column.GetUnits();
                return units.empty() ? text : text + space + units;
            };
            GColumn& valued = named ? *named : *trace;
            const SNumberFormat valueFormat = format(trace);
            auto value = [&](double v)
            { return withUnits(trace->FormatValueString(v, &valueFormat), valued); };
            auto at = [&](double x)
            {
                if (!base->ContainsText())
                {
                    const SNumberFormat xFormat = format(base);
                    return withUnits(base->FormatValueString(x, &xFormat), *base);
                }
                // x counts rows from 1. The points in range of a text base
                // column are made from its own rows (row + 1, below its
                // count), so x always names one of them.
                return base->GetCellText(static_cast<std::uint32_t>(x) - 1);
            };
            std::wstring minText = Text(L"ZUZI_MIN") + value(minimum.y);
            std::wstring maxText = Text(L"ZUZI_MAX") + value(maximum.y);
            // On a histogram x and y are the same raw value, so a position would only repeat the
            // number.
            if (!histogram)
            {
                minText += Text(L"ZUZI_AT") + at(minimum.x);
                maxText += Text(L"ZUZI_AT") + at(maximum.x);
            }
            // Looked up once for all boxes; only the exact text yes turns it on.
            if (sShowWavelengthColor < 0)
                sShowWavelengthColor = Text(L"ZUZI_SHOW_STATISTICS_WAVELENGTH_COLOR") == L"yes" ? 1 : 0;
            // The colour belongs to the x at which the maximum lies, not to the maximum value.
            if (sShowWavelengthColor == 1 && base->GetMatchTag() == L"Wavelength")
                if (const std::wstring name = WavelengthColorName(maximum.x); !name.empty())
                    maxText += L" " + name;
            lines = {space + title, space + minText + space + maxText,
                     space + Text(L"ZUZI_MEAN") + value(mean) + space + Text(L"ZUZI_MEDIAN") + value(median),
                     space + Text(L"ZUZI_SDEV") + value(deviation) + space + Text(L"ZUZI_NUMPOINTS") +
                         GTextUtils::ConvertIntToString(count)};
        }
    }
    mContentLines = lines;
    InvalidateAndRedraw();
    Broadcast(Msg::kChanged, this);
}

std::wstring GUIHelperDataStatistics::GetJAWSText() const
{
    // The base text is kept up to its first bar, or gets a bar if it has none; the content lines
    // follow with a bar before each label. If the labels read Min and Max, Min 1 Max 9 becomes
    // |Min 1 |Max 9. The loop works on copies, so the displayed lines keep their form.
    std::wstring text = GUIHelper::GetJAWSText();
    const std::size_t bar = text.find(L'|');
    if (bar == std::wstring::npos)
        text += L"|";
    else
        text.erase(bar + 1);
    for (std::wstring line : GUIHelper::GetContentLines())
    {
        for (const wchar_t* key : kLabelKeys)
        {
            const std::wstring label = Text(key);
            line = GTextUtils::ReplaceAll(line, label, L"|" + label);
        }
        text += line;
    }
    return text;
}

void GUIHelperDataStatistics::CenterAndConstrainBounds()
{
    GUIGraph2D* graph = GetOwnerGraph("GUIHelperDataStatistics::CenterAndConstrainBounds");
    if (!GUtils::Assert(graph != nullptr, __FILE__, "GUIHelperDataStatistics::CenterAndConstrainBounds", __LINE__))
        return;
    CenterAndConstrainBoundsOnSelection(*graph);
}

std::wstring GUIHelperDataStatistics::GetContextualMenuKey() const
{
    return Text(L"ZUZI_RMB_HELPER_STATISTICS");
}

// --- Document object ---

void GUIHelperDataStatistics::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    // The base class writes between the two tags, so the common elements nest inside this box's
    // own; start and end must name the same tag.
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageHelperDataStatistics, true);
    GUIHelperData::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageHelperDataStatistics, true);
}

bool GUIHelperDataStatistics::ProcessTag(GFileIO& reader, int tag)
{
    // The guard lives until the return and so covers whatever the base class sets while reading.
    StSuspendedBroadcasts quiet(*this);
    return GUIHelperData::ProcessTag(reader, tag);
}
