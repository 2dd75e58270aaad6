#include "CWinDUDMiniGCInterfaceDlg.h"

#include "GUtils.h"
#include "WUtils.h"
#include "ZIVAMiniGCInterface.h"

#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>

CWinDUDMiniGCInterfaceDlg::CWinDUDMiniGCInterfaceDlg() : CWinDUDInterfaceDlg(kTemplateID)
{
    OnInitDialog();
}

CWinDUDMiniGCInterfaceDlg::~CWinDUDMiniGCInterfaceDlg() = default;

// A floating window: the modal base's close without a user is not wanted.
bool CWinDUDMiniGCInterfaceDlg::OnInitDialog()
{
    const QImage icon = WUtils::LoadBitmap(kIconID);
    if (!icon.isNull())
        setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    if (auto* picture = qobject_cast<QLabel*>(GetDlgItem(kPictureID)))
    {
        picture->setAlignment(Qt::AlignCenter);
        picture->setPixmap(QPixmap::fromImage(WUtils::LoadBitmap(kPictureID)));
    }
    return true;
}

ZIVAMiniGCInterface* CWinDUDMiniGCInterfaceDlg::GetMiniGCInterface() const
{
    auto* model = dynamic_cast<ZIVAMiniGCInterface*>(mInterface);
    GUtils::Assert(model != nullptr, __FILE__, "CWinDUDMiniGCInterfaceDlg::GetMiniGCInterface", __LINE__);
    return model;
}

void CWinDUDMiniGCInterfaceDlg::OnHelp()
{
    if (ZIVAMiniGCInterface* model = GetMiniGCInterface())
        model->ShowHelp();
}
