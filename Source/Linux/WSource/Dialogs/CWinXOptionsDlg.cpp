#include "CWinXOptionsDlg.h"

#include "CUnicodeStringsComboBox.h"
#include "CWinNoInitialFocus.h"
#include "SGUIGraphCartesianMultiDlgOptions.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

CWinXOptionsDlg::CWinXOptionsDlg(SGUIGraphCartesianMultiDlgOptions* options, int templateID)
    : CWinSmartDialog(templateID, nullptr, false), mOptions(options)
{
    using Logic = GXOptionsDlg;
    WUtils::SubclassDialogItem(this, Logic::kColumnID, new CUnicodeStringsComboBox(this));
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    // The column choice is read on OK.
    if (auto* scaling = qobject_cast<QComboBox*>(GetDlgItem(Logic::kScalingID)))
        connect(scaling, &QComboBox::activated, this, [this] { mLogic.OnScaling(); });
    if (auto* rotation = qobject_cast<QComboBox*>(GetDlgItem(Logic::kRotationID)))
        connect(rotation, &QComboBox::activated, this,
                [this]
                {
                    if (mOptions)
                        mOptions->xAxis.applyTickAngle = true;
                });
    if (auto* allMajor = qobject_cast<QAbstractButton*>(GetDlgItem(Logic::kAllMajorID)))
        connect(allMajor, &QAbstractButton::clicked, this,
                [this]
                {
                    if (mOptions)
                        mOptions->xAxis.applyShowAllValues = true;
                });
    if (auto* log = qobject_cast<QAbstractButton*>(GetDlgItem(Logic::kLogID)))
        connect(log, &QAbstractButton::clicked, this, [this] { mLogic.OnLog(); });
    if (auto* left = qobject_cast<QLineEdit*>(GetDlgItem(Logic::kLeftID)))
        connect(left, &QLineEdit::textChanged, this, [this] { mLogic.OnLeftTextChanged(); });
    if (auto* right = qobject_cast<QLineEdit*>(GetDlgItem(Logic::kRightID)))
        connect(right, &QLineEdit::textChanged, this, [this] { mLogic.OnRightTextChanged(); });
}

bool CWinXOptionsDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mOptions ? &mOptions->xAxis : nullptr);
    CWinNoInitialFocus::Apply(this);
    return false;
}

void CWinXOptionsDlg::OnOK()
{
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinXOptionsDlg::OnHelp()
{
    mLogic.OnHelp();
}
