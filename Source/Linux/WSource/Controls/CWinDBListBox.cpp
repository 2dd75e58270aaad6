/*
 * Shows data sets and, under each open one, its data objects as a tree in a flat list, with
 * selection, ticks, renaming and a context menu. The state lies in ID vectors, not in Qt's items:
 * RebuildItems makes the items from them and GetObjectAtRow walks the same vectors to find a row's
 * object, so a change to the data sets or the open ones needs a rebuild. Qt's events go to the
 * On... methods, which change the vectors and repaint. RowDelegate hands painting to DrawItem,
 * which also notes the focused object for the Space key.
 */
#include "CWinDBListBox.h"

#include "COwnerDrawMenu.h"
#include "CPainterDC.h"
#include "CWinMainFrame.h"
#include "CWinSmartRichEdit.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GQZTData.h"
#include "GStdObject.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GXColor.h"
#include "WUtils.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace
{
// Cursor types of a drag.
constexpr int kColumnDragCursor = 23;
constexpr int kOtherDragCursor = 29;
// The standard dark grey of lines, boxes, hidden objects and the inactive look.
constexpr int kDarkGrayColorIndex = 44;
// The dynamic lists of the data-set menu.
constexpr int kFirstSortCommand = 3624;
constexpr int kMoreSortCommand = 3644;
constexpr int kFirstDataSetOptionsCommand = 3502;
constexpr int kMoreDataSetOptionsCommand = 3522;

constexpr int kDataWorldID = 6;

// Control characters of the keys.
constexpr unsigned kBackspace = 8;
constexpr unsigned kSpace = 32;

PlatformRGB DarkGray()
{
    return WUtils::GXColorToCOLORREF(GXColor::GetStandardColor(kDarkGrayColorIndex));
}

PlatformRGB ToRGB(const QColor& color)
{
    return PlatformRGB{static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
                       static_cast<std::uint8_t>(color.blue())};
}

bool Contains(const PlatformRect& rect, const QPoint& point)
{
    // The right and bottom edges lie outside, so a rectangle without width, such as the check box
    // of a list that has none, contains no point.
    return point.x() >= rect.left && point.x() < rect.right && point.y() >= rect.top && point.y() < rect.bottom;
}

bool Has(const std::vector<int>& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void Remove(std::vector<int>* ids, int id)
{
    ids->erase(std::remove(ids->begin(), ids->end(), id), ids->end());
}

GDataSet* DataSetOf(int id)
{
    // Null unless the ID names a data set; ToggleExpanded and GetTextRectOfID use this as a type
    // test.
    return dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(id));
}

// The data objects of a data set, in child order.
std::vector<int> DataObjectIDsOf(const GDataSet* dataSet)
{
    // RebuildItems and GetObjectAtRow both take their rows from this filter, so a child that is no
    // GQZTData takes no row in either.
    std::vector<int> ids;
    for (int id : dataSet->GetChildIDVector())
        if (dynamic_cast<GQZTData*>(GStdObject::GetObjectPtrFromID(id)))
            ids.push_back(id);
    return ids;
}

std::wstring NameOf(const GStdObject* object)
{
    // A null object passes both casts as null and gives the empty name, as any other type does.
    if (auto* dataSet = dynamic_cast<const GDataSet*>(object))
        return dataSet->GetName();
    if (auto* data = dynamic_cast<const GQZTData*>(object))
        return data->GetName();
    return std::wstring();
}

GDataWorld* DataWorld()
{
    // The brain's data world comes first; without a brain, or without a world in it, the object of
    // the fixed ID is tried. The result can still be null, so callers test it.
    GApplicationBrain* brain = GetAppBrain();
    if (GDataWorld* world = brain ? brain->GetDataWorld() : nullptr)
        return world;
    return dynamic_cast<GDataWorld*>(GStdObject::GetObjectPtrFromID(kDataWorldID));
}

unsigned KeyFlags(Qt::KeyboardModifiers modifiers)
{
    unsigned flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= CWinDBListBox::kMouseShift;
    if (modifiers & Qt::ControlModifier)
        flags |= CWinDBListBox::kMouseControl;
    return flags;
}

// Draws each row through the list's DrawItem; a row is as high as the list says.
class RowDelegate : public QStyledItemDelegate
{
public:
    explicit RowDelegate(CWinDBListBox* list) : QStyledItemDelegate(list), mList(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        CPainterDC dc(painter);
        PlatformDrawItem item;
        item.dc = &dc;
        item.ctlType = PlatformDrawItem::ODT_LISTBOX;
        item.itemID = static_cast<unsigned>(index.row());
        // The ID that RebuildItems stored; an item without one gives 0, for which DrawItem draws
        // nothing.
        item.itemData = static_cast<std::uintptr_t>(index.data(Qt::UserRole).toInt());
        // QRect's right() and bottom() are the last pixels inside, while PlatformRect ends one
        // past them: a row 16 high at y 32 has bottom() 47 and becomes 32 to 48.
        item.item = PlatformRect{option.rect.left(), option.rect.top(), option.rect.right() + 1,
                                 option.rect.bottom() + 1};
        if (option.state & QStyle::State_HasFocus)
            item.state |= PlatformDrawItem::ODS_FOCUS;
        mList->DrawItem(item);
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // Only the height matters here; a width of 1 never makes the list scroll sideways.
        return QSize(1, mList->GetRowHeight());
    }

private:
    CWinDBListBox* mList;
};

// The rename editor keeps the mouse to itself (the page's in-place editors
// hand it to the page).
class RenameEditor : public CWinSmartRichEdit
{
protected:
    void mousePressEvent(QMouseEvent* event) override { QTextEdit::mousePressEvent(event); }
    void mouseMoveEvent(QMouseEvent* event) override { QTextEdit::mouseMoveEvent(event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { QTextEdit::mouseDoubleClickEvent(event); }
};
} // namespace

CWinDBListBox::CWinDBListBox(QWidget* parent) : QListWidget(parent)
{
    // Qt's own selection, editing and dragging are off because the list does each itself:
    // mSelectedIDs holds the selection, BeginRename opens the editor and OnMouseMove starts the
    // drag. Uniform sizes hold because the delegate gives every row the same height.
    setItemDelegate(new RowDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setUniformItemSizes(true);
    // The list takes the focus itself when pressed, after ending a rename.
    setFocusPolicy(Qt::TabFocus);
    UpdateRowHeight();
}

CWinDBListBox::~CWinDBListBox()
{
    // A rename still open is dropped without taking over its text; the editor gets its own font
    // back first, as in EndRename.
    if (mRenameEditor)
    {
        mRenameEditor->setFont(mEditorOwnFont);
        delete mRenameEditor.data();
    }
}

// --- Filling and state ---

void CWinDBListBox::SetDataSetIDs(const std::vector<int>& ids)
{
    const bool wasEmpty = mDataSetIDs.empty();
    mDataSetIDs = RemoveUnshowableIDs(ids);
    // A freshly filled list opens fully.
    if (wasEmpty)
        for (int id : mDataSetIDs)
            if (!Has(mExpandedIDs, id))
                mExpandedIDs.push_back(id);
    // Open IDs that have left the list are forgotten. A data set that joins a list already filled
    // is not opened here. The rows stay as they were until RebuildItems runs.
    std::erase_if(mExpandedIDs, [this](int id) { return !Has(mDataSetIDs, id); });
}

void CWinDBListBox::SetExpandedIDs(const std::vector<int>& ids)
{
    mExpandedIDs = RemoveUnshowableIDs(ids);
}

void CWinDBListBox::SetSelectedIDs(const std::vector<int>& ids)
{
    mSelectedIDs = RemoveUnshowableIDs(ids);
}

void CWinDBListBox::SetTickedIDs(const std::vector<int>& ids)
{
    mTickedIDs = RemoveUnshowableIDs(ids);
}

void CWinDBListBox::RebuildItems()
{
    // Each data set gives one item, followed by its data objects if it is open, and GetObjectAtRow
    // must count the same way. A closed set, an open one with two objects and another closed one
    // take rows 0, 1, 2 to 3 and 4. An ID that no longer names a data set is skipped in both.
    clear();
    for (int id : mDataSetIDs)
    {
        GDataSet* dataSet = DataSetOf(id);
        if (!dataSet)
            continue;
        auto* row = new QListWidgetItem(this);
        row->setData(Qt::UserRole, id);
        if (IsExpanded(id))
            for (int child : DataObjectIDsOf(dataSet))
                (new QListWidgetItem(this))->setData(Qt::UserRole, child);
    }
    // The item that had the focus went with clear(); DrawItem sets the ID again when it next
    // paints a focused row.
    mFocusedID = 0;
    Repaint();
}

bool CWinDBListBox::IsExpanded(int id) const
{
    return Has(mExpandedIDs, id);
}

bool CWinDBListBox::IsSelected(int id) const
{
    return Has(mSelectedIDs, id);
}

bool CWinDBListBox::IsTicked(int id) const
{
    return Has(mTickedIDs, id);
}

// Opening is for data sets only, while closing takes out whatever ID is among the open ones. The
// rows below shift, so the items are rebuilt and not just repainted.
void CWinDBListBox::ToggleExpanded(int id)
{
    if (IsExpanded(id))
        Remove(&mExpandedIDs, id);
    else if (DataSetOf(id))
        mExpandedIDs.push_back(id);
    RebuildItems();
}

void CWinDBListBox::ToggleSelected(int id)
{
    if (IsSelected(id))
        Remove(&mSelectedIDs, id);
    else
        mSelectedIDs.push_back(id);
    Repaint();
}

// A tick can be taken off in any mode; the mode only decides what may be ticked: 1 data sets, 2
// data objects, 3 a single data object, 4 either kind, and any other value nothing.
void CWinDBListBox::ToggleTick(int id)
{
    if (IsTicked(id))
        Remove(&mTickedIDs, id);
    else
    {
        GStdObject* object = GStdObject::GetObjectPtrFromID(id);
        const bool isDataSet = dynamic_cast<GDataSet*>(object) != nullptr;
        const bool isDataObject = dynamic_cast<GQZTData*>(object) != nullptr;
        switch (mCheckBoxMode)
        {
        case 1:
            if (isDataSet)
                mTickedIDs.push_back(id);
            break;
        case 2:
            if (isDataObject)
                mTickedIDs.push_back(id);
            break;
        case 3:
            // The new tick replaces the old one: with 12 ticked, ticking 15 leaves just 15.
            if (isDataObject)
                mTickedIDs.assign(1, id);
            break;
        case 4:
            mTickedIDs.push_back(id);
            break;
        default:
            break;
        }
    }
    RebuildItems();
}

// One open data set is enough to close them all, and only when none is open are they all opened.
// With A open and B closed, the first call closes both and the second opens both.
void CWinDBListBox::ToggleAllExpanded()
{
    const bool anyExpanded =
        std::any_of(mDataSetIDs.begin(), mDataSetIDs.end(), [this](int id) { return IsExpanded(id); });
    if (anyExpanded)
        mExpandedIDs.clear();
    else
        mExpandedIDs = mDataSetIDs;
    RebuildItems();
}

void CWinDBListBox::SelectSameNamedObjects()
{
    GDataWorld* world = DataWorld();
    if (!world)
        return;
    // Taken from the data world and not from the rows, so objects inside closed data sets are
    // selected too.
    const std::vector<int> everything = world->GetDeepChildIDVector();
    // A copy, because the loop appends to mSelectedIDs and could move its storage under the
    // iteration. The objects added bear a name already searched for, so they need no turn of their
    // own.
    const std::vector<int> selected = mSelectedIDs;
    for (int id : selected)
    {
        auto* data = dynamic_cast<GQZTData*>(GStdObject::GetObjectPtrFromID(id));
        if (!data)
            continue;
        for (int other : everything)
        {
            auto* candidate = dynamic_cast<GQZTData*>(GStdObject::GetObjectPtrFromID(other));
            if (candidate && candidate->GetName() == data->GetName() && !IsSelected(other))
                mSelectedIDs.push_back(other);
        }
    }
    Repaint();
}

CWinSmartRichEdit* CWinDBListBox::GetRenameEditor() const
{
    return mRenameEditor.data();
}

// Opens an editor over the row's text, two pixels larger on each side, with the present name
// selected. It does nothing for an ID without an object or while an editor is open, so there is at
// most one, and mAnchorID tells EndRename which object it belongs to.
void CWinDBListBox::BeginRename(int id)
{
    GStdObject* object = GStdObject::GetObjectPtrFromID(id);
    if (!object || mRenameEditor)
        return;
    // The object renamed is the anchor's.
    mAnchorID = id;
    PlatformRect rect = GetTextRectOfID(id);
    rect.left -= 2;
    rect.top -= 2;
    rect.right += 2;
    rect.bottom += 2;
    auto* editor = new RenameEditor;
    editor->Create(viewport(), kRenameEditorID, true);
    editor->setLineWrapMode(QTextEdit::NoWrap);
    editor->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    // Kept so that EndRename and the destructor can give the editor its own font back.
    mEditorOwnFont = editor->font();
    editor->setFont(font());
    editor->SetText(NameOf(object));
    editor->SelectAllText();
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    mRenameEditor = editor;
}

// Returns false only when a name is refused that differs from the present one; the editor then
// stays open with its text selected for another try. An unchanged name closes it even if refused,
// and so does a missing object or data world. Without an editor there is nothing to end and the
// result is true.
bool CWinDBListBox::EndRename(bool commit)
{
    if (!mRenameEditor)
        return true;
    CWinSmartRichEdit* editor = mRenameEditor.data();
    // Cleared before the name is changed, so that a call arriving meanwhile finds no rename to
    // end; it is put back if the name is refused.
    mRenameEditor = nullptr;
    if (commit)
    {
        const std::wstring text = editor->GetText();
        GStdObject* object = GStdObject::GetObjectPtrFromID(mAnchorID);
        GDataWorld* world = DataWorld();
        if (object && world && !world->ChangeObjectName(text, object) && text != NameOf(object))
        {
            mRenameEditor = editor;
            editor->setFocus(Qt::OtherFocusReason);
            editor->SelectAllText();
            return false;
        }
    }
    editor->setFont(mEditorOwnFont);
    // Deleted once the key or click that ended it has been handled.
    editor->hide();
    editor->deleteLater();
    Repaint();
    return true;
}

// A data set is judged by its own GetShowInDataBrowser, a data object by that of its parent.
// Everything else is left out with a trace, so the result can be shorter than the input; order and
// duplicates are kept.
std::vector<int> CWinDBListBox::RemoveUnshowableIDs(const std::vector<int>& ids)
{
    std::vector<int> showable;
    for (int id : ids)
    {
        GStdObject* object = GStdObject::GetObjectPtrFromID(id);
        GDataSet* dataSet = dynamic_cast<GDataSet*>(object);
        if (!dataSet && dynamic_cast<GQZTData*>(object))
        {
            dataSet = dynamic_cast<GDataSet*>(object->GetParent());
            GUtils::Assert(dataSet != nullptr, __FILE__, "CWinDBListBox::RemoveUnshowableIDs", __LINE__,
                           L"a data object without a data set");
        }
        if (dataSet && dataSet->GetShowInDataBrowser())
            showable.push_back(id);
        else
            GUtils::Trace(L"Bad ID in WinDBListBox " + std::to_wstring(id), __FILE__,
                          "CWinDBListBox::RemoveUnshowableIDs", __LINE__);
    }
    return showable;
}

// --- Rows and their parts ---

int CWinDBListBox::GetRowOfID(int id) const
{
    // An object without a row, such as one in a closed data set, ends in -1.
    for (int row = 0; row < count(); ++row)
        if (GetObjectIDAtRow(row) == id)
            return row;
    return -1;
}

// Counts rows in the order in which RebuildItems lays them out. With an open first data set, row 2
// is found so: the set takes 0, its objects take 1 and 2, and the second object is returned. A
// negative row or one past the end gives null, so the -1 of GetRowFromPoint may be passed straight
// in.
GStdObject* CWinDBListBox::GetObjectAtRow(int row) const
{
    if (row < 0)
        return nullptr;
    int current = 0;
    for (int id : mDataSetIDs)
    {
        GDataSet* dataSet = DataSetOf(id);
        if (!dataSet)
            continue;
        if (current++ == row)
            return dataSet;
        if (!IsExpanded(id))
            continue;
        for (int child : DataObjectIDsOf(dataSet))
            if (current++ == row)
                return GStdObject::GetObjectPtrFromID(child);
    }
    return nullptr;
}

int CWinDBListBox::GetObjectIDAtRow(int row) const
{
    GStdObject* object = GetObjectAtRow(row);
    return object ? object->GetID() : 0;
}

PlatformRect CWinDBListBox::GetRowRect(int row) const
{
    // The rectangle is in the viewport's coordinates, as mouse positions are. A row out of range
    // gives an all-zero rectangle, which contains no point.
    const QRect rect = row >= 0 && row < count() ? visualItemRect(item(row)) : QRect();
    if (rect.isEmpty())
        return PlatformRect{};
    return PlatformRect{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
}

int CWinDBListBox::GetRowFromPoint(const QPoint& point) const
{
    for (int row = 0; row < count(); ++row)
        if (Contains(GetRowRect(row), point))
            return row;
    return -1;
}

// For the row {0, 0, 200, 16}, h is 16 and d the smaller of 13 and 8, so the expand box is {5, 3,
// 14, 12}. With check boxes, the check box is {18, 1, 32, 15} and the text starts at 33. Without
// them it has no width, at 15, and the text starts at 16.
CWinDBListBox::DataSetRowLayout CWinDBListBox::GetDataSetRowLayout(const PlatformRect& row) const
{
    const int L = row.left;
    const int T = row.top;
    const int R = row.right;
    const int B = row.bottom;
    const int h = B - T;
    DataSetRowLayout layout;
    const int d = std::min((h + 5 - L) - 8, h - 8);
    const int boxLeft = (L + h + 5) / 2 - d / 2 - 1;
    const int boxTop = (T + B) / 2 - d / 2 - 1;
    layout.expandBox = PlatformRect{boxLeft, boxTop, boxLeft + d + 1, boxTop + d + 1};
    const int after = layout.expandBox.right + 1;
    if (HasDataSetCheckBoxes())
    {
        const int left = after + h / 2 + 2 - (h - 2) / 2;
        layout.checkBox = PlatformRect{left, T + 1, left + h - 2, B - 1};
    }
    else
        layout.checkBox = PlatformRect{after, T, after, B};
    layout.text = PlatformRect{layout.checkBox.right + 1, T, R, B};
    return layout;
}

// For the row {0, 0, 200, 16}, the indent is {0, 0, 21, 16}, the check box {25, 1, 39, 15}, the
// colour sample the last 32 pixels from 168, and the text runs from 40 to 167. Without check boxes
// the text starts at 23. The sample's place is kept for objects that are no column too, so the
// texts end at the same x.
CWinDBListBox::DataObjectRowLayout CWinDBListBox::GetDataObjectRowLayout(const PlatformRect& row) const
{
    const int L = row.left;
    const int T = row.top;
    const int R = row.right;
    const int B = row.bottom;
    const int h = B - T;
    DataObjectRowLayout layout;
    layout.indent = PlatformRect{L, T, h + 5, B};
    const int after = layout.indent.right + 1;
    if (HasDataObjectCheckBoxes())
    {
        const int left = after + h / 2 + 2 - (h - 2) / 2;
        layout.checkBox = PlatformRect{left, T + 1, left + h - 2, B - 1};
    }
    else
        layout.checkBox = PlatformRect{after, T, after, B};
    layout.colorSample = PlatformRect{R - 2 * h, T, R, B};
    layout.text = PlatformRect{layout.checkBox.right + 1, T, layout.colorSample.left - 1, B};
    return layout;
}

PlatformRect CWinDBListBox::GetTextRectOfID(int id) const
{
    const int row = GetRowOfID(id);
    if (row < 0)
        return PlatformRect{};
    const PlatformRect rect = GetRowRect(row);
    if (DataSetOf(id))
        return GetDataSetRowLayout(rect).text;
    return GetDataObjectRowLayout(rect).text;
}

// Tests the layouts that DrawItem paints, so a change to either layout moves picture and hit areas
// together. Small gaps between the parts and the space around the expand box belong to no part and
// give kHitNothing, although the row has an object.
int CWinDBListBox::HitTestRow(const QPoint& point) const
{
    const int row = GetRowFromPoint(point);
    GStdObject* object = GetObjectAtRow(row);
    if (!object)
        return kHitNothing;
    const PlatformRect rect = GetRowRect(row);
    if (dynamic_cast<GDataSet*>(object))
    {
        const DataSetRowLayout layout = GetDataSetRowLayout(rect);
        if (Contains(layout.expandBox, point))
            return kHitExpandBox;
        if (Contains(layout.checkBox, point))
            return kHitDataSetCheckBox;
        if (Contains(layout.text, point))
            return kHitDataSetText;
        return kHitNothing;
    }
    const DataObjectRowLayout layout = GetDataObjectRowLayout(rect);
    if (Contains(layout.indent, point))
        return kHitDataObjectIndent;
    if (Contains(layout.checkBox, point))
        return kHitDataObjectCheckBox;
    if (Contains(layout.colorSample, point))
        return kHitColorSample;
    if (Contains(layout.text, point))
        return kHitDataObjectText;
    return kHitNothing;
}

// --- Drawing ---

void CWinDBListBox::DrawCheckBox(CDC* dc, const PlatformRect& box, bool ticked)
{
    // Uses the pen and brush that the caller has set. After a tick the pen goes back to dark grey,
    // with which DrawItem draws on.
    dc->Rectangle(box);
    if (!ticked)
        return;
    dc->SetPen(CDC::Pen{PlatformRGB{0, 0, 0}, 1});
    const int x = box.left;
    const int y = box.top;
    // Two strokes a pixel apart thicken the tick. The offsets are fixed and reach 11, which fits
    // the box of 14 pixels in the lowest possible row, 16 high.
    dc->Polyline({{x + 3, y + 8}, {x + 6, y + 11}, {x + 11, y + 3}});
    dc->Polyline({{x + 3, y + 7}, {x + 6, y + 10}, {x + 10, y + 2}});
    dc->SetPen(CDC::Pen{DarkGray(), 1});
}

void CWinDBListBox::DrawItem(const PlatformDrawItem& item)
{
    CDC* dc = item.dc;
    if (!dc || item.itemData == 0 || !mDrawingEnabled)
        return;
    const int row = static_cast<int>(item.itemID);
    // The object comes from the row number; itemData is only tested for 0. The items and the ID
    // vectors must therefore agree whenever a row is painted.
    GStdObject* object = GetObjectAtRow(row);
    if (!object)
        return;
    const int id = object->GetID();
    const PlatformRect& rect = item.item;

    dc->SaveState();
    WUtils::PrepareControlDC(this, dc);
    // The colours are read from the Active group, so a selected row looks the same in an inactive
    // window. It is mActiveLook that greys the text, and only in rows that are not selected.
    const QPalette& colours = palette();
    const PlatformRGB savedText = dc->GetTextColor();
    const PlatformRGB savedBackground = dc->GetBkColor();
    // 1. Ground and text colour.
    if (IsSelected(id))
    {
        WUtils::FillSolidRect(dc, rect, ToRGB(colours.color(QPalette::Active, QPalette::Highlight)));
        dc->SetTextColor(ToRGB(colours.color(QPalette::Active, QPalette::HighlightedText)));
    }
    else
    {
        dc->SetBkColor(ToRGB(colours.color(QPalette::Active, QPalette::Base)));
        WUtils::FillSolidRect(dc, rect, dc->GetBkColor());
        if (!object->IsVisible() || !mActiveLook)
            dc->SetTextColor(DarkGray());
        else
            dc->SetTextColor(ToRGB(colours.color(QPalette::Active, QPalette::Text)));
    }
    // 2. The focus frame.
    if (item.state & PlatformDrawItem::ODS_FOCUS)
    {
        dc->SetPen(CDC::Pen{PlatformRGB{255, 0, 0}, 1});
        dc->SetBrush(CDC::Brush{});
        dc->Rectangle(rect);
        // Painting is what records the focus; OnChar toggles this object on Space.
        mFocusedID = id;
    }
    // 3. Lines and boxes.
    dc->SetPen(CDC::Pen{DarkGray(), 1});
    dc->SetBrush(CDC::Brush{});
    const unsigned textFormat = WUtils::DT_VCENTER | WUtils::DT_SINGLELINE | WUtils::DT_NOPREFIX;

    if (auto* dataSet = dynamic_cast<GDataSet*>(object))
    {
        // 4. A data-set row.
        const DataSetRowLayout layout = GetDataSetRowLayout(rect);
        std::wstring text = dataSet->GetName();
        if (!dataSet->IsVisible())
            text += GTextUtils::GetStringByKey(L"ZUZI_HIDDEN");
        WUtils::DrawTextW(dc, text, layout.text, textFormat, false);
        const PlatformRect& box = layout.expandBox;
        dc->Rectangle(box);
        // For the box {5, 3, 14, 12} the middle is at 9, 7. The stroke across makes a minus, and a
        // closed data set gets the upright one that turns it into a plus. An open one instead gets
        // a line from the box to the row's bottom, where its first object's line takes over.
        const int middleX = (box.left + box.right) / 2;
        const int middleY = (box.top + box.bottom) / 2;
        dc->SetPen(CDC::Pen{PlatformRGB{0, 0, 0}, 1});
        WUtils::DrawLine(dc, box.left + 2, middleY, box.right - 2, middleY);
        if (!IsExpanded(id))
            WUtils::DrawLine(dc, middleX, box.top + 2, middleX, box.bottom - 2);
        else
        {
            dc->SetPen(CDC::Pen{DarkGray(), 1});
            WUtils::DrawLine(dc, middleX, box.bottom, middleX, rect.bottom);
        }
        dc->SetPen(CDC::Pen{DarkGray(), 1});
        if (HasDataSetCheckBoxes())
            DrawCheckBox(dc, layout.checkBox, IsTicked(id));
    }
    else
    {
        // 5. A data-object row.
        const DataObjectRowLayout layout = GetDataObjectRowLayout(rect);
        auto* data = dynamic_cast<GQZTData*>(object);
        std::wstring text = data ? data->GetName() : std::wstring();
        auto* column = dynamic_cast<GColumn*>(object);
        if (column)
        {
            // A column named Mass with the units kg reads "Mass (kg)"; one without units shows its
            // name alone.
            const std::wstring units = column->GetUnits();
            if (!units.empty())
                text += L" (" + units + L")";
        }
        WUtils::DrawTextW(dc, text, layout.text, textFormat, false);
        // The expand box a data set would have in this row, used only for its middle, so that the
        // tree line continues the one under the data set's box.
        const PlatformRect box = GetDataSetRowLayout(rect).expandBox;
        const int lineX = (box.left + box.right) / 2;
        const int middleY = (rect.top + rect.bottom) / 2;
        WUtils::DrawLine(dc, lineX, rect.top, lineX, middleY);
        WUtils::DrawLine(dc, lineX, middleY, layout.indent.right, middleY);
        // The tree line runs on to the row's bottom only if another data object follows, so the
        // last one ends in a corner. After the last row the object is null, which ends it too.
        const GStdObject* next = GetObjectAtRow(row + 1);
        if (next && !dynamic_cast<const GDataSet*>(next))
            WUtils::DrawLine(dc, lineX, middleY, lineX, rect.bottom);
        if (HasDataObjectCheckBoxes())
            DrawCheckBox(dc, layout.checkBox, IsTicked(id));
        if (column)
        {
            const PlatformRect& sample = layout.colorSample;
            const int sampleY = (sample.top + sample.bottom) / 2;
            dc->SetPen(CDC::Pen{WUtils::GXColorToCOLORREF(column->GetColor()), 1});
            WUtils::DrawLine(dc, sample.left + 2, sampleY, sample.right - 2, sampleY);
        }
    }
    // 6. The device context as it was.
    dc->SetTextColor(savedText);
    dc->SetBkColor(savedBackground);
    dc->RestoreState();
}

// --- Input ---

void CWinDBListBox::OnLButtonDown(unsigned flags, const QPoint& point)
{
    mMouseDown = true;
    mDragging = false;
    mPressedOnItem = false;
    const bool shift = (flags & kMouseShift) != 0;
    const bool control = (flags & kMouseControl) != 0;
    if (mRenameEditor)
    {
        // While a name is refused the editor stays, and the press has no further effect on the
        // list.
        if (!EndRename(true))
            return;
        mSelectedIDs.clear();
    }
    setFocus(Qt::MouseFocusReason);
    const int row = GetRowFromPoint(point);
    GStdObject* object = GetObjectAtRow(row);
    if (!object)
    {
        mSelectedIDs.clear();
        Repaint();
        return;
    }
    mRowAtPress = row;
    // The row at the top of the view is noted for OnLButtonUp, because a toggle below rebuilds the
    // items before the button comes up.
    const QModelIndex top = indexAt(QPoint(0, 0));
    mTopIndexAtPress = top.isValid() ? top.row() : 0;
    const int id = object->GetID();
    const int part = HitTestRow(point);
    switch (part)
    {
    case kHitExpandBox:
        ToggleExpanded(id);
        break;
    case kHitDataSetCheckBox:
    case kHitDataObjectCheckBox:
        ToggleTick(id);
        break;
    case kHitDataSetText:
    case kHitDataObjectIndent:
    case kHitDataObjectText:
    case kHitColorSample:
        // Only a press on these parts can start a drag; the expand and check boxes leave this
        // false.
        mPressedOnItem = true;
        // A plain press on an unselected row selects it alone at once. On a selected row this
        // waits for the release, so that a drag leaves the selection whole: with 4, 5 and 6
        // selected, pressing 5 keeps all three, and releasing without a drag leaves 5. With the
        // browser features, a release after such a press on the text also starts a rename.
        if (!shift && !control)
        {
            mAnchorID = id;
            if (!IsSelected(id))
                mSelectedIDs.assign(1, id);
            else
            {
                mSelectOnRelease = true;
                if (mBrowserFeatures && (part == kHitDataSetText || part == kHitDataObjectText))
                    mRenameOnRelease = true;
            }
        }
        if (shift)
        {
            // The rows from the anchor to the pressed one are added, in either direction: an
            // anchor in row 6 and a press in row 3 add rows 3 to 6. The anchor and earlier
            // selections stay, and an anchor without a row adds nothing.
            const int anchorRow = GetRowOfID(mAnchorID);
            if (anchorRow >= 0)
            {
                const int first = std::min(anchorRow, row);
                const int last = std::max(anchorRow, row);
                for (int r = first; r <= last; ++r)
                {
                    const int rowID = GetObjectIDAtRow(r);
                    if (rowID != 0 && !IsSelected(rowID))
                        mSelectedIDs.push_back(rowID);
                }
            }
        }
        if (control)
            ToggleSelected(id);
        Repaint();
        break;
    default:
        break;
    }
}

void CWinDBListBox::OnMouseMove(unsigned, const QPoint&)
{
    // The first move after a press on an item starts the drag; mDragging then stops later moves
    // from sending the cursor again. It also makes OnLButtonUp leave out the waiting selection and
    // rename.
    if (!mMouseDown || !mDragEnabled || !mPressedOnItem || mDragging)
        return;
    mDragging = true;
    int cursor = kOtherDragCursor;
    auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(mAnchorID));
    GDataWorld* world = DataWorld();
    // The column cursor needs a column that is found in the data world; anything else gets the
    // other one.
    if (column && world && Has(world->GetDeepChildIDVector(), mAnchorID))
        cursor = kColumnDragCursor;
    GMessenger::SendMessage(Msg::kSetCursor, &cursor);
}

void CWinDBListBox::OnLButtonUp(unsigned, const QPoint&)
{
    mMouseDown = false;
    // A drop has no target in this program: the drag ends without effect.
    if (!mDragging && mSelectOnRelease)
    {
        // The anchor is the object pressed, since OnLButtonDown sets it in the branch that sets
        // mSelectOnRelease.
        mSelectedIDs.assign(1, mAnchorID);
        Repaint();
        if (mRenameOnRelease)
            BeginRename(mAnchorID);
    }
    // A toggle at the press has rebuilt the items and lost the current row, so the row and the
    // scroll position are set again. Closing a data set can leave fewer rows, hence the tests
    // against count(). NoUpdate moves the current row without touching Qt's selection. The
    // scrolling comes last, as setting the current row may itself scroll.
    if (mRowAtPress >= 0)
    {
        if (mRowAtPress < count())
            setCurrentRow(mRowAtPress, QItemSelectionModel::NoUpdate);
        if (mTopIndexAtPress >= 0 && mTopIndexAtPress < count())
            scrollToItem(item(mTopIndexAtPress), QAbstractItemView::PositionAtTop);
    }
    mDragging = false;
    mSelectOnRelease = false;
    mRenameOnRelease = false;
}

void CWinDBListBox::OnLButtonDblClk(unsigned, const QPoint& point)
{
    // Qt sends the double click in place of the second press, so OnLButtonDown does not run for
    // it. A data set is passed on as its ID and a column as a list of one; other data objects do
    // nothing.
    if (!mBrowserFeatures)
        return;
    GStdObject* object = GetObjectAtRow(GetRowFromPoint(point));
    if (!object)
        return;
    if (dynamic_cast<GDataSet*>(object))
    {
        int id = object->GetID();
        GMessenger::SendMessage(Msg::kEditDataSet, &id);
    }
    else if (dynamic_cast<GColumn*>(object))
    {
        std::vector<int> ids{object->GetID()};
        GMessenger::SendMessage(Msg::kEditColumns, &ids);
    }
}

void CWinDBListBox::OnRButtonDown(unsigned, const QPoint& point)
{
    if (!mBrowserFeatures)
        return;
    if (mRenameEditor)
        EndRename(true);
    setFocus(Qt::MouseFocusReason);
    GStdObject* object = GetObjectAtRow(GetRowFromPoint(point));
    if (object)
        mSelectedIDs.assign(1, object->GetID());
    else
        mSelectedIDs.clear();
    Repaint();

    CWinTarn* app = CWinTarn::GetApp();
    CWinMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    if (!frame)
        return;
    // The general menu serves the empty ground, where the casts of a null object give null, and
    // data objects that are no column.
    const wchar_t* key = L"ZUZI_RMB_DATA_BROWSER";
    if (dynamic_cast<GDataSet*>(object))
        key = L"ZUZI_RMB_DATA_BROWSER_DATASET";
    else if (dynamic_cast<GColumn*>(object))
        key = L"ZUZI_RMB_DATA_BROWSER_COLUMN";
    const std::wstring menuName = GTextUtils::GetStringByKey(key);
    std::unique_ptr<COwnerDrawMenu> menu(frame->BuildPopupMenu(menuName));
    if (!menu)
        return;
    if (dynamic_cast<GDataSet*>(object))
    {
        // The two name lists are read from the data world each time the menu opens, so they show
        // the data sets of the moment. Without a data world they are empty.
        GDataWorld* world = DataWorld();
        if (COwnerDrawMenu* sort = CWinMainFrame::GetSubMenuByKey(
                menu.get(), menuName, GTextUtils::GetStringByKey(L"ZUZI_MENU_DATA_SORT_DATASET")))
            CWinMainFrame::SetDynamicMenuPopup(sort, world ? world->GetSortableDataSetNames()
                                                           : std::vector<std::wstring>(),
                                               kFirstSortCommand, kMoreSortCommand, {});
        if (COwnerDrawMenu* options = CWinMainFrame::GetSubMenuByKey(
                menu.get(), menuName, GTextUtils::GetStringByKey(L"ZUZI_MENU_DATA_DATASET_OPTIONS")))
            CWinMainFrame::SetDynamicMenuPopup(options, world ? world->GetExposedDataSetNames()
                                                              : std::vector<std::wstring>(),
                                               kFirstDataSetOptionsCommand, kMoreDataSetOptionsCommand, {});
    }
    // The point is relative to the viewport, while the menu is placed on the screen.
    const QPoint screen = viewport()->mapToGlobal(point);
    WUtils::TrackPopupMenu(menu.get(), screen.x(), screen.y(), 0);
}

// Returns true when the key has been used; keyPressEvent hands the others to QListWidget.
bool CWinDBListBox::OnChar(unsigned character)
{
    if (mShortcutKeys && character >= 1 && character <= 26)
    {
        static const std::pair<unsigned, int> kShortcuts[] = {{'A', 3668}, {'C', 3655}, {'G', 3136},
                                                              {'U', 3144}, {'V', 3662}, {'X', 3656},
                                                              {'Y', 3663}, {'Z', 3671}};
        for (const auto& [letter, command] : kShortcuts)
        {
            if (character != letter - 'A' + 1)
                continue;
            CWinTarn* app = CWinTarn::GetApp();
            // The pointer turns null if the frame is deleted before the queued call runs, which is
            // why the call tests it again. The key counts as used even without a frame.
            QPointer<CWinMainFrame> frame = app ? app->GetMainFrame() : nullptr;
            // Posted, as the frame's command arrives after the key.
            if (frame)
                QMetaObject::invokeMethod(
                    frame.data(),
                    [frame, command = command]
                    {
                        if (frame)
                            frame->OnMenuCommand(command, -1);
                    },
                    Qt::QueuedConnection);
            return true;
        }
    }
    if (character == kSpace)
    {
        auto toggle = [this](int id)
        {
            // Space ticks in a list with check boxes and selects in one without.
            if (mCheckBoxMode != 0)
                ToggleTick(id);
            else
                ToggleSelected(id);
        };
        // The focused object goes first; if none has been painted since the last rebuild, each
        // selected object is toggled. That loop runs over a copy, because ToggleSelected changes
        // mSelectedIDs.
        if (mFocusedID != 0)
            toggle(mFocusedID);
        else
            for (int id : std::vector<int>(mSelectedIDs))
                toggle(id);
        return true;
    }
    if (character == kBackspace && mBrowserFeatures)
    {
        // The receivers get a copy, so nothing they do to it changes the list's own selection.
        std::vector<int> selected = mSelectedIDs;
        GMessenger::SendMessage(Msg::kDeleteDataObjects, &selected);
        // The message may have removed data sets, so the list is filled again from the data world,
        // and the rebuild brings the rows into line with it.
        GDataWorld* world = DataWorld();
        SetDataSetIDs(world ? world->GetChildIDVector() : std::vector<int>());
        RebuildItems();
        return true;
    }
    return false;
}

void CWinDBListBox::OnSetFocus()
{
    // The message goes out only once the application brain exists, and only from a list with the
    // browser features.
    if (mBrowserFeatures && GetAppBrain())
        GMessenger::SendMessage(Msg::kEndLocalEdits, nullptr);
}

// --- Qt's events ---

void CWinDBListBox::mousePressEvent(QMouseEvent* event)
{
    // None of the mouse handlers passes its event to QListWidget, so Qt does not move the current
    // row at a press; OnLButtonUp sets it.
    event->accept();
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(KeyFlags(event->modifiers()), point);
    else if (event->button() == Qt::RightButton)
        OnRButtonDown(KeyFlags(event->modifiers()), point);
}

void CWinDBListBox::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    OnMouseMove(KeyFlags(event->modifiers()), event->position().toPoint());
}

void CWinDBListBox::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(KeyFlags(event->modifiers()), event->position().toPoint());
}

void CWinDBListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(KeyFlags(event->modifiers()), event->position().toPoint());
}

void CWinDBListBox::keyPressEvent(QKeyEvent* event)
{
    unsigned character = 0;
    const int key = event->key();
    // Worked out from the key code and not from the text, so that A to Z give 1 to 26, the codes
    // OnChar compares. This test comes first, before the text is looked at.
    if ((event->modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        character = static_cast<unsigned>(key - Qt::Key_A + 1);
    else if (key == Qt::Key_Backspace)
        character = kBackspace;
    else if (key == Qt::Key_Space)
        character = kSpace;
    else if (!event->text().isEmpty())
        character = event->text().at(0).unicode();
    // Keys without text, such as the arrows, leave 0 here and go to QListWidget, which moves the
    // current row.
    if (character != 0 && OnChar(character))
    {
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void CWinDBListBox::focusInEvent(QFocusEvent* event)
{
    // The base class handles the focus before the message goes out.
    QListWidget::focusInEvent(event);
    OnSetFocus();
}

void CWinDBListBox::changeEvent(QEvent* event)
{
    QListWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        UpdateRowHeight();
}

void CWinDBListBox::UpdateRowHeight()
{
    // Two pixels more than the font and never below 16: a font 12 high gives 16, one 20 high gives
    // 22. The new layout makes the view ask the delegate for its sizes again.
    mRowHeight = std::max(16, QFontMetrics(font()).height() + 2);
    doItemsLayout();
}

void CWinDBListBox::Repaint()
{
    // The rows are painted on the viewport, so an update of the list widget itself would not
    // redraw them. The update is only queued, so several calls in one handler lead to a single
    // painting.
    viewport()->update();
}
