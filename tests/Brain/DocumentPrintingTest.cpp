// The document's printing commands: the page with normal text, the data of
// the chosen tables, the chosen graphs, and the printing options.
#include "MenuFixture.h"

#include "CWinChildView.h"
#include "DialogDoubles.h"
#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GDrawing.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "GUITable.h"
#include "ModalDialogs.h"
#include "PlatformPrinter.h"
#include "RecordingDC.h"
#include "Registry.h"
#include "SPrintOptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A table that lists its data prints in a shared log.
class PrintedTable : public GUITable
{
public:
    using GUITable::GUITable;
    void PrintTableData() override { log->push_back(GetID()); }
    std::vector<int>* log = nullptr;
};

// A printer of 300 pixels per inch, or none; it never prints.
class TestPrinter : public PlatformPrinter
{
public:
    // The value Install returns is kept so the destructor can put it back. If that value is this
    // object itself, null is installed instead, so no pointer to a destroyed printer stays behind.
    TestPrinter() : mPrevious(PlatformPrinter::Install(this)) {}
    ~TestPrinter() override { PlatformPrinter::Install(mPrevious == this ? nullptr : mPrevious); }
    std::unique_ptr<CDC> CreateMeasuringDC() override
    {
        // Null stands for a machine without a printer. At 300 pixels per inch, 2400 by 3150 pixels
        // come to 8 by 10.5 inches.
        return present ? std::make_unique<RecordingDC>(300, 300, 2400, 3150) : nullptr;
    }

    bool present = true;

private:
    PlatformPrinter* mPrevious;
};

class DocumentPrinting : public MenuFixture
{
protected:
    // These drawing values are shared by the whole process and would outlive the test, so they are
    // reset here for the tests that run after it.
    ~DocumentPrinting() override
    {
        GDrawing::SetDefaultPageGeometry();
        GDrawing::sPrinterScale = 72.0;
        GDrawing::sPrinterPixelsPerInch = 300.0;
    }

    // PrintTableData uses its log without a null check, so tables are made through this helper,
    // which sets the log before anything can print.
    PrintedTable* AddTable(bool selected)
    {
        PrintedTable* table = AddObject<PrintedTable>(selected);
        table->log = &mPrinted;
        return table;
    }

    TestPrinter mPrinter;
    std::vector<int> mPrinted;
};

// The OK half of the options test reads a written value back from this key. That proves the key is
// the right one, so the empty read after Cancel means something.
const std::wstring kPreferencesKey = L"Software\\Halvorn Software\\Dunmar Rozo\\Application";
} // namespace

TEST_F(DocumentPrinting, ThePageIsPrintedWithNormalTextAndLargeTextStaysOn)
{
    GPreferences& preferences = *mBrain.GetPreferences();
    for (const bool largeText : {true, false})
    {
        SCOPED_TRACE(largeText);
        for (const bool withDialog : {true, false})
        {
            preferences.mLargeText = largeText;
            Document().mPrints.clear();
            Document().OnFilePrint(withDialog);
            // The first member follows withDialog, and the second is false even in the rounds
            // where largeText is true: the page was printed with normal text.
            EXPECT_EQ((std::vector<std::pair<bool, bool>>{{withDialog, false}}), Document().mPrints);
            EXPECT_EQ(largeText, preferences.mLargeText);
            EXPECT_EQ(withDialog, CWinChildView::sPrintWithDialog);
        }
    }

    // The print command of the brain's messages reaches the same command.
    Document().mPrints.clear();
    preferences.mLargeText = true;
    // Message 136 gives the pair with the dialog and 137 the one without it. Large text is on
    // beforehand, so the false second members are not just the preference passed through.
    mBrain.Message(136, nullptr);
    mBrain.Message(137, nullptr);
    EXPECT_EQ((std::vector<std::pair<bool, bool>>{{true, false}, {false, false}}), Document().mPrints);
    EXPECT_TRUE(preferences.mLargeText);
}

TEST_F(DocumentPrinting, TableDataOfTheSelectedTablesElseOfAllInPageOrder)
{
    PrintedTable* first = AddTable(false);
    // A selected graph stands between the tables to show that the table command neither prints it
    // nor counts it as a chosen table.
    AddObject<GUIGraphCartesian>(true);
    PrintedTable* second = AddTable(true);
    PrintedTable* third = AddTable(false);

    ScopedMessageBoxLog boxes;
    Document().OnFilePrintTableData();
    EXPECT_EQ(std::vector<int>{second->GetID()}, mPrinted);

    // With no table selected the command falls back to all three, still in the order in which they
    // were added.
    second->SetSelected(false);
    mPrinted.clear();
    Document().OnFilePrintTableData();
    EXPECT_EQ((std::vector<int>{first->GetID(), second->GetID(), third->GetID()}), mPrinted);
    EXPECT_TRUE(boxes.Texts().empty());

    // Without a printer the user hears of it once, and no table is laid out
    // on a page that does not exist.
    mPrinter.present = false;
    mPrinted.clear();
    Document().OnFilePrintTableData();
    EXPECT_EQ(std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_NO_PRINTER")}, boxes.Texts());
    EXPECT_TRUE(mPrinted.empty());
}

TEST_F(DocumentPrinting, GraphsOfTheSelectionElseEveryGraph)
{
    auto* first = AddObject<GUIGraphCartesian>(false);
    // The selected table must not count as a chosen graph: the first call below still prints both
    // graphs, and only selecting the second graph narrows the next call to it.
    AddTable(true);
    auto* second = AddObject<GUIGraphCartesian>(false);

    Document().OnFilePrintGraph();
    second->SetSelected(true);
    Document().OnFilePrintGraph();
    EXPECT_EQ((std::vector<std::vector<int>>{{first->GetID(), second->GetID()}, {second->GetID()}}),
              mPage->mPrintedGraphs);
    EXPECT_TRUE(mPrinted.empty());
}

TEST_F(DocumentPrinting, PrintingOptionsAreStoredOnlyOnOK)
{
    GPreferences& preferences = *mBrain.GetPreferences();
    preferences.mPrintOptions.mShowFooter = false;
    preferences.mPrintOptions.mFooterName = L"Lab 3";
    SPrintOptions shown;
    bool answer = false;
    ScopedDialogDouble dialog(&GDialogs::DoPrintOptionsDlg,
                              [&](SPrintOptions* options)
                              {
                                  // The options are copied before they are changed, so the test
                                  // can check what the dialog was offered and not what it made of
                                  // it.
                                  shown = *options;
                                  options->mShowFooter = true;
                                  options->mFooterName = L"Group B";
                                  options->mPrintRainbow = true;
                                  // The answer is captured by reference: setting it to true later
                                  // turns this same double from Cancel into OK.
                                  return answer;
                              });

    Document().OnFilePrintOptions();
    EXPECT_EQ(L"Lab 3", shown.mFooterName);
    EXPECT_FALSE(preferences.mPrintOptions.mShowFooter);
    EXPECT_EQ(L"Lab 3", preferences.mPrintOptions.mFooterName);
    EXPECT_FALSE(preferences.mPrintOptions.mPrintRainbow);
    EXPECT_EQ(L"", Registry::ReadString(Registry::kCurrentUser, kPreferencesKey, L"FooterName"))
        << "nothing written on Cancel";

    answer = true;
    Document().OnFilePrintOptions();
    EXPECT_EQ(2, dialog.Calls());
    EXPECT_TRUE(preferences.mPrintOptions.mShowFooter);
    EXPECT_EQ(L"Group B", preferences.mPrintOptions.mFooterName);
    EXPECT_TRUE(preferences.mPrintOptions.mPrintRainbow);
    EXPECT_EQ(L"Group B", Registry::ReadString(Registry::kCurrentUser, kPreferencesKey, L"FooterName"));
}
