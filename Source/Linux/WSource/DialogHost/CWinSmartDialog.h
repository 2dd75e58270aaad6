// The base of the modal dialogs. While one exists, in-place edits are ended,
// running live readouts are paused and its template id is on the
// application's dialog-id stack (the heartbeat waits); when it goes, the
// readouts restart. Without user interface it closes itself at once with OK.
// A dialog whose template the program keeps is built from it.
#pragma once

#include <QDialog>
#include <QPointer>

#include <map>

class QScrollBar;
class QWheelEvent;

class CWinSmartDialog : public QDialog
{
public:
    // Results of DoModal, as the dialogs' callers expect them.
    enum : int
    {
        kIDOK = 1,
        kIDCancel = 2
    };
    // The Help push button of the templates.
    static constexpr int kHelpButtonID = 2153;
    // Key flags of a wheel turn.
    static constexpr unsigned kWheelShift = 0x4;
    static constexpr unsigned kWheelControl = 0x8;
    // Scroll codes given to OnVScroll.
    static constexpr int kLineUp = 0;
    static constexpr int kLineDown = 1;

    CWinSmartDialog(int templateID, QWidget* parent, bool noPause);
    ~CWinSmartDialog() override;

    int GetTemplateID() const { return mTemplateID; }
    // This dialog stopped running live readouts and restarts them when it goes.
    bool AreLiveReadoutsPaused() const { return mLiveReadoutsPaused; }
    // The dialog's control with the id: one of its template, or a child widget
    // named by SetControlID; null when there is none.
    QWidget* GetDlgItem(int controlID) const;
    // The control now answers for the id (a control object put in the
    // place of the template's).
    void ReplaceDlgItem(int controlID, QWidget* control) { mControls[controlID] = control; }
    QWidget* GetControl(int controlID) const { return GetDlgItem(controlID); }
    static void SetControlID(QWidget* control, int controlID);
    // The id a control was given, or 0.
    static int GetControlID(const QWidget* control);
    // Runs the dialog modally and returns its end code.
    int DoModal();

    // Scrolls the list of a dialog by the wheel: the area (the dialog for id
    // 0) must hold the screen point and the scroll bar must exist; Shift or
    // Control leaves the wheel to the window. Each whole notch moves the
    // system's wheel lines (3 when unknown), at most visible rows - 1 but at
    // least one line, through OnVScroll. True when it scrolled.
    bool ScrollOnMouseWheel(int areaID, int scrollBarID, int visibleRows, unsigned keyFlags, int delta, int x,
                            int y);
    // A wheel event of the dialog scrolls the list so; it is accepted when it
    // did, otherwise the window has it.
    void ScrollListOnWheel(QWheelEvent* event, int areaID, int scrollBarID, int visibleRows);
    // A dialog with a scrolled list moves it here; nothing by default.
    virtual void OnVScroll(int code, int position, QScrollBar* scrollBar);
    // The Help button; every concrete dialog answers it.
    virtual void OnHelp() = 0;
    // A command chosen in a popup menu of the dialog (the insert-symbol
    // menus, for one); a dialog routes the command ranges it gave out.
    virtual void OnCommand(int commandID);

    // What every modal window does as it opens: ends in-place edits and,
    // with pause, stops running live readouts, setting *paused when they were
    // running. Then the window's id goes on the dialog-id stack.
    static void BeginModalWindow(int dialogID, bool pause, bool* paused);
    // And as it goes: pops its id and, when it paused them, queues the
    // restart of live readouts (it runs after the window is gone).
    static void EndModalWindow(bool paused);

protected:
    // Called when the dialog is about to be shown; without user interface the
    // base queues the close.
    virtual bool OnInitDialog();
    // The user's moves of the scroll bar with the id reach OnVScroll with
    // their scroll code and the position they asked for.
    void RouteVScroll(int scrollBarID);
    // Ends the dialog with OK without validating or storing anything.
    virtual int OnCloseWithoutUI();
    // Escape and the window's close end the dialog with Cancel.
    void reject() override;
    bool event(QEvent* event) override;

private:
    int mTemplateID;
    bool mLiveReadoutsPaused = false;
    std::map<int, QPointer<QWidget>> mControls;
};
