/*
 * Forwards the events of the retrieve dialog to the portable logic object mLogic and closes the
 * dialog with the result. The constructor wires the buttons, OnInitDialog hands the logic this
 * dialog and the borrowed selection record, and OnOK, reject or OnCloseWithoutUI ends it.
 */
#include "CWinGPSGarminRetrieveRemoteDataDlg.h"

#include "SGPSRetrieveSelection.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QRadioButton>

CWinGPSGarminRetrieveRemoteDataDlg::CWinGPSGarminRetrieveRemoteDataDlg(SGPSRetrieveSelection* selection,
                                                                       QWidget* parent)
    : CWinSmartDialog(GGPSGarminRetrieveRemoteDataDlg::kTemplateID, parent, false), mSelection(selection)
{
    using Logic = GGPSGarminRetrieveRemoteDataDlg;
    const auto onClick = [this](int id, auto handler)
    {
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            connect(button, &QAbstractButton::clicked, this, handler);
    };
    onClick(kIDOK, [this] { OnOK(); });
    onClick(kIDCancel, [this] { reject(); });
    onClick(Logic::kHelpButtonID, [this] { OnHelp(); });
    onClick(Logic::kWaypointsID, [this] { mLogic.OnWaypoints(); });
    onClick(Logic::kRoutesID, [this] { mLogic.OnRoutes(); });
    onClick(Logic::kTracksID, [this] { mLogic.OnTracks(); });
    onClick(Logic::kSelectAllID, [this] { mLogic.OnSelectAll(); });
    onClick(Logic::kClearSelectionID, [this] { mLogic.OnClearSelection(); });
    // Both sets use consecutive IDs from their first one, and the check box and radio button of a
    // row report the same number: the fourth of either calls OnItemCheck(3).
    for (const int firstID : {int(Logic::kFirstCheckBoxID), int(Logic::kFirstRadioButtonID)})
        for (int row = 0; row < Logic::kVisibleRows; ++row)
            if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(firstID + row)))
            {
                // The logic alone decides which rows are checked.
                if (auto* radio = qobject_cast<QRadioButton*>(button))
                    radio->setAutoExclusive(false);
                connect(button, &QAbstractButton::clicked, this, [this, row] { mLogic.OnItemCheck(row); });
            }
    RouteVScroll(Logic::kScrollBarID);
}

bool CWinGPSGarminRetrieveRemoteDataDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mSelection);
    return true;
}

// The dialog stays open when the logic's OnOK returns false.
void CWinGPSGarminRetrieveRemoteDataDlg::OnOK()
{
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinGPSGarminRetrieveRemoteDataDlg::OnHelp()
{
    mLogic.OnHelp();
}

void CWinGPSGarminRetrieveRemoteDataDlg::OnVScroll(int code, int position, QScrollBar* scrollBar)
{
    // OnScroll is given no position, so the bar is brought up to date first.
    WUtils::ComputeScrollPosition(code, position, scrollBar);
    mLogic.OnScroll();
}

int CWinGPSGarminRetrieveRemoteDataDlg::OnCloseWithoutUI()
{
    // OK is disabled while nothing is chosen, as the dialog opens: closing
    // with it would hand the source a route or track choice of none.
    mLogic.StoreSelection();
    // Tested after StoreSelection has run; an empty selection, or no record at all, closes as
    // Cancel.
    done(mSelection && !mSelection->selected.empty() ? kIDOK : kIDCancel);
    return 0;
}
