/*
 * Passes each control event of the page on to mPanel and lets mPanel carry the settings between
 * the controls and the dialog's record copy. The connections are made in the constructor, but the
 * panel learns its window and record only in OnInitDialog, which therefore has to run before a
 * user event arrives.
 */
#include "CWinDataCollectTriggering.h"

#include "GDataCollectionDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

CWinDataCollectTriggering::CWinDataCollectTriggering(GDataCollectionDialog* dialog)
    : CWinDataCollectPage(kTemplateID, GDataCollectionDialog::kTriggeringSlot, 0, dialog)
{
    using Panel = GDataCollectTrigPanel;
    // The clicked, textEdited and activated signals report the user's actions, not setChecked,
    // setText or setCurrentIndex, so the panel can fill the controls without calling itself back.
    if (auto* box = qobject_cast<QAbstractButton*>(GetDlgItem(Panel::kTriggeringID)))
        connect(box, &QAbstractButton::clicked, this, [this] { mPanel.UpdateControls(); });
    if (auto* count = qobject_cast<QLineEdit*>(GetDlgItem(Panel::kPreTriggerEditID)))
        connect(count, &QLineEdit::textEdited, this, [this] { mPanel.UpdateControls(); });
    // Three groups on one page: the panel keeps each exclusive.
    for (const int id : {Panel::kOnKeyboardID, Panel::kOnSensorID, Panel::kIncreasingID, Panel::kDecreasingID,
                         Panel::kTypedValueID, Panel::kConstantID})
        if (auto* radio = qobject_cast<QRadioButton*>(GetDlgItem(id)))
        {
            // Qt treats auto-exclusive radios under one parent as a single group, so checking
            // kTypedValueID would otherwise clear kOnSensorID.
            radio->setAutoExclusive(false);
            connect(radio, &QAbstractButton::clicked, this, [this, id] { mPanel.OnRadio(id); });
        }
    if (auto* sensors = qobject_cast<QComboBox*>(GetDlgItem(Panel::kSensorComboID)))
        connect(sensors, &QComboBox::activated, this, [this] { mPanel.OnSensorCombo(); });
    if (auto* constants = qobject_cast<QComboBox*>(GetDlgItem(Panel::kConstantComboID)))
        connect(constants, &QComboBox::activated, this, [this] { mPanel.OnConstantCombo(); });
}

bool CWinDataCollectTriggering::OnInitDialog()
{
    FindSheet("CWinDataCollectTriggering::OnInitDialog");
    CWinSmartPropertyPage::OnInitDialog();
    mPanel.Initialize(this, GetDialog()->GetRecordCopy());
    FinishInitDialog();
    return true;
}

bool CWinDataCollectTriggering::OnSetActive()
{
    mPanel.SetControls();
    return true;
}

bool CWinDataCollectTriggering::OnKillActive()
{
    mPanel.GetControls();
    return true;
}
