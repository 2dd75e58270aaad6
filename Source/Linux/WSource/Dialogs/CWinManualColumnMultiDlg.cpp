/*
 * Assembles the sheet from its pages, attaches each page's panel to its part of the one shared
 * record, and then hands the panels to the sheet's logic. The record is read even while the base
 * class is built, so it must not be null.
 */
#include "CWinManualColumnMultiDlg.h"

#include "CWinColumnOptionsPage.h"
#include "CWinDataSetsPage.h"
#include "CWinManualColumnDefDlg.h"
#include "GRememberedSheetPage.h"
#include "SColumnOptions.h"

CWinManualColumnMultiDlg::CWinManualColumnMultiDlg(SColumnOptions* options)
    : CWinOptionsPropertySheet(options->existingColumns ? L"ZUZI_EDIT_MANUAL_COLUMN" : L"ZUZI_NEW_MANUAL_COLUMN",
                               options->existingColumns
                                   ? GRememberedSheetPage::Get(GRememberedSheetPage::Kind::ManualColumn)
                                   : 0,
                               &mLogic),
      mDefinitionPage(new CWinManualColumnDefDlg), mOptionsPage(new CWinColumnOptionsPage)
{
    AddPage(mDefinitionPage);
    AddPage(mOptionsPage);
    mDefinitionPage->GetPanel().Attach(mDefinitionPage, options);
    mOptionsPage->GetPanel().Attach(mOptionsPage, &options->displayOptions, options->existingColumns, false);
    if (!options->existingColumns)
    {
        mDataSetsPage = new CWinDataSetsPage;
        AddPage(mDataSetsPage);
        mDataSetsPage->GetPanel().Attach(mDataSetsPage, &options->destination, &options->displayOptions);
    }
    // This comes last because the logic needs the panels already attached; the data sets panel is
    // null when existing columns are edited.
    mLogic.Initialize(this, options, &mDefinitionPage->GetPanel(), &mOptionsPage->GetPanel(),
                      mDataSetsPage ? &mDataSetsPage->GetPanel() : nullptr);
}
