// The image of a catalogue item that follows the mouse while it is dragged:
// a frameless window showing the item's pixels with its white pixels left
// out, moved with the cursor. The window system repaints whatever the image
// uncovers. The mouse and keyboard are the tracker's until the left button
// goes up (a drop, when the image moved) or Escape or the right button
// cancels.
#pragma once

#include <QBitmap>
#include <QImage>
#include <QRect>
#include <QWidget>

class CWinSensorCatalog;

class CWinRectImageTracker : public QWidget
{
public:
    // The item's rectangle in the list's coordinates and its pixels.
    CWinRectImageTracker(CWinSensorCatalog* list, const QRect& rect, const QImage& image);
    ~CWinRectImageTracker() override;

    // Follows the mouse from the screen point until the release or a
    // cancel; true when the image was released after it moved.
    bool Track(const QPoint& screenPoint);
    // The tracker now running, for the code that drives it; null between
    // drags.
    static CWinRectImageTracker* GetActive() { return sActive; }
    const QRect& GetRect() const { return mRect; }

    // The image moved to the rectangle (list coordinates): the window
    // follows, the catalogue's last cursor position moves by as much and
    // its cursor is set again.
    void DrawTrackerRect(const QRect& rect);
    // The mask of the image's shape: every pixel except those of the
    // transparent colour (the pixel at (x, y) when the colour is 0), which
    // turn black in the image.
    static QBitmap MakeMask(QImage* image, QRgb transparent, int x, int y);
    // The image through its mask at (x, y).
    static void DrawMasked(QPainter* painter, int x, int y, const QImage& image, const QBitmap& mask);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Finish(bool dropped);

    CWinSensorCatalog* mList;
    QRect mRect;
    QRect mStartRect;
    QImage mImage;
    QBitmap mMask;
    QPoint mPrevious;
    QPoint mStartScreen;
    bool mRunning = false;
    bool mDropped = false;
    inline static CWinRectImageTracker* sActive = nullptr;
};
