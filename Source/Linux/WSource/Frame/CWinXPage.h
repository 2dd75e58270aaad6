// The window of a page: a child of the main view, hidden until its page is
// shown. It paints the page through the page's off-screen bitmap, turns the
// mouse into portable mouse events for the page object under it, and hands
// typed characters to the application brain. The page owns this object; the
// widget itself belongs to the view, so it may go first when the view
// closes.
#pragma once

#include <QPointer>
#include <QWidget>

class GPage;
class GRealPoint;
class GXPageElement;
class QPainter;

class CWinXPage
{
public:
    // Key flags of a mouse request: the left and right buttons held, shift
    // and control down.
    enum
    {
        kLeftButtonFlag = 0x0001,
        kRightButtonFlag = 0x0002,
        kShiftFlag = 0x0004,
        kControlFlag = 0x0008
    };
    // The mouse messages of the window.
    enum class MouseMessage
    {
        Move,
        LeftDown,
        LeftUp,
        LeftDoubleClick,
        RightDown,
        RightUp,
        RightDoubleClick
    };

    // The key flags of a mouse event's buttons held and keys down.
    static unsigned KeyFlagsOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

    // The window inside the view, hidden, with a back-pointer to the page.
    CWinXPage(GPage* page, QWidget* view);
    // Closes and deletes the window when it still exists.
    ~CWinXPage();
    CWinXPage(const CWinXPage&) = delete;
    CWinXPage& operator=(const CWinXPage&) = delete;

    GPage* GetPage() const { return mPage; }
    QWidget* GetWindow() const { return mWindow.data(); }
    void Show();
    void Hide();
    bool IsShown() const { return mWindow && mWindow->isVisible(); }
    // Repaints the whole window.
    void InvalidateAll();

    // Paints the page into the client rectangle with the painter: the page
    // and its visible objects composed in the page's bitmap, then copied
    // out in one piece. Nothing while the current page is being printed,
    // or when the page or the client area is empty.
    void OnDraw(QPainter* painter, const QRect& client);

    // One mouse message at a client point, as the window's handlers pass it.
    void OnMouseMessage(MouseMessage message, unsigned keyFlags, int x, int y);
    // The portable mouse event of a client point: page units, dropped
    // (false) before start-up ends, without a brain, under a modal dialog or
    // in a window without area. A target element (an in-place editor's)
    // takes the event; otherwise the object holding the mouse capture, the
    // topmost object under the point, or the page.
    bool HandleMouseEvent(unsigned keyFlags, int x, int y, int button, bool buttonDown, int clickCount,
                          GXPageElement* target);
    // The mouse wheel at a client point, in eighths of a degree (120 a
    // notch; positive away from the user): each whole notch scrolls the
    // system's wheel lines in the page object under the point (the one
    // holding the mouse capture first), sideways for a horizontal turn.
    // Parts of a notch add up. False when the wheel is dropped (as mouse
    // events are) or nothing is under the point.
    bool OnMouseWheel(unsigned keyFlags, int x, int y, int deltaX, int deltaY);
    // A typed character: its portable key code goes to the brain as message
    // 595. False without a brain (the window's default handling then).
    static bool OnChar(char32_t character);
    // Shift+Tab: key code 14 (the previous item) goes to the brain as
    // message 595. False without a brain.
    static bool OnPreviousKey();

    // The button kind, button-down flag and click count of a mouse message.
    struct SMouseKind
    {
        int button;
        bool buttonDown;
        int clickCount;
    };
    static SMouseKind KindOf(MouseMessage message, unsigned keyFlags);

private:
    // The page point under a window point; false while input waits (the
    // program starting, a dialog up) or the window has no size.
    bool PagePointForInput(int x, int y, GRealPoint& point) const;

    GPage* mPage;
    QPointer<QWidget> mWindow;
    // The part of a notch turned so far, vertical and horizontal.
    int mWheelRestY = 0;
    int mWheelRestX = 0;
};
