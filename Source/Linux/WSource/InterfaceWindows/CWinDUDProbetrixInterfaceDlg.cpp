#include "CWinDUDProbetrixInterfaceDlg.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GUtils.h"
#include "StStopDUDActivity.h"
#include "ZIVABrain.h"
#include "ZIVAInterface.h"
#include "ZIVAProbetrixInterface.h"
#include "ZIVAProbetrixSource.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

CWinDUDProbetrixInterfaceDlg::CWinDUDProbetrixInterfaceDlg() : CWinDUDInterfaceDlg(kTemplateID)
{
    // The waveform pictures carry their picture's name as their text.
    for (int waveform = 1; waveform <= 6; ++waveform)
        if (auto* picture = qobject_cast<QLabel*>(GetDlgItem(kWaveformPictureBase + waveform)))
        {
            const QImage image(QString::fromStdWString(GUtils::OSGetSupportFolder() + L"Bitmaps/") +
                               picture->text() + QStringLiteral(".png"));
            picture->setPixmap(QPixmap::fromImage(image));
            picture->hide();
        }
    if (auto* version = qobject_cast<QLabel*>(GetDlgItem(kVersionTextID)))
        version->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    OnInitDialog();
}

CWinDUDProbetrixInterfaceDlg::~CWinDUDProbetrixInterfaceDlg() = default;

// A floating window: the modal base's close without a user is not wanted.
bool CWinDUDProbetrixInterfaceDlg::OnInitDialog()
{
    InitSiteControls(kSiteCount, true);
    return true;
}

void CWinDUDProbetrixInterfaceDlg::InitDUDControls(ZIVAProbetrixInterface* model)
{
    mModel = model;
    if (!GetAppBrain() || !GetDUDBrain(false))
        return;
    const StStopDUDActivity pause;
    ZIVASource* source = AssertedSource("CWinDUDProbetrixInterfaceDlg::InitDUDControls");
    GUtils::Assert(dynamic_cast<ZIVAProbetrixSource*>(source) != nullptr, __FILE__,
                   "CWinDUDProbetrixInterfaceDlg::InitDUDControls", __LINE__);
    SetSiteSourceIDs();
}

void CWinDUDProbetrixInterfaceDlg::InitDUDControls()
{
    InitDUDControls(dynamic_cast<ZIVAProbetrixInterface*>(mInterface));
}

void CWinDUDProbetrixInterfaceDlg::UpdateControls()
{
    // The sites' refresh has checked the source already.
    UpdateSiteControls();
    ZIVABrain* controller = GetAppBrain() ? GetDUDBrain(false) : nullptr;
    ZIVASource* source =
        controller && mInterface ? controller->GetSourceByID(mInterface->GetSourceID(), false) : nullptr;
    const int waveform = source ? source->GetAnalogOutSettings().waveform : 0;
    for (int picture = 1; picture <= 6; ++picture)
        GDialogs::OSShowControl(this, kWaveformPictureBase + picture, picture == waveform);
}

void CWinDUDProbetrixInterfaceDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
