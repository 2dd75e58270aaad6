// The base of the modal dialogs: while one exists its template id is on the
// application's dialog-id stack (the heartbeat waits), and without user
// interface it closes itself at once with OK.
#pragma once

#include <QDialog>

class CWinSmartDialog : public QDialog
{
public:
    // Results of DoModal, as the dialogs' callers expect them.
    enum : int
    {
        kIDOK = 1,
        kIDCancel = 2
    };

    CWinSmartDialog(int templateID, QWidget* parent, bool noPause);
    ~CWinSmartDialog() override;

    int GetTemplateID() const { return mTemplateID; }
    // The dialog's control with the id (a child widget named by
    // SetControlID); null when there is none.
    QWidget* GetControl(int controlID) const;
    static void SetControlID(QWidget* control, int controlID);
    // Runs the dialog modally and returns its end code.
    int DoModal();

protected:
    // Called when the dialog is about to be shown; the base arranges the close
    // without user interface.
    virtual bool OnInitDialog();
    // Ends the dialog with OK without validating or storing anything.
    void OnCloseWithoutUI();
    // Escape and the window's close end the dialog with Cancel.
    void reject() override;

private:
    int mTemplateID;
    bool mNoPause;
};
