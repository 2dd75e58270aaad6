// The spectrometer's dark and reference calibration: the dialog on its
// window (the warm-up ticked by hand, the device reads answered by a light
// model), and what the source does with the dialog's answer.
#include "SpectrometerDialogFixture.h"

#include "CWinSpectrometerCalibrationDlg.h"
#include "DialogDoubles.h"
#include "GDialogs.h"
#include "GDialogsSpectrometer.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "SSpectrometerCalibrationDlgData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
using Dlg = GSpectrometerCalibrationDlg;
// Full scale for the tests that steer the search. The accepted band, 85 to 95 % of it, runs from
// 3480.75 to 3890.25 counts with both ends included.
constexpr double kImax = 4095.0;

// The tests call the dialog's own handlers in the order a user would cause them, so no real minute
// of warm-up passes. The source records the steered reads and the lamp changes, and the checks
// compare those records with the dialog's controls and data.
class SpectrometerCalibration : public SpectrometerDialogFixture
{
protected:
    // A source of the model with ten pixels from 400 nm on, its range the
    // whole of them, a dark level of 50 and light that grows with the
    // integration time by the slope per ms (counts at the brightest pixel).
    SteeredSpectrometer& Source(int model, std::function<double(int)> peakAt)
    {
        SteeredSpectrometer& source = AddSource();
        source.SetModelForTest(model);
        std::vector<double> wavelengths;
        for (int i = 0; i < 10; ++i)
            wavelengths.push_back(400 + 10 * i);
        source.SetWavelengthsForTest(wavelengths);
        source.SetWavelengthRange(400, 490);
        // Ten dark values for ten pixels; a reference read gives ten as well, so the two can be
        // paired pixel by pixel.
        source.dark.assign(10, 50.0);
        // The function is captured by copy because the source calls it after this method has
        // returned.
        source.light = [peakAt](int t)
        {
            std::vector<double> values(10, 55.0);
            // The other nine pixels stay at 55, 5 counts over the dark, so with a higher peak this
            // one pixel decides how bright the spectrum is.
            values[4] = peakAt(t);
            return values;
        };
        return source;
    }
    // The dialog on its window, opened (dark taken, warming up).
    std::unique_ptr<CWinSpectrometerCalibrationDlg> Open(SSpectrometerCalibrationDlgData& data)
    {
        // The window works on the caller's data through the pointer, so the data must outlive it.
        // The tests declare the data first, which destroys it after the window.
        auto window = std::make_unique<CWinSpectrometerCalibrationDlg>(&data);
        window->OnInitDialog();
        return window;
    }
    static bool Enabled(CWinSpectrometerCalibrationDlg& window, int id)
    {
        bool enabled = false;
        GDialogs::OSIsControlEnabled(&window, id, &enabled);
        return enabled;
    }
    static std::wstring TextOf(CWinSpectrometerCalibrationDlg& window, int id)
    {
        std::wstring text;
        GDialogs::OSGetControlText(&window, id, &text);
        return text;
    }
    static void Tick(CWinSpectrometerCalibrationDlg& window, int ticks)
    {
        // Each pass counts as one second of the countdown without a second going by.
        for (int i = 0; i < ticks; ++i)
            window.GetLogic().OnTimer();
    }
    static void ClickDisable(CWinSpectrometerCalibrationDlg& window, bool checked)
    {
        // The box is set before the handler runs because the handler gets no argument that tells
        // the new state.
        GDialogs::OSSetButtonChecked(&window, Dlg::kDisableID, checked);
        window.GetLogic().OnDisableCalibration();
    }
};
} // namespace

TEST_F(SpectrometerCalibration, OpeningTakesTheDarkLampOffThenWarmsTheLampUp)
{
    SteeredSpectrometer& source = Source(ZIVASpectrometerSource::kModelSP1, [](int) { return 3600.0; });
    // Three scans are fewer than ten, so the ten samples expected below come from the lower limit
    // and not from this setting.
    source.SetNumScans(3);
    SSpectrometerCalibrationDlgData data;
    data.source = &source;
    auto window = Open(data);

    // The order matters: 0 puts the lamp off for the dark, 1 switches it on for the warm-up. A
    // dark read after the 1 would contain lamp light.
    EXPECT_EQ((std::vector<int>{0, 1}), source.lamps);
    ASSERT_EQ(1u, source.darkReads.size());
    EXPECT_EQ(10, source.darkReads[0].first) << "the SP1's shortest time";
    EXPECT_EQ(10, source.darkReads[0].second) << "at least ten samples";
    EXPECT_EQ(source.dark, data.darkSpectrum);
    std::wstring title;
    GDialogs::OSGetDialogTitle(window.get(), &title);
    EXPECT_EQ(L"Calibrate Spectrometer - 400.0 nm to 490.0 nm", title);
    // Finish waits for the end of the warm-up; OK needs a reference besides the dark already
    // taken.
    EXPECT_FALSE(Enabled(*window, Dlg::kFinishID));
    EXPECT_FALSE(Enabled(*window, Dlg::kOKID));

    // 60 s: the first tick shows 60 again, the 61st completes.
    EXPECT_EQ(L"Waiting 60 seconds for the lamp to warm up", TextOf(*window, Dlg::kWarmUpTextID));
    // After tick n, for n from 1 to 60, the text shows 61 - n: tick 1 gives 60 and tick 60 gives
    // 1.
    Tick(*window, 1);
    EXPECT_EQ(L"Waiting 60 seconds for the lamp to warm up", TextOf(*window, Dlg::kWarmUpTextID));
    Tick(*window, 59);
    EXPECT_EQ(L"Waiting 1 seconds for the lamp to warm up", TextOf(*window, Dlg::kWarmUpTextID));
    EXPECT_FALSE(window->GetLogic().IsWarmUpDone());
    Tick(*window, 1);
    EXPECT_TRUE(window->GetLogic().IsWarmUpDone());
    EXPECT_EQ(L"Warmup complete", TextOf(*window, Dlg::kWarmUpTextID));
    EXPECT_TRUE(Enabled(*window, Dlg::kFinishID));
    EXPECT_FALSE(Enabled(*window, Dlg::kEndWarmUpID));
    // The countdown has to stop its own timer, or ticks would go on arriving after the end.
    EXPECT_EQ(GQZTTimer::kStopped, window->GetLogic().GetTimer().GetState());
    Render(window.get(), "spectrometer-calibration.png");
}

// The integration times read, for references steered to each side of the
// band.
TEST_F(SpectrometerCalibration, TheSearchHalvesItsStepFromTheModelsMiddle)
{
    // The times are those of the search, without the final reference read. The time found is
    // compared for accepted cases alone, so the 0 of the refused one is not checked.
    struct Case
    {
        const char* name;
        int model;
        std::function<double(int)> peak;
        std::vector<int> times;
        bool accepted;
        int found;
    };
    // The SP1 starts at 65 ms and moves by 32, 16, 8, 4 and 2, held between 10 and 100. Too bright
    // gives 65, 33, 17, then 9, 6 and 8, each raised to 10. Too dim gives 65, 97, then 113 and
    // what follows cut to 100. A peak inside the band ends the search at its first read.
    const Case cases[] = {
        // Above the band at every time: down to the shortest, taken at
        // step 1 for standing above the dark.
        {"SP1 too bright", ZIVASpectrometerSource::kModelSP1, [](int) { return 4095.0; },
         {65, 33, 17, 10, 10, 10}, true, 10},
        {"Ocean Optics start", ZIVASpectrometerSource::kModelUSB2000, [](int) { return 0.9 * kImax; }, {501}, true,
         501},
        {"exactly 85 %", ZIVASpectrometerSource::kModelSP1, [](int) { return 0.85 * kImax; }, {65}, true, 65},
        {"exactly 95 %", ZIVASpectrometerSource::kModelSP1, [](int) { return 0.95 * kImax; }, {65}, true, 65},
        // Below the band up to the longest time: 100 counts over the dark
        // peak (50) are enough, 99 are not.
        {"dim, 100 over the dark", ZIVASpectrometerSource::kModelSP1, [](int t) { return t >= 100 ? 150.0 : 70.0; },
         {65, 97, 100, 100, 100, 100}, true, 100},
        {"dim, 99 over the dark", ZIVASpectrometerSource::kModelSP1, [](int t) { return t >= 100 ? 149.0 : 70.0; },
         {65, 97, 100, 100, 100, 100}, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets a new source, so its recorded times start empty.
        SteeredSpectrometer& source = Source(c.model, c.peak);
        source.maximumIntensity = kImax;
        SSpectrometerCalibrationDlgData data;
        data.source = &source;
        auto window = Open(data);
        // Ends the warm-up at once in place of 61 ticks.
        window->GetLogic().OnWarmUpComplete();
        window->GetLogic().OnFinishCalibration();

        // A copy, because the last entry may be taken off below. Dark reads are recorded in a list
        // of their own and do not appear here.
        std::vector<int> searched = source.times;
        if (c.accepted)
        {
            // Calling back() or pop_back() on an empty vector is undefined, so the test stops here
            // if nothing was read.
            ASSERT_FALSE(searched.empty());
            // An accepted search reads once more at its result: at exactly 85 % the record is 65,
            // 65, and taking off the last leaves the single 65 of the table.
            EXPECT_EQ(c.found, searched.back()) << "the final reference at the time found";
            searched.pop_back();
            EXPECT_EQ(c.found, data.integrationTime);
        }
        EXPECT_EQ(c.times, searched);
        EXPECT_EQ(c.accepted, window->GetLogic().IsReferenceDone());
        EXPECT_EQ(c.accepted, Enabled(*window, Dlg::kOKID));
        EXPECT_FALSE(Enabled(*window, Dlg::kFinishID));
    }
}

TEST_F(SpectrometerCalibration, AfterAFailedSearchTheDisableBoxOffersFinishAgain)
{
    // 60 counts are 10 over the dark, short of the 100 needed at the longest time, so the search
    // fails whatever time it tries.
    SteeredSpectrometer& source = Source(ZIVASpectrometerSource::kModelSP1, [](int) { return 60.0; });
    SSpectrometerCalibrationDlgData data;
    data.source = &source;
    auto window = Open(data);
    window->GetLogic().OnWarmUpComplete();
    window->GetLogic().OnFinishCalibration();
    ASSERT_FALSE(window->GetLogic().IsReferenceDone());
    EXPECT_FALSE(Enabled(*window, Dlg::kFinishID));

    ClickDisable(*window, true);
    // The data changes with the click itself, before OK is pressed.
    EXPECT_TRUE(data.calibrationDisabled);
    EXPECT_TRUE(Enabled(*window, Dlg::kOKID));
    EXPECT_FALSE(Enabled(*window, Dlg::kFinishID));
    EXPECT_TRUE(window->GetLogic().OnOK()) << "raw values need no spectra";

    ClickDisable(*window, false);
    EXPECT_FALSE(data.calibrationDisabled);
    // The warm-up still counts as done, so the search can be repeated without waiting again.
    EXPECT_TRUE(Enabled(*window, Dlg::kFinishID));
    EXPECT_FALSE(Enabled(*window, Dlg::kOKID));
    EXPECT_FALSE(window->GetLogic().OnOK());
}

// A dark that could not be read leaves nothing to pair the reference with:
// OK is not offered (the source would be handed spectra of two lengths).
TEST_F(SpectrometerCalibration, WithoutADarkTheReferenceAloneCannotBeAccepted)
{
    // 90 % lies inside the band, so the reference succeeds and the missing dark is what keeps OK
    // off.
    SteeredSpectrometer& source = Source(ZIVASpectrometerSource::kModelSP1, [](int) { return 0.9 * kImax; });
    source.maximumIntensity = kImax;
    // Must be set before the dialog opens, since opening it reads the dark.
    source.failDark = true;
    SSpectrometerCalibrationDlgData data;
    data.source = &source;
    auto window = Open(data);
    EXPECT_TRUE(data.darkSpectrum.empty());
    window->GetLogic().OnWarmUpComplete();
    window->GetLogic().OnFinishCalibration();
    EXPECT_TRUE(window->GetLogic().IsReferenceDone());
    EXPECT_FALSE(Enabled(*window, Dlg::kOKID));
    EXPECT_FALSE(window->GetLogic().OnOK());

    ClickDisable(*window, true);
    EXPECT_TRUE(Enabled(*window, Dlg::kOKID));
    EXPECT_TRUE(window->GetLogic().OnOK());
}

TEST_F(SpectrometerCalibration, OKKeepsTheSpectraWithoutPixelsTooCloseToTheirDark)
{
    SteeredSpectrometer& source = AddBoundSource();
    source.maximumIntensity = 4000; // 0.8 % is 32 counts
    PanelOf(source).Show();
    // By pixel, reference minus dark is 900, 31.6, 32, -10 and NaN, against a limit of 32: the
    // first and third are kept, the second and fourth dropped.
    const std::vector<double> dark = {100, 100, 100, 100, NAN};
    const std::vector<double> reference = {1000, 131.6, 132, 90, 500};
    ScopedDialogDouble dialog(&GDialogs::DoSpectrometerCalibrationDlg,
                              [&](SSpectrometerCalibrationDlgData* data)
                              {
                                  EXPECT_EQ(&source, data->source);
                                  data->darkSpectrum = dark;
                                  data->referenceSpectrum = reference;
                                  data->integrationTime = 120;
                                  return true;
                              });
    source.DoCalibration();

    ASSERT_EQ(1, dialog.Calls());
    EXPECT_TRUE(source.IsCalibrationDone());
    EXPECT_TRUE(source.IsCalibrated());
    const std::vector<double>& keptDark = source.GetDarkSpectrum();
    const std::vector<double>& keptReference = source.GetReferenceSpectrum();
    // Dropped pixels become NaN in both spectra instead of being removed, so the indexes still
    // match the wavelengths.
    ASSERT_EQ(5u, keptDark.size());
    ASSERT_EQ(5u, keptReference.size());
    EXPECT_EQ(1000, keptReference[0]);
    EXPECT_TRUE(std::isnan(keptDark[1]) && std::isnan(keptReference[1])) << "0.79 % of Imax over the dark";
    EXPECT_EQ(100, keptDark[2]) << "exactly 0.8 %";
    EXPECT_EQ(132, keptReference[2]);
    EXPECT_TRUE(std::isnan(keptDark[3]) && std::isnan(keptReference[3])) << "below the dark";
    // 500 minus NaN is NaN, and NaN compares false with the limit, so this pixel is not taken for
    // one too close to its dark.
    EXPECT_EQ(500, keptReference[4]) << "a missing difference is left alone";
    EXPECT_EQ(120, source.GetSampleTime());

    const std::wstring parameters =
        GetAppPrefs()->GetSpectrometerParameters(source.GetPortRef().GetLocation());
    // A find result of 0 means the text begins with this. The closing space keeps a longer number
    // such as 1200 from matching.
    EXPECT_EQ(0u, parameters.find(L"5 120 ")) << GTextUtils::ConvertWideToNarrow(parameters);
}

TEST_F(SpectrometerCalibration, CancelOrRawValuesLeaveTheSpectraAlone)
{
    SteeredSpectrometer& source = AddBoundSource();
    PanelOf(source);
    // The starting time, flag and spectra all differ from what the dialog will offer, so a value
    // taken over by mistake would show.
    source.SetSampleTime(40);
    source.SetCalibrated(true);
    source.SetDarkAndReference({1, 2}, {3, 4});
    // Both are captured by reference, so changing them later changes the answer of the second run.
    bool ok = false;
    bool disable = false;
    ScopedDialogDouble dialog(&GDialogs::DoSpectrometerCalibrationDlg,
                              [&](SSpectrometerCalibrationDlgData* data)
                              {
                                  data->darkSpectrum = {9, 9};
                                  data->referenceSpectrum = {9, 9};
                                  data->integrationTime = 77;
                                  data->calibrationDisabled = disable;
                                  return ok;
                              });
    source.DoCalibration();
    // Cancel reports no calibration done, yet the source keeps the calibrated state it had.
    EXPECT_FALSE(source.IsCalibrationDone());
    EXPECT_TRUE(source.IsCalibrated());

    ok = true;
    disable = true;
    source.DoCalibration();
    EXPECT_TRUE(source.IsCalibrationDone());
    // Raw values count as a finished calibration but switch the calibrated state off; the spectra
    // and the 40 ms stay for both runs.
    EXPECT_FALSE(source.IsCalibrated());
    EXPECT_EQ((std::vector<double>{1, 2}), source.GetDarkSpectrum());
    EXPECT_EQ((std::vector<double>{3, 4}), source.GetReferenceSpectrum());
    EXPECT_EQ(40, source.GetSampleTime());
}

TEST_F(SpectrometerCalibration, WithoutADeviceThereIsNoDialog)
{
    SteeredSpectrometer& source = AddSource();
    // The replacement would answer OK, so a calibration left undone shows that it was not asked.
    ScopedDialogDouble dialog(&GDialogs::DoSpectrometerCalibrationDlg,
                              [](SSpectrometerCalibrationDlgData*) { return true; });
    source.DoCalibration();
    EXPECT_EQ(0, dialog.Calls());
    EXPECT_FALSE(source.IsCalibrationDone());
}

// Without user interface the dialog cannot take a reference: it ends as
// Cancel rather than handing the source a dark alone.
TEST_F(SpectrometerCalibration, WithoutUserInterfaceTheDialogEndsWithoutCalibrating)
{
    SteeredSpectrometer& source = AddBoundSource();
    PanelOf(source);
    // The light model is set after the device is bound, so the set-up uses the simulated device
    // and the dialog's reads use the model. The dark read can succeed, which leaves the missing
    // user interface as the reason for ending.
    source.dark.assign(10, 50.0);
    source.light = [](int) { return std::vector<double>(10, 3000.0); };
    source.DoCalibration();
    EXPECT_EQ(1u, source.darkReads.size()) << "the dialog ran";
    EXPECT_FALSE(source.IsCalibrationDone());
    EXPECT_FALSE(source.IsCalibrated());
}
