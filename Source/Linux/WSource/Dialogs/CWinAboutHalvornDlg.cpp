/*
 * Shows the scaled logo, connects the buttons to the portable logic and lets that logic set up the
 * controls at start-up. The window closes with OK only if the logic agrees.
 */
#include "CWinAboutHalvornDlg.h"

#include "GTextUtils.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPixmap>

CWinAboutHalvornDlg::CWinAboutHalvornDlg() : CWinSmartDialog(GAboutHalvornDlg::kTemplateID, nullptr, false)
{
    if (auto* logo = qobject_cast<QLabel*>(GetDlgItem(GAboutHalvornDlg::kLogoID)))
    {
        // The picture is fitted into the label without distortion: one of 200 by 100 in a label of
        // 100 by 100 becomes 100 by 50. If it cannot be loaded, the label stays as the template
        // made it.
        const QImage picture = WUtils::LoadBitmap(GAboutHalvornDlg::kLogoID);
        if (!picture.isNull())
            logo->setPixmap(QPixmap::fromImage(
                picture.scaled(logo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (auto* web = qobject_cast<QAbstractButton*>(GetDlgItem(GAboutHalvornDlg::kWebButtonID)))
    {
        web->setText(QString::fromStdWString(GTextUtils::GetStringByKey(L"ZUZI_WWW_HALVORN_COM")));
        connect(web, &QAbstractButton::clicked, this, [this] { mLogic.OnWebButton(); });
    }
}

bool CWinAboutHalvornDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this);
    return true;
}

void CWinAboutHalvornDlg::OnOK()
{
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinAboutHalvornDlg::OnHelp()
{
    mLogic.OnHelp();
}

void CWinAboutHalvornDlg::OnCommand(int commandID)
{
    // Other command ids are ignored.
    if (commandID == GAboutHalvornDlg::kInternationalWebCommand)
        mLogic.OnInternationalWebButton();
}
