/*
 * Shows data columns side by side as a scrolling grid with data-set names, column names, units and
 * row numbers. ResizeElementAreas lays out the areas and scroll bars from the row height and
 * column widths; drawing and hit tests then read those areas, so they rely on a layout having run.
 * WalkColumns gives both the same column positions. The column list also holds hidden columns,
 * while mFirstVisibleColumn counts visible ones alone, which is why hiding or deleting a column
 * may shift it. Message takes in edit commands, keys and data changes, and ends a running cell
 * edit before the cells move. Rows appended by a collection below the view can leave the existing
 * drawing in place.
 */
#include "GUITable.h"

#include "GApplicationBrain.h"
#include "GCalcColumnSource.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDocument.h"
#include "GDrawing.h"
#include "GFileIO.h"
#include "GFittedValueText.h"
#include "GMessageIds.h"
#include "GPage.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GUIGraph.h"
#include "GUtils.h"
#include "GXDataTablePrinter.h"
#include "GXDrawing.h"
#include "GXDrawingContext.h"
#include "GXMouseEvent.h"
#include "GXStClip.h"
#include "GXStPen.h"
#include "GXStTextPen.h"
#include "SColumnRowRange.h"
#include "SDependencyIDList.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <sstream>

// These names are the keys under which the areas are stored and looked up, and mouse events carry
// them in areaName, so layout, drawing and tool tips must use the same constants.
const std::wstring kTableUpperLeftDeselectArea = L"GXE_TableUpperLeftDeselectRectangle";
const std::wstring kTableDataSetNamesArea = L"GXE_TableDataSetNames";
const std::wstring kTableColumnNamesArea = L"GXE_TableColumnNames";
const std::wstring kTableRowNumbersArea = L"GXE_TableRowNumbers";
const std::wstring kTableCellsArea = L"GXE_TableCells";
const std::wstring kTableVerticalScrollbarArea = L"GXE_TableVerticalScrollbar";
const std::wstring kTableHorizontalScrollbarArea = L"GXE_TableHorizontalScrollbar";

namespace
{
// Widths are in inches. A column without an entry in mColumnWidths gets one of these two,
// according to its data type.
constexpr double kDefaultColumnWidth = 0.8;
constexpr double kTimeOfDayColumnWidth = 1.4;
// The narrowest a column can be dragged; a stored width is kept at least this.
constexpr double kMinimumColumnWidth = 0.1;
constexpr double kScrollBarSize = 0.15;
// XScrollBarChanged tells the two bars apart by these numbers.
constexpr int kVerticalScrollBarID = 100;
constexpr int kHorizontalScrollBarID = 101;

GXColor Standard(const wchar_t* key)
{
    static const struct
    {
        const wchar_t* key;
        int index;
    } kColors[] = {{L"ZUZI_BLACK", 46},
                   {L"ZUZI_WHITE", 41},
                   {L"ZUZI_LIGHTGRAY", 42},
                   {L"ZUZI_GRAY", 43},
                   {L"ZUZI_DARKGRAY", 44}};
    // The texts are compared, not the pointers, so a key works from whichever literal it comes. An
    // unknown key ends in black, the same index 46 as ZUZI_BLACK.
    for (const auto& color : kColors)
        if (std::wcscmp(color.key, key) == 0)
            return GXColor::GetStandardColor(color.index);
    return GXColor::GetStandardColor(46);
}

std::wstring Decimal(long long value)
{
    return std::to_wstring(value);
}

GPreferences* Preferences()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetPreferences() : nullptr;
}

// The table's font at the size the user's preferences scale it to.
GFontSpec Scaled(GFontSpec font)
{
    // Without preferences the font keeps its own size.
    if (GPreferences* prefs = Preferences())
        prefs->ScaleFontSize(font);
    return font;
}

// A black edge drawn from a through b to c.
void DrawEdge(GXDrawingContext* context, const GRealPoint& a, const GRealPoint& b, const GRealPoint& c)
{
    const GXColor black = Standard(L"ZUZI_BLACK");
    GXStPen pen(context, black, 0.0, 1, black, 1);
    pen.MoveTo(a);
    pen.LineTo(b);
    pen.LineTo(c);
    pen.OSCommitLines();
}

void Line(GXStPen& pen, double x0, double y0, double x1, double y1)
{
    pen.MoveTo(GRealPoint(x0, y0));
    pen.LineTo(GRealPoint(x1, y1));
}

std::int64_t LastRowOf(std::int32_t end, const GColumn* column)
{
    // An end of -1 means down to the last cell. It is resolved at the time of the call, so the
    // range follows a growing column: with 10 cells it gives 9, with none -1. The 64-bit type
    // keeps the unsigned cell count from wrapping when 1 is taken off.
    if (end != -1)
        return end;
    return column ? std::int64_t(column->GetNumCells()) - 1 : -1;
}

// The clipboard holds the text of several cells.
bool ClipboardHoldsBlockOfCells()
{
    std::wstring text;
    return GTextUtils::OSIsTextOnClipboard() && GTextUtils::OSGetTextFromClipboard(&text) &&
           GUITable::IsBlockOfCells(text);
}
} // namespace

GUITable::GUITable(GStdObject* parent) : GUIObject(73, parent)
{
    // The defaults are filled in before justification 2 is set, as they would otherwise overwrite
    // it.
    GFontSpec::InitDefaults(mFontSpec, true);
    mFontSpec.justification = 2;
    SetSGUITableDlgOptions(GetDefaultSGUITableDlgOptions());
    PlaceAtNextPosition();
    CreateElementAreas();
    SetStartIndex(0);
    mBackgroundColor = GXColor::GetStandardColor(42);
    // The timer hands out the address of mAutoScrollPoint with its ticks, so a tick reads the
    // point as it stands then. The member must therefore live as long as the timer runs.
    mAutoScrollTimer.Initialize(10, this, Msg::kAutoScrollTick, &mAutoScrollPoint);
    SetBroadcastCount(GetBroadcastCount() + 1);
}

GUITable::~GUITable()
{
    // The timer stops first, so that no tick reaches a table half taken apart. A running edit is
    // then ended with commit, before the scroll bars go.
    mAutoScrollTimer.Stop();
    DeactivateLocalEditIfActive(true);
    mVerticalScrollBar.OSDestroy();
    mHorizontalScrollBar.OSDestroy();
}

// --- Column list ---

GColumn* GUITable::ColumnOf(int columnID) const
{
    // ID 0, an ID without an object and an object that is no column all give null, so callers need
    // just one test.
    return columnID != 0 ? dynamic_cast<GColumn*>(GetObjectPtrFromID(columnID)) : nullptr;
}

std::vector<int> GUITable::GetVisibleColumnIDs() const
{
    // Built anew at each call from the column list, so a column that was hidden or deleted drops
    // out without any bookkeeping. The order is that of the list.
    std::vector<int> visible;
    for (int id : mColumnIDs)
        if (const GColumn* column = ColumnOf(id); column && column->IsVisible())
            visible.push_back(id);
    return visible;
}

bool GUITable::IsColumnInList(int columnID) const
{
    return std::find(mColumnIDs.begin(), mColumnIDs.end(), columnID) != mColumnIDs.end();
}

int GUITable::GetFirstVisibleColumnID() const
{
    const std::vector<int> visible = GetVisibleColumnIDs();
    return visible.empty() ? 0 : visible.front();
}

int GUITable::GetLastVisibleColumnID() const
{
    const std::vector<int> visible = GetVisibleColumnIDs();
    return visible.empty() ? 0 : visible.back();
}

int GUITable::GetVisibleColumnIDAt(int index) const
{
    const std::vector<int> visible = GetVisibleColumnIDs();
    // An index outside the visible columns gives 0, the ID that stands for no column.
    return index >= 0 && index < static_cast<int>(visible.size()) ? visible[index] : 0;
}

int GUITable::GetVisibleColumnIndex(int columnID) const
{
    const std::vector<int> visible = GetVisibleColumnIDs();
    const auto at = std::find(visible.begin(), visible.end(), columnID);
    return at == visible.end() ? -1 : static_cast<int>(at - visible.begin());
}

// Turns a column into the position it has, or would have, among the visible ones. With A, a hidden
// B, and C in the list, the count is 1 for both B and C. An ID that is not in the list gives the
// number of visible columns.
int GUITable::CountVisibleColumnsBefore(int columnID) const
{
    int count = 0;
    for (int id : mColumnIDs)
    {
        if (id == columnID)
            break;
        if (const GColumn* column = ColumnOf(id); column && column->IsVisible())
            ++count;
    }
    return count;
}

std::vector<int> GUITable::GetShownDataSetIDs() const
{
    std::vector<int> sets;
    // Hidden columns count too, so a data set stays listed while its columns are out of sight. The
    // sets come in the order in which their first column appears.
    for (int id : mColumnIDs)
        if (GStdObject* object = id != 0 ? GetObjectPtrFromID(id) : nullptr)
            if (GStdObject* parent = object->GetParent())
                if (std::find(sets.begin(), sets.end(), parent->GetID()) == sets.end())
                    sets.push_back(parent->GetID());
    return sets;
}

bool GUITable::ShowsDataSet(int dataSetID) const
{
    const std::vector<int> sets = GetShownDataSetIDs();
    return std::find(sets.begin(), sets.end(), dataSetID) != sets.end();
}

void GUITable::Listen(int columnID)
{
    GStdObject* column = GetObjectPtrFromID(columnID);
    if (!column)
        return;
    // The table registers with the column and with the data set that holds it, so it hears from
    // both.
    column->AddBroadcastTarget(GetID());
    if (GStdObject* set = column->GetParent())
        set->AddBroadcastTarget(GetID());
}

bool GUITable::InsertColumn(int columnID, int beforeColumnID, bool listen)
{
    if (!ColumnOf(columnID))
        return false;
    // Moves that would change nothing are refused, so that the answer tells whether the order
    // changed. That is the case for the last visible column sent to the end, a column put before
    // itself, and one already standing directly before the target.
    if (!mColumnIDs.empty())
    {
        if (beforeColumnID == 0 && columnID == GetLastVisibleColumnID())
            return false;
        if (columnID == beforeColumnID)
            return false;
        if (beforeColumnID != 0)
        {
            const auto before = std::find(mColumnIDs.begin(), mColumnIDs.end(), beforeColumnID);
            if (before != mColumnIDs.end() && before != mColumnIDs.begin() && *std::prev(before) == columnID)
                return false;
        }
    }
    // The column is taken out first, which turns an insertion into a move and keeps the list free
    // of doubles. The target is looked up afterwards because erasing invalidates iterators. In A,
    // B, C, moving C before A gives C, A, B; a target that is not in the list puts the column at
    // the end.
    mColumnIDs.erase(std::remove(mColumnIDs.begin(), mColumnIDs.end(), columnID), mColumnIDs.end());
    const auto before = beforeColumnID != 0 ? std::find(mColumnIDs.begin(), mColumnIDs.end(), beforeColumnID)
                                            : mColumnIDs.end();
    mColumnIDs.insert(before, columnID);
    if (listen)
        Listen(columnID);
    return true;
}

bool GUITable::RemoveColumn(int columnID)
{
    if (!IsColumnInList(columnID))
        return false;
    mColumnIDs.erase(std::remove(mColumnIDs.begin(), mColumnIDs.end(), columnID), mColumnIDs.end());
    if (GStdObject* column = GetObjectPtrFromID(columnID))
    {
        int id = GetID();
        column->Message(Msg::kRemoveBroadcastTarget, &id);
    }
    // If the removed column was part of the selection, the whole selection goes, not just its
    // record.
    if (std::any_of(mSelection.begin(), mSelection.end(),
                    [columnID](const SColumnSelection& record) { return record.columnID == columnID; }))
    {
        mHasSelection = false;
        mSelection.clear();
    }
    return true;
}

void GUITable::SetColumnIDs(const std::vector<int>& columnIDs, bool listen)
{
    // The old columns are released before the list is replaced, since their IDs are known only
    // until then.
    for (int id : mColumnIDs)
        if (GStdObject* column = id != 0 ? GetObjectPtrFromID(id) : nullptr)
            column->RemoveBroadcastTarget(GetID());
    mColumnIDs = columnIDs;
    if (listen)
        for (int id : mColumnIDs)
            Listen(id);
}

bool GUITable::AddColumnsOfDataSet(int dataSetID, int beforeColumnID)
{
    GStdObject* set = dataSetID != 0 ? GetObjectPtrFromID(dataSetID) : nullptr;
    if (!set)
        return false;
    bool inserted = false;
    // Each column goes before the same target, so they keep the data set's order: X and Y put
    // before C give X, Y, C. One insertion that changed something is enough for the answer true.
    for (int i = 0; i < set->GetChildCount(); ++i)
        if (auto* column = dynamic_cast<GColumn*>(set->GetChildPtrFromIndex(i)))
            inserted |= InsertColumn(column->GetID(), beforeColumnID, true);
    return inserted;
}

void GUITable::OnColumnDeleted(int columnID)
{
    // The edit is committed while the column is still in the list.
    DeactivateLocalEditIfActive(true);
    // The position counts visible columns, so it drops by one when a column at or left of it goes.
    // With position 3 and one visible column before the deleted one, it becomes 2. This must come
    // before RemoveColumn, after which the column's place can no longer be found.
    if (mFirstVisibleColumn != 0 && mFirstVisibleColumn >= CountVisibleColumnsBefore(columnID))
        --mFirstVisibleColumn;
    RemoveColumn(columnID);
    InvalidateAndRedraw();
}

bool GUITable::AddColumns(const std::vector<int>& columnIDs, const int* beforeColumnID)
{
    auto at =
        beforeColumnID ? std::find(mColumnIDs.begin(), mColumnIDs.end(), *beforeColumnID) : mColumnIDs.end();
    bool added = false;
    for (int id : columnIDs)
    {
        if (id == 0 || std::find(mColumnIDs.begin(), mColumnIDs.end(), id) != mColumnIDs.end())
            continue;
        // Inserting may move the vector's storage, so the iterator is taken from the result.
        // Stepping past the new entry keeps the given order: X and Y before C give X, Y, C. No
        // listening is set up here.
        at = std::next(mColumnIDs.insert(at, id));
        added = true;
    }
    return added;
}

bool GUITable::IsEmpty() const
{
    return GetVisibleColumnIDs().empty();
}

// --- Rows and widths ---

int GUITable::GetRowCount() const
{
    // A table without data still counts one row, which keeps the layout and the scroll range from
    // running empty. The longest visible column decides.
    std::uint32_t rows = 1;
    for (int id : GetVisibleColumnIDs())
        if (const GColumn* column = ColumnOf(id))
            rows = std::max(rows, column->GetNumCells());
    return static_cast<int>(std::min<std::uint32_t>(rows, INT32_MAX));
}

double GUITable::GetColumnWidth(int columnID) const
{
    // A stored width wins; otherwise data type 2, the time of day, gets 1.4 in and the rest 0.8
    // in.
    for (const auto& [id, width] : mColumnWidths)
        if (id == columnID)
            return width;
    const GColumn* column = ColumnOf(columnID);
    return column && column->GetDataType() == 2 ? kTimeOfDayColumnWidth : kDefaultColumnWidth;
}

void GUITable::SetColumnWidth(int columnID, double width)
{
    for (auto& entry : mColumnWidths)
        if (entry.first == columnID)
        {
            entry.second = width;
            return;
        }
    mColumnWidths.emplace_back(columnID, width);
}

bool GUITable::HasColumnWidthEntry(int columnID) const
{
    return std::any_of(mColumnWidths.begin(), mColumnWidths.end(),
                       [columnID](const auto& entry) { return entry.first == columnID; });
}

double GUITable::SumColumnWidths(const std::vector<int>& columnIDs) const
{
    double sum = 0.0;
    for (int id : columnIDs)
        sum += GetColumnWidth(id);
    return sum;
}

double GUITable::ComputeRowHeight() const
{
    // The line height is 1.2 times the font size: 12 points give 12 / 72 * 1.2 = 0.2 in.
    GFontSpec font = Scaled(GetFontSpecForContext(nullptr));
    // A row must have a height: the row count in view and the row-number
    // width divide by it.
    return std::max(font.size, 1) / 72.0 * 1.2;
}

void GUITable::GetNaturalSize(double& width, double& height) const
{
    width = SumColumnWidths(GetVisibleColumnIDs()) + GetRowNumberColumnWidth() + kScrollBarSize;
    // Four row heights are added to those of the data, three of which the headings take. At 0.2 in
    // a row, 10 rows need 2.0 + 0.8 = 2.8 in.
    height = GetRowCount() * mRowHeight + 4 * mRowHeight;
    if (GDrawing::sScreenRect.bottom - 1 <= 600 && mFontSpec.size < 12)
        height += 0.12;
}

void GUITable::GetMinimumSize(double& width, double& height) const
{
    // The row numbers may take at most two thirds of the least width, so some room for cells
    // remains.
    width = std::max(1.5, 1.5 * GetRowNumberColumnWidth());
    height = std::max(2.0, 4 * mRowHeight);
}

void GUITable::GetDefaultSize(double& width, double& height) const
{
    width = 3.0;
    height = 7.0;
}

void GUITable::ResizeInternalObjects(const GRealRect& oldBounds, const GRealRect& newBounds)
{
    GUIObject::ResizeInternalObjects(oldBounds, newBounds);
    const double oldWidth = oldBounds.Width();
    // A former width of 0 gives no factor to scale by.
    if (oldWidth == 0.0)
        return;
    // Columns grow with the table: from 4 to 6 in the factor is 1.5, and a 0.8 in column becomes
    // 1.2 in. Hidden columns are scaled too, so they match when shown again. Each column has a
    // stored width afterwards, even if it had the default before.
    const double factor = newBounds.Width() / oldWidth;
    for (int id : mColumnIDs)
        SetColumnWidth(id, UsableColumnWidth(GetColumnWidth(id) * factor));
}

double GUITable::UsableColumnWidth(double width) const
{
    double widest = 0.0;
    if (GPage* page = GetPage())
        widest = page->GetXBounds().Width();
    // Written as a negation so that a page width that is no number is caught as well. The fallback
    // is at least 8.5 in, which also keeps the upper limit of the clamp from falling below the
    // lower one.
    if (!(widest >= kMinimumColumnWidth))
        widest = std::max(gWindowPageRect.Width(), 8.5);
    // With a page 8.5 in wide, 0.02 becomes 0.1 and 20 becomes 8.5. An infinite width or one that
    // is no number becomes 0.8.
    return std::isfinite(width) ? std::clamp(width, kMinimumColumnWidth, widest) : kDefaultColumnWidth;
}

void GUITable::CopyFromMostRecentlyCreated(GUIObject* newest)
{
    auto* other = dynamic_cast<GUITable*>(newest);
    if (!GUtils::Assert(other != nullptr, __FILE__, "GUITable::CopyFromMostRecentlyCreated", __LINE__))
        return;
    SetSGUITableDlgOptions(other->GetSGUITableDlgOptions());
    const double otherWidth = other->GetXBounds().Width();
    GRealRect bounds = GetXBounds();
    // The width is taken over only if it makes this table wider; the left edge stays in place.
    if (otherWidth > bounds.Width())
    {
        bounds.right = bounds.left + otherWidth;
        SetXBounds(bounds);
    }
}

// --- Document ---

void GUITable::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageTable, true);
    GUIObject::WriteToXDUDStream(stream);
    for (int id : mColumnIDs)
    {
        double width = GetColumnWidth(id);
        // A width written as the default's is read as "no width of its own",
        // which for a time-of-day column is its wider default: one that
        // only rounds to it is written a hair wider, so that it comes back.
        if (const GColumn* column = ColumnOf(id); column && column->GetDataType() == 2)
        {
            // The trial text uses the locale and precision of the real stream, so it shows exactly
            // what a reader would find there.
            std::wostringstream written;
            written.imbue(stream.getloc());
            written.precision(stream.precision());
            written << width;
            // With 6 digits the factor is 1 + 10^-5, and 0.800008 is written, which reads back as
            // something other than 0.8. At 17 digits the addition is lost in rounding, so the next
            // larger double takes over.
            if (GTextUtils::ConvertStringToNumber(written.str()) == kDefaultColumnWidth)
                width = std::max(
                    kDefaultColumnWidth * (1.0 + std::pow(10.0, 1.0 - static_cast<double>(stream.precision()))),
                    std::nextafter(kDefaultColumnWidth, 1.0));
        }
        GFileIO::WriteStartTag(stream, GFileIO::kTagTableColumn, false);
        stream << L' ' << id << L' ' << width << L' ';
        GFileIO::WriteEndTag(stream, GFileIO::kTagTableColumn, false);
    }
    // A running edit is noted by its row and column ID; ProcessTag hands both to the document to
    // be restored.
    if (IsLocalEditActive() && !mSelection.empty() && !mSelection.front().starts.empty())
    {
        GFileIO::WriteStartTag(stream, GFileIO::kTagTableEditActive, false);
        stream << L' ' << mSelection.front().starts.front() << L' ' << mSelection.front().columnID << L' ';
        GFileIO::WriteEndTag(stream, GFileIO::kTagTableEditActive, false);
    }
    GFileIO::WriteStartTag(stream, GFileIO::kTagStartIndex, false);
    stream << L' ' << mStartIndex << L' ';
    GFileIO::WriteEndTag(stream, GFileIO::kTagStartIndex, false);
    GFileIO::WriteStartTag(stream, GFileIO::kTagDisplayBlackAndWhite, false);
    stream << L' ' << (mDisplayBlackAndWhite ? 1 : 0) << L' ';
    GFileIO::WriteEndTag(stream, GFileIO::kTagDisplayBlackAndWhite, false);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageTable, true);
}

void GUITable::PrepareToReadFromFile()
{
    GUIObject::PrepareToReadFromFile();
    PrepareForRead();
}

bool GUITable::ProcessTag(GFileIO& reader, int tag)
{
    // Reading sets many values in turn; the guard holds broadcasts back until the function
    // returns.
    StSuspendedBroadcasts quiet(*this);
    switch (tag)
    {
    case GFileIO::kTagFont:
        mFontSpec.ReadFromFile(reader);
        mFontSpec.justification = 2;
        // A size of 0 (or one that did not parse) would give rows no height.
        mFontSpec.size = std::max(mFontSpec.size, 1);
        return true;
    case GFileIO::kTagTableColumn:
    {
        std::wistringstream content(reader.GetTagContent(tag));
        std::wstring idText;
        std::wstring widthText;
        content >> idText >> widthText;
        const long long id = GTextUtils::ConvertStringToInteger(idText);
        // A column is shown once: a second entry would also be dropped by
        // the first insertion of new data, so that copies would differ.
        if (id <= 0 || id > INT32_MAX || IsColumnInList(static_cast<int>(id)))
            return true;
        mColumnIDs.push_back(static_cast<int>(id));
        const double width = GTextUtils::ConvertStringToNumber(widthText);
        // Width 0.8 is the default's and is not kept (a time-of-day column
        // then gets its own); a width that is no number or absurd would
        // break every later layout and hit test.
        if (!std::isfinite(width) || width == kDefaultColumnWidth || width <= 1.1e-99)
            return true;
        SetColumnWidth(static_cast<int>(id), UsableColumnWidth(width));
        return true;
    }
    case GFileIO::kTagStartIndex:
        // A negative row becomes 0 here. One beyond the data is accepted for now and brought back
        // by ClampScrollPositions at the next layout.
        SetStartIndex(GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)));
        return true;
    case GFileIO::kTagDisplayBlackAndWhite:
        mDisplayBlackAndWhite = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)) == 1;
        return true;
    case GFileIO::kTagTableEditActive:
    {
        std::wistringstream content(reader.GetTagContent(tag));
        std::wstring row;
        std::wstring columnID;
        content >> row >> columnID;
        // The selection is not made here but left with the document, keyed by this table's ID.
        // Without a document the entry is dropped.
        if (GApplicationBrain* brain = GetAppBrain())
            if (GDocument* document = brain->GetDocument())
                document->SetTableSelectionToRestore(GetID(), GTextUtils::ConvertStringToInteger(columnID),
                                                     GTextUtils::ConvertStringToInteger(row));
        return true;
    }
    default:
        return GUIObject::ProcessTag(reader, tag);
    }
}

void GUITable::ValidateLinks()
{
    GUIObject::ValidateLinks();
    GApplicationBrain* brain = GetAppBrain();
    // Without a data world no ID can be looked up, and the clean-up below would empty the list.
    if (!brain || !brain->GetDataWorld())
        return;
    // Only columns are shown: another data object under an ID a text names
    // (a data set, a fit's model, the world itself) would be listed, then
    // dropped by the next copy and paste.
    mColumnIDs.erase(std::remove_if(mColumnIDs.begin(), mColumnIDs.end(),
                                    [](int id) { return !dynamic_cast<GColumn*>(GetObjectPtrFromID(id)); }),
                     mColumnIDs.end());
    // Listening is set up for the columns that remain and belong to a data set.
    for (int id : mColumnIDs)
        if (GStdObject* column = GetObjectPtrFromID(id); column && column->GetParent())
            Listen(id);
}

void GUITable::RemapReferencedID(int oldID, int newID)
{
    GUIObject::RemapReferencedID(oldID, newID);
    if (oldID == 0)
        return;
    // The width entries and the selection keep their IDs.
    std::replace(mColumnIDs.begin(), mColumnIDs.end(), oldID, newID);
}

std::wstring GUITable::GetJAWSText() const
{
    std::wstring text = GUIObject::GetJAWSText();
    const std::vector<int> visible = GetVisibleColumnIDs();
    // The fields are separated by bars: row count, column count, the column names, then the row,
    // position and value of the selected cell, counted from 1. For 10 rows and columns A and B
    // with the third cell of B selected, the added text is 10|2|A|B|3|2|value|. Without a
    // selection the last fields are 0, 0 and empty.
    text += Decimal(GetRowCount()) + L"|" + Decimal(static_cast<long long>(visible.size())) + L"|";
    for (int id : visible)
        if (GColumn* column = ColumnOf(id);
            GUtils::Assert(column != nullptr, __FILE__, "GUITable::GetJAWSText", __LINE__))
            text += column->GetQualifiedNameWithUnits() + L"|";
    int row = 0;
    int position = 0;
    std::wstring value;
    if (HasSelection() && !mSelection.front().starts.empty())
    {
        const SColumnSelection& first = mSelection.front();
        row = first.starts.front() + 1;
        const auto at = std::find(visible.begin(), visible.end(), first.columnID);
        position = static_cast<int>(at == visible.end() ? visible.size() : (at - visible.begin()) + 1);
        if (at != visible.end() && first.starts.front() >= 0)
            if (GColumn* column = ColumnOf(first.columnID))
                value = column->GetValueString(static_cast<std::uint32_t>(first.starts.front()));
    }
    text += Decimal(row) + L"|" + Decimal(position) + L"|" + value + L"|";
    return text;
}

void GUITable::DebugTrace()
{
    GUIObject::DebugTrace();
    if (mColumnIDs.empty())
        return;
    std::wostringstream text;
    // The classic locale keeps digit grouping and decimal commas out of the trace.
    text.imbue(std::locale::classic());
    text << L"    StartIndex: " << mStartIndex << L'\n';
    if (mHasSelection)
    {
        text << L"    Selection:\n";
        for (const SColumnSelection& record : mSelection)
            text << L"        ColumnID: " << record.columnID << L" start: "
                 << (record.starts.empty() ? 0 : record.starts.front()) << L" end: "
                 << (record.ends.empty() ? 0 : record.ends.front()) << L'\n';
    }
    text << L"    Columns:\n";
    for (int id : mColumnIDs)
        text << L"        ID: " << id << L" width: " << GetColumnWidth(id) << L'\n';
    GUtils::Trace(text.str(), __FILE__, "GUITable::DebugTrace", __LINE__);
}

// --- Messages ---

int GUITable::Message(int message, void* data)
{
    // Read before the switch, because several cases end an edit or change the selection.
    const bool selection = HasSelection();
    switch (message)
    {
    case Msg::kCut:
    case Msg::kCopy:
    case Msg::kPaste:
    case Msg::kClear:
        // Edit commands are answered with 0 unless this table has the focus and a selection.
        if (!mFocused || !selection)
            return 0;
        // While a cell is edited, the commands work on the editor's text. Pasting a block of cells
        // is the exception, as it does not fit in one cell.
        if (IsLocalEditActive() && !(message == Msg::kPaste && ClipboardHoldsBlockOfCells()))
            return mCellEdit.OSHandleEditMenuMessage(message) ? 1 : 0;
        switch (message)
        {
        case Msg::kCut:
            return DoEditCut();
        case Msg::kCopy:
            return DoEditCopy();
        case Msg::kPaste:
            // A block pasted while a cell is edited: the edit gives way, as
            // to Escape, to the cells the block fills from that one.
            if (IsLocalEditActive())
                XNudge(6);
            return DoEditPaste(true);
        default:
            return DoEditClearOrDelete(true);
        }
    case Msg::kPasteAnyCells:
        return DoEditPaste(false);
    case Msg::kDelete:
        if (!mFocused)
            return 0;
        if (IsLocalEditActive())
            return mCellEdit.OSHandleEditMenuMessage(message) ? 1 : 0;
        if (selection && IsSelectionClearableOrDeletable(true))
            DoEditClearOrDelete(false);
        // The answer follows the selection, not whether something was deleted: selected cells that
        // may not be deleted still count as handled.
        return selection ? 1 : 0;
    case Msg::kSelectAll:
        DeactivateLocalEditIfActive(true);
        SelectAllCells(true);
        SetFocused(true);
        InvalidateAndRedraw();
        return 1;
    case Msg::kSelectContents:
        if (!mFocused)
            return 0;
        DeactivateLocalEditIfActive(true);
        SelectAllCells(false);
        SetFocused(true);
        InvalidateAndRedraw();
        return 1;
    case Msg::kStrikeRows:
    case Msg::kRestoreRows:
        return selection ? DoEditStrikeThroughOrRestore(message == Msg::kStrikeRows) : 0;
    case Msg::kClearSelection:
        DeactivateLocalEditIfActive(true);
        SelectAllCells(false);
        InvalidateAndRedraw();
        return 0;
    case Msg::kColumnRowsChanged:
        // Rows a collection appended: the drawing is kept when none of them
        // is shown.
        if (const auto* range = static_cast<const SColumnRowRange*>(data);
            range && range->fromCollection && range->firstRow >= 0 && !IsLocalEditActive() && IsOnCurrentPage())
        {
            // Several messages may arrive before the next drawing, so the lowest first row is
            // kept: 500 followed by 510 stays 500. XDrawAppended compares it with the rows in
            // view, and a drawing resets it.
            mAppendedFrom = std::min<std::int64_t>(mAppendedFrom, range->firstRow);
            MarkContentAppended();
            OS_XInvalidate();
            return 0;
        }
        [[fallthrough]];
    case Msg::kRecalculate:
    case Msg::kNameChanged:
    case Msg::kColumnEmptied:
    case Msg::kColumnChanged:
    case Msg::kChanged:
    case Msg::kOptionsChanged:
        if (IsOnCurrentPage())
        {
            // The focus is noted before the edit ends and put back afterwards, so a change in the
            // data does not alter it.
            const bool focused = mFocused;
            DeactivateLocalEditIfActive(true);
            SetFocused(focused);
            InvalidateAndRedraw();
        }
        return 0;
    case Msg::kDebugTrace:
        DebugTrace();
        return 0;
    case Msg::kColumnDeleting:
        if (data)
        {
            const int id = *static_cast<const int*>(data);
            // At this point just the selection records of the column go. The column itself leaves
            // the list with kObjectDeleted.
            mSelection.erase(std::remove_if(mSelection.begin(), mSelection.end(),
                                            [id](const SColumnSelection& record)
                                            { return record.columnID == id; }),
                             mSelection.end());
        }
        return 0;
    case Msg::kColumnOptionsChanged:
    {
        const int answer = GUIObject::Message(message, data);
        InvalidateAndRedraw();
        return answer;
    }
    case Msg::kNewDataObjects:
        if (mAddNewData && data)
            AddNewDataObjects(*static_cast<const std::vector<int>*>(data));
        return 0;
    case Msg::kMaximizeTable:
        DoMaximizeTable();
        return 0;
    case Msg::kRestoreMaximizedTable:
        // Without data the flag passed on is false.
        RestoreFromMaximize(data ? *static_cast<const bool*>(data) : false);
        return 0;
    case Msg::kToggleMaximizeTable:
        if (mIsMaximized)
            RestoreFromMaximize(false);
        else
            DoMaximizeTable();
        return 0;
    case Msg::kRemaximizeTable:
        if (mRemaximizePending)
            DoMaximizeTable();
        return 0;
    case Msg::kRemoveAllColumns:
        mColumnIDs.clear();
        return 0;
    case Msg::kLayoutChanged:
        mFirstVisibleColumn = 0;
        return 0;
    case Msg::kColumnVisibilityChanged:
        if (data)
        {
            const int id = *static_cast<const int*>(data);
            const GColumn* column = ColumnOf(id);
            // The column is already hidden when this arrives, so CountVisibleColumnsBefore gives
            // the place it had. With the view starting at position 3 and the hidden column at 1,
            // the start moves to 2 and the same column stays at the left edge.
            if (GUtils::Assert(column != nullptr, __FILE__, "GUITable::Message", __LINE__) &&
                IsColumnInList(id) && !column->IsVisible() && mFirstVisibleColumn != 0 &&
                mFirstVisibleColumn >= CountVisibleColumnsBefore(id))
                --mFirstVisibleColumn;
        }
        return 0;
    case Msg::kGraphSelectionChanged:
        UpdateSelectionFromGraph(data);
        return 0;
    case Msg::kPreferencesChanged:
        InvalidateAndRedraw();
        return 0;
    case Msg::kExamineOff:
        mHighlightedCells.clear();
        InvalidateAndRedraw();
        return 0;
    case Msg::kExamineMoved:
        // Only the form without data matters here: it takes the highlight away. The rows to
        // highlight come with kExamineRow.
        if (!data)
            ClearHighlightedCells();
        return 0;
    case Msg::kExamineRow:
        if (data)
            HighlightCellsFromGraph(*static_cast<const int*>(data));
        return 0;
    case Msg::kSetUpNewObject:
        // A table that already lists columns keeps them; just an empty one is filled.
        if (mColumnIDs.empty())
            AddBrowserDataSets();
        return 0;
    case Msg::kCollectDataObjectIDs:
        // An SDependencyIDList asking for shown data (flag clear): the
        // columns the table shows.
        CollectDataObjectIDs(data);
        return 0;
    case Msg::kWriteBlock:
        if (data)
            WriteToXDUDStream(*static_cast<std::wostream*>(data));
        return 0;
    case Msg::kObjectDeleted:
        if (data)
            OnColumnDeleted(*static_cast<const int*>(data));
        return 0;
    case Msg::kRenumberingDone:
        // Registers the table again with the columns under their new IDs. A copy is passed because
        // SetColumnIDs assigns to the very list it would otherwise be reading by reference.
        SetColumnIDs(std::vector<int>(mColumnIDs), true);
        return 0;
    case Msg::kDeselected:
        DeactivateLocalEditIfActive(true);
        SetSelected(false);
        return 0;
    case Msg::kEndLocalEdits:
    {
        // The table whose ID comes with the message keeps its selection flag; in other tables the
        // flag stays as ending the edit left it.
        const bool had = mHasSelection;
        DeactivateLocalEditIfActive(true);
        if (data && *static_cast<const int*>(data) == GetID())
            mHasSelection = had;
        return 0;
    }
    case Msg::kScrollTables:
        // {data-set ID, row number}: the newest row of a collection.
        if (data)
            if (const auto* rows = static_cast<const std::pair<int, int>*>(data);
                ShowsDataSet(rows->first) && rows->second > 0)
                EnsureRowIsVisible(rows->second);
        return 0;
    case Msg::kScrollToColumn:
        if (data && IsColumnInList(*static_cast<const int*>(data)))
            ScrollToColumn(*static_cast<const int*>(data));
        return 0;
    case Msg::kAutoScrollTick:
        if (data)
            AutoScrollDuringDrag(*static_cast<const GRealPoint*>(data));
        return 0;
    case Msg::kKey:
    {
        if (!mFocused)
            return 0;
        const int key = data ? *static_cast<const int*>(data) : 0;
        // A low byte of 0 marks a typed character rather than a command key.
        if ((key & 0xFF) == 0)
        {
            // The editor opens with the typed character as its text.
            const wchar_t character = GetKeyCharacter(key);
            ActivateLocalEditInArea(character != 0 ? std::wstring(1, character) : std::wstring());
            return 1;
        }
        // Keys 9 to 12 work without a selection; other command keys need one to start from.
        if (key == 9 || key == 10 || key == 11 || key == 12 || selection)
        {
            XNudge(key);
            return 1;
        }
        if (key == 4)
        {
            // With nothing selected, the edit starts in the top cell of the first visible column.
            if (!HasSelection())
                SelectCell(GetFirstVisibleColumnID(), 0);
            ActivateLocalEditInArea(std::wstring());
            InvalidateAndRedraw();
            return 1;
        }
        return 0;
    }
    case Msg::kNudgeUp:
    case Msg::kNudgeDown:
        if (!mFocused)
            return 0;
        XNudge(message == Msg::kNudgeUp ? 3 : 4);
        return 1;
    case Msg::kNudgeLeft:
    case Msg::kNudgeRight:
        // The arrow keys go to a graph's examine or tangent readout first.
        if (!mFocused || GUIGraph::GraphsTakeNudgeKeys())
            return 0;
        XNudge(message == Msg::kNudgeLeft ? 1 : 2);
        return 1;
    case Msg::kColumnOrderChanged:
        if (data)
            MoveColumnsToFront(*static_cast<const std::vector<int>*>(data));
        return 0;
    default:
        return GUIObject::Message(message, data);
    }
}

bool GUITable::IsEnabledForMessage(int message)
{
    const bool selection = HasSelection();
    // Select all is examined even without the focus, since Message carries it out without the
    // focus too.
    if (mFocused || message == Msg::kSelectAll)
    {
        switch (message)
        {
        case Msg::kCut:
        case Msg::kCopy:
        case Msg::kKey:
        case Msg::kSelectContents:
            if (selection)
                return true;
            // A test that fails leads to the base class, which has the last word.
            break;
        case Msg::kPaste:
            if (GTextUtils::OSIsTextOnClipboard())
                return true;
            break;
        case Msg::kClear:
            if (IsSelectionClearableOrDeletable(false))
                return true;
            break;
        case Msg::kDelete:
            if (IsSelectionClearableOrDeletable(true))
                return true;
            // A selection that may not be deleted settles the answer here, and the base class is
            // not asked.
            if (selection)
                return false;
            break;
        case Msg::kSelectAll:
            if (IsAnyCellUnselected())
                return true;
            break;
        case Msg::kStrikeRows:
            if (selection && IsAnySelectedCellStruckOutOrNot(false))
                return true;
            break;
        case Msg::kRestoreRows:
            if (IsAnySelectedCellStruckOutOrNot(true))
                return true;
            break;
        default:
            break;
        }
    }
    return GUIObject::IsEnabledForMessage(message);
}

// --- Layout ---

void GUITable::CreateElementAreas()
{
    // The areas are created with their behaviour but without a rectangle, which ResizeElementAreas
    // sets later. Drops are accepted by the column names and the cells alone.
    auto area = [this](const std::wstring& name, int priority, int cursor, bool multiClick, bool drop,
                       const wchar_t* tip)
    {
        GXElementArea a(priority, cursor, 9);
        a.multiClick = multiClick;
        a.acceptDropKind = drop ? 2 : 0;
        if (tip)
            a.toolTip = GTextUtils::GetStringByKey(tip);
        // Kept with the area as the graphs' axis-label areas keep it.
        if (name == kTableColumnNamesArea)
            a.shapes.push_back(2);
        SetElementArea(name, a);
    };
    area(kTableDataSetNamesArea, 2, 0, true, false, L"ZUZI_TABLE_DATASETNAME");
    area(kTableUpperLeftDeselectArea, 2, 0, true, false, nullptr);
    area(kTableColumnNamesArea, 2, 53, true, true, nullptr);
    area(kTableRowNumbersArea, 2, 0, true, false, L"ZUZI_TABLE_ROWNUMBER");
    area(kTableCellsArea, 2, 20, true, true, nullptr);
    area(kTableVerticalScrollbarArea, 1, 0, false, false, nullptr);
    area(kTableHorizontalScrollbarArea, 1, 0, false, false, nullptr);
}

void GUITable::ClampScrollPositions()
{
    // Rows and columns may have vanished since the last scroll: a start of 900 becomes 49 when 50
    // rows remain. The inner max keeps the upper limit at 0 or more, as std::clamp requires limits
    // in order.
    const int rows = GetRowCount();
    mStartIndex = std::clamp(mStartIndex, 0, std::max(rows - 1, 0));
    const int columns = static_cast<int>(GetVisibleColumnIDs().size());
    mFirstVisibleColumn = std::clamp(mFirstVisibleColumn, 0, std::max(columns - 1, 0));
}

void GUITable::ResizeElementAreas(GXDrawingContext* context)
{
    GUIObject::ResizeElementAreas(context);
    ClampScrollPositions();
    const GRealRect B = GetBackgroundAreaRect();
    // One device pixel in logical units, used to keep areas and lines from covering each other;
    // without a context it is 0.
    const double px = context ? context->DeviceToLogicalDistance(1.0) : 0.0;
    const bool screen = context && context->mDrawBackgrounds;
    // The height must be renewed before the areas are placed, as nearly all of them are multiples
    // of it.
    mRowHeight = ComputeRowHeight();
    const double h = mRowHeight;

    auto setRect = [this](const std::wstring& name, const GRealRect& rect)
    {
        // The area is read, given its new rectangle and stored again, so its cursor, tool tip and
        // drop setting survive the layout.
        GXElementArea area = GetElementArea(name);
        area.rect = rect;
        SetElementArea(name, area);
    };

    const GRealRect vertical(B.right - kScrollBarSize, B.top + 3 * h + px, B.right - px,
                             B.bottom - kScrollBarSize);
    if (screen)
    {
        setRect(kTableVerticalScrollbarArea, vertical);
        if (!mVerticalScrollBar.HasPlatformBar())
            mVerticalScrollBar.OSCreate(this, kVerticalScrollBarID, false);
        mVerticalScrollBar.OSSetBounds(context, vertical);
    }
    else
    {
        // Off the screen the bar's area is emptied and the bar removed. Later code takes the
        // absence of a platform bar as the sign that nothing scrolls.
        setRect(kTableVerticalScrollbarArea, GRealRect());
        mVerticalScrollBar.OSDestroy();
    }

    // Wide enough for the first and last numbers in view and for four digits;
    // without a device to measure on, the width of the last layout stays.
    double W = GetRowNumberColumnWidth();
    if (context && context->mDeviceContext)
    {
        GFontSpec font = Scaled(GetFontSpecForContext(nullptr));
        font.size = std::max(font.size, 1);
        // Of the rows that fit in the height, three belong to the headings. With the table at its
        // top, a height of 3.1 in and rows of 0.2 in, 15 fit and the last number is 1 + 15 - 3 =
        // 13.
        const long long first = static_cast<long long>(mStartIndex) + 1;
        // Rows in the height: any number a document's bounds can give.
        const long long last = first + GDrawing::ClampToWhole<long long>(std::floor(B.Height() / h), -(1LL << 40),
                                                                       1LL << 40) - 3;
        GXStTextPen pen(context, font);
        W = 0.0;
        for (const std::wstring& text : {Decimal(first), Decimal(last), std::wstring(L"3333")})
            W = std::max(W, pen.OSGetDrawAtPointExtent(text).x);
        // Leaves 0.05 in of air beside the widest number.
        W += 0.05;
    }

    // The headings take three row heights: one for the data-set names, two for the column names
    // with their units. The cells and row numbers begin below them, and W separates the numbers
    // from the rest.
    setRect(kTableUpperLeftDeselectArea, GRealRect(B.left, B.top, B.left + W, B.top + 3 * h));
    setRect(kTableRowNumbersArea,
            GRealRect(B.left, B.top + 3 * h - px, B.left + W, B.bottom - kScrollBarSize - px));
    setRect(kTableDataSetNamesArea, GRealRect(B.left + W, B.top, B.right, B.top + h));
    setRect(kTableColumnNamesArea, GRealRect(B.left + W, B.top + h, B.right, B.top + 3 * h));
    setRect(kTableCellsArea, GRealRect(B.left + W, B.top + 3 * h, B.right - kScrollBarSize - 2 * px,
                                       B.bottom - kScrollBarSize - px));

    const std::vector<int> visible = GetVisibleColumnIDs();
    if (screen)
    {
        const GRealRect horizontal(B.left + W, B.bottom - kScrollBarSize, B.right - kScrollBarSize, B.bottom);
        setRect(kTableHorizontalScrollbarArea, horizontal);
        if (!mHorizontalScrollBar.HasPlatformBar())
            mHorizontalScrollBar.OSCreate(this, kHorizontalScrollBarID, true);
        mHorizontalScrollBar.OSSetBounds(context, horizontal);
        // The horizontal bar counts columns, not inches: five visible columns give the range 0 to
        // 4.
        mHorizontalScrollBar.OSSetRange(0, std::max(static_cast<int>(visible.size()) - 1, 0), 1);
        mHorizontalScrollBar.SetPosition(static_cast<std::uint32_t>(mFirstVisibleColumn));
        mHorizontalScrollBar.OSSetEnabled(GetCellsAreaWidth() < SumColumnWidths(visible));
    }
    else
    {
        setRect(kTableHorizontalScrollbarArea, GRealRect());
        mHorizontalScrollBar.OSDestroy();
    }

    if (mVerticalScrollBar.HasPlatformBar())
    {
        const int rows = GetRowCount();
        const int inView = GetVisibleRowCount();
        // If the rows all fit, the table goes back to its top; otherwise rows scrolled off above
        // could not be reached with a disabled bar.
        if (inView >= rows)
            SetStartIndex(0);
        // A bar that is not at its start stays enabled, so the user can get back.
        mVerticalScrollBar.OSSetEnabled(mVerticalScrollBar.GetPosition() != 0 ||
                                        (inView > 0 && inView < rows));
        mVerticalScrollBar.OSSetRange(0, rows - 1, std::max(inView, 0));
        mVerticalScrollBar.SetPosition(static_cast<std::uint32_t>(mStartIndex));
    }
}

int GUITable::GetVisibleRowCount() const
{
    // Before the first layout the height may be 0; the negated test also catches a value that is
    // no number, before it is divided by.
    if (!(mRowHeight > 0.0))
        return 0;
    // The bar's height is taken off and part rows do not count. Numbers 3.05 in high, a bar of
    // 0.15 in and rows of 0.2 in give 2.9 / 0.2 = 14.5, thus 14.
    const GRealRect rows = GetElementAreaRect(kTableRowNumbersArea);
    const GRealRect bar = GetElementAreaRect(kTableHorizontalScrollbarArea);
    return GDrawing::ClampToWhole<int>(std::floor((rows.Height() - bar.Height()) / mRowHeight), 0);
}

double GUITable::GetRowNumberColumnWidth() const
{
    // This is the width set by the last layout, so sizes derived from it follow the digits then in
    // view.
    return GetElementAreaRect(kTableRowNumbersArea).Width();
}

double GUITable::GetCellsAreaWidth() const
{
    return GetElementAreaRect(kTableCellsArea).Width();
}

template <typename Visit> void GUITable::WalkColumns(double left, double right, Visit visit) const
{
    // Drawing and hit tests share this walk, so a click finds the column that was painted there.
    // It starts at the first scrolled-in column and ends at the right edge or when visit answers
    // false. The last column may reach past the right edge, so callers that draw must clip.
    const std::vector<int> visible = GetVisibleColumnIDs();
    double x = left;
    for (std::size_t i = static_cast<std::size_t>(std::max(mFirstVisibleColumn, 0)); i < visible.size(); ++i)
    {
        if (x >= right)
            break;
        const double width = GetColumnWidth(visible[i]);
        if (!visit(visible[i], x, x + width))
            break;
        x += width;
    }
}

int GUITable::GetRowAtPoint(const GRealPoint& point) const
{
    const GRealRect area = GetElementAreaRect(kTableRowNumbersArea);
    // A point above or below the numbers gives -1; its horizontal position plays no part.
    if (!(mRowHeight > 0.0) || point.y < area.top || point.y > area.bottom)
        return -1;
    // With a start of 20, a top of 3.0, a height of 0.2 and a point at 3.5, the row is 20 + 2 =
    // 22, counted from 0. The result is not compared with the row count, so it may lie below the
    // last row.
    return GDrawing::ClampToWhole<int>(mStartIndex + std::floor((point.y - area.top) / mRowHeight));
}

int GUITable::GetColumnAtPoint(const GRealPoint& point, bool* onBorder, int* half) const
{
    const GRealRect names = GetElementAreaRect(kTableColumnNamesArea);
    const bool inNames = point.y >= names.top && point.y <= names.bottom;
    int hit = 0;
    if (onBorder)
        *onBorder = false;
    WalkColumns(names.left, names.right,
                [&](int id, double x0, double x1)
                {
                    const bool inside = point.x >= x0 && point.x <= x1;
                    // Among the names, a column reaches 0.1 in beyond its right edge when the
                    // caller asks for borders. A column from 1.0 to 1.8 takes points up to 1.9,
                    // and the border runs from 1.7 to 1.9. Since the walk goes from left to right,
                    // the left neighbour gets a point on the shared border.
                    const bool pastBorder = onBorder && inNames && point.x >= x0 && point.x <= x1 + 0.1;
                    if (!inside && !pastBorder)
                        return true;
                    hit = id;
                    if (onBorder)
                        *onBorder = point.x >= x1 - 0.1 && point.x <= x1 + 0.1;
                    // 1 stands for the left half and 2 for the right one; the exact middle counts
                    // as left.
                    if (half)
                        *half = point.x <= (x0 + x1) / 2 ? 1 : 2;
                    return false;
                });
    return hit;
}

GRealRect GUITable::GetCellRect(int row, int columnID) const
{
    const GRealRect cells = GetElementAreaRect(kTableCellsArea);
    // Stays empty when the column is scrolled away, the row lies above the view, or the row does
    // not fit whole above the lower edge. Callers must expect an empty rectangle.
    GRealRect rect;
    WalkColumns(cells.left, cells.right,
                [&](int id, double x0, double x1)
                {
                    if (id != columnID)
                        return true;
                    if (row >= mStartIndex)
                    {
                        const double top = cells.top + (row - mStartIndex) * mRowHeight;
                        if (top + mRowHeight <= cells.bottom)
                            rect = GRealRect(x0, top, x1, top + mRowHeight);
                    }
                    return false;
                });
    return rect;
}

// --- Scrolling ---

void GUITable::SetStartIndex(int row)
{
    // Only the lower limit is kept here. The upper one depends on the row count and is left to
    // ClampScrollPositions.
    mStartIndex = std::max(row, 0);
    if (mVerticalScrollBar.HasPlatformBar())
        mVerticalScrollBar.SetPosition(static_cast<std::uint32_t>(mStartIndex));
    InvalidateAndRedraw();
}

void GUITable::GetVisibleIndexRange(int& first, int& last) const
{
    const std::vector<int> visible = GetVisibleColumnIDs();
    const int count = static_cast<int>(visible.size());
    if (count == 0)
    {
        // -1 for both ends says that no column is visible.
        first = last = -1;
        return;
    }
    // Without a bar nothing can be scrolled, so the whole set counts as shown.
    if (!mHorizontalScrollBar.HasPlatformBar())
    {
        first = 0;
        last = count - 1;
        return;
    }
    // Columns are added until they no longer fit whole. With an area of 2.0 in and three columns
    // of 0.8 in, the sums are 0.8, 1.6 and 2.4, so the third is dropped again. The first column
    // counts even if it is wider than the area.
    first = last = std::clamp(mFirstVisibleColumn, 0, count - 1);
    const double areaWidth = GetCellsAreaWidth();
    double sum = 0.0;
    for (;;)
    {
        sum += GetColumnWidth(visible[last]);
        if (sum > areaWidth)
        {
            if (last > first)
                --last;
            return;
        }
        if (last == count - 1)
            return;
        ++last;
    }
}

void GUITable::ScrollToColumn(int columnID)
{
    const int index = GetVisibleColumnIndex(columnID);
    if (index < 0)
        return;
    int first = 0;
    int last = 0;
    GetVisibleIndexRange(first, last);
    // A column to the left becomes the first one shown. For one to the right, the view moves a
    // column at a time until it fits, which shifts it no further than needed. The second condition
    // ends the loop at the column itself, even if that is wider than the area.
    if (index < first)
        mFirstVisibleColumn = index;
    else
        while (last < index && mFirstVisibleColumn < index)
        {
            ++mFirstVisibleColumn;
            GetVisibleIndexRange(first, last);
        }
    InvalidateAndRedraw();
}

void GUITable::EnsureRowIsVisible(int rowNumber)
{
    if (!GUtils::Assert(rowNumber != 0, __FILE__, "GUITable::EnsureRowIsVisible", __LINE__))
        return;
    // The parameter counts from 1, the scroll position from 0.
    const int r = rowNumber - 1;
    const int inView = GetVisibleRowCount();
    if (r >= mStartIndex && r < mStartIndex + inView)
        return;
    const bool focused = mFocused;
    // The edit is committed before its cell moves away, and the focus is kept as it was.
    DeactivateLocalEditIfActive(true);
    SetFocused(focused);
    // The row becomes the lowest in view. For row number 20 with 14 in view, r is 19 and the start
    // 19 - 14 + 1 = 6, which shows rows 6 to 19. A row that fits on the first screenful brings the
    // table to its top.
    SetStartIndex(r < inView ? 0 : r - inView + 1);
    InvalidateAndRedraw();
}

void GUITable::ScrollToSelection()
{
    if (!mHasSelection)
        return;
    const int inView = GetVisibleRowCount();
    const std::int64_t top = mStartIndex;
    // Computed in 64 bits, so a start near the largest int does not overflow.
    const std::int64_t bottom = std::int64_t(mStartIndex) + inView - 1;
    for (const SColumnSelection& record : mSelection)
    {
        const GColumn* column = ColumnOf(record.columnID);
        for (std::size_t i = 0; i < record.starts.size() && i < record.ends.size(); ++i)
        {
            const std::int64_t a = record.starts[i];
            const std::int64_t b = LastRowOf(record.ends[i], column);
            // One range with its first or last row in view is enough to leave the table where it
            // is.
            if ((a >= top && a <= bottom) || (b >= top && b <= bottom))
                return;
        }
    }
    // Otherwise the view goes to the start of the first record, by its row and then by its column.
    if (!mSelection.empty() && !mSelection.front().starts.empty() && mSelection.front().starts.front() >= 0)
    {
        EnsureRowIsVisible(mSelection.front().starts.front() + 1);
        ScrollToColumn(mSelection.front().columnID);
    }
}

void GUITable::XScrollBarChanged(int scrollBarID)
{
    // The editor lies over a cell that is about to move, so its text is committed first.
    DeactivateLocalEditIfActive(true);
    // The bar's position is unsigned; it is capped before the cast so that it cannot turn
    // negative.
    if (scrollBarID == kVerticalScrollBarID)
        SetStartIndex(static_cast<int>(std::min<std::uint32_t>(mVerticalScrollBar.GetPosition(), INT32_MAX)));
    else if (scrollBarID == kHorizontalScrollBarID)
        mFirstVisibleColumn =
            static_cast<int>(std::min<std::uint32_t>(mHorizontalScrollBar.GetPosition(), INT32_MAX));
    InvalidateAndRedraw();
}

void GUITable::XMouseWheel(int lines, bool horizontal)
{
    // A table that is not selected leaves the wheel alone.
    if (lines == 0 || !IsSelected())
        return;
    // A sideways turn scrolls columns if there is a horizontal bar; without one it falls through
    // to the rows.
    if (horizontal && mHorizontalScrollBar.HasPlatformBar())
    {
        DeactivateLocalEditIfActive(true);
        mFirstVisibleColumn =
            static_cast<int>(std::min<std::uint32_t>(mHorizontalScrollBar.ScrollBy(lines), INT32_MAX));
    }
    else if (mVerticalScrollBar.HasPlatformBar())
    {
        DeactivateLocalEditIfActive(true);
        SetStartIndex(
            static_cast<int>(std::min<std::uint32_t>(mVerticalScrollBar.ScrollBy(lines), INT32_MAX)));
    }
    InvalidateAndRedraw();
}

bool GUITable::IsBiggerThanNaturalSize()
{
    // A maximized table is meant to exceed its natural size, so it does not count as too big. The
    // answer is kept in the member as well as returned.
    if (mIsMaximized)
    {
        mIsBiggerThanNaturalSize = false;
        return false;
    }
    double width = 0.0;
    double height = 0.0;
    GetNaturalSize(width, height);
    const GRealRect bounds = GetXBounds();
    double pageBottom = 0.0;
    if (GApplicationBrain* brain = GetAppBrain())
        if (GPage* page = brain->GetCurrentPage())
            pageBottom = page->GetXBounds().bottom;
    // The table must be too wide and also too high. Reaching to within 0.25 in of the current
    // page's bottom counts as too high too. The margins of 0.03 and 0.05 in keep rounding from
    // deciding.
    mIsBiggerThanNaturalSize = bounds.Width() > width + 0.03 &&
                               (bounds.Height() >= height + 0.05 || bounds.Height() >= pageBottom - 0.25);
    return mIsBiggerThanNaturalSize;
}

// --- Drawing ---

void GUITable::XDrawSelf(GXDrawingContext* context)
{
    if (!context || !context->mDeviceContext)
        return;
    // The layout may be from before rows or columns vanished.
    ClampScrollPositions();
    const GRealRect bounds = GetBackgroundAreaRect();
    // Holds the whole drawing within the table's bounds, as the last column may run past the edge.
    GXStClip clip(context, bounds);
    const bool screen = context->mDrawBackgrounds;
    mVerticalScrollBar.SetHidden(!screen);
    mHorizontalScrollBar.SetHidden(!screen);
    GXDrawing::XDrawBevelledFrame(context, bounds, true, Standard(screen ? L"ZUZI_LIGHTGRAY" : L"ZUZI_WHITE"),
                                  false);
    // The order matters: XDrawCellValues paints the cells' white ground, so the grid lines must
    // follow it or they would be covered.
    XDrawDataSetNames(context);
    XDrawColumnNamesAndUnits(context);
    XDrawRowNumbers(context);
    XDrawCellValues(context);
    XDrawGridLines(context);
    if (screen && mVerticalScrollBar.HasPlatformBar())
        mVerticalScrollBar.OSDraw(context);
    if (screen && mHorizontalScrollBar.HasPlatformBar())
        mHorizontalScrollBar.OSDraw(context);
    // Printed or drawn elsewhere, it says nothing of the kept drawing.
    mDrawnLook = screen ? LookFor(context) : SDrawnLook();
    // The view is now up to date, so no appended rows are waiting any more.
    mAppendedFrom = INT64_MAX;
}

GUITable::SDrawnLook GUITable::LookFor(const GXDrawingContext* context) const
{
    // Records what decides where and how the existing drawing appears: rectangles, scroll
    // positions, row height, columns with their widths, and the bars. Cell values are not part of
    // it, so a change of values needs a full redraw by other means.
    SDrawnLook look;
    look.valid = true;
    look.logical = context->mLogicalRect;
    look.device = context->mDeviceRect;
    for (const auto& [name, area] : mAreas)
        look.areas.emplace_back(name, area.rect);
    look.startIndex = mStartIndex;
    look.firstColumn = mFirstVisibleColumn;
    look.rowsInView = GetVisibleRowCount();
    look.rowHeight = mRowHeight;
    look.columns = mColumnIDs;
    look.widths = mColumnWidths;
    look.verticalBar = mVerticalScrollBar.OSGetDrawnLook(context);
    look.horizontalBar = mHorizontalScrollBar.OSGetDrawnLook(context);
    return look;
}

bool GUITable::XDrawAppended(GXDrawingContext* context)
{
    const std::int64_t from = mAppendedFrom;
    // Nothing can be kept unless this is the screen and the last drawing was made there too.
    if (!context->mDrawBackgrounds || !mDrawnLook.valid)
        return false;
    // The row partly shown below the last whole one counts as shown.
    ClampScrollPositions();
    // With the table at its top and 14 whole rows in view, row 14 is the partly shown one. New
    // rows from 14 or earlier need a drawing, while rows from 15 on are out of sight.
    if (from <= std::int64_t{mStartIndex} + GetVisibleRowCount())
        return false;
    // A scroll, a resize or a change in a bar's look since the last drawing also calls for a full
    // one.
    if (!(LookFor(context) == mDrawnLook))
        return false;
    mAppendedFrom = INT64_MAX;
    return true;
}

namespace
{
GFontSpec CentredFont(const GFontSpec& base)
{
    // The font is copied, so the caller's own keeps its alignment.
    GFontSpec font(base);
    font.justification = 1;
    font.verticalJustification = 1;
    return font;
}
} // namespace

std::wstring GUITable::FitCellText(GXStTextPen& pen, GColumn* column, std::uint32_t row, double width,
                                   bool* cut)
{
    // A number that reads as NaN here is a text: only cut.
    double value = std::numeric_limits<double>::quiet_NaN();
    // A failed read puts NaN back, whatever the call left in value.
    if (!column->GetValue(row, value, false))
        value = std::numeric_limits<double>::quiet_NaN();
    // The texts are measured with the pen that will draw them, so what is found to fit does fit in
    // that font.
    return GFittedValueText::Fit(column, column->GetValueString(row), value, width,
                                 [&pen](const std::wstring& text) { return pen.OSGetDrawAtPointExtent(text).x; }, cut);
}

void GUITable::XDrawDataSetNames(GXDrawingContext* context)
{
    const GRealRect D = GetElementAreaRect(kTableDataSetNamesArea);
    GFontSpec font = CentredFont(Scaled(GetFontSpecForContext(context)));
    const GXColor black = Standard(L"ZUZI_BLACK");
    DrawEdge(context, GRealPoint(D.left, D.top), GRealPoint(D.left, D.bottom), GRealPoint(D.right, D.bottom));
    const std::vector<int> visible = GetVisibleColumnIDs();
    double groupStart = D.left;
    WalkColumns(D.left, D.right,
                [&](int id, double, double x1)
                {
                    const GColumn* column = ColumnOf(id);
                    const GStdObject* set = column ? column->GetParent() : nullptr;
                    if (!GUtils::Assert(set != nullptr, __FILE__, "GUITable::XDrawDataSetNames", __LINE__))
                        return false;
                    // Neighbouring columns of one data set share a label, drawn when the next
                    // visible column belongs to another set or there is none. Columns from A, A, B
                    // give one A label over two columns and one for B. In the order A, B, A the
                    // set A is named twice.
                    const auto at = std::find(visible.begin(), visible.end(), id);
                    const bool last = at == visible.end() || std::next(at) == visible.end();
                    const GColumn* next = last ? nullptr : ColumnOf(*std::next(at));
                    if (!last && next && next->GetParent() == set)
                        return true;
                    const auto* data = dynamic_cast<const GDataSet*>(set);
                    // The label spans from the start of the group to the right edge of its last
                    // column and is clipped to the heading area.
                    const GRealRect label(groupStart, D.top, x1, D.bottom);
                    {
                        GXStTextPen pen(context, font);
                        const double px = context->DeviceToLogicalDistance(1.0);
                        const std::wstring name =
                            pen.ElideRight(data ? data->GetName() : std::wstring(), label.Width() - 4 * px);
                        pen.OSDrawInRect(name, label, label.Intersect(D));
                    }
                    // A divider is drawn only where the group ends within the area.
                    if (x1 <= D.right)
                    {
                        GXStPen pen(context, black, 0.0, 1, black, 1);
                        Line(pen, x1, D.top, x1, D.bottom);
                        pen.OSCommitLines();
                    }
                    // The next group begins where this one ended.
                    groupStart = x1;
                    return true;
                });
}

void GUITable::XDrawColumnNamesAndUnits(GXDrawingContext* context)
{
    const GRealRect C = GetElementAreaRect(kTableColumnNamesArea);
    // The upper half of the heading holds the name and the lower half the units.
    const double mid = (C.top + C.bottom) / 2;
    const double px = context->DeviceToLogicalDistance(1.0);
    const bool screen = context->mDrawBackgrounds;
    const GXColor black = Standard(L"ZUZI_BLACK");
    DrawEdge(context, GRealPoint(C.left, C.top), GRealPoint(C.left, C.bottom), GRealPoint(C.right, C.bottom));
    GFontSpec base = CentredFont(Scaled(GetFontSpecForContext(context)));
    WalkColumns(
        C.left, C.right,
        [&](int id, double x0, double x1)
        {
            GColumn* column = ColumnOf(id);
            if (!GUtils::Assert(column != nullptr, __FILE__, "GUITable::XDrawColumnNamesAndUnits", __LINE__))
                return false;
            GFontSpec font(base);
            const GRealRect nameRect(x0, C.top, x1, mid);
            GRealRect shade(x0, C.top, x1, C.bottom);
            shade.Inset(px);
            const bool pressed = id == mPressedColumnID;
            const bool headerSelected =
                std::find(mHeaderSelection.begin(), mHeaderSelection.end(), id) != mHeaderSelection.end();
            // Keeps track of the colour that will lie behind the name, since the readable text
            // colour depends on it. On paper the shade is drawn as an outline only, so the ground
            // stays white there.
            GXColor under = Standard(screen ? L"ZUZI_LIGHTGRAY" : L"ZUZI_WHITE");
            if (pressed || headerSelected)
            {
                // Being pressed takes precedence over being selected when both apply.
                const GXColor gray = pressed ? gLightDisplayGray : gDarkDisplayGray;
                GXStPen pen(context, gray, 0.0, 1, gray, screen ? 0 : 1);
                pen.OSRectangle(shade);
                if (screen)
                    under = gray;
            }
            // A pale column colour (a fourth run's sky blue) is darkened
            // until its name can be read.
            font.color = column->GetColor().GetReadableOn(under);
            {
                GXStTextPen pen(context, font);
                std::wstring name = column->GetName();
                // The short name steps in when the full one does not fit and a short one exists.
                if (nameRect.Width() <= pen.OSGetDrawAtPointExtent(name).x && !column->GetShortName().empty())
                    name = column->GetShortName();
                pen.OSDrawInRect(name, nameRect, nameRect.Intersect(C));
                const GRealRect unitsRect(x0, mid, x1, C.bottom);
                pen.OSDrawInRect(column->GetParenthesizedUnits(), unitsRect, unitsRect.Intersect(C));
            }
            GXStPen pen(context, black, 0.0, 1, black, 1);
            Line(pen, x1, C.top, x1, C.bottom);
            pen.OSCommitLines();
            return true;
        });
}

void GUITable::XDrawRowNumbers(GXDrawingContext* context)
{
    const GRealRect N = GetElementAreaRect(kTableRowNumbersArea);
    const double h = mRowHeight;
    if (!(h > 0.0))
        return;
    GXStClip clip(context, N);
    const double px = context->DeviceToLogicalDistance(1.0);
    const GXColor black = Standard(L"ZUZI_BLACK");
    DrawEdge(context, GRealPoint(N.left, N.top), GRealPoint(N.right, N.top), GRealPoint(N.right, N.bottom));
    GFontSpec font = CentredFont(Scaled(GetFontSpecForContext(context)));
    font.color = black;
    {
        GXStTextPen pen(context, font);
        // The numbers shown count from 1; a 64-bit counter leaves room for rows past the range of
        // int.
        long long number = static_cast<long long>(mStartIndex) + 1;
        // Only rows that fit whole get a number, the same rule by which XDrawCellValues stops, so
        // numbers and cells end together.
        for (double y0 = N.top; y0 + h <= N.bottom; y0 += h, ++number)
        {
            const GRealRect band(N.left, y0, N.right, y0 + h);
            pen.OSDrawInRect(Decimal(number), band, band);
        }
    }
    // The raised look, dark at the right and lower edges and white along the top, is for the
    // screen alone; a printout gets plain numbers.
    if (context->mDrawBackgrounds)
    {
        {
            const GXColor dark = Standard(L"ZUZI_DARKGRAY");
            GXStPen pen(context, dark, 0.0, 1, dark, 1);
            for (double y = N.top; y <= N.bottom; y += h)
            {
                pen.MoveTo(GRealPoint(N.right - px, y));
                pen.LineTo(GRealPoint(N.right - px, y + h));
                pen.LineTo(GRealPoint(N.left + 2 * px, y + h));
            }
            pen.OSCommitLines();
        }
        const GXColor white = Standard(L"ZUZI_WHITE");
        GXStPen pen(context, white, 0.0, 1, white, 1);
        for (double y = N.top + px; y <= N.bottom; y += h)
            Line(pen, N.left + 2 * px, y, N.right - px, y);
        pen.OSCommitLines();
    }
    // Drawn last, so that the lower border lies over the relief lines.
    GXStPen pen(context, black, 0.0, 1, black, 1);
    Line(pen, N.left, N.bottom - px, N.right, N.bottom - px);
    pen.OSCommitLines();
}

void GUITable::XDrawCellValues(GXDrawingContext* context)
{
    const GRealRect E = GetElementAreaRect(kTableCellsArea);
    const double h = mRowHeight;
    if (!(h > 0.0))
        return;
    GXStClip clip(context, E);
    const double px = context->DeviceToLogicalDistance(1.0);
    const bool screen = context->mDrawBackgrounds;
    const GXColor black = Standard(L"ZUZI_BLACK");
    // On paper no ground is painted, and what lies below the table stays visible between the
    // texts.
    if (screen)
    {
        GXStPen pen(context, black, 0.0, 1, Standard(L"ZUZI_WHITE"), 0);
        pen.OSRectangle(E);
    }
    GFontSpec base = Scaled(GetFontSpecForContext(context));
    base.justification = 2;
    base.verticalJustification = 1;
    const GXColor white = Standard(L"ZUZI_WHITE");
    const std::uint32_t start = static_cast<std::uint32_t>(std::max(mStartIndex, 0));
    WalkColumns(E.left, E.right,
                [&](int id, double x0, double x1)
                {
                    GColumn* column = ColumnOf(id);
                    if (!GUtils::Assert(column != nullptr, __FILE__, "GUITable::XDrawCellValues", __LINE__))
                        return false;
                    GFontSpec font(base);
                    // In black-and-white display the column's colour is ignored; otherwise it is
                    // made readable on the white ground.
                    font.color = mDisplayBlackAndWhite ? black : column->GetColor().GetReadableOn(white);
                    const std::uint32_t cells = column->GetNumCells();
                    // Only the rows in view: the cost follows the view, not
                    // the column's length.
                    std::uint32_t row = start;
                    // Stops at the column's own length, so a shorter column leaves its lower cells
                    // blank beside a longer one.
                    for (double y0 = E.top; y0 + h <= E.bottom && row < cells; y0 += h, ++row)
                    {
                        const GRealRect Q(x0, y0, x1, y0 + h);
                        const GRealRect clipRect = Q.Intersect(E);
                        if (screen && IsCellSelected(static_cast<int>(row), id))
                        {
                            // The shade comes before the text, or it would cover it. It is cut to
                            // the area and drawn in by a pixel to leave room for the grid lines.
                            GRealRect shade(clipRect);
                            shade.Inset(px);
                            GXStPen pen(context, gDarkDisplayGray, 0.0, 1, gDarkDisplayGray, 0);
                            pen.OSRectangle(shade);
                        }
                        {
                            GXStTextPen pen(context, font);
                            bool cut = false;
                            // One pixel on either side is kept free, so digits do not touch the
                            // grid lines.
                            const std::wstring text = FitCellText(pen, column, row, Q.Width() - 2 * px, &cut);
                            if (cut)
                            {
                                // A cut text reads from its start.
                                GFontSpec left(font);
                                left.justification = 0;
                                GXStTextPen leftPen(context, left);
                                leftPen.OSDrawInRect(text, Q, clipRect);
                            }
                            else
                                pen.OSDrawInRect(text, Q, clipRect);
                        }
                        // State 3 is shown by a line through the middle of the cell. With y0 at
                        // 3.0 and a height of 0.2 it lies at 3.1.
                        if (column->GetCellState(row) == 3)
                        {
                            GXStPen pen(context, black, 0.0, 1, black, 1);
                            Line(pen, x0, (y0 + y0 + h) / 2, x1, (y0 + y0 + h) / 2);
                            pen.OSCommitLines();
                        }
                        if (screen && IsHighlightedCell(id, static_cast<int>(row)))
                        {
                            GRealRect frame(Q);
                            frame.Inset(px);
                            // The frame is drawn without a filling, so the value inside stays
                            // readable.
                            GXStPen pen(context, black, 0.0, 1, black, 1);
                            pen.OSRectangle(frame);
                        }
                    }
                    return true;
                });
}

void GUITable::XDrawGridLines(GXDrawingContext* context)
{
    const GRealRect E = GetElementAreaRect(kTableCellsArea);
    const double h = mRowHeight;
    if (!(h > 0.0))
        return;
    GXStClip clip(context, E);
    const double px = context->DeviceToLogicalDistance(1.0);
    // Black lines are a print setting; on the screen the grid is gray whatever the preference
    // says.
    bool blackLines = false;
    if (!context->mDrawBackgrounds)
        if (GPreferences* prefs = Preferences())
            blackLines = prefs->mPrintOptions.mPrintGridLinesBlack;
    const GXColor color = Standard(blackLines ? L"ZUZI_BLACK" : L"ZUZI_GRAY");
    GXStPen pen(context, color, 0.0, 1, color, 1);
    // The horizontal lines end at the last column drawn. Without columns this stays at the left
    // edge and no line has any length.
    double right = E.left;
    WalkColumns(E.left, E.right,
                [&](int, double, double x1)
                {
                    Line(pen, x1, E.top + px, x1, E.bottom);
                    right = x1;
                    return true;
                });
    // Starts a pixel above the area and adds the height first, so a line lies a pixel above the
    // row's lower edge. The last one may fall below the area, where the clip cuts it off.
    for (double y = E.top - px; y <= E.bottom;)
    {
        y += h;
        Line(pen, E.left + px, y, right, y);
    }
    pen.OSCommitLines();
}

std::wstring GUITable::GetToolTipText(const GXMouseEvent& event)
{
    return XGetToolTipText(event);
}

std::wstring GUITable::XGetToolTipText(const GXMouseEvent& event)
{
    // The area's own tip is the fallback, used when the pointer is over no column or nothing more
    // fitting is found.
    std::wstring text = GetElementArea(event.areaName).toolTip;
    bool onBorder = false;
    const int id = GetColumnAtPoint(event.position, &onBorder);
    GColumn* column = ColumnOf(id);
    if (!column)
        return text;
    if (onBorder)
        return GTextUtils::GetStringByKey(L"ZUZI_TABLE_COLUMNBORDER");
    if (event.areaName == kTableCellsArea)
    {
        // The hint for a cell appears only where typing is possible, which rules out computed
        // columns.
        if (column->GetUserEditable() && !column->IsComputedColumn())
            text = GTextUtils::GetStringByKey(L"ZUZI_TABLE_CELLINTERIOR");
        return text;
    }
    if (event.areaName != kTableColumnNamesArea)
        return text;
    text = GTextUtils::GetStringByKey(L"ZUZI_TABLE_COLUMNNAME");
    // Time columns keep the general text and are not looked up as computed or sensor columns.
    if (column->IsTimeColumn())
        return text;
    if (column->IsComputedColumn())
    {
        // A computed column whose source is of another kind shows the text for unknown in place of
        // its equation.
        const auto* source = dynamic_cast<GCalcColumnSource*>(column->GetDataSourcePtr());
        const std::wstring equation =
            source ? source->GetEquation() : GTextUtils::GetStringByKey(L"ZUZI_UNKNOWN");
        text = GTextUtils::GetStringByKey(L"ZUZI_TABLE_COLUMNNAME_EQUATION");
        const std::wstring sub = GTextUtils::GetStringByKey(L"ZUZI_TABLE_COLUMNNAME_EQUATION_SUB");
        // An empty search text would be found at each position without end. After a replacement
        // the search goes on behind the inserted equation, so an equation that itself contains the
        // mark is not replaced again.
        if (!sub.empty())
            for (std::size_t at = text.find(sub); at != std::wstring::npos;
                 at = text.find(sub, at + equation.size()))
                text.replace(at, sub.size(), equation);
        return text;
    }
    // If a sensor feeds the column, its name takes the place of the general text; each missing
    // link in the chain leaves that text as it is.
    if (GApplicationBrain* brain = GetAppBrain())
        if (ZIVABrain* controller = brain->GetDUDBrainPtr())
            if (ZIVASensor* sensor = controller->GetSensorForColumnID(id))
                text = sensor->GetPrependedName(true, true);
    return text;
}
