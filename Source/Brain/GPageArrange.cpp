// The page's automatic arrangement: the objects are sorted into kinds and
// laid out in regions of the page, the same objects always the same way.
#include "GPage.h"

#include "GApplicationBrain.h"
#include "GDocument.h"
#include "GMessageIds.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GUIHelperDataGCPeakIntegral.h"
#include "GUIHelperGCPeakIntegralSummary.h"
#include "GUIObject.h"
#include "GUIQuickTimePicture.h"
#include "GUITable.h"
#include "GUIThermometer.h"
#include "GUtils.h"
#include "GXDrawing.h"

#include <algorithm>
#include <cmath>

namespace
{
// The absolute difference makes a rectangle with swapped edges measure the same as an upright one,
// so the size tests below never see a negative width.
double Width(const GRealRect& r)
{
    return std::fabs(r.right - r.left);
}

double Height(const GRealRect& r)
{
    return std::fabs(r.bottom - r.top);
}

double s(double d)
{
    return GXDrawing::ScreenPixelsToPoints(d);
}

// The rectangle is taken by value, so the caller's region stays as it was and only the returned
// copy is inset.
GRealRect Inset(GRealRect rect, double d)
{
    rect.Inset(d);
    return rect;
}

// n equal cells of the region, as rows x columns filled row by row
// (byRows) or column by column.
GRealRect GridCell(int rows, int columns, int row, int column, const GRealRect& region)
{
    const double w = (region.right - region.left) / columns;
    const double h = (region.bottom - region.top) / rows;
    return GRealRect(region.left + column * w, region.top + row * h, region.left + (column + 1) * w,
                     region.top + (row + 1) * h);
}

// These counts are even, so n / 2 in the packers divides exactly and two lines of n / 2 cells hold
// all n objects.
bool IsTwoRowCount(int n)
{
    return n == 4 || n == 6 || n == 8;
}

// The packers return the whole region, undivided, when this fails. The n > 0 part also keeps
// GridCell from dividing by zero rows or columns.
bool CheckPack(int n, int i)
{
    return GUtils::Assert(n > 0 && i >= 0 && i < n, __FILE__, "GPage::RegionPack", __LINE__);
}
} // namespace

// --- Commands ---

void GPage::OnAutoArrange()
{
    // The undo step is recorded before the page is marked for a new arrangement. Nothing moves in
    // this method: it ends by raising the flag that DoAutoArrange clears.
    if (GApplicationBrain* brain = GetAppBrain())
        brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_AUTOARRANGE"), false, false);
    if (auto* document = dynamic_cast<GDocument*>(GetParent()))
        document->SetModified(true);
    ForceFullRedraw();
}

void GPage::ForceFullRedraw()
{
    mArrangePending = true;
    MarkAllObjectsStale();
}

// A type 73 child that is not a GUITable is passed over silently, unlike in DoAutoArrange, where a
// failed cast is asserted.
void GPage::RemaximizeTables()
{
    for (int id : GetObjectIDsOfType(73))
        if (auto* table = dynamic_cast<GUITable*>(GetChildPtrFromID(id)))
            table->Message(Msg::kRemaximizeTable, nullptr);
}

// --- Packing ---

GRealRect GPage::VRegionPack(int n, int i, const GRealRect& region) const
{
    if (!CheckPack(n, i))
        return region;
    // Cells are filled row by row. For n = 6 the grid is 2 rows of 3, and i = 4 gets row 4 / 3 = 1
    // and column 4 % 3 = 1. For n = 5 it is a single row of five.
    const GRealRect cell = IsTwoRowCount(n) ? GridCell(2, n / 2, i / (n / 2), i % (n / 2), region)
                                            : GridCell(1, n, 0, i, region);
    return Inset(cell, s(0.015));
}

GRealRect GPage::HRegionPack(int n, int i, const GRealRect& region) const
{
    if (!CheckPack(n, i))
        return region;
    // The transposed grid of VRegionPack, filled column by column. For n = 6 it is 3 rows of 2,
    // and i = 4 gets row 4 % 3 = 1 and column 4 / 3 = 1; other counts are stacked in one column.
    const GRealRect cell = IsTwoRowCount(n) ? GridCell(n / 2, 2, i % (n / 2), i / (n / 2), region)
                                            : GridCell(n, 1, i, 0, region);
    return Inset(cell, s(0.015));
}

// Gives n full-width rows even for 4, 6 or 8 objects, where HRegionPack would use two columns.
GRealRect GPage::HRegionPackStackOnly(int n, int i, const GRealRect& region) const
{
    if (!CheckPack(n, i))
        return region;
    return Inset(GridCell(n, 1, i, 0, region), s(0.02));
}

// Sorts in place by exchange, in quadratic time. The pointers are dereferenced unchecked, so the
// list must hold no nulls. The ID order is what makes the layout independent of the order in which
// the children are listed.
void GPage::SortObjectsByID(std::vector<GUIObject*>& objects) const
{
    for (size_t i = 0; i < objects.size(); ++i)
        for (size_t j = i + 1; j < objects.size(); ++j)
            if (objects[j]->GetID() < objects[i]->GetID())
                std::swap(objects[i], objects[j]);
}

// Packs the objects at their present sizes from the page's top-left corner and returns the
// rectangle they cover. Only that corner of the page is used, so the block can outgrow the page;
// scaling it down is left to the caller. The result depends on the order of the objects, which is
// why DoAutoArrange sorts them first.
GRealRect GPage::PackFixedProportionObjects(const std::vector<GUIObject*>& objects, const GRealRect& page)
{
    GRealRect covered(page.left, page.top, page.left, page.top);
    std::vector<GRealRect> holes;
    for (GUIObject* object : objects)
    {
        const GRealRect bounds = object->GetXBounds();
        const double wc = Width(bounds);
        const double hc = Height(bounds);

        // The first hole that is larger in both directions wins. The comparison is strict, so an
        // object exactly as wide or as high as a hole does not go into it.
        auto hole =
            std::find_if(holes.begin(), holes.end(),
                         [&](const GRealRect& h) { return !h.IsEmpty() && Width(h) > wc && Height(h) > hc; });
        if (hole != holes.end())
        {
            // A hole takes one object. It is then emptied, so the search skips it, and what is
            // left of it is not offered again. Holes lie inside the covered rectangle, which
            // therefore need not grow here.
            object->SetBounds(GRealRect(hole->left, hole->top, hole->left + wc, hole->top + hc), true);
            *hole = GRealRect();
            continue;
        }

        // Candidate growth with the object under the block. If the object is wider than the block,
        // the free space is to the right of the old block; otherwise it is to the right of the
        // object.
        GRealRect below = covered;
        below.bottom += hc;
        GRealRect belowHole;
        if (Width(covered) < wc)
        {
            below.right = covered.left + wc;
            belowHole = GRealRect(covered.right, covered.top, covered.left + wc, covered.bottom);
        }
        else
            belowHole = GRealRect(covered.left + wc, covered.bottom, covered.right, covered.bottom + hc);

        // The same for the object at the right of the block: the free space is under the old block
        // if the object is higher, and under the object if it is not.
        GRealRect right = covered;
        right.right += wc;
        GRealRect rightHole;
        if (Height(covered) < hc)
        {
            right.bottom = covered.top + hc;
            rightHole = GRealRect(covered.left, covered.bottom, covered.right, covered.top + hc);
        }
        else
            rightHole = GRealRect(covered.right, covered.top + hc, covered.right + wc, covered.bottom);

        // Next to an empty block the leftover space has no width or no height, so the first object
        // records no hole.
        const bool wasEmpty = covered.IsEmpty();
        GRealPoint corner;
        if (Width(right) * Height(right) <= Width(below) * Height(below))
        {
            corner = GRealPoint(covered.left, covered.bottom);
            covered = below;
            if (!wasEmpty)
                holes.push_back(belowHole);
        }
        else
        {
            corner = GRealPoint(covered.right, covered.top);
            covered = right;
            if (!wasEmpty)
                holes.push_back(rightHole);
        }
        object->SetBounds(GRealRect(corner.x, corner.y, corner.x + wc, corner.y + hc), true);
    }
    return covered;
}

// Scales both sides by one factor and never enlarges. The result starts at the content's top-left
// corner, not the container's. Content of 8 x 6 in a container of 4 x 6 is only too wide, so the
// factor is 0.5 and the result 4 x 3. A division happens only when the content side is larger than
// the container's, so it is never by zero.
GRealRect GPage::ShrinkRectToFit(const GRealRect& content, const GRealRect& container) const
{
    const double cw = Width(content);
    const double ch = Height(content);
    const bool tooWide = Width(container) < cw;
    const bool tooHigh = Height(container) < ch;
    double factor = 1.0;
    if (tooWide && tooHigh)
        factor = std::min(Width(container) / cw, Height(container) / ch);
    else if (tooWide)
        factor = Width(container) / cw;
    else if (tooHigh)
        factor = Height(container) / ch;
    return GRealRect(content.left, content.top, content.left + cw * factor, content.top + ch * factor);
}

void GPage::FitObjectsIntoRect(const GRealRect& target, const std::vector<GUIObject*>& objects)
{
    // The common frame is taken once, before any object moves. Taken inside the loop, it would
    // change with each object and the objects would lose their places relative to each other.
    const GRealRect block = GetBoundsUnionOfObjects(objects);
    for (GUIObject* object : objects)
    {
        const GRealRect oldBounds = object->GetXBounds();
        const GRealRect newBounds =
            MapRectIntoRect(oldBounds, block, target, object->KeepsAspectRatio(), object->GetFixedMargins());
        // A layout made for a page many times this one must not squeeze an
        // object to nothing: saved without width or height, it would be read
        // back as a new object of its default size. What the object had of
        // its minimum size it keeps, widened so that the size is the minimum
        // exactly and a later check of the minimum finds nothing to change.
        double minWidth = 0;
        double minHeight = 0;
        object->GetMinimumSize(minWidth, minHeight);
        GRealRect bounds = newBounds;
        bounds.Normalize();
        // Grows the span about its centre: 10 to 10.2 with a minimum of 1 becomes 9.6 to 10.6.
        // Rounding can leave high - low a trace under the minimum, so high is then moved up by the
        // smallest possible steps.
        auto widen = [](double& low, double& high, double minimum)
        {
            low = low / 2 + high / 2 - minimum / 2;
            high = low + minimum;
            while (high - low < minimum)
                high = std::nextafter(high, HUGE_VAL);
        };
        // An object that was already narrower than its minimum before the mapping is not widened
        // and keeps its mapped width. Height is decided separately in the same way.
        if (Width(bounds) < minWidth && std::fabs(Width(oldBounds)) >= minWidth)
            widen(bounds.left, bounds.right, minWidth);
        if (Height(bounds) < minHeight && std::fabs(Height(oldBounds)) >= minHeight)
            widen(bounds.top, bounds.bottom, minHeight);
        object->SetBounds(bounds, false);
        // The inner objects are fitted to the bounds read back from the object, not to the ones
        // requested, so they follow whatever SetBounds really applied.
        object->ResizeInternalObjects(oldBounds, object->GetXBounds());
    }
}

// Maps the object from its place in the block to the matching place in the target. With keep, both
// axes use the smaller scale and the margins stay out of the scaling.
GRealRect GPage::MapRectIntoRect(const GRealRect& object, const GRealRect& block, const GRealRect& target,
                                 bool keep, const GRealRect& margins) const
{
    GRealRect o = object;
    GRealRect b = block;
    GRealRect t = target;
    o.Normalize();
    b.Normalize();
    t.Normalize();
    // A block without extent on an axis gives scale 1, which avoids a division by zero and leaves
    // the object's size on that axis alone.
    double sx = Width(b) == 0.0 ? 1.0 : Width(t) / Width(b);
    double sy = Height(b) == 0.0 ? 1.0 : Height(t) / Height(b);
    if (keep)
        sx = sy = std::min(sx, sy);
    double left = o.left - b.left;
    double top = o.top - b.top;
    double right = o.right - b.left;
    double bottom = o.bottom - b.top;
    if (keep)
    {
        // Margins are taken off before scaling and put back at full size afterwards. An object 10
        // wide with margins of 1 on both sides, at scale 0.5, becomes 8 * 0.5 + 2 = 6 wide.
        left += margins.left;
        top += margins.top;
        right -= margins.right;
        bottom -= margins.bottom;
    }
    GRealRect mapped(t.left + left * sx, t.top + top * sy, t.left + right * sx, t.top + bottom * sy);
    if (keep)
    {
        mapped.left -= margins.left;
        mapped.top -= margins.top;
        mapped.right += margins.right;
        mapped.bottom += margins.bottom;
    }
    // An axis the mapping leaves where it is keeps the object's edges as
    // they are: shifted to the block's corner and back, an edge can move by
    // a unit in the last place, and a document opened on a page of its own
    // size would then save differently at every open.
    if (sx == 1.0 && t.left == b.left)
    {
        mapped.left = o.left;
        mapped.right = o.right;
    }
    if (sy == 1.0 && t.top == b.top)
    {
        mapped.top = o.top;
        mapped.bottom = o.bottom;
    }
    return mapped;
}

// Hidden objects and those outside the page extent do not count here, though FitObjectsIntoRect
// still maps them. If no object counts, the default rectangle is returned.
GRealRect GPage::GetBoundsUnionOfObjects(const std::vector<GUIObject*>& objects) const
{
    GRealRect result;
    bool first = true;
    for (const GUIObject* object : objects)
    {
        if (!object->IsVisible() || !object->IsIncludedInPageExtent())
            continue;
        // The first counted object starts the union, so the default rectangle never becomes part
        // of it.
        if (first)
        {
            result = object->GetXBounds();
            first = false;
        }
        else
            result = result.Union(object->GetXBounds());
    }
    return result;
}

// --- Placing the groups ---

void GPage::PlaceGraphs(const std::vector<GUIObject*>& graphs, const GRealRect& region)
{
    const int n = static_cast<int>(graphs.size());
    // A locked graph keeps its bounds but still counts in n and i, so its cell stays reserved and
    // the other graphs do not move up into it. PlaceTables follows the same rule.
    for (int i = 0; i < n; ++i)
        if (!graphs[i]->IsLocked())
            graphs[i]->SetBounds(HRegionPackStackOnly(n, i, region), true);
}

void GPage::PlaceTables(const std::vector<GUIObject*>& tables, const GRealRect& region)
{
    const int n = static_cast<int>(tables.size());
    for (int i = 0; i < n; ++i)
        if (!tables[i]->IsLocked())
            tables[i]->SetBounds(VRegionPack(n, i, region), true);
}

void GPage::PlaceOtherObjects(const std::vector<GUIObject*>& objects, const GRealRect& region)
{
    const int n = static_cast<int>(objects.size());
    if (n == 0)
        return;
    // Up to three objects share one column. More are put into two, filled from top to bottom: with
    // n = 5 there are 3 rows, and i = 3 starts the second column at row 0. The early return for n
    // == 0 keeps rows from being zero.
    const int columns = n <= 3 ? 1 : 2;
    const int rows = columns == 1 ? n : (n + 1) / 2;
    const double cellHeight = Height(region) / rows - 0.01;
    const double cellWidth = Width(region) / columns - 0.01;
    for (int i = 0; i < n; ++i)
    {
        const double x = region.left + (i / rows) * cellWidth;
        const double y = region.top + (i % rows) * cellHeight;
        GRealRect cell = Inset(GRealRect(x, y, x + cellWidth, y + cellHeight), s(0.01));
        // Objects of type 76 are held to at most half as high as wide. The cut is made at the
        // bottom, so they stay aligned to the top of their cell.
        if (objects[i]->GetType() == 76 && Height(cell) > Width(cell) / 2.0)
            cell.bottom = cell.top + Width(cell) / 2.0;
        objects[i]->SetBounds(cell, true);
    }
}

namespace
{
// Free thermometers fit k to a column; a page lower than one thermometer
// still holds one per column.
int ThermometersPerColumn(double height, const GUIObject& first)
{
    double minWidth = 0;
    double minHeight = 0;
    first.GetMinimumSize(minWidth, minHeight);
    // A height of 10 and a minimum of 3 give 3 per column. Without a minimum height the result is
    // 1, and the cap of 1e6 keeps the conversion to int within range.
    const double k = minHeight > 0.0 ? std::floor(height / minHeight) : 1.0;
    return k >= 1.0 && std::isfinite(k) ? static_cast<int>(std::min(k, 1e6)) : 1;
}
} // namespace

void GPage::PlaceUnlinkedThermometers(const std::vector<GUIObject*>& thermometers, const GRealRect& region)
{
    const int n = static_cast<int>(thermometers.size());
    if (n == 0)
        return;
    // The count per column and the width are read from the first thermometer and used for all.
    // DoAutoArrange reserves the strip with the same helper and the same page height, so both must
    // go on agreeing on k or the columns will not fit the strip.
    const int k = ThermometersPerColumn(Height(region), *thermometers.front());
    double w = 0;
    double h = 0;
    thermometers.front()->GetDefaultSize(w, h);
    const int lastCount = n % k;
    for (int i = 0; i < n; ++i)
    {
        const double x = region.left + (i / k) * w;
        // An incomplete last column divides the full height among the few it has. With n = 7 and k
        // = 3 the last thermometer stands alone and gets the whole height.
        const int m = lastCount != 0 && i >= n - lastCount ? lastCount : k;
        const double cellHeight = Height(region) / m;
        // The thermometers of the last column have consecutive indexes, so i % m gives each a row
        // of its own. With n = 5 and k = 3, indexes 3 and 4 get rows 1 and 0.
        const double y = region.top + (i % m) * cellHeight;
        thermometers[i]->SetBounds(GRealRect(x, y, x + w, y + cellHeight), true);
    }
}

// Handles the linked thermometers, which get no cell from the page: each one places itself.
// DoAutoArrange calls this after PlaceGraphs, when the unlocked graphs have their new bounds.
void GPage::PlaceThermometers(const std::vector<GUIObject*>& thermometers)
{
    for (GUIObject* object : thermometers)
    {
        auto* thermometer = dynamic_cast<GUIThermometer*>(object);
        if (GUtils::Assert(thermometer != nullptr, __FILE__, "GPage::PlaceThermometers", __LINE__))
            thermometer->AttachToGraph();
    }
}

void GPage::PlaceGCSummaryHelpers()
{
    for (int graphID : GetObjectIDsOfType(70))
    {
        auto* graph = dynamic_cast<GUIGraph2D*>(GetChildPtrFromID(graphID));
        if (!GUtils::Assert(graph != nullptr, __FILE__, "GPage::PlaceGCSummaryHelpers", __LINE__))
            continue;
        std::vector<int> columns = graph->GetPlottedColumnIDsOfType68(false);
        std::vector<GUIObject*> integrals;
        graph->GetSubordinateObjects(integrals, 86);
        // For each plotted column, the integrals of this graph that trace it are collected, and a
        // summary that lists them is looked up on the page.
        for (int column : columns)
        {
            std::vector<int> ids;
            for (GUIObject* object : integrals)
                if (auto* integral = dynamic_cast<GUIHelperDataGCPeakIntegral*>(object))
                    if (integral->GetTraceColumnID() == column)
                        ids.push_back(integral->GetID());
            if (ids.empty())
                continue;
            for (int summaryID : GetObjectIDsOfType(92))
            {
                auto* summary = dynamic_cast<GUIHelperGCPeakIntegralSummary*>(GetChildPtrFromID(summaryID));
                if (!GUtils::Assert(summary != nullptr, __FILE__, "GPage::PlaceGCSummaryHelpers", __LINE__))
                    continue;
                const std::vector<int> listed = summary->GetPeakIntegralIDs();
                // The first integral stands for the whole group. The first summary that lists it
                // is reset, and the break ends only the search through the summaries, so the next
                // column is still handled.
                if (std::find(listed.begin(), listed.end(), ids.front()) != listed.end())
                {
                    summary->SetInitialBounds();
                    break;
                }
            }
        }
    }
}

// --- The arrangement ---

void GPage::DoAutoArrange()
{
    const GRealRect P = mPageRect;
    const double Wp = Width(P);
    const double Hp = Height(P);
    // A page without children returns before mArrangePending is cleared, so the request stays
    // open.
    const std::vector<int> childIDs = GetChildIDVector();
    if (childIDs.empty())
        return;

    std::vector<GUIObject*> linkedThermometers;
    std::vector<GUIObject*> freeThermometers;
    std::vector<GUIObject*> fixed;
    std::vector<GUIObject*> graphs;
    std::vector<GUIObject*> tables;
    std::vector<GUIObject*> others;
    for (int id : childIDs)
    {
        auto* object = dynamic_cast<GUIObject*>(GetChildPtrFromID(id));
        if (!GUtils::Assert(object != nullptr, __FILE__, "GPage::DoAutoArrange", __LINE__))
            continue;
        // This comes before the filter, so subordinate objects and those not taking part get it
        // too. The table widths further down read one of these element areas.
        object->ResizeElementAreas(&mDrawingContext);
        if (object->IsSubordinate() || !object->TakesPartInAutoArrange())
            continue;
        // The order of the tests decides the group. Aspect ratio is checked before the graph and
        // table types, so a graph or table that keeps its proportions is packed with the fixed
        // objects.
        const int type = object->GetType();
        if (type == 77)
        {
            if (!GUtils::Assert(dynamic_cast<GUIThermometer*>(object) != nullptr, __FILE__,
                                "GPage::DoAutoArrange", __LINE__))
                continue;
            // One link to an object of type 70, at any depth below the page, is enough. Link IDs
            // that resolve to nothing are ignored.
            bool linked = false;
            for (int linkID : object->GetYLinkIDs())
            {
                const GStdObject* target = GetDeepChildPtrFromID(linkID);
                if (target && target->GetType() == 70)
                    linked = true;
            }
            (linked ? linkedThermometers : freeThermometers).push_back(object);
        }
        else if (object->KeepsAspectRatio())
            fixed.push_back(object);
        else if (type == 70 || type == 71 || type == 72)
            graphs.push_back(object);
        else if (type == 73)
            tables.push_back(object);
        else
            others.push_back(object);
    }
    for (auto* group : {&linkedThermometers, &freeThermometers, &fixed, &graphs, &tables, &others})
        SortObjectsByID(*group);

    // More than three objects of type 76 make each table count as at least 3.0 wide before its
    // extras are added, and give the other objects a larger share of the height under a fixed
    // block.
    const bool manyMeters =
        std::count_if(others.begin(), others.end(), [](GUIObject* o) { return o->GetType() == 76; }) > 3;
    // M is the largest share of the page width the left strip may take: 0.4 when graphs need the
    // rest, otherwise all of it.
    const double M = graphs.empty() ? 1.0 : 0.4;

    // Must come before the loop below, which reads and sets the table bounds.
    RestoreMaximizedTables(false);

    double tableWidths = 0.0;
    for (GUIObject* object : tables)
    {
        auto* table = dynamic_cast<GUITable*>(object);
        if (!GUtils::Assert(table != nullptr, __FILE__, "GPage::DoAutoArrange", __LINE__))
            continue;
        const std::vector<int> columns = table->GetColumnIDs();
        double w = 0.0;
        // Up to three columns count, however many the table has. A table with next to no column
        // width is taken as 0.4.
        for (size_t c = 0; c < std::min<size_t>(3, columns.size()); ++c)
            w += table->GetColumnWidth(columns[c]);
        if (w < 0.1)
            w = 0.4;
        w += s(0.08);
        if (manyMeters && w < 3.0)
            w = 3.0;
        GRealRect bounds = table->GetXBounds();
        bounds.right = bounds.left + w + Width(table->GetElementAreaRect(L"GXE_TableRowNumbers")) + 0.15 +
                       table->GetHandleSize();
        table->SetXBounds(bounds);
        tableWidths += Width(bounds);
    }
    // t is the left strip's share of the page width. Tables 5 wide in total on a page 10 wide give
    // 0.5, which is cut to 0.4 if there are graphs.
    double t = Wp > 0.0 ? std::clamp(tableWidths / Wp, 0.0, M) : 0.0;

    auto* gelPicture = fixed.size() == 1 ? dynamic_cast<GUIQuickTimePicture*>(fixed.front()) : nullptr;
    // Holds only if the single fixed object is a picture of this kind. It then skips the scaling
    // below and keeps its packed size, unless the branch for graphs and tables without other
    // objects reduces it.
    const bool gel = gelPicture && gelPicture->GetVAType() == 1;

    // Where the narrowed page begins: a copy of P that is width wide.
    auto narrowed = [&](double width) { return GRealRect(P.left, P.top, P.left + width, P.bottom); };
    auto extentFromCorner = [&](const GRealRect& r)
    { return GRealRect(P.left, P.top, P.left + Width(r), P.top + Height(r)); };

    const bool hasR1 = !fixed.empty();
    GRealRect R1;
    if (hasR1)
    {
        R1 = PackFixedProportionObjects(fixed, P);
        if (!gel)
        {
            const double a = Wp > 0.0 ? Width(R1) / Wp : 0.0;
            GRealRect R2;
            if (t > 0.0)
            {
                // Block and strip are matched to each other. With M = 0.4, a page 10 wide and t =
                // 0.3, a block 2 wide stays as it is, one 3.5 wide widens the strip to 0.35, and
                // one 6 wide is shrunk to at most 4.
                if (t >= a)
                    R2 = R1;
                else if (M < a)
                {
                    t = M;
                    R2 = ShrinkRectToFit(R1, narrowed(M * Wp));
                }
                else
                {
                    t = a;
                    R2 = extentFromCorner(R1);
                }
            }
            else if (M > a)
            {
                t = a;
                R2 = extentFromCorner(R1);
            }
            else
            {
                t = M;
                R2 = ShrinkRectToFit(R1, narrowed(M * Wp));
            }
            FitObjectsIntoRect(R2, fixed);
            R1 = R2;
        }
    }

    // Reached with t at zero when there are no tables and no fixed block was scaled. The strip
    // then follows the present widths of the other objects.
    if (t == 0.0 && Wp > 0.0)
    {
        double widths = 0.0;
        for (GUIObject* object : others)
            widths += Width(object->GetXBounds());
        t = std::min(widths / Wp, M);
    }

    GRealRect RG;
    GRealRect RT;
    GRealRect RO;
    const bool G = !graphs.empty();
    const bool T = !tables.empty();
    const bool O = !others.empty();
    auto x = [&](double ratio) { return P.left + ratio * Wp; };
    if (G && T && O)
    {
        // Graphs take everything right of the strip. In the strip the fixed block comes first,
        // then the tables, then the other objects.
        RG = P;
        RG.left = x(t);
        RT = P;
        if (hasR1)
            RT.top = R1.bottom;
        RT.right = x(t);
        if (!hasR1)
            RT.bottom = P.bottom - 0.35 * Hp;
        else
        {
            const double r = Hp - Height(R1);
            // The height under the fixed block is divided here. If 9 remain, the other objects get
            // 4.5, or 6 when there are many of type 76.
            RT.bottom = P.bottom - r / (manyMeters ? 1.5 : 2.0);
        }
        double minWidth = 0;
        double minHeight = 0;
        tables.front()->GetMinimumSize(minWidth, minHeight);
        // The tables' region grows to the first table's minimum height, but its bottom goes no
        // lower than nine tenths of the page, which leaves room for the other objects.
        if (Height(RT) < minHeight)
            RT.bottom = std::min(RT.top + minHeight, P.top + 0.9 * Hp);
        RO = RT;
        RO.top = RT.bottom;
        RO.bottom = P.bottom;
    }
    else if (G && T && !gel)
    {
        RG = P;
        RG.left = x(t);
        RT = P;
        if (hasR1)
            RT.top = R1.bottom;
        RT.right = x(t);
    }
    else if (G && T)
    {
        GRealRect F = R1;
        // y is the border between the upper band, with picture and graphs, and the tables under
        // it. tableHeight is measured down from the top of the page and sets where that border
        // lies.
        double y = R1.bottom;
        const double tableHeight =
            GTextUtils::GetNumberByKey(L"ZUZI_GEL_ANNALYSIS_MAX_TABLE_HEIGHT_RATIO", 0.65) * Hp;
        const double photoHeight =
            GTextUtils::GetNumberByKey(L"ZUZI_GEL_ANNALYSIS_MAX_PHOTO_HEIGHT_RATIO", 0.67) * Hp;
        const double photoWidth =
            GTextUtils::GetNumberByKey(L"ZUZI_GEL_ANNALYSIS_MAX_PHOTO_WIDTH_RATIO", 0.6) * Wp;
        if (tableHeight > Height(R1))
            y = P.top + tableHeight;
        else
        {
            // Heights and widths from the page's top-left corner.
            const double oldHeight = F.bottom - P.top;
            // With ratios 0.65, 0.67 and 0.6 on a 10 x 10 page, an 8 x 8 picture is first cut to
            // 6.7 x 6.7, then to 6 x 6. y stays at 6.7, so the tables start at 6.8. A 5 x 5
            // picture is not resized, and y is 6.5.
            if (oldHeight > photoHeight || F.right - P.left > photoWidth)
            {
                if (oldHeight > photoHeight)
                {
                    y = P.top + photoHeight;
                    F.bottom = P.top + photoHeight;
                    F.right = P.left + (F.right - P.left) * photoHeight / oldHeight;
                    FitObjectsIntoRect(F, fixed);
                }
                if (F.right - P.left > photoWidth)
                {
                    // The bottom is computed first because it needs the width that the next line
                    // overwrites. The objects are then fitted again from the bounds the height
                    // step may have left.
                    F.bottom = P.top + (F.bottom - P.top) * photoWidth / (F.right - P.left);
                    F.right = P.left + photoWidth;
                    FitObjectsIntoRect(F, fixed);
                }
            }
        }
        RT = P;
        RT.top = y + 0.1;
        RG = P;
        RG.left = F.right + 0.1;
        RG.bottom = y;
    }
    else if (G && O)
    {
        // Without a fixed block the strip is a quarter of the page, whatever share was derived
        // from the objects' widths above.
        if (!hasR1)
            t = 0.25;
        RG = P;
        RG.left = x(t);
        RO = P;
        if (hasR1)
            RO.top = R1.bottom;
        RO.right = x(t);
    }
    else if (G)
    {
        RG = P;
        if (hasR1)
            RG.left += Width(R1);
    }
    else if (T && O)
    {
        GRealRect base = P;
        if (hasR1)
            base.left += Width(R1);
        RT = base;
        RT.bottom = base.top + Height(base) / 2.0;
        RO = base;
        RO.top = RT.bottom;
    }
    else if (T || O)
    {
        GRealRect region = P;
        // With a fixed block, the single remaining group goes under it and takes its width;
        // without one it gets the whole page.
        if (hasR1)
            region = GRealRect(P.left, R1.bottom, P.left + Width(R1), P.bottom);
        (T ? RT : RO) = region;
    }

    if (T && (others.size() == 1 || others.size() == 4) &&
        std::all_of(others.begin(), others.end(), [](GUIObject* o) { return o->GetType() == 76; }))
    {
        // One or four such objects leave the upper half of their region to the tables. This relies
        // on RO lying directly under RT, as in both branches that place tables and other objects
        // together. If RO spans 6 to 10, it now starts at 8 and the tables end at 7.98.
        RO.top += Height(RO) / 2.0;
        RT.bottom = RO.top - 0.02;
    }

    GRealRect RTh;
    if (!freeThermometers.empty())
    {
        RTh = P;
        double w = 0;
        double h = 0;
        freeThermometers.front()->GetDefaultSize(w, h);
        const int k = ThermometersPerColumn(Hp, *freeThermometers.front());
        const int count = static_cast<int>(freeThermometers.size());
        // The division rounds up: 7 thermometers at 3 per column need (7 + 2) / 3 = 3 columns.
        const double W = ((count + k - 1) / k) * w;
        if (G)
        {
            // With graphs, the strip is cut from the left side of their region; without them it
            // goes to the right edge of the page and the tables and other objects end just before
            // it.
            RTh.left = RG.left;
            RTh.right = RG.left + W;
            RG.left = RTh.right + 0.02;
        }
        else
        {
            RTh.left = P.right - W;
            RT.right = RTh.left - 0.02;
            RO.right = RTh.left - 0.02;
        }
    }

    // Cleared before the objects are placed, so a request raised while they are being placed is
    // kept for another pass.
    mArrangePending = false;

    // Graphs come first: the summaries and linked thermometers belong to graphs and are handled
    // once these have their bounds.
    PlaceGraphs(graphs, RG);
    PlaceTables(tables, RT);
    PlaceOtherObjects(others, RO);
    PlaceUnlinkedThermometers(freeThermometers, RTh);
    PlaceGCSummaryHelpers();
    PlaceThermometers(linkedThermometers);

    // Two full passes, so every child has been sent the redraw message before the first one hears
    // of the changed layout. The list is read anew for each pass, and an ID without an object is
    // skipped.
    for (int id : GetChildIDVector())
        if (GStdObject* child = GetChildPtrFromID(id))
            child->Message(Msg::kRedraw, nullptr);
    for (int id : GetChildIDVector())
        if (GStdObject* child = GetChildPtrFromID(id))
            child->Message(Msg::kLayoutChanged, nullptr);
}
