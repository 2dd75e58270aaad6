// The controller's output commands of the channel menus: the analog
// output's settings, its sensor question and its math constants, and the
// digital control units that switch the lines of one interface.
#include "SensorChannelFixture.h"

#include "DialogControls.h"
#include "DialogDoubles.h"
#include "ModalDialogs.h"

#include "CWinAnalogOutDlg.h"
#include "GColumn.h"
#include "GDUDDCUSource.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GMainWindow.h"
#include "GPage.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GUIConstant.h"
#include "SAnalogOutSettings.h"
#include "SDCUSettings.h"
#include "SMathConstant.h"

#include <QDialog>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Points at the running fixture's mLog and is null at other times, so a double that acts outside a
// test records nothing. The source and the window share this one log, which lets a test compare
// the order of their entries.
std::vector<std::string>* sLog = nullptr;

// An interface with an analog output on channel 4; its sends are logged.
class AnalogSource : public ScriptedSource
{
public:
    using ScriptedSource::ScriptedSource;
    bool HasAnalogOutput() override { return true; }
    int GetAnalogOutputChannel() override { return 4; }
    void SendAnalogOutput() override
    {
        // The base class's send is not called; the log entry is the whole effect.
        if (sLog)
            sLog->push_back("send");
    }
};

// A child of the main-window model: what the model hands its windows.
class WindowDouble : public GStdObject
{
public:
    explicit WindowDouble(GStdObject* parent) : GStdObject(69, parent) {}
    int Message(int message, void*) override
    {
        // Other messages reach this object too and are dropped, so the log stays limited to what
        // the order test compares.
        if (message == 280 && sLog)
            sLog->push_back("280");
        return 0;
    }
};

class OutputCommands : public SensorChannelFixture
{
protected:
    // The base fixture is already built here, so Brain() can be used. sLog must be set before any
    // test body drives the source, and AddSource makes the source one the controller can find by
    // its ID.
    OutputCommands()
    {
        sLog = &mLog;
        mSource = new AnalogSource(41, Brain().GetSourceServer());
        Brain().GetSourceServer()->AddSource(mSource);
        mSource->mAnalogOutputChannel = 4;
    }
    // This body runs before mLog and the base fixture are destroyed. Clearing the pointer here
    // keeps a send or message during teardown from writing into a vector that no longer exists.
    ~OutputCommands() override { sLog = nullptr; }

    // Every constant box of the current page.
    std::vector<GUIConstant*> ConstantBoxes()
    {
        std::vector<GUIConstant*> boxes;
        GPage* page = Document().GetCurrentPage();
        // With no current page the list stays empty instead of failing. Boxes come back in the
        // page's child order, which the tests compare, and children of other kinds are skipped.
        for (int i = 0; page && i < page->GetChildCount(); ++i)
            if (auto* box = dynamic_cast<GUIConstant*>(page->GetChildPtrFromIndex(i)))
                boxes.push_back(box);
        return boxes;
    }
    // The key is first turned into the text the constant is named by, so the tests do not depend
    // on the wording. The result says whether the constant exists; a caller that wants its values
    // passes a struct to fill.
    bool Constant(const wchar_t* key, SMathConstant* constant = nullptr)
    {
        SMathConstant found;
        return Document().GetMathConstant(GTextUtils::GetStringByKey(key), constant ? constant : &found);
    }
    // Queries the source server afresh on each call, so a test sees units that were created or
    // deleted since the last one. Pointers from an earlier call may be stale after a run that
    // switches a unit off.
    std::vector<GDUDDCUSource*> Units()
    {
        std::vector<GDUDDCUSource*> units;
        for (GStdObject* child : Brain().GetSourceServer()->GetChildPtrVectorOfType(40))
            units.push_back(dynamic_cast<GDUDDCUSource*>(child));
        return units;
    }
    // The name serves as the short name as well, and the units are empty.
    GColumn* AddColumn(const std::wstring& name)
    {
        return C().FindOrCreateLatestDataSet()->AddNewColumn(name, name, L"", false, true);
    }

    std::vector<std::string> mLog;
    AnalogSource* mSource = nullptr;
};

auto AnswerAnalog(int waveform, bool constants, double frequency = 2.0, double amplitude = 3.0)
{
    return [=](SAnalogOutSettings* settings)
    {
        settings->waveform = waveform;
        settings->createConstant = constants;
        settings->frequency = frequency;
        settings->amplitude = amplitude;
        return true;
    };
}

// One run asking for constants: the amplitude's always, the frequency's
// when the waveform has one.
class AnalogConstants : public OutputCommands, public ::testing::WithParamInterface<int>
{
};

TEST_P(AnalogConstants, TheAnalogOutputMakesTheConstantsItsWaveformUses)
{
    const int waveform = GetParam();
    // Of the values run here, 0 and 1 give false and 6 gives true, so just the last run expects a
    // frequency constant.
    const bool frequency = waveform > 1;
    ScopedDialogDouble dialog(&GDialogs::DoAnalogOutDlg, AnswerAnalog(waveform, true));
    ScopedMessageBoxLog boxes;

    C().UserAnalogOut(mSource->GetID());

    EXPECT_EQ(0u, boxes.Questions()) << "no sensor on the output";
    EXPECT_EQ(waveform, mSource->GetAnalogOutSettings().waveform);
    SMathConstant amplitude;
    ASSERT_TRUE(Constant(L"ZUZI_AMPLITUDE_CONSTANT", &amplitude));
    EXPECT_EQ(3.0, amplitude.value);
    // A newly made amplitude constant steps by 1.0, while the frequency constant in the next test
    // steps by 0.5.
    EXPECT_EQ(1.0, amplitude.increment);
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_AMPLITUDE_CONSTANT_UNITS"), amplitude.units);
    EXPECT_EQ(frequency, Constant(L"ZUZI_FREQUENCY_CONSTANT"));
    std::vector<std::wstring> shown;
    for (GUIConstant* box : ConstantBoxes())
        shown.push_back(box->GetConstantName());
    // The whole lists are compared, so the order counts: the amplitude's box comes before the
    // frequency's, and an extra or repeated box fails the test. For waveform 6 two names are
    // expected, for 0 and 1 one.
    std::vector<std::wstring> expected = {GTextUtils::GetStringByKey(L"ZUZI_AMPLITUDE_CONSTANT")};
    if (frequency)
        expected.push_back(GTextUtils::GetStringByKey(L"ZUZI_FREQUENCY_CONSTANT"));
    EXPECT_EQ(expected, shown);
}

// Off, DC and sine.
INSTANTIATE_TEST_SUITE_P(Waveforms, AnalogConstants, ::testing::Values(0, 1, 6));

// The first run creates both constants with 2.0 and 3.0; the second must find them by name and
// overwrite the values with 5.0 and 1.5.
TEST_F(OutputCommands, ASecondRunUpdatesTheConstantsWithoutASecondBox)
{
    {
        // The inner scope ends this double before the next one is installed, so the two answers
        // never overlap.
        ScopedDialogDouble dialog(&GDialogs::DoAnalogOutDlg, AnswerAnalog(6, true, 2.0, 3.0));
        C().UserAnalogOut(mSource->GetID());
    }
    ScopedDialogDouble dialog(&GDialogs::DoAnalogOutDlg, AnswerAnalog(6, true, 5.0, 1.5));
    C().UserAnalogOut(mSource->GetID());

    // One box for each constant. Four would mean that the second run had added its own pair.
    EXPECT_EQ(2u, ConstantBoxes().size());
    SMathConstant amplitude;
    SMathConstant frequency;
    ASSERT_TRUE(Constant(L"ZUZI_AMPLITUDE_CONSTANT", &amplitude));
    ASSERT_TRUE(Constant(L"ZUZI_FREQUENCY_CONSTANT", &frequency));
    EXPECT_EQ(1.5, amplitude.value);
    // After an update the units are expected to be empty, whereas the constant made by a first run
    // carries the text of the units key.
    EXPECT_EQ(L"", amplitude.units);
    EXPECT_EQ(5.0, frequency.value);
    EXPECT_EQ(0.5, frequency.increment);
    EXPECT_EQ(L"", frequency.units);
}

// The double fills in the settings before it returns false. The test therefore fails if the
// controller stores or sends what the dialog wrote without looking at the returned value.
TEST_F(OutputCommands, CancellingTheAnalogOutputChangesNothing)
{
    ScopedDialogDouble dialog(&GDialogs::DoAnalogOutDlg, [](SAnalogOutSettings* settings)
                              {
                                  settings->waveform = 6;
                                  settings->createConstant = true;
                                  return false;
                              });
    C().UserAnalogOut(mSource->GetID());
    EXPECT_EQ(0, mSource->GetAnalogOutSettings().waveform);
    EXPECT_TRUE(mLog.empty());
    EXPECT_FALSE(Constant(L"ZUZI_AMPLITUDE_CONSTANT"));
}

TEST_F(OutputCommands, TheWindowsHearOfTheOutputBeforeTheInterface)
{
    ASSERT_NE(nullptr, Brain().GetMainWindow());
    auto* window = new WindowDouble(Brain().GetMainWindow());
    // The window has to be a child of the main window before the run, because the notice is passed
    // down to the main window's children.
    Brain().GetMainWindow()->InsertObject(window, 0, true);
    ScopedDialogDouble dialog(&GDialogs::DoAnalogOutDlg, AnswerAnalog(5, false));

    C().UserAnalogOut(mSource->GetID());

    // Comparing the full log checks the order and also that each entry occurs once. A send ahead
    // of the 280 would let the windows learn of the change after the interface had acted on it.
    EXPECT_EQ(std::vector<std::string>({"280", "send"}), mLog);
    EXPECT_FALSE(Constant(L"ZUZI_AMPLITUDE_CONSTANT"));
}

// Each row names the sensor present, the waveform chosen, the user's answers, the number of
// questions expected and the sensor left afterwards. The question needs both a sensor other than
// Voltage10V and a waveform that is not 0: TMP with 0 asks nothing, TMP with 6 asks once. Yes puts
// Voltage10V on the channel and No leaves TMP, yet in both cases the waveform becomes 6.
TEST_F(OutputCommands, AnotherSensorOnTheOutputIsReplacedWhenTheUserAgrees)
{
    const struct
    {
        const wchar_t* present;
        int waveform;
        std::vector<bool> answers;
        size_t questions;
        const wchar_t* after;
    } cases[] = {
        {L"Voltage10V", 6, {}, 0, L"Voltage10V"},
        {L"TMP", 0, {}, 0, L"TMP"},
        {L"TMP", 6, {true}, 1, L"Voltage10V"},
        {L"TMP", 6, {false}, 1, L"TMP"},
    };
    int row = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(row++);
        // The rows share one source, so the sensor left by the row before must go first. Row 0
        // leaves Voltage10V on channel 4, for example, while row 1 has to start with TMP.
        if (SensorOn(mSource, 4))
            C().RemoveSensorFromChannel(mSource->GetID(), 4, true, false);
        ASSERT_TRUE(C().ConnectSensorToChannel(mSource->GetID(), 4, c.present, 0, false));
        ScopedDialogDouble dialog(&GDialogs::DoAnalogOutDlg, AnswerAnalog(c.waveform, false));
        ScopedMessageBoxLog boxes(c.answers);

        C().UserAnalogOut(mSource->GetID());

        EXPECT_EQ(c.questions, boxes.Questions());
        // Rows without a question have no text, and front() on an empty vector is undefined.
        if (c.questions > 0)
        {
            EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_ANALOG_OUT_ENABLE_WITH_NON_10V_SENSOR_WARNING"),
                      boxes.Texts().front());
        }
        // Stops the test here if the channel is empty, since the next line dereferences the
        // sensor.
        ASSERT_NE(nullptr, SensorOn(mSource, 4));
        EXPECT_EQ(c.after, SensorOn(mSource, 4)->GetIDName());
        EXPECT_EQ(c.waveform, mSource->GetAnalogOutSettings().waveform) << "the output is set either way";
    }
}

// The real dialog: a refused frequency keeps it open, the corrected one
// drives the output and makes the constants asked for.
TEST_F(OutputCommands, TheAnalogOutDialogsAnswerDrivesTheOutput)
{
    using namespace DialogControls;
    ScopedMessageBoxLog boxes;
    bool refusedStayedOpen = false;
    // Must be set up before UserAnalogOut, because that call does not return until the modal
    // dialog has closed. The lambda may capture by reference, as the locals outlive the call.
    WhenModalShows(
        [&](QWidget* dialog)
        {
            ASSERT_NE(nullptr, dynamic_cast<CWinAnalogOutDlg*>(dialog));
            Choose(dialog, GAnalogOutDlg::kWaveformID, 6);
            // 200 is above the limit of 166 that the message names, so the first click on control
            // 1 is refused. The 25 typed later is below it and the second click goes through.
            Type(dialog, GAnalogOutDlg::kFrequencyID, L"200");
            Type(dialog, GAnalogOutDlg::kAmplitudeID, L"1.5");
            Click(dialog, GAnalogOutDlg::kCreateParametersID);
            Click(dialog, 1);
            // Visibility has to be read between the two clicks; by the time UserAnalogOut returns
            // the dialog is closed in any case.
            refusedStayedOpen = dialog->isVisible();
            Type(dialog, GAnalogOutDlg::kFrequencyID, L"25");
            Click(dialog, 1);
        });

    C().UserAnalogOut(mSource->GetID());

    EXPECT_TRUE(refusedStayedOpen);
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_NE(std::wstring::npos, boxes.Texts().front().find(L"166")) << "the limit is named";
    const SAnalogOutSettings settings = mSource->GetAnalogOutSettings();
    EXPECT_EQ(6, settings.waveform);
    EXPECT_EQ(25.0, settings.frequency);
    EXPECT_EQ(1.5, settings.amplitude);
    EXPECT_TRUE(settings.createConstant);
    // A single send shows that the refused click drove nothing.
    EXPECT_EQ(std::vector<std::string>({"send"}), mLog);
    SMathConstant frequency;
    ASSERT_TRUE(Constant(L"ZUZI_FREQUENCY_CONSTANT", &frequency));
    EXPECT_EQ(25.0, frequency.value);
}

TEST_F(OutputCommands, CancellingTheAnalogOutDialogLeavesTheOutputAlone)
{
    using namespace DialogControls;
    ScopedMessageBoxLog boxes;
    WhenModalShows(
        [&](QWidget* dialog)
        {
            // A waveform is picked before the dialog is rejected, so the 0 expected below proves
            // that the choice was discarded and not merely never made.
            Choose(dialog, GAnalogOutDlg::kWaveformID, 5);
            static_cast<QDialog*>(dialog)->reject();
        });

    C().UserAnalogOut(mSource->GetID());

    EXPECT_EQ(0, mSource->GetAnalogOutSettings().waveform);
    EXPECT_TRUE(mLog.empty());
}

// The digital counterpart of AnswerAnalog. Fields it does not set, such as the channel index, keep
// what the controller put there.
auto AnswerDigital(bool enabled, int columnID)
{
    return [=](SDCUSettings* settings)
    {
        settings->enabled = enabled;
        settings->columnID = columnID;
        return true;
    };
}

// Takes one line through four runs: the first creates its unit, the second moves that unit to
// another column, the third is cancelled and the last switches it off, which deletes it. The runs
// build on each other, so their order matters.
TEST_F(OutputCommands, ALineGetsAUnitThatFollowsTheChosenColumn)
{
    GColumn* first = AddColumn(L"Light");
    GColumn* second = AddColumn(L"Sound");
    {
        ScopedDialogDouble dialog(&GDialogs::DoDigitalOutDlg, AnswerDigital(true, first->GetID()));
        C().UserDigitalOut(mSource->GetID(), 2);
    }
    ASSERT_EQ(1u, Units().size());
    GDUDDCUSource* unit = Units().front();
    EXPECT_EQ(mSource->GetID(), unit->GetDUDSourceID());
    EXPECT_EQ(2, unit->GetSettings().channelIndex);
    EXPECT_TRUE(unit->GetSettings().enabled);
    EXPECT_TRUE(unit->GetActive());
    // The unit follows a column by being one of its broadcast targets, so this link has to agree
    // with the columnID in the settings.
    EXPECT_TRUE(first->IsBroadcastTarget(unit->GetID()));

    {
        ScopedDialogDouble dialog(&GDialogs::DoDigitalOutDlg,
                                  [&](SDCUSettings* settings)
                                  {
                                      EXPECT_EQ(first->GetID(), settings->columnID) << "the unit's own rule";
                                      settings->columnID = second->GetID();
                                      return true;
                                  });
        C().UserDigitalOut(mSource->GetID(), 2);
    }
    ASSERT_EQ(1u, Units().size());
    // The same object must be reused. Moving to the second column also has to end the link to the
    // first, or the line would react to both columns.
    EXPECT_EQ(unit, Units().front());
    EXPECT_FALSE(first->IsBroadcastTarget(unit->GetID()));
    EXPECT_TRUE(second->IsBroadcastTarget(unit->GetID()));

    {
        ScopedDialogDouble dialog(&GDialogs::DoDigitalOutDlg, [](SDCUSettings*) { return false; });
        C().UserDigitalOut(mSource->GetID(), 2);
    }
    ASSERT_EQ(1u, Units().size());
    EXPECT_EQ(second->GetID(), Units().front()->GetSettings().columnID) << "Cancel changes nothing";

    // The ID is read while the unit still exists. The next run deletes it, after which the pointer
    // must not be used, but the column can still be asked about the ID.
    const int unitID = unit->GetID();
    {
        ScopedDialogDouble dialog(&GDialogs::DoDigitalOutDlg, AnswerDigital(false, second->GetID()));
        C().UserDigitalOut(mSource->GetID(), 2);
    }
    EXPECT_TRUE(Units().empty());
    EXPECT_FALSE(second->IsBroadcastTarget(unitID));
}

TEST_F(OutputCommands, ADigitalOutputSwitchesOnlyTheChosenInterface)
{
    auto* other = new AnalogSource(41, Brain().GetSourceServer());
    Brain().GetSourceServer()->AddSource(other);
    GColumn* column = AddColumn(L"Light");
    {
        ScopedDialogDouble dialog(&GDialogs::DoDigitalOutDlg, AnswerDigital(true, column->GetID()));
        C().UserDigitalOut(other->GetID(), 1);
    }
    ASSERT_EQ(1u, Units().size());
    GDUDDCUSource* otherUnit = Units().front();

    {
        ScopedDialogDouble dialog(&GDialogs::DoDigitalOutDlg,
                                  [&](SDCUSettings* settings)
                                  {
                                      EXPECT_FALSE(settings->enabled) << "a new rule, not the other interface's";
                                      settings->enabled = true;
                                      return true;
                                  });
        C().UserDigitalOut(mSource->GetID(), 1);
    }
    ASSERT_EQ(2u, Units().size());
    EXPECT_EQ(other->GetID(), otherUnit->GetDUDSourceID());
    EXPECT_TRUE(column->IsBroadcastTarget(otherUnit->GetID()));

    {
        ScopedDialogDouble dialog(&GDialogs::DoDigitalOutDlg, AnswerDigital(false, 0));
        C().UserDigitalOut(mSource->GetID(), 1);
    }
    ASSERT_EQ(1u, Units().size());
    EXPECT_EQ(otherUnit, Units().front());
    EXPECT_EQ(other->GetID(), otherUnit->GetDUDSourceID());
}
} // namespace
