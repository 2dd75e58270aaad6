/*
 * Turns clicks on the meter's channel boxes into calls on its model. The constructor connects the
 * boxes, and InitDUDControls stores the model that the clicks are passed to.
 */
#include "CWinDUDWattsUpInterfaceDlg.h"

#include "GApplicationBrain.h"
#include "GHelp.h"
#include "GUtils.h"
#include "StStopDUDActivity.h"
#include "WUtils.h"
#include "ZIVAWattsUpInterface.h"
#include "ZIVAWattsUpSource.h"

#include <QAbstractButton>
#include <QIcon>
#include <QImage>
#include <QPixmap>

CWinDUDWattsUpInterfaceDlg::CWinDUDWattsUpInterfaceDlg() : CWinDUDInterfaceDlg(kTemplateID)
{
    OnInitDialog();
}

CWinDUDWattsUpInterfaceDlg::~CWinDUDWattsUpInterfaceDlg() = default;

// A floating window: the modal base's close without a user is not wanted.
bool CWinDUDWattsUpInterfaceDlg::OnInitDialog()
{
    // Without a bitmap the window keeps the icon it would have anyway.
    const QImage icon = WUtils::LoadBitmap(kIconID);
    if (!icon.isNull())
        setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    // The boxes have consecutive IDs, so box 0 is control 2835 and box 3 is control 2838. The
    // lambda copies the box number, because the loop variable is gone when a click arrives.
    for (int box = 0; box < kChannelBoxCount; ++box)
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(kFirstChannelBoxID + box)))
            connect(button, &QAbstractButton::clicked, this, [this, box] { OnChannelBox(box); });
    return true;
}

void CWinDUDWattsUpInterfaceDlg::InitDUDControls(ZIVAInterface* model)
{
    // Stored before the return below, so clicks reach the model even if the application brain or
    // the controller is missing.
    mWattsUp = dynamic_cast<ZIVAWattsUpInterface*>(model);
    if (!GetAppBrain() || !GetDUDBrain(false))
        return;
    const StStopDUDActivity stopped;
    ZIVASource* source = AssertedSource("CWinDUDWattsUpInterfaceDlg::InitDUDControls");
    GUtils::Assert(dynamic_cast<ZIVAWattsUpSource*>(source) != nullptr, __FILE__,
                   "CWinDUDWattsUpInterfaceDlg::InitDUDControls", __LINE__);
    GUtils::Assert(mWattsUp != nullptr, __FILE__, "CWinDUDWattsUpInterfaceDlg::InitDUDControls", __LINE__);
}

void CWinDUDWattsUpInterfaceDlg::OnChannelBox(int box)
{
    if (mWattsUp)
        mWattsUp->OnChannelBox(box);
}

void CWinDUDWattsUpInterfaceDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
