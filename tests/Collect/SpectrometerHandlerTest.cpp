// The spectrometer's collect handler: the schedule of spectra, its restart
// when the period changes, rows at chosen wavelengths, the full spectrum
// within the wavelength range, and the configuration check's rules. Passes
// run on the test thread over a spectrometer double; the tick is the
// fixture's.
#include "HandlerFamilyFixture.h"

#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "ZIVACollectHandlerSpectrometer.h"
#include "ZIVASpectrometerSource.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Given to SetPixels as a bound, it leaves the wavelength range open.
const double kNaN = std::nan("");

// A spectrometer that reads the spectrum the test gives (or none), adjusts
// by ten times, and answers a chosen wavelength's value as the pixel at the
// sensor's channel.
class TestSpectrometer : public OpenedSource<ZIVASpectrometerSource, PlainDevice>
{
public:
    // No reading time of its own: the shortest period, 0.25 s.
    explicit TestSpectrometer(GStdObject* parent) : OpenedSource(parent) { SetReadingTimeConstants(0, 0, 0); }

    bool GetValuesFromDevice(std::vector<double>& spectrum, int, int, int, bool, bool) override
    {
        // The tick is noted before the failure check, so a failed attempt counts as a read in
        // mReadTicks.
        mReadTicks.push_back(GTimeUtils::GetMilliseconds());
        if (mFailReads)
            return false;
        spectrum = mSpectrum;
        return true;
    }
    // The factor of ten makes adjusted values easy to tell from raw ones in the expected results.
    std::vector<double> AdjustValues(const std::vector<double>& raw) override
    {
        std::vector<double> adjusted;
        for (double value : raw)
            adjusted.push_back(value * 10.0);
        return adjusted;
    }
    double ComputeValueForSensor(ZIVASensor* sensor, const std::vector<double>& raw,
                                 const std::vector<double>& adjusted, bool, bool intensity) override
    {
        // The bounds-checked access throws when the sensor's channel lies outside the spectrum, so
        // a test needs more pixels than its highest channel number.
        return (intensity ? raw : adjusted).at(static_cast<size_t>(sensor->GetChannelIndex()));
    }
    // Pixels at the wavelengths, each reading its index + 1.
    void SetPixels(const std::vector<double>& wavelengths, double low, double high)
    {
        mWavelengths = wavelengths;
        // The pixel count, the wavelengths and the spectrum are set together so that their lengths
        // agree; the full-spectrum test breaks this on purpose by adding a pixel.
        mNumPixels = static_cast<int>(wavelengths.size());
        mWavelengthRangeMin = low;
        mWavelengthRangeMax = high;
        mSpectrum.clear();
        for (size_t i = 0; i < wavelengths.size(); ++i)
            mSpectrum.push_back(static_cast<double>(i + 1));
    }

    // Used unless SetPixels replaces it. A sensor on channel 1 sees pixel value 2.0, which is 20.0
    // once adjusted.
    std::vector<double> mSpectrum{1.0, 2.0, 3.0, 4.0};
    std::vector<std::uint32_t> mReadTicks;
    bool mFailReads = false;
};

using Handler = PacedHandler<ZIVACollectHandlerSpectrometer>;

// A spectrometer sensor is of the type whose catalogue calibration shows the
// units it shows.
void MakeOfType(ZIVASensor* sensor, const std::wstring& type)
{
    // This is a copy, so the added calibration takes effect only when the record is handed back at
    // the end.
    SSensorRecord record = sensor->GetSensorMapRecord();
    SCalibrationRecord calibration;
    calibration.idName = type;
    // Taking the units from the sensor itself guarantees that the calibration matches what the
    // sensor shows.
    calibration.prettyUnits = sensor->GetCurrentUnits();
    record.calibrations.push_back(calibration);
    sensor->SetSensorMapRecord(record);
}

class SpectrometerHandler : public HandlerFamilies
{
protected:
    std::pair<TestSpectrometer*, Handler*> Make(double period)
    {
        // The period goes into the record before the handler exists, and the handler is built on
        // the test's clock, which the tests advance by hand.
        Record().SetDeltaT(period);
        auto* source = new TestSpectrometer(&Server());
        auto* handler = new Handler(source, &mClock);
        handler->mPauseFactor = 0;
        Add(source, handler);
        return {source, handler};
    }
    // Reads relative to the first pass.
    static std::vector<std::uint32_t> ReadOffsets(const TestSpectrometer& source)
    {
        std::vector<std::uint32_t> offsets;
        // The first tick is looked up only inside the loop, so a source that was never read gives
        // an empty list.
        for (std::uint32_t tick : source.mReadTicks)
            offsets.push_back(tick - source.mReadTicks.front());
        return offsets;
    }
    // The message of the key with "%SOURCE%" naming the source.
    static std::wstring Named(const wchar_t* key, const ZIVASource* source)
    {
        return GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(key), L"%SOURCE%",
                                      source->GetSourceDescription(false));
    }
};
} // namespace

// The shortest period is 250 ms and six tenths of it are 150 ms. With a period of 1000 ms the
// spectra after the first are therefore due at 850, 1850 and 2850 ms.
TEST_F(SpectrometerHandler, SpectraAreDueAtWholePeriodsLessSixTenthsOfTheMinimum)
{
    auto [source, handler] = Make(1.0);
    AddSensor(source, 1, 0.0, 1.0, L"OO_WAVE");
    ASSERT_EQ(0, PrepareAndStart(*handler));
    // The clock moves after each pass, so the 61 passes run at 0, 50, ... 3000 ms. They meet each
    // due time exactly and end before a fifth spectrum at 3850.
    for (int pass = 0; pass <= 60; ++pass)
    {
        EXPECT_EQ(0, handler->DoRetrieveData());
        mClock.Advance(50);
    }
    EXPECT_EQ((std::vector<std::uint32_t>{0, 850, 1850, 2850}), ReadOffsets(*source));
    // One row per spectrum, the pixel of the sensor's channel adjusted.
    EXPECT_TRUE(SameValues({20.0, 20.0, 20.0, 20.0}, Values(*handler, 1)));
    // The time column holds whole periods, not the ticks of the reads: the spectrum read at 850 ms
    // is stored at 1.0 s.
    EXPECT_TRUE(SameValues({0.0, 1.0, 2.0, 3.0}, Values(*handler, 0)));
}

// The pair 1.004 and 1.006 must count as the same period, although rounding to the nearest
// hundredth would give 1.00 and 1.01.
TEST_F(SpectrometerHandler, AChangedPeriodRestartsTheScheduleOnlyInHundredths)
{
    struct Case
    {
        double from;
        double to;
        bool restarts;
    };
    for (const Case& c : {Case{1.004, 1.006, false}, Case{1.0, 1.01, true}, Case{2.0, 1.0, true}})
    {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        auto [source, handler] = Make(c.from);
        AddSensor(source, 1, 0.0, 1.0, L"OO_WAVE");
        ASSERT_EQ(0, PrepareAndStart(*handler));
        handler->DoRetrieveData();
        // Half a second is too early for the next spectrum of either period, so a second read can
        // come only from a restart.
        mClock.Advance(500);
        Record().SetDeltaT(c.to);
        handler->DoRetrieveData();
        // A restarted schedule takes its first spectrum at once.
        EXPECT_EQ(c.restarts ? 2u : 1u, source->mReadTicks.size());
        // The count is 1 in both outcomes: without a restart no second spectrum is taken, and with
        // one the counting begins again.
        EXPECT_EQ(1, handler->GetSpectraTaken());
    }
}

TEST_F(SpectrometerHandler, AFailedReadEndsTheWorkerAndAClosedDeviceIsNotPrepared)
{
    auto [source, handler] = Make(1.0);
    AddSensor(source, 1, 0.0, 1.0, L"OO_WAVE");
    ASSERT_EQ(0, PrepareAndStart(*handler));
    source->mFailReads = true;
    EXPECT_EQ(-1, handler->DoRetrieveData());
    // The failed spectrum still counts as taken, though no row is stored for it.
    EXPECT_EQ(1, handler->GetSpectraTaken());
    EXPECT_TRUE(Values(*handler, 1).empty());

    // With the device closed, preparation itself fails and no worker thread is left behind.
    source->CloseDeviceIO();
    EXPECT_EQ(-1, handler->PrepareForStart());
    EXPECT_FALSE(handler->HasThread());
}

TEST_F(SpectrometerHandler, FullSpectrumKeepsThePixelsWithinTheWavelengthRange)
{
    // Raw mode is on for all the cases, yet it changes only the one that records intensities. In
    // the others pixel 1 reads 2, is adjusted to 20 and calibrated to 1 + 2 * 20 = 41. With one
    // bound open the other is ignored too, so 720 nm is kept although the upper bound is 700.
    SetSetting("ZUZI_SPECTROMETER_SP2_RAWMODE", "yes");
    const std::vector<double> wavelengths{380.0, 400.0, 550.0, 700.0, 720.0};
    struct Case
    {
        const char* what;
        std::wstring channelOne;
        double low;
        double high;
        std::vector<double> keptWavelengths;
        std::vector<double> keptValues;
    };
    // The full-spectrum sensor calibrates 1 + 2x; pixel i reads i + 1.
    const Case cases[] = {
        {"adjusted, calibrated", L"", 400.0, 700.0, {400.0, 550.0, 700.0}, {41.0, 61.0, 81.0}},
        {"either order", L"", 700.0, 400.0, {400.0, 550.0, 700.0}, {41.0, 61.0, 81.0}},
        {"open range", L"", kNaN, 700.0, wavelengths, {21.0, 41.0, 61.0, 81.0, 101.0}},
        {"raw intensities", L"INTENSITY", 400.0, 700.0, {400.0, 550.0, 700.0}, {2.0, 3.0, 4.0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The wavelengths need a column of their own, found by its match tag; its contents are
        // read back below as Values(*handler, 0).
        mLatest->AddNewColumn(L"Wavelength", L"Wavelength", L"nm", false, true)->SetMatchTag(L"Wavelength");
        auto [source, handler] = Make(1.0);
        source->SetPixels(wavelengths, c.low, c.high);
        // The sensor that tells intensities stands on channel 1 and records
        // nothing itself.
        if (!c.channelOne.empty())
            MakeOfType(AddSensor(source, 1, 0.0, 1.0, c.channelOne, 2, L"", false), c.channelOne);
        // The full-spectrum sensor moves to channel 2 when the intensity sensor already has
        // channel 1, and the check of the values follows it there.
        AddSensor(source, c.channelOne.empty() ? 1 : 2, 1.0, 2.0, L"OO_FULL");
        ASSERT_EQ(0, PrepareAndStart(*handler));
        EXPECT_EQ(0, handler->DoRetrieveData());
        EXPECT_TRUE(SameValues(c.keptWavelengths, Values(*handler, 0)));
        EXPECT_TRUE(SameValues(c.keptValues, Values(*handler, c.channelOne.empty() ? 1 : 2)));

        // A spectrum of another length replaces nothing.
        source->mSpectrum.push_back(9.0);
        // A full period later the next spectrum is due, so it really is read, as the two ticks
        // show. Its six pixels do not fit the five wavelengths, and the stored columns stay as
        // they were.
        mClock.Advance(1000);
        EXPECT_EQ(0, handler->DoRetrieveData());
        EXPECT_EQ(2u, source->mReadTicks.size());
        EXPECT_TRUE(SameValues(c.keptWavelengths, Values(*handler, 0)));
    }
}

// The pixels read 1 and 2. Calibrated by 1 + 2x they give 3 and 5, while raw mode stores them
// unchanged. Neither result has the factor of ten, because intensities are not adjusted.
TEST_F(SpectrometerHandler, IntensitiesAreCalibratedUnlessRawModeIsOn)
{
    for (const char* mode : {"no", "yes"})
    {
        SCOPED_TRACE(mode);
        SetSetting("ZUZI_SPECTROMETER_SP2_RAWMODE", mode);
        mLatest->AddNewColumn(L"Wavelength", L"Wavelength", L"nm", false, true)->SetMatchTag(L"Wavelength");
        auto [source, handler] = Make(1.0);
        // With both bounds open, both pixels are kept.
        source->SetPixels({500.0, 600.0}, kNaN, kNaN);
        MakeOfType(AddSensor(source, 1, 0.0, 1.0, L"FLUORESCENCE1", 2, L"", false), L"FLUORESCENCE1");
        AddSensor(source, 2, 1.0, 2.0, L"OO_FULL");
        ASSERT_EQ(0, PrepareAndStart(*handler));
        handler->DoRetrieveData();
        EXPECT_TRUE(SameValues(std::string(mode) == "yes" ? std::vector<double>{1.0, 2.0}
                                                          : std::vector<double>{3.0, 5.0},
                               Values(*handler, 2)));
    }
}

// When two rules apply, the earlier one gives the message: selected events with an uncalibrated
// absorbance sensor reports the mode, not the calibration. The rules that match the full-spectrum
// sensor to the mode hold only in a full check, as the rows marked "panels" show.
TEST_F(SpectrometerHandler, ConfigurationCheckAppliesItsRulesInOrder)
{
    struct Case
    {
        const char* what;
        // As the rows use them: 0 time based, 1 events with entry, 2 selected events, 3 digital
        // events and 4 full spectrum.
        int mode;
        bool fullCheck;
        bool calibrated;
        std::wstring sensor;
        std::wstring units;
        const wchar_t* expected; // key of the message, null for none
    };
    const Case cases[] = {
        {"digital events", 3, true, true, L"OO_WAVE", L"", L"ZUZI_DIGRT_ERROR_NO_DIGIN_PROBE"},
        {"selected events, calibrated", 2, false, true, L"OO_WAVE", L"", L"ZUZI_NO_SELECTEDEVENTS_ERROR"},
        {"selected events, absorbance", 2, true, false, L"OO_WAVE", L"abs", L"ZUZI_NO_SELECTEDEVENTS_ERROR"},
        {"absorbance uncalibrated", 0, false, false, L"OO_WAVE", L"abs", L"ZUZI_SPECTROMETER_NEEDS_CALIBRATION"},
        {"transmittance uncalibrated", 0, true, false, L"OO_FULL", L"%T", L"ZUZI_SPECTROMETER_NEEDS_CALIBRATION"},
        {"absorbance calibrated", 0, true, true, L"OO_WAVE", L"abs", nullptr},
        {"intensity uncalibrated", 0, true, false, L"OO_WAVE", L"counts", nullptr},
        {"full spectrum without its sensor", 4, true, true, L"OO_WAVE", L"", L"ZUZI_COLLECTCONNECTIONERROR_FULL_SPECTRUM"},
        {"full spectrum without its sensor, panels", 4, false, true, L"OO_WAVE", L"", nullptr},
        {"full spectrum with its sensor", 4, true, true, L"OO_FULL", L"", nullptr},
        {"time based with the full-spectrum sensor", 0, true, true, L"OO_FULL", L"", L"ZUZI_NOT_FULLSPECTRUM_ERROR"},
        {"events with entry with the full-spectrum sensor", 1, true, true, L"OO_FULL", L"", L"ZUZI_NOT_FULLSPECTRUM_ERROR"},
        {"time based with the full-spectrum sensor, panels", 0, false, true, L"OO_FULL", L"", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto [source, handler] = Make(1.0);
        source->SetCalibrationDone(c.calibrated);
        AddSensor(source, 1, 0.0, 1.0, c.sensor, 2, c.units);
        Record().SetCollectMode(c.mode);
        // The expected text carries the source's description, so it can be built only after the
        // source is made.
        const std::wstring expected = c.expected ? Named(c.expected, source) : std::wstring();
        EXPECT_EQ(expected, handler->CheckConfigForCollect(&Record(), c.fullCheck));
        // Catches a key without text: its empty message would otherwise look the same as a check
        // that found nothing wrong.
        EXPECT_EQ(c.expected != nullptr, !expected.empty());
    }
}
