/*
 * Puts colour and thickness controls into the text annotation dialog and routes clicks and choices
 * to the logic object. The custom controls come first, then the connections, both in the
 * constructor; OnInitDialog later hands the logic the window and the record, so the logic finds
 * the controls ready.
 */
#include "CWinTextAnnotOptionsDlg.h"

#include "CColorButton.h"
#include "CColorComboBox.h"
#include "CThicknessComboBox.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

CWinTextAnnotOptionsDlg::CWinTextAnnotOptionsDlg(SGUITextAnnotationDlgOptions* options)
    : CWinSmartDialog(GTextAnnotationOptionsDlg::kTemplateID, nullptr, false), mOptions(options)
{
    using Logic = GTextAnnotationOptionsDlg;
    WUtils::SubclassDialogItem(this, Logic::kBackgroundButtonID, new CColorButton(this));
    auto* background = new CColorComboBox(this);
    WUtils::SubclassDialogItem(this, Logic::kBackgroundComboID, background);
    WUtils::SubclassDialogItem(this, Logic::kBorderButtonID, new CColorButton(this));
    WUtils::SubclassDialogItem(this, Logic::kBorderComboID, new CColorComboBox(this));
    auto* thickness = new CThicknessComboBox(this);
    WUtils::SubclassDialogItem(this, Logic::kThicknessID, thickness);
    // The logic only selects the thickness; the list is filled here.
    thickness->FillList();
    // Only the background list has this flag set here; the border list keeps its default. It is
    // set before OnInitDialog lets the logic work with the list.
    background->mTransparentEntry = true;

    const auto onClick = [this](int id, auto handler)
    {
        // An id with no control, or with one that is not a button, is passed over without an
        // error, so a template may lack some of the controls wired below.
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
    onClick(Logic::kBackgroundButtonID, [this] { mLogic.OnBackgroundButton(); });
    onChoice(Logic::kBackgroundComboID, [this] { mLogic.OnBackgroundCombo(); });
    for (const int id : {Logic::kLeftID, Logic::kCenterID, Logic::kRightID})
        onClick(id, [this, id] { mLogic.OnAlignment(id); });
    onClick(Logic::kBorderID, [this] { mLogic.OnBorder(); });
    onClick(Logic::kBorderButtonID, [this] { mLogic.OnBorderButton(); });
    onChoice(Logic::kBorderComboID, [this] { mLogic.OnBorderCombo(); });
    // The pointer group of the fuller template.
    onClick(Logic::kRightYAxisID, [this] { mLogic.OnRightYAxis(); });
}

bool CWinTextAnnotOptionsDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mOptions);
    return true;
}

void CWinTextAnnotOptionsDlg::OnOK()
{
    // When the logic returns false the dialog stays open; otherwise it ends with kIDOK as its
    // result.
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinTextAnnotOptionsDlg::OnHelp()
{
    mLogic.OnHelp();
}
