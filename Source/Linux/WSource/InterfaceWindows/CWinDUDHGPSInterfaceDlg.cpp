#include "CWinDUDHGPSInterfaceDlg.h"

#include "CWinDialogTemplate.h"
#include "GDUDHGPSInterface.h"
#include "GHelp.h"
#include "WUtils.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>

CWinDUDHGPSInterfaceDlg::CWinDUDHGPSInterfaceDlg() : CWinDUDInterfaceDlg(kTemplateID)
{
    // The labels without ids stand right-aligned beside their readouts.
    for (auto* label : findChildren<QLabel*>())
        if (CWinDialogTemplate::GetControlID(label) == 0)
            label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    OnInitDialog();
}

CWinDUDHGPSInterfaceDlg::~CWinDUDHGPSInterfaceDlg() = default;

// A floating window: the modal base's close without a user is not wanted.
bool CWinDUDHGPSInterfaceDlg::OnInitDialog()
{
    const QImage icon = WUtils::LoadBitmap(kIconID);
    if (!icon.isNull())
        setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    return true;
}

void CWinDUDHGPSInterfaceDlg::UpdateControls()
{
    if (auto* model = dynamic_cast<GDUDHGPSInterface*>(mInterface))
        model->RefreshReadouts();
}

void CWinDUDHGPSInterfaceDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
