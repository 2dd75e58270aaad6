/*
 * Connects the controls of the axes page to the handlers of mPanel, which does the work behind
 * them. The constructor puts in the special list and combo boxes, then walks small tables that
 * pair a control ID with a panel method. OnInitDialog attaches the panel to the sheet's record,
 * and from then on showing the page fills the controls and leaving it reads them back.
 */
#include "CWinCartesianAxisOptionsDlg.h"

#include "CUnicodeStringsComboBox.h"
#include "CWinDBListBox.h"
#include "CWinGraphCartesianOptionsMultiDlg.h"
#include "CWinThreeStateBox.h"
#include "SGUIGraphCartesianMultiDlgOptions.h"
#include "WUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <utility>

CWinCartesianAxisOptionsDlg::CWinCartesianAxisOptionsDlg(int templateID) : CWinSmartPropertyPage(templateID)
{
    using Panel = GGraphCartesianAxesPanel;
    // The lookup comes first so that no list box is made for a control the chosen layout lacks.
    for (int id : {Panel::kYColumnsID, Panel::kRightColumnsID})
        if (GetDlgItem(id))
        {
            auto* list = new CWinDBListBox(this);
            WUtils::SubclassDialogItem(this, id, list);
            // Any number of columns can be checked.
            list->mCheckBoxMode = 2;
        }
    // Put in ahead of the connections below, whose lookup by ID has to find the new combo box.
    if (GetDlgItem(Panel::kXColumnID))
        WUtils::SubclassDialogItem(this, Panel::kXColumnID, new CUnicodeStringsComboBox(this));

    const std::pair<int, void (Panel::*)()> selections[] = {
        {Panel::kXScalingID, &Panel::OnXScaling},
        {Panel::kYScalingID, &Panel::OnYScaling},
        {Panel::kRightScalingID, &Panel::OnRightYScaling},
        {Panel::kXColumnID, &Panel::OnXColumn},
    };
    // activated reports the user's choice and not a selection set by code, so SetControls can
    // select entries without setting off these handlers. A missing combo box casts to null and is
    // skipped.
    for (const auto& [id, handler] : selections)
        if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(id)))
            connect(combo, &QComboBox::activated, this, [this, handler = handler] { (mPanel.*handler)(); });
    const std::pair<int, void (Panel::*)()> clicks[] = {
        {Panel::kAllMajorID, &Panel::OnAllMajorClicked},
        {Panel::kRightAxisID, &Panel::OnRightYAxisClicked},
        {Panel::kXLogID, &Panel::OnXLog},
        {Panel::kYLogID, &Panel::OnYLog},
        {Panel::kRightLogID, &Panel::OnRightYLog},
    };
    for (const auto& [id, handler] : clicks)
        CWinThreeStateBox::ConnectClick(qobject_cast<QCheckBox*>(GetDlgItem(id)), this,
                                        [this, handler = handler] { (mPanel.*handler)(); });
    // Typing (not the page's own writes) marks the label as set.
    if (auto* label = qobject_cast<QLineEdit*>(GetDlgItem(Panel::kYLabelID)))
        connect(label, &QLineEdit::textEdited, this, [this] { mPanel.OnYLabelEdited(); });
    const std::pair<int, void (Panel::*)()> edits[] = {
        {Panel::kXLeftID, &Panel::OnXLeftTextChanged},
        {Panel::kXRightID, &Panel::OnXRightTextChanged},
        {Panel::kYBottomID, &Panel::OnYBottomTextChanged},
        {Panel::kYTopID, &Panel::OnYTopTextChanged},
        {Panel::kRightBottomID, &Panel::OnRightBottomTextChanged},
        {Panel::kRightTopID, &Panel::OnRightTopTextChanged},
    };
    // Unlike the label's textEdited, textChanged also fires when code writes a different text, so
    // these handlers run while SetControls fills the limits too.
    for (const auto& [id, handler] : edits)
        if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id)))
            connect(edit, &QLineEdit::textChanged, this, [this, handler = handler] { (mPanel.*handler)(); });
}

bool CWinCartesianAxisOptionsDlg::OnInitDialog()
{
    CWinSmartPropertyPage::OnInitDialog();
    // The page edits the axes part of the record its sheet keeps.
    if (auto* sheet = dynamic_cast<CWinGraphCartesianOptionsMultiDlg*>(GetSheet()))
        if (SGUIGraphCartesianMultiDlgOptions* record = sheet->GetRecord())
            mPanel.Attach(this, &record->xAxis, &record->leftAxis, &record->rightAxis);
    // The panel has to be attached by now, because this call makes it fill the controls from the
    // record.
    return OnSetActive();
}

bool CWinCartesianAxisOptionsDlg::OnSetActive()
{
    mPanel.SetControls();
    return true;
}

bool CWinCartesianAxisOptionsDlg::OnKillActive()
{
    mPanel.GetControls();
    return true;
}
