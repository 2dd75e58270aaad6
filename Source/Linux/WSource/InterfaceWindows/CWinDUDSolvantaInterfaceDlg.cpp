#include "CWinDUDSolvantaInterfaceDlg.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ZIVABrain.h"
#include "ZIVASolvantaBaseSource.h"
#include "ZIVASolvantaInterface.h"

#include <QAbstractButton>
#include <QLabel>

namespace
{
const int kBuiltInControls[] = {ZIVASolvantaInterface::kTemperatureCheckID,
                                ZIVASolvantaInterface::kTemperatureConfigureID,
                                ZIVASolvantaInterface::kMicrophoneCheckID,
                                ZIVASolvantaInterface::kMicrophoneConfigureID};
} // namespace

CWinDUDSolvantaInterfaceDlg::CWinDUDSolvantaInterfaceDlg(int templateID) : CWinDUDInterfaceDlg(templateID)
{
    for (const int id : {kVersionTextID, ZIVASolvantaInterface::kLibraryVersionID})
        if (auto* text = qobject_cast<QLabel*>(GetDlgItem(id)))
        {
            text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            text->setWordWrap(true);
        }
    // The compact layout has no microphone and no generator buttons: their
    // handlers are never connected there.
    const struct
    {
        int id;
        void (CWinDUDSolvantaInterfaceDlg::*handler)();
    } clicks[] = {
        {ZIVASolvantaInterface::kTemperatureCheckID, &CWinDUDSolvantaInterfaceDlg::OnBuiltInTemperature},
        {ZIVASolvantaInterface::kMicrophoneCheckID, &CWinDUDSolvantaInterfaceDlg::OnBuiltInMicrophone},
        {ZIVASolvantaInterface::kFunctionGeneratorID, &CWinDUDSolvantaInterfaceDlg::OnFunctionGenerator},
        {ZIVASolvantaInterface::kPowerAmplifierID, &CWinDUDSolvantaInterfaceDlg::OnPowerAmp},
    };
    for (const auto& click : clicks)
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(click.id)))
            connect(button, &QAbstractButton::clicked, this, [this, handler = click.handler] { (this->*handler)(); });
    const struct
    {
        int id;
        int channel;
    } configures[] = {
        {ZIVASolvantaInterface::kTemperatureConfigureID, ZIVASolvantaBaseSource::kTemperatureChannel},
        {ZIVASolvantaInterface::kMicrophoneConfigureID, ZIVASolvantaBaseSource::kMicrophoneChannel},
    };
    for (const auto& configure : configures)
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(configure.id)))
            connect(button, &QAbstractButton::clicked, this,
                    [this, id = configure.id, channel = configure.channel] { DoConfigure(channel, id); });
    OnInitDialog();
}

CWinDUDSolvantaInterfaceDlg::~CWinDUDSolvantaInterfaceDlg() = default;

// A floating window: the modal base's close without a user is not wanted.
// The device picture waits for the first InitDUDControls, which knows the
// unit.
bool CWinDUDSolvantaInterfaceDlg::OnInitDialog()
{
    InitSiteControls(kSiteCount, true);
    mSetUpDone = false;
    return false;
}

ZIVASolvantaInterface* CWinDUDSolvantaInterfaceDlg::GetSolvantaInterface() const
{
    auto* model = dynamic_cast<ZIVASolvantaInterface*>(mInterface);
    GUtils::Assert(model != nullptr, __FILE__, "CWinDUDSolvantaInterfaceDlg::GetSolvantaInterface", __LINE__);
    return model;
}

ZIVASolvantaBaseSource* CWinDUDSolvantaInterfaceDlg::GetSolvantaSource() const
{
    if (!GUtils::Assert(mInterface != nullptr, __FILE__, "CWinDUDSolvantaInterfaceDlg::GetSolvantaSource",
                        __LINE__))
        return nullptr;
    auto* source =
        dynamic_cast<ZIVASolvantaBaseSource*>(GStdObject::GetObjectPtrFromID(mInterface->GetSourceID()));
    GUtils::Assert(source != nullptr, __FILE__, "CWinDUDSolvantaInterfaceDlg::GetSolvantaSource", __LINE__);
    return source;
}

void CWinDUDSolvantaInterfaceDlg::ShowFloatingWindow()
{
    mRefreshVersion = true;
    CWinDUDInterfaceDlg::ShowFloatingWindow();
}

void CWinDUDSolvantaInterfaceDlg::InitDUDControls()
{
    if (!mSetUpDone)
    {
        ZIVASolvantaBaseSource* source = GetSolvantaSource();
        if (!source)
            return;
        if (source->GetType() == kHandheldType)
            GetDeviceBitmap().LoadDIBResource(kHandheldBitmapID);
        else
        {
            GetDeviceBitmap().LoadDIBResource(kMiniBitmapID);
            GDialogs::OSShowControl(this, kInternalSensorsGroupID, false);
        }
        mSetUpDone = true;
        update();
    }
    if (GetAppBrain() && GetDUDBrain(false))
        SetSiteSourceIDs();
}

void CWinDUDSolvantaInterfaceDlg::UpdateControls()
{
    if (!GetAppBrain() || !GetDUDBrain(false))
        return;
    ZIVASolvantaBaseSource* source = GetSolvantaSource();
    ZIVASolvantaInterface* model = GetSolvantaInterface();
    if (!source || !model)
        return;
    UpdateSiteControls(false);
    if (mRefreshVersion)
    {
        GDialogs::OSSetControlText(this, kVersionTextID, model->GetVersionInfo(true));
        mRefreshVersion = false;
    }
    GDialogs::OSSetControlText(
        this, ZIVASolvantaInterface::kLibraryVersionID,
        GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_ABOUT_SOLVANTA_RKIO_VERSION"),
                               GTextUtils::GetStringByKey(L"ZUZI_ABOUT_SOLVANTA_RKIO_VERSION_SUB"),
                               ZIVASolvantaBaseSource::GetRKIOLibraryVersion()));
    model->UpdateControls();
    // The built-in sensors stay as they are while a collection runs.
    if (GetDUDBrain(false)->IsCollecting())
        for (const int id : kBuiltInControls)
            GDialogs::OSEnableControl(this, id, false);
    GDialogs::OSShowControl(this, kCH4SiteButtonID, source->GetNumAnalogChannels() > 3);
}

bool CWinDUDSolvantaInterfaceDlg::RefusedWhileCollecting()
{
    const ZIVABrain* controller = GetAppBrain() ? GetDUDBrain(false) : nullptr;
    if (!controller || !controller->IsCollecting())
        return false;
    // The click already changed the box: the refresh puts it back.
    UpdateControls();
    return true;
}

void CWinDUDSolvantaInterfaceDlg::OnBuiltInTemperature()
{
    if (ZIVASolvantaInterface* model = GetSolvantaInterface(); model && !RefusedWhileCollecting())
        model->OnBuiltInTemperature();
}

void CWinDUDSolvantaInterfaceDlg::OnBuiltInMicrophone()
{
    if (ZIVASolvantaInterface* model = GetSolvantaInterface(); model && !RefusedWhileCollecting())
        model->OnBuiltInMicrophone();
}

void CWinDUDSolvantaInterfaceDlg::OnFunctionGenerator()
{
    if (ZIVASolvantaInterface* model = GetSolvantaInterface())
        model->OnFGENButton();
}

void CWinDUDSolvantaInterfaceDlg::OnPowerAmp()
{
    if (ZIVASolvantaInterface* model = GetSolvantaInterface())
        model->OnPAMPButton();
}

void CWinDUDSolvantaInterfaceDlg::OnHelp()
{
    const ZIVASolvantaBaseSource* source = GetSolvantaSource();
    GHelp::OSDisplayHTMLHelpPage(source && source->GetType() == kHandheldType ? kHandheldHelpTopic
                                                                              : kMiniHelpTopic);
}
