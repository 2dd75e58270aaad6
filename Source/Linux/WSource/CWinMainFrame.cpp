#include "CWinMainFrame.h"

#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GDocument.h"

#include <QCoreApplication>
#include <QEvent>
#include <QString>

namespace
{
// A posted window message, delivered in turn with the frame's other events.
class PostedMessage : public QEvent
{
public:
    static QEvent::Type Type()
    {
        static const int type = QEvent::registerEventType();
        return static_cast<QEvent::Type>(type);
    }
    explicit PostedMessage(int message) : QEvent(Type()), mMessage(message) {}
    int Message() const { return mMessage; }

private:
    int mMessage;
};
} // namespace

CWinMainFrame::CWinMainFrame(QWidget* parent) : QMainWindow(parent) {}

void CWinMainFrame::SetWindowText(const std::wstring& text)
{
    setWindowTitle(QString::fromStdWString(text));
}

std::wstring CWinMainFrame::GetWindowText() const
{
    return windowTitle().toStdWString();
}

void CWinMainFrame::GetWindowPlacement(GIntRect* normal, int* showCommand) const
{
    if (normal)
    {
        QRect rect = normalGeometry();
        if (!rect.isValid())
            rect = geometry();
        *normal = GIntRect(rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height());
    }
    if (showCommand)
    {
        const Qt::WindowStates state = windowState();
        *showCommand = state & Qt::WindowMinimized   ? kShowMinimized
                       : state & Qt::WindowMaximized ? kShowMaximized
                                                     : kShowNormal;
    }
}

void CWinMainFrame::SetWindowPlacement(const GIntRect& normal, int showCommand)
{
    Qt::WindowStates state = windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized);
    // The normal rectangle is set while the window is in its normal state,
    // so that it is the one restored later.
    setWindowState(state);
    if (!normal.IsEmpty())
    {
        GIntRect rect = normal;
        rect.Normalize();
        setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    }
    if (showCommand == kShowMaximized)
        state |= Qt::WindowMaximized;
    else if (showCommand == kShowMinimized)
        state |= Qt::WindowMinimized;
    setWindowState(state);
}

// The frame has no toolbars or live-readouts bar yet.
void CWinMainFrame::RefreshToolbars() {}

void CWinMainFrame::RebuildToolbars()
{
    GApplicationBrain* brain = GetAppBrain();
    if (GDocument* document = brain ? brain->GetDocument() : nullptr)
        document->UseEntireWindow();
}

void CWinMainFrame::AddSourceReadouts(int) {}

void CWinMainFrame::RemoveSourceReadouts(int) {}

void CWinMainFrame::PostMessage(int message)
{
    QCoreApplication::postEvent(this, new PostedMessage(message));
}

void CWinMainFrame::OnQuitApplication()
{
    if (CWinTarn* app = CWinTarn::GetApp())
        app->DeleteTheApplicationBrain();
    close();
    QCoreApplication::quit();
}

bool CWinMainFrame::event(QEvent* event)
{
    if (event->type() == PostedMessage::Type())
    {
        if (static_cast<PostedMessage*>(event)->Message() == kQuitApplicationMessage)
            OnQuitApplication();
        return true;
    }
    return QMainWindow::event(event);
}
