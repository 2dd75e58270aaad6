#include "CWinFloatingDlg.h"

#include "CWinTarn.h"

CWinFloatingDlg::CWinFloatingDlg(int templateID) : CWinSmartDialog(templateID, nullptr, true)
{
    // The smart dialog entered the id on the stack of open dialogs; a
    // floating window takes it off again at once.
    if (CWinTarn* app = CWinTarn::GetApp())
        app->PopInDialogID();
    setWindowFlags(Qt::Tool);
    setModal(false);
}

CWinFloatingDlg::~CWinFloatingDlg()
{
    // The smart dialog's destructor takes an id off the stack: balance it.
    if (CWinTarn* app = CWinTarn::GetApp())
        app->PushInDialogID(GetTemplateID());
}

void CWinFloatingDlg::ShowWindow()
{
    show();
}
