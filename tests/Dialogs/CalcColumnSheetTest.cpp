// The calculated-column sheet on a document with two data sets: the
// definition page (the real page with the fuller layout's destination and
// live-readout controls added), its menus of functions, columns and
// parameters, and the sheet run by its factory and by the program's menu:
// the checks that turn to the refusing page and the page an edit reopens on.
#include "BrainFixture.h"
#include "DialogDoubles.h"
#include "ModalDialogs.h"

#include "CWinCalcColumnDefDlg.h"
#include "CWinCalcColumnMultiDlg.h"
#include "CWinColumnOptionsPage.h"
#include "CWinDialogTemplate.h"
#include "CWinSmartRichEdit.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDynamicMenus.h"
#include "GMathEngine.h"
#include "GRememberedSheetPage.h"
#include "GTextUtils.h"
#include "SCalcColumnMultiDlgOptions.h"
#include "SMathConstant.h"
#include "SSelectNamesDlgData.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
using Panel = GCalcColumnDefPanel;

// Tests compare captions through the same string keys the program looks up, so no caption text is
// written out here.
std::wstring Str(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Every command of the popup menu that shows next and its submenus, by text.
void CollectCommands(QMenu* menu, std::map<std::wstring, int>* commands)
{
    // Separators and other entries without data are passed over. If two entries share a text, the
    // later one replaces the earlier in the map.
    for (QAction* action : menu->actions())
    {
        // An entry that opens a submenu is only descended into; it gets no place in the map, even
        // if it carries data of its own.
        if (action->menu())
            CollectCommands(action->menu(), commands);
        else if (action->data().isValid())
            (*commands)[action->text().toStdWString()] = action->data().toInt();
    }
}

// The next popup menu: its texts are noted, then the entry at the index is
// chosen (-1: the menu is closed without a choice).
void WhenPopupShows(int index, std::vector<std::wstring>* texts, std::map<std::wstring, int>* commands = nullptr)
{
    // Call this before the code that opens the menu. The zero timer can fire only once an event
    // loop runs, which is the menu's own loop while it blocks the caller. The pointers are
    // captured by value, so the vector and the map must live until then.
    QTimer::singleShot(0,
                       [=]
                       {
                           auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                           // With no popup open nothing is noted, so the texts stay empty, which
                           // is what the callers' checks for an empty list catch.
                           if (!menu)
                               return;
                           for (QAction* action : menu->actions())
                               texts->push_back(action->text().toStdWString());
                           if (commands)
                               CollectCommands(menu, commands);
                           // Texts and commands are gathered before this point because both ways
                           // on close the menu.
                           if (index < 0)
                           {
                               menu->close();
                               return;
                           }
                           // The index counts every action of the top menu, separators included,
                           // and must lie within it. The entry is made active first, since Return
                           // acts on the active entry, as it would for a user at the keyboard.
                           menu->setActiveAction(menu->actions().at(index));
                           QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                           QCoreApplication::sendEvent(menu, &enter);
                       });
}

// Base of all tests here: a document holding just the data sets Run 1 and Run 2, each with the
// columns Time and Position.
class CalcColumn : public BrainFixture
{
protected:
    CalcColumn()
    {
        mWorld = Brain().GetDataWorld();
        // The brain's document may already hold data sets; they go first so that the lists and
        // menus show only the two made here.
        mWorld->DeleteAllDataSets();
        mRun1 = mWorld->CreateDataSet(L"Run 1");
        mRun2 = mWorld->CreateDataSet(L"Run 2");
        mRun1->SetName(L"Run 1");
        mRun2->SetName(L"Run 2");
        // Both data sets get the same column names, so a plain name such as Time does not tell
        // which data set is meant. The exact-names test relies on this.
        for (GDataSet* run : {mRun1, mRun2})
            for (const wchar_t* name : {L"Time", L"Position"})
                mWorld->AddNewColumn(run->GetName(), name);
        // The remembered page outlives a single sheet. It is cleared here and again in the
        // destructor, so that no test opens on a page another one left behind.
        GRememberedSheetPage::Reset();
    }
    ~CalcColumn() override { GRememberedSheetPage::Reset(); }

    // A new column's record offering both data sets.
    SCalcColumnMultiDlgOptions NewColumn(int destination)
    {
        // The equation 2* is left unfinished on purpose: tests put the caret at 2, its end, and
        // check what is inserted there. The destination need not be one of the two candidates,
        // which lets a test pass an ID that no data set has.
        SCalcColumnMultiDlgOptions record = GColumn::GetDefaultCalcColumnOptions();
        record.existingColumns = false;
        record.objectOptions.nameSet = true;
        record.objectOptions.name = L"Speed";
        record.objectOptions.equationSet = true;
        record.objectOptions.equation = L"2*";
        record.destination.dataSetIDs = {mRun1->GetID(), mRun2->GetID()};
        record.destinationDataSetID = destination;
        return record;
    }

    ScopedUserInterface mUserInterface{true};
    GDataWorld* mWorld = nullptr;
    GDataSet* mRun1 = nullptr;
    GDataSet* mRun2 = nullptr;
};

// The program's definition page with the fuller layout's controls beside it.
class DefinitionPage : public CalcColumn
{
protected:
    // The page is the parent and so the owner of the added controls. They need their IDs before
    // Show attaches the panel, because controls are looked up on the page by ID.
    DefinitionPage()
    {
        Add(new QComboBox(&mPage), Panel::kDestinationID);
        Add(new QLabel(&mPage), Panel::kDestinationLabelID);
        Add(new QCheckBox(&mPage), Panel::kAddToAllSimilarID);
        Add(new QCheckBox(&mPage), Panel::kLiveReadoutID);
        mPage.show();
    }
    ~DefinitionPage() override { mPage.hide(); }

    void Add(QWidget* control, int id) { CWinDialogTemplate::SetControlID(control, id); }
    // The panel works on the caller's own record, and tests read the results back from it, so the
    // record must stay alive while the page is used. Attaching comes before activation, which then
    // has a record to show.
    void Show(SCalcColumnMultiDlgOptions* record)
    {
        mRecord = record;
        mPage.GetPanel().Attach(&mPage, record);
        mPage.OnSetActive();
    }
    // Null if the page has no such control or if it is of another class.
    CWinSmartRichEdit* Equation() { return dynamic_cast<CWinSmartRichEdit*>(mPage.GetDlgItem(Panel::kEquationID)); }
    // Both ends stay -1 if no selection is reported, which no expected value matches. Equal ends
    // mean a bare caret.
    std::pair<int, int> Selection()
    {
        int start = -1;
        int end = -1;
        GDialogs::OSGetEditSelection(&mPage, Panel::kEquationID, &start, &end);
        return {start, end};
    }

    CWinCalcColumnDefDlg mPage;
    SCalcColumnMultiDlgOptions* mRecord = nullptr;
};

TEST_F(DefinitionPage, ANewColumnGoesToACandidateAndAnEditedOneKeepsItsDataSet)
{
    struct Case
    {
        const char* name;
        bool existing;
        int destination;
        int shownIndex;
    };
    // Destination 2 is only a marker for the second data set, 999999 is an ID that neither set
    // has, and the index -1 of the edited case is never compared.
    const Case cases[] = {
        {"new, to the second", false, 2, 1},
        {"new, to no candidate", false, 999999, 0},
        {"edited", true, 0, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Real IDs are known only once the fixture has made the data sets, so the marker is
        // swapped here: 2 becomes the ID of Run 2, while 999999 and 0 pass through unchanged.
        const int destination = c.destination == 2 ? mRun2->GetID() : c.destination;
        SCalcColumnMultiDlgOptions record = NewColumn(destination);
        record.existingColumns = c.existing;
        Show(&record);
        auto* list = qobject_cast<QComboBox*>(mPage.GetDlgItem(Panel::kDestinationID));
        for (const int id : {Panel::kDestinationID, Panel::kDestinationLabelID, Panel::kAddToAllSimilarID})
            EXPECT_EQ(mPage.GetDlgItem(id)->isEnabled(), !c.existing) << id;
        // For an edited column only the disabled controls matter; the list's content and choice
        // are not checked.
        if (c.existing)
            continue;
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(list->itemText(0), QStringLiteral("Run 1"));
        EXPECT_EQ(list->currentIndex(), c.shownIndex);
        EXPECT_TRUE(qobject_cast<QCheckBox*>(mPage.GetDlgItem(Panel::kAddToAllSimilarID))->isChecked());
        // Showing the page already corrects the record: 999999 has become the ID of Run 1, the
        // first candidate, before the user touches anything.
        EXPECT_EQ(record.destinationDataSetID, c.shownIndex == 0 ? mRun1->GetID() : mRun2->GetID());
        // The user picks the other data set.
        list->setCurrentIndex(1 - c.shownIndex);
        // Once the page is left the record must hold the other choice. In the first case index 1
        // was shown, 1 - 1 picks index 0, and the record ends with the ID of Run 1.
        mPage.OnKillActive();
        EXPECT_EQ(record.destinationDataSetID, c.shownIndex == 0 ? mRun2->GetID() : mRun1->GetID());
        // Nobody touched the box, so its checked state at the start is what reaches the record.
        EXPECT_TRUE(record.addToAllSimilarDataSets);
    }
}

TEST_F(DefinitionPage, AFunctionGoesInWithItsParenthesesAndSetsThePrecision)
{
    SCalcColumnMultiDlgOptions record = NewColumn(mRun1->GetID());
    // Neither step expects this mode or a precision of 5, so a function that left the display
    // options alone would be noticed.
    record.displayOptions.decimalPlacesMode = false;
    record.displayOptions.precision = 5;
    Show(&record);
    Equation()->SetSel(2, 2);

    // The commands the menu gives out skip the entries that only open submenus.
    std::vector<std::wstring> texts;
    std::map<std::wstring, int> commands;
    // The menu is opened only to collect the command numbers and is closed without a choice; the
    // steps below send the commands directly.
    WhenPopupShows(-1, &texts, &commands);
    mPage.GetPanel().OnFunctionsButton(0, 0);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(commands[L"sin"], Panel::kFirstFunctionCommand);
    // Counted first because the map's index operator would quietly add a missing name with command
    // 0.
    ASSERT_EQ(commands.count(L"integer"), 1U);
    ASSERT_EQ(commands.count(L"mean"), 1U);

    struct Step
    {
        const wchar_t* function;
        std::wstring text;
        int caret;
        bool decimalPlaces;
        int precision;
    };
    // The steps build on each other. Inserting integer() at 2 puts the caret at 2 + 8 = 10,
    // between the parentheses; mean() then goes in at 10 and leaves the caret at 10 + 5 = 15.
    const Step steps[] = {
        {L"integer", L"2*integer()", 10, true, 0},
        {L"mean", L"2*integer(mean())", 15, true, 3},
    };
    for (const Step& step : steps)
    {
        // Copying wide characters one by one into a narrow string keeps these names intact because
        // they are plain ASCII.
        SCOPED_TRACE(std::string(step.function, step.function + std::wcslen(step.function)));
        mPage.OnCommand(commands[step.function]);
        EXPECT_EQ(Equation()->GetText(), step.text);
        EXPECT_EQ(Selection(), std::make_pair(step.caret, step.caret));
        EXPECT_EQ(record.displayOptions.decimalPlacesMode, step.decimalPlaces);
        EXPECT_EQ(record.displayOptions.precision, step.precision);
        EXPECT_TRUE(record.displayOptions.precisionSet);
    }
    EXPECT_TRUE(record.objectOptions.equationSet);
}

TEST_F(DefinitionPage, AColumnNameGoesInBetweenDoubleQuotes)
{
    SCalcColumnMultiDlgOptions record = NewColumn(mRun1->GetID());
    Show(&record);
    Equation()->SetSel(2, 2);
    std::vector<std::wstring> texts;
    WhenPopupShows(1, &texts);
    mPage.GetPanel().OnVariablesButton(0, 0);
    // Each column name appears once although both data sets have it. The entry for exact names
    // follows the columns, which puts it at index 2 here.
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"Time", L"Position", Str(L"ZUZI_EXACT_COLUMN_NAMES")}));
    EXPECT_EQ(Equation()->GetText(), L"2*\"Position\"");
}

TEST_F(DefinitionPage, ExactNamesOfferTheQualifiedNamesAndCancelKeepsTheEquation)
{
    SCalcColumnMultiDlgOptions record = NewColumn(mRun1->GetID());
    record.objectOptions.equation = L"a+b";
    Show(&record);
    const std::vector<std::wstring> qualified = GMathEngine::GetColumnNames({}, {mRun1->GetID(), mRun2->GetID()});
    // The dialog double below picks the name at index 1, so at least two are needed.
    ASSERT_GE(qualified.size(), 2U);

    // The cancelled round runs first, and the text and selection are set afresh for each round, so
    // neither depends on the other.
    for (const bool ok : {false, true})
    {
        SCOPED_TRACE(ok);
        Equation()->SetText(L"a+b");
        // Selects the b of a+b. On OK the quoted name replaces it; on Cancel both text and
        // selection must survive.
        Equation()->SetSel(2, 3);
        SSelectNamesDlgData offered;
        ScopedDialogDouble<bool, SSelectNamesDlgData*> names(&GDialogs::DoSelectNamesDlg,
                                                            [&](SSelectNamesDlgData* data)
                                                            {
                                                                // Copied before the next lines overwrite the data,
                                                                // so that the checks below see what the page offered
                                                                // rather than what was picked.
                                                                offered = *data;
                                                                // The choice is written even when the dialog is
                                                                // about to be cancelled, which shows that the page
                                                                // goes by the returned value and not by what is left
                                                                // in the data.
                                                                data->names = {data->names.at(1)};
                                                                data->preselected = {1};
                                                                return ok;
                                                            });
        std::vector<std::wstring> texts;
        WhenPopupShows(2, &texts);
        mPage.GetPanel().OnVariablesButton(0, 0);
        ASSERT_EQ(names.Calls(), 1);
        EXPECT_EQ(offered.names, qualified);
        EXPECT_EQ(offered.preselected, std::vector<int>{0});
        EXPECT_FALSE(offered.allowSeveral);
        EXPECT_EQ(offered.helpTopic, Panel::kExactNamesHelpTopic);
        EXPECT_EQ(offered.title, Str(L"ZUZI_CHOOSE_DIALOG_TITLE"));
        if (ok)
            EXPECT_EQ(Equation()->GetText(), L"a+\"" + qualified[1] + L"\"");
        else
        {
            EXPECT_EQ(Equation()->GetText(), L"a+b");
            EXPECT_EQ(Selection(), std::make_pair(2, 3));
        }
    }
}

TEST_F(DefinitionPage, AnEquationWithoutALiveValueHidesTheLiveReadoutBox)
{
    SCalcColumnMultiDlgOptions record = NewColumn(mRun1->GetID());
    record.objectOptions.liveReadoutUnavailable = false;
    Show(&record);
    QWidget* live = mPage.GetDlgItem(Panel::kLiveReadoutID);
    // Asks whether the box itself is hidden relative to the page, whatever the state of the
    // windows above the page.
    EXPECT_TRUE(live->isVisibleTo(&mPage));
    // The user types.
    Equation()->setPlainText(QStringLiteral("\"Time\"*2"));
    // No page event was sent since the text changed, so the box and the record can only have
    // followed the change of text itself.
    EXPECT_FALSE(live->isVisibleTo(&mPage));
    EXPECT_TRUE(record.objectOptions.liveReadoutUnavailable);
    EXPECT_TRUE(record.objectOptions.equationSet);
}

TEST_F(DefinitionPage, TheFirstParameterEntryEditsTheConstantsAndInsertsNothing)
{
    SCalcColumnMultiDlgOptions record = NewColumn(mRun1->GetID());
    Show(&record);
    // The editor's double reports a cancel, so the list of constants is left alone and only the
    // call is counted.
    ScopedDialogDouble<bool, std::vector<SMathConstant>*> editor(&GDialogs::DoEditMathConstantsDlg,
                                                                 [](std::vector<SMathConstant>*) { return false; });
    std::vector<std::wstring> texts;
    WhenPopupShows(0, &texts);
    mPage.GetPanel().OnParametersButton(0, 0);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), Str(L"ZUZI_EDIT_CONSTANTS"));
    EXPECT_EQ(editor.Calls(), 1);
    EXPECT_EQ(Equation()->GetText(), L"2*");
}

// --- The sheet ---

using CalcColumnSheet = CalcColumn;

// Null when the modal window is some other dialog; the handlers that go on to use the sheet check
// for this.
CWinCalcColumnMultiDlg* SheetOf(QWidget* modal)
{
    return dynamic_cast<CWinCalcColumnMultiDlg*>(modal);
}

// Looks on the definition page whichever page is in front; the sheet must not be null.
CWinSmartRichEdit* RichEdit(CWinCalcColumnMultiDlg* sheet, int id)
{
    return dynamic_cast<CWinSmartRichEdit*>(sheet->GetDefinitionPage()->GetDlgItem(id));
}

TEST_F(CalcColumnSheet, TheProgramsMenuOpensTheSheetAndOKMakesTheColumn)
{
    // The menus are built only if the bar is still empty, so that a frame that already has them
    // does not get them twice.
    if (mFrame->menuBar()->actions().isEmpty())
    {
        ASSERT_EQ(mFrame->OnCreate(), 0);
    }
    const int command = GDynamicMenus::OSGetCommandIDFromMenuCode(L"CCol");
    QAction* item = nullptr;
    // A std::function rather than auto, because the lambda calls itself for submenus and so has to
    // capture its own name.
    std::function<void(QMenu*)> find = [&](QMenu* menu)
    {
        for (QAction* action : menu->actions())
        {
            if (action->menu())
                find(action->menu());
            else if (!item && action->data().isValid() && action->data().toInt() == command)
                item = action;
        }
    };
    for (QAction* top : mFrame->menuBar()->actions())
        if (top->menu())
            find(top->menu());
    // A fatal check, since the item is used through its pointer below.
    ASSERT_NE(item, nullptr) << "Data menu: New Calculated Column";

    // A failed assertion inside the handler leaves only the handler, and a sheet that never opens
    // runs no handler at all. The flag lets the test itself notice both.
    bool shown = false;
    WhenModalShows(
        [&](QWidget* modal)
        {
            CWinCalcColumnMultiDlg* sheet = SheetOf(modal);
            ASSERT_NE(sheet, nullptr);
            shown = true;
            EXPECT_EQ(sheet->windowTitle().toStdWString(), Str(L"ZUZI_NEW_CALCULATED_COLUMN"));
            EXPECT_EQ(GDialogs::OSGetActivePageIndex(sheet), 0);
            CWinSmartRichEdit* equation = RichEdit(sheet, Panel::kEquationID);
            ASSERT_NE(equation, nullptr);
            equation->setPlainText(QStringLiteral("\"Time\"*2"));
            RichEdit(sheet, Panel::kNameID)->setPlainText(QStringLiteral("Doubled"));
            // Pictures of both pages are saved only when the variable names a folder. The first
            // page is brought back afterwards, so OK is pressed from the same page either way.
            if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
            {
                sheet->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/calculated-column-sheet.png"));
                sheet->SetActivePage(1);
                sheet->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/column-options-page.png"));
                sheet->SetActivePage(0);
            }
            // Button 1 is OK and button 2 is Cancel throughout these tests.
            sheet->GetButton(1)->click();
        });
    // The menu enables its items as it opens.
    if (item->isEnabled())
        item->trigger();
    else
        mFrame->OnMenuCommand(command, -1);
    ASSERT_TRUE(shown);
    // The simple page has no destination list: the column goes to the first data set shown.
    GColumn* made = mRun1->GetColumnByName(L"Doubled");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsCalculatedColumn());
}

TEST_F(CalcColumnSheet, AnEditReopensOnThePageLastAcceptedAndANewColumnOnTheFirst)
{
    GColumn* doubled = mRun1->AddNewNamedColumn(L"Doubled", L"D", L"", L"\"Time\"*2");
    ASSERT_NE(doubled, nullptr);
    const std::vector<int> ids{doubled->GetID()};
    // Runs one edit of the column: notes the page the sheet opens on, turns to the given page,
    // closes with OK or Cancel, and returns the noted page, or -1 if the sheet never came up.
    auto edit = [&](int page, bool ok)
    {
        int opened = -1;
        std::wstring caption;
        WhenModalShows(
            [&](QWidget* modal)
            {
                CWinCalcColumnMultiDlg* sheet = SheetOf(modal);
                ASSERT_NE(sheet, nullptr);
                caption = sheet->windowTitle().toStdWString();
                // Read before the page is turned, or it would only report the page set by the
                // test.
                opened = GDialogs::OSGetActivePageIndex(sheet);
                sheet->SetActivePage(page);
                sheet->GetButton(ok ? 1 : 2)->click();
            });
        mWorld->EditCalculatedColumns(&ids);
        EXPECT_EQ(caption, Str(L"ZUZI_EDIT_CALCULATED_COLUMN"));
        return opened;
    };
    // The three calls form a chain. The first opens on page 0, because the memory was reset, and
    // OK stores page 1. The second opens on 1 and cancels on 0, which stores nothing, so the third
    // opens on 1 again.
    EXPECT_EQ(edit(1, true), 0);
    EXPECT_EQ(edit(0, false), 1);
    EXPECT_EQ(edit(1, true), 1) << "Cancel kept the page";

    // Page 1 is remembered at this point, so opening on page 0 shows that a new column ignores the
    // memory.
    SCalcColumnMultiDlgOptions record = NewColumn(mRun1->GetID());
    int opened = -1;
    WhenModalShows(
        [&](QWidget* modal)
        {
            opened = GDialogs::OSGetActivePageIndex(modal);
            SheetOf(modal)->GetButton(2)->click();
        });
    EXPECT_FALSE(GDialogs::DoCalcColumnDlg(&record));
    EXPECT_EQ(opened, 0);
}

TEST_F(CalcColumnSheet, ARefusedNameOrEquationTurnsToTheDefinitionWithTheTextSelected)
{
    struct Case
    {
        const char* name;
        std::wstring columnName;
        std::wstring equation;
        int refused;
        int length;
    };
    // The length is that of the whole refused text: Time and 2*(( both have four characters, so
    // the expected selection runs from 0 to 4.
    const Case cases[] = {
        {"a name the data set has", L"Time", L"\"Time\"*2", Panel::kNameID, 4},
        {"an equation that does not parse", L"Doubled", L"2*((", Panel::kEquationID, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SCalcColumnMultiDlgOptions record = NewColumn(mRun1->GetID());
        record.objectOptions.name = c.columnName;
        record.objectOptions.equation = c.equation;
        ScopedMessageBoxLog boxes;
        int page = -1;
        int start = -1;
        int end = -1;
        bool focused = false;
        bool stillOpen = false;
        WhenModalShows(
            [&](QWidget* modal)
            {
                CWinCalcColumnMultiDlg* sheet = SheetOf(modal);
                ASSERT_NE(sheet, nullptr);
                // OK is pressed from the options page, so that ending on page 0 can only be the
                // sheet's own doing.
                sheet->SetActivePage(1);
                sheet->GetButton(1)->click();
                // Everything is read between the refused OK and the Cancel below, while the sheet
                // is still up.
                stillOpen = sheet->isVisible();
                page = GDialogs::OSGetActivePageIndex(sheet);
                GDialogs::OSGetEditSelection(sheet->GetDefinitionPage(), c.refused, &start, &end);
                GDialogs::OSIsFocused(sheet->GetDefinitionPage(), c.refused, &focused);
                // The refused OK leaves the sheet running, so it has to be cancelled for the call
                // below to return, and that call then gives false.
                sheet->GetButton(2)->click();
            });
        EXPECT_FALSE(GDialogs::DoCalcColumnDlg(&record));
        // Exactly one message per refusal: the sheet stops at the first fault and does not report
        // it twice.
        EXPECT_EQ(boxes.Texts().size(), 1U);
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(page, 0);
        EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, c.length));
        EXPECT_TRUE(focused);
    }
}
} // namespace
