/*
 * Connects the two end-condition radio buttons to the digital panel and passes the record copy and
 * the page's activation on to it.
 */
#include "CWinDataCollectCollectionPage3.h"

#include "GDataCollectionDialog.h"

#include <QRadioButton>

CWinDataCollectCollectionPage3::CWinDataCollectCollectionPage3(GDataCollectionDialog* dialog)
    : CWinDataCollectPage(kTemplateID, GDataCollectionDialog::kDigitalEventsSlot,
                          GDataCollectionDigitalPanel::kModeComboID, dialog)
{
    // The panel keeps the pair exclusive.
    for (const int id : {GDataCollectionDigitalPanel::kRunForeverID, GDataCollectionDigitalPanel::kEndAfterID})
        if (auto* radio = qobject_cast<QRadioButton*>(GetDlgItem(id)))
        {
            // Without this Qt would uncheck the other radio button of the same parent by itself;
            // with it, a click on the checked button unchecks it, so the final state of both is
            // left to OnEndRadio.
            radio->setAutoExclusive(false);
            connect(radio, &QAbstractButton::clicked, this, [this, id] { mPanel.OnEndRadio(id); });
        }
}

bool CWinDataCollectCollectionPage3::OnInitDialog()
{
    FindSheet("CWinDataCollectCollectionPage3::OnInitDialog");
    CWinSmartPropertyPage::OnInitDialog();
    mPanel.Initialize(this, GetDialog()->GetRecordCopy());
    FinishInitDialog();
    return true;
}

bool CWinDataCollectCollectionPage3::OnSetActive()
{
    mPanel.SetControls();
    return true;
}

bool CWinDataCollectCollectionPage3::OnKillActive()
{
    mPanel.GetControls();
    return true;
}
