/*
 * Forwards the clicks of the wireless sensor's window to its model. The five box handlers meet in
 * OnChannelBox, which looks up the channel and control ids in the model's table. Configure uses
 * the base's menu and so the base's mInterface, while the boxes and Manage Memory use mBrightwing.
 * InitDUDControls therefore has to run before those clicks can do anything.
 */
#include "CWinDUDBrightwingInterfaceDlg.h"

#include "GApplicationBrain.h"
#include "GHelp.h"
#include "GUtils.h"
#include "StStopDUDActivity.h"
#include "WUtils.h"
#include "ZIVABrain.h"
#include "ZIVABrightwingInterface.h"
#include "ZIVABrightwingSource.h"

#include <QAbstractButton>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace
{
// The boxes in the model's table: force, x, y, z, altimeter.
enum Box : int
{
    // These values index ZIVABrightwingInterface::kChannels, so they must follow the order of that
    // table; a row moved there without a change here would switch the wrong sensor.
    kForce = 0,
    kAccX = 1,
    kAccY = 2,
    kAccZ = 3,
    kAltimeter = 4
};
} // namespace

CWinDUDBrightwingInterfaceDlg::CWinDUDBrightwingInterfaceDlg() : CWinDUDInterfaceDlg(kTemplateID)
{
    // Within this constructor the call reaches this class's own OnInitDialog, not one of a further
    // derived class. It connects the buttons, so it must run once per window, or a click would act
    // twice.
    OnInitDialog();
}

CWinDUDBrightwingInterfaceDlg::~CWinDUDBrightwingInterfaceDlg() = default;

// A floating window: the modal base's close without a user is not wanted.
bool CWinDUDBrightwingInterfaceDlg::OnInitDialog()
{
    const QImage icon = WUtils::LoadBitmap(kIconID);
    if (!icon.isNull())
        setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    const auto onClick = [this](int id, auto handler)
    {
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            connect(button, &QAbstractButton::clicked, this, handler);
    };
    onClick(2584, [this] { OnForce(); });
    onClick(2577, [this] { OnAltimeter(); });
    onClick(2574, [this] { OnAccX(); });
    onClick(2575, [this] { OnAccY(); });
    onClick(2576, [this] { OnAccZ(); });
    // The table row is captured by copy, so each handler keeps its own channel and button id.
    for (const ZIVABrightwingInterface::SChannelControls& box : ZIVABrightwingInterface::kChannels)
        onClick(box.configureID, [this, box] { DoConfigure(box.channel, box.configureID); });
    onClick(ZIVABrightwingInterface::kManageMemoryID, [this] { OnExamineMemory(); });
    onClick(ZIVAInterface::kIdentifyButtonID, [this] { OnIdentify(); });
    if (auto* name = qobject_cast<QLabel*>(GetDlgItem(ZIVABrightwingInterface::kNameID)))
        name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return true;
}

void CWinDUDBrightwingInterfaceDlg::InitDUDControls(ZIVABrightwingInterface* model)
{
    // Stored before the early return, so the boxes have their model even when there is no brain or
    // controller yet.
    mBrightwing = model;
    if (!GetAppBrain() || !GetDUDBrain(false))
        return;
    // The pause lasts until this object leaves scope, and so covers the refresh at the end.
    const StStopDUDActivity stopped;
    ZIVASource* source = AssertedSource("CWinDUDBrightwingInterfaceDlg::InitDUDControls");
    GUtils::Assert(dynamic_cast<ZIVABrightwingSource*>(source) != nullptr, __FILE__,
                   "CWinDUDBrightwingInterfaceDlg::InitDUDControls", __LINE__);
    // Unlike the source check above, a failure here ends the set-up, since the refresh needs the
    // model.
    if (!GUtils::Assert(dynamic_cast<ZIVABrightwingInterface*>(mInterface) != nullptr &&
                            mBrightwing != nullptr,
                        __FILE__, "CWinDUDBrightwingInterfaceDlg::InitDUDControls", __LINE__))
        return;
    mBrightwing->RefreshControls();
}

void CWinDUDBrightwingInterfaceDlg::OnChannelBox(int box)
{
    if (!GUtils::Assert(mBrightwing != nullptr, __FILE__, "CWinDUDBrightwingInterfaceDlg::OnChannelBox",
                        __LINE__))
        return;
    // The index is not range-checked; callers pass a Box value. kAltimeter, 4, picks the table's
    // fifth row.
    const ZIVABrightwingInterface::SChannelControls& controls = ZIVABrightwingInterface::kChannels[box];
    mBrightwing->OnChannelBox(controls.channel, controls.boxID, controls.configureID);
}

void CWinDUDBrightwingInterfaceDlg::OnForce()
{
    OnChannelBox(kForce);
}

void CWinDUDBrightwingInterfaceDlg::OnAltimeter()
{
    OnChannelBox(kAltimeter);
}

void CWinDUDBrightwingInterfaceDlg::OnAccX()
{
    OnChannelBox(kAccX);
}

void CWinDUDBrightwingInterfaceDlg::OnAccY()
{
    OnChannelBox(kAccY);
}

void CWinDUDBrightwingInterfaceDlg::OnAccZ()
{
    OnChannelBox(kAccZ);
}

void CWinDUDBrightwingInterfaceDlg::OnExamineMemory()
{
    if (GUtils::Assert(mBrightwing != nullptr, __FILE__, "CWinDUDBrightwingInterfaceDlg::OnExamineMemory",
                       __LINE__))
        mBrightwing->OnManageMemory();
}

void CWinDUDBrightwingInterfaceDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
