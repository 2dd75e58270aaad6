/*
 * Connects the preferences window to its logic, which fills the controls when the dialog opens and
 * decides whether OK may close it. The constructor replaces the two path labels, then links the
 * buttons and check boxes to the logic's updates. Controls that the chosen template lacks are
 * skipped, so one class can serve more than one layout.
 */
#include "CWinPrefsDlg.h"

#include "CWinSmartStaticPath.h"
#include "GDialogs.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QRadioButton>

#include <vector>

CWinPrefsDlg::CWinPrefsDlg(GPreferences* prefs, int templateID)
    : CWinSmartDialog(templateID, nullptr, false), mPrefs(prefs)
{
    // The paths give way in the middle when they do not fit.
    for (const int id : {GPrefsDialog::kStartupFilePathID, GPrefsDialog::kDefaultFolderPathID})
        if (GetDlgItem(id))
            WUtils::SubclassDialogItem(this, id, new CWinSmartStaticPath(this));

    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });

    const auto connectClick = [this](int id, auto handler)
    {
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            connect(button, &QAbstractButton::clicked, this, handler);
    };
    connectClick(GPrefsDialog::kStartupFileID, [this] { mLogic.UpdateStartupFileControls(); });
    connectClick(GPrefsDialog::kAllowAutomaticCurveFitID, [this] { mLogic.UpdateCurveFitControls(); });
    // The precision pair is connected to the logic's fill methods, which is why the loop at the
    // end of the constructor leaves this group out.
    connectClick(GPrefsDialog::kDecimalPlacesID, [this] { mLogic.FillDecimalPlacesPrecisions(); });
    connectClick(GPrefsDialog::kSignificantFiguresID, [this] { mLogic.FillSignificantFiguresPrecisions(); });
    connectClick(GPrefsDialog::kBrowseStartupFileID, [this] { mLogic.OnBrowseStartupFile(); });
    connectClick(GPrefsDialog::kBrowseDefaultFolderID, [this] { mLogic.OnBrowseDefaultFolder(); });

    // Three pairs of radio buttons share the window: each pair is kept
    // exclusive by code, never by the toolkit.
    for (const std::vector<int>* group :
         {&mLogic.GetPrecisionKindGroup(), &mLogic.GetTableMoveGroup(), &mLogic.GetColorGroup()})
        for (const int id : *group)
            if (auto* radio = qobject_cast<QRadioButton*>(GetDlgItem(id)))
                radio->setAutoExclusive(false);
    // A click passes the whole group and the clicked ID to SetRadioGroup, as Qt no longer clears
    // the partner button. The handlers keep a pointer to the group, so the logic's vectors must
    // stay in place while the window lives.
    for (const std::vector<int>* group : {&mLogic.GetTableMoveGroup(), &mLogic.GetColorGroup()})
        for (const int id : *group)
            connectClick(id, [this, group, id] { GDialogs::SetRadioGroup(this, *group, id); });
}

bool CWinPrefsDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    // Only here does the logic receive the window and the preferences, so its handlers rely on the
    // dialog having been opened.
    mLogic.Initialize(this, mPrefs);
    return true;
}

void CWinPrefsDlg::OnOK()
{
    // A refusal by the logic leaves the window open, and the user can correct the entries or
    // cancel.
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinPrefsDlg::OnHelp()
{
    mLogic.OnHelp();
}
