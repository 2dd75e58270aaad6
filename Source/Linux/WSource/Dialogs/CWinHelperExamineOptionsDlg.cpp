/*
 * Adds just a size list that also takes typed text to the shared base.
 */
#include "CWinHelperExamineOptionsDlg.h"

#include "SGUIHelperFontDlgOptions.h"

CWinHelperExamineOptionsDlg::CWinHelperExamineOptionsDlg(SHelperTextOptions* options)
    : CWinHelperOptionsDlgBase(Logic::kTemplateID, options)
{
    MakeEditable(Logic::kSizeComboID);
}
