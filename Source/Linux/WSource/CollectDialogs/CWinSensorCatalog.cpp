/*
 * Shows sensors as pictures with captions and runs the drag onto a site itself, in place of the
 * list widget's own selection and drag. SetSensors fills the items and three parallel vectors, and
 * CatalogDelegate hands each row back to DrawItem. In a drag, OnLButtonDown arms it and records
 * the item, OnMouseMove gives control to a tracker until the button is released or the drag is
 * cancelled, and OnLButtonUp finds the site and passes the sensor's ID name to the window.
 * mDragArmed ties these steps together and also decides the cursor.
 */
#include "CWinSensorCatalog.h"

#include "CPainterDC.h"
#include "CWinDUDInterfaceDlg.h"
#include "CWinRectImageTracker.h"
#include "GApplicationBrain.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GStdObject.h"
#include "GUtils.h"
#include "WUtils.h"
#include "ZIVAInterface.h"
#include "ZIVASource.h"

#include <QFontInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace
{
// The caption font of a list without a font of its own.
constexpr int kDefaultFontHeight = 14;
constexpr int kFontHeightReduction = 4;
// The caption starts this far right of the picture's left edge and this far
// below the item's top.
constexpr int kCaptionLeft = CWinSensorCatalog::kItemWidth + 2;
constexpr int kCaptionTop = 2;

// Draws every item through the list's DrawItem, never selected.
class CatalogDelegate : public QStyledItemDelegate
{
public:
    explicit CatalogDelegate(CWinSensorCatalog* list) : QStyledItemDelegate(list), mList(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The base class's paint is not called, so no selection, focus frame or item text appears.
        // Saving and restoring keeps one item's painter settings from reaching the next.
        painter->save();
        CPainterDC dc(painter);
        mList->DrawItem(&dc, index.row(), option.rect);
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return mList->MeasureItem();
    }

private:
    CWinSensorCatalog* mList;
};
} // namespace

CWinSensorCatalog::CWinSensorCatalog(QWidget* parent) : QListWidget(parent)
{
    // setItemDelegate does not take ownership; the delegate is deleted with the list because the
    // list is its parent.
    setItemDelegate(new CatalogDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setDragEnabled(false);
    // This lets the view take one item's size for all, which holds because MeasureItem returns a
    // constant.
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The catalogues stand on white in their windows.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
    setAutoFillBackground(true);
}

CWinSensorCatalog::~CWinSensorCatalog() = default;

void CWinSensorCatalog::SetSensors(const std::vector<SSensorRecord>& sensors, const std::wstring&,
                                   bool analog)
{
    for (const SSensorRecord& sensor : sensors)
    {
        // The item's own text is not what the delegate paints; the caption comes from the vectors.
        // A row number indexes all three of them, so they must grow together with the items.
        addItem(QString::fromStdWString(sensor.idName));
        mIDNames.push_back(sensor.idName);
        mLocalNames.push_back(sensor.longName);
        mProductTexts.push_back(sensor.product);
    }
    mAnalog = analog;
    // The font is worked out here and not in the constructor, so a font given to the list
    // beforehand counts. One set later reaches the captions only with another call.
    MakeItemFont();
}

// A font given to the list counts as its font; the list's inherited font
// does not (the list then has none).
void CWinSensorCatalog::MakeItemFont()
{
    // With the default the result is 14 - 4 = 10, a positive cell height, which DrawItem turns
    // into 10 * 0.8 = 8 pixels.
    int height = kDefaultFontHeight;
    std::wstring face = L"Arial";
    if (testAttribute(Qt::WA_SetFont))
    {
        height = -QFontInfo(font()).pixelSize();
        face = font().family().toStdWString();
    }
    mItemFontHeight = height - kFontHeightReduction;
    mItemFontFace = face;
}

QSize CWinSensorCatalog::MeasureItem() const
{
    return QSize(kItemWidth, kItemHeight);
}

void CWinSensorCatalog::DrawItem(CDC* dc, int index, const QRect& item) const
{
    if (!dc || index < 0 || index >= static_cast<int>(mIDNames.size()))
        return;
    const auto at = static_cast<std::size_t>(index);
    const QImage picture = WUtils::LoadSensorPicture(mIDNames[at]);
    // A sensor without a picture still gets its caption.
    if (!picture.isNull())
        WUtils::StretchBitmap(dc, picture, item.left(), item.top() + 1, kItemWidth, kItemHeight,
                              picture.width(), picture.height());
    CDC::Font font;
    font.family = mItemFontFace.empty() ? std::wstring(L"Arial") : mItemFontFace;
    // A cell height holds a little more than the characters.
    font.pixelSize = mItemFontHeight < 0 ? -mItemFontHeight : mItemFontHeight * 0.8;
    dc->SaveState();
    dc->SelectFont(font);
    dc->SetTextColor(PlatformRGB{0, 0, 0});
    // For an item at left 0, top 96 and height 48, the text starts at (50, 98) and ends at y 144.
    // The right edge is taken from the viewport, as the measured item width of 48 covers the
    // picture alone.
    const PlatformRect caption{item.left() + kCaptionLeft, item.top() + kCaptionTop, viewport()->width(),
                               item.top() + item.height()};
    WUtils::DrawTextW(dc, mLocalNames[at] + L"\n" + mProductTexts[at], caption, WUtils::DT_WORDBREAK, false);
    dc->RestoreState();
}

// The point is in viewport coordinates, the same as those of visualItemRect and of the mouse
// events the list receives.
int CWinSensorCatalog::ItemFromPoint(const QPoint& point) const
{
    for (int i = 0; i < count(); ++i)
        if (visualItemRect(item(i)).contains(point))
            return i;
    return -1;
}

CWinDUDInterfaceDlg* CWinSensorCatalog::AssertedWindow(const char* function) const
{
    // The result is null when the top-level window is of another type, so a caller that uses it
    // has to check.
    auto* window = dynamic_cast<CWinDUDInterfaceDlg*>(this->window());
    GUtils::Assert(window != nullptr, __FILE__, function, __LINE__);
    return window;
}

void CWinSensorCatalog::OnLButtonDown(const QPoint& point)
{
    // The drag is armed even when no item is hit; mPressedIndex is then -1, and the move and
    // release handlers do nothing with it. Arming comes before ChangeDropCursor, which picks the
    // cursor from this flag.
    mDragArmed = true;
    AssertedWindow("CWinSensorCatalog::OnLButtonDown");
    mLastCursor = point;
    ChangeDropCursor(point);
    mPressedIndex = ItemFromPoint(point);
    if (mPressedIndex == -1)
        return;
    QRect rect = visualItemRect(item(mPressedIndex));
    // The last item, cut off by the list's bottom, drags its visible part.
    if (rect.bottom() > viewport()->rect().bottom())
        rect.setBottom(viewport()->rect().bottom());
    mPressedRect = rect;
    mPressedRectCopy = rect;
}

void CWinSensorCatalog::OnMouseMove(const QPoint& point)
{
    if (!mDragArmed)
        return;
    if (!AssertedWindow("CWinSensorCatalog::OnMouseMove"))
        return;
    mLastCursor = point;
    // A press beside every item has nothing to drag; its release connects
    // nothing.
    if (mPressedIndex < 0 || mPressedRect.isEmpty())
        return;
    QImage image = viewport()->grab(mPressedRect).toImage();
    bool dropped = false;
    {
        // Track returns only when the drag is over, so the whole drag takes place inside this one
        // move event. The block destroys the tracker before the drop is handled.
        CWinRectImageTracker tracker(this, mPressedRect, image);
        dropped = tracker.Track(viewport()->mapToGlobal(point));
    }
    if (dropped)
    {
        mPressedRect = mPressedRectCopy;
        // The drop uses mLastCursor, which the tracker keeps up to date through
        // MoveLastCursorPosition; point is still where the drag began.
        OnLButtonUp(mLastCursor);
        return;
    }
    // Cancelled: the button's release belongs to the tracker, so the drag
    // ends here.
    mDragArmed = false;
    ChangeDropCursor(mLastCursor);
}

void CWinSensorCatalog::OnLButtonUp(const QPoint& point)
{
    // Disarming first makes ChangeDropCursor send the arrow, whether or not the drop succeeds.
    mDragArmed = false;
    ChangeDropCursor(point);
    CWinDUDInterfaceDlg* window = AssertedWindow("CWinSensorCatalog::OnLButtonUp");
    if (!window)
        return;
    const int site = window->HitTestSite(viewport()->mapToGlobal(point));
    ZIVAInterface* model = window->GetInterface();
    // A missing interface and an ID that leads to no ZIVASource both end as null, and the
    // assertion below stops the drop.
    auto* source =
        model ? dynamic_cast<ZIVASource*>(GStdObject::GetObjectPtrFromID(model->GetSourceID())) : nullptr;
    if (!GUtils::Assert(source != nullptr, __FILE__, "CWinSensorCatalog::OnLButtonUp", __LINE__))
        return;
    // A sensor is accepted only by a channel of the list's own kind, and sites count from 1, so a
    // lower number means there is nothing to connect to.
    const bool fits = mAnalog ? source->IsAnalogChannel(site) : source->IsDigitalChannel(site);
    if (!fits || site < 1)
        return;
    if (mPressedIndex >= 0 && mPressedIndex < static_cast<int>(mIDNames.size()))
        window->AcceptDrop(site, mIDNames[static_cast<std::size_t>(mPressedIndex)]);
}

void CWinSensorCatalog::ChangeDropCursor(const QPoint&)
{
    if (!AssertedWindow("CWinSensorCatalog::ChangeDropCursor"))
        return;
    int type = mDragArmed ? kDropCursor : kArrowCursor;
    // The message carries the address of a local variable, so a receiver may read it only until
    // SendMessage returns.
    GMessenger::SendMessage(Msg::kSetCursor, &type);
}

std::wstring CWinSensorCatalog::GetSensorBitmapName(const std::wstring& idName)
{
    return L"SENSOR_" + idName;
}

void CWinSensorCatalog::mousePressEvent(QMouseEvent* event)
{
    // The event is not passed to QListWidget, whose own press handling would otherwise run beside
    // the drag.
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->position().toPoint());
    event->accept();
}

void CWinSensorCatalog::mouseMoveEvent(QMouseEvent* event)
{
    // For move events Qt reports no single button, so the set of held buttons is tested instead.
    if (event->buttons() & Qt::LeftButton)
        OnMouseMove(event->position().toPoint());
    event->accept();
}

void CWinSensorCatalog::mouseReleaseEvent(QMouseEvent* event)
{
    // After a tracked drag mDragArmed is already false, so a release that still arrives cannot
    // drop the sensor a second time.
    if (event->button() == Qt::LeftButton && mDragArmed)
        OnLButtonUp(event->position().toPoint());
    event->accept();
}

void CWinSensorCatalog::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second press of a double click as this event; treating it as a press lets a
    // drag start from it too.
    mousePressEvent(event);
}
