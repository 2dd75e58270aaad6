/*
 * Joins the main window to the application brain, its document and the menu description. Popup
 * menus are built from a description read once; their actions carry a command ID and, for dynamic
 * lists, an index, which OnMenuCommand turns into a message to the document. PostMessage queues
 * numbers that come back through event(), where the quit message starts the shutdown. The
 * placement methods translate between Qt's geometry and window states and a rectangle with a show
 * command.
 */
#include "CWinMainFrame.h"

#include "CWinTarn.h"
#include "CWinToolTipWnd.h"
#include "GApplicationBrain.h"
#include "GDocument.h"
#include "GDynamicMenus.h"
#include "GMenuXMLException.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SMenuItem.h"

#include <QAction>
#include <QMenu>

#include <QCoreApplication>
#include <QEvent>
#include <QString>

namespace
{
// A posted window message, delivered in turn with the frame's other events.
class PostedMessage : public QEvent
{
public:
    // The static local registers the type once, on the first call, so the events posted and the
    // test in event() share one number.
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

CWinMainFrame::CWinMainFrame(QWidget* parent) : QMainWindow(parent), mToolTip(new CWinToolTipWnd)
{
    // The tip's points are the frame's client coordinates; the frame owns it.
    mToolTip->Create(this);
}

// Defined here because the header only declares GDynamicMenus, and the unique_ptr needs the full
// type to delete it.
CWinMainFrame::~CWinMainFrame() = default;

// The first page-choice command.
constexpr int kFirstPageCommand = 5658;

namespace
{
void FillMenu(QMenu* menu, const std::vector<std::unique_ptr<SMenuItem>>& items)
{
    for (const auto& item : items)
    {
        // Tested first, so a hidden popup disappears together with all its children.
        if (item->hidden)
            continue;
        if (item->separator)
            menu->addSeparator();
        else if (item->popup)
        {
            QMenu* sub = menu->addMenu(QString::fromStdWString(item->text));
            // FindSubMenu compares object names, so the submenu can still be found if its title is
            // changed later.
            sub->setObjectName(QString::fromStdWString(item->text));
            FillMenu(sub, item->children);
        }
        else
        {
            QAction* action = menu->addAction(QString::fromStdWString(item->text));
            action->setData(static_cast<int>(item->commandID));
            if (!item->hotKey.empty())
                action->setShortcut(QKeySequence(QString::fromStdWString(item->hotKey)));
            // Asks for the key text explicitly, since whether context menus show shortcuts
            // otherwise depends on the platform.
            action->setShortcutVisibleInContextMenu(true);
        }
    }
}

// A submenu is tested before its own children, and its whole subtree before the next sibling, so
// of two with the same name the first in that order wins. The menu passed in is not tested itself.
QMenu* FindSubMenu(QMenu* menu, const QString& title)
{
    for (QAction* action : menu->actions())
        if (QMenu* sub = action->menu())
        {
            if (sub->objectName() == title)
                return sub;
            if (QMenu* found = FindSubMenu(sub, title))
                return found;
        }
    return nullptr;
}
} // namespace

GDynamicMenus* CWinMainFrame::GetMenuModel()
{
    if (!mMenuModelRead)
    {
        // Set before the read, so a failed read is not tried again: later calls return null
        // without another trace.
        mMenuModelRead = true;
        auto model = std::make_unique<GDynamicMenus>();
        try
        {
            model->ReadMenuXMLFile();
            // Kept only after a complete read; when the read throws, the half-filled model is
            // destroyed with the local pointer.
            mMenuModel = std::move(model);
        }
        catch (const GMenuXMLException&)
        {
            GUtils::Trace(L"The menu description could not be read\n", __FILE__,
                          "CWinMainFrame::GetMenuModel", __LINE__);
        }
    }
    return mMenuModel.get();
}

QMenu* CWinMainFrame::BuildPopupMenu(const std::wstring& menuKey)
{
    GDynamicMenus* model = GetMenuModel();
    const SMenuItem* record = model ? model->FindRMBMenu(menuKey) : nullptr;
    if (!record)
        return nullptr;
    // The frame is the parent, so a menu the caller does not delete lives until the frame goes.
    auto* menu = new QMenu(this);
    menu->setObjectName(QString::fromStdWString(menuKey));
    menu->setTitle(QString::fromStdWString(menuKey));
    FillMenu(menu, record->children);
    return menu;
}

QMenu* CWinMainFrame::GetSubMenuByKey(QMenu* menu, const std::wstring&, const std::wstring& subMenuKey)
{
    return menu ? FindSubMenu(menu, QString::fromStdWString(subMenuKey)) : nullptr;
}

void CWinMainFrame::SetDynamicMenuPopup(QMenu* subMenu, const std::vector<std::wstring>& texts,
                                        int firstCommandID, int commandLimit, const std::vector<bool>& checks)
{
    if (!subMenu)
        return;
    subMenu->clear();
    if (texts.empty())
    {
        subMenu->addAction(QString::fromStdWString(GTextUtils::GetStringByKey(L"ZUZI_MENU_NO_ITEM")))
            ->setEnabled(false);
        return;
    }
    QMenu* target = subMenu;
    for (std::size_t n = 0; n < texts.size(); ++n)
    {
        const int commandID = firstCommandID + static_cast<int>(n);
        // With first ID 100, limit 103 and five texts, items 0 to 2 go into the submenu itself;
        // item 3 reaches 103 and opens the further submenu, which also takes item 4. Comparing
        // target with subMenu makes sure it is opened only once.
        if (commandID >= commandLimit && target == subMenu)
            target = subMenu->addMenu(QString::fromStdWString(GTextUtils::GetStringByKey(L"ZUZI_MORE")));
        QAction* action = target->addAction(QString::fromStdWString(texts[n]));
        // The block's own IDs end at the limit, and the IDs after it belong
        // to other commands: every item carries the block's first ID and its
        // place in the list.
        action->setData(firstCommandID);
        action->setProperty(kDynamicIndexProperty, static_cast<int>(n));
        // checks may be shorter than texts; items past its end are unchecked.
        const bool checked = n < checks.size() && checks[n];
        // Only a checked item is made checkable, so clicking another one does not set a mark on
        // it.
        action->setCheckable(checked);
        action->setChecked(checked);
    }
}

bool CWinMainFrame::TranslateFrameAccelerators(QKeyEvent*)
{
    // The accelerator table comes with the frame's menus.
    return false;
}

void CWinMainFrame::OnMenuCommand(int commandID, int dynamicIndex)
{
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    if (!document)
        return;
    // The index is compared with the page count at the time of the choice, as the list may have
    // been filled when there were more pages. The document receives the address of this parameter,
    // which is valid only during the call.
    if (commandID == kFirstPageCommand && dynamicIndex >= 0 && dynamicIndex < document->GetPageCount())
        document->Message(416, &dynamicIndex);
}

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
    // Either pointer may be null when the caller does not want that half.
    if (normal)
    {
        QRect rect = normalGeometry();
        // Falls back to the current geometry when Qt has no normal one. The right edge is then
        // built as left + width, because QRect::right() is one less: left 100 and width 800 give
        // 900, not 899.
        if (!rect.isValid())
            rect = geometry();
        *normal = GIntRect(rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height());
    }
    if (showCommand)
    {
        // Minimized is tested first, so a maximized window that has been minimized reports
        // kShowMinimized.
        const Qt::WindowStates state = windowState();
        *showCommand = state & Qt::WindowMinimized   ? kShowMinimized
                       : state & Qt::WindowMaximized ? kShowMaximized
                                                     : kShowNormal;
    }
}

void CWinMainFrame::SetWindowPlacement(const GIntRect& normal, int showCommand)
{
    // Clears only these two flags; others, such as full screen, stay as they are.
    Qt::WindowStates state = windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized);
    // The normal rectangle is set while the window is in its normal state,
    // so that it is the one restored later.
    setWindowState(state);
    // An empty rectangle leaves the present geometry alone, and only the show state is applied.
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
    // Any other show command, kShowNormal included, leaves the window in the state set above.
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

bool gRepollForDevices = false;

void CWinMainFrame::PollForDevices(bool force)
{
    mPollRequests.push_back(force);
    gRepollForDevices = false;
}

void CWinMainFrame::PostMessage(int message)
{
    // The event must come from new, because Qt's queue takes ownership and deletes it after
    // delivery. The call returns at once, and the handler runs later from the event loop.
    QCoreApplication::postEvent(this, new PostedMessage(message));
}

void CWinMainFrame::OnQuitApplication()
{
    // The brain is deleted first, while the frame and its widgets still exist. close() by itself
    // would not end the loop while another window is open, hence the explicit quit().
    if (CWinTarn* app = CWinTarn::GetApp())
        app->DeleteTheApplicationBrain();
    close();
    QCoreApplication::quit();
}

bool CWinMainFrame::event(QEvent* event)
{
    // The registered number belongs to PostedMessage alone, which is what makes the static_cast
    // below valid.
    if (event->type() == PostedMessage::Type())
    {
        if (static_cast<PostedMessage*>(event)->Message() == kQuitApplicationMessage)
            OnQuitApplication();
        // A posted number other than the quit message counts as handled and has no effect.
        return true;
    }
    return QMainWindow::event(event);
}
