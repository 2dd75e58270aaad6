// Special symbols offered for a dialog's text control: the menu lists the
// symbol texts of the string table, and the symbol chosen replaces the
// control's selection with the caret after it.
#include "CWinSmartDialog.h"
#include "PlainDialog.h"
#include "GDialogs.h"
#include "GTextUtils.h"
#include "GXPlatformDlg.h"

#include <QLineEdit>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int kEditID = 1201;
constexpr int kRichID = 1202;

class SymbolDialog : public ::testing::Test
{
protected:
    SymbolDialog()
    {
        mLine = new QLineEdit(&mDialog);
        CWinSmartDialog::SetControlID(mLine, kEditID);
        mRich = new QTextEdit(&mDialog);
        CWinSmartDialog::SetControlID(mRich, kRichID);
        mLogic.SetPlatformDialog(&mDialog);
    }
    ~SymbolDialog() override { GDialogs::SetStandIn(&GDialogs::OSShowControlPopupList, nullptr); }

    static std::wstring Symbol(int n)
    {
        return GTextUtils::GetStringByIndex(GTextUtils::GetStringIndexByKey(L"ZUZI_INSERT_SYMBOL01") + n);
    }

    PlainDialog mDialog{9000, nullptr, true};
    QLineEdit* mLine = nullptr;
    QTextEdit* mRich = nullptr;
    GXPlatformDlg mLogic;
};

TEST_F(SymbolDialog, TheChosenSymbolReplacesTheSelectionWithTheCaretAfterIt)
{
    const std::wstring third = Symbol(2);
    ASSERT_FALSE(third.empty());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_INSERT_SYMBOL03"), third);

    const struct
    {
        int start;
        int length;
        std::wstring expected;
    } cases[] = {
        {2, 0, L"ab" + third + L"cd"}, // at the caret
        {1, 2, L"a" + third + L"d"},   // in place of the selection
    };
    for (const auto& c : cases)
    {
        mLine->setText(QStringLiteral("abcd"));
        mLine->setSelection(c.start, c.length);
        if (c.length == 0)
            mLine->setCursorPosition(c.start);
        mLogic.InsertSymbol(kEditID, 2);
        EXPECT_EQ(c.expected, mLine->text().toStdWString());
        EXPECT_EQ(c.start + static_cast<int>(third.size()), mLine->cursorPosition());
        EXPECT_FALSE(mLine->hasSelectedText());
    }

    mRich->setPlainText(QStringLiteral("xy"));
    QTextCursor cursor = mRich->textCursor();
    cursor.setPosition(1);
    mRich->setTextCursor(cursor);
    mLogic.InsertSymbol(kRichID, 0);
    EXPECT_EQ(L"x" + Symbol(0) + L"y", mRich->toPlainText().toStdWString());
    EXPECT_EQ(1 + static_cast<int>(Symbol(0).size()), mRich->textCursor().position());

    // A control the dialog does not have is harmless.
    mLogic.InsertSymbol(4444, 1);
}

TEST_F(SymbolDialog, TheMenuListsTheSymbolTextsAndPassesTheChoiceOn)
{
    std::vector<std::wstring> shown;
    int shownFor = 0;
    GDialogs::SetStandIn(&GDialogs::OSShowControlPopupList,
                         [&](CWinSmartDialog* dialog, int controlID, const std::vector<std::wstring>& texts,
                             std::function<void(int)> chosen)
                         {
                             EXPECT_EQ(&mDialog, dialog);
                             shownFor = controlID;
                             shown = texts;
                             chosen(3);
                         });
    std::vector<int> calls;
    mLogic.ShowInsertSymbolMenu(
        kEditID,
        [&](int controlID, int choice, std::intptr_t first, std::intptr_t second)
        {
            calls = {controlID, choice, static_cast<int>(first), static_cast<int>(second)};
        },
        7, 8);
    EXPECT_EQ(kEditID, shownFor);
    const unsigned from = GTextUtils::GetStringIndexByKey(L"ZUZI_INSERT_SYMBOL_DISPLAY01");
    const unsigned to = GTextUtils::GetStringIndexByKey(L"ZUZI_INSERT_SYMBOL_DISPLAY_LAST");
    ASSERT_EQ(to - from, shown.size());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_INSERT_SYMBOL_DISPLAY01"), shown.front());
    EXPECT_EQ((std::vector<int>{kEditID, 3, 7, 8}), calls);
}
} // namespace
