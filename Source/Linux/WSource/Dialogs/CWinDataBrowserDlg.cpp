/*
 * Runs a floating window with six icon buttons over a list of data objects. The constructor swaps
 * in the buttons, connects them and calls OnInitDialog itself, which adds the icons and the list
 * and sets mInitialized. The commands that create or delete go out through GMessenger, after
 * pending messages are delivered and the matching menu item is found enabled. The list is refilled
 * from the children of the data world, while expansion and selection travel as vectors of object
 * IDs. Closing the window only asks for it to be hidden.
 */
#include "CWinDataBrowserDlg.h"

#include "CWinSmartIconButton.h"
#include "CWinSmartRichEdit.h"
#include "GApplicationBrain.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDynamicMenus.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "WUtils.h"

#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPixmap>
#include <QResizeEvent>

namespace
{
constexpr int kDataWorldID = 6;
constexpr int kDataBrowserID = 8;
constexpr int kWindowIconID = 6056;

// One row per button. The position in kButtons is also the index into mButtons, so a row added or
// moved changes both, and the loops over six entries have to match.
struct ButtonSpec
{
    int controlID;
    int iconID;
    const wchar_t* tipKey;
};
// In the order the window keeps its buttons.
constexpr ButtonSpec kButtons[6] = {
    {CWinDataBrowserDlg::kNewDataSetID, 6119, L"ZUZI_DB_NEW_DATASET"},
    {CWinDataBrowserDlg::kNewManualColumnID, 6121, L"ZUZI_DB_NEW_MANUAL_COLUMN"},
    {CWinDataBrowserDlg::kNewCalculatedColumnID, 6120, L"ZUZI_DB_NEW_CALCULATED_COLUMN"},
    {CWinDataBrowserDlg::kDeleteID, 6117, L"ZUZI_DB_DELETE"},
    {CWinDataBrowserDlg::kExpandCollapseID, 6118, L"ZUZI_DB_EXPAND_COLLAPSE"},
    {CWinDataBrowserDlg::kSelectSameNameID, 6122, L"ZUZI_DB_SELECT_SAME_NAME"},
};

// Keeps the IDs that still name an object, in their order. If 40 has been deleted, {12, 40, 41}
// becomes {12, 41}, so a saved selection doesn't refer to objects that are gone.
std::vector<std::int32_t> Registered(const std::vector<int>& ids)
{
    std::vector<std::int32_t> registered;
    for (int id : ids)
        if (GStdObject::GetObjectPtrFromID(id))
            registered.push_back(id);
    return registered;
}

// Asks the application brain for the data world first and falls back to the world's fixed ID,
// which also works when there is no brain yet. With neither, the result is an empty vector and the
// list shows no data sets.
std::vector<int> DataSetIDsOfWorld()
{
    GApplicationBrain* brain = GetAppBrain();
    GStdObject* world = brain ? brain->GetDataWorld() : nullptr;
    if (!world)
        world = GStdObject::GetObjectPtrFromID(kDataWorldID);
    return world ? world->GetChildIDVector() : std::vector<int>();
}
} // namespace

CWinDataBrowserDlg::CWinDataBrowserDlg() : CWinFloatingDlg(kTemplateID)
{
    if (windowTitle().isEmpty())
        setWindowTitle(QStringLiteral("Data Browser"));
    // Without tracking, Qt sends move events only while a mouse button is held, and a plain move
    // could not hide the tip.
    setMouseTracking(true);
    for (int i = 0; i < 6; ++i)
    {
        const ButtonSpec& spec = kButtons[i];
        QWidget* item = GetDlgItem(spec.controlID);
        if (!item)
            continue;
        auto* button = new CWinSmartIconButton(this);
        // The template text gives the button its Alt mnemonic; the face shows
        // only the icon.
        const QString mnemonicText = qobject_cast<QAbstractButton*>(item)
                                         ? qobject_cast<QAbstractButton*>(item)->text()
                                         : QString();
        // The old item's text was read above because the item is replaced here.
        WUtils::SubclassDialogItem(this, spec.controlID, button);
        button->setText(QString());
        // Has to follow setText, which resets the shortcut from the new text and would leave none.
        // A template text of "&Delete" gives Alt+D here.
        button->setShortcut(QKeySequence::mnemonic(mnemonicText));
        // Tab can reach the button, but a click doesn't move the keyboard focus to it.
        button->setFocusPolicy(Qt::TabFocus);
        button->mToolTipStringIndex = static_cast<int>(GTextUtils::GetStringIndexByKey(spec.tipKey));
        mButtons[i] = button;
    }
    connect(GetButton(kNewDataSetID), &QAbstractButton::clicked, this, [this] { OnNewDataSet(); });
    connect(GetButton(kNewManualColumnID), &QAbstractButton::clicked, this, [this] { OnNewManualColumn(); });
    connect(GetButton(kNewCalculatedColumnID), &QAbstractButton::clicked, this, [this] { OnNewCalculatedColumn(); });
    connect(GetButton(kDeleteID), &QAbstractButton::clicked, this, [this] { OnDelete(); });
    connect(GetButton(kExpandCollapseID), &QAbstractButton::clicked, this, [this] { OnExpandCollapse(); });
    connect(GetButton(kSelectSameNameID), &QAbstractButton::clicked, this, [this] { OnSelectSameName(); });
    mToolTip.Create(this);
    // The window is made at once, hidden; its initialisation follows.
    OnInitDialog();
}

CWinDataBrowserDlg::~CWinDataBrowserDlg() = default;

// Looks the ID up in kButtons and returns the button at the same index, or null for an ID that
// isn't in the table.
CWinSmartIconButton* CWinDataBrowserDlg::GetButton(int controlID) const
{
    for (int i = 0; i < 6; ++i)
        if (kButtons[i].controlID == controlID)
            return mButtons[i];
    return nullptr;
}

bool CWinDataBrowserDlg::OnInitDialog()
{
    for (int i = 0; i < 6; ++i)
    {
        // Assert hands the condition back, so a missing button is reported and its icon skipped
        // while the others are still set up.
        if (!GUtils::Assert(mButtons[i] != nullptr, __FILE__, "WinDataBrowserDlg::OnInitDialog", __LINE__,
                            L"a button is missing"))
            continue;
        const QImage icon = WUtils::LoadBitmap(kButtons[i].iconID);
        if (!icon.isNull())
        {
            mButtons[i]->setIcon(QIcon(QPixmap::fromImage(icon)));
            mButtons[i]->setIconSize(icon.size());
        }
    }
    GUtils::Assert(GetDlgItem(kListID) != nullptr, __FILE__, "WinDataBrowserDlg::OnInitDialog", __LINE__,
                   L"the data list is missing");
    // From here on mDataList stands in the window. Its data sets and flags are set before
    // RebuildItems, so the first rows are built with them.
    WUtils::SubclassDialogItem(this, kListID, &mDataList);
    if (GetAppBrain())
        mDataList.SetDataSetIDs(DataSetIDsOfWorld());
    mDataList.mDragEnabled = true;
    mDataList.mBrowserFeatures = true;
    mDataList.RebuildItems();
    const QImage windowIcon = WUtils::LoadBitmap(kWindowIconID);
    if (!windowIcon.isNull())
        setWindowIcon(QIcon(QPixmap::fromImage(windowIcon)));
    // Opens the way for OnSize, which ignores sizes that arrive earlier.
    mInitialized = true;
    return true;
}

// Reloads the data sets, applies the given expansion and selection, rebuilds the rows and then
// enables the buttons to match the menus. With a null selection no new expansion or selection is
// set on the list.
void CWinDataBrowserDlg::UpdateDataBrowser(const SDataBrowserSelection* selection)
{
    if (!GetAppBrain())
        return;
    CWinDBListBox& list = GetDataList();
    list.SetDataSetIDs(DataSetIDsOfWorld());
    if (selection)
    {
        list.SetExpandedIDs(std::vector<int>(selection->expanded.begin(), selection->expanded.end()));
        list.SetSelectedIDs(std::vector<int>(selection->selected.begin(), selection->selected.end()));
    }
    // One rebuild after all three ID lists are set, so the rows are made from a consistent state.
    list.RebuildItems();
    // The same codes are checked again when a button is clicked, so a button and its command
    // follow one rule. Expand and same-name selection aren't in the table and aren't enabled or
    // disabled here.
    const std::pair<int, const wchar_t*> guarded[] = {{kNewDataSetID, L"DSet"},
                                                      {kNewManualColumnID, L"MCol"},
                                                      {kNewCalculatedColumnID, L"CCol"},
                                                      {kDeleteID, L"DelC"}};
    for (const auto& [controlID, code] : guarded)
    {
        CWinSmartIconButton* button = GetButton(controlID);
        if (GUtils::Assert(button != nullptr, __FILE__, "WinDataBrowserDlg::UpdateDataBrowser", __LINE__,
                           L"a button is missing"))
            button->setEnabled(GDynamicMenus::IsMenuItemEnabled(code));
    }
}

// The list may still hold IDs of deleted objects; these are filtered out, so the state can be
// given back to UpdateDataBrowser later.
SDataBrowserSelection CWinDataBrowserDlg::GetSelectionState()
{
    SDataBrowserSelection selection;
    selection.selected = Registered(GetDataList().GetSelectedIDs());
    selection.expanded = Registered(GetDataList().GetExpandedIDs());
    return selection;
}

void CWinDataBrowserDlg::SetSelectionState(const SDataBrowserSelection*) {}

// Lighter than UpdateDataBrowser: it reloads the rows but leaves the buttons' enabled state alone.
void CWinDataBrowserDlg::RefreshList()
{
    GetDataList().SetDataSetIDs(DataSetIDsOfWorld());
    GetDataList().RebuildItems();
}

void CWinDataBrowserDlg::ShowButtonTip(const std::wstring& text, int x, int y)
{
    mTipText = text;
    mTipX = x;
    mTipY = y;
    mToolTip.SetToolTipText(text, x, y);
}

// --- The buttons' commands ---

void CWinDataBrowserDlg::FocusList()
{
    GetDataList().setFocus(Qt::OtherFocusReason);
}

void CWinDataBrowserDlg::OnNewDataSet()
{
    // Pending messages may change what is allowed, so they are delivered before the menu item is
    // checked.
    GMessenger::DeliverAllPendingMessages();
    if (GDynamicMenus::IsMenuItemEnabled(L"DSet"))
    {
        // The receiver reports the new data set through this pointer. It stays null when none was
        // made, and the list is then left as it was.
        GDataSet* created = nullptr;
        GMessenger::SendMessage(Msg::kNewDataSet, &created);
        if (created)
        {
            CWinDBListBox& list = GetDataList();
            list.SetDataSetIDs(DataSetIDsOfWorld());
            std::vector<int> expanded = list.GetExpandedIDs();
            // Adding the new ID to the expanded ones shows the data set open and keeps the others
            // as they were: {12, 15} with a new 20 becomes {12, 15, 20}.
            expanded.push_back(created->GetID());
            list.SetExpandedIDs(expanded);
            list.RebuildItems();
            FocusList();
            GApplicationBrain* brain = GetAppBrain();
            // Sent after the list is up to date, so the window already shows the new data set when
            // others react to the change.
            if (GDataWorld* world = brain ? brain->GetDataWorld() : nullptr)
                world->Broadcast(Msg::kChanged, nullptr);
        }
    }
    FocusList();
}

void CWinDataBrowserDlg::OnNewManualColumn()
{
    GMessenger::DeliverAllPendingMessages();
    // The row list isn't rebuilt here, unlike after a new data set; showing the new column is left
    // to a later update.
    if (GDynamicMenus::IsMenuItemEnabled(L"MCol"))
        GMessenger::SendMessage(Msg::kNewManualColumn, nullptr);
    FocusList();
}

void CWinDataBrowserDlg::OnNewCalculatedColumn()
{
    GMessenger::DeliverAllPendingMessages();
    if (GDynamicMenus::IsMenuItemEnabled(L"CCol"))
        GMessenger::SendMessage(Msg::kNewCalculatedColumn, nullptr);
    FocusList();
}

void CWinDataBrowserDlg::OnDelete()
{
    GMessenger::DeliverAllPendingMessages();
    if (GDynamicMenus::IsMenuItemEnabled(L"DelC"))
    {
        CWinDBListBox& list = GetDataList();
        // The rows would show objects that are going.
        list.mDrawingEnabled = false;
        // A copy, so the receiver works on a vector that doesn't change when the list does.
        std::vector<int> selected = list.GetSelectedIDs();
        GMessenger::SendMessage(Msg::kDeleteDataObjects, &selected);
        // Drawing is turned on again before the rebuild, which replaces the rows of the deleted
        // objects.
        list.mDrawingEnabled = true;
        list.SetDataSetIDs(DataSetIDsOfWorld());
        list.RebuildItems();
    }
    FocusList();
}

void CWinDataBrowserDlg::OnExpandCollapse()
{
    GetDataList().ToggleAllExpanded();
    FocusList();
}

void CWinDataBrowserDlg::OnSelectSameName()
{
    GetDataList().SelectSameNamedObjects();
    FocusList();
}

// --- Keys, closing, size and the mouse ---

bool CWinDataBrowserDlg::PreTranslateMessage(QKeyEvent* event)
{
    if (event->type() == QEvent::KeyPress)
    {
        switch (event->key())
        {
        // Enter and Escape are used up here even when no name is being edited, so they press no
        // button and Escape doesn't close the window.
        case Qt::Key_Return:
        case Qt::Key_Enter:
            GetDataList().EndRename(true);
            return true;
        case Qt::Key_Escape:
            GetDataList().EndRename(false);
            return true;
        case Qt::Key_Delete:
            // Delete inside an open rename edits its text.
            if (GetDataList().GetRenameEditor() && GetDataList().GetRenameEditor()->hasFocus())
                return false;
            // The key takes the same path as the button, including the check of the menu item.
            OnDelete();
            return true;
        default:
            break;
        }
    }
    return CWinFloatingDlg::PreTranslateMessage(event);
}

void CWinDataBrowserDlg::OnCancel()
{
    // An open rename is dropped first, so no editor is left behind in the hidden window.
    GetDataList().EndRename(false);
    GMessenger::SendMessageToObject(kDataBrowserID, Msg::kHideWindow, nullptr);
}

void CWinDataBrowserDlg::reject()
{
    // The base isn't called, so Qt doesn't close the dialog itself; hiding is left to the object
    // that receives the message.
    OnCancel();
}

// Takes the outer size of the window, frame included, so the two margins have to cover the frame
// as well as the space around the list.
void CWinDataBrowserDlg::PlaceList(int width, int height)
{
    GetDataList().setGeometry(kListLeft, kListTop, width - kListWidthMargin, height - kListHeightMargin);
    GetDataList().viewport()->update();
}

void CWinDataBrowserDlg::OnSize(int width, int height)
{
    if (!mInitialized)
        return;
    PlaceList(width, height);
    // The state is read and handed straight back, so a resize rebuilds the rows with the same
    // objects expanded and selected, apart from those deleted meanwhile.
    const SDataBrowserSelection selection = GetSelectionState();
    UpdateDataBrowser(&selection);
}

void CWinDataBrowserDlg::OnMouseMove(const QPoint& point)
{
    // A repeated event at the same point is no movement and leaves a showing tip alone.
    if (point == mLastMousePoint)
        return;
    mToolTip.HideToolTip();
    mLastMousePoint = point;
}

void CWinDataBrowserDlg::resizeEvent(QResizeEvent* event)
{
    CWinFloatingDlg::resizeEvent(event);
    // frameGeometry includes the title bar and borders, as PlaceList expects; the event's own size
    // would leave them out.
    const QRect outer = frameGeometry();
    // The first show delivers the size the window was made with; only the
    // list's place follows from it (the window was sized before it was set up).
    if (!event->oldSize().isValid())
        PlaceList(outer.width(), outer.height());
    else
        OnSize(outer.width(), outer.height());
}

void CWinDataBrowserDlg::mouseMoveEvent(QMouseEvent* event)
{
    // toPoint rounds to whole pixels, so a shift from (10.2, 5.4) to (10.4, 5.1) gives (10, 5)
    // both times and doesn't hide the tip.
    OnMouseMove(event->position().toPoint());
    CWinFloatingDlg::mouseMoveEvent(event);
}
