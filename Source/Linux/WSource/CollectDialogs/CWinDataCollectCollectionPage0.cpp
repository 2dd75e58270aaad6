/*
 * Binds the controls of the time-based page to the panel that holds the logic, so the page itself
 * only forwards events. The constructor makes the connections, OnInitDialog gives the panel the
 * dialog's record copy, and from then on activation calls SetControls and leaving calls
 * GetControls. Both of those handlers return true in every case, so the page itself never refuses
 * a switch.
 */
#include "CWinDataCollectCollectionPage0.h"

#include "GDataCollectionDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

CWinDataCollectCollectionPage0::CWinDataCollectCollectionPage0(GDataCollectionDialog* dialog)
    : CWinDataCollectPage(kTemplateID, GDataCollectionDialog::kTimeBasedSlot, GDataCollectionTimePanel::kModeComboID,
                          dialog)
{
    using Panel = GDataCollectionTimePanel;
    if (auto* units = qobject_cast<QComboBox*>(GetDlgItem(Panel::kUnitsComboID)))
        connect(units, &QComboBox::activated, this, [this] { mPanel.OnUnitsCombo(); });
    // Pairs each edit with a panel member function, so a new field needs one more entry here and
    // no further wiring.
    const std::pair<int, void (Panel::*)()> edits[] = {
        {Panel::kLengthEditID, &Panel::OnLengthChanged},
        {Panel::kRateEditID, &Panel::OnRateChanged},
        {Panel::kPeriodEditID, &Panel::OnPeriodChanged},
    };
    for (const auto& edit : edits)
    {
        const auto handler = edit.second;
        // textEdited fires for typing only, not for setText, so fields filled by code do not come
        // back through these handlers.
        if (auto* line = qobject_cast<QLineEdit*>(GetDlgItem(edit.first)))
            connect(line, &QLineEdit::textEdited, this, [this, handler] { (mPanel.*handler)(); });
    }
    const std::pair<int, void (Panel::*)()> boxes[] = {
        {Panel::kContinuousID, &Panel::OnContinuous},
        {Panel::kSampleAtZeroID, &Panel::OnSampleAtZero},
    };
    for (const auto& box : boxes)
    {
        const auto handler = box.second;
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(box.first)))
            connect(button, &QAbstractButton::clicked, this, [this, handler] { (mPanel.*handler)(); });
    }
}

bool CWinDataCollectCollectionPage0::OnInitDialog()
{
    FindSheet("CWinDataCollectCollectionPage0::OnInitDialog");
    CWinSmartPropertyPage::OnInitDialog();
    mPanel.Initialize(this, GetDialog()->GetRecordCopy());
    FinishInitDialog();
    return true;
}

bool CWinDataCollectCollectionPage0::OnSetActive()
{
    mPanel.SetControls();
    return true;
}

bool CWinDataCollectCollectionPage0::OnKillActive()
{
    mPanel.GetControls();
    return true;
}
