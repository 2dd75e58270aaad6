// The insert-symbol buttons of a dialog: button k offers the symbol menu at
// its place with the commands from 4345 + 99 k on, and the entry chosen is
// inserted into the edit field that button serves, through the window's
// command handler and the logic's InsertSymbol.
#include "BrainFixture.h"
#include "CWinImageButton.h"
#include "CWinSmartRichEdit.h"
#include "GDialogs.h"
#include "GTextUtils.h"
#include "GXPlatformDlg.h"
#include "PlainDialog.h"
#include "WUtils.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace
{
constexpr int kFirstSymbolCommand = 4345;
// Button k owns the 99 commands from 4345 + 99 k on: button 0 has 4345 to 4443 and button 1 has
// 4444 to 4542. The ranges touch but do not overlap, so OnCommand can recover both the button and
// the entry from the number alone.
constexpr int kCommandsPerButton = 99;

// A dialog with two edit fields, each with its insert-symbol button; the
// window routes each button's command range to the logic as the dialogs'
// wrappers do.
class SymbolDialog : public PlainDialog
{
public:
    // kEditIDs and kButtonIDs run in parallel: entry k of one belongs with entry k of the other,
    // and the same k picks the command range.
    static constexpr std::array<int, 2> kEditIDs{1201, 1202};
    static constexpr std::array<int, 2> kButtonIDs{1211, 1212};

    // Field 0 is a plain QLineEdit and field 1 a rich edit, so the two tests between them insert
    // into both kinds of control.
    SymbolDialog() : PlainDialog(9006, nullptr, true)
    {
        auto* line = new QLineEdit(this);
        SetControlID(line, kEditIDs[0]);
        auto* rich = new CWinSmartRichEdit;
        rich->Create(this, kEditIDs[1]);
        rich->setGeometry(10, 40, 150, 24);
        for (int k = 0; k < 2; ++k)
        {
            auto* button = new CWinImageButton(this);
            button->mNormalBitmapID = CWinImageButton::kInsertSymbolNormal;
            button->mPressedBitmapID = CWinImageButton::kInsertSymbolPressed;
            button->mDisabledBitmapID = CWinImageButton::kInsertSymbolDisabled;
            button->setGeometry(170, 10 + 30 * k, 20, 20);
            SetControlID(button, kButtonIDs[static_cast<std::size_t>(k)]);
            // k is captured by value because the loop variable is gone by the time a click
            // arrives.
            connect(button, &QAbstractButton::clicked, this, [this, k] { OnInsertSymbolButton(k); });
        }
        mLogic.SetPlatformWindow(this);
    }

    void OnInsertSymbolButton(int k)
    {
        const GIntRect place = WUtils::GetWindowRect(this, kButtonIDs[static_cast<std::size_t>(k)]);
        mLogic.ShowInsertSymbolMenu(kFirstSymbolCommand + kCommandsPerButton * k, place.left, place.top, 0);
    }
    // Turns a command back into a field and a symbol index. 4347 falls in button 0's range and
    // gives field 0, symbol 2; 4444 is just past that range and gives field 1, symbol 0. A command
    // outside both ranges does nothing.
    void OnCommand(int commandID) override
    {
        for (int k = 0; k < 2; ++k)
        {
            const int first = kFirstSymbolCommand + kCommandsPerButton * k;
            if (commandID >= first && commandID < first + kCommandsPerButton)
                mLogic.InsertSymbol(kEditIDs[static_cast<std::size_t>(k)], commandID - first);
        }
    }

    GXPlatformDlg mLogic;
};

class InsertSymbol : public BrainFixture
{
protected:
    // Members are built before this body runs, so the dialog and its controls already exist when
    // Brain() is called here; only showing the dialog comes after it.
    InsertSymbol()
    {
        Brain();
        mDialog.show();
    }
    ~InsertSymbol() override { mDialog.hide(); }

    // Symbol n is the string n places after the first symbol's in the string table, which relies
    // on the symbols standing there in a row.
    static std::wstring Symbol(int n)
    {
        return GTextUtils::GetStringByIndex(GTextUtils::GetStringIndexByKey(L"ZUZI_INSERT_SYMBOL01") + n);
    }

    SymbolDialog mDialog;
};

TEST_F(InsertSymbol, TheSecondButtonOffersItsCommandsAndTheChoiceGoesToItsField)
{
    std::vector<int> commands;
    std::vector<std::wstring> texts;
    QPoint shownAt;
    // click() does not return until the menu has closed, so the code that reads and answers the
    // menu is queued beforehand and runs from the menu's own event loop.
    QTimer::singleShot(0,
                       [&]
                       {
                           auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                           if (!menu)
                               return;
                           shownAt = menu->pos();
                           for (QAction* action : menu->actions())
                           {
                               commands.push_back(action->data().toInt());
                               texts.push_back(action->text().toStdWString());
                           }
                           menu->setActiveAction(menu->actions().at(0));
                           QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                           QCoreApplication::sendEvent(menu, &enter);
                       });
    auto* second = qobject_cast<QAbstractButton*>(mDialog.GetDlgItem(SymbolDialog::kButtonIDs[1]));
    second->click();

    const unsigned from = GTextUtils::GetStringIndexByKey(L"ZUZI_INSERT_SYMBOL_DISPLAY01");
    const unsigned to = GTextUtils::GetStringIndexByKey(L"ZUZI_INSERT_SYMBOL_DISPLAY_LAST");
    // The LAST string is one past the final entry, so the difference of the two indices is the
    // number of entries.
    ASSERT_EQ(to - from, commands.size());
    // 4444 is 4345 + 99, the first command of button 1.
    for (std::size_t i = 0; i < commands.size(); ++i)
        EXPECT_EQ(4444 + static_cast<int>(i), commands[i]);
    EXPECT_NE(std::wstring::npos, texts.front().find(GTextUtils::GetStringByKey(L"ZUZI_INSERT_SYMBOL01")));
    // At the button's left (the screen may push a long menu up).
    const GIntRect place = WUtils::GetWindowRect(&mDialog, SymbolDialog::kButtonIDs[1]);
    EXPECT_EQ(place.left, shownAt.x());

    // Entry 0 went into the rich edit that button 1 serves, the first field
    // kept its text.
    std::wstring text;
    GDialogs::OSGetControlText(&mDialog, SymbolDialog::kEditIDs[1], &text);
    EXPECT_EQ(Symbol(0), text);
    GDialogs::OSGetControlText(&mDialog, SymbolDialog::kEditIDs[0], &text);
    EXPECT_EQ(L"", text);
}

TEST_F(InsertSymbol, AChosenSymbolReplacesTheSelectionWithTheCaretAfterIt)
{
    auto* line = qobject_cast<QLineEdit*>(mDialog.GetDlgItem(SymbolDialog::kEditIDs[0]));
    const struct
    {
        int start;
        int length;
        std::wstring expected;
    } cases[] = {
        {2, 0, L"ab" + Symbol(2) + L"cd"}, // at the caret
        {1, 2, L"a" + Symbol(2) + L"d"},   // in place of the selection
    };
    for (const auto& c : cases)
    {
        line->setText(QStringLiteral("abcd"));
        line->setSelection(c.start, c.length);
        // The caret case places the caret explicitly, so it does not rest on what setSelection
        // does with a length of 0.
        if (c.length == 0)
            line->setCursorPosition(c.start);
        // The command goes straight to the handler, without a menu: 4345 + 2 means symbol 2 for
        // field 0.
        mDialog.OnCommand(kFirstSymbolCommand + 2);
        EXPECT_EQ(c.expected, line->text().toStdWString());
        EXPECT_EQ(c.start + static_cast<int>(Symbol(2).size()), line->cursorPosition());
        EXPECT_FALSE(line->hasSelectedText());
    }
    // A dismissed menu inserts nothing.
    QTimer::singleShot(0,
                       []
                       {
                           if (QWidget* menu = QApplication::activePopupWidget())
                               menu->close();
                       });
    mDialog.OnInsertSymbolButton(0);
    // The field still holds the result of the last case, so that is the text that must be
    // unchanged.
    EXPECT_EQ(cases[1].expected, line->text().toStdWString());
}
} // namespace
