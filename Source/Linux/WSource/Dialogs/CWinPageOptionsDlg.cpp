/*
 * Adds the graph-paper and page-information buttons to the connections made by the base class.
 */
#include "CWinPageOptionsDlg.h"

CWinPageOptionsDlg::CWinPageOptionsDlg(SPageInfo* options, int templateID)
    : CWinPageDlgBase(templateID, options)
{
    OnClicked(Logic::kGraphPaperID, [this] { mLogic.OnGraphPaper(); });
    OnClicked(Logic::kShowPageInfoID, [this] { mLogic.OnShowPageInfo(); });
}
