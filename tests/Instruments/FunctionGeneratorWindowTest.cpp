// The handheld Solvanta's function-generator and power-amplifier window over
// a source that records its generator operations (order, channel, record and
// whether the sync value was to go out): the conversions to the generator's
// units, the sequences each button sends, the amplifier's records, and both
// dialogs driven through their controls.
#include "AssertionTesting.h"
#include "DialogDoubles.h"
#include "ModalDialogs.h"
#include "TraceCapture.h"

#include "CWinFloatingDlg.h"
#include "CWinFunctionGeneratorWindow.h"
#include "CWinHelpViewer.h"
#include "CWinPowerAmpWindow.h"
#include "GDialogs.h"
#include "GFunctionGeneratorWindow.h"
#include "GTextUtils.h"
#include "GXControlBinding.h"
#include "WUtils.h"
#include "ZIVASolvantaSource.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Window = GFunctionGeneratorWindow;

// The handheld's source with its generator operations recorded instead of
// sent; reads answer the records it holds.
class RecordingSource : public ZIVASolvantaSource
{
public:
    RecordingSource() : ZIVASolvantaSource(nullptr) {}

    // The recorded operations all answer true, so the window under test takes the path of a
    // generator that accepts what it is sent.
    bool VQFGenStart() override { return Log("start"); }
    bool VQFGenPause() override { return Log("pause"); }
    bool VQFGenResume() override { return Log("resume"); }
    bool VQFGenStop() override { return Log("stop"); }
    bool VQFGenSetParams(const VQFGenParams& params, int channel, bool sendSyncValue) override
    {
        // A call reads like "set1 w5 s-": the channel, the waveform, then the sync value, or a
        // dash when the value was not to go out. The dash keeps a withheld value apart from a sent
        // -1, which reads "s-1".
        std::ostringstream text;
        text << "set" << channel << " w" << params.waveform << " s"
             << (sendSyncValue ? std::to_string(params.syncValue) : std::string("-"));
        // The whole record is kept apart from the text, because amplitude, frequency and offset do
        // not appear there. This list grows with set calls only, so its indexes do not match those
        // of the call list.
        sent.push_back(params);
        return Log(text.str());
    }
    bool VQFGenGetParams(VQFGenParams& params, int channel) override
    {
        // The channel's range is tested before it indexes the array. On failure the caller's
        // record is left as it was.
        if (channel < 0 || channel > 1 || !readable[channel])
            return false;
        params = stored[channel];
        return true;
    }

    // The calls since the last look, and forgets them.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        // Swapping with an empty vector hands over the calls and empties the log in one step. The
        // records are dropped with them, so sent.at(0) is the first record since the last Take.
        taken.swap(calls);
        sent.clear();
        return taken;
    }

    std::vector<std::string> calls;
    std::vector<VQFGenParams> sent;
    // Both channels refuse to be read unless a test says otherwise. A test that wants its stored
    // records used sets these flags before Open.
    bool readable[2] = {false, false};
    VQFGenParams stored[2];

private:
    bool Log(const std::string& call)
    {
        calls.push_back(call);
        return true;
    }
};

using Calls = std::vector<std::string>;

// Each test gets its own source and opens the window through it. Controls are driven with the
// signals and events a user would cause, and the source's log then shows what reached the
// generator.
class FunctionGenerator : public ::testing::Test
{
protected:
    // The body runs before the members are destroyed, so the window goes while its source is still
    // whole. One test deletes the window itself, so this call also has to work when there is no
    // window left.
    ~FunctionGenerator() override { mSource.DeleteFunctionGeneratorWindow(); }

    Window& Open(int mode)
    {
        Window* window = mSource.GetFunctionGeneratorWindow(true);
        window->ChangeMode(mode);
        // Whatever opening the window sent is dropped, so a test's first Take holds only what its
        // own steps caused.
        mSource.Take();
        return *window;
    }
    // The result is dereferenced unchecked, so this and the two dialog getters below belong
    // between Open and the window's deletion.
    Window& W() { return *mSource.GetFunctionGeneratorWindow(false); }
    GXPlatformWindow* FG() { return W().GetFuncGenDialog(); }
    GXPlatformWindow* PA() { return W().GetPowerAmpDialog(); }
    template <class Control> Control* Get(GXPlatformWindow* dialog, int id)
    {
        // The cast gives null for a missing control as well as for one of another class. Either is
        // reported with its id, and the test runs on, because EXPECT does not end it.
        auto* control = qobject_cast<Control*>(WUtils::GetDlgItem(dialog, id));
        EXPECT_NE(nullptr, control) << id;
        return control;
    }
    std::wstring TextOf(GXPlatformWindow* dialog, int id)
    {
        std::wstring text;
        GDialogs::OSGetControlText(dialog, id, &text);
        return text;
    }
    bool Enabled(GXPlatformWindow* dialog, int id) { return WUtils::GetDlgItem(dialog, id)->isEnabled(); }
    // The user types into an edit, then perhaps leaves it.
    void Type(GXPlatformWindow* dialog, int id, const std::wstring& text, bool leave)
    {
        auto* edit = Get<QLineEdit>(dialog, id);
        edit->setText(QString::fromStdWString(text));
        // QLineEdit sends textEdited only for a user's editing, not for setText, so the signal is
        // sent by hand.
        Q_EMIT edit->textEdited(edit->text());
        if (leave)
        {
            // The event is delivered directly, so the edit need not hold the focus, and its
            // handling is finished when sendEvent returns.
            QFocusEvent out(QEvent::FocusOut);
            QCoreApplication::sendEvent(edit, &out);
        }
    }
    void Choose(GXPlatformWindow* dialog, int id, int entry)
    {
        auto* combo = Get<QComboBox>(dialog, id);
        combo->setCurrentIndex(entry);
        // QComboBox sends activated only for a user's choice, not for setCurrentIndex. Sent by
        // hand, it also goes out when the entry was already the current one, as it does when a
        // user picks the same entry again.
        Q_EMIT combo->activated(entry);
    }
    void Click(GXPlatformWindow* dialog, int id) { Get<QAbstractButton>(dialog, id)->click(); }
    // The number as the edits show it, in the user's format.
    static std::wstring Shown(double value, int decimals)
    {
        return GTextUtils::ConvertNumberToString(value, decimals, 1, false);
    }
    static void Save(QWidget* face, const char* name)
    {
        const char* folder = std::getenv("DUNMAR_RENDER_FOLDER");
        // Without the environment variable the picture goes to the temporary folder. The file type
        // follows from the name's suffix, and the check is only that the file was written, not
        // what it shows.
        const QString path = QDir(folder ? QString::fromLocal8Bit(folder) : QDir::tempPath()).filePath(name);
        EXPECT_TRUE(face->grab().save(path)) << path.toStdString();
    }

    RecordingSource mSource;
};
} // namespace

// These conversions are static, so no window or source is needed. The suite has a name of its own
// because GoogleTest does not allow TEST and TEST_F to share one.
TEST(FunctionGeneratorConversions, FollowTheGeneratorsGridsAndSteps)
{
    // The rows show a grid that coarsens upwards: 7.3 goes to 7.25 in quarters, 15.6 to 15.5 in
    // halves, 100.5 to 101 in whole hertz. Results stay within 0.25 to 10000. The number of
    // decimals follows the frequency given, not the result: 99.99 becomes 100 but keeps the one
    // decimal of its own band, and 10.0 still belongs to the lowest band with three.
    const struct
    {
        double hertz;
        double quantized;
        int decimals;
    } frequencies[] = {{7.3, 7.25, 3},  {15.6, 15.5, 2}, {55.3, 55.0, 1},   {99.99, 100.0, 1},
                       {440, 440, 0},   {0.1, 0.25, 3},  {20000, 10000, 0}, {10.0, 10.0, 3},
                       {30.2, 30.0, 1}, {100.5, 101, 0}, {0.0, 0.25, 3},    {-5, 0.25, 3}};
    for (const auto& f : frequencies)
    {
        // Starting from -1, which no row expects, shows up a call that leaves the decimals
        // unwritten.
        int decimals = -1;
        EXPECT_DOUBLE_EQ(f.quantized, Window::QuantizeFrequency(f.hertz, &decimals)) << f.hertz;
        EXPECT_EQ(f.decimals, decimals) << f.hertz;
    }
    // Not-a-number ends at the lower limit, and the decimals may be left out by passing null.
    EXPECT_DOUBLE_EQ(0.25, Window::QuantizeFrequency(std::nan(""), nullptr));

    // The rows fit about 7.3 levels a volt, rounded: 5 V is 36.5 and gives 37, 0.05 V gives 0, and
    // 20 V would be 146 but is held at 100.
    for (const auto& [volts, level] : {std::pair{2.0, 15}, {10.0, 73}, {5.0, 37}, {0.05, 0}, {20.0, 100}})
        EXPECT_EQ(level, Window::VoltsToLevel(volts)) << volts;
    // One step is 0.2 V, and halves round away from zero on both sides: 0.5 V is 2.5 steps and
    // gives 3, -0.5 V gives -3, while 0.05 V is a quarter step and gives 0.
    for (const auto& [volts, steps] : {std::pair{1.0, 5},
                                       {0.1, 1},
                                       {0.05, 0},
                                       {0.0, 0},
                                       {-0.1, -1},
                                       {-0.5, -3},
                                       {0.5, 3},
                                       {5.0, 25},
                                       {-10.0, -50}})
        EXPECT_EQ(steps, Window::VoltsToOffsetSteps(volts)) << volts;

    // No offset gives waveform 6, the one a silent channel is sent, instead of a DC record of 0 V.
    const VQFGenParams off = Window::DCRecord(0);
    EXPECT_EQ(6, off.waveform);
    EXPECT_EQ(0.0, off.frequency);
    const VQFGenParams dc = Window::DCRecord(25);
    EXPECT_EQ(5, dc.waveform);
    EXPECT_EQ(-1, dc.syncValue);
    EXPECT_EQ(100, dc.amplitude);
    // Compared exactly, so the record has to carry this very value and not one recomputed with
    // other rounding.
    EXPECT_EQ(380.952380952, dc.frequency);
    EXPECT_EQ(25, dc.offset);

    // A default record is off, waveform 6. The window turns that into sine for its own channels,
    // as the test of the failed read shows.
    const VQFGenParams fresh;
    EXPECT_EQ(6, fresh.waveform);
    EXPECT_EQ(-1, fresh.syncValue);
    EXPECT_EQ(10, fresh.amplitude);
    EXPECT_EQ(440.0, fresh.frequency);
    EXPECT_EQ(0, fresh.offset);
}

TEST_F(FunctionGenerator, StartsFromTheGeneratorsSettingsAndFillsBothFaces)
{
    // Both channels have to be readable and filled before Open, because the window has taken over
    // their settings by the time Open returns.
    mSource.readable[0] = mSource.readable[1] = true;
    mSource.stored[0].waveform = 2;
    mSource.stored[0].amplitude = 80;
    mSource.stored[0].frequency = 7.3;
    mSource.stored[1].waveform = 5;
    Window& window = Open(1);
    EXPECT_EQ(2, window.GetLeftParams().waveform);
    EXPECT_EQ(0, window.GetRightParams().waveform) << "DC becomes sine";
    EXPECT_EQ(80, window.GetLeftParams().amplitude);
    EXPECT_TRUE(FG()->isVisible());
    EXPECT_FALSE(PA()->isVisible());

    // The function generator's list ends at waveform 4. DC, waveform 5, is an entry of the
    // amplifier's list only, which is why a channel found at DC cannot be shown here as it is.
    EXPECT_EQ(5, Get<QComboBox>(FG(), Window::kLeftWaveformID)->count());
    EXPECT_EQ(2, Get<QComboBox>(FG(), Window::kLeftWaveformID)->currentIndex());
    EXPECT_EQ(6, Get<QComboBox>(PA(), Window::kPAMPWaveformID)->count());
    EXPECT_EQ(L"80%", TextOf(FG(), Window::kLeftLevelLabelID));
    EXPECT_EQ(Shown(7.25, 3), TextOf(FG(), Window::kLeftFrequencyEditID)) << "shown on the grid";
    EXPECT_EQ(7.3, window.GetLeftParams().frequency) << "the record is not rewritten";
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_START"), TextOf(FG(), Window::kLeftPlayID));
    int level = 0;
    GDialogs::OSGetNewSliderValue(FG(), Window::kLeftLevelSliderID, &level);
    EXPECT_EQ(80, level);

    // The amplifier's start values.
    EXPECT_EQ(0, window.GetACParams().waveform);
    // Level 15 is what VoltsToLevel gives for the 2.0 V that the amplitude binding holds below.
    EXPECT_EQ(15, window.GetACParams().amplitude);
    EXPECT_EQ(1000.0, window.GetACParams().frequency);
    EXPECT_EQ(6, window.GetDCParams().waveform);
    EXPECT_EQ(2.0, window.GetBinding(Window::kPAMPAmplitudeBinding)->GetValue());
    // The offset can be edited only when the amplifier's waveform is DC; with the sine it starts
    // on, the amplitude is open instead.
    EXPECT_FALSE(Enabled(PA(), Window::kPAMPOffsetEditID));
    EXPECT_TRUE(Enabled(PA(), Window::kPAMPAmplitudeEditID));
}

TEST_F(FunctionGenerator, AFailedReadLeavesTheFreshRecords)
{
    // Only the right channel answers. Its waveform 3 must not show up either: one failed read
    // leaves both records at their defaults, with waveform 6 turned into sine.
    mSource.readable[1] = true;
    mSource.stored[1].waveform = 3;
    Window& window = Open(1);
    for (const VQFGenParams* record : {&window.GetLeftParams(), &window.GetRightParams()})
    {
        EXPECT_EQ(0, record->waveform);
        EXPECT_EQ(10, record->amplitude);
        EXPECT_EQ(440.0, record->frequency);
    }
}

TEST_F(FunctionGenerator, PlayButtonsSendTheChannelsInTheGeneratorsOrder)
{
    Window& window = Open(1);
    // One channel from idle: sent, started, then sent again inside a pause.
    Click(FG(), Window::kLeftPlayID);
    // The silent channel is sent too, as waveform 6, so the generator never starts with an old
    // setting on it. With a single channel playing, both records carry sync value -1.
    EXPECT_EQ((Calls{"set0 w0 s-1", "set1 w6 s-1", "start", "pause", "set0 w0 s-1", "set1 w6 s-1", "resume"}),
              mSource.Take());
    // The playing state is a pair of bits, 1 for the left channel and 2 for the right, so 3 means
    // both.
    EXPECT_EQ(1, window.GetPlaying());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_STOP"), TextOf(FG(), Window::kLeftPlayID));

    // The right channel joins: the left keeps its place (no sync), both have
    // sync value 0, and the generator is not started again.
    Click(FG(), Window::kRightPlayID);
    EXPECT_EQ((Calls{"pause", "set0 w0 s-", "set1 w0 s0", "resume"}), mSource.Take());
    EXPECT_EQ(3, window.GetPlaying());

    // The left one stops alone; the generator runs on.
    Click(FG(), Window::kLeftPlayID);
    EXPECT_EQ((Calls{"pause", "set0 w6 s-1", "set1 w0 s-", "resume"}), mSource.Take());
    EXPECT_EQ(2, window.GetPlaying());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_START"), TextOf(FG(), Window::kLeftPlayID));

    // The last one stops the generator.
    Click(FG(), Window::kRightPlayID);
    // Both channels are switched off inside the pause before the generator is stopped.
    EXPECT_EQ((Calls{"pause", "set0 w6 s-", "set1 w6 s-", "resume", "stop"}), mSource.Take());
    EXPECT_EQ(0, window.GetPlaying());
    // Waveform 6 went out for the left channel, yet its record still says sine, so the next start
    // plays what the user had chosen.
    EXPECT_EQ(0, window.GetLeftParams().waveform) << "the window's records never change";
}

TEST_F(FunctionGenerator, LinkedChannelsStartTogetherAndLinkingStopsThem)
{
    Window& window = Open(1);
    Click(FG(), Window::kRightPlayID);
    mSource.Take();
    Click(FG(), Window::kLinkChannelsID);
    EXPECT_TRUE(window.IsLinked());
    // Linking while only the right channel plays stops the generator, so that linked channels
    // begin from rest together.
    EXPECT_EQ((Calls{"pause", "set0 w6 s-", "set1 w6 s-", "resume", "stop"}), mSource.Take());
    EXPECT_EQ(0, window.GetPlaying());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_START"), TextOf(FG(), Window::kRightPlayID));

    Click(FG(), Window::kLeftPlayID);
    // Both records carry sync value 0 here, where a channel started alone carries -1.
    EXPECT_EQ((Calls{"set0 w0 s0", "set1 w0 s0", "start", "pause", "set0 w0 s0", "set1 w0 s0", "resume"}),
              mSource.Take());
    EXPECT_EQ(3, window.GetPlaying());
    // While linked, either button acts on both channels: the right one stops what the left one
    // started.
    Click(FG(), Window::kRightPlayID);
    EXPECT_EQ(0, window.GetPlaying());
    EXPECT_EQ("stop", mSource.Take().back());

    // Unlinking stops nothing.
    Click(FG(), Window::kLeftPlayID);
    mSource.Take();
    Click(FG(), Window::kLinkChannelsID);
    EXPECT_FALSE(window.IsLinked());
    EXPECT_TRUE(mSource.Take().empty());
    EXPECT_EQ(3, window.GetPlaying());
}

TEST_F(FunctionGenerator, ChannelControlsSendOnlyWhileTheirChannelPlays)
{
    Window& window = Open(1);
    // The choice reaches the window's record at once but is not sent. It goes out when the channel
    // is started.
    Choose(FG(), Window::kRightWaveformID, 3);
    EXPECT_EQ(3, window.GetRightParams().waveform);
    EXPECT_TRUE(mSource.Take().empty());

    Click(FG(), Window::kRightPlayID);
    mSource.Take();
    Choose(FG(), Window::kRightWaveformID, 1);
    // A change to a playing channel sends that channel alone, inside a pause, and withholds the
    // sync value.
    EXPECT_EQ((Calls{"pause", "set1 w1 s-", "resume"}), mSource.Take());
    Choose(FG(), Window::kLeftWaveformID, 2);
    EXPECT_TRUE(mSource.Take().empty()) << "the left channel is silent";

    // The level slider, read with the top as 100.
    GDialogs::OSSetSliderValue(FG(), Window::kRightLevelSliderID, 64);
    // The handler is called directly after the slider is set. The log below holds one sequence, so
    // the two steps together send the level only once.
    window.OnRightLevelChanged();
    EXPECT_EQ(64, window.GetRightParams().amplitude);
    EXPECT_EQ(L"64%", TextOf(FG(), Window::kRightLevelLabelID));
    EXPECT_EQ((Calls{"pause", "set1 w1 s-", "resume"}), mSource.Take());
    auto* level = Get<QSlider>(FG(), Window::kRightLevelSliderID);
    // Qt's own slider value runs the other way from the level: 30 short of the maximum is level
    // 30.
    level->setValue(level->maximum() - 30);
    EXPECT_EQ(30, window.GetRightParams().amplitude) << "moved by the user";
    EXPECT_EQ(30, mSource.sent.at(0).amplitude);
    mSource.Take();

    // Typed text goes out as typed, 0 included, until the edit is left.
    Type(FG(), Window::kRightFrequencyEditID, L"7.3", false);
    EXPECT_EQ(7.3, window.GetRightParams().frequency);
    EXPECT_EQ(7.3, mSource.sent.at(0).frequency);
    Type(FG(), Window::kRightFrequencyEditID, L"0", false);
    // While typing, 0 is not raised to the lower limit of 0.25, so the text is not changed under
    // the user's hands.
    EXPECT_EQ(0.0, window.GetRightParams().frequency);
    Type(FG(), Window::kRightFrequencyEditID, Shown(7.3, 1), true);
    // Leaving the edit puts both the record and the text on the grid: 7.3 becomes 7.25, shown with
    // three decimals.
    EXPECT_EQ(7.25, window.GetRightParams().frequency);
    EXPECT_EQ(Shown(7.25, 3), TextOf(FG(), Window::kRightFrequencyEditID));

    // The slider and the stepper put the frequency on the grid.
    mSource.Take();
    // One slider position is 100 Hz, so 37 gives 3700.
    Get<QSlider>(FG(), Window::kRightFrequencySliderID)->setValue(37);
    EXPECT_EQ(3700.0, window.GetRightParams().frequency);
    EXPECT_EQ(Shown(3700, 0), TextOf(FG(), Window::kRightFrequencyEditID));
    EXPECT_EQ((Calls{"pause", "set1 w1 s-", "resume"}), mSource.Take());
    // The stepper counts whole hertz. The left channel is silent, so its new frequency is kept and
    // not sent.
    Get<QSpinBox>(FG(), Window::kLeftFrequencyStepperID)->setValue(13);
    EXPECT_EQ(13.0, window.GetLeftParams().frequency);
    EXPECT_TRUE(mSource.Take().empty());
}

TEST_F(FunctionGenerator, DoublingAndHalvingStopAtTheGeneratorsLimits)
{
    Window& window = Open(1);
    Click(FG(), Window::kLeftPlayID);
    Type(FG(), Window::kLeftFrequencyEditID, L"6000", true);
    mSource.Take();
    Click(FG(), Window::kLeftDoubleID);
    // Twice 6000 would be 12000, which is held at 10000.
    EXPECT_EQ(10000.0, window.GetLeftParams().frequency);
    EXPECT_EQ((Calls{"pause", "set0 w0 s-", "resume"}), mSource.Take());
    EXPECT_EQ(Shown(10000, 0), TextOf(FG(), Window::kLeftFrequencyEditID));
    Click(FG(), Window::kLeftDoubleID);
    EXPECT_EQ(10000.0, window.GetLeftParams().frequency);
    EXPECT_EQ((Calls{"pause", "set0 w0 s-", "resume"}), mSource.Take()) << "held at the limit";

    // The edit is not left, so the record holds 0.3, off the grid. Half of it, 0.15, is raised to
    // 0.25.
    Type(FG(), Window::kRightFrequencyEditID, Shown(0.3, 1), false);
    Click(FG(), Window::kRightHalveID);
    EXPECT_EQ(0.25, window.GetRightParams().frequency);
    EXPECT_EQ(Shown(0.25, 3), TextOf(FG(), Window::kRightFrequencyEditID));
    Click(FG(), Window::kRightHalveID);
    EXPECT_EQ(0.25, window.GetRightParams().frequency);
    EXPECT_TRUE(mSource.Take().empty()) << "the right channel is silent";

    // The amplifier refuses a step past the limits instead.
    window.ChangeMode(2);
    Type(PA(), Window::kPAMPFrequencyEditID, L"6000", true);
    Click(PA(), Window::kPAMPDoubleID);
    // Here 12000 is turned down and 6000 stays, where the function generator would have gone to
    // 10000.
    EXPECT_EQ(6000.0, window.GetACParams().frequency);
    Click(PA(), Window::kPAMPHalveID);
    EXPECT_EQ(3000.0, window.GetACParams().frequency);
    Type(PA(), Window::kPAMPFrequencyEditID, Shown(0.4, 1), false);
    Click(PA(), Window::kPAMPHalveID);
    // Half of 0.4 is 0.2, under the limit, so the step is refused. The typed 0.4 is not moved to
    // the grid either.
    EXPECT_EQ(0.4, window.GetACParams().frequency);
}

TEST_F(FunctionGenerator, TheAmplifiersWaveformsBuildItsTwoRecords)
{
    Window& window = Open(2);
    Type(PA(), Window::kPAMPAmplitudeEditID, L"10", true);
    Choose(PA(), Window::kPAMPWaveformID, 0);
    EXPECT_EQ(0, window.GetACParams().waveform);
    EXPECT_EQ(73, window.GetACParams().amplitude);
    EXPECT_EQ(6, window.GetDCParams().waveform);

    Choose(PA(), Window::kPAMPWaveformID, 3);
    EXPECT_EQ(3, window.GetACParams().waveform);
    // A ramp's 10 V is split in halves: the AC record gets 5 V, level 37, and the DC record a 5 V
    // offset, 25 steps of 0.2 V.
    EXPECT_EQ(37, window.GetACParams().amplitude);
    const VQFGenParams& dc = window.GetDCParams();
    EXPECT_EQ(5, dc.waveform);
    EXPECT_EQ(-1, dc.syncValue);
    EXPECT_EQ(100, dc.amplitude);
    EXPECT_EQ(380.952380952, dc.frequency);
    EXPECT_EQ(25, dc.offset);

    // A ramp follows the amplitude in both records.
    Type(PA(), Window::kPAMPAmplitudeEditID, Shown(0.1, 1), true);
    // Half of 0.1 V is 0.05 V, which rounds to level 0 and to no offset steps, so the DC record
    // becomes the one for off.
    EXPECT_EQ(0, window.GetACParams().amplitude);
    EXPECT_EQ(6, window.GetDCParams().waveform);
    EXPECT_TRUE(mSource.Take().empty()) << "nothing goes out while stopped";

    // DC mode at 0 V: both channels off; frequency and amplitude give way to
    // the offset.
    Choose(PA(), Window::kPAMPWaveformID, 5);
    // In DC mode the AC channel is off whatever the offset. The DC channel is off too only because
    // the offset is still 0.
    EXPECT_EQ(6, window.GetACParams().waveform);
    EXPECT_EQ(6, window.GetDCParams().waveform);
    for (const int id : {Window::kPAMPFrequencyEditID, Window::kPAMPFrequencyStepperID,
                         Window::kPAMPFrequencySliderID, Window::kPAMPAmplitudeEditID,
                         Window::kPAMPAmplitudeStepperID, Window::kPAMPDoubleID, Window::kPAMPHalveID})
        EXPECT_FALSE(Enabled(PA(), id)) << id;
    EXPECT_TRUE(Enabled(PA(), Window::kPAMPOffsetEditID));
    EXPECT_TRUE(Enabled(PA(), Window::kPAMPOffsetStepperID));

    // Offsets: as typed while typing, then snapped to even tenths.
    const struct
    {
        // The 0.3 V row shows that the steps are worked out again on leaving: typed, it gives 1
        // step (in doubles 0.3 / 0.2 falls just under 1.5), and snapped to 0.4 V it gives 2.
        double typed;
        int typedSteps;
        double snapped;
        int steps;
    } offsets[] = {
        {1.0, 5, 1.0, 5}, {0.1, 1, 0.2, 1}, {0.3, 1, 0.4, 2}, {-0.1, -1, -0.2, -1}, {9.9, 50, 10.0, 50}};
    GXControlBinding* offset = window.GetBinding(Window::kPAMPOffsetBinding);
    for (const auto& o : offsets)
    {
        // The same text is typed twice, first without leaving the edit and then with leaving it,
        // so both stages are seen for each value.
        Type(PA(), Window::kPAMPOffsetEditID, Shown(o.typed, 1), false);
        EXPECT_EQ(o.typedSteps, window.GetDCParams().offset) << o.typed;
        Type(PA(), Window::kPAMPOffsetEditID, Shown(o.typed, 1), true);
        EXPECT_DOUBLE_EQ(o.snapped, offset->GetValue()) << o.typed;
        EXPECT_EQ(o.steps, window.GetDCParams().offset) << o.typed;
        EXPECT_EQ(5, window.GetDCParams().waveform);
    }

    Choose(PA(), Window::kPAMPWaveformID, 1);
    EXPECT_TRUE(Enabled(PA(), Window::kPAMPAmplitudeEditID));
    EXPECT_TRUE(Enabled(PA(), Window::kPAMPDoubleID));
    EXPECT_FALSE(Enabled(PA(), Window::kPAMPOffsetEditID));
}

TEST_F(FunctionGenerator, TheAmplifierStartsWithBothRecordsAndStopsWithoutSending)
{
    Window& window = Open(2);
    Click(PA(), Window::kPAMPStartStopID);
    // Unlike the function generator, the amplifier sends its records once, before the start, and
    // does not repeat them inside a pause. Both carry sync value 0, even the DC record that is
    // off.
    EXPECT_EQ((Calls{"set0 w0 s0", "set1 w6 s0", "start"}), mSource.Take());
    EXPECT_TRUE(window.IsRunning());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_STOP"), TextOf(PA(), Window::kPAMPStartStopID));

    Choose(PA(), Window::kPAMPWaveformID, 4);
    // A new waveform sends both records, but the sync value goes out with the AC one only.
    EXPECT_EQ((Calls{"pause", "set0 w4 s0", "set1 w5 s-", "resume"}), mSource.Take());
    Type(PA(), Window::kPAMPFrequencyEditID, L"50", false);
    // The frequency belongs to the AC record alone, so only channel 0 is sent.
    EXPECT_EQ((Calls{"pause", "set0 w4 s-", "resume"}), mSource.Take());
    Choose(PA(), Window::kPAMPWaveformID, 5);
    EXPECT_EQ((Calls{"pause", "set0 w6 s-", "set1 w6 s-", "resume"}), mSource.Take());
    Type(PA(), Window::kPAMPOffsetEditID, Shown(-1.0, 1), false);
    EXPECT_EQ(-5, window.GetDCParams().offset);
    // An offset change sends both channels again, although the AC one stays off. -1.0 V is -5
    // steps.
    EXPECT_EQ((Calls{"pause", "set0 w6 s-", "set1 w5 s-", "resume"}), mSource.Take());

    Click(PA(), Window::kPAMPStartStopID);
    EXPECT_EQ((Calls{"stop"}), mSource.Take());
    EXPECT_FALSE(window.IsRunning());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_START"), TextOf(PA(), Window::kPAMPStartStopID));

    // Leaving the running amplifier for the function generator only stops it.
    Click(PA(), Window::kPAMPStartStopID);
    mSource.Take();
    // A copy and not a reference, so the comparison after the mode change is with the values from
    // before it.
    const VQFGenParams ac = window.GetACParams();
    window.ChangeMode(1);
    EXPECT_EQ((Calls{"stop"}), mSource.Take());
    EXPECT_FALSE(window.IsRunning());
    EXPECT_EQ(ac.waveform, window.GetACParams().waveform);
    EXPECT_EQ(ac.frequency, window.GetACParams().frequency);
    EXPECT_TRUE(FG()->isVisible());
    EXPECT_FALSE(PA()->isVisible());

    // And the playing function generator stops as the amplifier is chosen.
    Click(FG(), Window::kLeftPlayID);
    mSource.Take();
    window.ChangeMode(2);
    // Leaving the function generator switches its channels off first, where leaving the amplifier
    // sent a bare stop.
    EXPECT_EQ((Calls{"pause", "set0 w6 s-", "set1 w6 s-", "resume", "stop"}), mSource.Take());
}

TEST_F(FunctionGenerator, ClosingAFaceKeepsTheGeneratorRunning)
{
    Window& window = Open(1);
    Click(FG(), Window::kLeftPlayID);
    mSource.Take();
    W().GetFuncGenDialog()->close();
    EXPECT_FALSE(FG()->isVisible());
    EXPECT_EQ(1, window.GetMode());
    EXPECT_EQ(1, window.GetPlaying());
    // Choosing the mode the window is already in only shows its face again, with nothing sent to
    // the generator.
    window.ChangeMode(1);
    EXPECT_TRUE(FG()->isVisible());
    EXPECT_EQ(1, window.GetPlaying());
    EXPECT_TRUE(mSource.Take().empty());

    window.ChangeMode(2);
    Click(PA(), Window::kPAMPStartStopID);
    // Drops the stop of the function generator, which was still playing when the mode changed,
    // along with the amplifier's start.
    mSource.Take();
    W().GetPowerAmpDialog()->close();
    EXPECT_FALSE(PA()->isVisible());
    EXPECT_TRUE(window.IsRunning());
    window.ChangeMode(2);
    EXPECT_TRUE(PA()->isVisible());
    EXPECT_TRUE(mSource.Take().empty());

    // The window goes without a word to the generator.
    mSource.DeleteFunctionGeneratorWindow();
    EXPECT_TRUE(mSource.Take().empty());
    // Bindings are looked up by id without naming a window, so one left behind would be found
    // after its window is gone.
    EXPECT_EQ(nullptr, GXControlBinding::FindBinding(Window::kPAMPFrequencyBinding));
}

TEST_F(FunctionGenerator, ScrollsFromUnknownControlsAreTraced)
{
    Open(1);
    // Made after Open, so the window's opening is not part of the captured text.
    TraceCapture trace;
    // The number 1 belongs to no scrolling control of either dialog. The amplifier's handlers are
    // called while its face is hidden, which makes no difference to them.
    static_cast<CWinFunctionGeneratorWindow*>(W().GetFuncGenDialog())->OnVScroll(1);
    static_cast<CWinFunctionGeneratorWindow*>(W().GetFuncGenDialog())->OnHScroll(1);
    static_cast<CWinPowerAmpWindow*>(W().GetPowerAmpDialog())->OnVScroll(1);
    static_cast<CWinPowerAmpWindow*>(W().GetPowerAmpDialog())->OnHScroll(1);
    const std::wstring text = trace.Text();
    // The two dialogs word their traces differently, so each of the four lines points to one
    // handler.
    for (const wchar_t* line : {L"*** Unhandled VScroll.", L"*** Unhandled HScroll.",
                                L"*** vscroll unhandled.", L"*** hscroll unhandled."})
        EXPECT_NE(std::wstring::npos, text.find(line)) << line;
}

TEST_F(FunctionGenerator, EachFaceShowsItsControls)
{
    mSource.readable[0] = mSource.readable[1] = true;
    mSource.stored[0].waveform = 0;
    mSource.stored[0].amplitude = 80;
    mSource.stored[0].frequency = 440.0;
    mSource.stored[1].waveform = 2;
    mSource.stored[1].amplitude = 35;
    mSource.stored[1].frequency = 7.3;
    Window& window = Open(1);
    // With the left channel playing, the picture shows one button as Stop and the other as Start.
    Click(FG(), Window::kLeftPlayID);
    ASSERT_TRUE(FG()->isVisible());
    Save(FG(), "function-generator.png");
    window.ChangeMode(2);
    Choose(PA(), Window::kPAMPWaveformID, 3);
    ASSERT_TRUE(PA()->isVisible());
    Save(PA(), "power-amplifier.png");
}

TEST_F(FunctionGenerator, EachFacesHelpButtonShowsItsPage)
{
    ScopedUserInterface shown(true);
    std::vector<std::wstring> opened;
    // Stands in for the call that opens an address and notes the address instead. The list is
    // declared before it and so outlives it.
    ScopedDialogDouble<void, const std::wstring&> opener{
        &GDialogs::OSOpenURL, [&opened](const std::wstring& address) { opened.push_back(address); }};
    // A help page may come up in the viewer or through the opener, and an opened address takes
    // precedence. The viewer is closed and the list emptied each time, so the second button is not
    // judged by the first one's page.
    const auto page = [&opened]
    {
        CWinHelpViewer* viewer = CWinHelpViewer::GetViewer();
        std::wstring path = viewer && viewer->isVisible() ? viewer->GetPagePath() : std::wstring();
        if (!opened.empty())
            path = opened.back();
        if (viewer)
            viewer->close();
        opened.clear();
        return path;
    };
    // The lengths are compared first, because the unsigned subtraction would wrap for a text
    // shorter than the ending.
    const auto endsWith = [](const std::wstring& text, const std::wstring& end)
    { return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0; };
    Window& window = Open(1);
    Click(FG(), Window::kFuncGenHelpID);
    EXPECT_TRUE(endsWith(page(), L"/FunctionGenerator.html"));
    window.ChangeMode(2);
    Click(PA(), Window::kPAMPHelpID);
    EXPECT_TRUE(endsWith(page(), L"/PampSolvanta.html"));
    // Objects given to deleteLater are deleted now, within the test, since no event loop runs here
    // to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(FunctionGenerator, StartingAFaceOutsideItsModeIsAProgrammingError)
{
    Window& window = Open(0);
    // Each start is tried in a mode that is not its own, 0 for the function generator and 1 for
    // the amplifier, and the assertion has to name the method that refused.
    EXPECT_ASSERTION(window.FuncGenStartStop(true, false), "GFunctionGeneratorWindow::FuncGenStartStop");
    window.ChangeMode(1);
    EXPECT_ASSERTION(window.PowerAmpStartStop(true), "GFunctionGeneratorWindow::PowerAmpStartStop");
}
