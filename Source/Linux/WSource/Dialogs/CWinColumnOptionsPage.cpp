/*
 * Swaps three controls of the template for colour and style widgets and passes clicks and choices
 * to mPanel. The panel holds the logic and the page only forwards, so a new control needs an ID
 * and a handler there and a connection here. Showing the page fills the controls, and leaving it
 * reads them back.
 */
#include "CWinColumnOptionsPage.h"

#include "CColorButton.h"
#include "CColorComboBox.h"
#include "CPPComboBox.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QRadioButton>

#include <utility>

CWinColumnOptionsPage::CWinColumnOptionsPage() : CWinSmartPropertyPage(kTemplateID)
{
    using Panel = GColumnOptionsPanel;
    // The new widgets go in before the connections below, which look them up by the same IDs.
    WUtils::SubclassDialogItem(this, Panel::kColorButtonID, new CColorButton(this));
    WUtils::SubclassDialogItem(this, Panel::kColorComboID, new CColorComboBox(this));
    WUtils::SubclassDialogItem(this, Panel::kStyleComboID, new CPPComboBox(this));

    if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(Panel::kColorButtonID)))
        connect(button, &QAbstractButton::clicked, this, [this] { mPanel.OnColorButton(); });
    if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(Panel::kColorComboID)))
        connect(combo, &QComboBox::activated, this, [this] { mPanel.OnColorCombo(); });

    // The buttons of the fuller layouts; the radio pairs are kept exclusive
    // by the panel, never by the toolkit.
    const std::pair<int, void (Panel::*)()> clicks[] = {
        {Panel::kDisplayEveryID, &Panel::OnDisplayEvery},
        {Panel::kUseColumnID, &Panel::OnUseColumn},
        {Panel::kDecimalPlacesID, &Panel::OnDecimalPlaces},
        {Panel::kSignificantFiguresID, &Panel::OnSignificantFigures},
        {Panel::kScientificID, &Panel::OnScientificNotation},
        {Panel::kErrorBarsID, &Panel::OnErrorBars},
        {Panel::kPercentageID, &Panel::OnPercentage},
        {Panel::kFixedValueID, &Panel::OnFixedValue},
        {Panel::kErrorConstantID, &Panel::OnErrorConstant},
        {Panel::kErrorFromColumnID, &Panel::OnErrorFromColumn},
    };
    for (const auto& click : clicks)
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(click.first)))
        {
            // With Qt's own exclusion on, radio buttons under one parent would act as a single
            // group, and choosing one pair's button would clear the other pair's.
            if (auto* radio = qobject_cast<QRadioButton*>(button))
                radio->setAutoExclusive(false);
            // A plain copy, captured by value: the lambda outlives both the loop variable and the
            // table.
            const auto handler = click.second;
            connect(button, &QAbstractButton::clicked, this, [this, handler] { (mPanel.*handler)(); });
        }
}

bool CWinColumnOptionsPage::OnInitDialog()
{
    CWinSmartPropertyPage::OnInitDialog();
    // The first fill of the controls, so the sheet must have attached the panel before this runs.
    return OnSetActive();
}

bool CWinColumnOptionsPage::OnSetActive()
{
    mPanel.SetControls();
    return true;
}

bool CWinColumnOptionsPage::OnKillActive()
{
    mPanel.GetControls();
    return true;
}
