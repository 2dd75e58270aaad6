// The bridge through which the portable dialog logic reads and writes the
// controls of a window, driven on real controls of a window built from a
// template: what a missing control does, and each kind of control.
#include "AssertionTesting.h"
#include "BrainFixture.h"
#include "CColorButton.h"
#include "CColorComboBox.h"
#include "CUnicodeStringsComboBox.h"
#include "CWinDBListBox.h"
#include "CWinDialogTemplate.h"
#include "CWinSmartPropertyPage.h"
#include "CWinSmartPropertySheet.h"
#include "CWinSmartRichEdit.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GFontSpec.h"
#include "GTextUtils.h"
#include "GXColor.h"
#include "ModalDialogs.h"
#include "OverriddenStringTables.h"
#include "PlainDialog.h"
#include "ScopedDesktopFolder.h"
#include "TestFolder.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTextBlock>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{
using Kind = CWinDialogTemplate::Kind;

// Ids 100 to 111 belong to controls that the template builds, 120 to 124 to those the window's
// constructor adds by hand. Each must be unique and other than 0, because Snapshot takes 0 to mean
// a widget without an id. The data-object list test adds a control of its own under 130, so that
// number must stay free too.
enum : int
{
    kEditID = 100,
    kLabelID = 101,
    kButtonID = 102,
    kCheckID = 103,
    kFirstRadioID = 104,
    kSecondRadioID = 105,
    kComboID = 106,
    kListID = 107,
    kMultiListID = 108,
    kScrollBarID = 109,
    kSliderID = 110,
    kDefaultButtonID = 111,
    kSpinID = 120,
    kRichID = 121,
    kColorButtonID = 122,
    kColorComboID = 123,
    kUnicodeComboID = 124,
    // No control of the window has it.
    kMissingID = 4999
};

// A dialog window from a test template with one control of each kind, and
// the owner-drawn controls that dialogs put in place of template items.
class BridgeWindow : public PlainDialog
{
public:
    // The template is built first and the special controls follow in a fixed order. Qt's Tab order
    // follows the order in which widgets join the window, and the Tab test expects the colour
    // button right after the rich edit, so a control put between these two would break it.
    BridgeWindow() : PlainDialog(9002, nullptr, true)
    {
        CWinDialogTemplate controls;
        controls.width = 300;
        controls.height = 200;
        controls.controls = {
            {kEditID, Kind::Edit, L"", 5, 5, 80, 12},
            {kLabelID, Kind::Static, L"Label", 5, 20, 80, 10},
            {kButtonID, Kind::PushButton, L"Go", 5, 32, 40, 14},
            {kCheckID, Kind::CheckBox, L"Check", 5, 50, 60, 10},
            {kFirstRadioID, Kind::RadioButton, L"One", 5, 62, 60, 10},
            {kSecondRadioID, Kind::RadioButton, L"Two", 5, 74, 60, 10},
            {kComboID, Kind::ComboBox, L"", 90, 5, 80, 60},
            {kListID, Kind::ListBox, L"", 90, 20, 80, 40},
            {kMultiListID, Kind::MultipleSelectionListBox, L"", 90, 62, 80, 40},
            {kScrollBarID, Kind::ScrollBar, L"", 175, 5, 10, 80},
            {kSliderID, Kind::Trackbar, L"", 190, 5, 20, 80},
            {kDefaultButtonID, Kind::DefaultPushButton, L"OK", 5, 90, 40, 14},
        };
        controls.Build(this, nullptr);
        Own(new QSpinBox, kSpinID);
        auto* rich = new CWinSmartRichEdit;
        // The rich edit receives its parent and its id in one Create call, so it does not pass
        // through Own as the other added controls do.
        rich->Create(this, kRichID);
        Own(new CColorButton, kColorButtonID);
        Own(new CColorComboBox, kColorComboID);
        Own(new CUnicodeStringsComboBox, kUnicodeComboID);
    }

    // Looks a control up by id and checks its type in one step. A missing control and one of
    // another class both give null and a recorded failure, but EXPECT_NE does not end the test, so
    // callers that dereference the result must ask for the class that the constructor put under
    // that id.
    template <class Control> Control* Get(int id) const
    {
        auto* control = dynamic_cast<Control*>(GetDlgItem(id));
        EXPECT_NE(nullptr, control) << "control " << id;
        return control;
    }

    // Every control's state, to see that nothing changed.
    std::wstring Snapshot() const
    {
        // Builds one string with an entry per control, closed by a semicolon. A visible, enabled,
        // unchecked box with id 103 and the text Check gives "103:Check:veo;". Two snapshots can
        // be compared only while the set of controls and their order stay the same.
        std::wstring state;
        for (QWidget* control : findChildren<QWidget*>())
        {
            // findChildren also descends into the inner widgets of compound controls, such as the
            // line edit inside a spin box. Those without an id are left out, since no bridge
            // operation can address them.
            const int id = GetControlID(control);
            if (id == 0)
                continue;
            // isVisible is true only when the window itself is shown, so a snapshot of a hidden
            // window would read h for each control and miss a wrongly hidden one. The const_cast
            // is there because the text is read through a pointer to a non-const window.
            state += std::to_wstring(id) + L":" +
                     WUtils::GetWindowTextW(const_cast<BridgeWindow*>(this), id) + L":" +
                     (control->isVisible() ? L"v" : L"h") + (control->isEnabled() ? L"e" : L"d");
            if (auto* button = qobject_cast<QAbstractButton*>(control))
                state += button->isChecked() ? L"x" : L"o";
            if (auto* combo = qobject_cast<QComboBox*>(control))
                state += std::to_wstring(combo->count()) + L"/" + std::to_wstring(combo->currentIndex());
            // Only the number of selected rows is kept, not which rows they are. That suffices for
            // the missing-control test, which leaves the lists unfilled.
            if (auto* list = qobject_cast<QListWidget*>(control))
                state +=
                    std::to_wstring(list->count()) + L"/" + std::to_wstring(list->selectedItems().size());
            // QAbstractSlider is the common base of QSlider and QScrollBar, so this one cast
            // covers both the slider and the scroll bar.
            if (auto* slider = qobject_cast<QAbstractSlider*>(control))
                state += std::to_wstring(slider->value());
            state += L";";
        }
        return state + windowTitle().toStdWString();
    }

private:
    // Makes the window the parent and so the owner, which deletes the control with itself. Qt
    // hides a widget when its parent changes, yet it appears with the window here because this
    // runs in the constructor, before the window is first shown.
    void Own(QWidget* control, int id)
    {
        control->setParent(this);
        SetControlID(control, id);
    }
};

// Keeps the window shown for the whole test, since visibility is judged on a window that is on
// screen. It sets up no Brain; tests that need one use BridgeColors below.
class Bridge : public ::testing::Test
{
protected:
    Bridge() { mWindow.show(); }
    ~Bridge() override { mWindow.hide(); }

    BridgeWindow mWindow;
};

// ---------------------------------------------------------------- missing controls

struct MissingCase
{
    // Names the operation in failure messages only; nothing is looked up by it, so it must be kept
    // in step with the call in run by hand.
    const char* operation;
    // Asserts the window (so it is left out for a null window).
    bool assertsWindow;
    // Runs the operation; true when its answer and its outputs are as for a
    // missing control.
    std::function<bool(GXPlatformWindow*)> run;
};

// The table that the missing-control test runs. Each entry loads its outputs with recognizable
// values, calls one operation with kMissingID and reports whether the answer and the outputs came
// back as expected. A new bridge operation on a control gets its entry here, with assertsWindow
// set if a null window trips its assertion.
std::vector<MissingCase> MissingCases()
{
    // The lambdas that use this text copy it with [=]. They run after this function has returned,
    // so a capture by reference would point at a dead local. The same holds for the helper
    // untouched, which carries its own copy.
    const std::wstring sentinel = L"sentinel";
    constexpr int kSentinel = 77;
    const auto untouched = [=](const std::wstring& text) { return text == sentinel; };
    return {
        {"OSSetControlText", false,
         [](GXPlatformWindow* w) { return !GDialogs::OSSetControlText(w, kMissingID, L"x"); }},
        {"OSGetControlText", false,
         [=](GXPlatformWindow* w)
         {
             std::wstring text = sentinel;
             return !GDialogs::OSGetControlText(w, kMissingID, &text) && untouched(text);
         }},
        {"OSSetButtonChecked", true,
         [](GXPlatformWindow* w)
         {
             // This operation gives no answer and has no output, so the entry can only show that
             // the call returns. Whether it disturbed another control comes out in the snapshot
             // comparison at the end of the test. The other entries that simply return true work
             // the same way.
             GDialogs::OSSetButtonChecked(w, kMissingID, true);
             return true;
         }},
        {"OSIsButtonChecked", true,
         [](GXPlatformWindow* w)
         {
             // Starts true so that the two halves of the check differ: the answer must be false
             // while the output keeps its true. An operation that wrote its answer into the output
             // would fail here.
             bool checked = true;
             return !GDialogs::OSIsButtonChecked(w, kMissingID, &checked) && checked;
         }},
        {"OSSetTriStateCheck", false,
         [](GXPlatformWindow* w) { return !GDialogs::OSSetTriStateCheck(w, kMissingID, false, true); }},
        {"OSGetTriStateCheck", false,
         [](GXPlatformWindow* w)
         {
             // The two outputs start with opposite values, so writing false to both is caught
             // through checked and writing true to both through determinate.
             bool determinate = false;
             bool checked = true;
             return !GDialogs::OSGetTriStateCheck(w, kMissingID, &determinate, &checked) && !determinate &&
                    checked;
         }},
        {"OSResolveTriStateCheck", false,
         [](GXPlatformWindow* w)
         {
             bool determinate = false;
             GDialogs::OSResolveTriStateCheck(w, kMissingID, &determinate);
             return !determinate;
         }},
        {"OSSetDefaultButton", false,
         [](GXPlatformWindow* w) { return !GDialogs::OSSetDefaultButton(w, kMissingID); }},
        {"OSEnableControl", false,
         [](GXPlatformWindow* w) { return !GDialogs::OSEnableControl(w, kMissingID, false); }},
        {"OSIsControlEnabled", false,
         [](GXPlatformWindow* w)
         {
             // For this operation both the answer and the untouched output are false, so the check
             // catches a control reported as enabled, by either way.
             bool enabled = false;
             return !GDialogs::OSIsControlEnabled(w, kMissingID, &enabled) && !enabled;
         }},
        {"OSShowControl", false,
         [](GXPlatformWindow* w) { return !GDialogs::OSShowControl(w, kMissingID, false); }},
        {"OSSetFocus", false, [](GXPlatformWindow* w) { return !GDialogs::OSSetFocus(w, kMissingID); }},
        {"OSIsFocused", false,
         [](GXPlatformWindow* w)
         {
             bool focused = true;
             return !GDialogs::OSIsFocused(w, kMissingID, &focused) && focused;
         }},
        {"OSInvalidateControl", false,
         [](GXPlatformWindow* w) { return !GDialogs::OSInvalidateControl(w, kMissingID); }},
        {"OSGetEditSelection", false,
         [=](GXPlatformWindow* w)
         {
             int start = kSentinel;
             int end = kSentinel;
             return !GDialogs::OSGetEditSelection(w, kMissingID, &start, &end) && start == kSentinel &&
                    end == kSentinel;
         }},
        {"OSSetEditSelection", false,
         [](GXPlatformWindow* w) { return !GDialogs::OSSetEditSelection(w, kMissingID, 0, -1); }},
        {"OSReplaceEditSelection", false,
         [](GXPlatformWindow* w) { return !GDialogs::OSReplaceEditSelection(w, kMissingID, L"x"); }},
        {"OSApplyUnicodeFontBeforeCaret", false,
         [](GXPlatformWindow* w)
         {
             GDialogs::OSApplyUnicodeFontBeforeCaret(w, kMissingID);
             return true;
         }},
        {"OSSetListContents", false,
         [](GXPlatformWindow* w)
         {
             GDialogs::OSSetListContents(w, kMissingID, {L"a"}, L"a", 0, true);
             return true;
         }},
        {"OSAddListStrings", false,
         [](GXPlatformWindow* w)
         {
             GDialogs::OSAddListStrings(w, kMissingID, {L"a"}, L"", 0, false);
             return true;
         }},
        {"OSSetUnicodeComboContents", false,
         [](GXPlatformWindow* w)
         {
             GDialogs::OSSetUnicodeComboContents(w, kMissingID, {L"a"}, L"", 0, true);
             return true;
         }},
        {"OSSetCurSel", true,
         [](GXPlatformWindow* w)
         {
             GDialogs::OSSetCurSel(w, kMissingID, 0, true);
             return true;
         }},
        {"OSGetCurSel", true,
         [=](GXPlatformWindow* w)
         {
             int index = kSentinel;
             GDialogs::OSGetCurSel(w, kMissingID, &index, false);
             return index == kSentinel;
         }},
        {"OSGetMultiListSelection", true,
         [](GXPlatformWindow* w)
         {
             // This operation leaves the caller's list alone when the control is missing, so the 9
             // put in beforehand must still be there.
             std::vector<int> indices{9};
             GDialogs::OSGetMultiListSelection(w, kMissingID, &indices);
             return indices == std::vector<int>{9};
         }},
        {"OSGetMultiSelection", true,
         [](GXPlatformWindow* w)
         {
             // Unlike OSGetMultiListSelection above, this one empties the caller's list even when
             // the control is missing. Callers can tell the two apart only by this, so the
             // difference must be kept.
             std::vector<int> indices{9};
             GDialogs::OSGetMultiSelection(w, kMissingID, &indices);
             return indices.empty();
         }},
        {"OSGetListSelectionCount", false,
         [=](GXPlatformWindow* w)
         {
             // The answer and the output part ways here: the returned count is 0, while the
             // variable behind the pointer keeps its 77.
             int count = kSentinel;
             return GDialogs::OSGetListSelectionCount(w, kMissingID, &count) == 0 && count == kSentinel;
         }},
        {"OSIsListItemSelected", true,
         [](GXPlatformWindow* w)
         {
             bool selected = true;
             GDialogs::OSIsListItemSelected(w, kMissingID, 0, &selected);
             return selected;
         }},
        {"OSSetListItemSelected", true,
         [](GXPlatformWindow* w)
         {
             GDialogs::OSSetListItemSelected(w, kMissingID, 0, true);
             return true;
         }},
        {"OSSetScrollRange", false,
         [](GXPlatformWindow* w) { return !GDialogs::OSSetScrollRange(w, kMissingID, 0, 10, 2); }},
        {"OSGetScrollRange", false,
         [=](GXPlatformWindow* w)
         {
             int minimum = kSentinel;
             int maximum = kSentinel;
             int page = kSentinel;
             return !GDialogs::OSGetScrollRange(w, kMissingID, &minimum, &maximum, &page) &&
                    minimum == kSentinel && maximum == kSentinel && page == kSentinel;
         }},
        {"OSSetScrollPosition", false,
         [](GXPlatformWindow* w) { return !GDialogs::OSSetScrollPosition(w, kMissingID, 3); }},
        {"OSGetScrollPosition", false,
         [=](GXPlatformWindow* w)
         {
             int position = kSentinel;
             GDialogs::OSGetScrollPosition(w, kMissingID, &position);
             return position == kSentinel;
         }},
        {"OSSetScrollBarValue", false,
         [](GXPlatformWindow* w) { return !GDialogs::OSSetScrollBarValue(w, kMissingID, 3); }},
        {"OSGetScrollBarValue", false,
         [=](GXPlatformWindow* w)
         {
             int position = kSentinel;
             GDialogs::OSGetScrollBarValue(w, kMissingID, &position);
             return position == kSentinel;
         }},
        {"OSSetSliderValue", false,
         [](GXPlatformWindow* w) { return !GDialogs::OSSetSliderValue(w, kMissingID, 3); }},
        {"OSGetNewSliderValue", true,
         [=](GXPlatformWindow* w)
         {
             int value = kSentinel;
             GDialogs::OSGetNewSliderValue(w, kMissingID, &value);
             return value == kSentinel;
         }},
        {"OSSetSpinRange", false,
         [](GXPlatformWindow* w)
         {
             GDialogs::OSSetSpinRange(w, kMissingID, 0, 5);
             return true;
         }},
        {"OSSetSpinPosition", false,
         [](GXPlatformWindow* w)
         {
             GDialogs::OSSetSpinPosition(w, kMissingID, 2);
             return true;
         }},
        {"OSGetSpinPosition", false,
         [=](GXPlatformWindow* w)
         {
             int position = kSentinel;
             GDialogs::OSGetSpinPosition(w, kMissingID, &position);
             return position == kSentinel;
         }},
        {"OSSetColorComboContents", false,
         [](GXPlatformWindow* w)
         {
             GDialogs::OSSetColorComboContents(w, kMissingID, {-1, 0});
             return true;
         }},
        {"OSSetColorButtonColor", false,
         [](GXPlatformWindow* w)
         { return !GDialogs::OSSetColorButtonColor(w, kMissingID, GXColor(1, 2, 3)); }},
        {"OSGetColorButtonColor", false,
         [](GXPlatformWindow* w)
         {
             // Five different channel and index values make a partial overwrite visible. The first
             // and the last stand for the whole: red must still be 1 and standardIndex 5.
             GXColor color(1, 2, 3, 4, 5);
             return !GDialogs::OSGetColorButtonColor(w, kMissingID, &color) && color.red == 1 &&
                    color.standardIndex == 5;
         }},
        {"OSSetDataObjectList", false,
         [](GXPlatformWindow* w) { return !GDialogs::OSSetDataObjectList(w, kMissingID, {1}, {1}, {1}); }},
        {"OSSetDataObjectListIDs", false,
         [](GXPlatformWindow* w) { return !GDialogs::OSSetDataObjectListIDs(w, kMissingID, {1}); }},
        {"OSSetDataObjectListSelection", false,
         [](GXPlatformWindow* w) { return !GDialogs::OSSetDataObjectListSelection(w, kMissingID, {1}); }},
        {"OSGetDataObjectListSelection", false,
         [](GXPlatformWindow* w)
         {
             std::vector<int> ids{9};
             return !GDialogs::OSGetDataObjectListSelection(w, kMissingID, &ids) &&
                    ids == std::vector<int>{9};
         }},
        {"OSSetDataObjectListColored", false,
         [](GXPlatformWindow* w) { return !GDialogs::OSSetDataObjectListColored(w, kMissingID, false); }},
        {"OSSetDataObjectListActive", false,
         [](GXPlatformWindow* w) { return !GDialogs::OSSetDataObjectListActive(w, kMissingID, false); }},
        {"OSGetFontControl", false,
         [=](GXPlatformWindow* w)
         {
             std::wstring name = sentinel;
             int size = kSentinel;
             SFontStyle styles;
             // Bold is switched on first so that a reset to a plain style would be noticed, just
             // as the name and the size start from sentinels.
             styles.bold = true;
             GDialogs::OSGetFontControl(w, kMissingID, &name, &size, &styles);
             return untouched(name) && size == kSentinel && styles.bold;
         }},
    };
}

// Runs the whole table against a live window, and without a window where the operation allows it.
// The checks are EXPECTs, so one failing operation does not keep the rest from running.
TEST_F(Bridge, EveryOperationOnAControlTheWindowLacksChangesNothing)
{
    // Gives the edit a text of its own, so that an operation which wrongly cleared or overwrote it
    // would change the snapshot.
    mWindow.Get<QLineEdit>(kEditID)->setText(QStringLiteral("kept"));
    const std::wstring before = mWindow.Snapshot();
    for (const MissingCase& c : MissingCases())
    {
        EXPECT_TRUE(c.run(&mWindow)) << c.operation << " on a window without the control";
        // Operations that assert their window would stop the process on null, so they are left out
        // here. BridgeAssertions tries that path in separate processes, for one operation of the
        // kind.
        if (!c.assertsWindow)
        {
            EXPECT_TRUE(c.run(nullptr)) << c.operation << " without a window";
        }
    }
    // The snapshot is compared once, after the whole table. A difference therefore does not say
    // which operation caused it; moving the comparison into the loop for a moment narrows it down.
    EXPECT_EQ(before, mWindow.Snapshot());
}

TEST(BridgeAssertions, TheAssertingOperationsFailOnlyForANullWindowOrOutput)
{
    // One of each kind (each check costs a process of its own): the window,
    // an output, the dialog to end. With a window they never assert for a
    // missing control (above).
    EXPECT_ASSERTION(GDialogs::OSSetCurSel(nullptr, kComboID, 0, true), "GDialogs::OSSetCurSel");
    EXPECT_ASSERTION(GDialogs::OSEndDialog(nullptr, true), "GDialogs::OSEndDialog");
    // The last check needs a real window holding the list, so that the null output is the one
    // thing left to assert about.
    BridgeWindow window;
    EXPECT_ASSERTION(GDialogs::OSGetMultiSelection(&window, kMultiListID, nullptr),
                     "GDialogs::OSGetMultiSelection");
}

// ---------------------------------------------------------------- texts, buttons, focus

TEST_F(Bridge, TextsTitlesEnablingAndFocusReachTheirControls)
{
    GDialogs::OSSetDialogTitle(&mWindow, L"Options \u00B0");
    std::wstring text;
    GDialogs::OSGetDialogTitle(&mWindow, &text);
    EXPECT_EQ(L"Options \u00B0", text);

    // An edit, a label and a button keep their text in different Qt classes, so the same round
    // trip is made for each of them. The superscript two shows that text outside ASCII survives.
    for (const int id : {kEditID, kLabelID, kButtonID})
    {
        EXPECT_TRUE(GDialogs::OSSetControlText(&mWindow, id, L"m/s\u00B2"));
        // Emptied before each read, because otherwise the text left by the previous control would
        // satisfy the comparison even if nothing were read.
        text.clear();
        EXPECT_TRUE(GDialogs::OSGetControlText(&mWindow, id, &text));
        EXPECT_EQ(L"m/s\u00B2", text) << id;
    }

    // An owner-drawn combo box reads its selected entry, empty without one.
    GDialogs::OSSetUnicodeComboContents(&mWindow, kUnicodeComboID, {L"\u03B1", L"\u03B2"}, L"", 1, true);
    // Both entries must be stored in order. The index 1 passed with them selects the second, which
    // is why the read below gives beta.
    EXPECT_EQ((std::vector<std::wstring>{L"\u03B1", L"\u03B2"}),
              mWindow.Get<CUnicodeStringsComboBox>(kUnicodeComboID)->GetItemStrings());
    GDialogs::OSGetControlText(&mWindow, kUnicodeComboID, &text);
    EXPECT_EQ(L"\u03B2", text);
    GDialogs::OSSetCurSel(&mWindow, kUnicodeComboID, -1, true);
    GDialogs::OSGetControlText(&mWindow, kUnicodeComboID, &text);
    EXPECT_EQ(L"", text);

    bool state = true;
    EXPECT_TRUE(GDialogs::OSEnableControl(&mWindow, kEditID, false));
    // The setter's answer tells whether the control was found, so it is true even when disabling.
    // The reader's answer is the state itself, given a second time through the pointer, and both
    // are checked.
    EXPECT_FALSE(GDialogs::OSIsControlEnabled(&mWindow, kEditID, &state));
    EXPECT_FALSE(state);
    // A disabled window leaves its controls' own state.
    GDialogs::OSEnableControl(&mWindow, kEditID, true);
    mWindow.setEnabled(false);
    // Qt's isEnabled is false for each child of a disabled window. The true expected here
    // therefore has to come from the control's own setting, which a dialog relies on when it reads
    // its controls while disabled.
    EXPECT_TRUE(GDialogs::OSIsControlEnabled(&mWindow, kEditID, &state));
    // The window has to be enabled again before the focus checks below, since Qt gives no focus to
    // a widget inside a disabled window.
    mWindow.setEnabled(true);

    EXPECT_TRUE(GDialogs::OSShowControl(&mWindow, kLabelID, false));
    EXPECT_FALSE(mWindow.Get<QLabel>(kLabelID)->isVisible());

    EXPECT_TRUE(GDialogs::OSSetFocus(&mWindow, kEditID));
    EXPECT_TRUE(GDialogs::OSIsFocused(&mWindow, kEditID, &state));
    EXPECT_TRUE(state);
    // Focus is moved to another control rather than merely cleared, so the next check shows that
    // the answer follows the focus from one control to the next.
    GDialogs::OSSetFocus(&mWindow, kComboID);
    EXPECT_FALSE(GDialogs::OSIsFocused(&mWindow, kEditID, &state));
    EXPECT_FALSE(state);

    EXPECT_TRUE(GDialogs::OSSetDefaultButton(&mWindow, kButtonID));
    EXPECT_TRUE(mWindow.Get<QPushButton>(kButtonID)->isDefault());
    // The template created this button as the default one, so giving the role to another button
    // must also take it away here.
    EXPECT_FALSE(mWindow.Get<QPushButton>(kDefaultButtonID)->isDefault()) << "one default button";
    EXPECT_TRUE(GDialogs::OSInvalidateControl(&mWindow, kButtonID));
}

TEST_F(Bridge, EditSelectionsAreReadReplacedAndSet)
{
    auto* edit = mWindow.Get<QLineEdit>(kEditID);
    edit->setText(QStringLiteral("abcdef"));
    // Positions lie between characters and the end is exclusive: 1 to 3 in "abcdef" selects "bc".
    ASSERT_TRUE(GDialogs::OSSetEditSelection(&mWindow, kEditID, 1, 3));
    int start = -1;
    int end = -1;
    ASSERT_TRUE(GDialogs::OSGetEditSelection(&mWindow, kEditID, &start, &end));
    EXPECT_EQ(1, start);
    EXPECT_EQ(3, end);
    ASSERT_TRUE(GDialogs::OSReplaceEditSelection(&mWindow, kEditID, L"XY"));
    EXPECT_EQ(L"aXYdef", edit->text().toStdWString());
    // Replacing "bc" with "XY" leaves no selection. Start and end are both 3, the old start 1 plus
    // the two characters put in, so the caret stands behind the new text.
    GDialogs::OSGetEditSelection(&mWindow, kEditID, &start, &end);
    EXPECT_EQ(3, start);
    EXPECT_EQ(3, end);
    // -1 reaches the end.
    GDialogs::OSSetEditSelection(&mWindow, kEditID, 2, -1);
    // In "aXYdef" position 2 lies before the Y, so the selection runs over the remaining four
    // characters.
    EXPECT_EQ(QStringLiteral("Ydef"), edit->selectedText());

    // A control that is no edit has no selection to replace.
    EXPECT_FALSE(GDialogs::OSReplaceEditSelection(&mWindow, kLabelID, L"x"));
    EXPECT_FALSE(GDialogs::OSGetEditSelection(&mWindow, kLabelID, &start, &end));

    // The rich edit counts characters, a character beyond the basic plane once.
    GDialogs::OSSetControlText(&mWindow, kRichID, L"a\U0001D6FCb");
    // Qt stores the middle character as two UTF-16 units, so in units the b would start at 3.
    // Counted in characters it is 2 to 3. Without the conversion this selection would cover half
    // of the surrogate pair, and the replacement below would damage the alpha instead of the b.
    GDialogs::OSSetEditSelection(&mWindow, kRichID, 2, 3);
    GDialogs::OSGetEditSelection(&mWindow, kRichID, &start, &end);
    EXPECT_EQ(2, start);
    EXPECT_EQ(3, end);
    GDialogs::OSReplaceEditSelection(&mWindow, kRichID, L"c");
    std::wstring text;
    GDialogs::OSGetControlText(&mWindow, kRichID, &text);
    EXPECT_EQ(L"a\U0001D6FCc", text);
}

// In a process of its own: the switch that gives characters the Unicode
// font is read once per run.
bool RichEditFaces()
{
    // The overriding tables must be in place before the first text is written, because the font
    // switch is read then and kept. They last as long as this local, so it stands first in the
    // function.
    OverriddenStringTables tables("ZUZI_FORCE_DOULOUS_SIL \"yes\"\n"
                                  "ZUZI_WINDOWS_UNICODE_FONTFACE \"Symbol Face\"\n");
    const std::vector<std::wstring> installed{L"Symbol Face", L"DejaVu Sans"};
    WUtils::SetInstalledFontNamesForTesting(&installed);
    BridgeWindow window;
    auto* rich = window.Get<CWinSmartRichEdit>(kRichID);
    // Hidden first so that the visibility check below proves something: writing a text through the
    // bridge must show the field again.
    rich->hide();
    // "m", middle dot, "s", superscript minus, superscript one: only the
    // superscripts lie beyond the dialog font.
    GDialogs::OSSetControlText(&window, kRichID, L"m\u00B7s\u207B\u00B9");
    // isVisibleTo asks whether the field would be visible if the window were shown. isVisible
    // would be false whatever the bridge did, as this window is never shown.
    bool ok = rich->isVisibleTo(&window);
    // Tells whether the character at an index carries the Unicode face. A QTextCursor reports the
    // format of the character before it, so the cursor goes one step further: for index 3 it
    // stands at 4. The index counts UTF-16 units, which equals characters for the texts used here.
    const auto faceAt = [&](int position)
    {
        QTextCursor cursor(rich->document());
        cursor.setPosition(position + 1);
        return cursor.charFormat().fontFamilies().toStringList().contains(QStringLiteral("Symbol Face"));
    };
    const bool expected[] = {false, false, false, true, true};
    for (int i = 0; i < 5; ++i)
        ok = ok && faceAt(i) == expected[i];
    // The selection stays on the last of them.
    ok = ok && rich->textCursor().selectionStart() == 4 && rich->textCursor().selectionEnd() == 5;

    // A new text starts plain; a symbol put in before the caret takes the
    // face, and the selection stays.
    GDialogs::OSSetControlText(&window, kRichID, L"ab");
    // The caret stands between a and b, so the omega makes the text "aΩb" and the caret moves to
    // 2. The character before it, index 1, must then carry the face, and its neighbours must not.
    GDialogs::OSSetEditSelection(&window, kRichID, 1, 1);
    GDialogs::OSReplaceEditSelection(&window, kRichID, L"\u03A9");
    GDialogs::OSApplyUnicodeFontBeforeCaret(&window, kRichID);
    ok = ok && faceAt(1) && !faceAt(0) && !faceAt(2) && rich->textCursor().position() == 2;
    // Takes the test's font list back before the local vector it points to goes out of scope.
    WUtils::SetInstalledFontNamesForTesting(nullptr);
    return ok;
}

TEST(BridgeRichEdit, OnlyTheCharactersBeyondTheDialogFontTakeTheUnicodeFace)
{
    // The threadsafe style starts the test program afresh for the child process. A plain fork
    // would inherit a font switch that an earlier test had already caused to be read, and the
    // overridden tables would have no effect.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The result crosses the process boundary as an exit code alone, 0 for success, so a failure
    // does not tell which check inside RichEditFaces went wrong. std::_Exit leaves at once,
    // without running static destructors in the child.
    EXPECT_EXIT(std::_Exit(RichEditFaces() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST_F(Bridge, TabInARichFieldTheBridgeWroteMovesToTheNextControlAndEscapeDoesNothing)
{
    auto* rich = mWindow.Get<CWinSmartRichEdit>(kRichID);
    ASSERT_TRUE(GDialogs::OSSetControlText(&mWindow, kRichID, L"abc"));
    EXPECT_EQ(&mWindow, rich->GetOwnerDialog());
    rich->SetNavigationKeysLeave(true);
    mWindow.activateWindow();
    rich->setFocus();
    // The caret goes behind the a, so a Tab that was typed after all would show as a tab character
    // between a and b.
    rich->SetSel(1, 1);

    // Escape is taken and changes nothing.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(rich, &escape);
    // An ignored key event would travel on to the parent window. Accepting it is what keeps Escape
    // from reaching the dialog.
    EXPECT_TRUE(escape.isAccepted());
    EXPECT_EQ(L"abc", rich->GetText());
    // focusWidget gives the window's own focus child, which does not depend on the desktop really
    // having activated the window.
    EXPECT_EQ(rich, mWindow.focusWidget());

    // Tab types nothing: the focus goes on to the colour button, the next
    // control.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QCoreApplication::sendEvent(rich, &tab);
    EXPECT_EQ(L"abc", rich->GetText());
    EXPECT_EQ(mWindow.Get<CColorButton>(kColorButtonID), mWindow.focusWidget());
}

// ---------------------------------------------------------------- check boxes

TEST_F(Bridge, ThreeStateBoxesKeepAnUndecidedValueUntilTheUserTouchesThem)
{
    auto* box = mWindow.Get<QCheckBox>(kCheckID);
    // The third argument says whether the value is decided. With false the box becomes partially
    // checked, whatever the fourth argument holds.
    ASSERT_TRUE(GDialogs::OSSetTriStateCheck(&mWindow, kCheckID, false, true));
    EXPECT_EQ(Qt::PartiallyChecked, box->checkState());

    // Both start true, so the checks below separate the two cases: determinate must be written
    // with false, while checked must be left alone.
    bool determinate = true;
    bool checked = true;
    GDialogs::OSGetTriStateCheck(&mWindow, kCheckID, &determinate, &checked);
    EXPECT_FALSE(determinate);
    EXPECT_TRUE(checked) << "left as it was";
    checked = true;
    // QCheckBox::isChecked is true for a partially checked box as well, so the false expected here
    // cannot come from that call alone.
    EXPECT_FALSE(GDialogs::OSIsButtonChecked(&mWindow, kCheckID, &checked));
    EXPECT_FALSE(checked) << "an indeterminate box is not checked";

    // The user's click resolves it to unchecked; from then on it only
    // alternates between checked and unchecked.
    GDialogs::OSResolveTriStateCheck(&mWindow, kCheckID, &determinate);
    EXPECT_TRUE(determinate);
    EXPECT_EQ(Qt::Unchecked, box->checkState());
    box->click();
    box->click();
    box->click();
    EXPECT_NE(Qt::PartiallyChecked, box->checkState());
    GDialogs::OSGetTriStateCheck(&mWindow, kCheckID, &determinate, &checked);
    EXPECT_TRUE(determinate);
    EXPECT_EQ(box->checkState() == Qt::Checked, checked);

    for (const bool value : {true, false})
    {
        GDialogs::OSSetTriStateCheck(&mWindow, kCheckID, true, value);
        GDialogs::OSGetTriStateCheck(&mWindow, kCheckID, &determinate, &checked);
        EXPECT_TRUE(determinate);
        EXPECT_EQ(value, checked);
    }
}

TEST_F(Bridge, RadioButtonsAreSetOneByOne)
{
    GDialogs::OSSetButtonChecked(&mWindow, kFirstRadioID, true);
    // Qt by itself refuses to uncheck the checked button of an exclusive group. The bridge has to
    // get past that, so that a group can be left with no choice at all.
    GDialogs::OSSetButtonChecked(&mWindow, kFirstRadioID, false);
    bool checked = true;
    EXPECT_FALSE(GDialogs::OSIsButtonChecked(&mWindow, kFirstRadioID, &checked)) << "unchecked alone";
    GDialogs::SetRadioGroup(&mWindow, {kFirstRadioID, kSecondRadioID}, kSecondRadioID);
    EXPECT_FALSE(mWindow.Get<QAbstractButton>(kFirstRadioID)->isChecked());
    EXPECT_TRUE(GDialogs::OSIsButtonChecked(&mWindow, kSecondRadioID, &checked));
    // An id outside the group unchecks them all.
    GDialogs::SetRadioGroup(&mWindow, {kFirstRadioID, kSecondRadioID}, 1);
    EXPECT_FALSE(mWindow.Get<QAbstractButton>(kSecondRadioID)->isChecked());
}

// ---------------------------------------------------------------- lists

TEST_F(Bridge, FillingSelectsByIndexInACombBoxAndByTextInAListBox)
{
    // Both controls get the same request, the text "d" and the index 5, which point to different
    // entries. The combo box follows the index and selects "f" at 5; the list box follows the text
    // and selects "d" at 3. The last argument tells the bridge which kind it has.
    const std::vector<std::wstring> texts{L"a", L"b", L"c", L"d", L"e", L"f"};
    int index = -2;
    GDialogs::OSSetListContents(&mWindow, kComboID, texts, L"d", 5, true);
    GDialogs::OSGetCurSel(&mWindow, kComboID, &index, true);
    EXPECT_EQ(5, index);
    GDialogs::OSSetListContents(&mWindow, kListID, texts, L"d", 5, false);
    GDialogs::OSGetCurSel(&mWindow, kListID, &index, false);
    EXPECT_EQ(3, index);

    // Filling again replaces the entries; -1 clears the selection.
    GDialogs::OSAddListStrings(&mWindow, kComboID, {L"x", L"y"}, L"y", -1, true);
    EXPECT_EQ(2, mWindow.Get<QComboBox>(kComboID)->count());
    GDialogs::OSGetCurSel(&mWindow, kComboID, &index, true);
    // With the index -1 the combo box goes by the text instead, and "y" is the second of the two
    // new entries.
    EXPECT_EQ(1, index);
    for (const bool isCombo : {true, false})
    {
        const int id = isCombo ? kComboID : kListID;
        GDialogs::OSSetCurSel(&mWindow, id, -1, isCombo);
        GDialogs::OSGetCurSel(&mWindow, id, &index, isCombo);
        EXPECT_EQ(-1, index) << isCombo;
    }

    // The separator entry shows as the separator line.
    GDialogs::OSSetListContents(&mWindow, kComboID,
                                {L"a", GTextUtils::GetStringByKey(L"ZUZI_MENU_SEPARATOR")}, L"", -1, true);
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_MENU_SEPARATOR_STRING"),
              mWindow.Get<QComboBox>(kComboID)->itemText(1).toStdWString());
}

TEST_F(Bridge, AMultipleSelectionListReadsItsSelectedEntriesInAscendingOrder)
{
    GDialogs::OSSetListContents(&mWindow, kMultiListID, {L"a", L"b", L"c", L"d", L"e"}, L"", -1, false);
    for (const int entry : {4, 1, 3})
        GDialogs::OSSetListItemSelected(&mWindow, kMultiListID, entry, true);
    // Entries 4, 1 and 3 were selected in that order and 3 is released again, which leaves 1 and
    // 4. The reads must give them by position in the list, not in the order of selection.
    GDialogs::OSSetListItemSelected(&mWindow, kMultiListID, 3, false);
    std::vector<int> indices{7};
    GDialogs::OSGetMultiListSelection(&mWindow, kMultiListID, &indices);
    EXPECT_EQ((std::vector<int>{1, 4}), indices);
    // Filled with a stale value again, because the second reader must also replace what the
    // caller's list holds rather than add to it.
    indices = {7};
    GDialogs::OSGetMultiSelection(&mWindow, kMultiListID, &indices);
    EXPECT_EQ((std::vector<int>{1, 4}), indices);
    int count = 0;
    EXPECT_EQ(2, GDialogs::OSGetListSelectionCount(&mWindow, kMultiListID, &count));
    EXPECT_EQ(2, count);
    bool selected = false;
    GDialogs::OSIsListItemSelected(&mWindow, kMultiListID, 4, &selected);
    EXPECT_TRUE(selected);
    GDialogs::OSIsListItemSelected(&mWindow, kMultiListID, 3, &selected);
    EXPECT_FALSE(selected);

    // Unlike the selection readers, this operation appends. The entry put in first must keep its
    // place, and the sort order is checked from the second element on.
    std::vector<std::wstring> names{L"first"};
    GDialogs::OSGetFontNames(&names);
    ASSERT_GT(names.size(), 1u) << "appended";
    EXPECT_EQ(L"first", names.front());
    EXPECT_TRUE(std::is_sorted(names.begin() + 1, names.end()));
}

// ---------------------------------------------------------------- sliders, up-downs, scroll bars

TEST_F(Bridge, AVerticalSliderShowsLargerValuesHigher)
{
    auto* slider = mWindow.Get<QSlider>(kSliderID);
    // The orientation is set here instead of being taken from the template, since the mirroring
    // depends on it.
    slider->setOrientation(Qt::Vertical);
    const struct
    {
        int minimum;
        int maximum;
        int value;
        // The raw Qt position, mirrored within the range as minimum plus maximum minus value: 0 +
        // 100 - 10 = 90, and 20 + 50 - 45 = 25. Using maximum minus value would give 5 for the
        // latter, outside the range, and Qt would clamp it.
        int position;
    } cases[] = {
        {0, 100, 10, 90},
        {0, 100, 100, 0},
        // On a range not starting at 0 every value survives a set and a read.
        {20, 50, 45, 25},
        {20, 50, 20, 50},
    };
    for (const auto& c : cases)
    {
        // The range goes first, since both the mirroring and Qt's clamping use the range in force
        // when the value is set.
        slider->setRange(c.minimum, c.maximum);
        ASSERT_TRUE(GDialogs::OSSetSliderValue(&mWindow, kSliderID, c.value));
        EXPECT_EQ(c.position, slider->value());
        int value = -1;
        GDialogs::OSGetNewSliderValue(&mWindow, kSliderID, &value);
        EXPECT_EQ(c.value, value);
    }
    // A horizontal one is not mirrored.
    slider->setOrientation(Qt::Horizontal);
    slider->setRange(0, 100);
    GDialogs::OSSetSliderValue(&mWindow, kSliderID, 10);
    EXPECT_EQ(10, slider->value());
}

TEST_F(Bridge, UpDownAndScrollBarRangesAndPositions)
{
    GDialogs::OSSetSpinRange(&mWindow, kSpinID, -5, 40);
    GDialogs::OSSetSpinPosition(&mWindow, kSpinID, 33);
    int position = 0;
    GDialogs::OSGetSpinPosition(&mWindow, kSpinID, &position);
    EXPECT_EQ(33, position);
    auto* spin = mWindow.Get<QSpinBox>(kSpinID);
    EXPECT_EQ(-5, spin->minimum());
    EXPECT_EQ(40, spin->maximum());

    // Twelve names, eight shown at a time: the first shown is at most the fifth.
    ASSERT_TRUE(GDialogs::OSSetScrollRange(&mWindow, kScrollBarID, 0, 11, 8));
    // The last reachable position is maximum minus page plus one, 11 - 8 + 1 = 4. So 4 is taken as
    // it is and 9 is pulled back to 4.
    for (const int wanted : {4, 9})
    {
        GDialogs::OSSetScrollPosition(&mWindow, kScrollBarID, wanted);
        GDialogs::OSGetScrollPosition(&mWindow, kScrollBarID, &position);
        EXPECT_EQ(4, position);
    }
    GDialogs::OSSetScrollBarValue(&mWindow, kScrollBarID, 2);
    GDialogs::OSGetScrollBarValue(&mWindow, kScrollBarID, &position);
    EXPECT_EQ(2, position);
    int minimum = -1;
    int maximum = -1;
    int page = -1;
    // The range must come back as it was given, with 11 as the maximum and not the 4 that is the
    // furthest position.
    ASSERT_TRUE(GDialogs::OSGetScrollRange(&mWindow, kScrollBarID, &minimum, &maximum, &page));
    EXPECT_EQ(0, minimum);
    EXPECT_EQ(11, maximum);
    EXPECT_EQ(8, page);
    // A list shorter than the page does not scroll.
    GDialogs::OSSetScrollRange(&mWindow, kScrollBarID, 0, 3, 8);
    // Here 3 - 8 + 1 is -4, below the minimum, so 0 is the one position left and the request for 2
    // ends there.
    GDialogs::OSSetScrollPosition(&mWindow, kScrollBarID, 2);
    GDialogs::OSGetScrollPosition(&mWindow, kScrollBarID, &position);
    EXPECT_EQ(0, position);
}

// ---------------------------------------------------------------- colours

class BridgeColors : public BrainFixture
{
protected:
    // For tests whose operations need the Brain, such as colour names and data objects. The window
    // is built before this body runs and, unlike in Bridge, is not shown.
    BridgeColors() { Brain(); }
    BridgeWindow mWindow;
};

TEST_F(BridgeColors, AColourButtonKeepsTheHighByteOfEachChannel)
{
    // Each channel is cut to its upper eight bits and widened by repeating them: 0x12FF becomes
    // 0x12 and then 0x1212, and 0xABCD becomes 0xABAB. The standard index 7 does not survive
    // either; the colour reads back as a custom one.
    ASSERT_TRUE(GDialogs::OSSetColorButtonColor(&mWindow, kColorButtonID,
                                                GXColor(0x12FF, 0x3400, 0xABCD, 0xFFFF, 7)));
    GXColor color;
    ASSERT_TRUE(GDialogs::OSGetColorButtonColor(&mWindow, kColorButtonID, &color));
    EXPECT_EQ(0x1212, color.red);
    EXPECT_EQ(0x3434, color.green);
    EXPECT_EQ(0xABAB, color.blue);
    EXPECT_EQ(GXColor::kCustomColor, color.standardIndex);
    // The button is no colour combo, nor the combo a button.
    EXPECT_FALSE(GDialogs::OSSetColorButtonColor(&mWindow, kColorComboID, color));

    GDialogs::OSSetColorComboContents(&mWindow, kColorComboID, {-2, -1, 44});
    auto* combo = mWindow.Get<QComboBox>(kColorComboID);
    ASSERT_EQ(3, combo->count());
    // Filling the colour combo selects nothing, so a dialog has to set the current entry
    // afterwards.
    EXPECT_EQ(-1, combo->currentIndex());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_TRANSPARENT"), combo->itemText(0).toStdWString());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_CUSTOM"), combo->itemText(1).toStdWString());
    EXPECT_EQ(GXColor::GetStandardColorName(44), combo->itemText(2).toStdWString());
}

// ---------------------------------------------------------------- data-object list

// The data-object list under a control id of a dialog, as the window layer
// puts it in place of a list-box item; counts its rebuilds.
class DataObjectList : public CWinDBListBox
{
public:
    // Counts the call and builds no items, so the test looks at the id lists the bridge stored and
    // at how often it asked for a rebuild.
    void RebuildItems() override { ++rebuilds; }
    int rebuilds = 0;
};

TEST_F(BridgeColors, TheDataObjectListTakesShowableIDsAndItsLook)
{
    constexpr int kDataListID = 130;
    auto* list = new DataObjectList;
    list->setParent(&mWindow);
    CWinSmartDialog::SetControlID(list, kDataListID);

    GDataSet* run = Brain().GetDataWorld()->CreateDataSet(L"Run");
    GColumn* time = run->CreateColumn(L"Time");
    // An id that no data object has, used to show that unknown ids are dropped instead of stored.
    const int gone = 987654;
    // The three lists are the data sets, the expanded ones and the selected ones. The unknown id
    // stands in the first and the last, and both must come back without it.
    ASSERT_TRUE(GDialogs::OSSetDataObjectList(&mWindow, kDataListID, {run->GetID(), gone}, {run->GetID()},
                                              {time->GetID(), gone}));
    EXPECT_EQ((std::vector<int>{run->GetID()}), list->GetDataSetIDs());
    EXPECT_EQ((std::vector<int>{run->GetID()}), list->GetExpandedIDs());
    EXPECT_EQ((std::vector<int>{time->GetID()}), list->GetSelectedIDs());
    // All three lists are stored before the items are rebuilt, so one call costs one rebuild.
    EXPECT_EQ(1, list->rebuilds);

    ASSERT_TRUE(GDialogs::OSSetDataObjectListSelection(&mWindow, kDataListID, {}));
    // Starts with a stale id, since an existing list with nothing selected must empty it. A
    // missing control, by contrast, leaves it alone.
    std::vector<int> chosen{5};
    ASSERT_TRUE(GDialogs::OSGetDataObjectListSelection(&mWindow, kDataListID, &chosen));
    EXPECT_TRUE(chosen.empty());
    ASSERT_TRUE(GDialogs::OSSetDataObjectListIDs(&mWindow, kDataListID, {gone}));
    EXPECT_TRUE(list->GetDataSetIDs().empty());

    EXPECT_TRUE(list->mActiveLook);
    GDialogs::OSSetDataObjectListActive(&mWindow, kDataListID, false);
    EXPECT_FALSE(list->mActiveLook);
    GDialogs::OSSetDataObjectListColored(&mWindow, kDataListID, true);
    // The coloured look and the active look share one flag, so switching the colours on undoes the
    // inactive look set just before.
    EXPECT_TRUE(list->mActiveLook);
    // One rebuild for each of the five setting calls: the full list, the selection, the ids, the
    // active look and the colours. Reading the selection causes none.
    EXPECT_EQ(5, list->rebuilds);
}

// ---------------------------------------------------------------- menus, pages, the shell

// A dialog that keeps the commands chosen in its menus.
class CommandWindow : public BridgeWindow
{
public:
    // Records the command and does not pass it on, so the list holds just what the menu delivered
    // to the window.
    void OnCommand(int commandID) override { commands.push_back(commandID); }
    std::vector<int> commands;
};

// Once the popup shows: its commands, and the entry chosen (none for -1).
void ChooseInNextPopup(std::vector<int>* commands, std::vector<bool>* checks, int entry)
{
    // Showing a popup blocks until it closes, so the choice has to be queued beforehand. The zero
    // timer fires from the popup's own event loop. The lambda copies the pointers, so both vectors
    // must outlive the popup.
    QTimer::singleShot(0,
                       [=]
                       {
                           // Without an open popup nothing is recorded, and the caller's
                           // comparison with the expected commands then fails on the empty list.
                           auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                           if (!menu)
                               return;
                           for (QAction* action : menu->actions())
                           {
                               commands->push_back(action->data().toInt());
                               checks->push_back(action->isChecked());
                           }
                           if (entry < 0)
                           {
                               menu->close();
                               return;
                           }
                           // Making the entry active and sending Return goes the way a keyboard
                           // user goes, which triggers the action and closes the menu. The index
                           // must be that of an existing entry.
                           menu->setActiveAction(menu->actions().at(entry));
                           QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                           QCoreApplication::sendEvent(menu, &enter);
                       });
}

TEST_F(BridgeColors, AMenuEntryChosenReachesTheWindowAsItsCommand)
{
    CommandWindow window;
    std::vector<int> commands;
    std::vector<bool> checks;
    ChooseInNextPopup(&commands, &checks, 1);
    // Commands are numbered upward from the given first id, so the entries get 5000 to 5002 and
    // the second one delivers 5001. The list holding "two" names the entries that show a check
    // mark.
    GDialogs::OSShowPopupMenu(&window, {L"one", L"two", L"three"}, 5000, 20, 30, 0, {L"two"}, 0);
    EXPECT_EQ((std::vector<int>{5000, 5001, 5002}), commands);
    EXPECT_EQ((std::vector<bool>{false, true, false}), checks);
    EXPECT_EQ((std::vector<int>{5001}), window.commands);

    // Dismissed: no command.
    commands.clear();
    checks.clear();
    ChooseInNextPopup(&commands, &checks, -1);
    GDialogs::OSShowSimplePopupMenu(&window, 6000, {L"one", L"two"}, 20, 30, 0);
    EXPECT_EQ((std::vector<int>{6000, 6001}), commands);
    // Still just the command from the first menu, so dismissing the second one added nothing.
    EXPECT_EQ((std::vector<int>{5001}), window.commands);
}

// A sheet of two pages for the page operations.
class TwoPageSheet : public CWinSmartPropertySheet
{
public:
    TwoPageSheet() : CWinSmartPropertySheet(L"Sheet", nullptr, 0)
    {
        AddPage(new CWinSmartPropertyPage(9003));
        AddPage(new CWinSmartPropertyPage(9004));
    }
    void OnHelp() override {}
};

TEST_F(BridgeColors, PagesAreActivatedAndModalRunsEndedThroughTheBridge)
{
    ScopedUserInterface userInterface(true);
    {
        TwoPageSheet sheet;
        int shownPage = -1;
        int afterChange = -1;
        bool refused = true;
        // Must be arranged before DoModal, which does not return until the run has ended. The
        // lambda stores its findings in locals, whose start values differ from the expected ones,
        // so the checks below fail if it never ran.
        WhenModalShows(
            [&](QWidget*)
            {
                shownPage = GDialogs::OSGetActivePageIndex(&sheet);
                // The variable holds the call's answer, so false means that the page was refused:
                // a sheet of two pages has no index 5.
                refused = GDialogs::OSSetActivePageIndex(&sheet, 5);
                GDialogs::OSSetActivePageIndex(&sheet, 1);
                // A page is passed here and the sheet above. Portable logic may hold either
                // window, so the bridge has to find the sheet from one of its pages, and likewise
                // when it ends the run below.
                afterChange = GDialogs::OSGetActivePageIndex(sheet.GetPage(1));
                GDialogs::OSEndDialog(sheet.GetPage(1), false);
            });
        EXPECT_EQ(CWinSmartPropertySheet::kIDCancel, sheet.DoModal());
        EXPECT_EQ(0, shownPage);
        EXPECT_FALSE(refused);
        EXPECT_EQ(1, afterChange);
    }
    // Just 1 ends the run with OK; both 2 and 0 end it as cancelled. The 2 matters because
    // treating the result as a plain truth value would turn it into OK.
    for (const int result : {1, 2, 0})
    {
        PlainDialog dialog(9002, nullptr, true);
        WhenModalShows([&](QWidget*) { EXPECT_TRUE(GDialogs::OSEndDialog(&dialog, result)); });
        EXPECT_EQ(result == 1 ? CWinSmartDialog::kIDOK : CWinSmartDialog::kIDCancel, dialog.DoModal())
            << result;
    }
    // A window that runs no modal loop cannot be ended.
    QWidget plain;
    // A bare QWidget is no dialog, so the bridge answers false. This differs from a null window,
    // which trips the assertion.
    EXPECT_FALSE(GDialogs::OSEndDialog(&plain, true));
}

TEST_F(BridgeColors, AnAddressTheOpenerRefusesIsOnlyLogged)
{
    ScopedDesktopFolder folder;
    const std::wstring path = GUtils::OpenLogFile();
    ASSERT_FALSE(path.empty());
    const std::wstring address = L"no address at all";
    GDialogs::OSOpenURL(address);
    // Closed before reading, so that what was logged is in the file by then.
    GUtils::CloseLogFile();

    const std::string text = TestFolder::ReadBytes(std::filesystem::path(path));
    // The expected line is put together from the same string table entries that hold the message
    // and its placeholders, so a change of wording does not break the test. The error placeholder
    // becomes 0.
    std::wstring expected = GTextUtils::GetStringByKey(L"ZUZI_URL_NOT_FOUND");
    expected =
        GTextUtils::ReplaceAll(expected, GTextUtils::GetStringByKey(L"ZUZI_URL_NOT_FOUND_URL_SUB"), address);
    expected =
        GTextUtils::ReplaceAll(expected, GTextUtils::GetStringByKey(L"ZUZI_URL_NOT_FOUND_ERROR_SUB"), L"0");
    // Cuts each wide character to one byte, which keeps the text intact only as long as the
    // message is ASCII.
    const std::string narrow(expected.begin(), expected.end());
    EXPECT_NE(std::string::npos, text.find(narrow)) << text;
    // The first and the last occurrence are at the same place when the name does not occur twice,
    // so a second log line from the same call would fail here.
    EXPECT_EQ(text.find("OSOpenURL"), text.rfind("OSOpenURL")) << "one line";
}
} // namespace
