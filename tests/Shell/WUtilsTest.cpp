// The WUtils functions: dialog controls by id, and the system helpers
// (times, device paths, settings strings, version, UTF-8).
#include "OverriddenStringTables.h"
#include "PlainDialog.h"
#include "ScopedHives.h"

#include "CWinSmartRichEdit.h"
#include "GDrawing.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "WUtils.h"
#include "WinEnumDevices.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace
{
enum : int
{
    kEdit = 1000,
    kCheck = 1001,
    kCombo = 1002,
    kList = 1003,
    kMulti = 1004,
    kBar = 1005,
    // No control is given this id, so calls that use it take the path for a dialog item that
    // cannot be found.
    kMissing = 1099
};

// A dialog with one control of each kind the functions serve.
class Controls : public ::testing::Test
{
protected:
    // Each control is created with mDialog as its parent, so Qt deletes it along with the dialog
    // and the raw pointers below are not owned here.
    Controls()
    {
        mEdit = Add(new QLineEdit(&mDialog), kEdit);
        mCheck = Add(new QCheckBox(&mDialog), kCheck);
        mCombo = Add(new QComboBox(&mDialog), kCombo);
        mList = Add(new QListWidget(&mDialog), kList);
        mMulti = Add(new QListWidget(&mDialog), kMulti);
        // A QListWidget allows one selected item by default, so without this mode the tests of
        // several selections would each be left with a single one.
        mMulti->setSelectionMode(QAbstractItemView::MultiSelection);
        mBar = Add(new QScrollBar(&mDialog), kBar);
    }
    // Returns the control with its own type, so creating it, giving it its id and storing the
    // typed pointer fit in one statement.
    template <typename Control> Control* Add(Control* control, int id)
    {
        CWinSmartDialog::SetControlID(control, id);
        return control;
    }
    // Reads the texts straight from the Qt widgets and not through WUtils, so the checks of
    // AddStrings do not depend on the functions under test.
    std::vector<std::wstring> Entries(bool isCombo)
    {
        std::vector<std::wstring> entries;
        for (int i = 0; isCombo ? i < mCombo->count() : i < mList->count(); ++i)
            entries.push_back((isCombo ? mCombo->itemText(i) : mList->item(i)->text()).toStdWString());
        return entries;
    }

    // Members are initialised before the constructor body runs, so the dialog already exists when
    // its address is passed as the parent of the controls.
    PlainDialog mDialog{4400, nullptr, true};
    QLineEdit* mEdit;
    QCheckBox* mCheck;
    QComboBox* mCombo;
    QListWidget* mList;
    QListWidget* mMulti;
    QScrollBar* mBar;
};

// QLineEdit::setText puts the caret at the end of the text. Moving it to 2 beforehand makes a
// needless second setText visible, as the caret would then stand at 4.
TEST_F(Controls, SettingTheTextAControlShowsLeavesItAlone)
{
    mEdit->setText(QStringLiteral("12.5"));
    mEdit->setCursorPosition(2);
    WUtils::SetWindowTextW(&mDialog, kEdit, L"12.5");
    EXPECT_EQ(mEdit->cursorPosition(), 2) << "setting it again would move the caret";
    EXPECT_FALSE(mEdit->isUndoAvailable());

    // Connected once the edit shows "12.5", so only the change to "13" could be counted.
    int changes = 0;
    QObject::connect(mEdit, &QLineEdit::textChanged, [&] { ++changes; });
    WUtils::SetWindowTextW(&mDialog, kEdit, L"13");
    EXPECT_EQ(WUtils::GetWindowTextW(&mDialog, kEdit), L"13");
    EXPECT_EQ(changes, 0) << "the program's own change notifies nobody";

    // Starts with a text so that a call that leaves the string alone would fail the check. This
    // read clears its output, unlike the number and flag readers in AMissingControlDoesNothing.
    std::wstring text = L"kept";
    WUtils::GetWindowTextW(&mDialog, kMissing, &text);
    EXPECT_EQ(text, L"") << "a missing control reads as empty";
}

TEST_F(Controls, SelectionsByIndexAndByText)
{
    // Both kinds of control must pass the same steps. The flag picks the id and is also handed to
    // each function, and the two have to agree.
    for (bool isCombo : {true, false})
    {
        SCOPED_TRACE(isCombo ? "combo" : "list");
        WUtils::AddStrings(&mDialog, isCombo ? kCombo : kList, {L"Time", L"Distance", L"Velocity"}, L"", -1, isCombo);
        const int id = isCombo ? kCombo : kList;
        EXPECT_EQ(WUtils::GetCurSel(&mDialog, id, isCombo), -1);
        WUtils::SetCurSel(&mDialog, id, 2, isCombo);
        EXPECT_EQ(WUtils::GetCurSel(&mDialog, id, isCombo), 2);
        // The std::wstring argument picks the overload that selects by text; the int arguments
        // around it pick the one that selects by index.
        WUtils::SetCurSel(&mDialog, id, std::wstring(L"Distance"), isCombo);
        EXPECT_EQ(WUtils::GetCurSel(&mDialog, id, isCombo), 1);
        WUtils::SetCurSel(&mDialog, id, std::wstring(L"Pressure"), isCombo);
        EXPECT_EQ(WUtils::GetCurSel(&mDialog, id, isCombo), -1) << "a text no entry has clears the selection";
        // The failed text search has already cleared the selection, so an entry is selected again
        // to make the following -1 a real change.
        WUtils::SetCurSel(&mDialog, id, 1, isCombo);
        WUtils::SetCurSel(&mDialog, id, -1, isCombo);
        EXPECT_EQ(WUtils::GetCurSel(&mDialog, id, isCombo), -1);
    }
    // The loop leaves the combo filled but with nothing selected. Index 0 gives SelectComboString
    // a selection to keep, where SetCurSel by text would have cleared it.
    WUtils::SetCurSel(&mDialog, kCombo, 0, true);
    WUtils::SelectComboString(mCombo, L"Pressure");
    EXPECT_EQ(mCombo->currentIndex(), 0) << "SelectComboString keeps the selection without a match";
    WUtils::SelectComboString(mCombo, L"Velocity");
    EXPECT_EQ(mCombo->currentIndex(), 2);
}

TEST_F(Controls, AddStringsSelectsByIndexInACombo_ByTextInAList)
{
    // Shows which argument wins. With text "B" and index 0 a combo selects 0, by the index, and a
    // list selects 1, by the text. The other argument counts only when the first says nothing: a
    // combo with index -1 finds "B" at 1, and a list with an empty text takes index 2.
    struct Case
    {
        bool isCombo;
        std::wstring selectionText;
        int selectionIndex;
        int selected;
    } cases[] = {
        {true, L"B", 0, 0},  {false, L"B", 0, 1}, {true, L"B", -1, 1},
        {false, L"", 2, 2},  {true, L"", -1, -1}, {false, L"Z", -1, -1},
    };
    for (const Case& c : cases)
    {
        const int id = c.isCombo ? kCombo : kList;
        // The control still holds the entries of the case before, so the exact comparison below
        // also proves that AddStrings replaces them. Appending would give six entries in the
        // second combo case.
        WUtils::AddStrings(&mDialog, id, {L"A", L"B", L"C"}, c.selectionText, c.selectionIndex, c.isCombo);
        EXPECT_EQ(Entries(c.isCombo), (std::vector<std::wstring>{L"A", L"B", L"C"}));
        EXPECT_EQ(WUtils::GetCurSel(&mDialog, id, c.isCombo), c.selected)
            << (c.isCombo ? "combo " : "list ") << c.selectionIndex;
    }
    // The separator entry is shown as the separator line.
    const std::wstring separator = GTextUtils::GetStringByKey(L"ZUZI_MENU_SEPARATOR");
    const std::wstring line = GTextUtils::GetStringByKey(L"ZUZI_MENU_SEPARATOR_STRING");
    // Were the two strings equal, the loop below would pass without any replacement, so the test
    // stops here instead.
    ASSERT_NE(separator, line);
    for (bool isCombo : {true, false})
    {
        WUtils::AddStrings(&mDialog, isCombo ? kCombo : kList, {L"A", separator, L"B"}, L"", -1, isCombo);
        EXPECT_EQ(Entries(isCombo), (std::vector<std::wstring>{L"A", line, L"B"}));
    }
}

// Only an L followed by a subscript digit from 1 to 6 is rewritten, and whatever follows the digit
// is dropped: L, subscript 6 and " (time)" become "L6". Subscripts 0 and 7 stand just outside the
// range, and M shows that the letter matters. The last two cases have no second character to look
// at.
TEST(ListBoxTexts, SubscriptListNamesBecomePlainDigits)
{
    const struct
    {
        std::wstring text;
        std::wstring shown;
    } cases[] = {
        {std::wstring(L"L") + L'\x2083' + L"x", L"L3"},
        {std::wstring(L"L") + L'\x2081', L"L1"},
        {std::wstring(L"L") + L'\x2086' + L" (time)", L"L6"},
        {std::wstring(L"L") + L'\x2080', std::wstring(L"L") + L'\x2080'},
        {std::wstring(L"L") + L'\x2087', std::wstring(L"L") + L'\x2087'},
        {std::wstring(L"M") + L'\x2082', std::wstring(L"M") + L'\x2082'},
        {L"L", L"L"},
        {L"", L""},
    };
    for (const auto& c : cases)
    {
        // The function changes the strings in place, so each case gets its own vector of one.
        std::vector<std::wstring> texts = {c.text};
        WUtils::SanitizeStringsForListBoxUsingBlacklist(texts);
        EXPECT_EQ(texts[0], c.shown);
    }
}

TEST_F(Controls, ChecksMultipleSelectionsAndStates)
{
    WUtils::SetButtonChecked(&mDialog, kCheck, true);
    EXPECT_TRUE(WUtils::IsButtonChecked(&mDialog, kCheck));
    // Starts as the opposite of the expected answer, so the check fails if the overload with an
    // out-value writes nothing.
    bool checked = false;
    WUtils::IsButtonChecked(&mDialog, kCheck, &checked);
    EXPECT_TRUE(checked);

    for (const wchar_t* text : {L"a", L"b", L"c", L"d"})
        WUtils::AddString(&mDialog, kMulti, text, false);
    // Selected beforehand to show that SetMultipleSel replaces the selection: items 1 and 3 alone
    // give a count of 2, while adding to it would give 3.
    mMulti->item(0)->setSelected(true);
    WUtils::SetMultipleSel(&mDialog, kMulti, {1, 3});
    int count = 0;
    WUtils::GetSelCount(&mDialog, kMulti, &count);
    EXPECT_EQ(count, 2);
    int indices[4] = {};
    EXPECT_EQ(WUtils::GetSelItems(&mDialog, kMulti, 4, indices), 2);
    EXPECT_EQ(indices[0], 1);
    EXPECT_EQ(indices[1], 3);
    // Two items are still selected, so the result is the number of indices written and not the
    // number selected.
    EXPECT_EQ(WUtils::GetSelItems(&mDialog, kMulti, 1, indices), 1) << "at most the maximum";
    WUtils::SetSelected(&mDialog, kMulti, 3, false);
    bool selected = true;
    WUtils::IsSelected(&mDialog, kMulti, 3, &selected);
    EXPECT_FALSE(selected);

    WUtils::EnableWindow(&mDialog, kEdit, false);
    EXPECT_FALSE(WUtils::IsEnabled(&mDialog, kEdit));
    WUtils::ShowWindow(&mDialog, kEdit, false);
    // Asks whether the edit would show if the dialog did. Plain isVisible would also be false
    // whenever the dialog itself is hidden, and would prove nothing.
    EXPECT_FALSE(mEdit->isVisibleTo(&mDialog));
    EXPECT_TRUE(WUtils::HasDlgItem(&mDialog, kEdit));
    EXPECT_FALSE(WUtils::HasDlgItem(&mDialog, kMissing));
    EXPECT_FALSE(WUtils::HasDlgItem(nullptr, kEdit));
}

// A missing control: nothing happens and every out-value keeps its value.
TEST_F(Controls, AMissingControlDoesNothing)
{
    // These starting values differ from what a cleared output would hold, so any write of false, 0
    // or -1 shows up in the checks below.
    bool flag = true;
    int number = 7;
    int indices[2] = {5, 5};
    WUtils::SetWindowTextW(&mDialog, kMissing, L"x");
    WUtils::SetButtonChecked(&mDialog, kMissing, true);
    WUtils::SetCurSel(&mDialog, kMissing, 1, true);
    WUtils::AddStrings(&mDialog, kMissing, {L"a"}, L"a", 0, false);
    WUtils::SetMultipleSel(&mDialog, kMissing, {0});
    WUtils::EnableWindow(&mDialog, kMissing, false);
    WUtils::ShowWindow(&mDialog, kMissing, false);
    WUtils::SetFocusAndSel(&mDialog, kMissing);
    WUtils::IsButtonChecked(&mDialog, kMissing, &flag);
    WUtils::IsSelected(&mDialog, kMissing, 0, &flag);
    WUtils::IsEnabled(&mDialog, kMissing, &flag);
    WUtils::IsFocused(&mDialog, kMissing, &flag);
    EXPECT_TRUE(flag);
    WUtils::GetCurSel(&mDialog, kMissing, &number, false);
    WUtils::GetSelCount(&mDialog, kMissing, &number);
    EXPECT_EQ(number, 7);
    EXPECT_EQ(WUtils::GetSelItems(&mDialog, kMissing, 2, indices), 0);
    EXPECT_EQ(indices[0], 5);
    // The overload that returns its result has no earlier value to keep, so it reports -1, the
    // same as for no selection.
    EXPECT_EQ(WUtils::GetCurSel(&mDialog, kMissing, true), -1);
    EXPECT_EQ(WUtils::SubclassDialogItem(&mDialog, kMissing, nullptr), 0);
}

TEST_F(Controls, ScrollPositionsStayInTheRange)
{
    mBar->setRange(0, 100);
    mBar->setPageStep(10);
    // The position counts only for the two thumb codes. The others start from the bar's value:
    // page down from 95 by 10 would be 105 and stops at 100, page up from 5 would be -5 and stops
    // at 0. kEndScroll ignores its 90 and leaves 40.
    struct Case
    {
        int code;
        int start;
        int position;
        int expected;
    } cases[] = {
        {WUtils::kPageDown, 95, 0, 100}, {WUtils::kPageDown, 50, 0, 60}, {WUtils::kPageUp, 5, 0, 0},
        {WUtils::kLineDown, 100, 0, 100}, {WUtils::kLineUp, 40, 0, 39}, {WUtils::kThumbTrack, 0, 70, 70},
        {WUtils::kThumbPosition, 0, 170, 100}, {WUtils::kTop, 40, 0, 0}, {WUtils::kBottom, 40, 0, 100},
        {WUtils::kEndScroll, 40, 90, 40},
    };
    for (const Case& c : cases)
    {
        // Each case moves the bar, so the start value has to be set again. The result is then
        // checked twice, as the return value and as the bar's new value.
        mBar->setValue(c.start);
        EXPECT_EQ(WUtils::ComputeScrollPosition(c.code, c.position, mBar), c.expected) << c.code;
        EXPECT_EQ(mBar->value(), c.expected) << c.code;
    }
}

TEST_F(Controls, AControlObjectTakesTheItemsPlace)
{
    auto* label = Add(new QLabel(QStringLiteral("Notes"), &mDialog), 1010);
    label->setGeometry(10, 20, 200, 60);
    // Created without a parent. The call makes it a child of the dialog, which from then on
    // deletes it, so the test does not.
    auto* rich = new CWinSmartRichEdit();
    EXPECT_EQ(WUtils::SubclassDialogItem(&mDialog, 1010, rich), 0) << "the mask before";
    EXPECT_EQ(mDialog.GetDlgItem(1010), rich);
    EXPECT_EQ(rich->parentWidget(), &mDialog);
    EXPECT_EQ(rich->geometry(), QRect(10, 20, 200, 60));
    // The return value above is the mask from before, 0; the call itself switches on both change
    // events.
    EXPECT_EQ(rich->GetEventMask(), CWinSmartRichEdit::kEventChange | CWinSmartRichEdit::kEventSelectionChange);
}

TEST(ScreenSize, OnlyANarrowerOrLowerScreenIsSmallerThanTheSize)
{
    // Makes the setting be read afresh, so that an answer remembered from an earlier test cannot
    // decide the checks below.
    WUtils::ResetSmallScreenSettingForTesting();
    const GIntRect screen = GDrawing::OSGetScreenRect();
    // The rectangle's right and bottom are the last pixels inside the screen, so a right of 1919
    // means a width of 1920.
    const int width = screen.right + 1;
    const int height = screen.bottom + 1;
    EXPECT_FALSE(WUtils::IsScreenSmallerThan(width, height)) << "a screen exactly that size is not smaller";
    EXPECT_FALSE(WUtils::IsScreenSmallerThan(width, height - 100));
    EXPECT_FALSE(WUtils::IsScreenSmallerThan(width - 24, height - 100));
    EXPECT_TRUE(WUtils::IsScreenSmallerThan(width + 1, height)) << "narrower by one pixel";
    EXPECT_TRUE(WUtils::IsScreenSmallerThan(width, height + 1)) << "lower by one pixel";
    // One side that is too small is enough, even though the screen is far higher than 1.
    EXPECT_TRUE(WUtils::IsScreenSmallerThan(width + 1, 1));
    {
        OverriddenStringTables tables("ZUZI_LINUX_FORCE_SMALL_SCREEN \"yes\"");
        WUtils::ResetSmallScreenSettingForTesting();
        // No screen is smaller than one pixel or none, so only the forced setting can make these
        // true.
        EXPECT_TRUE(WUtils::IsScreenSmallerThan(1, 1));
        EXPECT_TRUE(WUtils::IsScreenSmallerThan(0, 0));
    }
    // The overriding tables went out of scope at the brace above. Resetting after that, and not
    // before, keeps the forced answer from reaching later tests.
    WUtils::ResetSmallScreenSettingForTesting();
}

// A FILETIME counts units of 100 nanoseconds from 1601, which is 11644473600 seconds before 1970.
// Time 0 is therefore 11644473600 * 10000000 = 116444736000000000 units, one second adds 10000000,
// and -11644473600 is unit 0.
TEST(SystemHelpers, FileTimesCountFrom1601InSixtyFourBits)
{
    const struct
    {
        std::int64_t seconds;
        std::uint64_t units;
    } cases[] = {
        {0, 116444736000000000ull},
        {1, 116444736010000000ull},
        {-11644473600LL, 0},
        // After 2038, where 32-bit seconds would wrap.
        {4102444800LL, 116444736000000000ull + 4102444800ull * 10000000ull},
    };
    for (const auto& c : cases)
    {
        const FILETIME fileTime = WUtils::TimeTToFileTime(c.seconds);
        EXPECT_EQ(FileTimeToUInt64(fileTime), c.units) << c.seconds;
        EXPECT_EQ(WUtils::FileTimeToTimeT(fileTime), c.seconds) << c.seconds;
    }
    // 4102444800 is midnight at the start of 2100, and 3661 seconds are one hour, one minute and
    // one second, so each field of the time must be 1.
    const SYSTEMTIME in2100 = WUtils::TimeTToSystemTime(4102444800LL + 3661);
    EXPECT_EQ(in2100.wYear, 2100);
    EXPECT_EQ(in2100.wMonth, 1);
    EXPECT_EQ(in2100.wDay, 1);
    EXPECT_EQ(in2100.wDayOfWeek, 5) << "a Friday";
    EXPECT_EQ(in2100.wHour, 1);
    EXPECT_EQ(in2100.wMinute, 1);
    EXPECT_EQ(in2100.wSecond, 1);
    EXPECT_EQ(WUtils::SystemTimeToTimeT(in2100), 4102444800LL + 3661);
    // 2000 is divisible by 400 and so has a February 29th, which the plain rule for centuries
    // would deny.
    const SYSTEMTIME leap = WUtils::TimeTToSystemTime(951782400); // 2000-02-29
    EXPECT_EQ(leap.wMonth, 2);
    EXPECT_EQ(leap.wDay, 29);
}

TEST(SystemHelpers, DoublesBecomeSecondsOnlyInsideTheRange)
{
    // The largest double below 2^63, which is 2^63 - 1024. The largest 64-bit integer itself has
    // no exact double and would round up to 2^63, just outside the range.
    const double largest = 9223372036854774784.0;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        double value;
        bool inside;
        std::int64_t stored;
        std::int64_t clamped;
    } cases[] = {
        {1e19, false, 0, 9223372036854774784LL},
        {-1e19, false, 0, -9223372036854774784LL},
        {largest, true, 9223372036854774784LL, 9223372036854774784LL},
        {-largest, true, -9223372036854774784LL, -9223372036854774784LL},
        {nan, false, 0, 0},
        {std::numeric_limits<double>::infinity(), false, 0, 9223372036854774784LL},
        {-2.9, true, -2, -2},
        {1.5e9, true, 1500000000, 1500000000},
    };
    for (const auto& c : cases)
    {
        // A refused value must leave the output alone, so 77 has to survive; the table's stored
        // column is not used for those cases.
        std::int64_t stored = 77;
        EXPECT_EQ(WUtils::DoubleToTimeTChecked(c.value, &stored), c.inside) << c.value;
        EXPECT_EQ(stored, c.inside ? c.stored : 77) << c.value;
        EXPECT_EQ(WUtils::DoubleToTimeT(c.value), c.clamped) << c.value;
    }
}

// The prefix counts wherever it stands in the path: with an x before it none is added, and removal
// still takes it out, leaving "xCOM3". Removal takes one occurrence only, so a doubled prefix
// keeps one.
TEST(SystemHelpers, TheDevicePrefixIsAddedOnceAndRemovedOnce)
{
    const std::wstring prefix = L"\\\\.\\";
    const struct
    {
        std::wstring path;
        std::wstring ensured;
        std::wstring removed;
    } cases[] = {
        {L"COM3", prefix + L"COM3", L"COM3"},
        {prefix + L"COM3", prefix + L"COM3", L"COM3"},
        {L"x" + prefix + L"COM3", L"x" + prefix + L"COM3", L"xCOM3"},
        {prefix + prefix + L"COM3", prefix + prefix + L"COM3", prefix + L"COM3"},
        {L"", prefix, L""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(WUtils::EnsureDevicePathPrefix(c.path), c.ensured);
        EXPECT_EQ(WUtils::RemoveDevicePathPrefix(c.path), c.removed);
    }
}

TEST(SystemHelpers, SettingsStringsAreStoredWhole)
{
    ScopedHives hives;
    const std::wstring key = L"Software\\Halvorn Software\\Dunmar Rozo\\Application";
    const std::wstring longText(5000, L'x');
    // The order matters because all three texts go to the same value: "0" after 5000 characters
    // shows that nothing of the longer text is left behind.
    for (const std::wstring& text : {std::wstring(), longText, std::wstring(L"0")})
    {
        EXPECT_EQ(WUtils::RegSetStringValue(Registry::kCurrentUser, key, L"Value", text), 0);
        // For the empty text, only a start value that is not empty shows that the read wrote its
        // result.
        std::wstring read = L"unread";
        EXPECT_TRUE(Registry::ReadString(Registry::kCurrentUser, key, L"Value", &read));
        EXPECT_EQ(read, text);
    }
}

TEST(SystemHelpers, VersionUTF8AndHIDDevices)
{
    const std::wstring program = QCoreApplication::applicationFilePath().toStdWString();
    EXPECT_EQ(WUtils::GetVersionInfoString(program, L"ProductVersion"), GPreferences::OSGetProductVersion());
    EXPECT_FALSE(GPreferences::OSGetProductVersion().empty());
    EXPECT_EQ(WUtils::GetVersionInfoString(program, L"NoSuchKey"), L"");
    EXPECT_EQ(WUtils::GetVersionInfoString(L"/bin/sh", L"ProductVersion"), L"");
    // The literal is split before the C because C is a hex digit and would otherwise be read as
    // part of the escape.
    EXPECT_EQ(WUtils::UTF8ToWide("Temp \xC2\xB0" "C"), L"Temp \x00B0" L"C");
    // The entry already in the vector has to survive a search that finds no device.
    std::vector<std::wstring> paths = {L"kept"};
    EXPECT_EQ(EnumHIDDevices(0x2457, 0x1022, paths, true), 0);
    EXPECT_EQ(paths.size(), 1u);
}
} // namespace
