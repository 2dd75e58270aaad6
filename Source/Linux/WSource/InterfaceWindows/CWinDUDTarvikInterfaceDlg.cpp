/*
 * Shows the state of a Tarvik source and passes the timing switch back to it. The constructor
 * loads the waveform pictures once and hides them; UpdateControls then only chooses which one is
 * visible. The source is looked up afresh in each method that needs it instead of being kept, so
 * the window holds no pointer to it that could go stale.
 */
#include "CWinDUDTarvikInterfaceDlg.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GUtils.h"
#include "StStopDUDActivity.h"
#include "ZIVABrain.h"
#include "ZIVAInterface.h"
#include "ZIVATarvikSource.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace
{
// Gives null, after an assertion, for a null source as well as for one of another kind, so callers
// must test the result. The function argument makes the assertion name the caller and not this
// helper.
ZIVATarvikSource* AsTarvik(ZIVASource* source, const char* function)
{
    auto* tarvik = dynamic_cast<ZIVATarvikSource*>(source);
    GUtils::Assert(tarvik != nullptr, __FILE__, function, __LINE__);
    return tarvik;
}
} // namespace

CWinDUDTarvikInterfaceDlg::CWinDUDTarvikInterfaceDlg(int templateID) : CWinDUDInterfaceDlg(templateID)
{
    // The waveform pictures carry their picture's name as their text.
    for (int kind = 1; kind <= 6; ++kind)
        if (auto* picture = qobject_cast<QLabel*>(GetDlgItem(kWaveformPictureBase + kind)))
        {
            // The label's text has to be read before setPixmap, which replaces the text with the
            // picture. Kind 1 is control 1325 and kind 6 is control 1330.
            const QImage image(QString::fromStdWString(GUtils::OSGetSupportFolder() + L"Bitmaps/") +
                               picture->text() + QStringLiteral(".png"));
            picture->setPixmap(QPixmap::fromImage(image));
            picture->hide();
        }
    if (auto* version = qobject_cast<QLabel*>(GetDlgItem(kVersionTextID)))
        version->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    if (auto* timing = qobject_cast<QAbstractButton*>(GetDlgItem(kEnhancedTimingID)))
        connect(timing, &QAbstractButton::clicked, this, [this] { OnEnhancedTiming(); });
    OnInitDialog();
}

CWinDUDTarvikInterfaceDlg::~CWinDUDTarvikInterfaceDlg() = default;

bool CWinDUDTarvikInterfaceDlg::OnInitDialog()
{
    // A floating window: the modal base's close without a user is not wanted.
    GetDeviceBitmap().LoadDIBResource(kDeviceBitmapID);
    InitSiteControls(kSiteCount, true);
    return false;
}

void CWinDUDTarvikInterfaceDlg::InitDUDControls()
{
    // The application brain is tested first, so the controller is not asked for when there is
    // none.
    ZIVABrain* controller = GetAppBrain() ? GetDUDBrain(false) : nullptr;
    if (!controller)
        return;
    // The pause lasts until the method returns, on the early return below too.
    StStopDUDActivity pause;
    ZIVATarvikSource* tarvik =
        AsTarvik(AssertedSource("CWinDUDTarvikInterfaceDlg::InitDUDControls"), "CWinDUDTarvikInterfaceDlg::InitDUDControls");
    if (!tarvik)
        return;
    // The status is asked for before the switch and the sites are set. A closed device, a running
    // collection or a firmware update skips the request, and the values the source already holds
    // are used.
    if (tarvik->IsDeviceOpen() && !controller->IsCollecting() && !tarvik->IsUpdatingFirmware())
        tarvik->GetStatus();
    GDialogs::OSSetButtonChecked(this, kEnhancedTimingID, tarvik->GetEnhancedTiming());
    SetSiteSourceIDs();
}

void CWinDUDTarvikInterfaceDlg::UpdateControls()
{
    ZIVABrain* controller = GetAppBrain() ? GetDUDBrain(false) : nullptr;
    if (!controller)
        return;
    ZIVATarvikSource* tarvik =
        AsTarvik(AssertedSource("CWinDUDTarvikInterfaceDlg::UpdateControls"), "CWinDUDTarvikInterfaceDlg::UpdateControls");
    if (!tarvik)
        return;
    UpdateSiteControls();

    // Kind 0 hides the label and all six pictures. Kind 3 shows the label and control 1327 and
    // hides the other five, so a change of waveform leaves no old picture behind.
    const int kind = tarvik->GetAnalogOutSettings().waveform;
    GDialogs::OSShowControl(this, kWaveformLabelID, kind != 0);
    for (int picture = 1; picture <= 6; ++picture)
        GDialogs::OSShowControl(this, kWaveformPictureBase + picture, picture == kind);

    const bool enabled = !controller->IsCollecting() && !tarvik->IsUpdatingFirmware();
    GDialogs::OSSetButtonChecked(this, kEnhancedTimingID, tarvik->GetEnhancedTiming());
    GDialogs::OSEnableControl(this, kEnhancedTimingID, enabled);
}

void CWinDUDTarvikInterfaceDlg::OnEnhancedTiming()
{
    ZIVABrain* controller = GetAppBrain() ? GetDUDBrain(false) : nullptr;
    if (!controller || !mInterface)
        return;
    // The switch can be clicked before an interface is stored, hence the test of mInterface above;
    // its source ID is needed to find the source.
    auto* tarvik = dynamic_cast<ZIVATarvikSource*>(controller->GetSourceByID(mInterface->GetSourceID(), false));
    if (!GUtils::Assert(tarvik != nullptr, __FILE__, "CWinDUDTarvikInterfaceDlg::OnEnhancedTiming", __LINE__))
        return;
    bool checked = false;
    GDialogs::OSIsButtonChecked(this, kEnhancedTimingID, &checked);
    tarvik->SetEnhancedTiming(checked);
}

void CWinDUDTarvikInterfaceDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
