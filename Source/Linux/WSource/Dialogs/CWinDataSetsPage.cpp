/*
 * Gives the page its checked list and leaves the rest to the panel, which sets the controls when
 * the page becomes active and reads them when it loses that state. The list gets its IDs first, at
 * set-up.
 */
#include "CWinDataSetsPage.h"

#include "CWinDataSetCheckList.h"
#include "GApplicationBrain.h"
#include "GDataWorld.h"
#include "WUtils.h"

#include <QAbstractButton>

CWinDataSetsPage::CWinDataSetsPage() : CWinSmartPropertyPage(kTemplateID)
{
    WUtils::SubclassDialogItem(this, GDataSetsPanel::kDataSetListID, new CWinDataSetCheckList(this));
    if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(GDataSetsPanel::kAddToNewID)))
        connect(button, &QAbstractButton::clicked, this, [this] { mPanel.OnAddToNewDataSet(); });
}

bool CWinDataSetsPage::OnInitDialog()
{
    CWinSmartPropertyPage::OnInitDialog();
    // The ordinary data sets: shown in the browser, neither FFT nor histogram.
    if (auto* list = dynamic_cast<CWinDataSetCheckList*>(GetDlgItem(GDataSetsPanel::kDataSetListID)))
        if (GApplicationBrain* brain = GetAppBrain(); brain && brain->GetDataWorld())
            list->SetDataSetIDs(CWinDBListBox::RemoveUnshowableIDs(brain->GetDataWorld()->GetShownDataSetIDs()));
    // The first activation is run by hand, after the list has its IDs, so that SetControls already
    // finds the data sets there.
    return OnSetActive();
}

bool CWinDataSetsPage::OnSetActive()
{
    mPanel.SetControls();
    return true;
}

bool CWinDataSetsPage::OnKillActive()
{
    mPanel.GetControls();
    return true;
}
