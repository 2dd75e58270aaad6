/*
 * Ties the page dialog's controls to its portable logic, one handler per control.
 */
#include "CWinAddNewPageDlg.h"

#include <QAbstractButton>

// Qt treats radio buttons with the same parent as one exclusive group, so choosing the Before
// button would clear the Blank one. Exclusion is therefore switched off, which leaves clearing the
// others to the logic's handlers.
CWinAddNewPageDlg::CWinAddNewPageDlg(SAddNewPageDlgOptions* options, int templateID)
    : CWinPageDlgBase(templateID, options)
{
    // The logic keeps its two radio groups apart itself.
    for (int id : {Logic::kBlankID, Logic::kNewDataSetID, Logic::kCopyID, Logic::kBeforeID, Logic::kAfterID})
        if (auto* radio = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            radio->setAutoExclusive(false);
    OnClicked(Logic::kBlankID, [this] { mLogic.OnBlankPage(); });
    OnClicked(Logic::kNewDataSetID, [this] { mLogic.OnNewDataSetAndGraph(); });
    OnClicked(Logic::kCopyID, [this] { mLogic.OnCopyCurrentPage(); });
    OnClicked(Logic::kBeforeID, [this] { mLogic.OnInsertBefore(); });
    OnClicked(Logic::kAfterID, [this] { mLogic.OnInsertAfter(); });
    OnClicked(Logic::kGraphPaperID, [this] { mLogic.UpdateGraphPaperControls(); });
    OnClicked(Logic::kShowInfoID, [this] { mLogic.OnDisplayPageInfo(); });
}
