// A block of cells (tab-separated fields on several lines) pasted onto a
// table's chosen cell fills the block from there, as a spreadsheet does:
// typed into the open cell editor (Ctrl+V), through Edit > Paste with the
// editor open, and with the cell chosen and no editor; one undo step each.
// A single value still goes into the cell's editor.
#include "BrainFixture.h"

#include "CWinMainFrame.h"
#include "CWinSmartRichEdit.h"
#include "CWinTarn.h"
#include "CWinXPage.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GUITable.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
class TableBlockPaste : public BrainFixture
{
protected:
    TableBlockPaste()
    {
        CWinTarn::GetApp()->SetInitialised(true);
        GApplicationBrain& brain = Brain();
        mPage = brain.GetCurrentPage();
        GDataSet* run = brain.GetDataWorld()->CreateDataSet(L"Run 1");
        run->SetName(L"Run 1");
        mTable = dynamic_cast<GUITable*>(brain.GetDocument()->CreateGUIObjectOfType(73, mPage));
        mTable->SetXBounds(GRealRect(1, 1, 8, 6));
        EXPECT_TRUE(mPage->InsertObject(mTable, 0, false));
        for (const wchar_t* name : {L"A", L"B", L"C"})
        {
            GColumn* column = run->CreateColumn(name);
            for (double v : {1.0, 2.0, 3.0})
                column->AppendValue(v);
            mTable->InsertColumn(column->GetID(), 0, true);
        }
        mPage->SelectAll(false);
        mTable->SetSelected(true);
        mTable->SetFocused(true);
    }
    ~TableBlockPaste() override { CWinTarn::GetApp()->SetInitialised(false); }

    // The cells of the three columns, row by row, "|" between rows.
    std::wstring Cells()
    {
        std::wstring cells;
        GDataSet* run = Brain().GetDataWorld()->GetDataSet(L"Run 1");
        for (std::uint32_t row = 0; row < 3; ++row)
        {
            if (row > 0)
                cells += L"|";
            for (const wchar_t* name : {L"A", L"B", L"C"})
            {
                const GColumn* column = run ? run->GetColumnByName(name) : nullptr;
                double value = 0;
                cells += L" ";
                cells +=
                    column && column->GetValue(row, value, true) ? std::to_wstring(int(value * 10)) : L"-";
            }
        }
        return cells;
    }
    // The cell of the column in row 1 chosen, with its editor open or not.
    void Choose(const wchar_t* name, bool edit)
    {
        GColumn* column = Brain().GetDataWorld()->GetDataSet(L"Run 1")->GetColumnByName(name);
        mTable->SelectCell(column->GetID(), 1);
        mTable->SetFocused(true);
        if (edit)
            ASSERT_TRUE(mTable->ActivateLocalEditInArea(std::wstring()));
        ASSERT_EQ(edit, mTable->IsLocalEditActive());
    }
    static void CtrlV(QWidget* editor)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
        QApplication::sendEvent(editor, &press);
        GMessenger::DeliverAllPendingMessages();
    }

    GPage* mPage = nullptr;
    GUITable* mTable = nullptr;
};

const QString kBlock = QStringLiteral("7.5\t8.5\r\n9.5\t10.5\r\n");
const std::wstring kBefore = L" 10 10 10| 20 20 20| 30 30 30";
// From column B, row 1: B1 C1, B2 C2.
const std::wstring kAfter = L" 10 10 10| 20 75 85| 30 95 105";

TEST_F(TableBlockPaste, ABlockFillsTheCellsFromTheChosenOneInOneUndoStep)
{
    enum class Way
    {
        KeysInTheEditor,
        MenuWithTheEditor,
        MenuWithoutEditor,
    };
    for (const Way way : {Way::KeysInTheEditor, Way::MenuWithTheEditor, Way::MenuWithoutEditor})
    {
        SCOPED_TRACE(static_cast<int>(way));
        ASSERT_EQ(kBefore, Cells());
        QApplication::clipboard()->setText(kBlock);
        Choose(L"B", way != Way::MenuWithoutEditor);
        const std::size_t steps = Brain().GetUndoStack().size();
        if (way == Way::KeysInTheEditor)
        {
            CWinSmartRichEdit* editor = CWinTarn::GetApp()->GetCurrentInPlaceEdit();
            ASSERT_NE(nullptr, editor);
            CtrlV(editor);
        }
        else
            mFrame->OnCommand(3662);
        EXPECT_EQ(kAfter, Cells());
        EXPECT_FALSE(mTable->IsLocalEditActive());
        // For a person to look at: table-block-paste.png in the build folder.
        if (const char* bin = std::getenv("DUNMAR_BIN_DIR"); bin && way == Way::KeysInTheEditor)
        {
            mPage->OS_XInvalidateAll();
            QCoreApplication::processEvents();
            mPage->OSGetWindow()->GetWindow()->grab().save(
                QDir(QString::fromLocal8Bit(bin)).filePath(QStringLiteral("../table-block-paste.png")));
        }
        EXPECT_EQ(steps + 1, Brain().GetUndoStack().size()) << "one undo step";
        Brain().DoAppUndo();
        GMessenger::DeliverAllPendingMessages();
        EXPECT_EQ(kBefore, Cells()) << "undone in one";
        // The undone page holds the table as it was.
        mPage = Brain().GetCurrentPage();
        const std::vector<int> tables = mPage->GetObjectIDsByTypeVector({73});
        ASSERT_EQ(1u, tables.size());
        mTable = dynamic_cast<GUITable*>(GStdObject::GetObjectPtrFromID(tables.front()));
        ASSERT_NE(nullptr, mTable);
    }
}

TEST_F(TableBlockPaste, ASingleValueGoesIntoTheCellsEditor)
{
    QApplication::clipboard()->setText(QStringLiteral("4.5\n"));
    Choose(L"B", true);
    CWinSmartRichEdit* editor = CWinTarn::GetApp()->GetCurrentInPlaceEdit();
    ASSERT_NE(nullptr, editor);
    editor->SelectAllText();
    CtrlV(editor);
    EXPECT_TRUE(mTable->IsLocalEditActive());
    EXPECT_EQ(kBefore, Cells()) << "nothing stored before the edit ends";
    EXPECT_EQ(L"4.5", editor->GetText().substr(0, 3));
}
} // namespace
