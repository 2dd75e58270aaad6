/*
 * Gives the calibration pages their special controls and small helpers that tie a control id to a
 * handler. A derived page calls MakeControls first, then SetSymbolPanel and the connection
 * helpers. Symbol choices come back later as command ids through OnCommand.
 */
#include "CWinCalibratePage.h"

#include "CUnicodeStringsComboBox.h"
#include "CWinImageButton.h"
#include "CWinSmartRichEdit.h"
#include "GXPlatformDlg.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTextEdit>

#include <utility>

namespace
{
// The symbol menu owns the commands 4345 to 4443, one for each symbol.
constexpr int kFirstSymbolCommand = 4345;
constexpr int kSymbolCommands = 99;
} // namespace

CWinCalibratePage::CWinCalibratePage(int templateID, SCalibrateDlgData* data)
    : CWinSmartPropertyPage(templateID), mData(data)
{
}

void CWinCalibratePage::MakeControls(int unitsID, int comboID, int symbolButtonID)
{
    // Kept for OnCommand, which ignores symbol commands while this is 0.
    mUnitsID = unitsID;
    if (unitsID != 0 && GetDlgItem(unitsID))
    {
        auto* rich = new CWinSmartRichEdit;
        rich->Create(this, unitsID);
        WUtils::SubclassDialogItem(this, unitsID, rich);
    }
    if (comboID != 0 && GetDlgItem(comboID))
        WUtils::SubclassDialogItem(this, comboID, new CUnicodeStringsComboBox(this));
    if (symbolButtonID != 0 && GetDlgItem(symbolButtonID))
    {
        auto* button = new CWinImageButton(this);
        WUtils::SubclassDialogItem(this, symbolButtonID, button);
        button->mNormalBitmapID = CWinImageButton::kInsertSymbolNormal;
        button->mPressedBitmapID = CWinImageButton::kInsertSymbolPressed;
        button->mDisabledBitmapID = CWinImageButton::kInsertSymbolDisabled;
        connect(button, &QAbstractButton::clicked, this,
                [this, symbolButtonID]
                {
                    // The panel is looked up at click time, so it may be set after the button is
                    // made.
                    if (!mSymbolPanel)
                        return;
                    const QPoint corner = GetDlgItem(symbolButtonID)->mapToGlobal(QPoint(0, 0));
                    mSymbolPanel->ShowInsertSymbolMenu(kFirstSymbolCommand, corner.x(), corner.y(), 0);
                });
    }
}

void CWinCalibratePage::OnCommand(int commandID)
{
    // The offset from the first command is the symbol's index: command 4350 inserts symbol 5.
    if (mSymbolPanel && mUnitsID != 0 && commandID >= kFirstSymbolCommand &&
        commandID < kFirstSymbolCommand + kSymbolCommands)
        mSymbolPanel->InsertSymbol(mUnitsID, commandID - kFirstSymbolCommand);
}

void CWinCalibratePage::OnClick(int controlID, std::function<void()> handler)
{
    // A missing control, or one of another type, is skipped without a connection.
    if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(controlID)))
        connect(button, &QAbstractButton::clicked, this, [handler = std::move(handler)] { handler(); });
}

void CWinCalibratePage::OnSelection(int controlID, std::function<void()> handler)
{
    // QComboBox emits activated only for a choice by the user, so filling the list from code does
    // not call the handler.
    if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(controlID)))
        connect(combo, &QComboBox::activated, this, [handler = std::move(handler)] { handler(); });
}

void CWinCalibratePage::OnTextChange(int controlID, std::function<void()> handler)
{
    QWidget* control = GetDlgItem(controlID);
    // The two edit classes share no text signal, so each is tried in turn; the handler is moved in
    // only one branch.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        connect(edit, &QLineEdit::textChanged, this, [handler = std::move(handler)] { handler(); });
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
        connect(rich, &QTextEdit::textChanged, this, [handler = std::move(handler)] { handler(); });
}
