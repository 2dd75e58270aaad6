/*
 * Shows the Garmin receiver's readouts and opens its details. There are two paths to the model:
 * UpdateControls casts the base's mInterface at each refresh, while Details uses mModel, kept from
 * the last InitDUDControls. The set-up of each show also decides whether Details is enabled.
 */
#include "CWinDUDGPSGarminInterfaceDlg.h"

#include "CWinDialogTemplate.h"
#include "GApplicationBrain.h"
#include "GDUDGPSCore.h"
#include "GDUDGPSGarminInterface.h"
#include "GDUDGPSGarminSource.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GUtils.h"
#include "StStopDUDActivity.h"
#include "WUtils.h"
#include "ZIVABrain.h"

#include <QAbstractButton>
#include <QIcon>
#include <QLabel>
#include <QPixmap>

CWinDUDGPSGarminInterfaceDlg::CWinDUDGPSGarminInterfaceDlg() : CWinDUDInterfaceDlg(kTemplateID)
{
    // The labels without ids stand right-aligned beside their readouts; the
    // serial line is centred.
    for (auto* label : findChildren<QLabel*>())
        if (CWinDialogTemplate::GetControlID(label) == 0)
            label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Comes after the loop over the labels, so that the centring would stand even if the loop had
    // touched this line.
    if (auto* serial = qobject_cast<QLabel*>(GetDlgItem(kSerialLineID)))
        serial->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    if (auto* details = qobject_cast<QAbstractButton*>(GetDlgItem(kDetailsButtonID)))
        connect(details, &QAbstractButton::clicked, this, [this] { OnDetails(); });
    // Within this constructor the call reaches this class's own version, which just sets the icon.
    OnInitDialog();
}

CWinDUDGPSGarminInterfaceDlg::~CWinDUDGPSGarminInterfaceDlg() = default;

// A floating window: the modal base's close without a user is not wanted.
bool CWinDUDGPSGarminInterfaceDlg::OnInitDialog()
{
    const QImage icon = WUtils::LoadBitmap(kIconID);
    if (!icon.isNull())
        setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    return true;
}

void CWinDUDGPSGarminInterfaceDlg::InitDUDControls(GDUDGPSGarminInterface* model)
{
    // Kept even when the set-up stops below, so a null model also replaces an earlier one.
    mModel = model;
    if (!GetAppBrain() || !GetDUDBrain(false))
        return;
    // The core may talk to the receiver: the live readouts wait.
    const StStopDUDActivity pause;
    // A missing source and a source of another kind both give null here; the check below then
    // leaves the Details button as it was.
    auto* source =
        dynamic_cast<GDUDGPSGarminSource*>(AssertedSource("CWinDUDGPSGarminInterfaceDlg::InitDUDControls"));
    if (!GUtils::Assert(source != nullptr, __FILE__, "CWinDUDGPSGarminInterfaceDlg::InitDUDControls",
                        __LINE__))
        return;
    // A source without a protocol core disables Details.
    GDialogs::OSEnableControl(this, kDetailsButtonID, source->GPSCore() && source->GPSCore()->HasDetails());
}

void CWinDUDGPSGarminInterfaceDlg::InitDUDControls()
{
    // If the interface is absent or of another kind the cast gives null, and Details then has no
    // model until the next set-up.
    InitDUDControls(dynamic_cast<GDUDGPSGarminInterface*>(mInterface));
}

void CWinDUDGPSGarminInterfaceDlg::UpdateControls()
{
    // No assertion here: a refresh without a fitting model does nothing.
    if (auto* model = dynamic_cast<GDUDGPSGarminInterface*>(mInterface))
        model->RefreshReadouts();
}

void CWinDUDGPSGarminInterfaceDlg::OnDetails()
{
    if (GUtils::Assert(mModel != nullptr, __FILE__, "CWinDUDGPSGarminInterfaceDlg::OnDetails", __LINE__))
        mModel->OnDetails();
}

void CWinDUDGPSGarminInterfaceDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
