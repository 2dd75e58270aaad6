// The application's main window: it holds the view that hosts the current
// page (its active view), shows the document in its caption, keeps its
// placement and ends the program when it handles the private quit message.
#pragma once

#include "CWinChildView.h"
#include "CWinTarnDoc.h"
#include "GIntRect.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

class CWinToolTipWnd;
class GDynamicMenus;
class QKeyEvent;
class QMenu;

class CWinMainFrame : public QMainWindow
{
public:
    // The show states of a placement.
    enum
    {
        kShowNormal = 1,
        kShowMinimized = 2,
        kShowMaximized = 3
    };
    // The private message that deletes the application brain and ends the
    // message loop; the brain posts it when it quits.
    static constexpr int kQuitApplicationMessage = 1147;

    explicit CWinMainFrame(QWidget* parent = nullptr);
    ~CWinMainFrame() override;

    // Null when the frame has no view, also once its view is gone.
    CWinChildView* GetActiveView() const { return mActiveView.data(); }
    void SetActiveView(CWinChildView* view) { mActiveView = view; }

    // The document whose title the caption shows; one for the frame's life.
    CWinTarnDoc* GetActiveDocument() { return &mDocument; }

    // The caption.
    void SetWindowText(const std::wstring& text);
    std::wstring GetWindowText() const;

    // The normal (restored) rectangle in screen pixels and the show state.
    // A hidden frame keeps the state for when it is shown.
    void GetWindowPlacement(GIntRect* normal, int* showCommand) const;
    void SetWindowPlacement(const GIntRect& normal, int showCommand);

    // --- Toolbars and the live-readouts bar (their buttons and readouts
    // come with the shell) ---
    // Each toolbar brings its buttons up to date, then the readouts.
    void RefreshToolbars();
    // Makes the toolbars that are missing, lays the bar out and has the
    // document fit its page objects to the window.
    void RebuildToolbars();
    // The live-readouts bar gives a connected source its readout slot, and
    // frees the slots of a disconnected one.
    void AddSourceReadouts(int sourceID);
    void RemoveSourceReadouts(int sourceID);

    // --- Right-mouse menus ---
    // A new popup menu (the caller's to delete) of the right-mouse menu whose
    // key text is menuKey, filled from the menu description: each item's
    // action carries its command ID as data, each submenu is titled and named
    // by its key text. Null when the description has no such menu.
    QMenu* BuildPopupMenu(const std::wstring& menuKey);
    // The submenu titled subMenuKey inside the menu, searched depth first;
    // null when there is none. menuKey names the menu itself and is not
    // searched for.
    static QMenu* GetSubMenuByKey(QMenu* menu, const std::wstring& menuKey, const std::wstring& subMenuKey);
    // Replaces the submenu's items with one item per text, the n-th with the
    // command ID firstCommandID + n and checked when checks[n] is set. Items
    // from commandLimit on go into a further submenu titled ZUZI_MORE; an
    // empty list gives the one disabled item ZUZI_MENU_NO_ITEM. Each item's
    // action carries firstCommandID as data and its place in the list as the
    // property kDynamicIndexProperty, as IDs past the limit are others'.
    static void SetDynamicMenuPopup(QMenu* subMenu, const std::vector<std::wstring>& texts,
                                    int firstCommandID, int commandLimit, const std::vector<bool>& checks);
    static constexpr const char* kDynamicIndexProperty = "dynamicIndex";
    // A command chosen in a popup menu, with the item's place for the items
    // of a dynamic list (-1 for others). The page-choice list (5658) shows
    // the chosen page; the other commands reach the program through the
    // menu dispatch of the shell.
    void OnMenuCommand(int commandID, int dynamicIndex);
    // Runs the command of the frame's accelerator that the key stands for;
    // true when it did (floating windows offer their keys here first).
    virtual bool TranslateFrameAccelerators(QKeyEvent* event);
    // The menu description, read on first use; null when it cannot be read.
    GDynamicMenus* GetMenuModel();

    // The application's tooltip window, made with the frame.
    CWinToolTipWnd* GetToolTipWnd() const { return mToolTip; }

    // Looks for interfaces plugged in or removed since the last poll; without
    // force nothing happens within 500 ms of the last one. Clears the
    // re-poll request. Until the device families can be polled, each
    // request is only kept (its force flag), in order.
    void PollForDevices(bool force);
    const std::vector<bool>& GetPollRequests() const { return mPollRequests; }

    // Queues the message for the frame's event loop.
    void PostMessage(int message);
    // The handler of kQuitApplicationMessage: deletes the application brain,
    // closes the frame and ends the message loop.
    void OnQuitApplication();

protected:
    bool event(QEvent* event) override;

private:
    QPointer<CWinChildView> mActiveView;
    CWinTarnDoc mDocument;
    CWinToolTipWnd* mToolTip = nullptr;
    std::unique_ptr<GDynamicMenus> mMenuModel;
    bool mMenuModelRead = false;
    std::vector<bool> mPollRequests;
};

// Device enumeration must run again: installations of a device's driver
// were still pending at the last look. Set by the device start-up and the
// poll; the main view's heartbeat polls again while it is set.
extern bool gRepollForDevices;
