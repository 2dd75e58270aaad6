/*
 * Ties a dialog's lifetime to the application's stack of dialog ids: the constructor pushes and
 * the destructor pops. The pop names no id, so nested dialogs have to be destroyed in the reverse
 * order of their creation.
 */
#include "CWinSmartDialog.h"

#include "CWinTarn.h"
#include "GUtils.h"

#include <QTimer>
#include <QVariant>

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
    // The close is queued, because calling done before exec would not end the loop that exec then
    // starts; the timer fires inside that loop.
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

namespace
{
// The dynamic property that carries a control's id.
constexpr const char* kControlIDProperty = "dunmarControlID";
} // namespace

QWidget* CWinSmartDialog::GetControl(int controlID) const
{
    for (QWidget* child : findChildren<QWidget*>())
    {
        const QVariant id = child->property(kControlIDProperty);
        // Without the isValid test, children that carry no id would read as 0 and match a search
        // for id 0.
        if (id.isValid() && id.toInt() == controlID)
            return child;
    }
    return nullptr;
}

void CWinSmartDialog::SetControlID(QWidget* control, int controlID)
{
    if (control)
        control->setProperty(kControlIDProperty, controlID);
}
