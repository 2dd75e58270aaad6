// The video-capture options dialog run by its factory on a capture window's
// options record: the collection's length with the shortest movie, the
// duration check, the time-lapse interval lists, the large-file question and
// the interval check, the photo types, enabling by mode and time-lapse, the
// camera settings with the compressor warning over a fake camera, what OK
// and Cancel leave in the record, and Help.
#include "BrainFixture.h"
#include "CWinHelpViewer.h"
#include "CWinVideoCaptureOptionsDlg.h"
#include "DialogControls.h"
#include "DialogDoubles.h"
#include "FakeCaptureDevices.h"
#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GDialogsCapture.h"
#include "GHelp.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GVideoCaptureDlg.h"
#include "ModalDialogs.h"
#include "PlainDialog.h"
#include "SVideoCaptureOptions.h"
#include "VideoCapture.h"
#include "VideoCaptureSettings.h"
#include "ZIVABrain.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace DialogControls;

namespace
{
using Dlg = GVideoCaptureOptionsDlg;
// REFERENCE_TIME counts units of 100 ns, so 333333 is 33.3333 ms a frame, that is 30 frames a
// second. It matches the SetFrameRate(30) of the fixture.
constexpr REFERENCE_TIME kPeriod30 = 333333;

// Expected texts come from the same string table the dialog reads, so the checks hold whatever
// wording the table has.
std::wstring Str(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The placeholder to be replaced is itself a table string, found under subKey. With a duration
// message and the value L"2", the message comes back with its placeholder turned into 2.
std::wstring Fill(const wchar_t* key, const wchar_t* subKey, const std::wstring& value)
{
    return GTextUtils::ReplaceAll(Str(key), Str(subKey), value);
}

// Gives an empty list when the item is missing or no combo box, so a comparison with a filled list
// fails instead of crashing.
std::vector<std::wstring> Entries(QWidget* dialog, int id)
{
    std::vector<std::wstring> texts;
    if (auto* combo = qobject_cast<QComboBox*>(Item(dialog, id)))
        for (int i = 0; i < combo->count(); ++i)
            texts.push_back(combo->itemText(i).toStdWString());
    return texts;
}

// A combo box without a selection answers -1, so -2 is kept for an item that is missing or of
// another kind.
int Selected(QWidget* dialog, int id)
{
    auto* combo = qobject_cast<QComboBox*>(Item(dialog, id));
    return combo ? combo->currentIndex() : -2;
}

// The whole text of the edit is selected.
bool WhollySelected(QWidget* dialog, int id)
{
    // An empty edit has an empty selection equal to its text, so it is ruled out first and counts
    // as not selected.
    auto* edit = qobject_cast<QLineEdit*>(Item(dialog, id));
    return edit && !edit->text().isEmpty() && edit->selectedText() == edit->text();
}

// The answer comes back through the pointer and starts as false. Tests that expect true activate
// the window beforehand, because Qt gives the keyboard focus to a widget of the active window.
bool Focused(QWidget* dialog, int id)
{
    bool focused = false;
    GDialogs::OSIsFocused(dynamic_cast<CWinSmartDialog*>(dialog), id, &focused);
    return focused;
}

// The cast is not tested here. Run has already asserted the dialog's type before an action gets to
// call this, so use it on the dialog passed to an action and not on some other modal.
Dlg& Logic(QWidget* dialog)
{
    return dynamic_cast<CWinVideoCaptureOptionsDlg*>(dialog)->GetLogic();
}

// A camera with one setting on its settings page.
class SettingsCamera : public FakeCamera
{
public:
    // The one format, 320 x 240 at 30 frames a second, and the name Cam are the same ones that the
    // tests write into their settings, so the settings find this camera.
    SettingsCamera() : FakeCamera(L"Cam", {{MEDIASUBTYPE_YUY2, 320, 240, kPeriod30}}) {}
    std::vector<PropertyPageControl> Settings() override
    {
        // The vector is created with one value-initialised element, so fields not assigned below
        // keep their defaults.
        std::vector<PropertyPageControl> settings(1);
        settings[0].id = 1;
        settings[0].name = L"Brightness";
        settings[0].max = 255;
        settings[0].value = 128;
        return settings;
    }
    bool ApplySetting(std::uint32_t, long) override { return true; }
};

// Each test gets a fresh record. Within one test, though, the record is shared by all calls of
// Run, and since the dialog writes to it while it is open, a later Run starts from what the
// earlier one left unless the test resets it.
class VideoCaptureOptionsDialog : public BrainFixture
{
protected:
    VideoCaptureOptionsDialog()
    {
        Brain();
        mSettings.SetVideoCompressor(GVideoCaptureDlg::GetMJPEGCompressorName());
        // The shift binds tighter than the or, so the width sits in the low 16 bits and the height
        // above them: 240 * 65536 + 320 = 15728960.
        mSettings.SetVideoDevice(L"Cam", 320 | 240 << 16);
        mSettings.SetFrameRate(30);
        mOptions.m_baseName = L"Movie";
        // The record holds a bare pointer. The settings are a member declared before the record,
        // so they are destroyed after it.
        mOptions.m_deviceSettings = &mSettings;
    }

    GCollectionRecord& Collection() { return *GetDUDBrain(true)->GetCollectionRecord(true); }

    // Runs the factory on the record; the action runs on the shown dialog,
    // which is then cancelled unless the action closed it. Open tells
    // whether it was still open after the action.
    bool Run(const std::function<void(QWidget*)>& action, bool* open = nullptr)
    {
        // Stays false if the dialog never shows or is of the wrong type, and the check after the
        // modal call then fails the test. The hook below has to be set before the factory runs,
        // because the factory does not return until the dialog has closed.
        bool ran = false;
        WhenModalShows(
            [&](QWidget* modal)
            {
                ASSERT_NE(dynamic_cast<CWinVideoCaptureOptionsDlg*>(modal), nullptr);
                ran = true;
                // Lets events still pending from the showing be handled, so that the action finds
                // a settled dialog.
                QApplication::processEvents();
                action(modal);
                // Has to be read before the reject below, which would hide a dialog that the
                // action left open.
                if (open)
                    *open = modal->isVisible();
                // Without this the modal call would not return after a refused OK. It also means
                // that Run answers false whenever the action leaves the dialog open.
                if (modal->isVisible())
                    static_cast<QDialog*>(modal)->reject();
            });
        // The factory works on the fixture's own record, not on a copy made here, which is why
        // actions can check mOptions while the dialog is still open.
        const bool ok = GDialogs::DoVideoCaptureOptionsDlg(&mOptions);
        EXPECT_TRUE(ran);
        return ok;
    }

    VideoCaptureSettings mSettings{false};
    SVideoCaptureOptions mOptions;
    ScopedUserInterface mUserInterface{true};
};

TEST_F(VideoCaptureOptionsDialog, ASynchronisedCaptureLastsTheCollectionButNeverLessThanTheMinimum)
{
    struct Case
    {
        double length;
        int unit;
        double deltaT;
        std::wstring duration;
        std::wstring sampling;
        double seconds;
    };
    // In the user's decimal separator, as the dialog shows numbers.
    const auto Number = [](double value) { return GTextUtils::ConvertNumberToString(value, 3, 0, false); };
    const std::wstring perSecond =
        Fill(L"ZUZI_UNITS_PER_SAMPLE", L"ZUZI_UNITS_PER_SAMPLE_SUB", GTimeUtils::GetTimeUnitString(1, false, true));
    // The first collection lasts 1 s, below the 2 s minimum, so the movie gets 2 s and the text
    // adds that to the collection's length. The second lasts 180 s shown in minutes: 180 / 60 = 3
    // minutes, and a sample every 6 s is 6 / 60 = 0.1 minutes per sample. Lengths and sampling
    // intervals are set in seconds whatever the unit shown.
    const Case cases[] = {
        {1, 1, 0.05,
         GTimeUtils::ConvertSecondsToUnitsString(1, 1, true, true) +
             Fill(L"ZUZI_VIDEOCAPTURE_DURATION_FOR_SYNC", L"ZUZI_VIDEOCAPTURE_DURATION_FOR_SYNC_SUB",
                  L"2 " + GTimeUtils::GetTimeUnitString(1, false, true)),
         Number(0.05) + L" " + perSecond, 2},
        {180, 2, 6, L"3 " + GTimeUtils::GetTimeUnitString(2, false, true),
         Number(0.1) + L" " + Fill(L"ZUZI_UNITS_PER_SAMPLE", L"ZUZI_UNITS_PER_SAMPLE_SUB",
                        GTimeUtils::GetTimeUnitString(2, false, true)),
         180},
    };
    // No question about the size here.
    SetSetting("ZUZI_VIDEOCAPTURE_WARNING_THRESHHOLD_MD", "100000");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.length);
        Collection().SetTimeUnit(c.unit);
        Collection().SetDuration(c.length);
        Collection().SetDeltaT(c.deltaT);
        mOptions.m_startsCollection = true;
        // Handlers can change the record, so both values are set again for each case. One second
        // is below the minimum on purpose: OK would be refused if the check looked at this value
        // while the capture is synchronised.
        mOptions.m_duration = 1;
        ScopedMessageBoxLog boxes;
        // Starts as true, the opposite of what is expected, so the later check cannot pass unless
        // the action ran to its end.
        bool open = true;
        const bool ok = Run(
            [&](QWidget* dialog)
            {
                EXPECT_TRUE(IsChecked(dialog, Dlg::kSynchronizedRadioID));
                EXPECT_FALSE(IsChecked(dialog, Dlg::kCaptureOnlyRadioID));
                EXPECT_EQ(c.duration, TextOf(dialog, Dlg::kCollectionDurationTextID));
                EXPECT_EQ(c.sampling, TextOf(dialog, Dlg::kSampleIntervalTextID));
                const Dlg& logic = Logic(dialog);
                EXPECT_EQ(c.seconds, logic.GetDurationSeconds());
                EXPECT_DOUBLE_EQ(1.0 / 30, logic.GetFrameInterval());
                // The expected size is worked out from the fixture's 320 x 240 and 30 frames a
                // second and from the lengthened duration, so the 1 s collection must be estimated
                // as a movie of 2 s.
                const double bytes = GVideoCaptureDlg::EstimateFileSize(320, 240, c.seconds, 1.0 / 30, false);
                EXPECT_DOUBLE_EQ(bytes, logic.GetEstimatedFileSize());
                EXPECT_EQ(GTextUtils::FormatFileSize(bytes, false), TextOf(dialog, Dlg::kFileSizeTextID));
                Click(dialog, CWinSmartDialog::kIDOK);
            },
            &open);
        EXPECT_TRUE(ok) << "the capture-only duration of 1 s is not checked";
        EXPECT_FALSE(open);
        EXPECT_TRUE(boxes.Texts().empty());
    }
}

TEST_F(VideoCaptureOptionsDialog, ACaptureOfItsOwnShorterThanTheMinimumIsRefusedWithTheDurationSelected)
{
    mOptions.m_startsCollection = false;
    mOptions.m_duration = 10;
    ScopedMessageBoxLog boxes;
    // These three flags start as false, the opposite of what is expected, so a skipped action
    // cannot pass for success.
    bool open = false;
    bool selected = false;
    bool focused = false;
    const bool ok = Run(
        [&](QWidget* dialog)
        {
            // Needed for the focus check further down: in a window that is not active no widget
            // has the focus.
            static_cast<QDialog*>(dialog)->activateWindow();
            EXPECT_EQ(L"10", TextOf(dialog, Dlg::kDurationEditID));
            EXPECT_EQ(0, Selected(dialog, Dlg::kDurationUnitsPopupID));
            // Every keystroke reaches the record, not only leaving the edit.
            auto* edit = qobject_cast<QLineEdit*>(Item(dialog, Dlg::kDurationEditID));
            // The edit is emptied so that the keys build a new number: after 1 the record must
            // hold 1, and after 5 the text is 15 and the record must follow at once.
            edit->clear();
            for (const auto& [key, text, typed] : {std::tuple{Qt::Key_1, QStringLiteral("1"), 1.0},
                                                   std::tuple{Qt::Key_5, QStringLiteral("5"), 15.0}})
            {
                // The key event carries its text because a line edit inserts the text of the
                // event. Sending it directly makes the edit handle it before the next line runs.
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
                QCoreApplication::sendEvent(edit, &press);
                EXPECT_EQ(typed, mOptions.m_duration);
                EXPECT_EQ(mOptions.m_duration, Logic(dialog).GetDurationSeconds());
            }
            // One second is below the default minimum of 2 s, so this OK must give the first
            // refusal and leave the dialog open.
            Type(dialog, Dlg::kDurationEditID, L"1");
            Click(dialog, CWinSmartDialog::kIDOK);
            // Selection and focus are read straight after the refusal, since the choices and
            // typing below would change them.
            selected = WhollySelected(dialog, Dlg::kDurationEditID);
            focused = Focused(dialog, Dlg::kDurationEditID);
            // Units the user picks count too: 1 minute is long enough.
            Choose(dialog, Dlg::kDurationUnitsPopupID, 1);
            // The text is still 1. The second entry of the units list is minutes, so the duration
            // is 1 * 60 = 60 s without any new typing.
            EXPECT_EQ(60, Logic(dialog).GetDurationSeconds());
            Choose(dialog, Dlg::kDurationUnitsPopupID, 0);
            // Text that is no number is stored as NaN and refused with the same message as a
            // duration that is too short. The record still holds that NaN after the dialog is
            // cancelled.
            Type(dialog, Dlg::kDurationEditID, L"soon");
            Click(dialog, CWinSmartDialog::kIDOK);
        },
        &open);
    // False because Run cancelled the dialog that both refusals had left open.
    EXPECT_FALSE(ok);
    EXPECT_TRUE(open);
    EXPECT_TRUE(selected);
    EXPECT_TRUE(focused);
    const std::wstring refused =
        Fill(L"ZUZI_VIDEO_CAPTURE_BAD_DURATION", L"ZUZI_VIDEO_CAPTURE_BAD_DURATION_SUB", L"2");
    // One text for the 1 and one for the word, in the order of the two clicks on OK.
    EXPECT_EQ(std::vector<std::wstring>({refused, refused}), boxes.Texts());
    // The record keeps what the handlers stored.
    EXPECT_TRUE(std::isnan(mOptions.m_duration));
    // Units in the record count from 1 while the list counts from 0, so going back to entry 0
    // leaves 1, seconds.
    EXPECT_EQ(1, mOptions.m_durationUnits);

    // A minimum set higher is the one asked for, as a whole number.
    SetSetting("ZUZI_VIDEOCAPTURE_MIN_DURATION", "5.7");
    // The log still holds the two refusals from above. The duration must be set anew as well,
    // because the record holds NaN. Now 5 s lies below the minimum of 5.7 and is refused, and the
    // message shows that minimum as 5.
    boxes.Clear();
    mOptions.m_duration = 5;
    Run([&](QWidget* dialog) { Click(dialog, CWinSmartDialog::kIDOK); }, &open);
    EXPECT_TRUE(open);
    EXPECT_EQ(std::vector<std::wstring>({Fill(L"ZUZI_VIDEO_CAPTURE_BAD_DURATION",
                                              L"ZUZI_VIDEO_CAPTURE_BAD_DURATION_SUB", L"5")}),
              boxes.Texts());
}

TEST_F(VideoCaptureOptionsDialog, TheIntervalListFollowsItsUnitAndAnIntervalItLacksBecomesItsFirstEntry)
{
    // The argument is the unit as the record stores it, 1 to 3 for seconds, minutes and hours. The
    // values on either side of that range, 0 and 4, give an empty list.
    const std::vector<std::wstring> seconds = Dlg::GetIntervalEntries(1);
    const std::vector<std::wstring> minutes = Dlg::GetIntervalEntries(2);
    const std::vector<std::wstring> hours = Dlg::GetIntervalEntries(3);
    // An assertion and not an expectation, since the entry at index 3 is used below and must
    // exist.
    ASSERT_GT(seconds.size(), 3u);
    EXPECT_EQ(Str(L"ZUZI_VIDEOCAPTURE_SECOND_INTERVAL01"), seconds.front());
    EXPECT_EQ(Str(L"ZUZI_VIDEOCAPTURE_MINUTE_INTERVAL01"), minutes.front());
    EXPECT_EQ(Str(L"ZUZI_VIDEOCAPTURE_HOUR_INTERVAL01"), hours.front());
    EXPECT_EQ(Str(L"ZUZI_VIDEOCAPTURE_HOUR_INTERVAL02"), hours.at(1));
    // The dialog turns the chosen entry's text into the interval, so an entry that does not parse
    // as a number would put a useless value into the record.
    for (const auto* list : {&seconds, &minutes, &hours})
        for (const std::wstring& entry : *list)
            EXPECT_TRUE(std::isfinite(GTextUtils::ConvertStringToNumber(entry)))
                << GTextUtils::ConvertWideToNarrow(entry);
    EXPECT_TRUE(Dlg::GetIntervalEntries(0).empty());
    EXPECT_TRUE(Dlg::GetIntervalEntries(4).empty());

    const std::vector<std::wstring> unitNames = GTimeUtils::GetTimeUnitStrings(false, true, 1);
    mOptions.m_timeLapse = true;
    // The list of seconds has no 7, so merely opening the dialog must choose the first entry and
    // store its value over the 7.
    mOptions.m_captureInterval = 7;
    mOptions.m_captureIntervalUnits = 1;
    // Two with unit 3 is two hours: 2 * 3600 = 7200 s, and the units list shows entry 2 because it
    // counts from 0.
    mOptions.m_duration = 2;
    mOptions.m_durationUnits = 3;
    Run(
        [&](QWidget* dialog)
        {
            EXPECT_EQ(unitNames, Entries(dialog, Dlg::kDurationUnitsPopupID));
            EXPECT_EQ(unitNames, Entries(dialog, Dlg::kIntervalUnitsPopupID));
            EXPECT_EQ(2, Selected(dialog, Dlg::kDurationUnitsPopupID));
            EXPECT_EQ(0, Selected(dialog, Dlg::kIntervalUnitsPopupID));
            EXPECT_EQ(seconds, Entries(dialog, Dlg::kIntervalPopupID));
            EXPECT_EQ(0, Selected(dialog, Dlg::kIntervalPopupID));
            const double first = GTextUtils::ConvertStringToNumber(seconds.front());
            EXPECT_EQ(first, mOptions.m_captureInterval);
            EXPECT_EQ(first, Logic(dialog).GetFrameInterval());
            EXPECT_EQ(7200, Logic(dialog).GetDurationSeconds());
            // Kept to show that the size text really changes once the unit does.
            const std::wstring size = TextOf(dialog, Dlg::kFileSizeTextID);

            // Another entry of the list.
            Choose(dialog, Dlg::kIntervalPopupID, 3);
            EXPECT_EQ(GTextUtils::ConvertStringToNumber(seconds.at(3)), mOptions.m_captureInterval);

            // Minutes: the minute entries, the interval kept where they
            // offer it, the estimate recomputed.
            Choose(dialog, Dlg::kIntervalUnitsPopupID, 1);
            // Entry 1 of the list becomes unit 2 in the record. The chosen number is also offered
            // for minutes, so the text stays while the interval in seconds grows 60 times.
            EXPECT_EQ(2, mOptions.m_captureIntervalUnits);
            EXPECT_EQ(minutes, Entries(dialog, Dlg::kIntervalPopupID));
            EXPECT_EQ(seconds.at(3), TextOf(dialog, Dlg::kIntervalPopupID));
            EXPECT_EQ(60 * GTextUtils::ConvertStringToNumber(seconds.at(3)), Logic(dialog).GetFrameInterval());
            EXPECT_NE(size, TextOf(dialog, Dlg::kFileSizeTextID));
            EXPECT_EQ(GTextUtils::FormatFileSize(Logic(dialog).GetEstimatedFileSize(), false),
                      TextOf(dialog, Dlg::kFileSizeTextID));

            // Hours lack the 45: the first hour entry is taken.
            ChooseText(dialog, Dlg::kIntervalPopupID, L"45");
            // The 45 was chosen from the list of minutes, which has it. The list of hours does
            // not, so changing the unit must replace both the selection and the stored number.
            Choose(dialog, Dlg::kIntervalUnitsPopupID, 2);
            EXPECT_EQ(hours, Entries(dialog, Dlg::kIntervalPopupID));
            EXPECT_EQ(0, Selected(dialog, Dlg::kIntervalPopupID));
            EXPECT_EQ(GTextUtils::ConvertStringToNumber(hours.front()), mOptions.m_captureInterval);
            EXPECT_EQ(3600 * GTextUtils::ConvertStringToNumber(hours.front()), Logic(dialog).GetFrameInterval());
        });
    // The dialog was cancelled by Run, yet the unit stays, because the handlers write to the
    // record as soon as a choice is made.
    EXPECT_EQ(3, mOptions.m_captureIntervalUnits);
}

TEST_F(VideoCaptureOptionsDialog, ALargeMovieIsAskedForAndATimeLapseIntervalBelowTheMinimumIsRefused)
{
    // 15.1 s at 30 frames a second of 320 x 240: 120,026,880 bytes.
    const double bytes = GVideoCaptureDlg::EstimateFileSize(320, 240, 15.1, 1.0 / 30, false);
    // 15.1 s at 30 frames a second is 453 frames, and 453 * 264,960 bytes a frame gives
    // 120,026,880. If the estimate changes, this stops the test before the thresholds below lose
    // their meaning.
    ASSERT_NEAR(120026880, bytes, 1);
    const std::wstring question = Fill(L"ZUZI_VIDEOCAPTURE_MOVIE_IS_LONG_WARNING",
                                       L"ZUZI_VIDEOCAPTURE_MOVIE_IS_LONG_WARNING_SUB",
                                       GTextUtils::FormatFileSize(bytes, false));
    struct Case
    {
        const char* threshold;
        bool answer;
        bool accepted;
        std::size_t questions;
    };
    // The estimate is about 120.03 million bytes. A threshold of 100 brings the question, and the
    // answer decides whether OK goes through. With 120.1, or with a threshold that is no number,
    // nothing is asked; the prepared answer is no, so a question asked by mistake would also show
    // as a refusal.
    const Case cases[] = {
        {"100", false, false, 1},
        {"100", true, true, 1},
        {"120.1", false, true, 0},
        {"many", false, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.threshold) + (c.answer ? " yes" : " no"));
        SetSetting("ZUZI_VIDEOCAPTURE_WARNING_THRESHHOLD_MD", c.threshold);
        // The previous case left 15.1 in the record, so the start value is put back and the typing
        // below is a real change again.
        mOptions.m_duration = 10;
        ScopedMessageBoxLog boxes({c.answer});
        bool open = false;
        bool selected = false;
        const bool ok = Run(
            [&](QWidget* dialog)
            {
                static_cast<QDialog*>(dialog)->activateWindow();
                Type(dialog, Dlg::kDurationEditID, L"15.1");
                Type(dialog, Dlg::kPrefixEditID, L"Run");
                Click(dialog, CWinSmartDialog::kIDOK);
                // Read after the click in both outcomes: a no must lead the user back to the
                // duration, while an accepted dialog has closed and is expected not to report it
                // as focused and selected.
                selected = WhollySelected(dialog, Dlg::kDurationEditID) && Focused(dialog, Dlg::kDurationEditID);
            },
            &open);
        EXPECT_EQ(c.accepted, ok);
        EXPECT_EQ(!c.accepted, open);
        EXPECT_EQ(!c.accepted, selected);
        EXPECT_EQ(c.questions, boxes.Questions());
        if (c.questions)
        {
            EXPECT_EQ(std::vector<std::wstring>({question}), boxes.Texts());
        }
        // The duration is the same whether OK was accepted or not, because typing writes it to the
        // record. The prefix differs, as it is copied only once the checks have passed.
        EXPECT_EQ(15.1, mOptions.m_duration);
        EXPECT_EQ(c.accepted ? L"Run" : L"Movie", mOptions.m_baseName) << "the prefix is taken last";
        // An accepted case has stored Run, which would spoil the next case that expects the old
        // prefix to survive.
        mOptions.m_baseName = L"Movie";
    }

    struct IntervalCase
    {
        const char* minimum;
        bool accepted;
    };
    mOptions.m_timeLapse = true;
    mOptions.m_captureInterval = 1;
    mOptions.m_captureIntervalUnits = 1;
    // The interval is 1 s. It is below a minimum of 2 and refused, equal to a minimum of 1 and
    // accepted, and a minimum that is no number refuses nothing here. The duration is still the
    // 15.1 s from the loop above, long enough not to be refused first.
    for (const IntervalCase& c : {IntervalCase{"2", false}, IntervalCase{"1", true}, IntervalCase{"none", true}})
    {
        SCOPED_TRACE(c.minimum);
        SetSetting("ZUZI_VIDEOCAPTURE_MIN_CAPTURE_INTERVAL", c.minimum);
        ScopedMessageBoxLog boxes;
        bool open = false;
        bool focused = false;
        const bool ok = Run(
            [&](QWidget* dialog)
            {
                static_cast<QDialog*>(dialog)->activateWindow();
                Click(dialog, CWinSmartDialog::kIDOK);
                focused = Focused(dialog, Dlg::kIntervalPopupID);
            },
            &open);
        EXPECT_EQ(c.accepted, ok);
        EXPECT_EQ(!c.accepted, focused);
        EXPECT_EQ(c.accepted ? std::vector<std::wstring>()
                             : std::vector<std::wstring>({Str(L"ZUZI_VIDEO_CAPTURE_BAD_CAPTURE_INTERVAL")}),
                  boxes.Texts());
    }
}

TEST_F(VideoCaptureOptionsDialog, PhotoTypesModesAndTimeLapseTickAndEnableTheirControls)
{
    struct Case
    {
        int type;
        int ticked;
    };
    const int photoRadios[] = {Dlg::kPictureOnlyRadioID, Dlg::kStandardAnalysisRadioID, Dlg::kGelAnalysisRadioID};
    // The types are the values stored in the record. Type 7 belongs to no radio, and its 0 matches
    // none of the three ids, so all three must be unticked.
    for (const Case& c : {Case{-1, Dlg::kPictureOnlyRadioID}, Case{0, Dlg::kStandardAnalysisRadioID},
                          Case{1, Dlg::kGelAnalysisRadioID}, Case{7, 0}})
    {
        SCOPED_TRACE(c.type);
        mOptions.m_takePhotoAnalysisType = c.type;
        Run(
            [&](QWidget* dialog)
            {
                for (const int id : photoRadios)
                    EXPECT_EQ(id == c.ticked, IsChecked(dialog, id)) << id;
            });
    }

    const int captureOnly[] = {Dlg::kDurationEditID, Dlg::kDurationUnitsPopupID, Dlg::kDurationLabelID};
    const int synchronised[] = {Dlg::kCollectionDurationLabelID, Dlg::kCollectionDurationTextID,
                                Dlg::kSampleIntervalLabelID, Dlg::kSampleIntervalTextID};
    const int interval[] = {Dlg::kIntervalPopupID, Dlg::kIntervalUnitsPopupID, Dlg::kIntervalLabelID,
                            Dlg::kIntervalUnitsLabelID};
    mOptions.m_startsCollection = false;
    mOptions.m_timeLapse = false;
    // Differs from the 10 s that the record starts with, so the logic's duration tells which of
    // the two modes it is using: 10 for a capture of its own, 60 for a synchronised one.
    Collection().SetDuration(60);
    // Takes the arrays by reference as a generic argument, because their lengths differ.
    const auto expectEnabled = [](QWidget* dialog, const auto& ids, bool enabled)
    {
        for (const int id : ids)
            EXPECT_EQ(enabled, IsEnabled(dialog, id)) << id;
    };
    Run(
        [&](QWidget* dialog)
        {
            expectEnabled(dialog, captureOnly, true);
            expectEnabled(dialog, synchronised, false);
            expectEnabled(dialog, interval, false);
            EXPECT_EQ(10, Logic(dialog).GetDurationSeconds());

            Click(dialog, Dlg::kSynchronizedRadioID);
            EXPECT_TRUE(mOptions.m_startsCollection);
            EXPECT_FALSE(IsChecked(dialog, Dlg::kCaptureOnlyRadioID));
            expectEnabled(dialog, captureOnly, false);
            expectEnabled(dialog, synchronised, true);
            EXPECT_EQ(60, Logic(dialog).GetDurationSeconds());
            // A second click on the ticked radio keeps it ticked.
            Click(dialog, Dlg::kSynchronizedRadioID);
            EXPECT_TRUE(IsChecked(dialog, Dlg::kSynchronizedRadioID));
            EXPECT_TRUE(mOptions.m_startsCollection);
            Click(dialog, Dlg::kCaptureOnlyRadioID);
            EXPECT_FALSE(mOptions.m_startsCollection);
            EXPECT_FALSE(IsChecked(dialog, Dlg::kSynchronizedRadioID));
            expectEnabled(dialog, captureOnly, true);

            Click(dialog, Dlg::kTimeLapseCheckID);
            EXPECT_TRUE(mOptions.m_timeLapse);
            expectEnabled(dialog, interval, true);
            // The plain number equals the interval in seconds only because the record's unit is
            // still seconds; with minutes it would be 60 times as much.
            EXPECT_EQ(mOptions.m_captureInterval, Logic(dialog).GetFrameInterval());
            Click(dialog, Dlg::kTimeLapseCheckID);
            EXPECT_FALSE(mOptions.m_timeLapse);
            expectEnabled(dialog, interval, false);
            // With time-lapse off the interval comes from the camera settings again, 30 frames a
            // second, and not from the list.
            EXPECT_DOUBLE_EQ(1.0 / 30, Logic(dialog).GetFrameInterval());

            // Each photo radio stores its type and is the only one ticked;
            // the mode radios stay as they were.
            for (const Case& c : {Case{1, Dlg::kGelAnalysisRadioID}, Case{0, Dlg::kStandardAnalysisRadioID},
                                  Case{-1, Dlg::kPictureOnlyRadioID}})
            {
                // Neighbouring cases differ in type, so each click after the first must change the
                // record to pass.
                Click(dialog, c.ticked);
                EXPECT_EQ(c.type, mOptions.m_takePhotoAnalysisType);
                for (const int id : photoRadios)
                    EXPECT_EQ(id == c.ticked, IsChecked(dialog, id)) << id;
                EXPECT_TRUE(IsChecked(dialog, Dlg::kCaptureOnlyRadioID));
            }
            // The loop ended with -1. This last click makes the value checked after the cancel
            // differ from it.
            Click(dialog, Dlg::kGelAnalysisRadioID);
        });
    // Cancel: the record keeps what the handlers stored.
    EXPECT_EQ(1, mOptions.m_takePhotoAnalysisType);
}

TEST_F(VideoCaptureOptionsDialog, CameraSettingsShowTheCamerasPageAndWarnOfAnotherCompressor)
{
    auto camera = std::make_shared<SettingsCamera>();
    ScopedCaptureDevices devices({camera});
    struct Case
    {
        std::wstring compressor;
        bool open;
        bool warned;
    };
    const std::wstring warning = Str(L"ZUZI_VIDEOCAPTURE_DIFFERENT_COMPRESSOR_SELECTED_WARNING");
    // The closed engine comes first: neither page nor warning, even though the compressor fits.
    // With the engine open the page always shows, and the warning depends on the compressor named
    // in the record, where an empty name counts as a different one.
    const Case cases[] = {
        {GVideoCaptureDlg::GetMJPEGCompressorName(), false, false},
        {GVideoCaptureDlg::GetMJPEGCompressorName(), true, false},
        {GVideoCaptureDlg::GetDVCompressorName(), true, true},
        {L"", true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(c.compressor) + (c.open ? " open" : " closed"));
        // The engine runs raw frames; the record's settings name the
        // compressor the capture would use (only MJPEG exists here).
        VideoCaptureSettings engineSettings(false);
        // The engine and the record get separate settings objects, so the name under test can vary
        // without changing how the engine is opened.
        engineSettings.SetVideoCompressor(L"");
        engineSettings.SetVideoDevice(L"Cam", 320 | 240 << 16);
        VideoCaptureSettings settings(false);
        settings.SetVideoCompressor(c.compressor);
        settings.SetVideoDevice(L"Cam", 320 | 240 << 16);
        // Declared before the buffer, the lock and the event that Open is given, and therefore
        // destroyed after them. That is why an opened engine is closed explicitly at the end of
        // each pass, while those objects still exist.
        VideoCapture engine;
        FrameBitmap bitmap;
        // Three bytes a pixel: 320 * 240 * 3 = 230,400 bytes, with 320 * 3 = 960 bytes from one
        // row to the next.
        std::vector<std::uint8_t> bytes(320 * 240 * 3);
        bitmap.bits = bytes.data();
        bitmap.width = 320;
        bitmap.height = 240;
        bitmap.stride = 320 * 3;
        std::mutex lock;
        FrameEvent newFrame;
        if (c.open)
        {
            ASSERT_EQ(S_OK, engine.Open(nullptr, &engineSettings, &bitmap, &lock, &newFrame));
        }
        // The record now points at locals of this pass, so both pointers must be replaced before
        // the record is used again after the loop.
        mOptions.m_deviceSettings = &settings;
        mOptions.m_captureEngine = &engine;
        ScopedMessageBoxLog boxes;
        bool pageShown = false;
        Run(
            [&](QWidget* dialog)
            {
                // The hook for the camera's page must be in place before the click, since a modal
                // page keeps the click from returning. With the engine closed no page is expected,
                // and a hook left waiting could catch a later dialog.
                if (c.open)
                    WhenModalShows(
                        [&](QWidget* page)
                        {
                            pageShown = true;
                            static_cast<QDialog*>(page)->reject();
                        });
                Click(dialog, Dlg::kCameraSettingsButtonID);
                // Gives anything the click queued the chance to run before Run cancels the options
                // dialog.
                QApplication::processEvents();
            });
        EXPECT_EQ(c.open, pageShown);
        EXPECT_EQ(c.warned ? std::vector<std::wstring>({warning}) : std::vector<std::wstring>(), boxes.Texts());
        if (c.open)
            engine.Close();
    }

    // No engine at all: nothing happens.
    mOptions.m_captureEngine = nullptr;
    // The settings used in the loop no longer exist, so this pointer is cleared along with the
    // engine's. The dialog has to open without either of them.
    mOptions.m_deviceSettings = nullptr;
    ScopedMessageBoxLog boxes;
    Run([&](QWidget* dialog) { Click(dialog, Dlg::kCameraSettingsButtonID); });
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(VideoCaptureOptionsDialog, OKTakesThePrefixCancelKeepsTheHandlersChangesAndHelpOpensItsPage)
{
    // Makes the later click on the standard analysis radio a real change, from -1 to 0.
    mOptions.m_takePhotoAnalysisType = -1;
    EXPECT_TRUE(Run(
        [&](QWidget* dialog)
        {
            EXPECT_EQ(QStringLiteral(" Video Capture Options"), dialog->windowTitle());
            EXPECT_EQ(L"Movie", TextOf(dialog, Dlg::kPrefixEditID));
            EXPECT_EQ(Str(L"ZUZI_VIDEOCAPTURE_HINTS"), TextOf(dialog, Dlg::kHintsTextID));
            // The variable can name another file for the picture of the dialog; otherwise it goes
            // into the working directory under the fixed name.
            const char* png = std::getenv("DUNMAR_KEEP_PNG");
            dialog->grab().save(png ? QString::fromUtf8(png) : QStringLiteral("VideoCaptureOptionsDialog.png"));
            Type(dialog, Dlg::kPrefixEditID, L"Pendulum");
            Click(dialog, Dlg::kStandardAnalysisRadioID);
            Click(dialog, CWinSmartDialog::kIDOK);
        }));
    EXPECT_EQ(L"Pendulum", mOptions.m_baseName);
    EXPECT_EQ(0, mOptions.m_takePhotoAnalysisType);

    // Prefix, duration and time-lapse are all changed before Cancel. The prefix must stay
    // Pendulum, while the other two, written by their handlers, must remain changed.
    EXPECT_FALSE(Run(
        [&](QWidget* dialog)
        {
            Type(dialog, Dlg::kPrefixEditID, L"Spring");
            Type(dialog, Dlg::kDurationEditID, L"20");
            Click(dialog, Dlg::kTimeLapseCheckID);
            Click(dialog, CWinSmartDialog::kIDCancel);
        }));
    EXPECT_EQ(L"Pendulum", mOptions.m_baseName) << "the prefix is taken by OK only";
    EXPECT_EQ(20, mOptions.m_duration);
    EXPECT_TRUE(mOptions.m_timeLapse);
    // Without a record the factory answers false. It is called directly, as Run would demand that
    // a dialog shows.
    EXPECT_FALSE(GDialogs::DoVideoCaptureOptionsDlg(nullptr));

    // Help may either open an address or show the page in the built-in viewer. The double records
    // addresses instead of opening them, so the test covers both ways.
    std::vector<std::wstring> opened;
    ScopedDialogDouble<void, const std::wstring&> opener{
        &GDialogs::OSOpenURL, [&](const std::wstring& address) { opened.push_back(address); }};
    std::wstring shown;
    Run(
        [&](QWidget* dialog)
        {
            Click(dialog, Dlg::kHelpButtonID);
            CWinHelpViewer* viewer = CWinHelpViewer::GetViewer();
            // An opened address takes precedence, then the page of a visible viewer. If neither is
            // there the string stays empty, and the search for the page name below fails.
            shown = !opened.empty() ? opened.back()
                                    : (viewer && viewer->isVisible() ? viewer->GetPagePath() : std::wstring());
            // The viewer is a window separate from the dialog, so closing the dialog is not relied
            // on to remove it.
            if (viewer)
                viewer->hide();
        });
    EXPECT_NE(std::wstring::npos, shown.find(L"VideoCaptureOptions.html")) << GTextUtils::ConvertWideToNarrow(shown);
}

TEST_F(VideoCaptureOptionsDialog, TheCaptureWindowsOptionsButtonRunsTheDialogAndKeepsOnlyWhatOKAccepts)
{
    PlainDialog window(9070, nullptr, true);
    GVideoCaptureDlg capture;
    // A copy, not a reference: what the dialog writes here reaches the preferences only if the
    // capture window carries it over.
    SVideoCaptureOptions options = Brain().GetPreferences()->mVideoCaptureOptions;
    capture.Initialize(&window, &options);
    // Presses the Options button once, types the duration and ends the dialog with OK or Cancel,
    // so that both endings go through exactly the same steps.
    const auto press = [&](const std::wstring& duration, bool ok)
    {
        bool ran = false;
        WhenModalShows(
            [&](QWidget* dialog)
            {
                // If some other modal shows instead, it is dismissed and the flag stays false, so
                // the test fails without waiting on that window.
                ran = dynamic_cast<CWinVideoCaptureOptionsDlg*>(dialog) != nullptr;
                if (!ran)
                {
                    static_cast<QDialog*>(dialog)->reject();
                    return;
                }
                // The dialog estimates with the capture window's camera.
                EXPECT_EQ(capture.GetDeviceSettings(), options.m_deviceSettings);
                // The typed duration counts for a capture of its own, so that mode is chosen first
                // whatever the preferences held.
                Click(dialog, Dlg::kCaptureOnlyRadioID);
                Type(dialog, Dlg::kDurationEditID, duration);
                Click(dialog, Dlg::kGelAnalysisRadioID);
                Click(dialog, ok ? int(CWinSmartDialog::kIDOK) : int(CWinSmartDialog::kIDCancel));
            });
        capture.OnOptionsButton();
        EXPECT_TRUE(ran);
    };
    press(L"30", true);
    // A reference, so the checks after the second press see the preferences as they are then and
    // not a snapshot.
    const SVideoCaptureOptions& preferred = Brain().GetPreferences()->mVideoCaptureOptions;
    EXPECT_EQ(30, preferred.m_duration);
    EXPECT_EQ(1, preferred.m_takePhotoAnalysisType);
    press(L"45", false);
    EXPECT_EQ(30, preferred.m_duration) << "Cancel: the capture window takes nothing over";
    // The dialog wrote 45 into the capture window's record while the user typed, and Cancel does
    // not undo that. The preferences keep the 30 from the first press because the window carries
    // values over after OK.
    EXPECT_EQ(45, options.m_duration);
}
} // namespace
