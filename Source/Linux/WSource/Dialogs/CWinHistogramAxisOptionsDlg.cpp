#include "CWinHistogramAxisOptionsDlg.h"

#include "CWinDBListBox.h"
#include "CWinGraphHistogramOptionsMultiDlg.h"
#include "CWinThreeStateBox.h"
#include "WUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <utility>

CWinHistogramAxisOptionsDlg::CWinHistogramAxisOptionsDlg()
    : CWinSmartPropertyPage(GGraphHistogramAxesPanel::kTemplateID)
{
    using Panel = GGraphHistogramAxesPanel;
    auto* list = new CWinDBListBox(this);
    WUtils::SubclassDialogItem(this, Panel::kColumnsID, list);
    // Any number of columns can be checked.
    list->mCheckBoxMode = 2;
    // Typing (not the page's own writes) marks the bin size and start as
    // set; the panel reads their texts when the page is left.
    const std::pair<int, void (Panel::*)()> typed[] = {
        {Panel::kBinSizeID, &Panel::OnBinSizeEdited},
        {Panel::kBinStartID, &Panel::OnBinStartEdited},
    };
    for (const auto& [id, handler] : typed)
        if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id)))
            connect(edit, &QLineEdit::textEdited, this, [this, handler = handler] { (mPanel.*handler)(); });
    CWinThreeStateBox::ConnectClick(qobject_cast<QCheckBox*>(GetDlgItem(Panel::kStackID)), this,
                                    [this] { mPanel.OnStackClicked(); });
    const std::pair<int, void (Panel::*)()> selections[] = {
        {Panel::kBinScalingID, &Panel::OnBinScaling},
        {Panel::kFrequencyScalingID, &Panel::OnFrequencyScaling},
    };
    for (const auto& [id, handler] : selections)
        if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(id)))
            connect(combo, &QComboBox::activated, this, [this, handler = handler] { (mPanel.*handler)(); });
}

bool CWinHistogramAxisOptionsDlg::OnInitDialog()
{
    CWinSmartPropertyPage::OnInitDialog();
    // The page edits the record its sheet keeps.
    if (auto* sheet = dynamic_cast<CWinGraphHistogramOptionsMultiDlg*>(GetSheet()))
        mPanel.Attach(this, sheet->GetRecord());
    return OnSetActive();
}

bool CWinHistogramAxisOptionsDlg::OnSetActive()
{
    mPanel.SetControls();
    return true;
}

bool CWinHistogramAxisOptionsDlg::OnKillActive()
{
    mPanel.GetControls();
    return true;
}
