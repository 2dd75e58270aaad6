// The one-value prompts of the channel menus (count interval, air
// temperature, motion detector offset), each run by its factory and typed
// into as a user does: what enables OK, what OK takes and what Cancel
// leaves.
#include "BrainFixture.h"
#include "DialogDoubles.h"
#include "ModalDialogs.h"

#include "CWinDialogTemplate.h"
#include "CWinHelpViewer.h"
#include "CWinSmartDialog.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GSetOffsetDlg.h"
#include "GSetRadiationIntervalDlg.h"
#include "GSetTemperatureDlg.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "SSetValueDlgData.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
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
    bool enabled = false;
    GDialogs::OSIsControlEnabled(dialog, id, &enabled);
    return enabled;
}

std::wstring TextOf(QWidget* dialog, int id)
{
    std::wstring text;
    GDialogs::OSGetControlText(dialog, id, &text);
    return text;
}

void Click(QWidget* dialog, int id)
{
    auto* button = qobject_cast<QAbstractButton*>(Control(dialog, id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

void Type(QWidget* dialog, int id, const std::wstring& text)
{
    auto* edit = qobject_cast<QLineEdit*>(Control(dialog, id));
    ASSERT_NE(edit, nullptr) << id;
    edit->setText(QString::fromStdWString(text));
    Q_EMIT edit->textEdited(edit->text());
}

void Choose(QWidget* dialog, int id, int index)
{
    auto* combo = qobject_cast<QComboBox*>(Control(dialog, id));
    ASSERT_NE(combo, nullptr) << id;
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

// A number as the user types it, with the user's decimal point.
std::wstring Typed(double value)
{
    return GTextUtils::ConvertNumberToString(value, 6, 0, false);
}

const std::wstring kNotANumber = L"warm";
const std::wstring kInfinite = L"1e999";

// A typed value, what OK shows and whether OK closed the prompt.
struct SCase
{
    int units;
    std::wstring typed;
    bool okEnabled;
    bool accepted;
};

class SensorValuePrompts : public BrainFixture
{
protected:
    ScopedUserInterface mUserInterface{true};
    std::vector<std::wstring> mOpened;
    ScopedDialogDouble<void, const std::wstring&> mOpener{
        &GDialogs::OSOpenURL, [this](const std::wstring& address) { mOpened.push_back(address); }};

    ~SensorValuePrompts() override
    {
        if (CWinHelpViewer* viewer = CWinHelpViewer::GetViewer())
            viewer->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::wstring HelpShown() const
    {
        CWinHelpViewer* viewer = CWinHelpViewer::GetViewer();
        if (viewer && viewer->isVisible())
            return viewer->GetPagePath();
        return mOpened.empty() ? std::wstring() : mOpened.back();
    }

    // Runs each case on a record starting at (start, startUnits): chooses the
    // case's unit where the prompt has a unit list, types the value, clicks
    // OK, and cancels when OK did not close it. An accepted value is in the
    // record; a refused one leaves the factory's answer false.
    void RunCases(bool (*factory)(SSetValueDlgData*), int valueID, int unitsID, double start, int startUnits,
                  const std::vector<SCase>& cases)
    {
        for (const SCase& c : cases)
        {
            SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(c.typed) + " in unit " + std::to_string(c.units));
            SSetValueDlgData data;
            data.value = start;
            data.units = startUnits;
            bool okEnabled = false;
            WhenModalShows(
                [&](QWidget* dialog)
                {
                    if (unitsID != 0)
                        Choose(dialog, unitsID, c.units);
                    Type(dialog, valueID, c.typed);
                    okEnabled = Enabled(dialog, CWinSmartDialog::kIDOK);
                    Click(dialog, CWinSmartDialog::kIDOK);
                    if (dialog->isVisible())
                        Click(dialog, CWinSmartDialog::kIDCancel);
                });
            EXPECT_EQ(c.accepted, factory(&data));
            EXPECT_EQ(c.okEnabled, okEnabled);
            if (c.accepted)
            {
                EXPECT_EQ(GTextUtils::ConvertStringToNumber(c.typed), data.value);
                EXPECT_EQ(c.units, data.units);
            }
        }
    }
};

TEST_F(SensorValuePrompts, CountIntervalTakesOnlyAFiniteIntervalAboveZero)
{
    SSetValueDlgData data;
    data.value = 2.5;
    data.units = 2;
    WhenModalShows(
        [&](QWidget* dialog)
        {
            EXPECT_EQ(L"Count Interval", dialog->windowTitle().toStdWString());
            EXPECT_EQ(Typed(2.5), TextOf(dialog, GSetRadiationIntervalDlg::kValueID));
            EXPECT_EQ(GTimeUtils::GetTimeUnitStrings(false, true, 0)[2],
                      TextOf(dialog, GSetRadiationIntervalDlg::kUnitsID));
            EXPECT_TRUE(Enabled(dialog, CWinSmartDialog::kIDOK));
            Click(dialog, CWinSmartDialog::kHelpButtonID);
            Click(dialog, CWinSmartDialog::kIDCancel);
        });
    EXPECT_FALSE(GDialogs::DoSetRadiationIntervalDlg(&data));
    EXPECT_NE(std::wstring::npos,
              HelpShown().find(GHelp::GetTopicPageName(GSetRadiationIntervalDlg::kHelpTopic)));

    RunCases(&GDialogs::DoSetRadiationIntervalDlg, GSetRadiationIntervalDlg::kValueID,
             GSetRadiationIntervalDlg::kUnitsID, 10.0, 1,
             {
                 {1, Typed(0.5), true, true},
                 {3, Typed(2), true, true},
                 {0, Typed(0), false, false},
                 {1, Typed(-1), false, false},
                 {1, kNotANumber, false, false},
                 {1, kInfinite, false, false},
             });
}

// A refused interval still leaves the unit chosen in the record.
TEST_F(SensorValuePrompts, CountIntervalKeepsTheChosenUnitWhenRefused)
{
    SSetValueDlgData data;
    data.value = 10.0;
    data.units = 1;
    WhenModalShows(
        [&](QWidget* dialog)
        {
            Choose(dialog, GSetRadiationIntervalDlg::kUnitsID, 3);
            Type(dialog, GSetRadiationIntervalDlg::kValueID, Typed(0));
            // OK is disabled for the user; enabled again, it still asks the logic.
            GDialogs::OSEnableControl(dialog, CWinSmartDialog::kIDOK, true);
            Click(dialog, CWinSmartDialog::kIDOK);
            EXPECT_TRUE(dialog->isVisible());
            Click(dialog, CWinSmartDialog::kIDCancel);
        });
    EXPECT_FALSE(GDialogs::DoSetRadiationIntervalDlg(&data));
    EXPECT_EQ(3, data.units);
}

// The limits lie at whole degrees, just short of absolute zero.
TEST_F(SensorValuePrompts, TemperatureRefusesValuesAtOrBelowTheLimitOfItsUnit)
{
    SSetValueDlgData data;
    data.value = 20.0;
    data.units = 2;
    WhenModalShows(
        [&](QWidget* dialog)
        {
            EXPECT_EQ(Str(L"ZUZI_SENSORMAP_UNITS_KELVIN"), TextOf(dialog, GSetTemperatureDlg::kUnitsID));
            Click(dialog, CWinSmartDialog::kIDCancel);
        });
    EXPECT_FALSE(GDialogs::DoSetTemperatureDlg(&data));

    RunCases(&GDialogs::DoSetTemperatureDlg, GSetTemperatureDlg::kValueID, GSetTemperatureDlg::kUnitsID, 20.0,
             0,
             {
                 {0, Typed(-273), true, false},
                 {0, Typed(-272.9), true, true},
                 {1, Typed(-459), true, false},
                 {1, Typed(-458.9), true, true},
                 {2, Typed(0), true, false},
                 {2, Typed(0.1), true, true},
                 {0, kNotANumber, false, false},
                 {0, kInfinite, false, false},
             });
}

TEST_F(SensorValuePrompts, OffsetTakesAnyFiniteValueInTheSensorsUnits)
{
    for (const int units : {0, 1})
    {
        SSetValueDlgData data;
        data.value = 0.25;
        data.units = units;
        WhenModalShows(
            [&](QWidget* dialog)
            {
                EXPECT_EQ(Str(units == 1 ? L"ZUZI_SENSORMAP_UNITS_METERS" : L"ZUZI_SENSORMAP_UNITS_FEET"),
                          TextOf(dialog, GSetOffsetDlg::kUnitsID));
                Click(dialog, CWinSmartDialog::kIDCancel);
            });
        EXPECT_FALSE(GDialogs::DoSetOffsetDlg(&data));
    }
    RunCases(&GDialogs::DoSetOffsetDlg, GSetOffsetDlg::kValueID, 0, 0.25, 1,
             {
                 {1, Typed(0), true, true},
                 {1, Typed(-1.5), true, true},
                 {1, kNotANumber, false, false},
                 {1, kInfinite, false, false},
             });
}

// Cancel answers false, so the callers keep the value they use, though the
// record may hold what was typed; without user interface each closes with
// OK on the value it was given.
TEST_F(SensorValuePrompts, CancelAnswersFalseAndWithoutAUserTheGivenValueStands)
{
    const std::vector<std::pair<bool (*)(SSetValueDlgData*), int>> prompts = {
        {&GDialogs::DoSetRadiationIntervalDlg, GSetRadiationIntervalDlg::kValueID},
        {&GDialogs::DoSetTemperatureDlg, GSetTemperatureDlg::kValueID},
        {&GDialogs::DoSetOffsetDlg, GSetOffsetDlg::kValueID},
    };
    for (const auto& [factory, valueID] : prompts)
    {
        SSetValueDlgData data;
        data.value = 3.0;
        data.units = 1;
        WhenModalShows(
            [valueID = valueID](QWidget* dialog)
            {
                Type(dialog, valueID, Typed(7));
                Click(dialog, CWinSmartDialog::kIDCancel);
            });
        EXPECT_FALSE(factory(&data)) << valueID;
        EXPECT_FALSE(factory(nullptr));
        ScopedUserInterface noUserInterface(false);
        SSetValueDlgData given;
        given.value = 3.0;
        given.units = 1;
        EXPECT_TRUE(factory(&given)) << valueID;
        EXPECT_EQ(3.0, given.value);
    }
}
} // namespace
