#include "CWinXPage.h"

#include "CPainterDC.h"
#include "CWinTarn.h"
#include "CWinXOffscreenBitmap.h"
#include "GApplicationBrain.h"
#include "GDrawing.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GUIObject.h"
#include "GUtils.h"
#include "GXDrawingContext.h"
#include "WUtils.h"

#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace
{
// The widget of a page window: no background of its own (every paint
// covers the whole area from the page's bitmap), and every mouse message
// and typed character handed to its page window.
class PageWidget : public QWidget
{
public:
    PageWidget(CWinXPage* owner, QWidget* parent) : QWidget(parent), mOwner(owner)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setMouseTracking(true);
        setFocusPolicy(Qt::ClickFocus);
    }

    void Detach() { mOwner = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!mOwner)
            return;
        QPainter painter(this);
        mOwner->OnDraw(&painter, rect());
    }

    void mouseMoveEvent(QMouseEvent* event) override { Send(CWinXPage::MouseMessage::Move, event); }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            Send(CWinXPage::MouseMessage::LeftDown, event);
        else if (event->button() == Qt::RightButton)
            Send(CWinXPage::MouseMessage::RightDown, event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            Send(CWinXPage::MouseMessage::LeftUp, event);
        else if (event->button() == Qt::RightButton)
            Send(CWinXPage::MouseMessage::RightUp, event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            Send(CWinXPage::MouseMessage::LeftDoubleClick, event);
        else if (event->button() == Qt::RightButton)
            Send(CWinXPage::MouseMessage::RightDoubleClick, event);
    }
    bool event(QEvent* event) override
    {
        // An in-place editor on the page (and its viewport) hands the wheel
        // to the page: it has nothing of its own to scroll, and would keep
        // the wheel from the table it edits.
        if (event->type() == QEvent::ChildPolished)
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            {
                child->installEventFilter(this);
                for (QWidget* inner : child->findChildren<QWidget*>())
                    inner->installEventFilter(this);
            }
        // Shift+Tab would move the focus away; on the page it selects the
        // previous coefficient of a curve fit (code 14).
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backtab &&
            CWinXPage::OnPreviousKey())
            return true;
        return QWidget::event(event);
    }
    void wheelEvent(QWheelEvent* event) override
    {
        if (Wheel(event, event->position().toPoint()))
            event->accept();
        else
            event->ignore();
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* child = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Wheel && child && isAncestorOf(child))
        {
            auto* wheel = static_cast<QWheelEvent*>(event);
            if (Wheel(wheel, child->mapTo(this, wheel->position().toPoint())))
                return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // One character at a time: a text of several (an input method's)
        // goes to the page character by character.
        const QString text = event->text();
        bool taken = false;
        for (char32_t character : text.toUcs4())
            taken = CWinXPage::OnChar(character) || taken;
        if (!taken)
            QWidget::keyPressEvent(event);
    }

private:
    // The wheel at the point of this widget to the page window.
    bool Wheel(QWheelEvent* event, const QPoint& at)
    {
        const unsigned flags = CWinXPage::KeyFlagsOf(Qt::NoButton, event->modifiers());
        const QPoint delta = event->angleDelta();
        return mOwner && mOwner->OnMouseWheel(flags, at.x(), at.y(), delta.x(), delta.y());
    }

    void Send(CWinXPage::MouseMessage message, QMouseEvent* event)
    {
        if (!mOwner)
            return;
        const QPoint at = event->position().toPoint();
        const unsigned flags = CWinXPage::KeyFlagsOf(event->buttons(), event->modifiers());
        mOwner->OnMouseMessage(message, flags, at.x(), at.y());
    }

    CWinXPage* mOwner;
};
} // namespace

unsigned CWinXPage::KeyFlagsOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    unsigned flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= kLeftButtonFlag;
    if (buttons & Qt::RightButton)
        flags |= kRightButtonFlag;
    if (modifiers & Qt::ShiftModifier)
        flags |= kShiftFlag;
    if (modifiers & Qt::ControlModifier)
        flags |= kControlFlag;
    return flags;
}

CWinXPage::CWinXPage(GPage* page, QWidget* view) : mPage(page), mWindow(new PageWidget(this, view))
{
    mWindow->setObjectName(QStringLiteral("QZT_XPlatfromWindow"));
    mWindow->setGeometry(view->rect());
    mWindow->hide();
}

CWinXPage::~CWinXPage()
{
    if (mWindow)
        static_cast<PageWidget*>(mWindow.data())->Detach();
    delete mWindow.data();
}

void CWinXPage::Show()
{
    if (mWindow)
        mWindow->show();
}

void CWinXPage::Hide()
{
    if (mWindow)
        mWindow->hide();
}

void CWinXPage::InvalidateAll()
{
    if (mWindow)
        mWindow->update();
}

void CWinXPage::OnDraw(QPainter* painter, const QRect& client)
{
    GApplicationBrain* brain = GetAppBrain();
    if (brain && brain->IsPrintingCurrentPage())
        return;
    if (!GUtils::Assert(mPage != nullptr, __FILE__, "CWinXPage::OnDraw", __LINE__))
        return;
    const GRealRect bounds = mPage->GetXBounds();
    if (bounds.IsEmpty() || client.width() <= 0 || client.height() <= 0)
        return;

    CPainterDC paintDC(painter);
    GXDrawingContext& context = mPage->GetDrawingContext();
    context.SetTransformation(bounds, GRealRect(0.0, 0.0, client.width(), client.height()));
    context.mDeviceContext = &paintDC;
    context.mResolution = static_cast<int>(GDrawing::sScreenPixelsPerInch);
    context.mDrawBackgrounds = true;
    context.mOriginOffset = GRealPoint();

    CWinXOffscreenBitmap* bitmap = mPage->OSGetPageBitmap();
    // The paint device context ends with this paint: the page's context is
    // never left pointing at it.
    if (!bitmap)
    {
        context.mDeviceContext = nullptr;
        return;
    }
    if (mPage->IsArrangePending())
        mPage->DoAutoArrange();

    const PlatformRect device{0, 0, client.width(), client.height()};
    const CWinXOffscreenBitmap::StPaint paint(static_cast<long long>(client.width()) * client.height());
    if (!bitmap->Initialize(device, &paintDC, false))
    {
        context.mDeviceContext = nullptr;
        return;
    }
    context.mDeviceContext = bitmap->GetMemoryDC();
    mPage->XDraw(&context);
    for (GUIObject* object : mPage->GetGUIObjectPtrVector())
        if (object->IsVisible())
            object->XDraw(&context);
    context.mDeviceContext = &paintDC;
    bitmap->CopyTo(&paintDC, device, 0, 0);
    bitmap->FreeDC();
    context.mDeviceContext = nullptr;
}

CWinXPage::SMouseKind CWinXPage::KindOf(MouseMessage message, unsigned keyFlags)
{
    switch (message)
    {
    case MouseMessage::Move:
        return {0, (keyFlags & kLeftButtonFlag) != 0, 0};
    case MouseMessage::LeftDown:
        return {1, true, 1};
    case MouseMessage::LeftUp:
        return {1, false, 0};
    case MouseMessage::LeftDoubleClick:
        return {1, true, 2};
    case MouseMessage::RightDown:
        return {3, true, 1};
    case MouseMessage::RightUp:
        return {3, false, 0};
    case MouseMessage::RightDoubleClick:
        return {3, true, 2};
    }
    return {0, false, 0};
}

void CWinXPage::OnMouseMessage(MouseMessage message, unsigned keyFlags, int x, int y)
{
    const SMouseKind kind = KindOf(message, keyFlags);
    HandleMouseEvent(keyFlags, x, y, kind.button, kind.buttonDown, kind.clickCount, nullptr);
}

bool CWinXPage::PagePointForInput(int x, int y, GRealPoint& point) const
{
    // Input waits while the program is starting or a dialog is up.
    CWinTarn* app = CWinTarn::GetApp();
    if (!app || !app->IsInitialised() || !GetAppBrain() || app->GetDialogIDCount() > 0)
        return false;
    // A window without width or height has no page point to give.
    const int width = mWindow ? mWindow->width() : 0;
    const int height = mWindow ? mWindow->height() : 0;
    if (!mPage || width <= 0 || height <= 0)
        return false;
    const GRealRect bounds = mPage->GetXBounds();
    point = GRealPoint(x * bounds.Width() / width, y * bounds.Height() / height);
    return true;
}

bool CWinXPage::HandleMouseEvent(unsigned keyFlags, int x, int y, int button, bool buttonDown, int clickCount,
                                 GXPageElement* target)
{
    GXMouseEvent event;
    if (!PagePointForInput(x, y, event.position))
        return false;
    event.shift = (keyFlags & kShiftFlag) != 0;
    event.control = (keyFlags & kControlFlag) != 0;
    const QPoint screen = mWindow->mapToGlobal(QPoint(x, y));
    event.screenX = screen.x();
    event.screenY = screen.y();
    event.button = button;
    event.buttonDown = buttonDown;
    event.clickCount = clickCount;

    GXPageElement* element = target;
    if (!element)
    {
        GUIObject* object = mPage->GetObjectCapturingMouse();
        if (!object)
            object = mPage->GetTopObjectAtPoint(event.position);
        element = object;
    }
    if (!element)
    {
        mPage->XHandleMouseEvent(event);
        return true;
    }
    const GRealRect elementBounds = element->GetXBounds();
    event.position = GRealPoint(event.position.x - elementBounds.left, event.position.y - elementBounds.top);
    element->XHandleMouseEvent(event);
    return true;
}

bool CWinXPage::OnMouseWheel(unsigned keyFlags, int x, int y, int deltaX, int deltaY)
{
    GRealPoint point;
    if (!PagePointForInput(x, y, point))
        return false;
    GUIObject* object = mPage->GetObjectCapturingMouse();
    if (!object)
        object = mPage->GetTopObjectAtPoint(point);
    if (!object)
        return false;
    // Shift turns a vertical wheel sideways, as in other programs.
    const bool horizontal = deltaY == 0 || (keyFlags & kShiftFlag) != 0;
    int& rest = horizontal ? mWheelRestX : mWheelRestY;
    rest += horizontal ? (deltaX != 0 ? deltaX : deltaY) : deltaY;
    const int notches = rest / 120;
    rest -= notches * 120;
    if (notches == 0)
        return true;
    const int lines = std::max(1, QApplication::wheelScrollLines());
    object->XMouseWheel(-notches * lines, horizontal);
    return true;
}

bool CWinXPage::OnChar(char32_t character)
{
    if (!GetAppBrain())
        return false;
    int code = WUtils::TranslateCharacter(character);
    // A key without a code of its own travels as 0; the page holds its text
    // for that message, so a curve fit's editor can open with it.
    GPage* page = code == 0 ? GetCurrentPage(false) : nullptr;
    if (page && character < 0x110000 && !(character >= 0xD800 && character <= 0xDFFF))
        page->SetHeldKeyText(std::wstring(1, static_cast<wchar_t>(character)));
    const int pageID = page ? page->GetID() : 0;
    GMessenger::SendMessage(Msg::kKey, &code);
    // The page is looked up again: the key may have closed it.
    if (auto* held = pageID != 0 ? dynamic_cast<GPage*>(GStdObject::GetObjectPtrFromID(pageID)) : nullptr)
        held->SetHeldKeyText(std::wstring());
    return true;
}

bool CWinXPage::OnPreviousKey()
{
    if (!GetAppBrain())
        return false;
    int code = 14;
    GMessenger::SendMessage(Msg::kKey, &code);
    return true;
}
