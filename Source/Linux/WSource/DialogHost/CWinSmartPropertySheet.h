// The base of the multi-page dialogs. Like the dialog base it ends in-place
// edits, pauses running live readouts and holds the heartbeat while it
// exists (a sheet always counts as dialog id 1), and restarts the readouts
// when it goes. When its first page opens its buttons get their texts and a
// Help button is added on the far side of the button row.
#pragma once

#include <QDialog>
#include <QFont>

#include <string>
#include <vector>

class CWinSmartPropertyPage;
class QPushButton;
class QTabWidget;

class CWinSmartPropertySheet : public QDialog
{
public:
    enum : int
    {
        kIDOK = 1,
        kIDCancel = 2,
        kHelpButtonID = 2153,
        // The id every sheet holds on the dialog-id stack.
        kSheetDialogID = 1
    };

    // parent: not used; the sheet belongs to the main window.
    CWinSmartPropertySheet(const std::wstring& caption, QWidget* parent, int firstPage);
    ~CWinSmartPropertySheet() override;

    // Pages are shown in the order added; the sheet owns them.
    void AddPage(CWinSmartPropertyPage* page);
    // Takes the page out of the sheet without deleting it (the caller
    // does); it is forgotten as opened. Null for no such page.
    CWinSmartPropertyPage* RemovePage(int index);
    // The tab control that holds the pages.
    QTabWidget* GetTabControl() const { return mPages; }
    int GetPageCount() const;
    CWinSmartPropertyPage* GetPage(int index) const;
    CWinSmartPropertyPage* GetActivePage() const;
    bool SetActivePage(int index);
    // Lays the sheet out, opens the first page and runs the sheet modally:
    // OK (or the close without user interface) or Cancel.
    int DoModal();
    // Ends the sheet's modal run with the code.
    void EndDialog(int code);

    // The sheet's button with the id (OK, Cancel, Help); null when there is none.
    QPushButton* GetButton(int controlID) const;
    // Removes a button of the row, as a sheet without it.
    void RemoveButton(int controlID);
    bool AreLiveReadoutsPaused() const { return mLiveReadoutsPaused; }

    // Once per sheet, from every page's initialisation: OK and Cancel get
    // their texts and the Help button is made, 4 button widths from Cancel
    // on the far side of the row (a fixed place without Cancel).
    void LocalizeButtons();
    const QFont& GetButtonFont() const { return mButtonFont; }
    QPushButton* GetHelpButton() const { return mHelpButton; }

    // The Help button; every sheet answers it.
    virtual void OnHelp() = 0;

protected:
    // OK: the active page may refuse to be left; then every opened page
    // stores its values and the sheet ends with OK.
    virtual void OnOK();
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    // Places the pages and the button row (mirrored in right-to-left layout).
    void LayOut();
    // Initialises the page the first time it shows.
    void OpenPage(int index);
    // The tab changed: the page left may refuse (the tab goes back), the
    // page shown is initialised once and activated every other time.
    void PageChanged(int index);

    QTabWidget* mPages;
    QPushButton* mHelpButton = nullptr;
    QFont mButtonFont;
    bool mLiveReadoutsPaused = false;
    int mFirstPage;
    // The page shown last; -1 before the first shows.
    int mCurrent = -1;
    std::vector<CWinSmartPropertyPage*> mOpenedPages;
};
