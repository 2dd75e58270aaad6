// The manual-column sheet on a document with two data sets: the definition
// page (units of a sensor column, data types and formats, generation), the
// sheet run by its factory and by the data world (the pages of a new and an
// edited column, the page an edit reopens on, refusals that turn to their
// page), the Data Sets page, and the data set options dialog.
#include "BrainFixture.h"
#include "ControllerDouble.h"
#include "ModalDialogs.h"
#include "TestDeviceSource.h"

#include "CWinColumnOptionsPage.h"
#include "CWinDataSetCheckList.h"
#include "CWinDataSetOptionsDlg.h"
#include "CWinDataSetsPage.h"
#include "CWinManualColumnDefDlg.h"
#include "CWinManualColumnMultiDlg.h"
#include "CWinSmartRichEdit.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GRememberedSheetPage.h"
#include "GTextUtils.h"
#include "SColumnOptions.h"
#include "SDataSetOptions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using Panel = GManualColumnDefPanel;

std::wstring Str(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

QString Q(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

// A device source that counts its identify requests.
class IdentifyingSource : public TestDeviceSource
{
public:
    using TestDeviceSource::TestDeviceSource;
    // Counts instead of passing the request on, so a test sees exactly how often the source was
    // asked.
    void Identify() override { ++mIdentifies; }
    int mIdentifies = 0;
};

// Saves a picture only when the environment variable names a folder; otherwise it does nothing.
// The result of the save is ignored, so a folder that cannot be written to does not fail a test.
void SaveShot(QWidget* widget, const char* name)
{
    if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
        widget->grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name));
}

// Two data sets, Run 1 and Run 2, each with the columns Time and Position. Tests count on exactly
// this: the check list has two rows, and a data set that gained nothing still has two columns. The
// remembered page is shared between sheets, so it is reset before and after each test.
class ManualColumn : public BrainFixture
{
protected:
    ManualColumn()
    {
        mWorld = Brain().GetDataWorld();
        // Clears out any data set the new document came with, so that the two made below are the
        // only ones.
        mWorld->DeleteAllDataSets();
        mRun1 = mWorld->CreateDataSet(L"Run 1");
        mRun2 = mWorld->CreateDataSet(L"Run 2");
        // The names are set again explicitly because the loop below finds each data set by its
        // name, and the tests compare against these texts.
        mRun1->SetName(L"Run 1");
        mRun2->SetName(L"Run 2");
        for (GDataSet* run : {mRun1, mRun2})
            for (const wchar_t* name : {L"Time", L"Position"})
                mWorld->AddNewColumn(run->GetName(), name);
        // The page remembered by an earlier sheet would otherwise decide where the first edit in
        // this test opens.
        GRememberedSheetPage::Reset();
    }
    ~ManualColumn() override { GRememberedSheetPage::Reset(); }

    // The record the data world offers for a new column in the data sets.
    SColumnOptions NewColumn(const std::vector<std::int32_t>& dataSets)
    {
        // Starts from the defaults for a new manual column and fills in what the sheet needs to
        // accept it: a name, a short name of one letter and the data sets to put it in. Each text
        // comes with the flag that marks it as set.
        SColumnOptions record = GColumn::GetNewDefaultManualColumnOptions();
        record.existingColumns = false;
        record.objectOptions.nameSet = true;
        record.objectOptions.name = L"Mass";
        record.objectOptions.shortNameSet = true;
        record.objectOptions.shortName = L"m";
        record.destination.dataSetIDs = dataSets;
        return record;
    }

    ScopedUserInterface mUserInterface{true};
    GDataWorld* mWorld = nullptr;
    GDataSet* mRun1 = nullptr;
    GDataSet* mRun2 = nullptr;
};

// --- The definition page ---

class ManualDefinitionPage : public ManualColumn
{
protected:
    // The page is shown by itself, without the sheet around it, so these tests stand in for the
    // sheet by calling OnSetActive and OnKillActive themselves.
    ManualDefinitionPage() { mPage.show(); }
    ~ManualDefinitionPage() override { mPage.hide(); }

    // Attach hands the panel the caller's record and OnSetActive fills the controls from it. The
    // panel works on that record and not on a copy, which is why the tests read their own variable
    // after a change. Calling Show again turns the same page to another record.
    void Show(SColumnOptions* record)
    {
        mPage.GetPanel().Attach(&mPage, record);
        mPage.OnSetActive();
    }
    // The typed helpers below cast what this returns and give null when the control is of another
    // kind. The tests use the result without a check, so the ID must belong to a control of the
    // kind asked for.
    QWidget* Item(int id) { return mPage.GetDlgItem(id); }
    QComboBox* Combo(int id) { return qobject_cast<QComboBox*>(Item(id)); }
    QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(Item(id)); }
    QCheckBox* Check(int id) { return qobject_cast<QCheckBox*>(Item(id)); }
    std::vector<std::wstring> Texts(int id)
    {
        std::vector<std::wstring> texts;
        for (int i = 0; i < Combo(id)->count(); ++i)
            texts.push_back(Combo(id)->itemText(i).toStdWString());
        return texts;
    }
    // The user picks an entry of a combo box.
    void Pick(int id, int index)
    {
        // setCurrentIndex alone does not send activated, the signal for a choice made by the user,
        // so both steps are needed.
        Combo(id)->setCurrentIndex(index);
        Q_EMIT Combo(id)->activated(index);
    }

    CWinManualColumnDefDlg mPage;
};

TEST_F(ManualDefinitionPage, ASensorsUnitChoicesAreADropDownListThatACollectionDisables)
{
    TestDUDBrain controller;
    controller.mLatestDataSet = mRun1;
    ScopedDUDBrain scope(&controller);
    IdentifyingSource source(32, nullptr);
    source.SetDeviceNumber(1);
    // The idle pass runs first and does the editing; the collecting pass checks only that the
    // choices and Identify are disabled.
    for (const bool collecting : {false, true})
    {
        SCOPED_TRACE(collecting ? "collecting" : "idle");
        controller.mCollecting = collecting;
        SColumnOptions record = NewColumn({mRun1->GetID()});
        SColumnObjectOptions& object = record.objectOptions;
        object.isSensorColumn = true;
        object.sourceID = source.GetID();
        object.sensorName = L"CH1: Motion Detector";
        object.unitsSet = true;
        object.unitsEditable = true;
        object.units = L"cm";
        // A list of choices is what replaces the free units field and its symbol button by the
        // drop-down list. The current unit is found in it by its text: cm is entry 1.
        object.unitChoices = {L"m", L"cm", L"ft"};
        Show(&record);
        EXPECT_TRUE(Item(Panel::kUnitsID)->isHidden());
        EXPECT_TRUE(Item(Panel::kUnitsSymbolID)->isHidden());
        ASSERT_FALSE(Item(Panel::kUnitChoicesID)->isHidden());
        EXPECT_EQ(Texts(Panel::kUnitChoicesID), object.unitChoices);
        EXPECT_EQ(Combo(Panel::kUnitChoicesID)->currentText(), QStringLiteral("cm"));
        EXPECT_EQ(Combo(Panel::kUnitChoicesID)->isEnabled(), !collecting);
        EXPECT_EQ(Item(Panel::kIdentifyID)->isEnabled(), !collecting);
        EXPECT_EQ(qobject_cast<QLabel*>(Item(Panel::kSensorTextID))->text(), QStringLiteral("CH1: Motion Detector"));
        EXPECT_FALSE(Combo(Panel::kDataTypeID)->isEnabled()) << "a sensor decides its column's type";
        // As the last pass, the collecting one leaves mCollecting true, which the check after the
        // loop relies on.
        if (collecting)
            continue;

        Pick(Panel::kUnitChoicesID, 2);
        // Leaving the page is when its values must be in the record, so the record is read after
        // this. Entry 2 of the choices is ft.
        mPage.OnKillActive();
        EXPECT_EQ(object.units, L"ft");

        // Identify asks the source and marks it; the button is usable again.
        qobject_cast<QAbstractButton*>(Item(Panel::kIdentifyID))->click();
        EXPECT_EQ(source.mIdentifies, 1);
        EXPECT_TRUE(source.HasIdentifyTimer());
        EXPECT_TRUE(Item(Panel::kIdentifyID)->isEnabled());
    }
    // While a collection runs Identify does nothing.
    mPage.GetPanel().OnIdentify();
    EXPECT_EQ(source.mIdentifies, 1);
    controller.mCollecting = false;
}

TEST_F(ManualDefinitionPage, TheDateTypeListsTheDateFormatsAndTurnsGenerationOff)
{
    SColumnOptions record = NewColumn({mRun1->GetID()});
    SColumnObjectOptions& object = record.objectOptions;
    object.generateSet = true;
    object.generateValues = true;
    object.generateType = 0;
    object.start = 1;
    object.end = 10;
    object.increment = 1;
    Show(&record);
    // The order matters, because the test picks types by position: entry 1 is the date type and
    // entry 4 is text.
    EXPECT_EQ(Texts(Panel::kDataTypeID),
              (std::vector<std::wstring>{Str(L"ZUZI_MANUAL_COLUMN_TYPE_NUMERIC"),
                                         Str(L"ZUZI_MANUAL_COLUMN_TYPE_TIME_OF_DAY_DATE"),
                                         Str(L"ZUZI_MANUAL_COLUMN_TYPE_TIME_OF_DAY_DATE_AND_TIME"),
                                         Str(L"ZUZI_MANUAL_COLUMN_TYPE_TIME_OF_DAY_TIME"),
                                         Str(L"ZUZI_MANUAL_COLUMN_TYPE_TREAT_AS_TEXT")}));
    EXPECT_TRUE(Item(Panel::kFormatID)->isHidden()) << "numbers have no time-of-day format";
    EXPECT_TRUE(Check(Panel::kGenerateID)->isChecked());
    EXPECT_TRUE(Item(Panel::kGenerateTypeID)->isEnabled());

    Pick(Panel::kDataTypeID, 1);
    ASSERT_FALSE(Item(Panel::kFormatID)->isHidden());
    EXPECT_FALSE(Item(Panel::kFormatLabelID)->isHidden());
    const std::vector<std::wstring> formats = Texts(Panel::kFormatID);
    ASSERT_FALSE(formats.empty());
    EXPECT_EQ(formats.front(), Str(L"ZUZI_TIME_OF_DAY_FORMAT_DATE"));
    EXPECT_EQ(formats.size(), 6U);
    EXPECT_EQ(Combo(Panel::kFormatID)->currentText(), Q(Str(L"ZUZI_TIME_OF_DAY_FORMAT_DATE")));
    // Generation was on when the page opened. Choosing a date type both unchecks the box and
    // disables it, so the user cannot turn generation back on while that type is chosen.
    EXPECT_FALSE(Check(Panel::kGenerateID)->isChecked());
    EXPECT_FALSE(Check(Panel::kGenerateID)->isEnabled());
    EXPECT_FALSE(Item(Panel::kGenerateTypeID)->isEnabled());

    Pick(Panel::kFormatID, 3);
    mPage.OnKillActive();
    EXPECT_EQ(object.dataType, 1);
    EXPECT_TRUE(object.dataTypeSet);
    // The record takes the text of the chosen format, not its place in the list.
    EXPECT_EQ(object.timeOfDayFormat, formats[3]);
    // Turning generation off on the page must also reach the record, which came in with
    // generateValues true.
    EXPECT_FALSE(object.generateValues);

    // Text is the column's own type, whatever its place in the list.
    SColumnOptions plain = NewColumn({mRun1->GetID()});
    plain.objectOptions.dataType = 4;
    Show(&plain);
    EXPECT_EQ(Combo(Panel::kDataTypeID)->currentIndex(), 4);
    EXPECT_TRUE(Item(Panel::kFormatID)->isHidden());
    mPage.OnKillActive();
    EXPECT_EQ(plain.objectOptions.dataType, 4);
}

TEST_F(ManualDefinitionPage, GenerationShowsTheControlsOfItsTypeAndCountsTheCells)
{
    SColumnOptions record = NewColumn({mRun1->GetID()});
    SColumnObjectOptions& object = record.objectOptions;
    object.generateSet = true;
    object.generateValues = true;
    // Type 3 generates month names, so a list of names to start from takes the place of the start,
    // increment and count controls, and the end box holds a number of values instead.
    object.generateType = 3;
    object.nameStart = 0;
    object.number = 0;
    Show(&record);
    EXPECT_EQ(Combo(Panel::kGenerateTypeID)->count(), 8);
    ASSERT_FALSE(Item(Panel::kStartNamesID)->isHidden());
    EXPECT_TRUE(Item(Panel::kStartID)->isHidden());
    EXPECT_TRUE(Item(Panel::kIncrementID)->isHidden());
    EXPECT_TRUE(Item(Panel::kCountID)->isHidden());
    const std::vector<std::wstring> names = Texts(Panel::kStartNamesID);
    ASSERT_EQ(names.size(), 12U);
    EXPECT_EQ(names.front(), Str(L"ZUZI_SHORT_MONTH_NAME"));
    EXPECT_EQ(Combo(Panel::kStartNamesID)->currentIndex(), 0);
    // The record's number is 0, yet the box offers 12, one for each month name.
    EXPECT_EQ(Edit(Panel::kEndID)->text(), QStringLiteral("12"));
    EXPECT_EQ(qobject_cast<QLabel*>(Item(Panel::kEndLabelID))->text(), Q(Str(L"ZUZI_GENERATE_NUMBER")));

    // Start, end and increment: the count follows each keystroke.
    Pick(Panel::kGenerateTypeID, 0);
    ASSERT_FALSE(Item(Panel::kStartID)->isHidden());
    EXPECT_FALSE(Item(Panel::kCountID)->isHidden());
    EXPECT_TRUE(Item(Panel::kStartNamesID)->isHidden());
    // setText does not send textEdited, so here the count must follow any change of the text. From
    // 1 in steps of 1 it is 10 values up to 10 and 25 values up to 25.
    Edit(Panel::kStartID)->setText(QStringLiteral("1"));
    Edit(Panel::kIncrementID)->setText(QStringLiteral("1"));
    Edit(Panel::kEndID)->setText(QStringLiteral("10"));
    EXPECT_EQ(qobject_cast<QLabel*>(Item(Panel::kCountID))->text(), QStringLiteral("10"));
    Edit(Panel::kEndID)->setText(QStringLiteral("25"));
    EXPECT_EQ(qobject_cast<QLabel*>(Item(Panel::kCountID))->text(), QStringLiteral("25"));
    // The end value is in the record at once, before the page is left.
    EXPECT_EQ(object.end, 25.0);

    // Unchecked, the generation controls are disabled and nothing generates.
    Check(Panel::kGenerateID)->click();
    EXPECT_FALSE(Item(Panel::kGenerateTypeID)->isEnabled());
    EXPECT_FALSE(Item(Panel::kEndID)->isEnabled());
    mPage.OnKillActive();
    // Switching generation off clears only the switch. The type, start and increment stay in the
    // record as they were last entered.
    EXPECT_FALSE(object.generateValues);
    EXPECT_EQ(object.generateType, 0);
    EXPECT_EQ(object.start, 1.0);
    EXPECT_EQ(object.increment, 1.0);
}

TEST_F(ManualDefinitionPage, TheLabelFieldsInsertSymbolButtonFollowsTheFocus)
{
    SColumnOptions record = NewColumn({mRun1->GetID()});
    // No unit choices are given here, so the units are a free field with a symbol button of its
    // own, like the two names.
    record.objectOptions.unitsSet = true;
    record.objectOptions.unitsEditable = true;
    Show(&record);
    const std::pair<int, int> pairs[] = {{Panel::kNameID, Panel::kNameSymbolID},
                                         {Panel::kShortNameID, Panel::kShortNameSymbolID},
                                         {Panel::kUnitsID, Panel::kUnitsSymbolID}};
    for (const auto& [field, button] : pairs)
    {
        SCOPED_TRACE(field);
        // The focus events are sent directly to the field, so the test does not depend on the
        // window system making the page active.
        QFocusEvent in(QEvent::FocusIn);
        QCoreApplication::sendEvent(Item(field), &in);
        EXPECT_FALSE(Item(button)->isHidden());
        EXPECT_TRUE(Item(button)->isEnabled());
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(Item(field), &out);
        EXPECT_TRUE(Item(button)->isHidden());
    }
}

// --- The sheet ---

using ManualColumnSheet = ManualColumn;

// Gives null when the modal window is not the manual-column sheet, so callers check the result
// before they use it.
CWinManualColumnMultiDlg* SheetOf(QWidget* modal)
{
    return dynamic_cast<CWinManualColumnMultiDlg*>(modal);
}

// The label fields are on the definition page and not on the sheet itself, so the lookup goes
// through that page.
CWinSmartRichEdit* RichEdit(CWinManualColumnMultiDlg* sheet, int id)
{
    return dynamic_cast<CWinSmartRichEdit*>(sheet->GetDefinitionPage()->GetDlgItem(id));
}

TEST_F(ManualColumnSheet, ANewColumnHasThreePagesAndOKMakesItWithItsGeneratedValues)
{
    bool shown = false;
    // NewManualColumn does not return until the sheet closes, so what the user does in it is set
    // up beforehand. The local variables can be captured by reference because they outlive that
    // call.
    WhenModalShows(
        [&](QWidget* modal)
        {
            CWinManualColumnMultiDlg* sheet = SheetOf(modal);
            ASSERT_NE(sheet, nullptr);
            shown = true;
            EXPECT_EQ(sheet->windowTitle().toStdWString(), Str(L"ZUZI_NEW_MANUAL_COLUMN"));
            EXPECT_EQ(sheet->GetPageCount(), 3);
            EXPECT_EQ(GDialogs::OSGetActivePageIndex(sheet), 0);
            CWinManualColumnDefDlg* page = sheet->GetDefinitionPage();
            RichEdit(sheet, Panel::kNameID)->setPlainText(QStringLiteral("Trial"));
            RichEdit(sheet, Panel::kShortNameID)->setPlainText(QStringLiteral("T"));
            // Generation is off for a new column, so one click turns it on; the type chosen next
            // has the start, end and increment boxes that are filled in below.
            qobject_cast<QCheckBox*>(page->GetDlgItem(Panel::kGenerateID))->click();
            auto* type = qobject_cast<QComboBox*>(page->GetDlgItem(Panel::kGenerateTypeID));
            type->setCurrentIndex(0);
            Q_EMIT type->activated(0);
            qobject_cast<QLineEdit*>(page->GetDlgItem(Panel::kStartID))->setText(QStringLiteral("1"));
            qobject_cast<QLineEdit*>(page->GetDlgItem(Panel::kEndID))->setText(QStringLiteral("5"));
            qobject_cast<QLineEdit*>(page->GetDlgItem(Panel::kIncrementID))->setText(QStringLiteral("1"));
            SaveShot(sheet, "manual-column-sheet.png");
            sheet->SetActivePage(2);
            SaveShot(sheet, "manual-column-data-sets.png");
            // Only the second data set gets it.
            auto* list = dynamic_cast<CWinDataSetCheckList*>(sheet->GetDataSetsPage()->GetDlgItem(1870));
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->count(), 2);
            // Both boxes are set explicitly, so the outcome does not depend on which data set the
            // sheet had checked when it opened.
            list->item(0)->setCheckState(Qt::Unchecked);
            list->item(1)->setCheckState(Qt::Checked);
            // On the sheet button 1 is OK and button 2 is Cancel.
            sheet->GetButton(1)->click();
        });
    mWorld->NewManualColumn(nullptr);
    ASSERT_TRUE(shown);
    EXPECT_EQ(mRun1->GetColumnByName(L"Trial"), nullptr);
    GColumn* made = mRun2->GetColumnByName(L"Trial");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetShortName(), L"T");
    // From 1 to 5 in steps of 1 makes five cells, so the cell at index 4 is the last one and holds
    // 5.
    ASSERT_EQ(made->GetNumCells(), 5U);
    double last = 0;
    EXPECT_TRUE(made->GetValue(4, last, true));
    EXPECT_EQ(last, 5.0);
}

// Keys as the user presses them, to the widget with the focus.
void Type(QWidget* window, const QString& text)
{
    for (const QChar c : text)
    {
        // Letters from a to z get their real key code: d is Key_A + 3, which is Key_D. Other
        // characters go as Key_unknown, and the text of the event carries what is typed.
        QKeyEvent press(QEvent::KeyPress,
                        c.unicode() >= 'a' && c.unicode() <= 'z' ? Qt::Key_A + (c.unicode() - 'a')
                                                                 : Qt::Key_unknown,
                        Qt::NoModifier, QString(c));
        // The focused widget is looked up again for each character, so the text follows the focus
        // if it moves.
        QApplication::sendEvent(window->focusWidget(), &press);
    }
}

// Sends one key to the focused widget. Unlike Type it takes a key code and modifiers, for keys
// that move or confirm.
void Press(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Tab and Return carry the text a real key press has. Without it a field that wrongly typed
    // them would insert nothing and the test would not notice. Other keys, Backtab among them, go
    // without text.
    const QString text = key == Qt::Key_Tab      ? QStringLiteral("\t")
                         : key == Qt::Key_Return ? QStringLiteral("\r")
                                                 : QString();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(window->focusWidget(), &press);
}

TEST_F(ManualColumnSheet, InTheLabelFieldsTabMovesOnEnterPressesOKAndNoLineBreakGetsIn)
{
    bool shown = false;
    WhenModalShows(
        [&](QWidget* modal)
        {
            CWinManualColumnMultiDlg* sheet = SheetOf(modal);
            ASSERT_NE(sheet, nullptr);
            shown = true;
            // However the keys went, the sheet ends: Enter that pressed
            // nothing leaves it open, and Cancel ends it.
            struct Ending
            {
                CWinManualColumnMultiDlg* sheet;
                // Runs however the callback ends, also when an ASSERT returns early. A sheet left
                // open would keep NewManualColumn from returning and the test would hang.
                ~Ending()
                {
                    if (sheet->isVisible())
                    {
                        ADD_FAILURE() << "Enter did not press OK";
                        sheet->GetButton(2)->click();
                    }
                }
            } ending{sheet};
            CWinSmartRichEdit* name = RichEdit(sheet, Panel::kNameID);
            CWinSmartRichEdit* shortName = RichEdit(sheet, Panel::kShortNameID);
            CWinSmartRichEdit* units = RichEdit(sheet, Panel::kUnitsID);
            ASSERT_TRUE(name && shortName && units);
            sheet->activateWindow();
            // Empties the field so that the typed letters are the whole name, whatever the sheet
            // had suggested.
            name->SetText(std::wstring());
            name->setFocus(Qt::OtherFocusReason);
            ASSERT_EQ(name, sheet->focusWidget());

            // Tab goes to the next field, Shift+Tab back; neither types.
            Type(sheet, QStringLiteral("distance"));
            Press(sheet, Qt::Key_Tab);
            EXPECT_EQ(shortName, sheet->focusWidget());
            // Qt reports Shift+Tab as a key of its own, Backtab, with the Shift modifier.
            Press(sheet, Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(name, sheet->focusWidget());
            Press(sheet, Qt::Key_Tab);
            // With the text selected, the d typed next replaces any suggested short name instead
            // of being added to it.
            shortName->SelectAllText();
            Type(sheet, QStringLiteral("d"));
            Press(sheet, Qt::Key_Tab);
            ASSERT_EQ(units, sheet->focusWidget());

            // Text pasted as one line: the line breaks and tabs of a copied
            // block become spaces, none at the ends.
            QApplication::clipboard()->setText(QStringLiteral("\r\nm\tper\n\ns\n"));
            // The break at the start and the one at the end vanish, the tab becomes a space, and
            // the two breaks before the s become a single space, which leaves "m per s".
            units->Paste();
            EXPECT_EQ(L"m per s", units->GetText());
            units->SelectAllText();
            Type(sheet, QStringLiteral("m"));
            // Shift+Enter and Enter type no line break; Enter is OK's.
            Press(sheet, Qt::Key_Return, Qt::ShiftModifier);
            EXPECT_EQ(L"m", units->GetText());
            // Shift+Enter must not press OK either, so the sheet is still there for the plain
            // Enter that follows.
            EXPECT_TRUE(sheet->isVisible());
            Press(sheet, Qt::Key_Return);
        });
    mWorld->NewManualColumn(nullptr);
    ASSERT_TRUE(shown);
    // The test leaves the Data Sets page as it opened, so the column may be in either run and both
    // are searched.
    GColumn* made = mRun1->GetColumnByName(L"distance");
    if (!made)
        made = mRun2->GetColumnByName(L"distance");
    ASSERT_NE(made, nullptr) << "Enter pressed OK";
    EXPECT_EQ(made->GetShortName(), L"d");
    EXPECT_EQ(made->GetUnits(), L"m");
}

// As the sheet opens, only the field that has the focus shows its
// insert-symbol button beside it; the focus moved on takes the button with
// it.
TEST_F(ManualColumnSheet, OnlyTheFocusedLabelFieldShowsItsInsertSymbolButton)
{
    const std::pair<int, int> pairs[] = {{Panel::kNameID, Panel::kNameSymbolID},
                                         {Panel::kShortNameID, Panel::kShortNameSymbolID},
                                         {Panel::kUnitsID, Panel::kUnitsSymbolID}};
    // The callback only gathers what it saw, one entry for each look, and the checks follow once
    // the sheet has closed.
    std::vector<std::vector<bool>> shown;
    std::vector<int> focused;
    WhenModalShows(
        [&](QWidget* modal)
        {
            CWinManualColumnMultiDlg* sheet = SheetOf(modal);
            ASSERT_NE(sheet, nullptr);
            CWinManualColumnDefDlg* page = sheet->GetDefinitionPage();
            // Records which symbol buttons are visible and which label field has the focus, with 0
            // when none of the three has it. Pending events are handled first, because buttons
            // shown or hidden by a change of focus may still be waiting for them.
            const auto look = [&]
            {
                QCoreApplication::processEvents();
                std::vector<bool> visible;
                int withFocus = 0;
                for (const auto& [field, button] : pairs)
                {
                    visible.push_back(page->GetDlgItem(button)->isVisible());
                    if (page->GetDlgItem(field)->hasFocus())
                        withFocus = field;
                }
                shown.push_back(visible);
                focused.push_back(withFocus);
            };
            look();
            page->GetDlgItem(Panel::kShortNameID)->setFocus(Qt::TabFocusReason);
            look();
            SaveShot(sheet, "manual-column-symbol-button.png");
            sheet->GetButton(2)->click();
        });
    mWorld->NewManualColumn(nullptr);
    // Two looks must have been taken before the entries are read by index; if the sheet never
    // appeared the test stops here.
    ASSERT_EQ(2u, shown.size());
    EXPECT_EQ(Panel::kNameID, focused[0]) << "the sheet opens in the name";
    EXPECT_EQ((std::vector<bool>{true, false, false}), shown[0]);
    EXPECT_EQ(Panel::kShortNameID, focused[1]);
    EXPECT_EQ((std::vector<bool>{false, true, false}), shown[1]);
}

TEST_F(ManualColumnSheet, AnEditReopensOnThePageLastAcceptedAndANewColumnOnTheFirst)
{
    GColumn* mass = mWorld->AddNewColumn(mRun1->GetName(), L"Mass");
    ASSERT_NE(mass, nullptr);
    const std::vector<int> ids{mass->GetID()};
    // Opens the sheet to edit the Mass column, turns it to the given page and ends it with OK or
    // Cancel. It returns the page the sheet opened on, which shows what the call before it left
    // remembered. The caption and the number of pages are checked each time.
    auto edit = [&](int page, bool ok)
    {
        int opened = -1;
        int pages = 0;
        std::wstring caption;
        WhenModalShows(
            [&](QWidget* modal)
            {
                CWinManualColumnMultiDlg* sheet = SheetOf(modal);
                ASSERT_NE(sheet, nullptr);
                caption = sheet->windowTitle().toStdWString();
                pages = sheet->GetPageCount();
                opened = GDialogs::OSGetActivePageIndex(sheet);
                sheet->SetActivePage(page);
                sheet->GetButton(ok ? 1 : 2)->click();
            });
        mWorld->EditManualColumns(&ids);
        EXPECT_EQ(caption, Str(L"ZUZI_EDIT_MANUAL_COLUMN"));
        EXPECT_EQ(pages, 2) << "no data sets page for existing columns";
        return opened;
    };
    // The first edit opens on page 0 after the reset and is accepted on page 1. The second
    // therefore opens on 1, but is cancelled on page 0. The third opens on 1 again, because only
    // OK stores the page.
    EXPECT_EQ(edit(1, true), 0);
    EXPECT_EQ(edit(0, false), 1);
    EXPECT_EQ(edit(1, true), 1) << "Cancel kept the page";

    // Page 1 is remembered at this point, so opening on page 0 shows that a new column pays no
    // attention to it.
    SColumnOptions record = NewColumn({mRun1->GetID()});
    int opened = -1;
    WhenModalShows(
        [&](QWidget* modal)
        {
            opened = GDialogs::OSGetActivePageIndex(modal);
            SheetOf(modal)->GetButton(2)->click();
        });
    EXPECT_FALSE(GDialogs::DoManualColumnDlg(&record));
    EXPECT_EQ(opened, 0);
}

TEST_F(ManualColumnSheet, ARefusedShortNameTurnsToTheDefinitionWithItSelected)
{
    SColumnOptions record = NewColumn({mRun1->GetID()});
    // Too long for a short name. Its 11 characters are also the selection expected below, from 0
    // to 11.
    record.objectOptions.shortName = L"much longer";
    // The one answer prepared for the message box is No, so the long name is not kept and the
    // sheet has to stay open.
    ScopedMessageBoxLog boxes({false});
    int page = -1;
    int start = -1;
    int end = -1;
    bool focused = false;
    bool stillOpen = false;
    WhenModalShows(
        [&](QWidget* modal)
        {
            CWinManualColumnMultiDlg* sheet = SheetOf(modal);
            ASSERT_NE(sheet, nullptr);
            // OK is pressed from another page, so that the turn back to the definition can be
            // seen.
            sheet->SetActivePage(1);
            sheet->GetButton(1)->click();
            stillOpen = sheet->isVisible();
            page = GDialogs::OSGetActivePageIndex(sheet);
            GDialogs::OSGetEditSelection(sheet->GetDefinitionPage(), Panel::kShortNameID, &start, &end);
            GDialogs::OSIsFocused(sheet->GetDefinitionPage(), Panel::kShortNameID, &focused);
            // The refusal leaves the sheet open, so Cancel has to end it before DoManualColumnDlg
            // can return false.
            sheet->GetButton(2)->click();
        });
    EXPECT_FALSE(GDialogs::DoManualColumnDlg(&record));
    ASSERT_EQ(boxes.Texts().size(), 1U);
    EXPECT_EQ(boxes.Texts().front(), Str(L"ZUZI_SHORT_NAME_TOO_LONG"));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(page, 0);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 11));
    EXPECT_TRUE(focused);
}

TEST_F(ManualColumnSheet, TheDataSetsPageOffersOrdinaryDataSetsAndNeedsOneOrANewOne)
{
    // Three data sets that must not be offered, each for a different reason: one marked as FFT,
    // one as histogram and one not shown in the data browser.
    GDataSet* fft = mWorld->CreateDataSet(L"FFT");
    fft->SetFFT(true);
    GDataSet* histogram = mWorld->CreateDataSet(L"Histogram");
    histogram->SetHistogram(true);
    GDataSet* hidden = mWorld->CreateDataSet(L"Hidden");
    hidden->SetShowInDataBrowser(false);

    ScopedMessageBoxLog boxes;
    std::vector<QString> listed;
    int page = -1;
    bool focused = false;
    bool nameEnabled = true;
    WhenModalShows(
        [&](QWidget* modal)
        {
            CWinManualColumnMultiDlg* sheet = SheetOf(modal);
            ASSERT_NE(sheet, nullptr);
            sheet->SetActivePage(2);
            CWinDataSetsPage* setsPage = sheet->GetDataSetsPage();
            auto* list = dynamic_cast<CWinDataSetCheckList*>(setsPage->GetDlgItem(GDataSetsPanel::kDataSetListID));
            ASSERT_NE(list, nullptr);
            for (int row = 0; row < list->count(); ++row)
                listed.push_back(list->item(row)->text());
            // Read before the box for a new data set is checked, while the name should still be
            // disabled.
            nameEnabled = setsPage->GetDlgItem(GDataSetsPanel::kNewNameID)->isEnabled();
            // None chosen and no new data set: refused on the list.
            for (int row = 0; row < list->count(); ++row)
                list->item(row)->setCheckState(Qt::Unchecked);
            // Leaves the Data Sets page before OK, so the refusal has to turn the sheet back to
            // page 2 and focus the list.
            sheet->SetActivePage(1);
            sheet->GetButton(1)->click();
            page = GDialogs::OSGetActivePageIndex(sheet);
            GDialogs::OSIsFocused(setsPage, GDataSetsPanel::kDataSetListID, &focused);
            // A new data set of a name instead.
            qobject_cast<QAbstractButton*>(setsPage->GetDlgItem(GDataSetsPanel::kAddToNewID))->click();
            qobject_cast<QLineEdit*>(setsPage->GetDlgItem(GDataSetsPanel::kNewNameID))->setText(QStringLiteral("Trial 3"));
            // The second OK is accepted with no listed data set checked, since a new one with a
            // name is enough.
            sheet->GetButton(1)->click();
        });
    mWorld->NewManualColumn(nullptr);
    EXPECT_EQ(listed, (std::vector<QString>{QStringLiteral("Run 1"), QStringLiteral("Run 2")}));
    EXPECT_FALSE(nameEnabled) << "the new name is asked for only with its box checked";
    // One box in all: the first OK was refused and the second raised nothing.
    ASSERT_EQ(boxes.Texts().size(), 1U);
    EXPECT_EQ(boxes.Texts().front(), Str(L"ZUZI_MUST_CHECK_A_DATASET"));
    EXPECT_EQ(page, 2);
    EXPECT_TRUE(focused);
    GDataSet* made = mWorld->GetDataSet(std::wstring(L"Trial 3"));
    ASSERT_NE(made, nullptr);
    // The column went to the new data set alone, and the two runs keep their original two columns
    // each.
    EXPECT_EQ(made->GetColumnIDs(true).size(), 1U);
    EXPECT_EQ(mRun1->GetColumnIDs(true).size(), 2U);
    EXPECT_EQ(mRun2->GetColumnIDs(true).size(), 2U);
}

TEST_F(ManualColumnSheet, TwoDataSetsChosenDropTheColourAndStyleChoices)
{
    // The record starts with both data sets. The pass for 1 unchecks the second row; the pass for
    // 2 changes nothing on the page.
    for (const int chosen : {1, 2})
    {
        SCOPED_TRACE(chosen);
        SColumnOptions record = NewColumn({mRun1->GetID(), mRun2->GetID()});
        record.displayOptions.colorSet = true;
        record.displayOptions.pointStyleSet = true;
        WhenModalShows(
            [&](QWidget* modal)
            {
                CWinManualColumnMultiDlg* sheet = SheetOf(modal);
                ASSERT_NE(sheet, nullptr);
                sheet->SetActivePage(2);
                auto* list = dynamic_cast<CWinDataSetCheckList*>(
                    sheet->GetDataSetsPage()->GetDlgItem(GDataSetsPanel::kDataSetListID));
                ASSERT_NE(list, nullptr);
                if (chosen == 1)
                    list->item(1)->setCheckState(Qt::Unchecked);
                sheet->GetButton(1)->click();
            });
        EXPECT_TRUE(GDialogs::DoManualColumnDlg(&record));
        EXPECT_EQ(record.destination.dataSetIDs.size(), static_cast<std::size_t>(chosen));
        // A colour and a point style stay set only for a single data set. With two, both flags are
        // cleared in the record although they came in set.
        EXPECT_EQ(record.displayOptions.colorSet, chosen == 1);
        EXPECT_EQ(record.displayOptions.pointStyleSet, chosen == 1);
    }
}

// --- Data set options ---

using DataSetOptions = ManualColumn;

TEST_F(DataSetOptions, RenamingAsksOnlyForAnotherDataSetsName)
{
    struct Case
    {
        const char* name;
        const wchar_t* newName;
        // The answers given to the questions in order, true for Yes. A case that should ask
        // nothing has none.
        std::vector<bool> answers;
        bool accepted;
        std::size_t questions;
        const wchar_t* startTime;
    };
    // Keeping its own name is not a clash, even though a data set of that name exists. Only the
    // name of the other run asks, and the answer then decides whether OK goes through. The start
    // time is independent of this: an empty one must hide the time and its label.
    const Case cases[] = {
        {"its own name", L"Run 1", {}, true, 0, L""},
        {"a free name", L"Trial", {}, true, 0, L"06/15/21 12:00:00"},
        {"another's name, Yes", L"Run 2", {true}, true, 1, L""},
        {"another's name, No", L"Run 2", {false}, false, 1, L""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SDataSetOptions record = mRun1->GetDataSetOptions();
        record.startTime = c.startTime;
        ScopedMessageBoxLog boxes(c.answers);
        bool stillOpen = false;
        bool timeHidden = false;
        WhenModalShows(
            [&](QWidget* modal)
            {
                auto* dialog = dynamic_cast<CWinDataSetOptionsDlg*>(modal);
                ASSERT_NE(dialog, nullptr);
                // The time and its label must both be hidden to count, and this is read before
                // anything is changed.
                timeHidden = dialog->GetDlgItem(GDataSetOptionsDlg::kCollectionTimeID)->isHidden() &&
                             dialog->GetDlgItem(GDataSetOptionsDlg::kCollectionTimeLabelID)->isHidden();
                qobject_cast<QLineEdit*>(dialog->GetDlgItem(GDataSetOptionsDlg::kNameID))->setText(Q(c.newName));
                qobject_cast<QPlainTextEdit*>(dialog->GetDlgItem(GDataSetOptionsDlg::kCommentsID))
                    ->setPlainText(QStringLiteral("cart on the ramp"));
                qobject_cast<QAbstractButton*>(dialog->GetDlgItem(1))->click();
                // A No leaves the dialog open, so the callback itself has to reject it; otherwise
                // DoDataSetOptionsDlg would not return.
                stillOpen = dialog->isVisible();
                if (stillOpen)
                    static_cast<QDialog*>(dialog)->reject();
            });
        EXPECT_EQ(GDialogs::DoDataSetOptionsDlg(&record), c.accepted);
        EXPECT_EQ(boxes.Questions(), c.questions);
        EXPECT_EQ(stillOpen, !c.accepted);
        EXPECT_EQ(timeHidden, record.startTime.empty());
        // The record is checked for the new name and comments only after an accepted dialog.
        if (c.accepted)
        {
            EXPECT_EQ(record.name, c.newName);
            EXPECT_EQ(record.comments, L"cart on the ramp");
        }
    }
}

TEST_F(DataSetOptions, TheDataWorldsEditShowsTheCollectionTimeAndRefusesAnEmptyName)
{
    SDataSetOptions shown;
    // These start as the opposite of what is expected, or as 0, so a dialog that never appeared
    // would not pass unnoticed.
    bool timeShown = false;
    bool hideShown = true;
    std::size_t boxCount = 0;
    ScopedMessageBoxLog boxes;
    WhenModalShows(
        [&](QWidget* modal)
        {
            auto* dialog = dynamic_cast<CWinDataSetOptionsDlg*>(modal);
            ASSERT_NE(dialog, nullptr);
            SaveShot(dialog, "data-set-options.png");
            timeShown = !dialog->GetDlgItem(GDataSetOptionsDlg::kCollectionTimeID)->isHidden();
            hideShown = !dialog->GetDlgItem(GDataSetOptionsDlg::kHiddenID)->isHidden() ||
                        !dialog->GetDlgItem(GDataSetOptionsDlg::kSourceID)->isHidden();
            auto* name = qobject_cast<QLineEdit*>(dialog->GetDlgItem(GDataSetOptionsDlg::kNameID));
            // The first OK, with the name empty, must raise one box and leave the dialog open. The
            // number of boxes is noted before the second OK, which has a proper name and closes
            // the dialog.
            name->clear();
            qobject_cast<QAbstractButton*>(dialog->GetDlgItem(1))->click();
            boxCount = boxes.Texts().size();
            name->setText(QStringLiteral("Ramp"));
            qobject_cast<QAbstractButton*>(dialog->GetDlgItem(1))->click();
        });
    const int id = mRun1->GetID();
    // Read before the edit: whether the time is expected to show depends on whether this data set
    // has a start time.
    const bool withTime = !mRun1->GetDataSetOptions().startTime.empty();
    mWorld->EditDataSet(&id);
    EXPECT_EQ(timeShown, withTime);
    EXPECT_FALSE(hideShown);
    EXPECT_EQ(boxCount, 1U);
    ASSERT_FALSE(boxes.Texts().empty());
    EXPECT_EQ(boxes.Texts().front(), Str(L"ZUZI_EMPTY_NAME_ERROR"));
    // Unlike the test above, which looks at a record, this goes through the data world, so the new
    // name must be on the data set itself.
    EXPECT_EQ(mRun1->GetName(), L"Ramp");
}
} // namespace
