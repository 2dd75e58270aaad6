#include "CWinSmartDialog.h"

#include "CWinTarn.h"
#include "GUtils.h"

#include <QTimer>

CWinSmartDialog::CWinSmartDialog(int templateID, QWidget* parent, bool noPause)
    : QDialog(parent), mTemplateID(templateID), mNoPause(noPause)
{
    if (CWinTarn* app = CWinTarn::GetApp())
        app->PushInDialogID(templateID);
}

CWinSmartDialog::~CWinSmartDialog()
{
    if (CWinTarn* app = CWinTarn::GetApp())
        app->PopInDialogID();
}

int CWinSmartDialog::DoModal()
{
    OnInitDialog();
    return exec();
}

bool CWinSmartDialog::OnInitDialog()
{
    CWinTarn* app = CWinTarn::GetApp();
    if (app == nullptr || !app->IsUIEnabled())
        QTimer::singleShot(0, this, [this] { OnCloseWithoutUI(); });
    return true;
}

void CWinSmartDialog::OnCloseWithoutUI()
{
    done(kIDOK);
}

void CWinSmartDialog::reject()
{
    done(kIDCancel);
}
