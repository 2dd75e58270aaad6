/*
 * Passes initialisation and page switches to the full-spectrum panel, with no control wired here
 * beyond the mode combo that the base class connects.
 */
#include "CWinDataCollectCollectionPage4.h"

#include "GDataCollectionDialog.h"

CWinDataCollectCollectionPage4::CWinDataCollectCollectionPage4(GDataCollectionDialog* dialog)
    : CWinDataCollectPage(kTemplateID, GDataCollectionDialog::kFullSpectrumSlot,
                          GDataCollectFullSpectrumPanel::kModeComboID, dialog)
{
}

bool CWinDataCollectCollectionPage4::OnInitDialog()
{
    FindSheet("CWinDataCollectCollectionPage4::OnInitDialog");
    CWinSmartPropertyPage::OnInitDialog();
    // The panel gets its record copy before FinishInitDialog enters the page in the dialog's slot
    // table.
    mPanel.Initialize(this, GetDialog()->GetRecordCopy());
    FinishInitDialog();
    return true;
}

bool CWinDataCollectCollectionPage4::OnSetActive()
{
    mPanel.SetControls();
    return true;
}

bool CWinDataCollectCollectionPage4::OnKillActive()
{
    mPanel.GetControls();
    return true;
}
