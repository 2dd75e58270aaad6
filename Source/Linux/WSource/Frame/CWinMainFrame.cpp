#include "CWinMainFrame.h"

#include "CWinCollectionToolbar.h"
#include "CWinDataBrowserDlg.h"
#include "CWinStandardToolbar.h"
#include "CWinTarn.h"
#include "CWinToolTipWnd.h"
#include "GApplicationBrain.h"
#include "GDocument.h"
#include "GDynamicMenus.h"
#include "GMenuXMLException.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIText.h"
#include "GUtils.h"
#include "SMenuAccelerator.h"
#include "SMenuItem.h"
#include "WUtils.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QString>
#include <QToolBar>

#include <algorithm>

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

CWinMainFrame::CWinMainFrame(QWidget* parent) : QMainWindow(parent), mToolTip(new CWinToolTipWnd)
{
    // The tip's points are the frame's client coordinates; the frame owns it.
    mToolTip->Create(this);
    MakePolledFamilies();
    // The focus coming to the frame's window from elsewhere.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget* old, QWidget* now)
            {
                if (now && now->window() == this && (!old || old->window() != this))
                    OnSetFocus(old);
            });
}

CWinMainFrame::~CWinMainFrame()
{
    WatchDeviceChanges(false);
    // The submenus go before the menus that show them; their items leave
    // those menus with them.
    mInsertCharacterSubMenus.clear();
    mUnitsSubMenus.clear();
    mSubMenus.clear();
    mMenuModel.reset();
    mRememberedColumnIDs.clear();
}

// The first page-choice command.
constexpr int kFirstPageCommand = 5658;

void CWinMainFrame::SetDynamicMenuPopup(QMenu* subMenu, const std::vector<std::wstring>& texts,
                                        int firstCommandID, int commandLimit, const std::vector<bool>& checks)
{
    auto* menu = dynamic_cast<COwnerDrawMenu*>(subMenu);
    if (!menu)
    {
        // A menu without records (made elsewhere) is filled plainly.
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
            if (firstCommandID + static_cast<int>(n) >= commandLimit && target == subMenu)
                target = subMenu->addMenu(QString::fromStdWString(GTextUtils::GetStringByKey(L"ZUZI_MORE")));
            QAction* action = target->addAction(QString::fromStdWString(texts[n]));
            action->setData(firstCommandID);
            action->setProperty(kDynamicIndexProperty, static_cast<int>(n));
            const bool checked = n < checks.size() && checks[n];
            action->setCheckable(checked);
            action->setChecked(checked);
        }
        return;
    }
    // The new items come after the old ones, which then go.
    const int previous = menu->GetMenuItemCount();
    if (texts.empty())
    {
        const std::wstring none = GTextUtils::GetStringByKey(L"ZUZI_MENU_NO_ITEM");
        menu->AppendMenu(COwnerDrawMenu::MF_OWNERDRAW | COwnerDrawMenu::MF_GRAYED, 0, none.c_str(), std::wstring());
    }
    COwnerDrawMenu* target = menu;
    for (std::size_t n = 0; n < texts.size(); ++n)
    {
        const int commandID = firstCommandID + static_cast<int>(n);
        if (commandID >= commandLimit && target == menu)
        {
            // Made for this menu: it goes when its item is deleted.
            target = new COwnerDrawMenu(menu);
            const std::wstring more = GTextUtils::GetStringByKey(L"ZUZI_MORE");
            menu->AppendMenu(COwnerDrawMenu::MF_POPUP | COwnerDrawMenu::MF_OWNERDRAW, COwnerDrawMenu::Handle(target),
                             more.c_str(), std::wstring());
        }
        const bool checked = n < checks.size() && checks[n];
        target->AppendMenu(COwnerDrawMenu::MF_OWNERDRAW | (checked ? COwnerDrawMenu::MF_CHECKED : 0u),
                           static_cast<std::uintptr_t>(commandID), texts[n].c_str(), std::wstring());
        // The block's own IDs end at the limit, and the IDs after it belong
        // to other commands: every item carries the block's first ID and its
        // place in the list.
        QAction* action = target->GetItemAction(target->GetMenuItemCount() - 1);
        action->setData(firstCommandID);
        action->setProperty(kDynamicIndexProperty, static_cast<int>(n));
    }
    for (int i = 0; i < previous; ++i)
        menu->DeleteMenu(0);
}

void CWinMainFrame::OnMenuCommand(int commandID, int dynamicIndex)
{
    if (commandID == kFirstFontSizeCommand && dynamicIndex >= 0)
    {
        OnFontSize(commandID + dynamicIndex);
        return;
    }
    if (commandID >= kFirstInsertCharacterCommand && commandID <= kLastInsertCharacterCommand)
    {
        OnInsertCharacter(commandID);
        return;
    }
    if (commandID == kFirstPageCommand && dynamicIndex >= 0)
    {
        // The page's right-mouse list holds every page, past the block's
        // own IDs too; switching pages prepares nothing.
        GApplicationBrain* brain = GetAppBrain();
        GDocument* document = brain ? brain->GetDocument() : nullptr;
        if (document && dynamicIndex < document->GetPageCount())
            GMessenger::SendMessage(Msg::kGoToPage, &dynamicIndex);
        return;
    }
    if (dynamicIndex >= 0 && dynamicIndex < kDynamicMenuLimit)
    {
        // A right-mouse list: its names are queried again, not those the
        // menu bar's list showed.
        mListedNames.erase(std::remove_if(mListedNames.begin(), mListedNames.end(),
                                          [commandID](const auto& entry) { return entry.first == commandID; }),
                           mListedNames.end());
        commandID += dynamicIndex;
    }
    OnCommand(commandID);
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

void CWinMainFrame::AddLiveReadoutBar(int) {}

void CWinMainFrame::RemoveLiveReadoutBar(int) {}

void CWinMainFrame::PostMessage(int message)
{
    QCoreApplication::postEvent(this, new PostedMessage(message));
}

void CWinMainFrame::OnQuitApplication()
{
    if (CWinTarn* app = CWinTarn::GetApp())
        app->DeleteTheApplicationBrain();
    mAcceleratorKeys.clear();
    mAcceleratorTableBuilt = false;
    InstallShortcuts();
    // Asked while the window's close request is handled, the window closes
    // with that request.
    mQuitting = true;
    if (!mInCloseEvent)
    {
        close();
        mQuitting = false;
    }
    QCoreApplication::quit();
}

void CWinMainFrame::closeEvent(QCloseEvent* event)
{
    if (mQuitting)
    {
        event->accept();
        return;
    }
    // The document decides; the window goes with the quit message.
    mInCloseEvent = true;
    OnClose();
    mInCloseEvent = false;
    if (mQuitting)
    {
        mQuitting = false;
        event->accept();
    }
    else
        event->ignore();
}

void CWinMainFrame::OnClose()
{
    PrepareForCommand(true);
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    if (!document)
    {
        OnQuitApplication();
        return;
    }
    // Refused while a device takes new firmware; a modified document is
    // offered for saving, and Cancel keeps it.
    if (document->SaveModified())
        brain->Message(Msg::kQuit, nullptr);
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
