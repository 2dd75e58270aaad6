// The Options page of the column sheets: the real page window with the
// controls of the fuller layout added beside its own, so that one panel is
// seen serving both layouts. What the record says shows on the controls,
// set flags stay clear unless the user chooses, and the enabling rules of
// point protectors, precision and error bars.
#include "BrainFixture.h"

#include "CWinColumnOptionsPage.h"
#include "CWinDialogTemplate.h"
#include "GColumnOptionsPanel.h"
#include "GDialogs.h"
#include "GTextUtils.h"
#include "SColumnDisplayOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using Panel = GColumnOptionsPanel;

// Expected texts are looked up by key in the same string tables, so a changed wording in a table
// does not break the tests.
std::wstring Str(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The colour buttons keep 8 bits a channel.
bool SameColor(const GXColor& a, const GXColor& b)
{
    // The shift drops the low byte of a channel: 0x12FF and 0x1200 both give 0x12 and count as
    // equal, 0x1300 does not. An exact comparison would fail after a colour has passed through a
    // button.
    return a.red >> 8 == b.red >> 8 && a.green >> 8 == b.green >> 8 && a.blue >> 8 == b.blue >> 8;
}

// Every flag of the record cleared: the columns differ on everything.
SColumnDisplayOptions NothingShared()
{
    // No set flag is written here, so the default-constructed record has to start with them clear;
    // the first test depends on that.
    SColumnDisplayOptions record;
    // Both lists offer the same two columns in the same order, so index 0 is the time column and
    // index 1 the position column in either.
    record.protectorColumnChoices = {L"Run 1|Time", L"Run 1|Position"};
    record.errorColumnChoices = record.protectorColumnChoices;
    // -1 stands for no column, the same value a QComboBox gives as its current index when nothing
    // is chosen.
    record.protectorColumnIndex = -1;
    record.errorColumnIndex = -1;
    return record;
}

// One column's record: every value known.
SColumnDisplayOptions OneColumn()
{
    // The column choices and cleared flags come from NothingShared; the lines below turn flags on
    // together with their values. The flags for scientific notation and error calculations are set
    // without a value, so a test that cares about one gives forceScientific or
    // useErrorCalculations itself.
    SColumnDisplayOptions record = NothingShared();
    record.pointStyleSet = record.pointSizeSet = record.pointIntervalSet = record.automaticIntervalSet = true;
    // Style 3, size 1, interval 5 and protector column 1 are not the first entries of their lists,
    // so a control that merely falls back to entry 0 is noticed.
    record.pointStyle = 3;
    record.pointSize = 1;
    record.pointInterval = 5;
    record.automaticInterval = false;
    record.useColumnSet = true;
    record.useColumn = true;
    record.protectorColumnSet = true;
    record.protectorColumnIndex = 1;
    record.colorSet = true;
    record.color = GXColor::GetStandardColor(5);
    record.decimalPlacesModeSet = record.precisionSet = record.automaticPrecisionSet = true;
    record.decimalPlacesMode = true;
    record.precision = 2;
    record.userEditable = true;
    record.scientificSet = record.errorCalculationsSet = true;
    record.errorFixedSet = record.errorConstantSet = record.errorValueSet = record.errorColumnSet = true;
    record.errorFixed = true;
    record.errorConstant = true;
    // 0.5 is exact in binary and short in decimal, so it can go to the edit as text and back and
    // still be compared with plain equality.
    record.errorValue = 0.5;
    record.errorColumnIndex = 0;
    return record;
}

// Fixture for the page with both sets of controls. Tests pass a record to Show, work the controls
// through the helpers, and call OnKillActive on the page to have the choices written back into the
// same record.
class ColumnOptionsPage : public BrainFixture
{
protected:
    ColumnOptionsPage()
    {
        // mPage is a member and so already exists when this body runs; the brain is made ready
        // before the first Attach. The result is not needed here, only the call.
        Brain();
        // The fuller layout's controls, on the real page.
        for (const int id : {Panel::kSizeComboID, Panel::kProtectorColumnID, Panel::kErrorColumnID})
            Add(new QComboBox(&mPage), id);
        for (const int id : {Panel::kDisplayEveryID, Panel::kUseColumnID, Panel::kDecimalPlacesID,
                             Panel::kSignificantFiguresID, Panel::kPercentageID, Panel::kFixedValueID,
                             Panel::kErrorConstantID, Panel::kErrorFromColumnID})
        {
            // The page is the Qt parent and so owns the button; nothing here has to delete it.
            auto* radio = new QRadioButton(&mPage);
            // Qt treats radio buttons with one parent as a single exclusive group. Left that way,
            // checking the significant figures button would also clear the protector and error
            // choices, yet a record can need three of them checked together. With this off, the
            // panel itself has to clear the partner in a pair.
            radio->setAutoExclusive(false);
            Add(radio, id);
        }
        // These two have to be real check boxes, because a setting on which the columns differ
        // shows as partially checked, which a radio button cannot do.
        Add(new QCheckBox(&mPage), Panel::kScientificID);
        Add(new QCheckBox(&mPage), Panel::kErrorBarsID);
        Add(new QLineEdit(&mPage), Panel::kErrorValueID);
        Add(new QLabel(&mPage), Panel::kErrorUnitLabelID);
    }

    // The ID given here is the one by which GetDlgItem finds the control, both for the helpers
    // below and in the tests.
    void Add(QWidget* control, int id) { CWinDialogTemplate::SetControlID(control, id); }

    // The user clicks a button that the page's layout lacks: the panel hears
    // of it as the page routes its own buttons.
    void Click(int id)
    {
        // Pairs a control's ID with the panel method that answers its click. A control added to
        // the fixture needs an entry here, or Click changes only the button's own state.
        const std::pair<int, void (Panel::*)()> handlers[] = {
            {Panel::kDisplayEveryID, &Panel::OnDisplayEvery},
            {Panel::kUseColumnID, &Panel::OnUseColumn},
            {Panel::kDecimalPlacesID, &Panel::OnDecimalPlaces},
            {Panel::kSignificantFiguresID, &Panel::OnSignificantFigures},
            {Panel::kScientificID, &Panel::OnScientificNotation},
            {Panel::kErrorBarsID, &Panel::OnErrorBars},
            {Panel::kPercentageID, &Panel::OnPercentage},
            {Panel::kFixedValueID, &Panel::OnFixedValue},
            {Panel::kErrorConstantID, &Panel::OnErrorConstant},
            {Panel::kErrorFromColumnID, &Panel::OnErrorFromColumn},
        };
        // The button goes first, so the handler already sees the new state. With auto-exclusion
        // off, a Qt radio button toggles on a click, so the tests click radio buttons that are
        // still clear.
        Button(id)->click();
        for (const auto& [handled, handler] : handlers)
            if (handled == id)
                (mPage.GetPanel().*handler)();
    }

    // Attaches the record and then activates the page, which fills the controls. The record is
    // kept by pointer and written when the page is left, so it must live until then. Show may be
    // called again on the same page with another record, as the looping tests do.
    void Show(SColumnDisplayOptions* record, bool existing = false)
    {
        mPage.GetPanel().Attach(&mPage, record, existing, true);
        mPage.OnSetActive();
    }

    // GetDlgItem gives null for an ID the page lacks. Enabled, Checked, Entry and Current use the
    // result directly, so they are for IDs known to exist and to be of the fitting kind.
    QWidget* Control(int id) { return mPage.GetDlgItem(id); }
    QComboBox* Combo(int id) { return qobject_cast<QComboBox*>(Control(id)); }
    QAbstractButton* Button(int id) { return qobject_cast<QAbstractButton*>(Control(id)); }
    bool Enabled(int id) { return Control(id)->isEnabled(); }
    bool Checked(int id) { return Button(id)->isChecked(); }
    std::wstring Entry(int id, int index) { return Combo(id)->itemText(index).toStdWString(); }
    std::wstring Current(int id) { return Combo(id)->currentText().toStdWString(); }

    CWinColumnOptionsPage mPage;
};

// Guards the rule for several columns that disagree: opening and leaving the page must not turn a
// difference into a common value.
TEST_F(ColumnOptionsPage, NothingSharedShowsNoChoiceAndLeavingTheUntouchedPageSetsNothing)
{
    SColumnDisplayOptions record = NothingShared();
    Show(&record);

    for (const int id : {Panel::kStyleComboID, Panel::kSizeComboID, Panel::kIntervalComboID,
                         Panel::kProtectorColumnID, Panel::kColorComboID, Panel::kPrecisionComboID,
                         Panel::kErrorColumnID})
        EXPECT_EQ(Combo(id)->currentIndex(), -1) << id;
    // The style and size lists are filled even though nothing is chosen, so the user can still
    // pick a common value.
    EXPECT_EQ(Combo(Panel::kStyleComboID)->count(), 17);
    EXPECT_EQ(Combo(Panel::kSizeComboID)->count(), 5);
    EXPECT_EQ(Combo(Panel::kIntervalComboID)->count(), 0) << "no interval known, no list";
    for (const int id : {Panel::kScientificID, Panel::kErrorBarsID})
        EXPECT_EQ(qobject_cast<QCheckBox*>(Control(id))->checkState(), Qt::PartiallyChecked) << id;
    for (const int id : {Panel::kDisplayEveryID, Panel::kUseColumnID, Panel::kDecimalPlacesID,
                         Panel::kSignificantFiguresID, Panel::kPercentageID, Panel::kFixedValueID,
                         Panel::kErrorConstantID, Panel::kErrorFromColumnID})
        EXPECT_FALSE(Checked(id)) << id;

    // Leaving the page is what writes the controls back to the record, so everything checked from
    // here on is the result of that step.
    mPage.OnKillActive();
    // The array holds copies, so it has to be built after OnKillActive. The index in a failure
    // message counts from 0 in this order: flag 4 is useColumnSet, flag 6 is colorSet.
    const bool flags[] = {record.pointStyleSet,        record.pointSizeSet,       record.pointIntervalSet,
                          record.automaticIntervalSet, record.useColumnSet,       record.protectorColumnSet,
                          record.colorSet,             record.decimalPlacesModeSet, record.precisionSet,
                          record.automaticPrecisionSet, record.scientificSet,     record.errorCalculationsSet,
                          record.errorFixedSet,        record.errorConstantSet,   record.errorValueSet,
                          record.errorColumnSet};
    for (std::size_t i = 0; i < std::size(flags); ++i)
        EXPECT_FALSE(flags[i]) << "flag " << i;
    EXPECT_EQ(record.protectorColumnIndex, -1);
    EXPECT_EQ(record.errorColumnIndex, -1);
}

// The round trip for a single column: values go from the record to the controls and back without
// any change by the user.
TEST_F(ColumnOptionsPage, OneColumnShowsItsValuesAndLeavingKeepsThem)
{
    SColumnDisplayOptions record = OneColumn();
    Show(&record);
    EXPECT_EQ(Combo(Panel::kStyleComboID)->currentIndex(), 3);
    EXPECT_EQ(Combo(Panel::kSizeComboID)->currentIndex(), 1);
    // Compared by text and not by index, because the position of 5 in the list depends on whether
    // the automatic entry stands before it.
    EXPECT_EQ(Current(Panel::kIntervalComboID), L"5");
    EXPECT_TRUE(Checked(Panel::kUseColumnID));
    EXPECT_EQ(Combo(Panel::kProtectorColumnID)->currentIndex(), 1);
    EXPECT_TRUE(Checked(Panel::kDecimalPlacesID));
    EXPECT_EQ(Current(Panel::kPrecisionComboID), L"2");
    EXPECT_TRUE(Checked(Panel::kFixedValueID));
    // The label holds a single space for a fixed error value and a percent sign for a percentage.
    EXPECT_EQ(qobject_cast<QLabel*>(Control(Panel::kErrorUnitLabelID))->text(), QStringLiteral(" "));
    EXPECT_EQ(qobject_cast<QLineEdit*>(Control(Panel::kErrorValueID))->text(), QStringLiteral("0.5"));

    // OnKillActive writes into the record itself, so the values to compare with must be copied
    // before it.
    const SColumnDisplayOptions before = record;
    mPage.OnKillActive();
    EXPECT_EQ(record.pointStyle, before.pointStyle);
    EXPECT_EQ(record.pointInterval, 5);
    EXPECT_FALSE(record.automaticInterval);
    EXPECT_TRUE(record.useColumn);
    EXPECT_EQ(record.protectorColumnIndex, 1);
    EXPECT_TRUE(SameColor(record.color, before.color));
    EXPECT_TRUE(record.decimalPlacesModeSet && record.decimalPlacesMode);
    EXPECT_EQ(record.precision, 2);
    // The list shows the number 2 and not the automatic entry, so the flag comes back false.
    EXPECT_FALSE(record.automaticPrecision);
    EXPECT_TRUE(record.errorFixedSet && record.errorFixed);
    EXPECT_TRUE(record.errorConstantSet && record.errorConstant);
    EXPECT_EQ(record.errorValue, 0.5);
}

// Only the flag of the precision is cleared; the value 2 stays in the record. An empty choice must
// therefore come from the flag, and leaving must not set it again.
TEST_F(ColumnOptionsPage, ColumnsThatDifferInPrecisionShowNoneAndKeepTheirOwn)
{
    SColumnDisplayOptions record = OneColumn();
    record.precisionSet = false;
    Show(&record);
    EXPECT_EQ(Combo(Panel::kPrecisionComboID)->currentIndex(), -1);
    mPage.OnKillActive();
    EXPECT_FALSE(record.precisionSet);
}

TEST_F(ColumnOptionsPage, ATimeOfDayColumnHasNoPrecisionChoice)
{
    for (const bool timeOfDay : {false, true})
    {
        SCOPED_TRACE(timeOfDay);
        SColumnDisplayOptions record = OneColumn();
        record.isTimeOfDay = timeOfDay;
        Show(&record);
        // These three are enabled exactly when the column is not a time of day.
        for (const int id : {Panel::kDecimalPlacesID, Panel::kSignificantFiguresID, Panel::kScientificID})
            EXPECT_EQ(Enabled(id), !timeOfDay) << id;
        // Both passes use one page. Enabling the controls again keeps what one record disabled
        // from being carried over to whichever case follows.
        for (const int id : {Panel::kDecimalPlacesID, Panel::kSignificantFiguresID, Panel::kScientificID})
            GDialogs::OSEnableControl(&mPage, id, true);
    }
}

// Automatic and 0 are decimal-place choices only. Switching to significant figures rebuilds the
// list from 1 upward, and a choice that is no longer in it becomes 1.
TEST_F(ColumnOptionsPage, SignificantFiguresStartAtOneAndTakeNoneOrAutomaticToOne)
{
    struct Case
    {
        const char* name;
        int precision;
        bool automatic;
        std::wstring after;
    };
    // The second case has 4 stored but automatic on, and still ends at 1: the stored number does
    // not count while automatic is chosen. Only the third case carries its 4 over.
    const Case cases[] = {
        {"0 places", 0, false, L"1"},
        {"automatic", 4, true, L"1"},
        {"4 places", 4, false, L"4"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SColumnDisplayOptions record = OneColumn();
        record.precision = c.precision;
        record.automaticPrecision = c.automatic;
        Show(&record);
        // In decimal-place mode the list begins with the automatic entry. The same check after the
        // click finds 1 there, which shows that the list was filled anew.
        EXPECT_EQ(Entry(Panel::kPrecisionComboID, 0), Str(L"ZUZI_AUTOMATIC"));
        Click(Panel::kSignificantFiguresID);
        EXPECT_EQ(Entry(Panel::kPrecisionComboID, 0), Str(L"ZUZI_1"));
        EXPECT_EQ(Current(Panel::kPrecisionComboID), c.after);
        EXPECT_TRUE(Checked(Panel::kSignificantFiguresID));
        EXPECT_FALSE(Checked(Panel::kDecimalPlacesID));
        mPage.OnKillActive();
        EXPECT_TRUE(record.decimalPlacesModeSet);
        EXPECT_FALSE(record.decimalPlacesMode);
        // Significant figures offer no automatic entry, so the flag must be off even in the case
        // that began with it on.
        EXPECT_FALSE(record.automaticPrecision);
        // The stored number is turned into text to be compared with the same expectation as the
        // list's shown entry.
        EXPECT_EQ(GTextUtils::ConvertIntToString(record.precision), c.after);
    }
}

TEST_F(ColumnOptionsPage, ScientificNotationTakesDecimalPlacesAndLockedSignificantFiguresUntilUnchecked)
{
    SColumnDisplayOptions record = OneColumn();
    // Starts in significant figures, so that the change to decimal places can only come from the
    // scientific box.
    record.decimalPlacesMode = false;
    record.forceScientific = false;
    Show(&record);
    ASSERT_TRUE(Checked(Panel::kSignificantFiguresID));

    Click(Panel::kScientificID);
    EXPECT_TRUE(Checked(Panel::kScientificID));
    EXPECT_TRUE(Checked(Panel::kDecimalPlacesID));
    EXPECT_FALSE(Checked(Panel::kSignificantFiguresID));
    // Locked as well as cleared: while the notation is on, the user cannot go back to significant
    // figures.
    EXPECT_FALSE(Enabled(Panel::kSignificantFiguresID));

    // The second click unchecks the box. That frees significant figures again but does not bring
    // back the earlier choice.
    Click(Panel::kScientificID);
    EXPECT_FALSE(Checked(Panel::kScientificID));
    EXPECT_TRUE(Enabled(Panel::kSignificantFiguresID));
    EXPECT_TRUE(Checked(Panel::kDecimalPlacesID)) << "the mode stays";
    mPage.OnKillActive();
    EXPECT_TRUE(record.scientificSet);
    EXPECT_FALSE(record.forceScientific);
    EXPECT_TRUE(record.decimalPlacesMode);
}

TEST_F(ColumnOptionsPage, TheAutomaticIntervalIsOfferedOnlyWithItsFlag)
{
    for (const bool automaticKnown : {true, false})
    {
        SCOPED_TRACE(automaticKnown);
        SColumnDisplayOptions record = OneColumn();
        record.automaticIntervalSet = automaticKnown;
        // Automatic is on in both passes, so only the set flag decides. Without the flag the value
        // is ignored and the stored interval 5 shows instead.
        record.automaticInterval = true;
        Show(&record);
        QComboBox* interval = Combo(Panel::kIntervalComboID);
        EXPECT_EQ(interval->findText(QString::fromStdWString(Str(L"ZUZI_PP_INTERVAL_AUTOMATIC"))) >= 0,
                  automaticKnown);
        // Without the automatic entry the list begins at interval 1, so the indices of the numbers
        // shift by one between the two forms.
        EXPECT_EQ(Entry(Panel::kIntervalComboID, 0),
                  Str(automaticKnown ? L"ZUZI_PP_INTERVAL_AUTOMATIC" : L"ZUZI_PP_INTERVAL_1"));
        EXPECT_EQ(Current(Panel::kIntervalComboID),
                  automaticKnown ? Str(L"ZUZI_PP_INTERVAL_AUTOMATIC") : std::wstring(L"5"));
    }
}

TEST_F(ColumnOptionsPage, ProtectorAndErrorBarControlsFollowTheChecks)
{
    // The first three members describe the record, the last three what should be enabled: the kind
    // and source controls with error bars on, the column list with bars and no constant, the value
    // with bars and a constant.
    struct Case
    {
        const char* name;
        bool errorBars;
        bool constant;
        bool useColumn;
        // 1514, 1513, 1511, 1516 and 1512; then 1515; then 1510.
        bool kindAndSource;
        bool column;
        bool value;
    };
    const Case cases[] = {
        {"no error bars", false, true, false, false, false, false},
        {"error bars, a constant", true, true, false, true, false, true},
        {"error bars from a column", true, false, true, true, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SColumnDisplayOptions record = OneColumn();
        record.useErrorCalculations = c.errorBars;
        record.errorConstant = c.constant;
        // With the flag off the record names no error column. An index of 0 further down then
        // comes from the rule for enabled lists and not from the record.
        record.errorColumnSet = false;
        record.useColumn = c.useColumn;
        // The record still holds index 1 here, while the list is expected to show 0 or nothing, so
        // a flag that was ignored would be noticed.
        record.protectorColumnSet = false;
        Show(&record);
        for (const int id : {Panel::kPercentageID, Panel::kFixedValueID, Panel::kErrorConstantID,
                             Panel::kErrorFromColumnID, Panel::kErrorUnitLabelID})
            EXPECT_EQ(Enabled(id), c.kindAndSource) << id;
        EXPECT_EQ(Enabled(Panel::kErrorColumnID), c.column);
        EXPECT_EQ(Enabled(Panel::kErrorValueID), c.value);
        // An enabled column list always shows a column.
        EXPECT_EQ(Combo(Panel::kErrorColumnID)->currentIndex(), c.column ? 0 : -1);

        // The interval and the protector column exclude each other: using a column disables the
        // interval and its label and enables the column list, and the reverse.
        EXPECT_EQ(Enabled(Panel::kIntervalComboID), !c.useColumn);
        EXPECT_EQ(Enabled(Panel::kIntervalLabelID), !c.useColumn);
        EXPECT_EQ(Enabled(Panel::kProtectorColumnID), c.useColumn);
        EXPECT_EQ(Combo(Panel::kProtectorColumnID)->currentIndex(), c.useColumn ? 0 : -1);
    }

    // The user's clicks run the same rules.
    SColumnDisplayOptions record = OneColumn();
    // Starts with error bars off, a constant as their source, and no protector choice known, so
    // that the clicks below have to bring about the enabled states.
    record.useErrorCalculations = false;
    record.errorColumnSet = false;
    record.useColumnSet = false;
    record.protectorColumnSet = false;
    Show(&record);
    Click(Panel::kErrorBarsID);
    ASSERT_TRUE(Checked(Panel::kErrorBarsID));
    // Turning the bars on enables the value at once, because the record already has the constant
    // as its source.
    EXPECT_TRUE(Enabled(Panel::kErrorValueID));
    Click(Panel::kErrorFromColumnID);
    // The constant's button is cleared by the panel's handler, since the buttons do not exclude
    // each other by themselves.
    EXPECT_FALSE(Checked(Panel::kErrorConstantID));
    EXPECT_TRUE(Enabled(Panel::kErrorColumnID));
    EXPECT_FALSE(Enabled(Panel::kErrorValueID));
    EXPECT_EQ(Combo(Panel::kErrorColumnID)->currentIndex(), 0);
    Click(Panel::kPercentageID);
    EXPECT_FALSE(Checked(Panel::kFixedValueID));
    EXPECT_EQ(qobject_cast<QLabel*>(Control(Panel::kErrorUnitLabelID))->text(), QStringLiteral("%"));
    Click(Panel::kDisplayEveryID);
    EXPECT_FALSE(Checked(Panel::kUseColumnID));
    EXPECT_TRUE(Enabled(Panel::kIntervalComboID));
    mPage.OnKillActive();
    // The flag was clear when the page opened. The click on the interval button is what makes it
    // set, with a known value of false.
    EXPECT_TRUE(record.useColumnSet);
    EXPECT_FALSE(record.useColumn);
    EXPECT_TRUE(record.errorCalculationsSet && record.useErrorCalculations);
    EXPECT_FALSE(record.errorConstant);
    EXPECT_FALSE(record.errorFixed);
    EXPECT_EQ(record.errorColumnIndex, 0);
}

TEST_F(ColumnOptionsPage, AnErrorValueThatIsNoNumberIsStoredAsNaN)
{
    SColumnDisplayOptions record = OneColumn();
    Show(&record);
    // The text is set while error bars may be off; the value is still read from the edit when the
    // page is left.
    qobject_cast<QLineEdit*>(Control(Panel::kErrorValueID))->setText(QStringLiteral("abc"));
    mPage.OnKillActive();
    // NaN is unequal to itself, so it has to be tested with isnan. The flag stays set: the bad
    // text counts as the user's value and does not leave the old 0.5.
    EXPECT_TRUE(std::isnan(record.errorValue));
    EXPECT_TRUE(record.errorValueSet);
}

// The page as the program builds it, without the fuller layout's controls.
class SimpleOptionsPage : public BrainFixture
{
protected:
    // Nothing is added to the page here, so the panel has to cope with IDs for which GetDlgItem
    // gives null.
    SimpleOptionsPage() { Brain(); }
    CWinColumnOptionsPage mPage;
};

TEST_F(SimpleOptionsPage, LeavingStoresStyleIntervalPrecisionAndColourAndKeepsTheRest)
{
    SColumnDisplayOptions record = OneColumn();
    // The interval is changed below, so the record starts with points at an interval and not with
    // a protector column.
    record.useColumn = false;
    record.forceScientific = true;
    mPage.GetPanel().Attach(&mPage, &record, false, true);
    mPage.OnSetActive();
    auto combo = [this](int id) { return qobject_cast<QComboBox*>(mPage.GetDlgItem(id)); };
    // Asserted and not just expected, because the lambda's result is used without a check from
    // here on.
    for (const int id : {Panel::kStyleComboID, Panel::kIntervalComboID, Panel::kPrecisionComboID,
                         Panel::kColorComboID, Panel::kColorButtonID})
        ASSERT_NE(mPage.GetDlgItem(id), nullptr) << id;
    EXPECT_EQ(mPage.GetDlgItem(Panel::kSizeComboID), nullptr);

    combo(Panel::kStyleComboID)->setCurrentIndex(7);
    combo(Panel::kIntervalComboID)->setCurrentText(QStringLiteral("10"));
    combo(Panel::kPrecisionComboID)->setCurrentText(QStringLiteral("4"));
    // The user picks a standard colour from the list.
    QComboBox* colors = combo(Panel::kColorComboID);
    // The entry is found by the name of standard colour 10, so the test does not depend on the
    // order of the list. findText gives -1 if the name is missing.
    const int blue = colors->findText(QString::fromStdWString(
        GTextUtils::GetStringByIndex(GXColor::GetStandardColorStringID(10))));
    ASSERT_GE(blue, 0);
    colors->setCurrentIndex(blue);
    // setCurrentIndex does not send activated, which Qt keeps for a choice by the user, so the
    // signal has to be sent by hand.
    Q_EMIT colors->activated(blue);

    // Copied before leaving, then given only the changes that are expected. What is not altered in
    // the copy must come back unchanged in the record.
    SColumnDisplayOptions expected = record;
    mPage.OnKillActive();
    expected.pointStyle = 7;
    expected.pointInterval = 10;
    expected.automaticInterval = false;
    expected.precision = 4;
    expected.color = GXColor::GetStandardColor(10);
    // Layouts without the mode and error radios leave the columns' own.
    expected.decimalPlacesModeSet = expected.errorFixedSet = expected.errorConstantSet = false;

    EXPECT_EQ(record.pointStyle, expected.pointStyle);
    EXPECT_EQ(record.pointInterval, expected.pointInterval);
    EXPECT_FALSE(record.automaticInterval);
    EXPECT_EQ(record.precision, expected.precision);
    EXPECT_TRUE(record.precisionSet && record.automaticPrecisionSet);
    EXPECT_TRUE(SameColor(record.color, expected.color));
    EXPECT_TRUE(record.colorSet);
    // These three flags came in as true from OneColumn and are cleared on leaving, because this
    // layout has no buttons from which to read them.
    EXPECT_EQ(record.decimalPlacesModeSet, false);
    EXPECT_EQ(record.errorFixedSet, false);
    EXPECT_EQ(record.errorConstantSet, false);
    // Everything else as it was.
    EXPECT_EQ(record.pointSize, expected.pointSize);
    // Values whose controls this layout lacks have to survive unchanged; an absent control must
    // not be read as unchecked or empty.
    EXPECT_EQ(record.useColumn, expected.useColumn);
    EXPECT_EQ(record.protectorColumnIndex, expected.protectorColumnIndex);
    EXPECT_EQ(record.scientificSet, expected.scientificSet);
    EXPECT_EQ(record.forceScientific, expected.forceScientific);
    EXPECT_EQ(record.errorCalculationsSet, expected.errorCalculationsSet);
    EXPECT_EQ(record.useErrorCalculations, expected.useErrorCalculations);
    EXPECT_EQ(record.errorValue, expected.errorValue);
    EXPECT_EQ(record.errorColumnIndex, expected.errorColumnIndex);
}
} // namespace
