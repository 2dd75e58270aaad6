// The user parameters editor (five rows over the list, added, deleted,
// scrolled and checked at OK) and the parameter control options dialog (the
// constant shown and edited, stored as one undo step, and the look), both
// run by their factories on a document.
#include "BrainFixture.h"
#include "DialogDoubles.h"
#include "ModalDialogs.h"

#include "CWinConstantOptsDlg.h"
#include "CWinEditMathConstantsDlg.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GEditMathConstantsDlg.h"
#include "GTextUtils.h"
#include "GXColor.h"
#include "SGUIConstantDlgOptions.h"
#include "SMathConstant.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{
using Editor = GEditMathConstantsDlg;
using Options = GConstantOptsDlg;

// Expected message texts are looked up by key here instead of being spelled out, so the tests
// follow the string table and a changed wording does not break them.
std::wstring Str(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The defaults form a parameter that passes the check at OK as long as its name does: three places
// and an increment of 1, which matters because an increment of 0 is refused. Fields without an
// argument here, such as editable, keep what SMathConstant gives them.
SMathConstant Constant(const std::wstring& name, double value = 1.0, int places = 3, double increment = 1.0)
{
    SMathConstant constant;
    constant.name = name;
    constant.value = value;
    constant.places = places;
    constant.increment = increment;
    return constant;
}

// Order, duplicates and empty names are kept as given, since several tests depend on which row a
// name lands in or on the list being refused.
std::vector<SMathConstant> Named(const std::vector<std::wstring>& names)
{
    std::vector<SMathConstant> list;
    for (const std::wstring& name : names)
        list.push_back(Constant(name));
    return list;
}

// A brain that keeps the lists that message 613 carries.
class RecordingBrain : public GApplicationBrain
{
public:
    using GApplicationBrain::GApplicationBrain;
    // The vector is copied out of the raw pointer because the sender may change or drop its list
    // after the call. A 613 without data is not recorded. The message then goes on to the base
    // class, so the brain under test behaves as it would without the recording.
    int Message(int message, void* data) override
    {
        if (message == 613 && data)
            announced.push_back(*static_cast<std::vector<SMathConstant>*>(data));
        return GApplicationBrain::Message(message, data);
    }
    // One entry for each 613 that carried a list, so its size tells how often a change was
    // announced. Nothing empties it between runs; a test that loops has to clear it itself.
    std::vector<std::vector<SMathConstant>> announced;
};

// Both groups of tests share this fixture through the aliases UserParameters and ParameterControl,
// which give them separate suite names without a second class.
class MathConstants : public BrainFixture
{
protected:
    MathConstants() : mBrain(MakeBrainOf<RecordingBrain>()) {}

    GDocument& Document() { return *mBrain.GetDocument(); }
    // Tests read this before and after a command and compare the difference, so steps left by the
    // setup do not count.
    std::size_t UndoSteps() { return mBrain.GetUndoStack().size(); }

    // A reference, so the fixture does not own the brain. It stands before mUserInterface because
    // members are built in order of declaration: the brain exists when the user interface scope
    // begins and that scope ends first.
    RecordingBrain& mBrain;
    ScopedUserInterface mUserInterface{true};
};

// --- The editor ---

using UserParameters = MathConstants;

// Gives null when the modal that opened is some other dialog, which the callers turn into a test
// failure.
CWinEditMathConstantsDlg* EditorOf(QWidget* modal)
{
    return dynamic_cast<CWinEditMathConstantsDlg*>(modal);
}

// Turns a visible row, counted from 0, and a column into the control's item id. The row is a
// position on screen, not an index into the list: once scrolled by 1, row 0 shows the second
// parameter.
int Row(int row, Editor::Column column)
{
    return Editor::GetRowControls()[static_cast<std::size_t>(row)][column];
}

// Suits the columns that are line edits, such as name, value and increment. For a column of
// another kind, like the places combo box, the cast gives null.
QLineEdit* EditOf(CWinEditMathConstantsDlg* dialog, int row, Editor::Column column)
{
    return qobject_cast<QLineEdit*>(dialog->GetDlgItem(Row(row, column)));
}

// The user types into a row's box: it has the focus first.
void Type(CWinEditMathConstantsDlg* dialog, int row, Editor::Column column, const QString& text)
{
    // Focus has to move before the text changes, as it would for a user, so that whatever the
    // dialog does on a change of focus happens in the same order here.
    GDialogs::OSSetFocus(dialog, Row(row, column));
    EditOf(dialog, row, column)->setText(text);
}

// Takes a plain QWidget so that it serves both dialogs. Ids 1 and 2 are OK and Cancel. The
// assertion leaves just this function, so a missing button fails the test while the calling action
// runs on.
void Click(QWidget* dialog, int id)
{
    auto* button = qobject_cast<QAbstractButton*>(
        dynamic_cast<CWinSmartDialog*>(dialog)->GetDlgItem(id));
    ASSERT_NE(button, nullptr) << id;
    // Qt's click() does nothing on a disabled button, so a click without effect can mean that the
    // control was locked.
    button->click();
}

// Runs the editor on the list with the action; true when it ended with OK.
bool RunEditor(std::vector<SMathConstant>* list, const std::function<void(CWinEditMathConstantsDlg*)>& action)
{
    // Set from inside the callback and checked at the end; without it a factory that returned
    // without showing a dialog would skip the action's checks unnoticed.
    bool ran = false;
    // The callback must be in place before the factory is called, because the factory does not
    // return until the dialog has closed.
    WhenModalShows(
        [&](QWidget* modal)
        {
            CWinEditMathConstantsDlg* dialog = EditorOf(modal);
            ASSERT_NE(dialog, nullptr);
            ran = true;
            action(dialog);
            // An action that leaves the dialog open, for instance after a refused OK, would
            // otherwise keep the modal call from ever returning. Rejecting ends it as a cancel, so
            // the result is false.
            if (dialog->isVisible())
                static_cast<QDialog*>(dialog)->reject();
        });
    const bool ok = GDialogs::DoEditMathConstantsDlg(list);
    EXPECT_TRUE(ran);
    return ok;
}

TEST(UserParameterNames, ALetterThenLettersDigitsOrUnderscoreAndZNeedsALetter)
{
    // "z1a" passes although a digit follows the z, because a letter still comes later; "z9" and
    // "z_2" below have none and fail. A failure prints the length of the name, not the name
    // itself.
    for (const wchar_t* name : {L"a", L"a_1", L"Mass2", L"zeta", L"z1a", L"g"})
        EXPECT_TRUE(Editor::IsValidConstantName(name)) << std::wstring(name).size();
    for (const wchar_t* name : {L"", L"1a", L"a b", L"a-b", L"_a", L"z", L"z9", L"z_2"})
        EXPECT_FALSE(Editor::IsValidConstantName(name)) << std::wstring(name).size();
}

TEST_F(UserParameters, OKChecksEachParameterAndNamesTheOneThatFails)
{
    // An empty message stands for a list that OK accepts; the checks below derive both the result
    // and whether the dialog stays open from it.
    struct Case
    {
        const char* name;
        std::vector<SMathConstant> list;
        std::wstring message;
    };
    // Builds the expected text as the template string with its placeholder, itself a string looked
    // up by key, replaced by the offending name.
    auto bad = [](const wchar_t* name)
    {
        return GTextUtils::ReplaceAll(Str(L"ZUZI_CONSTANT_NAME_BAD"), Str(L"ZUZI_CONSTANT_NAME_BAD_SUB"), name);
    };
    // The name is valid, so the increment alone can cause the refusal.
    std::vector<SMathConstant> zeroIncrement = Named({L"a"});
    zeroIncrement[0].increment = 0;
    // The good names include both g and G, so namesakes are told apart by case. In the "1a" and
    // "empty name" cases the first parameter is valid, which shows that the check goes past the
    // first row and names the one at fault.
    const Case cases[] = {
        {"good names", Named({L"a", L"a_1", L"Mass2", L"g", L"G"}), L""},
        {"empty list", {}, L""},
        {"1a", Named({L"a", L"1a"}), bad(L"1a")},
        {"a b", Named({L"a b"}), bad(L"a b")},
        {"a-b", Named({L"a-b"}), bad(L"a-b")},
        {"_a", Named({L"_a"}), bad(L"_a")},
        {"z", Named({L"z"}), bad(L"z")},
        {"z9", Named({L"z9"}), bad(L"z9")},
        {"empty name", Named({L"a", L""}), Str(L"ZUZI_CONSTANT_NAME_CANNOT_BE_EMPTY")},
        {"increment 0", zeroIncrement, Str(L"ZUZI_CONSTANT_INCREMENT_BAD")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The editor works on a list it may change, while the case is const, so each run gets its
        // own copy.
        std::vector<SMathConstant> list = c.list;
        ScopedMessageBoxLog boxes;
        bool open = false;
        const bool ok = RunEditor(&list,
                                  [&](CWinEditMathConstantsDlg* dialog)
                                  {
                                      Click(dialog, 1);
                                      // Read inside the action, since RunEditor closes a dialog
                                      // that is still open as soon as the action returns.
                                      open = dialog->isVisible();
                                  });
        EXPECT_EQ(ok, c.message.empty());
        EXPECT_EQ(open, !c.message.empty());
        if (c.message.empty())
            EXPECT_TRUE(boxes.Texts().empty());
        else
            EXPECT_EQ(boxes.Texts(), std::vector<std::wstring>{c.message});
    }
}

TEST_F(UserParameters, TheLaterOfTwoNamesakesIsReportedAndScrolledIntoView)
{
    // Seven parameters over five rows, with g at indices 1 and 6. Reporting the later one needs
    // index 6 in view, so the list scrolls to 2 and the rows show b, c, d, e, g.
    std::vector<SMathConstant> list = Named({L"a", L"g", L"b", L"c", L"d", L"e", L"g"});
    ScopedMessageBoxLog boxes;
    QString firstRowName;
    bool lastRowFocused = false;
    int start = -1;
    int end = -1;
    RunEditor(&list,
              [&](CWinEditMathConstantsDlg* dialog)
              {
                  Click(dialog, 1);
                  firstRowName = EditOf(dialog, 0, Editor::kName)->text();
                  // Row 4 is the last visible one and holds the second g after scrolling. Focus
                  // and selection are read while the dialog is open, as they are gone once it
                  // closes.
                  GDialogs::OSIsFocused(dialog, Row(4, Editor::kName), &lastRowFocused);
                  GDialogs::OSGetEditSelection(dialog, Row(4, Editor::kName), &start, &end);
              });
    EXPECT_EQ(boxes.Texts(), std::vector<std::wstring>{GTextUtils::ReplaceAll(
                                 Str(L"ZUZI_CONSTANT_DUPLICATE_NAME"), Str(L"ZUZI_CONSTANT_DUPLICATE_NAME_SUB"), L"g")});
    EXPECT_EQ(firstRowName, QStringLiteral("b")) << "the last five, so that the rows stay filled";
    EXPECT_TRUE(lastRowFocused);
    // The selection runs from 0 to 1, the whole of the one-letter name, so typing replaces it.
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 1));
}

TEST_F(UserParameters, TypedValuesThatAreNoNumbersKeepTheValueButRefuseTheIncrement)
{
    // Two attempts in one run: the first OK is refused because of the increment, the dialog stays
    // open, and the second OK succeeds with a value that still is no number.
    std::vector<SMathConstant> list = {Constant(L"g", 9.8, 1, 0.1)};
    ScopedMessageBoxLog boxes;
    const bool ok = RunEditor(&list,
                              [&](CWinEditMathConstantsDlg* dialog)
                              {
                                  Type(dialog, 0, Editor::kIncrement, QStringLiteral("x"));
                                  Click(dialog, 1);
                                  EXPECT_TRUE(dialog->isVisible());
                                  EXPECT_EQ(boxes.Texts(),
                                            std::vector<std::wstring>{Str(L"ZUZI_CONSTANT_INCREMENT_BAD")});
                                  Type(dialog, 0, Editor::kIncrement, QStringLiteral("0.5"));
                                  Type(dialog, 0, Editor::kValue, QStringLiteral("x"));
                                  Type(dialog, 0, Editor::kName, QStringLiteral("gravity"));
                                  Click(dialog, 1);
                                  // The count stays at the one message from the first attempt, so
                                  // the second OK raised none.
                                  EXPECT_EQ(boxes.Texts().size(), 1U) << "a value that is no number is not refused";
                              });
    ASSERT_TRUE(ok);
    ASSERT_EQ(list.size(), 1U);
    EXPECT_EQ(list[0].name, L"gravity");
    EXPECT_EQ(list[0].value, 9.8) << "text that is no number leaves the value";
    EXPECT_EQ(list[0].increment, 0.5);
}

TEST_F(UserParameters, TheBuiltInPiRowOffersOnlyItsPlaces)
{
    // Neither parameter sets editable, yet row 0 is locked and row 1 is not. The lock on pi
    // therefore does not come from that flag.
    std::vector<SMathConstant> list = {Constant(Str(L"ZUZI_PI"), 3.14159265, 5), Constant(L"g", 9.8, 3, 0.5)};
    RunEditor(&list,
              [&](CWinEditMathConstantsDlg* dialog)
              {
                  auto item = [&](int row, Editor::Column column) { return dialog->GetDlgItem(Row(row, column)); };
                  EXPECT_TRUE(item(0, Editor::kDelete)->isHidden());
                  EXPECT_TRUE(item(0, Editor::kEditable)->isHidden());
                  for (const Editor::Column column : {Editor::kName, Editor::kValue, Editor::kUnits, Editor::kIncrement})
                      EXPECT_FALSE(item(0, column)->isEnabled()) << column;
                  EXPECT_TRUE(item(0, Editor::kPlaces)->isEnabled());
                  EXPECT_FALSE(item(1, Editor::kDelete)->isHidden());
                  EXPECT_TRUE(item(1, Editor::kName)->isEnabled());
                  for (const Editor::Column column : {Editor::kName, Editor::kDelete})
                      EXPECT_TRUE(item(2, column)->isHidden()) << "an empty row";
                  // Two parameters fit into the five rows, so there is nothing to scroll.
                  EXPECT_TRUE(dialog->GetDlgItem(Editor::kScrollBarID)->isHidden());

                  // Places rewrite the value and increment.
                  auto* places = qobject_cast<QComboBox*>(item(1, Editor::kPlaces));
                  // The index in the places box equals the number of places, which is why 3 goes
                  // with "9.800" and 2 with "9.80".
                  EXPECT_EQ(places->currentIndex(), 3);
                  EXPECT_EQ(EditOf(dialog, 1, Editor::kValue)->text(), QStringLiteral("9.800"));
                  // setCurrentIndex alone does not emit activated, which Qt reserves for a choice
                  // by the user, so the signal is emitted by hand to reach the dialog's handler.
                  places->setCurrentIndex(2);
                  Q_EMIT places->activated(2);
                  EXPECT_EQ(EditOf(dialog, 1, Editor::kValue)->text(), QStringLiteral("9.80"));
                  EXPECT_EQ(EditOf(dialog, 1, Editor::kIncrement)->text(), QStringLiteral("0.50"));

                  // A parameter made not editable locks its row.
                  qobject_cast<QAbstractButton*>(item(1, Editor::kEditable))->click();
                  EXPECT_FALSE(item(1, Editor::kValue)->isEnabled());
                  Click(dialog, 1);
              });
    ASSERT_EQ(list.size(), 2U);
    // Both edits reach the caller's list through OK: the places went from 3 to 2, and the click on
    // the check box turned editable off.
    EXPECT_EQ(list[1].places, 2);
    EXPECT_FALSE(list[1].editable);
}

TEST_F(UserParameters, AddingScrollsToTheNewRowAndDeletingKeepsTheRowsFilled)
{
    // Five parameters fill the rows exactly, so a single addition is enough to bring up the scroll
    // bar and a single deletion to hide it again.
    const std::vector<SMathConstant> original = Named({L"a", L"b", L"c", L"d", L"e"});
    std::vector<SMathConstant> list = original;
    const bool ok = RunEditor(
        &list,
        [&](CWinEditMathConstantsDlg* dialog)
        {
            auto* scroll = qobject_cast<QScrollBar*>(dialog->GetDlgItem(Editor::kScrollBarID));
            ASSERT_NE(scroll, nullptr);
            EXPECT_TRUE(scroll->isHidden());
            Click(dialog, Editor::kAddID);
            EXPECT_FALSE(scroll->isHidden());
            // Six parameters over five rows allow the positions 0 and 1. At 1 the rows show b, c,
            // d, e and the new unnamed parameter.
            EXPECT_EQ(scroll->value(), 1);
            EXPECT_EQ(EditOf(dialog, 0, Editor::kName)->text(), QStringLiteral("b"));
            EXPECT_TRUE(EditOf(dialog, 4, Editor::kName)->text().isEmpty()) << "the new one in the last row";
            bool focused = false;
            GDialogs::OSIsFocused(dialog, Row(4, Editor::kName), &focused);
            EXPECT_TRUE(focused);
            Type(dialog, 4, Editor::kName, QStringLiteral("f"));
            // The picture is saved just when the environment variable names a folder; an ordinary
            // run writes nothing.
            if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
                dialog->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/user-parameters.png"));

            // The third row's Delete removes the parameter it shows: d.
            Click(dialog, Row(2, Editor::kDelete));
            // Back at five parameters, the view returns to position 0. Staying at 1 would leave
            // the last row empty and a out of sight. The f typed before the deletion must survive
            // the refill of the rows.
            EXPECT_TRUE(scroll->isHidden());
            std::vector<QString> shown;
            for (int row = 0; row < Editor::kVisibleRows; ++row)
                shown.push_back(EditOf(dialog, row, Editor::kName)->text());
            EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                                   QStringLiteral("e"), QStringLiteral("f")}));
            for (int row = 0; row < Editor::kVisibleRows; ++row)
                EXPECT_FALSE(dialog->GetDlgItem(Row(row, Editor::kName))->isHidden()) << row;
            // Cancel after an addition, a rename and a deletion, so the checks below prove that
            // the editor worked on a copy.
            Click(dialog, 2);
        });
    EXPECT_FALSE(ok);
    // An assertion and not an expectation, because the loop below indexes both lists by the size
    // of one.
    ASSERT_EQ(list.size(), original.size()) << "Cancel leaves the caller's list";
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i].name, original[i].name);
}

// Covers the way from the command to the stored result: message 612 opens the editor, OK puts the
// list into the document as one undo step, and the brain hears of it through message 613.
TEST_F(UserParameters, TheDataMenusCommandEditsTheDocumentsParameters)
{
    Document().SetMathConstants({Constant(L"g", 9.8, 1, 0.1)});
    WhenModalShows(
        [&](QWidget* modal)
        {
            CWinEditMathConstantsDlg* dialog = EditorOf(modal);
            ASSERT_NE(dialog, nullptr);
            Click(dialog, Editor::kAddID);
            // The document starts with one parameter, so the added one appears in row 1.
            Type(dialog, 1, Editor::kName, QStringLiteral("k"));
            Type(dialog, 1, Editor::kValue, QStringLiteral("2.5"));
            Click(dialog, 1);
        });
    // Taken after the setup call, so that the difference belongs to the command alone.
    const std::size_t before = UndoSteps();
    Document().Message(612, nullptr);
    const std::vector<SMathConstant> constants = Document().GetMathConstants();
    ASSERT_EQ(constants.size(), 2U);
    EXPECT_EQ(constants[1].name, L"k");
    EXPECT_EQ(constants[1].value, 2.5);
    EXPECT_EQ(UndoSteps(), before + 1);
    // The record is not cleared after the setup, so this also shows that SetMathConstants at the
    // start announced nothing of its own.
    EXPECT_EQ(mBrain.announced.size(), 1U);
}

// --- The parameter control options ---

using ParameterControl = MathConstants;

CWinConstantOptsDlg* OptionsOf(QWidget* modal)
{
    return dynamic_cast<CWinConstantOptsDlg*>(modal);
}

// Gives null for an id that is no combo box, such as the value and increment fields.
QComboBox* ComboOf(CWinConstantOptsDlg* dialog, int id)
{
    return qobject_cast<QComboBox*>(dialog->GetDlgItem(id));
}

// Works like RunEditor, with the same guard against a dialog that never shows and the same cancel
// for one left open. The record is both input and output: it names the parameter to show, and
// after OK it holds the choice and the look.
bool RunOptions(SGUIConstantDlgOptions* record, const std::function<void(CWinConstantOptsDlg*)>& action)
{
    bool ran = false;
    WhenModalShows(
        [&](QWidget* modal)
        {
            CWinConstantOptsDlg* dialog = OptionsOf(modal);
            ASSERT_NE(dialog, nullptr);
            ran = true;
            action(dialog);
            if (dialog->isVisible())
                static_cast<QDialog*>(dialog)->reject();
        });
    const bool ok = GDialogs::DoConstantOptsDlg(record);
    EXPECT_TRUE(ran);
    return ok;
}

// The parameter is tied to the record by name, not by index, so a rename in the list can leave the
// record without a match. The look fields keep their defaults.
SGUIConstantDlgOptions Showing(const std::wstring& name)
{
    SGUIConstantDlgOptions record;
    record.constantChosen = true;
    record.constantName = name;
    return record;
}

TEST_F(ParameterControl, AChangedParameterIsStoredAsOneUndoStepAndAnUnchangedOneNot)
{
    // Both passes end with OK and return true, so the result alone cannot tell them apart; the
    // undo stack and the announcements can.
    for (const bool change : {false, true})
    {
        SCOPED_TRACE(change ? "places changed" : "nothing changed");
        Document().SetMathConstants({Constant(L"g", 9.8, 1, 0.1)});
        // Cleared after the list is set, so that neither the setup nor the previous pass adds to
        // the count.
        mBrain.announced.clear();
        const std::size_t before = UndoSteps();
        SGUIConstantDlgOptions record = Showing(L"g");
        const bool ok = RunOptions(&record,
                                   [&](CWinConstantOptsDlg* dialog)
                                   {
                                       EXPECT_EQ(ComboOf(dialog, Options::kConstantComboID)->currentIndex(), 0);
                                       EXPECT_EQ(ComboOf(dialog, Options::kPlacesID)->currentIndex(), 1);
                                       EXPECT_EQ(qobject_cast<QLineEdit*>(dialog->GetDlgItem(Options::kIncrementID))->text(),
                                                 QStringLiteral("0.1"));
                                       if (change)
                                       {
                                           QComboBox* places = ComboOf(dialog, Options::kPlacesID);
                                           places->setCurrentIndex(3);
                                           Q_EMIT places->activated(3);
                                           // Changing the places rewrites the increment's text at
                                           // once: 0.1 at one place becomes "0.100" at three.
                                           EXPECT_EQ(qobject_cast<QLineEdit*>(dialog->GetDlgItem(Options::kIncrementID))->text(),
                                                     QStringLiteral("0.100"));
                                       }
                                       Click(dialog, 1);
                                   });
        EXPECT_TRUE(ok);
        EXPECT_EQ(record.constantName, L"g");
        EXPECT_EQ(Document().GetMathConstants().at(0).places, change ? 3 : 1);
        EXPECT_EQ(UndoSteps(), before + (change ? 1 : 0));
        EXPECT_EQ(mBrain.announced.size(), change ? 1U : 0U);
    }
}

TEST_F(ParameterControl, ANonEditableParameterOffersOnlyItsPlaces)
{
    // With editable off, the value and increment are locked, while the places stay open because
    // they affect how the number is shown and not the number.
    SMathConstant fixed = Constant(L"c", 299792458.0, 0, 1.0);
    fixed.editable = false;
    Document().SetMathConstants({fixed});
    SGUIConstantDlgOptions record = Showing(L"c");
    RunOptions(&record,
               [&](CWinConstantOptsDlg* dialog)
               {
                   EXPECT_FALSE(dialog->GetDlgItem(Options::kValueID)->isEnabled());
                   EXPECT_FALSE(dialog->GetDlgItem(Options::kIncrementID)->isEnabled());
                   EXPECT_TRUE(dialog->GetDlgItem(Options::kPlacesID)->isEnabled());
               });
}

TEST_F(ParameterControl, BadValueOrIncrementIsRefusedWithThatFieldSelected)
{
    struct Case
    {
        const char* name;
        QString value;
        QString increment;
        // The field expected to have the focus, with its whole text selected, after the refusal.
        int field;
        std::vector<std::wstring> messages;
    };
    // The "both" case fixes the order: the value's message comes first, then the increment's, and
    // the field left selected is the increment, the last to fail. An increment of 0 and a negative
    // one are both refused.
    const Case cases[] = {
        {"value x", QStringLiteral("x"), QStringLiteral("0.1"), Options::kValueID,
         {Str(L"ZUZI_CONSTANT_CONTROL_VALUE_BAD")}},
        {"increment 0", QStringLiteral("9.8"), QStringLiteral("0"), Options::kIncrementID,
         {Str(L"ZUZI_CONSTANT_CONTROL_INCREMENT_BAD")}},
        {"both", QStringLiteral("x"), QStringLiteral("-1"), Options::kIncrementID,
         {Str(L"ZUZI_CONSTANT_CONTROL_VALUE_BAD"), Str(L"ZUZI_CONSTANT_CONTROL_INCREMENT_BAD")}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Document().SetMathConstants({Constant(L"g", 9.8, 1, 0.1)});
        SGUIConstantDlgOptions record = Showing(L"g");
        ScopedMessageBoxLog boxes;
        bool open = false;
        bool focused = false;
        int start = -1;
        int end = -1;
        RunOptions(&record,
                   [&](CWinConstantOptsDlg* dialog)
                   {
                       // Both fields are filled in every case, so the one that is meant to be good
                       // holds a known number instead of what the dialog put there.
                       qobject_cast<QLineEdit*>(dialog->GetDlgItem(Options::kValueID))->setText(c.value);
                       qobject_cast<QLineEdit*>(dialog->GetDlgItem(Options::kIncrementID))->setText(c.increment);
                       Click(dialog, 1);
                       open = dialog->isVisible();
                       GDialogs::OSIsFocused(dialog, c.field, &focused);
                       GDialogs::OSGetEditSelection(dialog, c.field, &start, &end);
                   });
        EXPECT_TRUE(open);
        EXPECT_EQ(boxes.Texts(), c.messages);
        EXPECT_TRUE(focused);
        EXPECT_EQ(start, 0);
        // The end of the selection is the length of the typed text, for example 1 for "x" and 2
        // for "-1".
        EXPECT_EQ(end, c.field == Options::kValueID ? c.value.size() : c.increment.size());
        // A refused OK must not have stored anything, not even the valid one of the two fields.
        EXPECT_EQ(Document().GetMathConstants().at(0).value, 9.8);
    }
}

TEST_F(ParameterControl, RenamingTheShownParameterInTheEditorFallsBackToTheFirst)
{
    // g stands second, so a fall back to the first parameter shows up as a move from index 1 to 0.
    Document().SetMathConstants({Constant(L"k", 2.0, 1, 0.5), Constant(L"g", 9.8, 1, 0.1)});
    SGUIConstantDlgOptions record = Showing(L"g");
    // Stands in for the real editor while this object lives, which lets the test change the list
    // directly and return true as if OK had been pressed.
    ScopedDialogDouble editor(&GDialogs::DoEditMathConstantsDlg,
                              [](std::vector<SMathConstant>* constants)
                              {
                                  EXPECT_EQ(constants->at(1).value, 7.5) << "the editor starts from this dialog's value";
                                  constants->at(1).name = L"gravity";
                                  return true;
                              });
    const std::size_t before = UndoSteps();
    RunOptions(&record,
               [&](CWinConstantOptsDlg* dialog)
               {
                   EXPECT_EQ(ComboOf(dialog, Options::kConstantComboID)->currentIndex(), 1);
                   // Typed but not yet stored. The double checks that the list passed to the
                   // editor already carries 7.5, so pending input is collected before the editor
                   // opens.
                   qobject_cast<QLineEdit*>(dialog->GetDlgItem(Options::kValueID))->setText(QStringLiteral("7.5"));
                   Click(dialog, Options::kEditConstantsID);
                   // After the rename no parameter is called g, so the dialog shows k and its
                   // value of 2.
                   EXPECT_EQ(ComboOf(dialog, Options::kConstantComboID)->currentIndex(), 0);
                   EXPECT_EQ(qobject_cast<QLineEdit*>(dialog->GetDlgItem(Options::kValueID))->text(), QStringLiteral("2"));
                   Click(dialog, 1);
               });
    // The typed value and the rename arrive together at OK as one step, not one for each dialog.
    EXPECT_EQ(UndoSteps(), before + 1);
    EXPECT_EQ(record.constantName, L"k");
    EXPECT_EQ(Document().GetMathConstants().at(1).name, L"gravity");
}

TEST_F(ParameterControl, AnEmptyListLeavesNoParameterAndOKStoresOnlyTheLook)
{
    Document().SetMathConstants({Constant(L"g", 9.8, 1, 0.1)});
    SGUIConstantDlgOptions record = Showing(L"g");
    // Returns an emptied list as accepted, which takes away the very parameter the record names.
    ScopedDialogDouble editor(&GDialogs::DoEditMathConstantsDlg,
                              [](std::vector<SMathConstant>* constants)
                              {
                                  constants->clear();
                                  return true;
                              });
    const bool ok = RunOptions(&record,
                               [&](CWinConstantOptsDlg* dialog)
                               {
                                   Click(dialog, Options::kEditConstantsID);
                                   // Qt uses -1 for a combo box with no current entry.
                                   EXPECT_EQ(ComboOf(dialog, Options::kConstantComboID)->currentIndex(), -1);
                                   for (const int id : {Options::kValueID, Options::kIncrementID, Options::kPlacesID})
                                       EXPECT_FALSE(dialog->GetDlgItem(id)->isEnabled()) << id;
                                   // Changes the look while no parameter is left, to show that OK
                                   // still works and carries such a change into the record.
                                   Click(dialog, Options::kBoldID);
                                   Click(dialog, 1);
                               });
    EXPECT_TRUE(ok);
    // The flag is turned off, so the record no longer claims a parameter, and the emptied list has
    // reached the document as well.
    EXPECT_FALSE(record.constantChosen);
    EXPECT_TRUE(Document().GetMathConstants().empty());
    EXPECT_TRUE(record.boldSet);
    EXPECT_TRUE(record.bold);
}

TEST_F(ParameterControl, ATransparentBackgroundShowsTheFirstEntryAndDarkGrey)
{
    Document().SetMathConstants({Constant(L"g", 9.8, 1, 0.1)});
    SGUIConstantDlgOptions record = Showing(L"g");
    // The background is set and transparent at once: the combo box then shows its first entry,
    // while the button still needs some colour to display.
    record.backgroundSet = true;
    record.transparentBackground = true;
    record.textColorSet = true;
    record.textColor = GXColor::GetStandardColor(3);
    const bool ok = RunOptions(&record,
                               [&](CWinConstantOptsDlg* dialog)
                               {
                                   if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
                                       dialog->grab().save(QString::fromLocal8Bit(folder) +
                                                           QStringLiteral("/parameter-control-options.png"));
                                   EXPECT_EQ(ComboOf(dialog, Options::kBackgroundComboID)->currentIndex(), 0);
                                   GXColor shown;
                                   GDialogs::OSGetColorButtonColor(dialog, Options::kBackgroundButtonID, &shown);
                                   const GXColor grey = GXColor::GetStandardColor(44);
                                   // The low eight bits are dropped before comparing, so a colour
                                   // that loses precision on its way through the button still
                                   // matches: 0x8080 and 0x80FF count as equal.
                                   EXPECT_EQ(shown.red >> 8, grey.red >> 8);
                                   EXPECT_EQ(shown.green >> 8, grey.green >> 8);
                                   EXPECT_EQ(shown.blue >> 8, grey.blue >> 8);
                                   Click(dialog, 1);
                               });
    EXPECT_TRUE(ok);
    // The grey on the button is for display; OK must not turn the transparent background into a
    // grey one. The text colour likewise has to come back as it went in.
    EXPECT_TRUE(record.transparentBackground);
    EXPECT_EQ(record.textColor.red >> 8, GXColor::GetStandardColor(3).red >> 8);
}
} // namespace
