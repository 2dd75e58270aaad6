/*
 * Connects the file settings controls to the portable logic, which edits the borrowed record and
 * decides whether OK may close the window. The angle-unit radios are handled as a group by ID and
 * not by Qt.
 */
#include "CWinFileSettingsDlg.h"

#include "CWinNoInitialFocus.h"
#include "GDialogs.h"

#include <QAbstractButton>

CWinFileSettingsDlg::CWinFileSettingsDlg(SFileSettingsDlgOptions* options)
    : CWinSmartDialog(GFileSettingsDlg::kTemplateID, nullptr, false), mOptions(options)
{
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    for (int id : mLogic.GetAngleUnitRadios())
        if (auto* radio = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
        {
            // Qt would otherwise group the radios by their common parent, whatever their meaning.
            radio->setAutoExclusive(false);
            // The clicked ID is passed with the whole list, so that the group is set as one.
            connect(radio, &QAbstractButton::clicked, this,
                    [this, id] { GDialogs::SetRadioGroup(this, mLogic.GetAngleUnitRadios(), id); });
        }
    if (auto* match = qobject_cast<QAbstractButton*>(GetDlgItem(GFileSettingsDlg::kShowGraphMatchID)))
        connect(match, &QAbstractButton::clicked, this, [this] { mLogic.OnShowGraphMatch(); });
}

bool CWinFileSettingsDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mOptions);
    // This comes after the logic has set up the controls, and the false below goes with it.
    CWinNoInitialFocus::Apply(this);
    return false;
}

void CWinFileSettingsDlg::OnOK()
{
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinFileSettingsDlg::OnHelp()
{
    mLogic.OnHelp();
}
