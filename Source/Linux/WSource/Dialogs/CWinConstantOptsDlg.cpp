/*
 * Hosts the dialog whose behaviour lives in mLogic. The constructor swaps in the colour and
 * Unicode combo boxes and connects the controls, but the logic gets the window and the record only
 * in OnInitDialog. From then on events are forwarded to it, and OK closes the dialog only if the
 * logic accepts the input.
 */
#include "CWinConstantOptsDlg.h"

#include "CColorButton.h"
#include "CColorComboBox.h"
#include "CUnicodeStringsComboBox.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include <utility>

CWinConstantOptsDlg::CWinConstantOptsDlg(SGUIConstantDlgOptions* options)
    : CWinSmartDialog(GConstantOptsDlg::kTemplateID, nullptr, false), mOptions(options)
{
    using Logic = GConstantOptsDlg;
    // The swaps come before the connections, since those look the controls up by ID and must reach
    // the new widgets.
    WUtils::SubclassDialogItem(this, Logic::kTextColorButtonID, new CColorButton(this));
    WUtils::SubclassDialogItem(this, Logic::kTextColorComboID, new CColorComboBox(this));
    WUtils::SubclassDialogItem(this, Logic::kBackgroundButtonID, new CColorButton(this));
    auto* background = new CColorComboBox(this);
    WUtils::SubclassDialogItem(this, Logic::kBackgroundComboID, background);
    WUtils::SubclassDialogItem(this, Logic::kConstantComboID, new CUnicodeStringsComboBox(this));
    // Set on the background's combo box alone; the text colour's box keeps its default.
    background->mTransparentEntry = true;

    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    // These handlers answer choices made by the user; activated stays silent when code selects an
    // entry.
    const std::pair<int, void (Logic::*)()> selections[] = {
        {Logic::kConstantComboID, &Logic::OnConstantCombo},
        {Logic::kPlacesID, &Logic::OnPlacesCombo},
        {Logic::kFontID, &Logic::OnFontChange},
        {Logic::kTextColorComboID, &Logic::OnTextColorCombo},
        {Logic::kBackgroundComboID, &Logic::OnBackgroundColorCombo},
    };
    // Copies, not structured bindings: clang 14 cannot capture those.
    for (const auto& selection : selections)
        if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(selection.first)))
            connect(combo, &QComboBox::activated, this,
                    [this, handler = selection.second] { (mLogic.*handler)(); });
    const std::pair<int, void (Logic::*)()> clicks[] = {
        {Logic::kEditConstantsID, &Logic::OnEditConstants},
        {Logic::kBoldID, &Logic::OnBold},
        {Logic::kItalicID, &Logic::OnItalic},
        {Logic::kTextColorButtonID, &Logic::OnTextColorButton},
        {Logic::kBackgroundButtonID, &Logic::OnBackgroundColorButton},
    };
    for (const auto& click : clicks)
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(click.first)))
            connect(button, &QAbstractButton::clicked, this, [this, handler = click.second] { (mLogic.*handler)(); });
    const std::pair<int, void (Logic::*)()> edits[] = {
        {Logic::kValueID, &Logic::OnValueChange},
        {Logic::kIncrementID, &Logic::OnIncrementChange},
    };
    // textChanged also fires when code sets a different text, so a handler that writes to its own
    // field is entered again. Writing the text already there emits nothing, which ends such a
    // chain.
    for (const auto& entry : edits)
        if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(entry.first)))
            connect(edit, &QLineEdit::textChanged, this, [this, handler = entry.second] { (mLogic.*handler)(); });
}

bool CWinConstantOptsDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    // Runs after the base has set up the window, as the logic works on its controls.
    mLogic.Initialize(this, mOptions);
    return true;
}

void CWinConstantOptsDlg::OnOK()
{
    // On false the dialog stays open with its input as it is. done closes it with kIDOK as the
    // result, the value a caller compares against.
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinConstantOptsDlg::OnHelp()
{
    mLogic.OnHelp();
}
