/*
 * Shows one motion detector's sensor in a name line and a value line. UpdateControls works both
 * texts out anew each time, starting from empty strings, so whatever cannot be found clears its
 * line instead of leaving an old reading. The sensor is reached through the source ID and channel
 * held by the site button, which is why InitDUDControls must give the button its source first.
 */
#include "CWinDUDTyndrelInterfaceDlg.h"

#include "CWinSensorSiteButton.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVATyndrelSource.h"

#include <QLabel>

CWinDUDTyndrelInterfaceDlg::CWinDUDTyndrelInterfaceDlg() : CWinDUDInterfaceDlg(kTemplateID)
{
    if (auto* version = qobject_cast<QLabel*>(GetDlgItem(kVersionTextID)))
        version->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    OnInitDialog();
}

CWinDUDTyndrelInterfaceDlg::~CWinDUDTyndrelInterfaceDlg() = default;

// A floating window: the modal base's close without a user is not wanted.
bool CWinDUDTyndrelInterfaceDlg::OnInitDialog()
{
    InitSiteControls(1, false);
    return true;
}

void CWinDUDTyndrelInterfaceDlg::InitDUDControls()
{
    if (!GetAppBrain() || !GetDUDBrain(false))
        return;
    ZIVASource* source = AssertedSource("CWinDUDTyndrelInterfaceDlg::InitDUDControls");
    // A null source or one of another kind ends the setup here, and the site button keeps the
    // source ID it had.
    if (!GUtils::Assert(dynamic_cast<ZIVATyndrelSource*>(source) != nullptr, __FILE__,
                        "CWinDUDTyndrelInterfaceDlg::InitDUDControls", __LINE__))
        return;
    SetSiteSourceIDs();
}

void CWinDUDTyndrelInterfaceDlg::UpdateControls()
{
    CWinSensorSiteButton* button = GetSiteButton(1);
    if (!GUtils::Assert(button != nullptr, __FILE__, "CWinDUDTyndrelInterfaceDlg::UpdateControls", __LINE__))
        return;
    ZIVABrain* controller = GetAppBrain() ? GetDUDBrain(false) : nullptr;
    std::wstring name;
    std::wstring value;
    // Without a controller the sensor counts as absent, and both lines are set to empty text
    // below.
    if (ZIVASensor* sensor =
            controller ? controller->GetSensorForChannelIndex(button->GetSourceID(), button->GetChannel())
                       : nullptr)
    {
        const std::wstring space = GTextUtils::GetStringByKey(L"ZUZI_SPACE");
        name = sensor->GetLongName();
        const std::wstring range = sensor->GetCalibrationRangeDesc();
        // A sensor without a range description gets its plain name, with no empty pair of
        // parentheses after it.
        if (!range.empty())
            name += space + GTextUtils::GetStringByKey(L"ZUZI_LPAREN") + range +
                    GTextUtils::GetStringByKey(L"ZUZI_RPAREN");
        // The reading comes from the sensor's primary column. If the ID leads to no GColumn, the
        // value stays empty while the name is still shown.
        if (auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(sensor->GetPrimaryColumnID())))
            value = column->GetLiveReadoutText() + space + sensor->GetCurrentUnits();
    }
    // The name is shown whether or not readouts run; the value is replaced by empty text when they
    // do not.
    GDialogs::OSSetControlText(this, kSiteNameID, name);
    GDialogs::OSSetControlText(this, kSiteValueID,
                               controller && controller->AreLiveReadoutsRunning() ? value : std::wstring());
    // The site button, Identify and the version line.
    UpdateOneSiteControls();
}

void CWinDUDTyndrelInterfaceDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
