/*
 * Connects five rows of controls to one logic object, each handler carrying its row number. The
 * insert-symbol menus return through OnCommand, which works out row and symbol from the command
 * number alone, so the constructor and OnCommand must share the same numbering. Scrolling goes
 * through OnVScroll, and OK closes the dialog only if the logic accepts the rows.
 */
#include "CWinEditMathConstantsDlg.h"

#include "CWinImageButton.h"
#include "CWinSmartRichEdit.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

namespace
{
// Each row owns a block of 99 command numbers, so that a number names both row and symbol: row 0
// has 4345 to 4443, row 1 starts at 4444 and row 4 ends at 4839.
constexpr int kFirstSymbolCommand = 4345;
constexpr int kSymbolCommandsPerButton = 99;
} // namespace

CWinEditMathConstantsDlg::CWinEditMathConstantsDlg(std::vector<SMathConstant>* constants)
    : CWinSmartDialog(GEditMathConstantsDlg::kTemplateID, nullptr, false), mConstants(constants)
{
    using Logic = GEditMathConstantsDlg;
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    if (auto* add = qobject_cast<QAbstractButton*>(GetDlgItem(Logic::kAddID)))
        connect(add, &QAbstractButton::clicked, this, [this] { mLogic.OnAdd(); });

    const auto& rows = Logic::GetRowControls();
    for (int r = 0; r < Logic::kVisibleRows; ++r)
    {
        const Logic::Row& row = rows[static_cast<std::size_t>(r)];
        // The rich edit and the picture button are made only where the template has a control to
        // replace.
        if (GetDlgItem(row[Logic::kUnits]))
        {
            auto* rich = new CWinSmartRichEdit;
            rich->Create(this, row[Logic::kUnits]);
            WUtils::SubclassDialogItem(this, row[Logic::kUnits], rich);
            // The row is captured by value, as the loop variable is gone when the signal arrives.
            connect(rich, &QTextEdit::textChanged, this, [this, r] { mLogic.OnUnitsChange(r); });
        }
        if (GetDlgItem(row[Logic::kSymbolButton]))
        {
            auto* button = new CWinImageButton(this);
            WUtils::SubclassDialogItem(this, row[Logic::kSymbolButton], button);
            button->mNormalBitmapID = CWinImageButton::kInsertSymbolNormal;
            button->mPressedBitmapID = CWinImageButton::kInsertSymbolPressed;
            button->mDisabledBitmapID = CWinImageButton::kInsertSymbolDisabled;
            // The first command of this row's block; for row 2 it is 4345 + 99 * 2 = 4543.
            const int first = kFirstSymbolCommand + kSymbolCommandsPerButton * r;
            const int id = row[Logic::kSymbolButton];
            connect(button, &QAbstractButton::clicked, this,
                    [this, id, first]
                    {
                        // The menu is placed in screen coordinates. The corner is taken at the
                        // click and not here, since the window may have moved meanwhile.
                        const QPoint corner = GetDlgItem(id)->mapToGlobal(QPoint(0, 0));
                        mLogic.ShowInsertSymbolMenu(first, corner.x(), corner.y(), 0);
                    });
        }
        // The three plain text fields differ only in column and handler, so one loop connects them
        // through member pointers.
        const std::pair<Logic::Column, void (Logic::*)(int)> edits[] = {
            {Logic::kName, &Logic::OnNameChange},
            {Logic::kValue, &Logic::OnValueChange},
            {Logic::kIncrement, &Logic::OnIncrementChange},
        };
        // The lambda copies the handler under its own name because a structured binding cannot be
        // captured directly in C++17.
        for (const auto& [column, handler] : edits)
            if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(row[column])))
                connect(edit, &QLineEdit::textChanged, this, [this, r, handler = handler] { (mLogic.*handler)(r); });
        if (auto* places = qobject_cast<QComboBox*>(GetDlgItem(row[Logic::kPlaces])))
            connect(places, &QComboBox::activated, this, [this, r] { mLogic.OnPlaces(r); });
        if (auto* editable = qobject_cast<QAbstractButton*>(GetDlgItem(row[Logic::kEditable])))
            connect(editable, &QAbstractButton::clicked, this, [this, r] { mLogic.OnEditable(r); });
        if (auto* remove = qobject_cast<QAbstractButton*>(GetDlgItem(row[Logic::kDelete])))
            connect(remove, &QAbstractButton::clicked, this, [this, r] { mLogic.OnDelete(r); });
    }
    RouteVScroll(Logic::kScrollBarID);
}

bool CWinEditMathConstantsDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mConstants);
    return true;
}

void CWinEditMathConstantsDlg::OnOK()
{
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinEditMathConstantsDlg::OnHelp()
{
    mLogic.OnHelp();
}

void CWinEditMathConstantsDlg::OnVScroll(int code, int position, QScrollBar* scrollBar)
{
    // The scroll bar's new position has to be settled before the logic is told of the scrolling.
    WUtils::ComputeScrollPosition(code, position, scrollBar);
    mLogic.OnScroll();
}

void CWinEditMathConstantsDlg::OnCommand(int commandID)
{
    // For command 4550 the offset is 205: 205 / 99 gives row 2, and 205 - 198 leaves symbol 7.
    const int row = (commandID - kFirstSymbolCommand) / kSymbolCommandsPerButton;
    // The lower bound needs its own test because integer division rounds towards zero: 4300 would
    // give -45 / 99 = 0 and pass as row 0. At the upper end 4840 gives row 5 and is turned away.
    if (commandID < kFirstSymbolCommand || row >= GEditMathConstantsDlg::kVisibleRows)
        return;
    const int units = GEditMathConstantsDlg::GetRowControls()[static_cast<std::size_t>(row)][GEditMathConstantsDlg::kUnits];
    // The symbol goes to the units field of the row whose menu was opened, whichever control has
    // the focus.
    mLogic.InsertSymbol(units, commandID - kFirstSymbolCommand - kSymbolCommandsPerButton * row);
}
