// The options dialogs of digital meters, gauges, thermometers, text boxes,
// text annotations, tables, ovals and rectangles, pictures and movies, run by
// their factories on records of real page objects: settings the objects
// differ in open undecided and stay each object's own, what the user changes
// reaches the record, and bad entries are refused with the dialog left open.
#include "BrainFixture.h"
#include "DialogDoubles.h"
#include "ModalDialogs.h"
#include "PlainDialog.h"

#include "CColorButton.h"
#include "CWinDigitalMeterOptionsDlg.h"
#include "CWinFileDialogs.h"
#include "CWinGaugeOptionsDlg.h"
#include "CWinHelpViewer.h"
#include "CWinMovieOptionsDlg.h"
#include "CWinOvalAndRectOptionsDlg.h"
#include "CWinPictureOptionsDlg.h"
#include "CWinTableOptionsDlg.h"
#include "CWinTextAnnotOptionsDlg.h"
#include "CWinTextOptionsDlg.h"
#include "CWinThermometerOptionsDlg.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIDigitalMeter.h"
#include "GUITextEdit.h"
#include "GXColor.h"
#include "SGUIGaugeDlgOptions.h"
#include "SGUIOvalAndRectDlgOptions.h"
#include "SGUITableDlgOptions.h"
#include "SGUITextAnnotationDlgOptions.h"
#include "SGUIThermometerDlgOptions.h"
#include "SMovieOptions.h"
#include "SPictureOptions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Expected texts are looked up by key, so the tests compare with whatever the string table holds
// for the key and not with wording copied into the tests.
std::wstring Str(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The static_cast is unchecked, so the widget passed in must be a CWinSmartDialog. The
// qobject_cast then gives null when the control is not a combo box; a caller that dereferences the
// result directly relies on the id naming one.
QComboBox* ComboOf(QWidget* dialog, int id)
{
    return qobject_cast<QComboBox*>(static_cast<CWinSmartDialog*>(dialog)->GetDlgItem(id));
}

QLineEdit* EditOf(QWidget* dialog, int id)
{
    return qobject_cast<QLineEdit*>(static_cast<CWinSmartDialog*>(dialog)->GetDlgItem(id));
}

// QAbstractButton is the common base of push buttons, radio buttons and check boxes, so one lookup
// serves OK, Browse, the justification choices and the style boxes.
QAbstractButton* ButtonOf(QWidget* dialog, int id)
{
    return qobject_cast<QAbstractButton*>(static_cast<CWinSmartDialog*>(dialog)->GetDlgItem(id));
}

// The text is read through GDialogs and not through a widget class, so the same helper serves
// edits and the controls that show units. The string starts empty, so a call that writes nothing
// reads as an empty text.
std::wstring TextOf(QWidget* dialog, int id)
{
    std::wstring text;
    GDialogs::OSGetControlText(static_cast<CWinSmartDialog*>(dialog), id, &text);
    return text;
}

// QAbstractButton::click() toggles a checkable button and emits its signals as a mouse click
// would, but does nothing on a disabled one. The ASSERT leaves only this helper: the test that
// called it records the failure and runs on.
void Click(QWidget* dialog, int id)
{
    QAbstractButton* button = ButtonOf(dialog, id);
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

// The user picks the entry of the list, as the list reports it.
void Choose(QWidget* dialog, int id, int index)
{
    QComboBox* combo = ComboOf(dialog, id);
    ASSERT_NE(combo, nullptr) << id;
    // setCurrentIndex emits currentIndexChanged but not activated, which Qt keeps for choices made
    // by the user. Both are needed here, in this order, so that a handler of activated already
    // finds the new index in place.
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

// The user types into the edit.
void Type(QWidget* dialog, int id, const QString& text)
{
    QLineEdit* edit = EditOf(dialog, id);
    ASSERT_NE(edit, nullptr) << id;
    // setText emits textChanged but not textEdited, which Qt keeps for typing. The signal is
    // therefore emitted by hand, after the text is in the edit.
    edit->setText(text);
    Q_EMIT edit->textEdited(text);
}

// These constants are built during static initialisation, before any fixture exists, so
// GetStandardColor has to work without a brain. The number is the colour's index among the
// standard colours; a test below relies on red being index 2.
const GXColor kRed = GXColor::GetStandardColor(2);
const GXColor kBlue = GXColor::GetStandardColor(25);
const GXColor kBlack = GXColor::GetStandardColor(46);
const GXColor kDarkGray = GXColor::GetStandardColor(44);

// Each test gets its own fixture object, so the log of opened addresses starts empty and the
// double for the opener is put in place anew. Tests that loop over cases share one fixture and
// reset what they count themselves.
class PageObjectOptions : public BrainFixture
{
protected:
    PageObjectOptions() : mBrain(Brain()) {}
    // This body runs before the members and the base are torn down, so the brain is still there
    // while the windows go. The answerer is cleared because it is static and may hold a lambda
    // that refers to a finished test's local variables. Objects given to deleteLater are normally
    // deleted by a running event loop; none runs here, so the last call deletes them now.
    ~PageObjectOptions() override
    {
        CWinFileDialogs::SetAnswerer(nullptr);
        if (CWinHelpViewer* viewer = CWinHelpViewer::GetViewer())
            viewer->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs the factory on the record; the action runs on the shown dialog,
    // which is then cancelled unless the action closed it. The answer of the
    // factory.
    template <class Window, class Record>
    bool Run(bool (*factory)(Record*), Record* record, const std::function<void(Window*)>& action)
    {
        bool ran = false;
        // The action has to be registered before the factory is called, because the factory does
        // not return until its modal dialog is closed. The lambda captures by reference, which
        // holds because the locals of Run outlive that call.
        WhenModalShows(
            [&](QWidget* modal)
            {
                // The cast checks that the factory opened the window class the test names; for
                // another class it gives null and the action is not run.
                auto* dialog = dynamic_cast<Window*>(modal);
                ASSERT_NE(dialog, nullptr);
                ran = true;
                // Events posted while the dialog was being shown are handled first, so the action
                // sees its settled state.
                QApplication::processEvents();
                action(dialog);
                // A refused OK leaves the dialog visible, and the factory would then wait for
                // ever. Rejecting it ends the modal loop, which is why Run returns false for a
                // refused entry. An action that wants to know whether the dialog stayed open must
                // look before it returns.
                if (dialog->isVisible())
                    static_cast<QDialog*>(dialog)->reject();
            });
        const bool ok = factory(record);
        // The expectations inside the action would be skipped without notice if the factory
        // returned without showing its dialog; this makes that a failure.
        EXPECT_TRUE(ran);
        return ok;
    }

    // A data set of columns with units; the first data set is "Run 1".
    GDataSet* AddRun(const std::vector<std::pair<std::wstring, std::wstring>>& columns)
    {
        // The columns are created in the order given, and the tests count on that order: with
        // Force first and Position second, index 1 of a column list is Position.
        GDataSet* set = mBrain.GetDataWorld()->CreateDataSet(L"Run");
        for (const auto& [name, units] : columns)
            set->CreateColumn(name)->SetUnits(units);
        return set;
    }

    GPage* Page() { return mBrain.GetDocument()->GetCurrentPage(); }

    // The help pages shown: the program's viewer first, the desktop's opener
    // for a page the viewer could not show.
    std::vector<std::wstring> HelpShown() const
    {
        std::vector<std::wstring> shown;
        CWinHelpViewer* viewer = CWinHelpViewer::GetViewer();
        // A viewer that exists but is closed does not count. A page that went to both the viewer
        // and the opener would appear twice, so a test that expects one entry also checks that
        // help was shown in one place only.
        if (viewer && viewer->isVisible())
            shown.push_back(viewer->GetPagePath());
        shown.insert(shown.end(), mOpened.begin(), mOpened.end());
        return shown;
    }

    GApplicationBrain& mBrain;
    ScopedUserInterface mUserInterface{true};
    std::vector<std::wstring> mOpened;
    // While the fixture lives, OSOpenURL records the address and starts no browser. The member is
    // declared after mOpened and so destroyed before it; the lambda can therefore not write into a
    // vector that is already gone.
    ScopedDialogDouble<void, const std::wstring&> mOpener{
        &GDialogs::OSOpenURL, [this](const std::wstring& address) { mOpened.push_back(address); }};
};

// The record the page makes of two digital meters: the first meter's, with
// the flag of every setting the second differs in cleared.
SGUIDigitalMeterDlgOptions MergedOptions(const GUIDigitalMeter& first, const GUIDigitalMeter& second)
{
    // The merged record keeps the values of the first meter even where a flag is cleared. Only the
    // background, the text colour and the font name are compared; the other flags stay as the
    // first meter gave them.
    SGUIDigitalMeterDlgOptions merged = first.GetOptions();
    const SGUIDigitalMeterDlgOptions other = second.GetOptions();
    // Colour and transparency share one flag, so a difference in either makes the whole background
    // undecided.
    if (merged.backgroundColor != other.backgroundColor ||
        merged.backgroundTransparent != other.backgroundTransparent)
        merged.backgroundGiven = false;
    if (merged.blackText != other.blackText)
        merged.blackTextGiven = false;
    if (merged.fontName != other.fontName)
        merged.fontNameGiven = false;
    return merged;
}

// --- Digital meter ---

TEST_F(PageObjectOptions, MetersWithDifferentBackgroundsOpenWithoutAColourAndKeepTheirOwn)
{
    auto* first = new GUIDigitalMeter(Page());
    auto* second = new GUIDigitalMeter(Page());
    SGUIDigitalMeterDlgOptions red = first->GetOptions();
    // A setting is meant to reach the meter only when its flag is raised, so the flags are set
    // before the record is applied. Both meters get black text, which leaves the background colour
    // as the one thing changed between them.
    red.backgroundGiven = true;
    red.backgroundTransparent = false;
    red.backgroundColor = kRed;
    red.blackTextGiven = true;
    red.blackText = true;
    first->SetOptions(red);
    SGUIDigitalMeterDlgOptions blue = red;
    blue.backgroundColor = kBlue;
    second->SetOptions(blue);

    // The merged record still holds red as its colour, with the flag cleared. If the flag were
    // ignored when the record is applied, the second meter would turn from blue to red.
    SGUIDigitalMeterDlgOptions record = MergedOptions(*first, *second);
    ASSERT_FALSE(record.backgroundGiven);
    const bool ok = Run<CWinDigitalMeterOptionsDlg>(&GDialogs::DoDigitalMeterOptionsDlg, &record,
                                                    [](CWinDigitalMeterOptionsDlg* dialog)
                                                    {
                                                        QComboBox* colors = ComboOf(dialog, 2321);
                                                        // Index -1 means that no entry is selected. The list
                                                        // itself is filled all the same, with the
                                                        // transparent entry at the top.
                                                        EXPECT_EQ(colors->currentIndex(), -1);
                                                        EXPECT_EQ(colors->itemText(0).toStdWString(),
                                                                  Str(L"ZUZI_TRANSPARENT"));
                                                        // Id 1 is the OK button, here and in the other
                                                        // tests.
                                                        Click(dialog, 1);
                                                    });
    // Black text with a background the meters differ in is no black-on-black.
    EXPECT_TRUE(ok);
    EXPECT_FALSE(record.backgroundGiven);
    // The same record goes to both meters, as it would for a selection of two. The flag is clear,
    // so each must come out with the colour it had before: red for the first, blue for the second.
    first->SetOptions(record);
    second->SetOptions(record);
    EXPECT_EQ(first->GetOptions().backgroundColor, kRed);
    EXPECT_EQ(second->GetOptions().backgroundColor, kBlue);
    delete first;
    delete second;
}

TEST_F(PageObjectOptions, BlackTextOnAnOpaqueBlackBackgroundIsRefused)
{
    struct Case
    {
        const char* name;
        bool transparent;
        bool blackText;
        bool accepted;
    };
    // Each accepted case differs from the refused one in a single value: the second only in
    // transparency, the third only in the text colour. The background colour stays black in all
    // three, so the refusal must depend on all the conditions together.
    const Case cases[] = {
        {"opaque black, black text", false, true, false},
        {"transparent, black text", true, true, true},
        {"opaque black, coloured text", false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SGUIDigitalMeterDlgOptions record = GUIDigitalMeter::GetDefaultOptions();
        record.backgroundGiven = true;
        record.backgroundColor = kBlack;
        record.backgroundTransparent = c.transparent;
        record.blackTextGiven = true;
        record.blackText = c.blackText;
        // The log is made anew for each case, so the texts read at the end belong to this case
        // alone.
        ScopedMessageBoxLog boxes;
        bool open = false;
        const bool ok = Run<CWinDigitalMeterOptionsDlg>(&GDialogs::DoDigitalMeterOptionsDlg, &record,
                                                        [&](CWinDigitalMeterOptionsDlg* dialog)
                                                        {
                                                            Click(dialog, 1);
                                                            // Visibility is read inside the action, because Run
                                                            // closes whatever is still open as soon as the
                                                            // action returns.
                                                            open = dialog->isVisible();
                                                        });
        EXPECT_EQ(ok, c.accepted);
        EXPECT_EQ(open, !c.accepted);
        // The comparison covers both directions: a refusal shows exactly this one message, and an
        // accepted record shows none.
        EXPECT_EQ(boxes.Texts(), c.accepted ? std::vector<std::wstring>{}
                                            : std::vector<std::wstring>{Str(L"ZUZI_SAME_COLOR_ERROR")});
    }
}

// The alarm controls are on the fuller layout only, which the same logic serves.
TEST_F(PageObjectOptions, TheAlarmLimitIsTakenAsTypedAndTheColumnShowsItsUnits)
{
    // With a single data set the columns can be chosen by their plain names, so Force and Position
    // are used below without the name of the run.
    AddRun({{L"Force", L"N"}, {L"Position", L"m"}});
    struct Case
    {
        const char* name;
        QString typed;
        bool given;
        double limit;
    };
    // An empty edit leaves the flag clear and the old 7.0 in the record. Any typed text raises the
    // flag, even one that is no number, and the limit then becomes NaN.
    const Case cases[] = {
        {"empty", QString(), false, 7.0},
        {"number", QStringLiteral("2.5"), true, 2.5},
        {"no number", QStringLiteral("abc"), true, NAN},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SGUIDigitalMeterDlgOptions record = GUIDigitalMeter::GetDefaultOptions();
        record.columnNames = mBrain.GetDataWorld()->GetQualifiedColumnNames();
        record.columnGiven = true;
        record.chosenName = L"Force";
        record.alarmEnabledGiven = true;
        record.alarmEnabled = true;
        // The flag is clear while the value is 7.0, so the edit must open empty although the
        // record holds a number. The odd value also shows whether the empty case left the record
        // alone.
        record.alarmValueGiven = false;
        record.alarmValue = 7.0;
        // This test runs the logic object on a plain dialog made from the alarm template, without
        // a factory or a modal loop. It therefore calls Initialize, the combo handler and OnOK
        // itself, in the order a window would.
        PlainDialog dialog(GDigitalMeterOptionsDlg::kAlarmTemplateID, nullptr, true);
        GDigitalMeterOptionsDlg logic;
        logic.Initialize(&dialog, &record);
        EXPECT_EQ(TextOf(&dialog, GDigitalMeterOptionsDlg::kUnitsID), L"N");
        EXPECT_TRUE(dialog.GetDlgItem(GDigitalMeterOptionsDlg::kAlarmLimitID)->isEnabled());
        EXPECT_EQ(TextOf(&dialog, GDigitalMeterOptionsDlg::kAlarmLimitID), L"");
        EditOf(&dialog, GDigitalMeterOptionsDlg::kAlarmLimitID)->setText(c.typed);
        // The selection is moved before the handler is called, because the handler shows the units
        // of the column selected at that moment: index 1 is Position, so N becomes m.
        ComboOf(&dialog, GDigitalMeterOptionsDlg::kColumnComboID)->setCurrentIndex(1);
        logic.OnColumnCombo();
        EXPECT_EQ(TextOf(&dialog, GDigitalMeterOptionsDlg::kUnitsID), L"m");
        EXPECT_TRUE(logic.OnOK());
        EXPECT_EQ(record.chosenName, L"Position");
        EXPECT_EQ(record.alarmValueGiven, c.given);
        // NaN is not equal to itself, so EXPECT_EQ could never pass for this case.
        if (std::isnan(c.limit))
        {
            EXPECT_TRUE(std::isnan(record.alarmValue));
        }
        else
        {
            EXPECT_EQ(record.alarmValue, c.limit);
        }
    }
}

// --- Gauge ---

SGUIGaugeDlgOptions GaugeRecord(bool log, double left, double right)
{
    // All three flags are raised, so both ends open filled in. The left end is stored as the
    // minimum and the right end as the maximum, with no demand that left be the smaller one.
    SGUIGaugeDlgOptions record;
    record.logGiven = true;
    record.log = log;
    record.minimumGiven = true;
    record.minimum = left;
    record.maximumGiven = true;
    record.maximum = right;
    return record;
}

TEST_F(PageObjectOptions, TheGaugeRefusesLogEndsBelowOneAndEqualEnds)
{
    struct Case
    {
        const char* name;
        bool log;
        QString left;
        QString right;
        const wchar_t* message;
    };
    // On a log axis a left end of 1 is the lowest shown to be accepted, while 0.5 is refused. In
    // the nearly equal case the ends differ by about 1e-14, which a double near 5 can still tell
    // apart, so a plain test for equality would let them through. A left end above the right one
    // is allowed.
    const Case cases[] = {
        {"log left 0.5", true, QStringLiteral("0.5"), QStringLiteral("100"),
         L"ZUZI_WARNING_BAD_LOG_VALUE_LEFT"},
        {"log left 1", true, QStringLiteral("1"), QStringLiteral("100"), nullptr},
        {"log right 0", true, QStringLiteral("1"), QStringLiteral("0"), L"ZUZI_WARNING_BAD_LOG_VALUE_RIGHT"},
        {"nearly equal", false, QStringLiteral("5"), QStringLiteral("5.00000000000001"),
         L"ZUZI_WARNING_BADLEFTRIGHT"},
        {"left above right", false, QStringLiteral("10"), QStringLiteral("0"), nullptr},
        {"left no number", false, QStringLiteral("x"), QStringLiteral("0"), L"ZUZI_WARNING_INVALIDMIN"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The record opens with 1 and 2, which are valid ends on both kinds of axis, so a message
        // can only come from what the case types.
        SGUIGaugeDlgOptions record = GaugeRecord(c.log, 1, 2);
        ScopedMessageBoxLog boxes;
        bool open = false;
        bool leftFocused = false;
        const bool ok = Run<CWinGaugeOptionsDlg>(&GDialogs::DoGaugeOptionsDlg, &record,
                                                 [&](CWinGaugeOptionsDlg* dialog)
                                                 {
                                                     Type(dialog, GGaugeOptionsDlg::kLeftID, c.left);
                                                     Type(dialog, GGaugeOptionsDlg::kRightID, c.right);
                                                     Click(dialog, 1);
                                                     open = dialog->isVisible();
                                                     // The focus is asked for while the dialog is still
                                                     // on screen, after OK has been refused.
                                                     GDialogs::OSIsFocused(dialog, GGaugeOptionsDlg::kLeftID,
                                                                           &leftFocused);
                                                 });
        EXPECT_EQ(ok, c.message == nullptr);
        EXPECT_EQ(open, c.message != nullptr);
        EXPECT_EQ(boxes.Texts(),
                  c.message ? std::vector<std::wstring>{Str(c.message)} : std::vector<std::wstring>{});
        // The focus is checked only for the messages about the left end alone. The search for
        // RIGHT leaves out the bad right end and also the equal ends, whose key names both sides.
        if (c.message && std::wstring(c.message).find(L"RIGHT") == std::wstring::npos)
        {
            EXPECT_TRUE(leftFocused);
        }
        if (ok)
        {
            // In the case with 10 on the left and 0 on the right the minimum must be 10: the ends
            // are stored as typed and not sorted.
            EXPECT_EQ(record.minimum, c.left.toDouble());
        }
    }
}

TEST_F(PageObjectOptions, SwitchingTheGaugeToLogShowsTheLogEndsAndBack)
{
    SGUIGaugeDlgOptions record = GaugeRecord(false, 0, 100);
    Run<CWinGaugeOptionsDlg>(&GDialogs::DoGaugeOptionsDlg, &record,
                             [](CWinGaugeOptionsDlg* dialog)
                             {
                                 // The log button is hidden in this layout, yet the clicks below
                                 // still work, because click() asks only whether a button is
                                 // enabled.
                                 EXPECT_TRUE(ButtonOf(dialog, GGaugeOptionsDlg::kLogAxisID)->isHidden());
                                 EXPECT_EQ(TextOf(dialog, GGaugeOptionsDlg::kLeftID), L"0");
                                 EXPECT_EQ(TextOf(dialog, GGaugeOptionsDlg::kRightID), L"100");
                                 Click(dialog, GGaugeOptionsDlg::kLogAxisID);
                                 // The linear ends 0 and 100 give way to 1 and 1000000. The second
                                 // click must bring 0 and 100 back, so the two kinds of axis keep
                                 // separate ends while the dialog is open.
                                 EXPECT_EQ(TextOf(dialog, GGaugeOptionsDlg::kLeftID), L"1");
                                 EXPECT_EQ(TextOf(dialog, GGaugeOptionsDlg::kRightID), L"1000000");
                                 Click(dialog, GGaugeOptionsDlg::kLogAxisID);
                                 EXPECT_EQ(TextOf(dialog, GGaugeOptionsDlg::kLeftID), L"0");
                                 EXPECT_EQ(TextOf(dialog, GGaugeOptionsDlg::kRightID), L"100");
                             });
}

// With several data sets the list names columns with their data set; the
// ends still take the chosen column's format.
TEST_F(PageObjectOptions, TheGaugeEndsTakeTheFormatOfAColumnChosenByItsQualifiedName)
{
    AddRun({{L"Force", L"N"}});
    // Both runs have a column called Force, so the plain name does not tell them apart.
    GDataSet* second = AddRun({{L"Force", L"N"}});
    GColumn* force = second->GetColumn(second->GetColumnIDs(true).at(0));
    // Only the second run's column gets three decimal places. Formatting by the first Force would
    // therefore use a column that was never given this setting.
    force->SetUseDecimalPlaces(true);
    force->SetPrecision(3);
    const std::vector<std::wstring> names = mBrain.GetDataWorld()->GetQualifiedColumnNames();
    // These two checks secure the ground for the rest: there are exactly two columns, and the
    // second name in the list leads to the column whose format was changed.
    ASSERT_EQ(names.size(), 2U);
    ASSERT_EQ(mBrain.GetDataWorld()->GetColumnByFullName(names[1]), force);

    SGUIGaugeDlgOptions record = GaugeRecord(false, 0, 100);
    record.columnNames = names;
    record.columnGiven = true;
    record.chosenName = names[1];
    Run<CWinGaugeOptionsDlg>(&GDialogs::DoGaugeOptionsDlg, &record,
                             [](CWinGaugeOptionsDlg* dialog)
                             {
                                 EXPECT_EQ(ComboOf(dialog, GGaugeOptionsDlg::kColumnComboID)->currentIndex(),
                                           1);
                                 // With three places 0 reads 0.000 and 100 reads 100.000.
                                 EXPECT_EQ(TextOf(dialog, GGaugeOptionsDlg::kLeftID), L"0.000");
                                 EXPECT_EQ(TextOf(dialog, GGaugeOptionsDlg::kRightID), L"100.000");
                             });
}

// --- Thermometer ---

TEST_F(PageObjectOptions, AThermometerBottomTheyDifferInIsNotStoredAndAColumnBringsItsUnits)
{
    AddRun({{L"Temperature", L"°C"}, {L"Pressure", L"kPa"}});
    SGUIThermometerDlgOptions record;
    record.columnNames = mBrain.GetDataWorld()->GetQualifiedColumnNames();
    record.columnGiven = true;
    record.chosenName = L"Temperature";
    record.columnUnitsGiven = true;
    record.columnUnits = L"°C";
    // The flag is clear while the value is -10, which stands for thermometers that differ in their
    // bottom. The edit must open empty and not show -10.
    record.minimumGiven = false;
    record.minimum = -10;
    record.maximumGiven = true;
    record.maximum = 110;
    record.secondAxisUnitsGiven = true;
    // The value 2 goes with the Fahrenheit button, which must open checked. After the click on
    // Celsius the record holds 1.
    record.secondAxisUnits = 2;
    const bool ok = Run<CWinThermometerOptionsDlg>(
        &GDialogs::DoThermometerOptionsDlg, &record,
        [](CWinThermometerOptionsDlg* dialog)
        {
            EXPECT_EQ(TextOf(dialog, GThermometerOptionsDlg::kBottomID), L"");
            EXPECT_EQ(TextOf(dialog, GThermometerOptionsDlg::kTopID), L"110");
            EXPECT_TRUE(ButtonOf(dialog, GThermometerOptionsDlg::kFahrenheitID)->isChecked());
            EXPECT_EQ(TextOf(dialog, GThermometerOptionsDlg::kTopUnitsID), L"°C");
            // Index 1 is Pressure. The new units must show at both ends at once, before OK, and
            // are stored with the column's name.
            Choose(dialog, GThermometerOptionsDlg::kColumnComboID, 1);
            EXPECT_EQ(TextOf(dialog, GThermometerOptionsDlg::kTopUnitsID), L"kPa");
            EXPECT_EQ(TextOf(dialog, GThermometerOptionsDlg::kBottomUnitsID), L"kPa");
            // The 5 is put into an edit whose flag is clear. After OK the record still holds -10
            // and the flag is still clear, so text in this edit does not by itself decide the
            // setting.
            EditOf(dialog, GThermometerOptionsDlg::kBottomID)->setText("5");
            Click(dialog, GThermometerOptionsDlg::kCelsiusID);
            Click(dialog, 1);
        });
    EXPECT_TRUE(ok);
    EXPECT_FALSE(record.minimumGiven);
    EXPECT_EQ(record.minimum, -10);
    EXPECT_EQ(record.chosenName, L"Pressure");
    EXPECT_EQ(record.columnUnits, L"kPa");
    EXPECT_EQ(record.secondAxisUnits, 1);
}

TEST_F(PageObjectOptions, ALogThermometerRefusesABottomBelowOne)
{
    SGUIThermometerDlgOptions record;
    record.logGiven = true;
    record.log = true;
    record.minimumGiven = true;
    record.minimum = 1;
    record.maximumGiven = true;
    record.maximum = 1000;
    ScopedMessageBoxLog boxes;
    bool focused = false;
    const bool ok = Run<CWinThermometerOptionsDlg>(
        &GDialogs::DoThermometerOptionsDlg, &record,
        [&](CWinThermometerOptionsDlg* dialog)
        {
            // The dialog opens with the valid ends 1 and 1000. Only the bottom is changed, to 0.5,
            // so the one message must be about the bottom and the focus must be there. Run then
            // cancels the open dialog, which gives the false answer.
            EditOf(dialog, GThermometerOptionsDlg::kBottomID)->setText("0.5");
            Click(dialog, 1);
            GDialogs::OSIsFocused(dialog, GThermometerOptionsDlg::kBottomID, &focused);
        });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(focused);
    EXPECT_EQ(boxes.Texts(), std::vector<std::wstring>{Str(L"ZUZI_WARNING_BAD_LOG_VALUE_BOTTOM")});
}

// --- Text and text annotation ---

TEST_F(PageObjectOptions, TextBoxesWithDifferentFontsKeepTheirOwnAndATransparentBackgroundStays)
{
    auto* first = new GUITextEdit(Page());
    auto* second = new GUITextEdit(Page());
    SGUITextDlgOptions options = first->GetSGUITextDlgOptions();
    options.applyBackground = true;
    options.backgroundTransparent = true;
    options.applyFontName = true;
    options.fontName = L"DejaVu Sans";
    first->SetSGUITextDlgOptions(options);
    // The same options go to the second box with only the font name changed, so the two differ in
    // nothing else that was set here.
    options.fontName = L"DejaVu Serif";
    second->SetSGUITextDlgOptions(options);

    SGUITextDlgOptions record = first->GetSGUITextDlgOptions();
    // Clearing this one flag stands for two boxes that differ in font. The name in the record is
    // still DejaVu Sans; if the flag were ignored, the second box would lose its DejaVu Serif.
    record.applyFontName = false;
    const bool ok = Run<CWinTextOptionsDlg>(
        &GDialogs::DoTextOptionsDlg, &record,
        [](CWinTextOptionsDlg* dialog)
        {
            EXPECT_EQ(ComboOf(dialog, GTextOptionsDlg::kFontID)->currentIndex(), -1);
            // The first entry, index 0, is the one selected for a transparent background.
            EXPECT_EQ(ComboOf(dialog, GTextOptionsDlg::kBackgroundComboID)->currentIndex(), 0);
            auto* swatch =
                dynamic_cast<CColorButton*>(dialog->GetDlgItem(GTextOptionsDlg::kBackgroundButtonID));
            ASSERT_NE(swatch, nullptr);
            // A transparent background has no colour of its own to show; the button beside the
            // list is then dark gray. That gray must not turn into a chosen colour, so the record
            // is checked after OK for still being transparent.
            GXColor shown;
            GDialogs::OSGetColorButtonColor(dialog, GTextOptionsDlg::kBackgroundButtonID, &shown);
            EXPECT_EQ(shown, kDarkGray);
            Click(dialog, 1);
        });
    EXPECT_TRUE(ok);
    EXPECT_FALSE(record.applyFontName);
    EXPECT_TRUE(record.backgroundTransparent);
    first->SetSGUITextDlgOptions(record);
    second->SetSGUITextDlgOptions(record);
    EXPECT_EQ(first->GetSGUITextDlgOptions().fontName, L"DejaVu Sans");
    EXPECT_EQ(second->GetSGUITextDlgOptions().fontName, L"DejaVu Serif");
    EXPECT_TRUE(first->GetSGUITextDlgOptions().backgroundTransparent);
    delete first;
    delete second;
}

// A document from another computer may name a font this one lacks: the list
// shows no font, and OK keeps the name rather than storing an empty one.
TEST_F(PageObjectOptions, AFontThisComputerLacksIsKept)
{
    const std::wstring missing = L"No Such Font Family";
    SGUITextDlgOptions text;
    text.applyFontName = true;
    text.fontName = missing;
    EXPECT_TRUE(
        Run<CWinTextOptionsDlg>(&GDialogs::DoTextOptionsDlg, &text,
                                [](CWinTextOptionsDlg* dialog)
                                {
                                    EXPECT_EQ(ComboOf(dialog, GTextOptionsDlg::kFontID)->currentIndex(), -1);
                                    Click(dialog, 1);
                                }));
    EXPECT_EQ(text.fontName, missing);

    SGUITableDlgOptions table;
    // With the flag for columns raised and no columns listed, OK would ask a question first.
    // Clearing it lets OK go straight through.
    table.applyColumns = false;
    table.applyFontName = true;
    table.fontName = missing;
    EXPECT_TRUE(Run<CWinTableOptionsDlg>(&GDialogs::DoTableOptionsDlg, &table,
                                         [](CWinTableOptionsDlg* dialog) { Click(dialog, 1); }));
    EXPECT_EQ(table.fontName, missing);
}

TEST_F(PageObjectOptions, TheAnnotationBorderListStartsWithCustomAndAnEmptyFontKeepsEachFont)
{
    SGUITextAnnotationDlgOptions record;
    record.textOptions.applyFontName = false;
    record.applyEdgeThickness = true;
    record.edgeThickness = 3;
    record.applyEdgeColor = true;
    record.edgeColor = kRed;
    const bool ok = Run<CWinTextAnnotOptionsDlg>(
        &GDialogs::DoTextAnnotationOptionsDlg, &record,
        [](CWinTextAnnotOptionsDlg* dialog)
        {
            using Logic = GTextAnnotationOptionsDlg;
            EXPECT_EQ(ComboOf(dialog, Logic::kBorderComboID)->itemText(0).toStdWString(),
                      Str(L"ZUZI_CUSTOM"));
            // The custom entry at the top moves the standard colours down by one: red is standard
            // colour 2 and so is selected at index 3.
            EXPECT_EQ(ComboOf(dialog, Logic::kBorderComboID)->currentIndex(), 2 + 1);
            EXPECT_EQ(ComboOf(dialog, Logic::kBackgroundComboID)->itemText(0).toStdWString(),
                      Str(L"ZUZI_TRANSPARENT"));
            EXPECT_EQ(ComboOf(dialog, Logic::kThicknessID)->count(), 7);
            // The index in this list is the thickness itself. A thickness of 3 selects index 3,
            // and choosing index 5 below stores 5.
            EXPECT_EQ(ComboOf(dialog, Logic::kThicknessID)->currentIndex(), 3);
            EXPECT_EQ(ComboOf(dialog, Logic::kFontID)->currentIndex(), -1);
            Choose(dialog, Logic::kThicknessID, 5);
            // The right button stands for justification 2. After OK the flag for justification
            // must be raised too, or the choice would not be applied.
            Click(dialog, Logic::kRightID);
            Click(dialog, 1);
        });
    EXPECT_TRUE(ok);
    // No font was selected and none was chosen, so OK must not raise the flag, or every annotation
    // would be given one font.
    EXPECT_FALSE(record.textOptions.applyFontName);
    EXPECT_EQ(record.edgeThickness, 5);
    EXPECT_EQ(record.edgeColor, kRed);
    EXPECT_TRUE(record.textOptions.applyJustification);
    EXPECT_EQ(record.textOptions.justification, 2);
    // The pointer group is not on the dialog shown: its values stay as given.
    EXPECT_TRUE(record.arrowheadOptions.applyPointerType);
    EXPECT_EQ(record.arrowheadCount, 1);
}

// --- Table ---

// A size typed over the list is stored, but only a size chosen from the list
// marks it for tables that differ in size; one that is no number is stored
// as 0, which a table does not take, and does not hold the dialog open.
TEST_F(PageObjectOptions, ATypedTableSizeIsStoredWithoutItsFlag)
{
    struct Case
    {
        const char* name;
        bool agreed;
        QString typed;
        int size;
    };
    // The flag must come out as it went in, for a number and for a word alike. A word gives size 0
    // whether or not the tables agreed on a size before.
    const Case cases[] = {
        {"15", false, QStringLiteral("15"), 15},
        {"large", false, QStringLiteral("large"), 0},
        {"large, one size", true, QStringLiteral("large"), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SGUITableDlgOptions record;
        record.applyColumns = false;
        record.applyFontSize = c.agreed;
        record.fontSize = 12;
        ScopedMessageBoxLog boxes;
        const bool ok = Run<CWinTableOptionsDlg>(&GDialogs::DoTableOptionsDlg, &record,
                                                 [&](CWinTableOptionsDlg* dialog)
                                                 {
                                                     QComboBox* size =
                                                         ComboOf(dialog, GTableOptionsDlg::kSizeID);
                                                     // Tables that agree on 12 open with index 4
                                                     // selected; tables that differ open with nothing
                                                     // selected, although the record holds 12 there as
                                                     // well.
                                                     EXPECT_EQ(size->currentIndex(), c.agreed ? 4 : -1);
                                                     // setEditText changes the text in the edit of the
                                                     // combo box and selects no entry, which is what sets
                                                     // typing apart from choosing.
                                                     size->setEditText(c.typed);
                                                     Click(dialog, 1);
                                                 });
        EXPECT_TRUE(ok);
        EXPECT_EQ(record.applyFontSize, c.agreed);
        EXPECT_EQ(record.fontSize, c.size);
        EXPECT_TRUE(boxes.Texts().empty());
    }
}

// Tables that differ in a style open with its box undecided; a click makes it
// unchecked and applies it, an untouched undecided box stays unapplied.
TEST_F(PageObjectOptions, AClickOnAnUndecidedBoxUnchecksItAndDecidesIt)
{
    SGUITableDlgOptions record;
    record.applyColumns = false;
    record.applyBold = false;
    // Both styles are true in the record with their flags clear. The undecided state must come
    // from the flag, since the value alone would open the box checked.
    record.bold = true;
    record.applyItalic = false;
    record.italic = true;
    const bool ok = Run<CWinTableOptionsDlg>(&GDialogs::DoTableOptionsDlg, &record,
                                             [](CWinTableOptionsDlg* dialog)
                                             {
                                                 auto* bold = qobject_cast<QCheckBox*>(
                                                     ButtonOf(dialog, GTableOptionsDlg::kBoldID));
                                                 ASSERT_NE(bold, nullptr);
                                                 EXPECT_EQ(bold->checkState(), Qt::PartiallyChecked);
                                                 // By its own rule a tri-state QCheckBox goes from
                                                 // partially checked to checked. Here the first click
                                                 // has to lead to unchecked.
                                                 bold->click();
                                                 EXPECT_EQ(bold->checkState(), Qt::Unchecked);
                                                 // Two more clicks must end at unchecked again. Once
                                                 // decided the box has two states only; if the
                                                 // undecided state were still part of the cycle, two
                                                 // clicks would end elsewhere.
                                                 bold->click();
                                                 bold->click();
                                                 EXPECT_EQ(bold->checkState(), Qt::Unchecked);
                                                 Click(dialog, 1);
                                             });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(record.applyBold);
    EXPECT_FALSE(record.bold);
    // The italic box was never clicked, so its flag stays clear and its value stays true: an
    // undecided box is not written as unchecked.
    EXPECT_FALSE(record.applyItalic);
    EXPECT_TRUE(record.italic);
}

TEST_F(PageObjectOptions, ATableWithNoColumnsAsksAndNoKeepsTheDialogOpen)
{
    for (const bool answer : {false, true})
    {
        SCOPED_TRACE(answer ? "Yes" : "No");
        SGUITableDlgOptions record;
        record.applyColumns = true;
        record.columns.clear();
        // The log also answers the question: false stands for No, true for Yes.
        ScopedMessageBoxLog boxes({answer});
        bool open = false;
        const bool ok = Run<CWinTableOptionsDlg>(&GDialogs::DoTableOptionsDlg, &record,
                                                 [&](CWinTableOptionsDlg* dialog)
                                                 {
                                                     Click(dialog, 1);
                                                     open = dialog->isVisible();
                                                 });
        // One question is expected in both passes. After No the dialog is still open and Run
        // cancels it, and this cancelling must not ask again.
        EXPECT_EQ(boxes.Questions(), 1U);
        EXPECT_EQ(boxes.Texts(), std::vector<std::wstring>{Str(L"ZUZI_NO_COLUMNS_TO_DISPLAY")});
        EXPECT_EQ(open, !answer);
        EXPECT_EQ(ok, answer);
    }
}

// --- Ovals and rectangles ---

TEST_F(PageObjectOptions, TheShapeDialogIsTitledAndHelpedForItsKind)
{
    for (const bool rectangle : {true, false})
    {
        SCOPED_TRACE(rectangle ? "rectangle" : "oval");
        // Both passes share one fixture, so the addresses of the rectangle pass have to be dropped
        // before the oval pass is counted.
        mOpened.clear();
        SGUIOvalAndRectDlgOptions record;
        record.isRectangle = rectangle;
        std::wstring title;
        Run<CWinOvalAndRectOptionsDlg>(&GDialogs::DoOvalAndRectOptionsDlg, &record,
                                       [&](CWinOvalAndRectOptionsDlg* dialog)
                                       {
                                           title = dialog->windowTitle().toStdWString();
                                           // This click shows the help page. The page is looked up
                                           // after Run, since the viewer stays open when the
                                           // dialog is gone.
                                           Click(dialog, 2153);
                                       });
        EXPECT_EQ(title, Str(rectangle ? L"ZUZI_RECTANGLE_OPTIONS" : L"ZUZI_OVAL_OPTIONS"));
        const std::vector<std::wstring> shown = HelpShown();
        ASSERT_EQ(shown.size(), 1U);
        const std::wstring page = rectangle ? L"RectangleOptions.html" : L"OvalOptions.html";
        // Only the end of the path is compared, so the folder in front of the page does not
        // matter.
        EXPECT_EQ(shown[0].substr(shown[0].size() - page.size()), page);
        // A viewer left visible would still count in the next pass and could add the rectangle's
        // page to the oval's.
        if (CWinHelpViewer* viewer = CWinHelpViewer::GetViewer())
            viewer->close();
    }
}

// Shapes that differ in thickness, or agree on one wider than the list
// offers, open without a thickness and keep theirs unless one is chosen.
TEST_F(PageObjectOptions, ShapesWithDifferentThicknessesStoreNoneUnlessOneIsChosen)
{
    struct Case
    {
        const char* name;
        bool agreed;
        int thickness;
        bool choose;
    };
    // The third case has its flag raised, but 10 is not in the list, so it opens like a
    // difference. Leaving it untouched must then clear the flag, or a meaningless thickness would
    // be applied to the shapes.
    const Case cases[] = {
        {"different, untouched", false, 2, false},
        {"different, chosen", false, 2, true},
        {"wider than the list", true, 10, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SGUIOvalAndRectDlgOptions record;
        record.applyThickness = c.agreed;
        record.thickness = c.thickness;
        record.applyInterior = true;
        record.interiorTransparent = true;
        bool interiorTransparentFirst = false;
        const bool ok = Run<CWinOvalAndRectOptionsDlg>(
            &GDialogs::DoOvalAndRectOptionsDlg, &record,
            [&](CWinOvalAndRectOptionsDlg* dialog)
            {
                EXPECT_EQ(ComboOf(dialog, GOvalAndRectOptionsDlg::kThicknessID)->currentIndex(), -1);
                EXPECT_EQ(ComboOf(dialog, GOvalAndRectOptionsDlg::kThicknessID)->count(), 7);
                // The two colour lists begin differently: the interior can be transparent, so that
                // entry comes first there, while the edge list begins with the custom colour. The
                // record's interior is transparent and must still be so after OK.
                interiorTransparentFirst =
                    ComboOf(dialog, GOvalAndRectOptionsDlg::kInteriorComboID)->itemText(0).toStdWString() ==
                        Str(L"ZUZI_TRANSPARENT") &&
                    ComboOf(dialog, GOvalAndRectOptionsDlg::kEdgeComboID)->itemText(0).toStdWString() ==
                        Str(L"ZUZI_CUSTOM");
                if (c.choose)
                {
                    // Index 4 is thickness 4. The dialog works on the caller's own record, so the
                    // flag can be seen through the captured record while the dialog is still open.
                    Choose(dialog, GOvalAndRectOptionsDlg::kThicknessID, 4);
                    // Marked at once, before OK.
                    EXPECT_TRUE(record.applyThickness);
                }
                Click(dialog, 1);
            });
        EXPECT_TRUE(ok);
        EXPECT_TRUE(interiorTransparentFirst);
        EXPECT_EQ(record.applyThickness, c.choose);
        // With nothing selected the thickness is stored as -1, the index of no selection. The flag
        // is clear in that case, and this is what keeps the -1 away from the shapes.
        EXPECT_EQ(record.thickness, c.choose ? 4 : -1);
        EXPECT_TRUE(record.interiorTransparent);
    }
}

// --- Pictures and movies ---

TEST_F(PageObjectOptions, APictureSetUpForGelAnalysisKeepsItsKind)
{
    // Type 1 is a picture set up for gel analysis, and -1 is one without analysis.
    for (const int type : {1, -1})
    {
        SCOPED_TRACE(type);
        SPictureOptions record;
        record.filePath = L"/tmp/gel.png";
        record.analysisType = type;
        record.analysisOn = type != -1;
        const bool ok = Run<CWinPictureOptionsDlg>(
            &GDialogs::DoPictureOptionsDlg, &record,
            [&](CWinPictureOptionsDlg* dialog)
            {
                using Logic = GPictureOptionsDlg;
                EXPECT_EQ(dialog->windowTitle().toStdWString(), Str(L"ZUZI_ONQTPICTUREOPTIONS"));
                EXPECT_EQ(TextOf(dialog, Logic::kFileNameID), L"/tmp/gel.png");
                // The button to restore the vertical is shown only for the picture that has an
                // analysis.
                EXPECT_EQ(ButtonOf(dialog, Logic::kRestoreVerticalID)->isHidden(), type == -1);
                EXPECT_EQ(
                    ButtonOf(dialog, type == 1 ? Logic::kGelAnalysisID : Logic::kNoAnalysisID)->isChecked(),
                    true);
                // Once an analysis is set up, none of the three kinds can be chosen any more.
                // Without one all three are open to choice.
                for (const int id : {Logic::kNoAnalysisID, Logic::kStandardAnalysisID, Logic::kGelAnalysisID})
                    EXPECT_EQ(ButtonOf(dialog, id)->isEnabled(), type == -1) << id;
                if (type == -1)
                    Click(dialog, Logic::kStandardAnalysisID);
                Click(dialog, 1);
            });
        EXPECT_TRUE(ok);
        // Choosing the standard analysis turns -1 into 0, while the gel picture keeps its 1
        // through OK.
        EXPECT_EQ(record.analysisType, type == -1 ? 0 : 1);
    }
}

TEST_F(PageObjectOptions, AMovieSpeedAndOverriddenFrameRateMustBeAboveZero)
{
    struct Case
    {
        const char* name;
        QString speed;
        bool override;
        QString rate;
        const wchar_t* message;
    };
    // Zero itself is refused for the speed as well as for the frame rate, while a fraction such as
    // 0.5 is accepted. The cases for the frame rate use the valid speed 1, so their message can
    // only be about the rate.
    const Case cases[] = {
        {"speed 0", QStringLiteral("0"), false, QString(), L"ZUZI_MOVIE_PLAYBACKRATE_BAD"},
        {"speed -1", QStringLiteral("-1"), false, QString(), L"ZUZI_MOVIE_PLAYBACKRATE_BAD"},
        {"speed 0.5", QStringLiteral("0.5"), false, QString(), nullptr},
        {"0 fps", QStringLiteral("1"), true, QStringLiteral("0"), L"ZUZI_MOVIE_FPS_BAD"},
        {"12 fps", QStringLiteral("1"), true, QStringLiteral("12"), nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SMovieOptions record;
        record.naturalFrameRate = 29.97;
        ScopedMessageBoxLog boxes;
        bool open = false;
        const bool ok =
            Run<CWinMovieOptionsDlg>(&GDialogs::DoMovieOptionsDlg, &record,
                                     [&](CWinMovieOptionsDlg* dialog)
                                     {
                                         using Logic = GMovieOptionsDlg;
                                         EXPECT_EQ(TextOf(dialog, Logic::kSpeedID), L"1");
                                         EXPECT_TRUE(ButtonOf(dialog, Logic::kFirstPointZeroID)->isHidden());
                                         Type(dialog, Logic::kSpeedID, c.speed);
                                         if (c.override)
                                         {
                                             // The override has to be switched on before the rate
                                             // is entered, because that is what enables the edit.
                                             Click(dialog, Logic::kOverrideID);
                                             EXPECT_TRUE(EditOf(dialog, Logic::kFrameRateID)->isEnabled());
                                             EditOf(dialog, Logic::kFrameRateID)->setText(c.rate);
                                         }
                                         Click(dialog, 1);
                                         open = dialog->isVisible();
                                     });
        EXPECT_EQ(ok, c.message == nullptr);
        EXPECT_EQ(open, c.message != nullptr);
        EXPECT_EQ(boxes.Texts(),
                  c.message ? std::vector<std::wstring>{Str(c.message)} : std::vector<std::wstring>{});
        if (ok)
        {
            EXPECT_EQ(record.replaySpeed, c.speed.toDouble());
            EXPECT_EQ(record.overrideOn, c.override);
            if (c.override)
            {
                // Only one case with the override is accepted, the one with 12, so the number can
                // stand here as it is.
                EXPECT_EQ(record.frameRate, 12.0);
            }
            // The strip was not touched, so OK must store the state 2 for it.
            EXPECT_EQ(record.topStripState, 2);
        }
        else
        {
            // Refused: the record is as it was.
            EXPECT_EQ(record.replaySpeed, 1.0);
        }
    }
}

TEST_F(PageObjectOptions, SwitchingTheOverrideOffShowsTheMovieOwnRate)
{
    SMovieOptions record;
    record.overrideOn = true;
    record.frameRate = 15;
    // The movie's own rate of 29.97 is kept apart from the override of 15, so the text in the edit
    // shows which of the two the dialog is using.
    record.naturalFrameRate = 29.97;
    record.topStripState = 1;
    const bool ok =
        Run<CWinMovieOptionsDlg>(&GDialogs::DoMovieOptionsDlg, &record,
                                 [](CWinMovieOptionsDlg* dialog)
                                 {
                                     using Logic = GMovieOptionsDlg;
                                     // Rates are shown with two decimal places, so 15 reads 15.00.
                                     EXPECT_EQ(TextOf(dialog, Logic::kFrameRateID), L"15.00");
                                     EXPECT_TRUE(ButtonOf(dialog, Logic::kTimeControlID)->isChecked());
                                     Click(dialog, Logic::kOverrideID);
                                     EXPECT_EQ(TextOf(dialog, Logic::kFrameRateID), L"29.97");
                                     EXPECT_FALSE(EditOf(dialog, Logic::kFrameRateID)->isEnabled());
                                     Click(dialog, 1);
                                 });
    EXPECT_TRUE(ok);
    EXPECT_FALSE(record.overrideOn);
    // The edit shows 29.97 when OK is clicked, but the record keeps 15. With the override off the
    // displayed rate is only information and must not replace the stored one.
    EXPECT_EQ(record.frameRate, 15);
    EXPECT_EQ(record.topStripState, 1);
}

TEST_F(PageObjectOptions, CancelAfterBrowsingLeavesTheRecordAsItWas)
{
    std::vector<std::wstring> filters;
    // The answerer takes the place of the file dialog: it notes the filter it was asked with and
    // returns true, as if the user had picked this path. It refers to the local list of filters,
    // so it must not be called after this test; the fixture's destructor takes it out.
    CWinFileDialogs::SetAnswerer(
        [&](const CWinFileDialogs::Request& request, std::wstring* chosen)
        {
            filters.push_back(request.filter);
            *chosen = L"/media/new-file";
            return true;
        });
    for (const bool ok : {false, true})
    {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        SMovieOptions movie;
        // The old path is marked as not valid, so the name opens empty although the record holds a
        // path. Browsing fills it in at once, but both the path and the mark reach the record only
        // with OK.
        movie.fileValid = false;
        movie.filePath = L"/media/old.mov";
        const bool movieOK = Run<CWinMovieOptionsDlg>(
            &GDialogs::DoMovieOptionsDlg, &movie,
            [&](CWinMovieOptionsDlg* dialog)
            {
                EXPECT_EQ(TextOf(dialog, GMovieOptionsDlg::kFileNameID), L"");
                Click(dialog, GMovieOptionsDlg::kBrowseID);
                EXPECT_EQ(TextOf(dialog, GMovieOptionsDlg::kFileNameID), L"/media/new-file");
                // Without this click Run cancels the dialog, which makes the Cancel pass.
                if (ok)
                    Click(dialog, 1);
            });
        EXPECT_EQ(movieOK, ok);
        EXPECT_EQ(movie.fileValid, ok);
        EXPECT_EQ(movie.filePath, ok ? L"/media/new-file" : L"/media/old.mov");

        SPictureOptions picture;
        picture.filePath = L"/media/old.png";
        const bool pictureOK = Run<CWinPictureOptionsDlg>(&GDialogs::DoPictureOptionsDlg, &picture,
                                                          [&](CWinPictureOptionsDlg* dialog)
                                                          {
                                                              Click(dialog, GPictureOptionsDlg::kBrowseID);
                                                              if (ok)
                                                                  Click(dialog, 1);
                                                          });
        EXPECT_EQ(pictureOK, ok);
        EXPECT_EQ(picture.filePath, ok ? L"/media/new-file" : L"/media/old.png");
    }
    // Each of the two passes browses for a movie and then for a picture, which gives four requests
    // in this order. A request with the other dialog's filter would show here.
    EXPECT_EQ(filters,
              (std::vector<std::wstring>{Str(L"ZUZI_MOVIE_FILE_FILTER"), Str(L"ZUZI_IMAGE_FILE_FILTER"),
                                         Str(L"ZUZI_MOVIE_FILE_FILTER"), Str(L"ZUZI_IMAGE_FILE_FILTER")}));
}

// --- Screenshots (page-object-options-*.png beside the build's programs) ---

TEST_F(PageObjectOptions, ScreenshotsOfTheDialogs)
{
    AddRun({{L"Temperature", L"°C"}});
    const std::vector<std::wstring> names = mBrain.GetDataWorld()->GetQualifiedColumnNames();
    const auto save = [](QWidget* dialog, const char* name)
    {
        // Pending layout and paint events are handled first, so the picture shows the finished
        // dialog.
        QApplication::processEvents();
        const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
        const QString file = QStringLiteral("page-object-options-%1.png").arg(QLatin1String(name));
        // When the environment variable is unset or empty the pictures go to the temporary folder;
        // otherwise they go to the folder above the one it names. save() returns false when the
        // file cannot be written, and the test then fails.
        EXPECT_TRUE(dialog->grab().save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(file)
                                                      : QDir(bin).filePath("../" + file)));
    };
    SGUIDigitalMeterDlgOptions meter = GUIDigitalMeter::GetDefaultOptions();
    meter.columnNames = names;
    meter.columnGiven = true;
    meter.chosenName = names.at(0);
    // The actions in this test only take the picture. Run then cancels each dialog, so no OK
    // checks an entry and the answer is not used.
    Run<CWinDigitalMeterOptionsDlg>(&GDialogs::DoDigitalMeterOptionsDlg, &meter,
                                    [&](CWinDigitalMeterOptionsDlg* dialog)
                                    { save(dialog, "digital-meter"); });
    SGUIGaugeDlgOptions gauge = GaugeRecord(false, 0, 100);
    gauge.columnNames = names;
    Run<CWinGaugeOptionsDlg>(&GDialogs::DoGaugeOptionsDlg, &gauge,
                             [&](CWinGaugeOptionsDlg* dialog) { save(dialog, "gauge"); });
    SGUIThermometerDlgOptions thermometer;
    // The flags for the column and its units are raised so that the picture shows a chosen column.
    // The ends are left as a new record has them.
    thermometer.columnNames = names;
    thermometer.columnGiven = true;
    thermometer.chosenName = names.at(0);
    thermometer.columnUnitsGiven = true;
    thermometer.columnUnits = L"°C";
    thermometer.secondAxisUnitsGiven = true;
    Run<CWinThermometerOptionsDlg>(&GDialogs::DoThermometerOptionsDlg, &thermometer,
                                   [&](CWinThermometerOptionsDlg* dialog) { save(dialog, "thermometer"); });
    SGUITextDlgOptions text;
    Run<CWinTextOptionsDlg>(&GDialogs::DoTextOptionsDlg, &text,
                            [&](CWinTextOptionsDlg* dialog) { save(dialog, "text"); });
    SGUITextAnnotationDlgOptions annotation;
    Run<CWinTextAnnotOptionsDlg>(&GDialogs::DoTextAnnotationOptionsDlg, &annotation,
                                 [&](CWinTextAnnotOptionsDlg* dialog) { save(dialog, "text-annotation"); });
    // The record lists no columns of its own. The question about a table without columns belongs
    // to OK, which is not clicked here.
    SGUITableDlgOptions table;
    Run<CWinTableOptionsDlg>(&GDialogs::DoTableOptionsDlg, &table,
                             [&](CWinTableOptionsDlg* dialog) { save(dialog, "table"); });
    SGUIOvalAndRectDlgOptions shape;
    shape.isRectangle = true;
    Run<CWinOvalAndRectOptionsDlg>(&GDialogs::DoOvalAndRectOptionsDlg, &shape,
                                   [&](CWinOvalAndRectOptionsDlg* dialog) { save(dialog, "rectangle"); });
    SPictureOptions picture;
    picture.filePath = L"/home/student/Pictures/gel.png";
    Run<CWinPictureOptionsDlg>(&GDialogs::DoPictureOptionsDlg, &picture,
                               [&](CWinPictureOptionsDlg* dialog) { save(dialog, "picture"); });
    SMovieOptions movie;
    // A movie whose file is not marked valid opens with an empty file name, so the mark is needed
    // for the path to show in the picture.
    movie.fileValid = true;
    movie.filePath = L"/home/student/Videos/cart.mov";
    Run<CWinMovieOptionsDlg>(&GDialogs::DoMovieOptionsDlg, &movie,
                             [&](CWinMovieOptionsDlg* dialog) { save(dialog, "movie"); });
}
} // namespace
