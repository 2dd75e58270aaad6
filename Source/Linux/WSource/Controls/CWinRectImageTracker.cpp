/*
 * Runs a drag as one blocking call: Track grabs the input and spins a local event loop while the
 * mouse and key handlers move the window or call Finish. Finish only records the outcome and
 * clears mRunning; Track then leaves the loop, releases the grabs and returns the result.
 * Positions are kept in the list's viewport coordinates and mapped to the screen only to place the
 * window.
 */
#include "CWinRectImageTracker.h"

#include "CWinSensorCatalog.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace
{
// The item's background: white is left out of the dragged image.
const QRgb kTransparent = qRgb(255, 255, 255);
} // namespace

CWinRectImageTracker::CWinRectImageTracker(CWinSensorCatalog* list, const QRect& rect, const QImage& image)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), mList(list),
      mRect(rect), mStartRect(rect), mImage(image.convertToFormat(QImage::Format_RGB32)),
      mPrevious(rect.topLeft())
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // MakeMask also blackens the white pixels of mImage, so the stored image and its mask belong
    // together.
    mMask = MakeMask(&mImage, kTransparent, 0, 0);
    resize(mImage.size());
    if (!mMask.isNull())
        setMask(mMask);
}

CWinRectImageTracker::~CWinRectImageTracker()
{
    if (sActive == this)
        sActive = nullptr;
}

bool CWinRectImageTracker::Track(const QPoint& screenPoint)
{
    if (!mList)
        return false;
    mStartScreen = screenPoint;
    move(mList->viewport()->mapToGlobal(mRect.topLeft()));
    // Shown before the grabs, because Qt lets only a visible widget grab the mouse.
    show();
    grabMouse();
    grabKeyboard();
    sActive = this;
    mRunning = true;
    mDropped = false;
    QEventLoop loop;
    // Events handled in the loop may delete the tracker; the guard then turns null and no member
    // is touched again.
    QPointer<CWinRectImageTracker> guard(this);
    while (guard && mRunning)
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    if (!guard)
        return false;
    sActive = nullptr;
    releaseKeyboard();
    releaseMouse();
    hide();
    return mDropped;
}

void CWinRectImageTracker::Finish(bool dropped)
{
    mDropped = dropped;
    mRunning = false;
}

void CWinRectImageTracker::DrawTrackerRect(const QRect& rect)
{
    // The catalogue adds up steps, so it gets the distance from the last rectangle, not from the
    // start: from (10, 10) to (25, 18) it is (15, 8).
    const QPoint moved = rect.topLeft() - mPrevious;
    mPrevious = rect.topLeft();
    mRect = rect;
    if (mList)
    {
        move(mList->viewport()->mapToGlobal(rect.topLeft()));
        mList->MoveLastCursorPosition(moved);
        mList->ChangeDropCursor(mList->GetLastCursorPosition());
    }
}

QBitmap CWinRectImageTracker::MakeMask(QImage* image, QRgb transparent, int x, int y)
{
    if (!image || image->isNull())
        return QBitmap();
    QRgb colour = transparent;
    if (colour == 0 && image->valid(x, y))
        colour = image->pixel(x, y);
    // Taken before the loop below, which overwrites the very colour that the shape is found by.
    const QImage shape = image->createMaskFromColor(colour, Qt::MaskInColor);
    // The left-out pixels turn black in the image.
    for (int row = 0; row < image->height(); ++row)
        for (int column = 0; column < image->width(); ++column)
            if ((image->pixel(column, row) & 0xFFFFFF) == (colour & 0xFFFFFF))
                image->setPixel(column, row, qRgb(0, 0, 0));
    return QBitmap::fromImage(shape);
}

void CWinRectImageTracker::DrawMasked(QPainter* painter, int x, int y, const QImage& image,
                                      const QBitmap& mask)
{
    if (!painter)
        return;
    painter->save();
    if (!mask.isNull())
        painter->setClipRegion(QRegion(mask).translated(x, y));
    painter->drawImage(x, y, image);
    painter->restore();
}

void CWinRectImageTracker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawMasked(&painter, 0, 0, mImage, mMask);
}

void CWinRectImageTracker::mouseMoveEvent(QMouseEvent* event)
{
    if (!mRunning)
        return;
    // Measured from the press point and applied to the start rectangle, so steps cannot accumulate
    // error.
    const QPoint offset = event->globalPosition().toPoint() - mStartScreen;
    DrawTrackerRect(mStartRect.translated(offset));
}

void CWinRectImageTracker::mouseReleaseEvent(QMouseEvent* event)
{
    if (!mRunning || event->button() != Qt::LeftButton)
        return;
    const QPoint offset = event->globalPosition().toPoint() - mStartScreen;
    // The release can come at a point no move event reported, so the image catches up first.
    // Ending exactly on the start rectangle counts as no drop.
    if (mStartRect.translated(offset) != mRect)
        DrawTrackerRect(mStartRect.translated(offset));
    Finish(mRect != mStartRect);
}

void CWinRectImageTracker::mousePressEvent(QMouseEvent* event)
{
    if (mRunning && event->button() == Qt::RightButton)
        Finish(false);
}

void CWinRectImageTracker::keyPressEvent(QKeyEvent* event)
{
    if (mRunning && event->key() == Qt::Key_Escape)
        Finish(false);
}
