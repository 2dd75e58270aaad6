/*
 * Draws a point and its arrows in a box with a coordinate space of its own, fed live from data
 * columns. Dialog options or document tags set the column ids, ranges and arrows; the options
 * setter registers the meter with those columns, whose messages reach Message, pass through
 * SetValueForColumn into the point and arrows, and end in a redraw. SetRanges filters new ranges,
 * and ComputeTransform turns ranges and box into the scale and offset that drawing uses. An id of
 * 0 means no column. A change of box, range or symmetric flag needs ComputeTransform afterwards, a
 * changed column id needs RebuildLinkedColumnIDs.
 */
#include "GUIAnimatedMeter.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataWorld.h"
#include "GDrawing.h"
#include "GFileIO.h"
#include "GMessageIds.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GUIQuickTime.h"
#include "GUtils.h"
#include "GXDrawingContext.h"
#include "GXStClip.h"
#include "GXStPen.h"
#include "GXStTextPen.h"
#include "SColumnRowRange.h"
#include "SLiveReadoutValue.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

namespace
{
constexpr int kRed = 2;
constexpr int kGreen = 17;
constexpr int kBlue = 25;
constexpr int kWhite = 41;
constexpr int kLightGrey = 42;
constexpr int kBlack = 46;

// Null for id 0, for an id that finds no object and for an object that is not a column, so callers
// need one null test to cover a link that no longer resolves.
GColumn* ColumnOf(int id)
{
    return id == 0 ? nullptr : dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
}

bool SameRGB(const GXColor& a, const GXColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// A range the transform can divide by: both ends numbers, apart, and a
// width that is a number too.
bool IsUsableRange(double low, double high)
{
    // Testing the ends alone is not enough: -1e308 and 1e308 are both finite, but their difference
    // overflows to infinity. A low end above the high end is accepted.
    return std::isfinite(low) && std::isfinite(high) && std::isfinite(high - low) && low != high;
}

std::wstring Number(double value)
{
    std::wostringstream stream;
    // The classic locale gives a point as decimal sign and no digit grouping, whatever locale the
    // program runs under.
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}
} // namespace

GUIAnimatedMeter::GUIAnimatedMeter(GStdObject* parent) : GUIObject(79, parent)
{
    SetSGUIAnimatedMeterDlgOptions(GetDefaultSGUIAnimatedMeterDlgOptions());
    // Stays true until a tag with a separate horizontal or vertical range or the symmetric flag is
    // read. While it is true, kDocumentOpened derives the ranges from the legacy minimum, maximum
    // and origin code.
    mRangesFollowBox = true;
    mOriginCode = 0;
    mLinkedMovieID = 0;
    mPointSize = 12;
    // Again, now with the meter's own default size.
    PlaceAtNextPosition();
    // Like the other kinds, so that what hangs on the meter follows it.
    SetBroadcastCount(GetBroadcastCount() + 1);
}

GUIAnimatedMeter::~GUIAnimatedMeter()
{
    DeactivateLocalEditIfActive(true);
}

// Virtual calls made while the base class is still being constructed do not reach this override,
// so the constructor places the meter again once its own body runs.
void GUIAnimatedMeter::GetDefaultSize(double& width, double& height) const
{
    width = 3.0;
    height = 3.0;
}

void GUIAnimatedMeter::GetMinimumSize(double& width, double& height) const
{
    width = 0.25;
    height = 0.25;
}

std::wstring GUIAnimatedMeter::GetContextualMenuKey() const
{
    return GTextUtils::GetStringByKey(L"ZUZI_RMB_ANIMATEDMETER");
}

// The scale and offset are derived from the box, so this and SetBounds recompute them after the
// base class has taken the new size; before that, the old box would be used.
void GUIAnimatedMeter::SetSize(double width, double height)
{
    GUIObject::SetSize(width, height);
    ComputeTransform();
}

void GUIAnimatedMeter::SetBounds(GRealRect bounds, bool enforceMinimum)
{
    GUIObject::SetBounds(bounds, enforceMinimum);
    ComputeTransform();
}

void GUIAnimatedMeter::UserCreated()
{
    GUIObject::UserCreated();
    ComputeTransform();
}

// --- Options ---

SGUIAnimatedMeterDlgOptions GUIAnimatedMeter::GetDefaultSGUIAnimatedMeterDlgOptions()
{
    SGUIAnimatedMeterDlgOptions options;
    if (GApplicationBrain* brain = GetAppBrain(); brain && brain->GetDataWorld())
        options.componentNames = brain->GetDataWorld()->GetQualifiedColumnNames();
    // The entry for a fixed number comes after all column names, so it is there even when no data
    // world exists and the list is otherwise empty.
    options.componentNames.push_back(GTextUtils::GetStringByKey(L"ZUZI_FIXED_COMPONENT"));
    options.vMin = options.hMin = -50.0;
    options.vMax = options.hMax = 50.0;
    options.backgroundColor = GXColor::GetStandardColor(kWhite);
    options.transparent = false;
    options.point = GPoint();
    options.point.color = GXColor::GetStandardColor(kBlack);
    const std::pair<const wchar_t*, int> arrows[3] = {{L"A", kBlue}, {L"B", kRed}, {L"C", kGreen}};
    GArrow* vectors[3] = {&options.vector1, &options.vector2, &options.vector3};
    for (int i = 0; i < 3; ++i)
    {
        *vectors[i] = GArrow();
        vectors[i]->name = arrows[i].first;
        vectors[i]->color = GXColor::GetStandardColor(arrows[i].second);
    }
    return options;
}

SGUIAnimatedMeterDlgOptions GUIAnimatedMeter::GetSGUIAnimatedMeterDlgOptions() const
{
    // Starting from the defaults fills the places of arrows that the meter lacks: with one arrow
    // stored, the second and third still come back with the names B and C and their standard
    // colours.
    SGUIAnimatedMeterDlgOptions options = GetDefaultSGUIAnimatedMeterDlgOptions();
    options.point = mPoint;
    GArrow* vectors[3] = {&options.vector1, &options.vector2, &options.vector3};
    for (std::size_t i = 0; i < 3 && i < mArrows.size(); ++i)
        *vectors[i] = mArrows[i];
    options.showNames = mShowNames;
    options.showComponents = mShowComponents;
    options.showValues = mShowXYValues;
    options.showAxes = mShowAxes;
    options.vMin = mVMin;
    options.vMax = mVMax;
    options.hMin = mHMin;
    options.hMax = mHMax;
    options.backgroundColor = mBackgroundColor;
    options.transparent = mBackgroundTransparent;
    options.linkToMovie = mLinkedMovieID != 0;
    options.footprints = mShowFootprints;
    options.trace = mTrace;
    options.footprintInterval = mFootprintInterval;
    options.symmetric = mSymmetricSpace;
    return options;
}

// Replaces the point, merges the first arrow field by field and takes the second and third whole.
// Ranges and display settings change only where their Set flag is on, so a caller can hand over a
// partly filled record. Broadcasts are held back until the meter is consistent again.
void GUIAnimatedMeter::SetSGUIAnimatedMeterDlgOptions(const SGUIAnimatedMeterDlgOptions& options)
{
    SuspendBroadcasts();
    // This must run while mPoint and mArrows still hold the old ids, because it walks them to find
    // the columns to leave. After the assignments below, the meter would stay registered with
    // columns it no longer uses.
    UpdateColumnLinks(false);
    // A new meter has no arrow yet: its first arrow starts as a default one.
    const GArrow oldFirst = mArrows.empty() ? GArrow() : mArrows.front();
    // The dialogs show three arrows; a document may hold more, which stay.
    const std::vector<GArrow> unshown(mArrows.size() > 3 ? mArrows.begin() + 3 : mArrows.end(), mArrows.end());
    mArrows.clear();

    mPoint = options.point;

    // Fields of the first arrow whose flag is off keep their old value. That is why the old arrow
    // was copied before the list was cleared.
    GArrow first = oldFirst;
    const GArrow& given = options.vector1;
    const SGUIAnimatedMeterDlgOptions::SVectorFieldsSet& set = options.vectorSet[0];
    if (set.horizontal)
    {
        first.x = given.x;
        first.fixedX = given.fixedX;
        // A fixed component gives up its column id, since UsesColumn matches arrows by id alone
        // and UpdateColumnLinks would register the meter with the column.
        first.xColumnID = given.fixedX ? 0 : given.xColumnID;
    }
    if (set.vertical)
    {
        first.y = given.y;
        first.fixedY = given.fixedY;
        first.yColumnID = given.fixedY ? 0 : given.yColumnID;
    }
    if (set.color)
        first.color = given.color;
    if (set.name)
        first.name = given.name;
    if (set.scale)
        first.scale = given.scale;
    if (set.hidden)
        first.hidden = given.hidden;
    // An arrow that is not defined is left out of the list instead of being stored as a blank one,
    // so later arrows move up: with only the first and third defined, the third becomes
    // mArrows[1].
    if (given.vectorDefined)
    {
        first.vectorDefined = true;
        mArrows.push_back(first);
    }
    if (options.vector2.vectorDefined)
        mArrows.push_back(options.vector2);
    if (options.vector3.vectorDefined)
        mArrows.push_back(options.vector3);
    // Arrows past the third go back behind the ones from the options. Of five arrows with the
    // third now undefined, four remain, and the former fourth takes the third place.
    mArrows.insert(mArrows.end(), unshown.begin(), unshown.end());

    // Values whose flag is off are replaced by the current ones, so SetRanges gets complete pairs
    // and can judge each direction as a whole.
    SetRanges(options.hMinSet ? options.hMin : mHMin, options.hMaxSet ? options.hMax : mHMax,
              options.vMinSet ? options.vMin : mVMin, options.vMaxSet ? options.vMax : mVMax);
    if (options.showNamesSet)
        mShowNames = options.showNames;
    if (options.showComponentsSet)
        mShowComponents = options.showComponents;
    if (options.showValuesSet)
        mShowXYValues = options.showValues;
    if (options.footprintsSet)
        mShowFootprints = options.footprints;
    // DrawTraceAndFootprints takes the row number modulo this interval, so it must be at least 1.
    if (options.footprintIntervalSet)
        mFootprintInterval = std::max(1, options.footprintInterval);
    if (options.traceSet)
        mTrace = options.trace;
    if (options.showAxesSet)
        mShowAxes = options.showAxes;
    if (options.backgroundSet)
    {
        mBackgroundColor = options.backgroundColor;
        SetBackgroundTransparent(options.transparent);
    }
    if (options.symmetricSet)
        mSymmetricSpace = options.symmetric;

    // Registers with the new columns and fetches their last valid values, so the meter shows
    // current data without waiting for the next message.
    UpdateColumnLinks(true);
    RebuildLinkedColumnIDs();
    ComputeTransform();
    // LinkToMovie compares the columns of mPoint with those of the movies, so it has to come after
    // the new point is in place.
    if (options.linkToMovieSet)
    {
        if (options.linkToMovie)
            LinkToMovie();
        else
            UnlinkMovie();
    }
    ResumeBroadcastsAndNotify();
    InvalidateAndRedraw();
}

// --- Columns ---

bool GUIAnimatedMeter::UsesColumn(int columnID) const
{
    // Unlinked coordinates carry id 0, so without this test a query for 0 would match them.
    if (columnID == 0)
        return false;
    if ((!mPoint.fixedX && mPoint.xColumnID == columnID) || (!mPoint.fixedY && mPoint.yColumnID == columnID))
        return true;
    return std::any_of(mArrows.begin(), mArrows.end(), [&](const GArrow& arrow)
                       { return arrow.xColumnID == columnID || arrow.yColumnID == columnID; });
}

// Stores the value in each coordinate that follows the column, since one column may drive several,
// such as the point's x and the x of two arrows. A value that is not finite is dropped and the
// last good one stays on show. Redrawing is left to the caller.
void GUIAnimatedMeter::SetValueForColumn(int columnID, double value)
{
    if (!std::isfinite(value) || columnID == 0)
        return;
    auto take = [&](GMob& mob)
    {
        if (!mob.fixedX && mob.xColumnID == columnID)
            mob.x = value;
        if (!mob.fixedY && mob.yColumnID == columnID)
            mob.y = value;
    };
    take(mPoint);
    for (GArrow& arrow : mArrows)
        take(arrow);
}

// With link false the meter leaves the broadcast lists of its columns; with link true it joins
// them and takes over their last valid values. Ids that no longer resolve to a column are skipped.
// Changing ids therefore takes two calls, one before the change and one after.
void GUIAnimatedMeter::UpdateColumnLinks(bool link)
{
    auto update = [&](int columnID, bool fixed, double& coordinate)
    {
        GColumn* column = ColumnOf(columnID);
        if (!column)
            return;
        if (!link)
        {
            column->RemoveBroadcastTarget(GetID());
            return;
        }
        column->AddBroadcastTarget(GetID());
        double value = 0.0;
        // A fixed number stays what the user typed.
        if (!fixed && column->GetLastValidValue(value))
            coordinate = value;
    };
    if (!mPoint.fixedX)
        update(mPoint.xColumnID, false, mPoint.x);
    if (!mPoint.fixedY)
        update(mPoint.yColumnID, false, mPoint.y);
    for (GArrow& arrow : mArrows)
    {
        update(arrow.xColumnID, arrow.fixedX, arrow.x);
        update(arrow.yColumnID, arrow.fixedY, arrow.y);
    }
}

// Lists the columns whose cells kExamineMoved reads. Ids without a column behind them are left
// out, so the list has to be rebuilt once those columns exist. A column used twice is listed
// twice, which only sets the same value again.
void GUIAnimatedMeter::RebuildLinkedColumnIDs()
{
    mLinkedColumnIDs.clear();
    auto add = [&](int columnID)
    {
        if (ColumnOf(columnID))
            mLinkedColumnIDs.push_back(columnID);
    };
    if (!mPoint.fixedX)
        add(mPoint.xColumnID);
    if (!mPoint.fixedY)
        add(mPoint.yColumnID);
    for (const GArrow& arrow : mArrows)
    {
        add(arrow.xColumnID);
        add(arrow.yColumnID);
    }
}

std::wstring GUIAnimatedMeter::GetColumnChoiceName(int columnID)
{
    GColumn* column = ColumnOf(columnID);
    if (!column)
        return GTextUtils::GetStringByKey(L"ZUZI_FIXED_COMPONENT");
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    // With fewer than two data sets shown, the plain column name is enough to tell columns apart;
    // with two or more the qualified name is used.
    if (!world || world->GetShownDataSetIDs().size() < 2)
        return column->GetName();
    return column->GetQualifiedName();
}

// Gives 0 when there is no data world or no column of that name, which the rest of the class reads
// as no column.
int GUIAnimatedMeter::GetColumnIDFromName(const std::wstring& name)
{
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    GColumn* column = world ? world->GetColumnByFullName(name) : nullptr;
    return column ? column->GetID() : 0;
}

// Turns coordinates fed by the column into fixed zeros, so that no id of a deleted object stays in
// the point or the arrows. mLinkedColumnIDs is not touched here: the kObjectDeleted handler
// rebuilds it afterwards.
void GUIAnimatedMeter::ColumnDeleted(int columnID)
{
    if (columnID == 0)
        return;
    if (!mPoint.fixedX && mPoint.xColumnID == columnID)
    {
        mPoint.xColumnID = 0;
        mPoint.fixedX = true;
        mPoint.x = 0.0;
    }
    if (!mPoint.fixedY && mPoint.yColumnID == columnID)
    {
        mPoint.yColumnID = 0;
        mPoint.fixedY = true;
        mPoint.y = 0.0;
    }
    for (GArrow& arrow : mArrows)
        if (arrow.xColumnID == columnID || arrow.yColumnID == columnID)
        {
            arrow.xColumnID = arrow.yColumnID = 0;
            arrow.fixedX = arrow.fixedY = true;
            arrow.x = arrow.y = 0.0;
        }
}

void GUIAnimatedMeter::RemapReferencedID(int oldID, int newID)
{
    GUIObject::RemapReferencedID(oldID, newID);
    // Zero marks an unused link. Remapping it would give the new id to each coordinate without a
    // column and to a meter without a movie.
    if (oldID == 0)
        return;
    auto remap = [&](int& id)
    {
        if (id == oldID)
            id = newID;
    };
    remap(mPoint.xColumnID);
    remap(mPoint.yColumnID);
    for (GArrow& arrow : mArrows)
    {
        remap(arrow.xColumnID);
        remap(arrow.yColumnID);
    }
    remap(mLinkedMovieID);
    // The list is edited in place, not rebuilt, because a rebuild drops ids whose column cannot be
    // found at this moment.
    std::replace(mLinkedColumnIDs.begin(), mLinkedColumnIDs.end(), oldID, newID);
}

// --- Movies ---

bool GUIAnimatedMeter::LinkToMovie()
{
    // A movie is matched by a pair of columns, so a point with a typed coordinate has nothing to
    // match.
    if (mPoint.fixedX || mPoint.fixedY)
        return false;
    GPage* current = GetCurrentPage(false);
    if (!current)
        return false;
    std::vector<int> ids = current->GetObjectIDsOfType(74);
    const std::vector<int> pictures = current->GetObjectIDsOfType(75);
    ids.insert(ids.end(), pictures.begin(), pictures.end());
    GPage* ownPage = GetPage();
    bool linked = false;
    for (int id : ids)
    {
        auto* movie = dynamic_cast<GUIQuickTime*>(GetObjectPtrFromID(id));
        // The ids come from the current page, but a movie counts only when it is on the meter's
        // own page. A meter on another page therefore links to nothing and the result is false.
        if (!movie || movie->GetPage() != ownPage)
            continue;
        // Both columns must agree, x with x and y with y; a series that shares just one of them is
        // not a match.
        for (const SVAPointSeries& series : movie->GetVAPointSeries())
            if (series.xColumnID == mPoint.xColumnID && series.yColumnID == mPoint.yColumnID)
            {
                mLinkedMovieID = movie->GetID();
                movie->AddLinkedID(GetID());
                linked = true;
            }
    }
    return linked;
}

void GUIAnimatedMeter::UnlinkMovie()
{
    if (mLinkedMovieID == 0)
        return;
    if (auto* movie = dynamic_cast<GUIQuickTime*>(GetObjectPtrFromID(mLinkedMovieID)))
        movie->RemoveLinkedID(GetID());
    // Cleared even when the movie could not be found, so that a stale id does not make options
    // report a link.
    mLinkedMovieID = 0;
}

// --- The space ---

void GUIAnimatedMeter::SetRanges(double hMin, double hMax, double vMin, double vMax)
{
    // A range of no width would divide the transform and the arrows' aspect
    // by zero: the direction keeps its range.
    auto refuse = [&](const wchar_t* which, double low, double high)
    {
        GUtils::Trace(L"GUIAnimatedMeter: " + std::wstring(which) + L" range " + Number(low) + L" to " +
                          Number(high) + L" refused, the range stays " +
                          (which[0] == L'h' ? Number(mHMin) + L" to " + Number(mHMax)
                                            : Number(mVMin) + L" to " + Number(mVMax)),
                      __FILE__, "GUIAnimatedMeter::SetRanges", __LINE__);
    };
    // The two directions are judged separately: a bad horizontal pair is refused while a good
    // vertical pair in the same call is still taken. Within a direction both ends change together
    // or not at all.
    if (IsUsableRange(hMin, hMax))
    {
        mHMin = hMin;
        mHMax = hMax;
    }
    else
        refuse(L"horizontal", hMin, hMax);
    if (IsUsableRange(vMin, vMax))
    {
        mVMin = vMin;
        mVMax = vMax;
    }
    else
        refuse(L"vertical", vMin, vMax);
    ComputeTransform();
}

// Finds scale and offset so that scale times value plus offset maps hMin to the left edge, hMax to
// the right, vMin to the bottom and vMax to the top. For a box from 0 to 100 both ways and ranges
// of -50 to 50, sx is 1 and ox is 50, sy is -1 and oy is 50, so the point (0, 0) lands in the
// centre.
void GUIAnimatedMeter::ComputeTransform()
{
    const GRealRect area = GetBackgroundAreaRect();
    const double width = area.right - area.left;
    const double height = area.bottom - area.top;
    // A box without any size, as before the meter is laid out, leaves the last transform in place.
    if (width == 0.0 && height == 0.0)
        return;
    const double range = mHMax - mHMin;
    const double scale = std::fabs(width) / (range == 0.0 ? 1.0 : std::fabs(range));
    // In a symmetric space one unit is equally long both ways, so the top end follows from the box
    // and mVMax is not used. A box 200 wide and 100 high with a horizontal range of 100 has scale
    // 2; from vMin -50 the top is -50 + 100 / 2 = 0.
    const double vMax = mSymmetricSpace ? mVMin + height / scale : mVMax;
    const double sx = width / range;
    const double ox = area.left - sx * mHMin;
    // The divisor is vMin minus vMax, so for an ordinary range and a bottom edge greater than the
    // top edge the scale is negative: larger values lie higher in the box.
    const double sy = height / (mVMin - vMax);
    const double oy = area.bottom - sy * mVMin;
    // The ranges are kept usable; a transform that still comes out as no
    // number (a box of no width in a symmetric space) keeps the last one.
    if (!std::isfinite(sx) || !std::isfinite(ox) || !std::isfinite(sy) || !std::isfinite(oy))
        return;
    mScaleX = sx;
    mOffsetX = ox;
    mScaleY = sy;
    mOffsetY = oy;
}

// Classifies the ranges by where their zero lies, for the single-range form of the document. The
// tests run in order and the first match wins: 0 to 100 across and -50 to 50 upwards gives 1.
// Ranges that match no test leave the code as it was.
void GUIAnimatedMeter::UpdateOriginCode()
{
    const double h0 = mHMin;
    const double h1 = mHMax;
    const double v0 = mVMin;
    const double v1 = mVMax;
    if (v0 == h0 && v1 == h1)
        mOriginCode = 0;
    else if (h0 == 0.0 && v0 == -v1)
        mOriginCode = 1;
    else if (v1 == 0.0 && h0 == -h1)
        mOriginCode = 2;
    else if (v0 == 0.0 && h0 == -h1)
        mOriginCode = 4;
    else if (h1 == 0.0 && v0 == -v1)
        mOriginCode = 3;
    else if (v0 == 0.0 && h0 == 0.0)
        mOriginCode = 7;
    else if (v1 == 0.0 && h1 == 0.0)
        mOriginCode = 8;
    else if (h0 == 0.0 && h1 == 0.0)
        mOriginCode = 5;
}

// Builds both ranges from the legacy minimum and maximum, the origin code and the shape of the
// box. With -10 to 10, origin code 0 and a box 4 wide and 2 high, the ratio is 0.5, so the
// horizontal range is -10 to 10 and the vertical one -5 to 5.
void GUIAnimatedMeter::SetRangesFromOrigin()
{
    mRangesFollowBox = true;
    const double width = mBounds.Width();
    const double height = mBounds.Height();
    // A box without width or height counts as square, which avoids dividing by zero.
    const double ratio = width > 0.0 && height > 0.0 ? height / width : 1.0;
    double fx = 1.0;
    double fy = 1.0;
    if (ratio > 1.0)
        fx = ratio;
    else
        fy = ratio;
    mSymmetricSpace = ratio == 1.0;
    // R is the full legacy width and r half of it; R serves directions that start or end at zero,
    // r those centred on zero.
    const double R = std::fabs(mLegacyMax - mLegacyMin);
    const double r = R / 2.0;
    const double M = mLegacyMax;
    double h0 = -r * fx, h1 = r * fx, v0 = -r * fy, v1 = r * fy;
    // Codes without a case of their own keep the centred ranges set above. For code 1 with a
    // legacy range of -10 to 10 and a box 4 wide and 2 high, the result is 0 to 20 across and -5
    // to 5 upwards.
    switch (mOriginCode)
    {
    case 1:
        h0 = 0.0, h1 = R * fx, v0 = -r * fy, v1 = r * fy;
        break;
    case 2:
        h0 = -r * fx, h1 = r * fx, v0 = 0.0, v1 = -R * fy;
        break;
    case 3:
        h0 = -R * fx, h1 = 0.0, v0 = -r * fy, v1 = r * fy;
        break;
    case 4:
        h0 = -r * fx, h1 = r * fx, v0 = 0.0, v1 = R * fy;
        break;
    case 5:
        h0 = 0.0, h1 = M * fx, v0 = 0.0, v1 = -M * fy;
        break;
    case 6:
        h0 = 0.0, h1 = -M * fx, v0 = 0.0, v1 = -M * fy;
        break;
    case 7:
        h0 = 0.0, h1 = M * fx, v0 = 0.0, v1 = M * fy;
        break;
    case 8:
        h0 = -R * fx, h1 = 0.0, v0 = 0.0, v1 = R * fy;
        break;
    default:
        break;
    }
    // Equal legacy ends make ranges of no width here. SetRanges then refuses them and the meter
    // keeps what it had.
    SetRanges(h0, h1, v0, v1);
    // The factor is 1 for a box at least as wide as high and the ratio otherwise. It is multiplied
    // into the stored scale, so each call compounds it.
    const double factor = std::max(fx, fy);
    for (GArrow& arrow : mArrows)
    {
        arrow.scale *= factor;
        arrow.vectorDefined = true;
    }
}

// --- Messages ---

int GUIAnimatedMeter::Message(int message, void* data)
{
    // Handled messages return 0 without reaching the base class. The type behind data depends on
    // the message, and each case must cast to exactly the type its sender passed, since a void
    // pointer carries no type to check.
    switch (message)
    {
    case Msg::kDebugTrace:
        DebugTrace();
        return 0;
    case Msg::kColumnEmptied:
    case Msg::kColumnChanged:
    {
        // The pointer goes back to GStdObject first, and only then does dynamic_cast test for a
        // column; a null pointer passes through both casts as null.
        auto* column = dynamic_cast<GColumn*>(static_cast<GStdObject*>(data));
        if (column && UsesColumn(column->GetID()))
        {
            SetValueForColumn(column->GetID(), column->GetLatestValue());
            InvalidateAndRedraw();
        }
        return 0;
    }
    case Msg::kColumnRowsChanged:
    {
        const auto* rows = static_cast<const SColumnRowRange*>(data);
        if (rows && UsesColumn(rows->columnID))
            if (GColumn* column = ColumnOf(rows->columnID))
            {
                SetValueForColumn(rows->columnID, column->GetLatestValue());
                InvalidateAndRedraw();
            }
        return 0;
    }
    case Msg::kLatestValueChanged:
    {
        // This message brings the value along, so the column need not be asked for its latest one.
        const auto* record = static_cast<const SLiveReadoutValue*>(data);
        if (record && UsesColumn(record->columnID))
        {
            SetValueForColumn(record->columnID, record->value);
            InvalidateAndRedraw();
        }
        return 0;
    }
    case Msg::kDocumentOpened:
        // The ranges must be settled before UpdateOriginCode reads them. The column list is
        // rebuilt here so that ids which found no column while the document was being read are
        // included if they resolve now.
        if (mRangesFollowBox)
            SetRangesFromOrigin();
        UpdateOriginCode();
        RebuildLinkedColumnIDs();
        return 0;
    case Msg::kExamineMoved:
    {
        auto* graph = data ? dynamic_cast<GUIGraph2D*>(GetObjectPtrFromID(*static_cast<const int*>(data))) : nullptr;
        if (!graph || !(graph->IsExamineShown() || graph->IsInterpolationShown()))
            return 0;
        // The examined x and y are set first, then the cells of the nearest row overwrite them for
        // linked columns with a valid value there. This also moves coordinates whose columns the
        // graph does not show. With several examined points the later ones win.
        for (const SExaminePoint& examined : graph->GetExaminePoints())
        {
            if (UsesColumn(examined.baseColumnID))
                SetValueForColumn(examined.baseColumnID, examined.x);
            if (UsesColumn(examined.traceID))
                SetValueForColumn(examined.traceID, examined.y);
            GColumn* base = ColumnOf(examined.baseColumnID);
            if (!base)
                continue;
            const std::int32_t row = base->GetNearestValidRow(examined.x, 2);
            if (row < 0)
                continue;
            // The same row of every column: a blank or struck-out cell in
            // one of them leaves its coordinate as it is.
            for (int id : mLinkedColumnIDs)
                if (GColumn* column = ColumnOf(id))
                {
                    double value = 0.0;
                    if (column->GetValue(static_cast<std::uint32_t>(row), value, true))
                        SetValueForColumn(id, value);
                }
        }
        InvalidateAndRedraw();
        return 0;
    }
    case Msg::kSetUpNewObject:
        ComputeTransform();
        return 0;
    // Taken here without any action, so the values on show stay.
    case Msg::kResetLatestValues:
        return 0;
    case Msg::kShiftVectors:
    {
        const auto* shift = static_cast<const std::pair<double, double>*>(data);
        // Both ends of a direction move by the same amount, which keeps its width. The shift still
        // goes through SetRanges, so one that is not a number changes nothing.
        if (shift)
            SetRanges(mHMin + shift->first, mHMax + shift->first, mVMin + shift->second, mVMax + shift->second);
        return 0;
    }
    case Msg::kChanged:
    case Msg::kOptionsChanged:
    case Msg::kRecomputeTransform:
        ComputeTransform();
        InvalidateAndRedraw();
        return 0;
    case Msg::kObjectDeleted:
        if (data)
        {
            const int id = *static_cast<const int*>(data);
            // The message comes for objects of any kind; only an id used as a column clears
            // coordinates. The rebuild has to follow, because it reads the ids that ColumnDeleted
            // has just changed.
            if (UsesColumn(id))
                ColumnDeleted(id);
            RebuildLinkedColumnIDs();
        }
        return 0;
    default:
        return GUIObject::Message(message, data);
    }
}

void GUIAnimatedMeter::DebugTrace()
{
    GUIObject::DebugTrace();
    std::wostringstream text;
    text.imbue(std::locale::classic());
    text << L"    Space: " << mHMin << L" to " << mHMax << L" by " << mVMin << L" to " << mVMax
         << L" Origin: " << mOriginCode << L" Arrows: " << mArrows.size() << L" Movie: " << mLinkedMovieID
         << L'\n';
    GUtils::Trace(text.str(), __FILE__, "GUIAnimatedMeter::DebugTrace", __LINE__);
}

// --- Document ---

void GUIAnimatedMeter::WriteToXDUDStream(std::wostream& stream)
{
    // The origin code is written below, so it must match the current ranges first. It is brought
    // up to date even when writing is off.
    UpdateOriginCode();
    if (!IsWriteOn())
        return;
    using T = GFileIO::ETag;
    GFileIO::WriteStartTag(stream, T::kTagPageAnimatedMeter, true);
    GUIObject::WriteToXDUDStream(stream);
    GFileIO::WriteFlag(stream, T::kTagAnimatedMeterShowNames, mShowNames);
    GFileIO::WriteFlag(stream, T::kTagAnimatedMeterShowXYValues, mShowXYValues);
    GFileIO::WriteFlag(stream, T::kTagAnimatedMeterShowComponents, mShowComponents);
    GFileIO::WriteFlag(stream, T::kTagAnimatedMeterSymmetricSpace, mSymmetricSpace);
    GFileIO::WriteDouble(stream, T::kTagAnimatedMeterVMin, mVMin);
    GFileIO::WriteDouble(stream, T::kTagAnimatedMeterVMax, mVMax);
    GFileIO::WriteDouble(stream, T::kTagAnimatedMeterHMin, mHMin);
    GFileIO::WriteDouble(stream, T::kTagAnimatedMeterHMax, mHMax);
    GFileIO::WriteFlag(stream, T::kTagAnimatedMeterShowFootprints, mShowFootprints);
    // For older readers, which know only one range.
    GFileIO::WriteDouble(stream, T::kTagAnimatedMeterMax, mHMax);
    GFileIO::WriteDouble(stream, T::kTagAnimatedMeterMin, mHMin);
    GFileIO::WriteInt(stream, T::kTagAnimatedMeterOrigin, mOriginCode);
    GFileIO::WriteInt(stream, T::kTagAnimatedMeterFootprintInterval, mFootprintInterval);
    GFileIO::WriteFlag(stream, T::kTagAnimatedMeterTrace, mTrace);
    GFileIO::WriteFlag(stream, T::kTagAnimatedMeterShowAxes, mShowAxes);
    mPoint.WriteToXDUDStream(&stream);
    for (const GArrow& arrow : mArrows)
        arrow.WriteToXDUDStream(&stream);
    GFileIO::WriteInt(stream, T::kTagAnimatedMeterLinkedMovieID, mLinkedMovieID);
    GFileIO::WriteEndTag(stream, T::kTagPageAnimatedMeter, true);
}

// Tags put the ends of the ranges straight into the members, one at a time. Checking them singly
// would go wrong: moving from -50 to 50 over to 50 to 150, the new low end 50 meets the old high
// end 50 and looks like a range of no width.
void GUIAnimatedMeter::ReadFromFile(GFileIO& reader)
{
    const double hMin = mHMin;
    const double hMax = mHMax;
    const double vMin = mVMin;
    const double vMax = mVMax;
    GUIObject::ReadFromFile(reader);
    // The ranges are checked as pairs once all four are in.
    const double readHMin = mHMin;
    const double readHMax = mHMax;
    const double readVMin = mVMin;
    const double readVMax = mVMax;
    // With the earlier ranges back in the members, a pair that SetRanges refuses falls back to
    // them and not to the unusable numbers just read.
    mHMin = hMin;
    mHMax = hMax;
    mVMin = vMin;
    mVMax = vMax;
    SetRanges(readHMin, readHMax, readVMin, readVMax);
}

bool GUIAnimatedMeter::ProcessTag(GFileIO& reader, int tag)
{
    // Held for the whole call, including the early returns, so that a half-read meter does not
    // notify others.
    StSuspendedBroadcasts quiet(*this);
    using T = GFileIO::ETag;
    // The lambdas fetch the tag's content only when a case calls them, so an unknown tag reaches
    // the base class with its content still unread. A flag is true for 1 alone; other numbers
    // count as false.
    auto flag = [&] { return GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)) == 1; };
    auto integer = [&] { return GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)); };
    auto number = [&] { return GTextUtils::ConvertStringToNumber(reader.GetTagContent(tag)); };
    switch (tag)
    {
    case T::kTagAnimatedMeterMin:
        // The legacy ends are only kept here. They turn into ranges on kDocumentOpened, and only
        // if no tag with separate ranges was read, so the order of the tags does not matter.
        mLegacyMin = number();
        return true;
    case T::kTagAnimatedMeterMax:
        mLegacyMax = number();
        return true;
    case T::kTagAnimatedMeterOrigin:
        mOriginCode = integer();
        return true;
    case T::kTagAnimatedMeterShowNames:
        mShowNames = flag();
        return true;
    case T::kTagAnimatedMeterShowComponents:
        mShowComponents = flag();
        return true;
    case T::kTagAnimatedMeterShowXYValues:
        mShowXYValues = flag();
        return true;
    case T::kTagAnimatedMeterShowFootprints:
        mShowFootprints = flag();
        return true;
    case T::kTagAnimatedMeterTrace:
        mTrace = flag();
        return true;
    case T::kTagAnimatedMeterShowAxes:
        mShowAxes = flag();
        return true;
    case T::kTagAnimatedMeterFootprintInterval:
        mFootprintInterval = std::max(1, integer());
        return true;
    case T::kTagAnimatedMeterLinkedMovieID:
        mLinkedMovieID = integer();
        return true;
    // Checked by ReadFromFile once the element is read.
    case T::kTagAnimatedMeterVMin:
        mVMin = number();
        mRangesFollowBox = false;
        return true;
    case T::kTagAnimatedMeterVMax:
        mVMax = number();
        mRangesFollowBox = false;
        return true;
    case T::kTagAnimatedMeterHMin:
        mHMin = number();
        mRangesFollowBox = false;
        return true;
    case T::kTagAnimatedMeterHMax:
        mHMax = number();
        mRangesFollowBox = false;
        return true;
    case T::kTagAnimatedMeterSymmetricSpace:
        mSymmetricSpace = flag();
        mRangesFollowBox = false;
        return true;
    case T::kTagAnimatedMeterPoint:
        // The qualified name calls GMob's version directly, without virtual dispatch.
        mPoint.GMob::ReadFromFile(&reader);
        RebuildLinkedColumnIDs();
        return true;
    case T::kTagAnimatedMeterArrow:
    {
        GArrow arrow;
        arrow.ReadFromFile(&reader);
        // An arrow present in the document counts as defined; without the mark the options setter
        // would drop it when the dialog's values are applied. The number of arrows is not limited
        // here.
        arrow.vectorDefined = true;
        mArrows.push_back(arrow);
        RebuildLinkedColumnIDs();
        return true;
    }
    default:
        return GUIObject::ProcessTag(reader, tag);
    }
}

// --- Drawing ---

void GUIAnimatedMeter::TakeRow(GMob& mob, const GColumn* xColumn, const GColumn* yColumn, std::uint32_t row)
{
    // A missing column or a cell without a valid value leaves the coordinate as it was, which lets
    // callers carry the previous row's value forward.
    double value = 0.0;
    if (xColumn && xColumn->GetValue(row, value, true))
        mob.x = value;
    if (yColumn && yColumn->GetValue(row, value, true))
        mob.y = value;
}

// Replays the rows of the point's columns: first the path as one line, then the point and its
// arrows at regular rows. It works on copies, because the live values in mPoint and mArrows must
// still be there for XDrawSelf afterwards.
void GUIAnimatedMeter::DrawTraceAndFootprints(GXDrawingContext* context)
{
    const int count = mPoint.GetNumberOfValues();
    if (count <= 0)
        return;
    // Null stands for a fixed coordinate, which TakeRow then leaves at its typed number for all
    // rows. Looking the columns up once also spares a search by id per row.
    const GColumn* pointX = mPoint.fixedX ? nullptr : ColumnOf(mPoint.xColumnID);
    const GColumn* pointY = mPoint.fixedY ? nullptr : ColumnOf(mPoint.yColumnID);
    const auto rows = static_cast<std::uint32_t>(count);

    if (mTrace)
    {
        GPoint point = mPoint;
        const GXColor black = GXColor::GetStandardColor(kBlack);
        GXStPen pen(context, black, 0.0, 1, black, 1);
        for (std::uint32_t row = 0; row < rows; ++row)
        {
            TakeRow(point, pointX, pointY, row);
            const GRealPoint local = SpaceToLocal(GRealPoint(point.x, point.y));
            // The first row only places the pen; a line drawn there would start from wherever the
            // pen was.
            if (row == 0)
                pen.MoveTo(local);
            else
                pen.LineTo(local);
        }
    }

    if (mShowFootprints)
    {
        if (mFootprintInterval < 1)
            mFootprintInterval = 1;
        const auto interval = static_cast<std::uint32_t>(mFootprintInterval);
        struct SFootprintArrow
        {
            GArrow arrow;
            const GColumn* x;
            const GColumn* y;
        };
        std::vector<SFootprintArrow> arrows;
        for (const GArrow& arrow : mArrows)
            if (!arrow.hidden)
                arrows.push_back({arrow, arrow.fixedX ? nullptr : ColumnOf(arrow.xColumnID),
                                  arrow.fixedY ? nullptr : ColumnOf(arrow.yColumnID)});
        // A fresh copy, since the trace has a point of its own that ends at the last row.
        GPoint point = mPoint;
        for (std::uint32_t row = 0; row < rows; ++row)
        {
            // Every row, so that a blank cell keeps the row before's value.
            TakeRow(point, pointX, pointY, row);
            // With an interval of 5 and 12 rows, rows 0, 5 and 10 are drawn.
            if (row % interval != 0)
                continue;
            // Footprints are a third of the live point's size: 12 / 3 = 4 with the size set in the
            // constructor.
            DrawPoint(context, point, mPointSize / 3);
            for (SFootprintArrow& footprint : arrows)
            {
                TakeRow(footprint.arrow, footprint.x, footprint.y, row);
                DrawArrow(context, footprint.arrow, GRealPoint(point.x, point.y));
            }
        }
    }
}

// Paints from back to front: background, axes, trace and footprints, then the live point and its
// arrows, so that current values are not covered by history.
void GUIAnimatedMeter::XDrawSelf(GXDrawingContext* context)
{
    if (!context)
        return;
    ComputeTransform();
    const GRealRect area = GetBackgroundAreaRect();
    if (!IsBackgroundTransparent())
    {
        GXStPen pen(context, mBackgroundColor, 0.0, 1, mBackgroundColor, 0);
        pen.OSRectangle(area);
    }
    // Set after the background is filled and kept to the end of the method, so it also limits
    // arrows and traces that run beyond the ranges.
    GXStClip clip(context, area);

    if (mShowAxes)
    {
        const GRealPoint origin = SpaceToLocal(GRealPoint(0.0, 0.0));
        const GXColor green = GXColor::GetStandardColor(kGreen);
        GXStPen pen(context, green, 0.0, 1, green, 1);
        // With the origin inside the box this is the left edge itself, and the line ends at the
        // right edge after the box's width. The vertical axis is found the same way from the
        // bottom edge.
        const double left = origin.x - std::fabs(origin.x - area.left);
        pen.MoveTo(GRealPoint(left, origin.y));
        pen.LineTo(GRealPoint(left + mBounds.Width(), origin.y));
        const double bottom = origin.y + std::fabs(area.bottom - origin.y);
        pen.MoveTo(GRealPoint(origin.x, bottom));
        pen.LineTo(GRealPoint(origin.x, bottom - mBounds.Height()));
    }

    if ((mTrace || mShowFootprints) && mPoint.GetNumberOfValues() != -1)
        DrawTraceAndFootprints(context);

    DrawPoint(context, mPoint, mPointSize);
    for (const GArrow& arrow : mArrows)
        if (!arrow.hidden)
            DrawArrow(context, arrow, GRealPoint(mPoint.x, mPoint.y));
}

void GUIAnimatedMeter::DrawPoint(GXDrawingContext* context, const GPoint& point, int size)
{
    const GRealPoint centre = SpaceToLocal(GRealPoint(point.x, point.y));
    if (!context || !std::isfinite(centre.x) || !std::isfinite(centre.y))
        return;
    // The size is a diameter in device units, so size 12 gives a radius of 6 of them, converted to
    // logical units. The dot thus does not depend on the ranges.
    const double radius = size * context->DeviceToLogicalDistance(1.0) / 2.0;
    const GXColor color = SameRGB(point.color, mBackgroundColor) ? GXColor::GetStandardColor(kWhite) : point.color;
    GXStPen pen(context, color, 0.0, 1, color, 0);
    pen.OSOval(GRealRect(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius));
}

// Draws one arrow from the tail, a point in space units, and adds its name, values and components
// as the settings ask. Hidden arrows are filtered out by the callers.
void GUIAnimatedMeter::DrawArrow(GXDrawingContext* context, const GArrow& arrow, const GRealPoint& tail)
{
    if (!context)
        return;
    // Converts vertical components so that equal numbers look equally long relative to the box.
    // With a range of 100 across and 200 upwards the aspect is 2: a component of 10 covers a tenth
    // of the width, and upwards becomes 20, a tenth of the height. A symmetric space already has
    // equal units.
    const double aspect = mSymmetricSpace ? 1.0 : (mVMax - mVMin) / (mHMax - mHMin);
    GRealPoint tip = tail;
    // A component counts only when it is typed or has a column; otherwise the tip stays level with
    // the tail in that direction.
    if (std::isfinite(arrow.x) && (arrow.fixedX || arrow.xColumnID != 0))
        tip.x += arrow.scale * arrow.x;
    if (std::isfinite(arrow.y) && (arrow.fixedY || arrow.yColumnID != 0))
        tip.y += arrow.scale * arrow.y * aspect;
    const GRealPoint t = SpaceToLocal(tail);
    const GRealPoint p = SpaceToLocal(tip);
    if (!std::isfinite(t.x) || !std::isfinite(t.y) || !std::isfinite(p.x) || !std::isfinite(p.y))
        return;
    const double headHalfWidth = GDrawing::sArrowheadSize;
    DrawVectorArrow(context, p, t, headHalfWidth, arrow.color, false);

    const GRealRect clip = GetBackgroundAreaRect();
    if (mShowNames)
        DrawArrowName(context, arrow.name, arrow.color, p, t, &clip);
    if (mShowXYValues)
        DrawArrowValues(context, arrow, p, &clip);
    if (mShowComponents)
    {
        const GXColor grey = GXColor::GetStandardColor(kLightGrey);
        // The components run from the tail along each axis to the level of the tip, with heads 0.7
        // times as large. A component of zero has tip and tail in one place, and DrawVectorArrow
        // leaves it out.
        DrawVectorArrow(context, GRealPoint(p.x, t.y), t, 0.7 * headHalfWidth, grey, false);
        DrawVectorArrow(context, GRealPoint(t.x, p.y), t, 0.7 * headHalfWidth, grey, false);
    }
}

namespace
{
// The labels' font: small, in the arrow's colour.
GFontSpec LabelFont(const GXColor& color)
{
    GFontSpec font = GDrawing::GetSmallDefaultFontSpec(false);
    font.size = 8;
    font.color = color;
    return font;
}

// Far enough to hold any label: only the context's own clip limits it.
const GRealRect kNoLabelClip(-1e5, -1e5, 1e5, 1e5);
} // namespace

void GUIAnimatedMeter::DrawArrowName(GXDrawingContext* context, const std::wstring& name,
                                     const GXColor& color, const GRealPoint& end, const GRealPoint& start,
                                     const GRealRect* clip)
{
    if (!context)
        return;
    const GRealPoint middle((start.x + end.x) / 2.0, (start.y + end.y) / 2.0);
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    GRealPoint at;
    // Vertical and horizontal arrows are placed directly; the horizontal case has to be caught
    // before the division by dy below. An arrow of no length falls into the first case.
    if (dx == 0.0)
        at = GRealPoint(middle.x + 0.1, middle.y);
    else if (dy == 0.0)
        at = GRealPoint(middle.x, middle.y - 0.2);
    else
    {
        // 0.1 from the middle, at right angles to the vector.
        const double g = -dx / dy;
        // The offset (h, g * h) has length 0.1 by construction. For dx 3 and dy 4, g is -0.75 and
        // h is 0.08, giving (0.08, -0.06), which is at right angles to (3, 4). As h is positive,
        // the name goes to the side of greater x.
        const double h = std::sqrt(0.01 / (g * g + 1.0));
        at = GRealPoint(middle.x + h, middle.y + g * h);
    }
    GXStTextPen pen(context, LabelFont(color));
    pen.OSDrawAtPoint(name, at, clip ? *clip : kNoLabelClip);
}

// Writes the stored components beside the tip. The arrow's scale affects the drawn length only,
// not these numbers.
void GUIAnimatedMeter::DrawArrowValues(GXDrawingContext* context, const GArrow& arrow, const GRealPoint& end,
                                       const GRealRect* clip)
{
    if (!context)
        return;
    const std::wstring text = GTextUtils::GetStringByKey(L"ZUZI_LPAREN") +
                              GTextUtils::ConvertNumberToRoundedString(arrow.x, 3) + L" , " +
                              GTextUtils::ConvertNumberToRoundedString(arrow.y, 3) +
                              GTextUtils::GetStringByKey(L"ZUZI_RPAREN") + L" ";
    GXStTextPen pen(context, LabelFont(arrow.color));
    pen.OSDrawAtPoint(text, GRealPoint(end.x + 0.06, end.y + 0.05), clip ? *clip : kNoLabelClip);
}

// Fills a shaft and a triangular head as two polygons. The head is 2w long and 2w wide at its
// base, the shaft a third as wide. From (0, 0) to (10, 0) with w = 1, the head's base is at (8, 0)
// with corners (8, 1) and (8, -1), and the shaft reaches 1/3 to either side.
void GUIAnimatedMeter::DrawVectorArrow(GXDrawingContext* context, const GRealPoint& tip, const GRealPoint& tail,
                                       double headHalfWidth, const GXColor& color, bool noHead)
{
    if (!context || (tip.x == tail.x && tip.y == tail.y))
        return;
    const double w = headHalfWidth == 0.0 ? 0.025 : headHalfWidth;
    const double dx = tip.x - tail.x;
    const double dy = tip.y - tail.y;
    const double length = std::hypot(dx, dy);
    // The division by length below needs a finite, non-zero value; this also stops coordinates
    // that are not numbers, which the equality test above lets through.
    if (!std::isfinite(length) || length == 0.0)
        return;
    // A unit normal of the line from tail to tip.
    const GRealPoint n(-dy / length, dx / length);
    auto along = [&](const GRealPoint& from, double k) { return GRealPoint(from.x + k * n.x, from.y + k * n.y); };
    GXStPen pen(context, color, 0.0, 1, color, 0);
    GRealPoint base = tip;
    // An arrow shorter than its head is drawn as a bare shaft. The base then stays at the tip, so
    // the shaft covers the full length.
    if (length >= 2.0 * w && !noHead)
    {
        // The part of the way from tail to tip where the head begins: for length 10 and w = 1 it
        // is 0.8. The condition above keeps it from going below 0.
        const double f = (length - 2.0 * w) / length;
        base = GRealPoint(tail.x + dx * f, tail.y + dy * f);
        pen.OSPolygon({along(base, w), tip, along(base, -w)});
    }
    const double shaft = w / 3.0;
    pen.OSPolygon({along(tail, shaft), along(base, shaft), along(base, -shaft), along(tail, -shaft)});
}
