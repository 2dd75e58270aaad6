/*
 * Forwards the dialog's buttons to its logic and records, in the borrowed options, which settings
 * the user touched. Editing a value, an increment or the precision sets the matching apply flag,
 * while the two switches pass the address of their flag to a tri-state helper. The options arrive
 * after construction, so the handlers look at the pointer when they run.
 */
#include "CWinManualCurveFitOptsDlg.h"

#include "GDialogs.h"
#include "GUIHelperDataCurveFit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

CWinManualCurveFitOptsDlg::CWinManualCurveFitOptsDlg()
    : CWinSmartDialog(GManualCurveFitOptsDlg::kTemplateID, nullptr, false)
{
    using Logic = GManualCurveFitOptsDlg;
    const auto onClick = [this](int id, auto handler)
    {
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            connect(button, &QAbstractButton::clicked, this, handler);
    };
    onClick(kIDOK, [this] { OnOK(); });
    onClick(kIDCancel, [this] { reject(); });
    onClick(Logic::kDecimalPlacesID, [this] { mLogic.OnDecimalPlaces(); });
    onClick(Logic::kSignificantFiguresID, [this] { mLogic.OnSignificantFigures(); });
    onClick(Logic::kAppearanceID, [this] { mLogic.OnAppearance(); });
    // The pointer is tested at the click, not when connecting: it is still null while the
    // constructor runs.
    onClick(Logic::kShowOnGraphID, [this] {
        if (mOptions)
            OnSwitchClicked(Logic::kShowOnGraphID, &mOptions->applyVisible);
    });
    onClick(Logic::kShowErrorID, [this] {
        if (mOptions)
            OnSwitchClicked(Logic::kShowErrorID, &mOptions->applyRMSE);
    });
    // textEdited fires for the user's typing but not for setText, so filling the rows from the
    // program marks none of them as changed.
    for (int row = 0; row < Logic::kRows; ++row)
    {
        if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(Logic::kFirstValueID + row)))
            connect(edit, &QLineEdit::textEdited, this, [this, row] { OnValueEdited(row); });
        if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(Logic::kFirstIncrementID + row)))
            connect(edit, &QLineEdit::textEdited, this, [this, row] { OnIncrementEdited(row); });
    }
    // Choosing an entry counts as a change even when it is the one already shown, since activated
    // fires in that case too.
    if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(Logic::kPrecisionComboID)))
        connect(combo, &QComboBox::activated, this, [this] {
            if (mOptions)
                mOptions->applyPrecision = true;
        });
}

bool CWinManualCurveFitOptsDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mOptions);
    return true;
}

void CWinManualCurveFitOptsDlg::OnOK()
{
    if (mLogic.OnOK())
        done(kIDOK);
}

// With three coefficients, edits in rows 0 to 2 set a flag and an edit in row 3 is ignored, which
// keeps the index inside the vector.
void CWinManualCurveFitOptsDlg::OnValueEdited(int row)
{
    // Only the rows of the box's coefficients carry a flag.
    if (mOptions && row < static_cast<int>(mOptions->applyCoefficient.size()))
        mOptions->applyCoefficient[static_cast<std::size_t>(row)] = true;
}

// The row must lie within both vectors: with three coefficients and five increment flags, row 3 is
// still ignored.
void CWinManualCurveFitOptsDlg::OnIncrementEdited(int row)
{
    if (mOptions && row < static_cast<int>(mOptions->applyCoefficient.size()) &&
        row < static_cast<int>(mOptions->applyIncrement.size()))
        mOptions->applyIncrement[static_cast<std::size_t>(row)] = true;
}

void CWinManualCurveFitOptsDlg::OnSwitchClicked(int controlID, bool* defined)
{
    GDialogs::OSResolveTriStateCheck(this, controlID, defined);
}
