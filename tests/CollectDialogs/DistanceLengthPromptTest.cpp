// The photogate's distance or length prompt, run by its factory and used as
// a person does: which preset it starts on, what may be edited, how the
// units popup converts, and what OK takes or refuses.
#include "BrainFixture.h"
#include "DialogDoubles.h"
#include "ModalDialogs.h"

#include "CWinDialogTemplate.h"
#include "CWinHelpViewer.h"
#include "CWinSmartDialog.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GSetDistanceLengthDlg.h"
#include "GTextUtils.h"
#include "SSetDistanceLengthDlgData.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <iomanip>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Dlg = GSetDistanceLengthDlg;

// Runs the modal prompt through GDialogs::DoSetDistanceLengthDlg and works its controls from
// inside a callback. Each test fills a record, hands WhenModalShows the callback, and then calls
// the factory, which does not return until the callback has closed the dialog, so the callback has
// to be set first. Checks inside the callback look at the controls while the dialog is open;
// checks after the factory call look at its answer and at the record. The helpers reach controls
// by id and send the signals that Qt keeps for real user input.
std::wstring Str(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

QWidget* Control(QWidget* dialog, int id)
{
    return CWinDialogTemplate::FindControl(dialog, id);
}

bool Enabled(QWidget* dialog, int id)
{
    // Starts as false, so a control whose state is not reported counts as disabled.
    bool enabled = false;
    GDialogs::OSIsControlEnabled(dialog, id, &enabled);
    return enabled;
}

// isHidden looks at the control's own hidden state, so the answer does not depend on whether its
// parents are on screen. A control that is not found counts as not shown.
bool Shown(QWidget* dialog, int id)
{
    QWidget* control = Control(dialog, id);
    return control && !control->isHidden();
}

std::wstring TextOf(QWidget* dialog, int id)
{
    std::wstring text;
    GDialogs::OSGetControlText(dialog, id, &text);
    return text;
}

// The assertion leaves this function, not the test that called it. QAbstractButton::click does
// nothing on a disabled button, so clicking a disabled OK leaves the dialog open.
void Click(QWidget* dialog, int id)
{
    auto* button = qobject_cast<QAbstractButton*>(Control(dialog, id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

// Replaces the whole text of a one-line or a rich edit; any other control, or none, fails the
// test.
void Type(QWidget* dialog, int id, const std::wstring& text)
{
    QWidget* control = Control(dialog, id);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
    {
        // QLineEdit::setText sends textChanged but not textEdited, which Qt keeps for user edits.
        // The signal is therefore sent by hand, after the text is in place, so that a handler
        // reads the new text.
        edit->setText(QString::fromStdWString(text));
        Q_EMIT edit->textEdited(edit->text());
    }
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
        rich->setPlainText(QString::fromStdWString(text));
    else
        ADD_FAILURE() << "no edit " << id;
}

// Typed one character after another, as the user does.
void TypeEach(QWidget* dialog, int id, const std::wstring& text)
{
    // The count runs from 0 through the full length, so "cm" is entered as "", "c" and "cm". The
    // dialog thus sees an empty text and every partial unit name before the final one.
    for (std::size_t n = 0; n <= text.size(); ++n)
        Type(dialog, id, text.substr(0, n));
}

void Choose(QWidget* dialog, int id, int index)
{
    auto* combo = qobject_cast<QComboBox*>(Control(dialog, id));
    ASSERT_NE(combo, nullptr) << id;
    // Setting the index does not send activated, the signal for a user's choice, so it is sent by
    // hand. The index comes first so that a handler asking the combo box finds the new entry.
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

int Chosen(QWidget* dialog, int id)
{
    // No list position is -1, so a selection that was not reported cannot pass for the first
    // entry.
    int index = -1;
    GDialogs::OSGetCurSel(dialog, id, &index, true);
    return index;
}

// Expected texts are built with this one conversion, so they follow the user's number format
// instead of a fixed decimal point.
std::wstring Shown4(double value)
{
    return GTextUtils::ConvertNumberToPrecisionString(value, 4, true);
}

// Number(Shown4(x)) gives the value left after x has been rounded for display and read back, which
// is what OK is expected to store.
double Number(const std::wstring& text)
{
    return GTextUtils::ConvertStringToNumber(text);
}

// Meters in one foot. Feet are meters divided by this, so 0.3048 m is 1 ft, and feet become meters
// by multiplying.
constexpr double kFoot = 0.3048;

// Every digit of the value, with the user's decimal point.
std::wstring Exact(double value)
{
    // The classic locale writes a plain point and no digit grouping whatever the global locale is.
    // Seventeen significant digits are enough to read the same double back.
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << std::setprecision(17) << value;
    std::wstring text = GTextUtils::ConvertNarrowToWide(stream.str());
    // Formats 0.5 and takes its second character: "0.5" gives a point and "0,5" a comma. This
    // needs the leading zero; at() throws if the text is shorter than two characters.
    const wchar_t point = GTextUtils::ConvertNumberToString(0.5, 3, 0, false).at(1);
    std::replace(text.begin(), text.end(), L'.', point);
    return text;
}

// Members are destroyed in reverse order, so the opener goes before mOpened, the list its callback
// writes to. Keep mOpened declared above mOpener.
class DistanceLengthPrompt : public BrainFixture
{
protected:
    ScopedUserInterface mUserInterface{true};
    std::vector<std::wstring> mOpened;
    ScopedDialogDouble<void, const std::wstring&> mOpener{
        &GDialogs::OSOpenURL, [this](const std::wstring& address) { mOpened.push_back(address); }};

    // The body runs before the members are destroyed, so the help viewer closes while the user
    // interface setting and the opener double are still in force. A test that showed no help may
    // have no viewer.
    ~DistanceLengthPrompt() override
    {
        if (CWinHelpViewer* viewer = CWinHelpViewer::GetViewer())
            viewer->close();
        // Widgets released with deleteLater wait for an event loop. Sending those events here, for
        // all receivers, destroys them now instead of leaving them for the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The motion-timing record as the photogate fills it: the string table's
    // presets through the user-defined entry.
    static SSetDistanceLengthDlgData Motion(double distance, const std::wstring& units)
    {
        SSetDistanceLengthDlgData data;
        data.sensorName = L"Motion Timing";
        data.calibrationIDName = Str(L"ZUZI_PHOTOGATE_CALIB_MOTION_ID");
        // The presets are read by position, so the picket fence entry, the other presets and the
        // user-defined entry must stay next to each other in the string table. The loop includes
        // the last index, which makes user-defined the last choice; the tests find it at count() -
        // 1.
        const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_QPG_MENU_HALVORN_PICKET_FENCE");
        const unsigned last = GTextUtils::GetStringIndexByKey(L"ZUZI_QPG_MENU_USER_DEFINED");
        for (unsigned index = first; index <= last; ++index)
            data.choices.push_back(GTextUtils::GetStringByIndex(index));
        data.distance = distance;
        data.units = units;
        return data;
    }
    // A record with a single choice, for which the dialog shows a fixed label in place of the
    // preset list.
    static SSetDistanceLengthDlgData Single(const wchar_t* idKey, const wchar_t* choiceKey, double distance,
                                            const std::wstring& units)
    {
        SSetDistanceLengthDlgData data;
        data.sensorName = L"Gate";
        data.calibrationIDName = Str(idKey);
        data.choices = {Str(choiceKey)};
        data.distance = distance;
        data.units = units;
        return data;
    }
    // The first preset's name and its value in meters, from the string table.
    static std::pair<std::wstring, double> FirstPreset()
    {
        const std::wstring entry = Str(L"ZUZI_QPG_MENU_HALVORN_PICKET_FENCE");
        const std::wstring separator = Str(L"ZUZI_SPECIAL_QPG_CHAR");
        // An entry is the name, the separator and then the value in meters, so the name ends where
        // the separator starts and the number begins after its full length. EXPECT is used because
        // ASSERT cannot be used in a function that returns a value.
        const std::size_t at = entry.find(separator);
        EXPECT_NE(std::wstring::npos, at);
        double value = 0.0;
        EXPECT_TRUE(GTextUtils::ParseNumberText(entry.substr(at + separator.size()), &value));
        return {entry.substr(0, at), value};
    }
};

// Near a preset (within 0.00019 m) the preset is chosen and only its units
// can be changed; OK takes the value shown and the popup's units.
TEST_F(DistanceLengthPrompt, ADistanceAtAPresetChoosesItAndLocksTheValue)
{
    const auto [name, meters] = FirstPreset();
    // 0.00015 lies inside the 0.00019 tolerance, so the distance is off the preset yet still has
    // to select it.
    SSetDistanceLengthDlgData data = Motion(meters + 0.00015, Str(L"ZUZI_SENSORMAP_UNITS_METERS"));
    // The name is copied under its own name because C++17 does not let a lambda capture a
    // structured binding by reference through the default capture.
    WhenModalShows(
        [&, name = name](QWidget* dialog)
        {
            EXPECT_EQ(L"Set Distance or Length", dialog->windowTitle().toStdWString());
            EXPECT_EQ(L"Motion Timing", TextOf(dialog, Dlg::kSensorNameID));
            EXPECT_EQ(0, Chosen(dialog, Dlg::kCalibrationID));
            EXPECT_EQ(name, TextOf(dialog, Dlg::kCalibrationID));
            EXPECT_TRUE(Shown(dialog, Dlg::kCalibrationID));
            EXPECT_FALSE(Shown(dialog, Dlg::kChoiceLabelID));
            EXPECT_FALSE(Enabled(dialog, Dlg::kValueID));
            EXPECT_TRUE(Shown(dialog, Dlg::kUnitsPopupID));
            EXPECT_FALSE(Shown(dialog, Dlg::kUnitsTextID));
            EXPECT_FALSE(Shown(dialog, Dlg::kSymbolButtonID));
            // The units popup holds meters at index 0 and feet at index 1; the tests below rely on
            // that order.
            EXPECT_EQ(0, Chosen(dialog, Dlg::kUnitsPopupID));
            EXPECT_TRUE(Enabled(dialog, CWinSmartDialog::kIDOK));
            Click(dialog, CWinSmartDialog::kIDOK);
        });
    EXPECT_TRUE(GDialogs::DoSetDistanceLengthDlg(&data));
    // The expected distance comes from the one given, rounded as the field shows it, and not from
    // the preset's own value.
    EXPECT_EQ(Number(Shown4(meters + 0.00015)), data.distance);
    EXPECT_EQ(Str(L"ZUZI_SENSORMAP_UNITS_METERS"), data.units);
}

// A distance of no preset is the user's own: editable, with typed units.
TEST_F(DistanceLengthPrompt, ADistanceOfNoPresetIsUserDefinedWithTypedUnits)
{
    SSetDistanceLengthDlgData data = Motion(0.123, Str(L"ZUZI_SENSORMAP_UNITS_METERS"));
    WhenModalShows(
        [&](QWidget* dialog)
        {
            auto* presets = qobject_cast<QComboBox*>(Control(dialog, Dlg::kCalibrationID));
            ASSERT_NE(presets, nullptr);
            // User-defined is the last entry because Motion fills the choices up to and including
            // it.
            EXPECT_EQ(presets->count() - 1, Chosen(dialog, Dlg::kCalibrationID));
            EXPECT_EQ(Str(L"ZUZI_QPG_MENU_USER_DEFINED"), TextOf(dialog, Dlg::kCalibrationID));
            EXPECT_EQ(Shown4(0.123), TextOf(dialog, Dlg::kValueID));
            EXPECT_TRUE(Enabled(dialog, Dlg::kValueID));
            EXPECT_TRUE(Shown(dialog, Dlg::kUnitsTextID));
            EXPECT_TRUE(Shown(dialog, Dlg::kSymbolButtonID));
            EXPECT_FALSE(Shown(dialog, Dlg::kUnitsPopupID));
            EXPECT_EQ(Str(L"ZUZI_SENSORMAP_UNITS_METERS"), TextOf(dialog, Dlg::kUnitsTextID));
            Type(dialog, Dlg::kValueID, Shown4(0.25));
            // The units pass through an empty text on the way to "cm". That must not disturb the
            // prompt, since units are judged when OK is clicked.
            TypeEach(dialog, Dlg::kUnitsTextID, L"cm");
            Click(dialog, CWinSmartDialog::kIDOK);
        });
    EXPECT_TRUE(GDialogs::DoSetDistanceLengthDlg(&data));
    EXPECT_EQ(Number(Shown4(0.25)), data.distance);
    EXPECT_EQ(L"cm", data.units);
}

// In feet the presets are shown in feet; choosing meters converts the value
// and the record's units.
TEST_F(DistanceLengthPrompt, SwitchingAPresetFromFeetToMetersConvertsTheValue)
{
    const double meters = FirstPreset().second;
    // The preset is in meters and the record in feet, so it has to be recognized after conversion.
    SSetDistanceLengthDlgData data = Motion(meters / kFoot, Str(L"ZUZI_SENSORMAP_UNITS_FEET"));
    std::wstring shownInFeet;
    WhenModalShows(
        [&](QWidget* dialog)
        {
            EXPECT_EQ(0, Chosen(dialog, Dlg::kCalibrationID));
            EXPECT_EQ(1, Chosen(dialog, Dlg::kUnitsPopupID));
            shownInFeet = TextOf(dialog, Dlg::kValueID);
            Choose(dialog, Dlg::kUnitsPopupID, 0);
            // The conversion starts from the rounded number on screen, not from the record: 0.5
            // shown in feet becomes 0.5 * 0.3048 = 0.1524 in meters.
            EXPECT_EQ(Shown4(Number(shownInFeet) * kFoot), TextOf(dialog, Dlg::kValueID));
            // The record's units change as soon as the popup does, before OK is clicked.
            EXPECT_EQ(Str(L"ZUZI_SENSORMAP_UNITS_METERS"), data.units);
            // Another preset is then shown in meters too.
            Choose(dialog, Dlg::kCalibrationID, 1);
            EXPECT_EQ(0, Chosen(dialog, Dlg::kUnitsPopupID));
            Choose(dialog, Dlg::kCalibrationID, 0);
            Click(dialog, CWinSmartDialog::kIDOK);
        });
    EXPECT_TRUE(GDialogs::DoSetDistanceLengthDlg(&data));
    EXPECT_EQ(Shown4(meters / kFoot), shownInFeet);
    // The distance has been rounded for display on the way, so it is compared within 0.0001 and
    // not exactly.
    EXPECT_NEAR(meters, data.distance, 0.0001);
    EXPECT_EQ(Str(L"ZUZI_SENSORMAP_UNITS_METERS"), data.units);
}

// Between user-defined and presets the values keep their units: the
// user-defined value in feet is the distance given, and presets chosen after
// typing feet are shown in feet.
TEST_F(DistanceLengthPrompt, ValuesKeepTheirUnitsBetweenPresetsAndTheUsersOwn)
{
    const double meters = FirstPreset().second;
    SSetDistanceLengthDlgData data = Motion(meters / kFoot, Str(L"ZUZI_SENSORMAP_UNITS_FEET"));
    WhenModalShows(
        [&](QWidget* dialog)
        {
            auto* presets = qobject_cast<QComboBox*>(Control(dialog, Dlg::kCalibrationID));
            ASSERT_NE(presets, nullptr);
            Choose(dialog, Dlg::kCalibrationID, presets->count() - 1);
            EXPECT_EQ(Shown4(meters / kFoot), TextOf(dialog, Dlg::kValueID));
            EXPECT_EQ(Str(L"ZUZI_SENSORMAP_UNITS_FEET"), TextOf(dialog, Dlg::kUnitsTextID));
            // The units typed for the user's own value decide the popup's unit once a preset is
            // chosen again, here meters and further down feet.
            TypeEach(dialog, Dlg::kUnitsTextID, Str(L"ZUZI_SENSORMAP_UNITS_METERS"));
            Choose(dialog, Dlg::kCalibrationID, 0);
            EXPECT_EQ(Shown4(meters), TextOf(dialog, Dlg::kValueID));
            EXPECT_EQ(0, Chosen(dialog, Dlg::kUnitsPopupID));
            Choose(dialog, Dlg::kCalibrationID, presets->count() - 1);
            TypeEach(dialog, Dlg::kUnitsTextID, Str(L"ZUZI_SENSORMAP_UNITS_FEET"));
            Choose(dialog, Dlg::kCalibrationID, 0);
            EXPECT_EQ(Shown4(meters / kFoot), TextOf(dialog, Dlg::kValueID));
            EXPECT_EQ(1, Chosen(dialog, Dlg::kUnitsPopupID));
            Click(dialog, CWinSmartDialog::kIDOK);
        });
    EXPECT_TRUE(GDialogs::DoSetDistanceLengthDlg(&data));
    EXPECT_NEAR(meters / kFoot, data.distance, 0.0001);
    EXPECT_EQ(Str(L"ZUZI_SENSORMAP_UNITS_FEET"), data.units);
}

// A gate's length: the quantity's label in place of the presets, the value
// and typed units; empty units are refused with a message and the dialog
// stays open; Help opens the dialog's topic.
TEST_F(DistanceLengthPrompt, EmptyTypedUnitsAreRefusedWithAMessage)
{
    SSetDistanceLengthDlgData data = Single(L"ZUZI_PHOTOGATE_CALIB_GATE_ID", L"ZUZI_QPG_MENU_LENGTH", 0.1,
                                            Str(L"ZUZI_SENSORMAP_UNITS_METERS"));
    ScopedMessageBoxLog boxes;
    bool stayedOpen = false;
    WhenModalShows(
        [&](QWidget* dialog)
        {
            EXPECT_TRUE(Shown(dialog, Dlg::kChoiceLabelID));
            EXPECT_FALSE(Shown(dialog, Dlg::kCalibrationID));
            EXPECT_EQ(Str(L"ZUZI_QPG_MENU_LENGTH") + L":", TextOf(dialog, Dlg::kChoiceLabelID));
            EXPECT_TRUE(Enabled(dialog, Dlg::kValueID));
            EXPECT_TRUE(Shown(dialog, Dlg::kUnitsTextID));
            // Help is clicked while the prompt is open; which page it opened is checked after the
            // prompt has closed.
            Click(dialog, CWinSmartDialog::kHelpButtonID);
            Type(dialog, Dlg::kUnitsTextID, L"");
            Click(dialog, CWinSmartDialog::kIDOK);
            // Noted between the two OK clicks, because the second one closes the dialog. Without
            // the units typed in between, the modal call would not return.
            stayedOpen = dialog->isVisible();
            Type(dialog, Dlg::kUnitsTextID, L"in");
            Click(dialog, CWinSmartDialog::kIDOK);
        });
    EXPECT_TRUE(GDialogs::DoSetDistanceLengthDlg(&data));
    EXPECT_TRUE(stayedOpen);
    // Comparing the whole list also proves that the second OK brought up no further message.
    EXPECT_EQ(std::vector<std::wstring>{Str(L"ZUZI_SET_DISTANCE_OR_LENGTH_UNITS_ERROR")}, boxes.Texts());
    EXPECT_EQ(L"in", data.units);
    EXPECT_EQ(0.1, data.distance);
    CWinHelpViewer* viewer = CWinHelpViewer::GetViewer();
    // Help may appear in the built-in viewer or be handed to the URL opener, which the fixture
    // replaces. A visible viewer is asked first, then the last address opened; with neither, the
    // text is empty and the search below fails.
    const std::wstring help =
        viewer && viewer->isVisible() ? viewer->GetPagePath() : (mOpened.empty() ? L"" : mOpened.back());
    EXPECT_NE(std::wstring::npos, help.find(GHelp::GetTopicPageName(Dlg::kHelpTopic)));
}

// The symbol menu's entry goes into the typed units at the caret, as if
// typed.
TEST_F(DistanceLengthPrompt, ASymbolFromTheMenuGoesIntoTheTypedUnits)
{
    SSetDistanceLengthDlgData data =
        Single(L"ZUZI_PHOTOGATE_CALIB_PULSE_ID", L"ZUZI_QPG_MENU_DISTANCE_BETWEEN_GATES", 0.2, L"c");
    WhenModalShows(
        [&](QWidget* dialog)
        {
            auto* window = dynamic_cast<CWinSmartDialog*>(dialog);
            ASSERT_NE(window, nullptr);
            // An empty selection at position 0 puts the caret before the "c", so the symbol must
            // come first in the result.
            GDialogs::OSSetEditSelection(dialog, Dlg::kUnitsTextID, 0, 0);
            // The command goes straight to the window without opening a menu. The units in the
            // record are expected to have changed already when it returns, before OK.
            window->OnCommand(4345);
            EXPECT_EQ(Str(L"ZUZI_INSERT_SYMBOL01") + L"c", data.units);
            Click(dialog, CWinSmartDialog::kIDOK);
        });
    EXPECT_TRUE(GDialogs::DoSetDistanceLengthDlg(&data));
    EXPECT_EQ(Str(L"ZUZI_INSERT_SYMBOL01") + L"c", data.units);
}

// A value typed by the user that is a preset's is taken after a word that
// the preset could have been chosen.
TEST_F(DistanceLengthPrompt, AUserDefinedValueEqualToAPresetIsTakenAfterANote)
{
    const double meters = FirstPreset().second;
    for (const wchar_t* unitsKey : {L"ZUZI_SENSORMAP_UNITS_METERS", L"ZUZI_SENSORMAP_UNITS_FEET"})
    {
        // Wrapping one side in std::wstring compares the characters; two bare pointers would
        // compare addresses.
        const double preset =
            unitsKey == std::wstring(L"ZUZI_SENSORMAP_UNITS_FEET") ? meters / kFoot : meters;
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(unitsKey));
        SSetDistanceLengthDlgData data = Motion(0.3, Str(unitsKey));
        ScopedMessageBoxLog boxes;
        WhenModalShows(
            [&](QWidget* dialog)
            {
                // All digits are typed because the four-digit form could round a preset in feet
                // away from its true value, and the result is held to 1e-9.
                Type(dialog, Dlg::kValueID, Exact(preset));
                Click(dialog, CWinSmartDialog::kIDOK);
            });
        EXPECT_TRUE(GDialogs::DoSetDistanceLengthDlg(&data));
        // One message and one OK click: the note informs the user and does not keep the prompt
        // open.
        EXPECT_EQ(std::vector<std::wstring>{Str(L"ZUZI_PHOTOGATE_DISTANCE_INFO")}, boxes.Texts());
        EXPECT_NEAR(preset, data.distance, 1e-9);
        EXPECT_EQ(Str(unitsKey), data.units);
    }
}

// What OK offers and takes, for each kind of value typed; Cancel answers
// false.
TEST_F(DistanceLengthPrompt, OnlyAFiniteValueAboveZeroIsTaken)
{
    struct SCase
    {
        std::wstring typed;
        bool accepted;
    };
    // 1e999 is beyond the largest double, about 1.8e308, so it stands for a number that overflows.
    // Values with a fraction go through Shown4 to carry the user's decimal point.
    const SCase cases[] = {
        {Shown4(0.5), true}, {L"0", false}, {Shown4(-0.2), false}, {L"far", false}, {L"1e999", false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(c.typed));
        SSetDistanceLengthDlgData data =
            Single(L"ZUZI_PHOTOGATE_CALIB_PULSE_ID", L"ZUZI_QPG_MENU_DISTANCE_BETWEEN_GATES", 0.2, L"m");
        bool okEnabled = false;
        WhenModalShows(
            [&](QWidget* dialog)
            {
                Type(dialog, Dlg::kValueID, c.typed);
                // Read before the click, while the dialog still reflects the typed value.
                okEnabled = Enabled(dialog, CWinSmartDialog::kIDOK);
                Click(dialog, CWinSmartDialog::kIDOK);
                // A refused value leaves the prompt open, and it has to be cancelled or the
                // factory would never return.
                if (dialog->isVisible())
                    Click(dialog, CWinSmartDialog::kIDCancel);
            });
        EXPECT_EQ(c.accepted, GDialogs::DoSetDistanceLengthDlg(&data));
        EXPECT_EQ(c.accepted, okEnabled);
        // A refused value must leave the starting 0.2 in the record. 0.5 is exact in binary, so it
        // can be compared without a tolerance.
        EXPECT_EQ(c.accepted ? 0.5 : 0.2, data.distance);
    }
    // Without a record the factory answers false; no callback is set, since no dialog is expected.
    EXPECT_FALSE(GDialogs::DoSetDistanceLengthDlg(nullptr));
}
} // namespace
