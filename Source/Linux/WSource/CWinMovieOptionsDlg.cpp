/*
 * Connects the controls of a dialog to a logic object that works on a borrowed options record. The
 * constructor only makes the connections; the logic receives the window and the record in
 * OnInitDialog, which DoModal runs before the event loop. OK closes the window only if the logic's
 * OnOK returns true.
 */
#include "CWinMovieOptionsDlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

CWinMovieOptionsDlg::CWinMovieOptionsDlg(SMovieOptions* options)
    : CWinSmartDialog(GMovieOptionsDlg::kTemplateID, nullptr, false), mOptions(options)
{
    using Logic = GMovieOptionsDlg;
    // Kept for documents that use it; not offered.
    if (QWidget* firstPoint = GetDlgItem(Logic::kFirstPointZeroID))
        firstPoint->hide();
    const auto onClick = [this](int id, auto handler)
    {
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            connect(button, &QAbstractButton::clicked, this, handler);
    };
    const auto onChoice = [this](int id, auto handler)
    {
        if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(id)))
            connect(combo, &QComboBox::activated, this, handler);
    };
    onClick(kIDOK, [this] { OnOK(); });
    onClick(kIDCancel, [this] { reject(); });
    (void)onChoice;
    onClick(Logic::kBrowseID, [this] { mLogic.OnBrowse(); });
    onClick(Logic::kOverrideID, [this] { mLogic.OnOverride(); });
    // textEdited reports only the user's typing, so text the program puts into the field does not
    // call OnSpeedChange.
    if (auto* speed = qobject_cast<QLineEdit*>(GetDlgItem(Logic::kSpeedID)))
        connect(speed, &QLineEdit::textEdited, this, [this] { mLogic.OnSpeedChange(); });
}

bool CWinMovieOptionsDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mOptions);
    return true;
}

void CWinMovieOptionsDlg::OnOK()
{
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinMovieOptionsDlg::OnHelp()
{
    mLogic.OnHelp();
}
