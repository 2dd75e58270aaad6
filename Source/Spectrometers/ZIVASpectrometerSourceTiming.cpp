// The spectrometer source's connection test, the timing test and the
// reading-time estimate built from it (the shortest sample period and the
// synchronisation rank), and the firmware hooks of the SP1.
#include "ZIVASpectrometerSource.h"

#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GCollectionRecord.h"
#include "GFirmwareUpdaterRqSpec.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"

#include <algorithm>

// Measures how long the spectrometer takes for a reading and derives from it the shortest period
// at which it may be sampled. DUDTestConnection reads the version, takes a test scan and, if that
// works, runs CalibrateReadingTime, whose three overhead members GetReadingTime adds to the
// integration time. The period and synchronisation methods all build on GetReadingTime. The
// firmware methods find the file, pass the data to the device and discard the old calibration at
// the end.
std::wstring ZIVASpectrometerSource::sFirmwareFile;
// Zero means not looked up yet. Like the file name, the value is shared by all spectrometer
// sources.
double ZIVASpectrometerSource::sFirmwareFileVersion = 0.0;

// Returns 0 if the device answers with a scan and -1 otherwise. A device that fails the scan is
// closed.
int ZIVASpectrometerSource::DUDTestConnection()
{
    if (!mDevice)
        return -1;
    const std::wstring version = GHSpecGetVersion(mDevice);
    SetFirmwareVersion(GTextUtils::ConvertStringToNumber(version));
    mFirmwareVersionText = version;
    std::vector<double> values;
    // One scan without boxcar or averaging is enough to prove the connection, whatever the user
    // has set.
    const int result = GetValuesFromDevice(values, mIntegrationTime, 0, 1, false, true) ? 0 : -1;
    if (result == -1)
        CloseDevice();
    else
        CalibrateReadingTime();
    // Cleared on success and failure alike, so that SelectWavelengths and CollectionModeChanged do
    // not take a test or timing scan for a measured spectrum.
    mLastSpectrum.clear();
    return result;
}

// ----- Reading time -----

double ZIVASpectrometerSource::GetReadingTime()
{
    if (mPortRef.GetPortType() == GPortRef::kNoPort)
        return 1000.0;
    // In milliseconds. Three scans of 100 with a fraction of 0.2, 10 per scan and 40 fixed give
    // 300 + 60 + 30 + 40 = 430.
    const int n = mEffectiveSamplesToAverage;
    double t = static_cast<double>(n * mEffectiveIntegrationTime);
    if (mOverheadFraction != 0)
        t += mOverheadFraction * t;
    if (mPerScanOverhead != 0)
        t += mPerScanOverhead * n;
    return t + mFixedOverhead;
}

// In seconds, and never below 0.25. The small allowance lets a reading slightly over the limit
// still count as 0.25: 255 ms gives 0.25, while 257 ms gives 0.257.
double ZIVASpectrometerSource::GetMinimumPeriod()
{
    const double x = GetReadingTime() / 1000.0;
    return x - 0.0059999 < 0.25 ? 0.25 : x;
}

int ZIVASpectrometerSource::GetSynchronizationClass()
{
    // The rank is the reading time in milliseconds, raised by 0.99 before the conversion, so a
    // slower device ranks higher.
    return GCheckedNumbers::ClampToInteger<int>(GetReadingTime() + 0.99, 0);
}

// The longer of the record's interval and the device's minimum: with a minimum of 0.43 s, an
// interval of 0.1 becomes 0.43 and one of 1 stays 1.
double ZIVASpectrometerSource::GetCollectionPeriod(const GCollectionRecord* record)
{
    const double minimum = GetMinimumPeriod();
    const double interval = ZIVASource::GetCollectionPeriod(record);
    return minimum < interval ? interval : minimum;
}

double ZIVASpectrometerSource::GetMinimumSamplePeriod(double, const GCollectionRecord*, bool)
{
    // None of the arguments matters, the limit comes from the device's timing alone.
    return GetMinimumPeriod();
}

double ZIVASpectrometerSource::CalculateLegalSamplePeriod(const GCollectionRecord* record)
{
    return GetCollectionPeriod(record);
}

// ----- Timing test -----

void ZIVASpectrometerSource::CalibrateReadingTime()
{
    const int q = GetDefaultSampleTime();
    const bool sp = IsSP1Model() || IsSP2Model();
    const int n = sp ? 3 : 10;
    const double b = MeasureScanOverhead(n, q);
    mPerScanOverhead = 0;
    // A failed measurement arrives as NAN, and q is the divisor below, so both are checked before
    // the overheads are derived.
    if (std::isfinite(b) && q != 0)
    {
        double fraction;
        if (sp)
        {
            const double p = GTextUtils::GetNumberByKey(L"ZUZI_SPECTROMETER_SP1_TIMING_OVERHEAD_PCT", 17);
            mPerScanOverhead = b * (p + 100) / 100;
            // The second measurement, at the shortest time, separates the overhead that grows with
            // the integration time. With q = 100, b = 20 and g = 5 the fraction is 15 / 100 =
            // 0.15. If g fails or is not below b, all of b counts, which gives 0.2.
            const double g = MeasureScanOverhead(n, GetSampleTimeMin());
            if (std::isfinite(g) && g > 0)
                fraction = g < b ? (b - g) / q : b / q;
            else
                fraction = b / q;
        }
        else
        {
            fraction = b / q;
            mPerScanOverhead = 0.4 * q;
        }
        // Caps this share at twice the integration time, so one slow measurement cannot stretch
        // the estimate without limit.
        mOverheadFraction = std::min(fraction, 2.0);
    }
    mFixedOverhead = 40;
}

// Gives the milliseconds per scan spent beyond the integration itself, or NAN if a read fails.
double ZIVASpectrometerSource::MeasureScanOverhead(int samples, int integrationTime)
{
    // This read lies outside the clock, so the cost of changing to this integration time is not
    // counted.
    std::vector<double> values;
    if (!GetValuesFromDevice(values, integrationTime, 2, 1, false, true))
        return NAN;
    const std::uint32_t start = GTimeUtils::GetMilliseconds();
    for (int i = 0; i < 3; ++i)
        if (!GetValuesFromDevice(values, integrationTime, 2, samples, false, true))
            return NAN;
    const double elapsed = static_cast<double>(GTimeUtils::GetMilliseconds() - start);
    if (samples <= 0)
        return NAN;
    // Three reads of 3 scans at 100 ms should take 900 ms. If 1080 pass, the overhead is 180 / 9 =
    // 20 ms per scan. A negative result is returned as 0.
    const double r = (elapsed - 3.0 * samples * integrationTime) / (3.0 * samples);
    return r < 0 ? 0 : r;
}

// ----- Firmware -----

std::wstring ZIVASpectrometerSource::GetFirmwareFileNamePattern()
{
    return GetModelClass() == kModelSP1 ? std::wstring(L"RqFirmware*.hex") : std::wstring();
}

std::wstring ZIVASpectrometerSource::LocateFirmwareFile(const std::wstring& pattern)
{
    // The first file found is kept for all sources, and later patterns are then ignored. An empty
    // result is not kept, so the search runs again at the next call.
    if (sFirmwareFile.empty())
        sFirmwareFile = FindFirmwareFile(pattern.empty() ? GetFirmwareFileNamePattern() : pattern);
    return sFirmwareFile;
}

double ZIVASpectrometerSource::GetFirmwareFileVersion()
{
    if (sFirmwareFileVersion == 0)
        sFirmwareFileVersion = GetAvailableFirmwareVersion(GetFirmwareFileNamePattern());
    return sFirmwareFileVersion;
}

GFirmwareUpdater* ZIVASpectrometerSource::CreateFirmwareUpdater()
{
    // The caller owns the updater: GFirmwareUpdater::gThreadMainFunction deletes it after the
    // update.
    return new GFirmwareUpdaterRqSpec(this);
}

int ZIVASpectrometerSource::EnterFirmwareUpdate(int byteCount)
{
    return Spec_EnterFirmwareUpdate(mDevice, byteCount);
}

int ZIVASpectrometerSource::WriteFirmwareRecords(const unsigned char* bytes, int length)
{
    return Spec_WriteFirmwareRecords(mDevice, bytes, length);
}

// The steps after the device call run whatever its result, which is handed back unchanged at the
// end.
int ZIVASpectrometerSource::EndFirmwareUpdate()
{
    const double version = GetAvailableFirmwareVersion(GetFirmwareFileNamePattern());
    std::string text = GTextUtils::ConvertWideToNarrow(GTextUtils::ConvertNumberToString(version, 3, 0, true));
    // Shortens a longer text to the length limit and leaves a shorter one unpadded.
    if (text.size() > kSpecVersionLength)
        text.resize(kSpecVersionLength);
    const int result = Spec_FinishFirmwareUpdate(mDevice, text);
    CalibrationChanged(nullptr);
    SetFirmwareVersion(version);
    mCalibrationDone = false;
    if (GPreferences* preferences = GetAppPrefs())
    {
        // Both spectra are emptied before the preferences are written. mCalibrated is true just
        // for SetPrefs and the write, and false afterwards, so AdjustValues passes raw values
        // through until a new calibration.
        mDarkSpectrum.clear();
        mReferenceSpectrum.clear();
        mCalibrated = true;
        SetPrefs();
        preferences->WriteSpectrometerPreferences();
        mCalibrated = false;
    }
    return result;
}
