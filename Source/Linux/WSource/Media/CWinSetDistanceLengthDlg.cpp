/*
 * Joins the controls of the distance or length dialog to GSetDistanceLengthDlg. The constructor
 * puts the rich edit and the symbol button in place of the template's controls and makes the
 * connections; OnInitDialog then lets the logic fill them from the record. Handlers that may
 * rewrite the units field go through Run, whose flag separates the program's text changes from the
 * user's. OK closes the window only when the logic accepts the input.
 */
#include "CWinSetDistanceLengthDlg.h"

#include "CWinImageButton.h"
#include "CWinSmartRichEdit.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

namespace
{
using Logic = GSetDistanceLengthDlg;
// With 99 commands the symbols take the range 4345 to 4443.
constexpr int kFirstSymbolCommand = 4345;
constexpr int kSymbolCommands = 99;
} // namespace

CWinSetDistanceLengthDlg::CWinSetDistanceLengthDlg(SSetDistanceLengthDlgData* data)
    : CWinSmartDialog(Logic::kTemplateID, nullptr, false), mData(data)
{
    if (GetDlgItem(Logic::kUnitsTextID))
    {
        auto* rich = new CWinSmartRichEdit;
        rich->Create(this, Logic::kUnitsTextID);
        WUtils::SubclassDialogItem(this, Logic::kUnitsTextID, rich);
        // QTextEdit reports textChanged for changes by code as well as by typing, so the flag has
        // to be tested here. The line edit and the combo boxes below use signals that only the
        // user's actions send.
        connect(rich, &QTextEdit::textChanged, this,
                [this]
                {
                    if (!mInLogic)
                        Run([this] { mLogic.OnUnitsText(); });
                });
    }
    if (GetDlgItem(Logic::kSymbolButtonID))
    {
        auto* button = new CWinImageButton(this);
        WUtils::SubclassDialogItem(this, Logic::kSymbolButtonID, button);
        button->mNormalBitmapID = CWinImageButton::kInsertSymbolNormal;
        button->mPressedBitmapID = CWinImageButton::kInsertSymbolPressed;
        button->mDisabledBitmapID = CWinImageButton::kInsertSymbolDisabled;
        // The units field keeps the focus while the menu opens.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QAbstractButton::clicked, this,
                [this]
                {
                    // The menu opens at the button's top left corner, given in screen coordinates.
                    const QPoint corner = GetDlgItem(Logic::kSymbolButtonID)->mapToGlobal(QPoint(0, 0));
                    mLogic.ShowInsertSymbolMenu(kFirstSymbolCommand, corner.x(), corner.y(), 0);
                });
    }
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    if (auto* value = qobject_cast<QLineEdit*>(GetDlgItem(Logic::kValueID)))
        connect(value, &QLineEdit::textEdited, this, [this] { Run([this] { mLogic.OnValueChanged(); }); });
    if (auto* presets = qobject_cast<QComboBox*>(GetDlgItem(Logic::kCalibrationID)))
        connect(presets, &QComboBox::activated, this, [this] { Run([this] { mLogic.OnCalibration(); }); });
    if (auto* units = qobject_cast<QComboBox*>(GetDlgItem(Logic::kUnitsPopupID)))
        connect(units, &QComboBox::activated, this, [this] { Run([this] { mLogic.OnUnits(); }); });
}

void CWinSetDistanceLengthDlg::Run(const std::function<void()>& handler)
{
    // The earlier value is put back instead of false, so a Run inside another leaves the flag set
    // until the outer handler is done.
    const bool outer = mInLogic;
    mInLogic = true;
    handler();
    mInLogic = outer;
}

bool CWinSetDistanceLengthDlg::OnInitDialog()
{
    // The base is initialised before the logic. The logic's first fill goes through Run, so
    // writing the units field does not count as an edit.
    CWinSmartDialog::OnInitDialog();
    Run([this] { mLogic.Initialize(this, mData); });
    return true;
}

// Command 4345 gives symbol 0 and 4443 gives symbol 98; others are ignored. The insertion stays
// outside Run, so the textChanged it causes still reaches OnUnitsText.
void CWinSetDistanceLengthDlg::OnCommand(int commandID)
{
    // A symbol the user inserts is a change of the units like typing.
    if (commandID >= kFirstSymbolCommand && commandID < kFirstSymbolCommand + kSymbolCommands)
        mLogic.InsertSymbol(Logic::kUnitsTextID, commandID - kFirstSymbolCommand);
}

void CWinSetDistanceLengthDlg::OnOK()
{
    // The result is carried out of the handler so that the dialog ends after Run has restored its
    // flag. Refused input leaves the window open.
    bool accepted = false;
    Run([this, &accepted] { accepted = mLogic.OnOK(); });
    if (accepted)
        done(kIDOK);
}
