/*
 * Builds a two-page sheet over one record: both pages are created and added, each page's panel is
 * attached to the record, and last mLogic is attached to the sheet and both panels.
 */
#include "CWinCalcColumnMultiDlg.h"

#include "CWinCalcColumnDefDlg.h"
#include "CWinColumnOptionsPage.h"
#include "GRememberedSheetPage.h"
#include "SCalcColumnMultiDlgOptions.h"

// options must not be null, since the base's arguments already read it. A new column passes 0, the
// definition page.
CWinCalcColumnMultiDlg::CWinCalcColumnMultiDlg(SCalcColumnMultiDlgOptions* options)
    : CWinOptionsPropertySheet(options->existingColumns ? L"ZUZI_EDIT_CALCULATED_COLUMN" : L"ZUZI_NEW_CALCULATED_COLUMN",
                               options->existingColumns
                                   ? GRememberedSheetPage::Get(GRememberedSheetPage::Kind::CalculatedColumn)
                                   : 0,
                               &mLogic),
      mDefinitionPage(new CWinCalcColumnDefDlg), mOptionsPage(new CWinColumnOptionsPage)
{
    AddPage(mDefinitionPage);
    AddPage(mOptionsPage);
    mDefinitionPage->GetPanel().Attach(mDefinitionPage, options);
    mOptionsPage->GetPanel().Attach(mOptionsPage, &options->displayOptions, options->existingColumns, true);
    mLogic.Attach(this, options, &mDefinitionPage->GetPanel(), &mOptionsPage->GetPanel());
}
