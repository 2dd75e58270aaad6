// The spectrometer source's construction, its binding to a registry device,
// the model identification with the per-model limits and defaults, the
// stored settings, the automatic wavelength range, the intensity factors,
// the lamp and the release of the device.
#include "ZIVASpectrometerSource.h"

#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GCollectionRecord.h"
#include "GDeviceIDs.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPortKind.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"

#include <fstream>
#include <locale>
#include <sstream>

namespace
{
constexpr int kUSBSpectrometerDeviceType = 52;
// Object ID of the receiver CalibrationChanged asks for a refresh.
constexpr int kMainWindowModelID = 7;

// Reads a whole number from the string table. The default is converted first, 0 standing in if
// that fails, and is then the answer when the key's number does not convert; a bad table entry
// therefore gives the model's default and not 0.
int KeyInt(const wchar_t* key, double defaultValue)
{
    const int fallback = GCheckedNumbers::ToIntegerOr<int>(defaultValue, 0);
    return GCheckedNumbers::ToIntegerOr<int>(GTextUtils::GetNumberByKey(key, defaultValue), fallback);
}

// Function and line come from the caller, because __LINE__ written here would name this helper for
// each message.
void Log(const std::wstring& text, const char* function, int line)
{
    if (GUtils::IsLogging())
        GUtils::WriteToLog(text, __FILE__, function, line);
}
} // namespace

// ----- GUSBSpectrometerDevice -----

GUSBSpectrometerDevice::GUSBSpectrometerDevice(ZIVASpectrometerSource* source, const GPortRef* portRef)
    : GDeviceIO(kUSBSpectrometerDeviceType, source, portRef)
{
}

GUSBSpectrometerDevice::~GUSBSpectrometerDevice()
{
    // Closed here and not left to the base: once this destructor has ended, virtual calls no
    // longer reach this class's overrides.
    if (IsOpen())
        Close();
}

// Judges only the kind of port and exchanges nothing with the spectrometer; the source gets its
// device handle separately, in InitDevice. A null portRef means the port given at construction.
int GUSBSpectrometerDevice::OSOpen(const GPortRef* portRef)
{
    // A spectrometer's own kind of port, or a USB port.
    return GPortKind::IsOneOf(portRef ? *portRef : mPortRef,
                              {ZIVASpectrometerSource::kSpectrometerPortType, GPortRef::kUSB}, GetClassName())
               ? 0
               : -1;
}

// Nothing to release at this level: the device handle belongs to the source, and CloseDevice gives
// it back.
int GUSBSpectrometerDevice::OSClose()
{
    return 0;
}

// ----- Construction -----

ZIVASpectrometerSource::ZIVASpectrometerSource(GStdObject* parent) : ZIVASource(38, parent)
{
    CreateWrapperMutex();
    const double low = GTextUtils::GetNumberByKey(L"ZUZI_OCEANOPTICS_DEFAULTWAVELENGTHRANGEMIN", 380);
    const double high = GTextUtils::GetNumberByKey(L"ZUZI_OCEANOPTICS_DEFAULTWAVELENGTHRANGEMAX", 950);
    mWavelengths.resize(kPlaceholderPixels);
    for (int i = 0; i < kPlaceholderPixels; ++i)
        mWavelengths[static_cast<size_t>(i)] = (high - low) * i / kPlaceholderPixels + low;
    // No device is bound yet, so the general defaults apply; InitDevice puts the model's or the
    // stored values in their place.
    mBoxcarWidth = KeyInt(L"ZUZI_SPECTROMETER_DEFAULTBOXCAR", 0);
    SetSampleTime(KeyInt(L"ZUZI_OCEANOPTICS_DEFAULTSAMPLE_TIME", 32));
    SetNumScans(KeyInt(L"ZUZI_OCEANOPTICS_DEFAULTNUMSCANS", 10));
    mWavelengthRangeMin = low;
    mWavelengthRangeMax = high;
}

ZIVASpectrometerSource::~ZIVASpectrometerSource()
{
    // Leaves the lamp off when the source goes. After Disconnect there is no device handle any
    // more and EnableStrobe returns at once.
    if (mPortRef.GetPortType() != GPortRef::kNoPort)
        EnableStrobe(0);
}

// ----- Binding -----

int ZIVASpectrometerSource::InitDevice(const GPortRef* portRef)
{
    // A null port is refused before anything changes, so the present binding stays intact.
    if (!portRef)
        return -1;
    mPortRef = *portRef;
    if (mDeviceIO)
        DeleteDevice();
    // A source without a port is a valid state, not a failure: it answers 0 and gets no device I/O
    // object.
    if (mPortRef.GetPortType() == GPortRef::kNoPort || mPortRef.GetDisplayName().empty())
        return 0;

    // The handle has to be found first, since both the USB identity and the model test below read
    // the product ID through it. It may be null; the later steps allow for that.
    mDevice = FindDeviceForPort();
    SetPortUSBIdentity();
    // Only a starting value: stored settings further down overwrite it.
    if (IsSP2Model())
        mBoxcarWidth = KeyInt(L"ZUZI_SPECTROMETER_SP2_DEFAULTBOXCAR", 0);
    // The port's location serves as the serial number here and is also the key under which
    // settings and calibration are stored.
    mSerial = mPortRef.GetLocation();

    mDeviceIO = new GUSBSpectrometerDevice(this, &mPortRef);
    mDeviceIO->Open(&mPortRef);
    if (!mDeviceIO->IsOpen())
    {
        // Undoes the binding in full: the I/O object goes, then the device is closed, its registry
        // entry released and the serial number cleared. The port reference keeps the new port.
        DeleteDevice();
        CloseDevice();
        return -1;
    }

    // Stored settings: the five numbers SetPrefs writes. They come from a
    // file a user can edit, so a number that is not finite, or a count that
    // is no integer, makes the whole text count as none.
    bool stored = false;
    if (GPreferences* preferences = GetAppPrefs())
    {
        const std::vector<double> numbers =
            GUtils::SplitString(preferences->GetSpectrometerParameters(mPortRef.GetLocation()));
        int sampleTime = 0;
        int boxcarWidth = 0;
        int scans = 0;
        if (numbers.size() == 5 && GCheckedNumbers::ToInteger(numbers[0], &sampleTime) &&
            GCheckedNumbers::ToInteger(numbers[1], &boxcarWidth) &&
            GCheckedNumbers::ToInteger(numbers[2], &scans) && std::isfinite(numbers[3]) &&
            std::isfinite(numbers[4]))
        {
            // Set before the range is judged, so a bad range costs only the range. From 32, 5, 10,
            // 700, 400 the time, smoothing and scans are kept and the range becomes the model's
            // default. It also keeps SetAutomaticRange from running below.
            stored = true;
            SetSampleTime(sampleTime);
            mBoxcarWidth = boxcarWidth;
            SetNumScans(scans);
            const double low = numbers[3];
            const double high = numbers[4];
            // Equal ends count as reversed, since they would leave an empty range.
            if (high <= low)
            {
                SetWavelengthRange(GetDefaultWavelengthRangeMin(), GetDefaultWavelengthRangeMax());
                Log(L"Prefs: Wavelength MIN greater than MAX. Setting to defaults",
                    "ZIVASpectrometerSource::InitDevice", __LINE__);
            }
            else if (low >= GetWavelengthLimitMin() && high <= GetWavelengthLimitMax())
                SetWavelengthRange(low, high);
            else
            {
                // A range partly outside the limits is dropped whole and not clipped: with limits
                // 400 to 800, a stored 380 to 750 gives the default range, not 400 to 750.
                SetWavelengthRange(GetDefaultWavelengthRangeMin(), GetDefaultWavelengthRangeMax());
                Log(L"Prefs: Wavelength MIN or MAX outside of device range. Setting to defaults",
                    "ZIVASpectrometerSource::InitDevice", __LINE__);
            }
        }
    }
    // Replaces the general values with the model's own. The smoothing was settled above, and the
    // range follows once the wavelength table has been read.
    if (!stored)
    {
        SetSampleTime(GetDefaultSampleTime());
        SetNumScans(GetDefaultNumScans());
    }

    // Without a device the binding still succeeds, with the wavelengths the source already has and
    // no calibration loaded.
    if (mDevice)
    {
        mNumPixels = GHSpecGetNumberOfPixels(mDevice);
        if (GPreferences* preferences = GetAppPrefs())
        {
            const std::vector<double> dark = preferences->GetSpectrometerCalibrationMinimums(mPortRef.GetLocation());
            const std::vector<double> reference =
                preferences->GetSpectrometerCalibrationMaximums(mPortRef.GetLocation());
            // A stored calibration is taken only when both spectra have one value for each pixel
            // of this device; one of another length could not be matched to the scan. The max
            // keeps a negative pixel count from turning into a huge size_t.
            if (dark.size() == reference.size() && dark.size() == static_cast<size_t>(std::max(mNumPixels, 0)))
            {
                mDarkSpectrum = dark;
                mReferenceSpectrum = reference;
                mCalibrated = true;
                mCalibrationDone = true;
            }
        }
        std::vector<double> wavelengths(static_cast<size_t>(std::max(mNumPixels, 0)));
        GHSpecGetWavelengths(mDevice, wavelengths);
        mWavelengths = wavelengths;
        mDeviceName = GHSpecGetName(mDevice);
        // Needs the device's wavelengths, so it can run only after the table is in place. A stored
        // range takes precedence over the automatic one.
        if (!stored)
            SetAutomaticRange();
        mScanBuffer.assign(static_cast<size_t>(std::max(mNumPixels, 0)), 0.0);
        // Comes after the table as well, because it makes one factor for each wavelength.
        InitializeIntensityAdjustment();
    }
    return 0;
}

// Derives the range from the first and last wavelength of the table. An end that falls in a known
// band snaps to the band's inner edge, which trims the outer part of the spectrum; other ends are
// rounded outwards to tens or, for the maximum, taken from the model.
void ZIVASpectrometerSource::SetAutomaticRange()
{
    if (mWavelengths.empty())
        return;
    // A wavelength beyond an int's range cannot be truncated: such a table
    // keeps the range as it is.
    const double firstValue = mWavelengths.front();
    const double lastValue = mWavelengths.back();
    // Written as negated comparisons so that NaN, which compares false with everything, is turned
    // away too. Casting such a value to int would be undefined.
    if (!(std::fabs(firstValue) < 1e9) || !(std::fabs(lastValue) < 1e9))
        return;
    const int first = static_cast<int>(firstValue);
    const int last = static_cast<int>(lastValue);
    const auto key = [](const wchar_t* name, double value) { return KeyInt(name, value); };

    // With the fallback numbers, a table starting at 340 lies in 300 to 380 and gives 380, and one
    // starting at 190 gives 220. A start of 397.8 lies in neither band: it is cut to 397 and
    // rounded down to 390.
    int low;
    if (GUtils::IsBetween(key(L"ZUZI_OCEANOPTICS_AUTORANGE1MIN_LOW", 300), first,
                          key(L"ZUZI_OCEANOPTICS_AUTORANGE1MIN_HIGH", 380)))
        low = key(L"ZUZI_OCEANOPTICS_AUTORANGE1MIN_HIGH", 380);
    else if (GUtils::IsBetween(key(L"ZUZI_OCEANOPTICS_AUTORANGE2MIN_LOW", 170), first,
                               key(L"ZUZI_OCEANOPTICS_AUTORANGE2MIN_HIGH", 220)))
        low = key(L"ZUZI_OCEANOPTICS_AUTORANGE2MIN_HIGH", 220);
    else
        low = first / 10 * 10;

    // With the fallback numbers, a table ending at 1000 gives 950 and one ending at 880 gives 860.
    // The bands are tried before the model, so an SP1 or SP2 gets its own maximum only when its
    // last wavelength is in neither. Otherwise the end is rounded up: 721 gives 730, and 720 stays
    // 720.
    int high;
    if (GUtils::IsBetween(key(L"ZUZI_OCEANOPTICS_AUTORANGE1MAX_LOW", 950), last,
                          key(L"ZUZI_OCEANOPTICS_AUTORANGE1MAX_HIGH", 1050)))
        high = key(L"ZUZI_OCEANOPTICS_AUTORANGE1MAX_LOW", 950);
    else if (GUtils::IsBetween(key(L"ZUZI_OCEANOPTICS_AUTORANGE2MAX_LOW", 860), last,
                               key(L"ZUZI_OCEANOPTICS_AUTORANGE2MAX_HIGH", 900)))
        high = key(L"ZUZI_OCEANOPTICS_AUTORANGE2MAX_LOW", 860);
    else if (IsSP1Model())
        high = key(L"ZUZI_SPECTROMETER_SP1_DEFAULTWAVELENGTHRANGEMAX_ABSORBANCE", 725);
    else if (IsSP2Model())
        high = key(L"ZUZI_SPECTROMETER_SP2_DEFAULTWAVELENGTHRANGEMAX_ABSORBANCE", 950);
    else
        high = (last + 9) / 10 * 10;
    SetWavelengthRange(low, high);
}

void ZIVASpectrometerSource::SetPortUSBIdentity()
{
    if (!mDevice)
        return;
    std::uint16_t productID = 0;
    Spec_GetProductID(mDevice, &productID);
    // SP1 and SP2 carry the maker's vendor ID; other products are entered under that of Ocean
    // Optics.
    const int vendorID = productID == kSpecSP1ProductID || productID == kSpecSP2ProductID
                             ? GDeviceIDs::GetMakerUSBVendorID()
                             : static_cast<int>(kSpecOceanOpticsVendorID);
    mPortRef.SetUSBIdentity(vendorID, productID);
}

void ZIVASpectrometerSource::CloseDevice()
{
    if (!mDevice)
        return;
    // The handle is needed for both calls, so it is cleared last. The null then makes a second
    // call return at the top, and Disconnect and a failed InitDevice can both call this without
    // checking first.
    Spec_CloseSpectrometer(mDevice);
    ReleaseDeviceEntry(mDevice);
    mDevice = nullptr;
    mSerial.clear();
}

void ZIVASpectrometerSource::Disconnect()
{
    if (mPortRef.GetPortType() != GPortRef::kNoPort)
    {
        if (mDevice)
        {
            // The lamp command needs the device still open, so it goes before the closing.
            EnableStrobe(0);
            CloseDevice();
            Log(L": Spectrometer device exiting = \"" + mPortRef.GetLocation() + L"\"",
                "ZIVASpectrometerSource::Disconnect", __LINE__);
        }
        // Settings are saved even when the device is already gone, and before the base
        // disconnects, because the port's location is their key.
        SetPrefs();
    }
    ZIVASource::Disconnect();
}

void ZIVASpectrometerSource::DeleteDevice()
{
    // The I/O object is closed before the base's DeleteDevice deals with it, so that one is not
    // handed an open device.
    if (mDeviceIO && mDeviceIO->IsOpen())
        mDeviceIO->Close();
    GDeviceIOSource::DeleteDevice();
}

void ZIVASpectrometerSource::SetPrefs()
{
    GPreferences* preferences = GetAppPrefs();
    if (!GUtils::Assert(preferences != nullptr, __FILE__, "ZIVASpectrometerSource::SetPrefs", __LINE__))
        return;
    // The order is the stored format: InitDevice reads the numbers by position and accepts exactly
    // five. Another order would be misread and another count discarded. The chosen time and scans
    // are written, not the effective ones a running collection may still use.
    const std::vector<double> parameters = {static_cast<double>(mIntegrationTime),
                                            static_cast<double>(mBoxcarWidth),
                                            static_cast<double>(mSamplesToAverage), mWavelengthRangeMin,
                                            mWavelengthRangeMax};
    preferences->SetSpectrometerSettings(mPortRef.GetLocation(), GUtils::ConvertDoubleVectorToString(parameters, true),
                                         mCalibrated, mDarkSpectrum, mReferenceSpectrum);
}

void ZIVASpectrometerSource::SetupDefaultSensors()
{
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return;
    // Channel 1 is the channel the rest of this source asks for its sensor, as in the SP1's range,
    // the lamp type and the support address.
    controller->ConnectSensorToChannel(GetID(), 1, L"OO_FULL", 0, false);
    const GCollectionRecord* record = controller->GetCollectionRecord(false);
    // The mode is changed only when it is not full spectrum already; a missing record counts as
    // not.
    if (!record || record->GetCollectMode() != GCollectionRecord::kFullSpectrum)
        CollectionModeChanged(GCollectionRecord::kFullSpectrum, 0);
}

// ----- Models -----

int ZIVASpectrometerSource::GetModelClass()
{
    // The class is asked of the device once and then remembered. An unlisted product, or no device
    // yet, leaves it unknown, so the next call tries again.
    if (mModelClass == kModelUnknown && mDevice)
    {
        std::uint16_t productID = 0;
        Spec_GetProductID(mDevice, &productID);
        switch (productID)
        {
        // USB650 and USB325 share the USB2000's class; only GetModelName tells the three apart.
        case kSpecUSB2000ProductID:
        case kSpecUSB650ProductID:
        case kSpecUSB325ProductID:
            mModelClass = kModelUSB2000;
            break;
        case kSpecUSB4000ProductID:
        case kSpecUSB4000LikeProductID:
            mModelClass = kModelUSB4000;
            break;
        case kSpecSP1ProductID:
            mModelClass = kModelSP1;
            break;
        case kSpecSP2ProductID:
            mModelClass = kModelSP2;
            break;
        default:
            break;
        }
    }
    return mModelClass;
}

bool ZIVASpectrometerSource::IsUVVisModel() const
{
    // False without a device, so the range getters then fall through to their general keys.
    return mDevice && Spec_IsUVVisModel(mDevice);
}

std::wstring ZIVASpectrometerSource::GetModelName()
{
    // Without a port a fixed model name is shown; with a port but no device the name is empty.
    if (mPortRef.GetPortType() == GPortRef::kNoPort)
        return GTextUtils::GetStringByKey(L"ZUZI_OCEAN_OPTICS_USB325_NAME");
    if (!mDevice)
        return std::wstring();
    std::uint16_t productID = 0;
    Spec_GetProductID(mDevice, &productID);
    const wchar_t* key = nullptr;
    switch (productID)
    {
    case kSpecUSB2000ProductID: key = L"ZUZI_OCEAN_OPTICS_USB2000_NAME"; break;
    case kSpecUSB650ProductID: key = L"ZUZI_OCEAN_OPTICS_USB650_NAME"; break;
    case kSpecUSB325ProductID: key = L"ZUZI_OCEAN_OPTICS_USB325_NAME"; break;
    case kSpecUSB4000ProductID:
    case kSpecUSB4000LikeProductID: key = L"ZUZI_OCEAN_OPTICS_USB4000_NAME"; break;
    case kSpecSP1ProductID: key = L"ZUZI_RQ_SP_1_SPEC_NAME"; break;
    case kSpecSP2ProductID: key = L"ZUZI_RQ_SP_2_SPEC_NAME"; break;
    default: break;
    }
    std::wstring name = key ? GTextUtils::GetStringByKey(key) : std::wstring();
    // Joined on as it stands, so any space between name and suffix has to be part of the suffix
    // text.
    if (IsUVVisModel())
        name += GTextUtils::GetStringByKey(L"ZUZI_OCEAN_OPTICS_UVVIS_SUFFIX");
    return name;
}

// The per-model limits: the number under the model's key, truncated.
int ZIVASpectrometerSource::GetBoxcarMin()
{
    return KeyInt(L"ZUZI_SPECTROMETER_BOXCARMIN", 0);
}

int ZIVASpectrometerSource::GetBoxcarMax()
{
    // The getters from here on share one pattern: SP1 first, then SP2, then the general key for
    // the Ocean Optics models and for a class still unknown. The numbers passed along apply only
    // when the string table gives none.
    if (IsSP1Model())
        return KeyInt(L"ZUZI_SPECTROMETER_SP1_BOXCARMAX", 10);
    if (IsSP2Model())
        return KeyInt(L"ZUZI_SPECTROMETER_SP2_BOXCARMAX", 10);
    return KeyInt(L"ZUZI_OCEANOPTICS_BOXCARMAX", 20);
}

int ZIVASpectrometerSource::GetNumScansMin()
{
    return KeyInt(L"ZUZI_SPECTROMETER_NUMSCANSMIN", 1);
}

int ZIVASpectrometerSource::GetNumScansMax()
{
    if (IsSP1Model())
        return KeyInt(L"ZUZI_SPECTROMETER_SP1_NUMSCANSMAX", 20);
    if (IsSP2Model())
        return KeyInt(L"ZUZI_SPECTROMETER_SP2_NUMSCANSMAX", 20);
    return KeyInt(L"ZUZI_OCEANOPTICS_NUMSCANSMAX", 100);
}

int ZIVASpectrometerSource::GetDefaultNumScans()
{
    // Both SP models average fewer scans by default, 3 against 10 with the fallback numbers.
    if (IsSP1Model())
        return KeyInt(L"ZUZI_SPECTROMETER_SP1_DEFAULTNUMSCANS", 3);
    if (IsSP2Model())
        return KeyInt(L"ZUZI_SPECTROMETER_SP2_DEFAULTNUMSCANS", 3);
    return KeyInt(L"ZUZI_OCEANOPTICS_DEFAULTNUMSCANS", 10);
}

int ZIVASpectrometerSource::GetWarmUpTime()
{
    int seconds;
    if (IsSP1Model())
        seconds = KeyInt(L"ZUZI_SPECTROMETER_SP1_WARMUP_TIME", 60);
    else if (IsSP2Model())
        seconds = KeyInt(L"ZUZI_SPECTROMETER_SP2_WARMUP_TIME", 60);
    else
        seconds = KeyInt(L"ZUZI_OCEANOPTICS_WARMUP_TIME", 60);
    // A time below one second counts as unset: an entry of 0 or -5 gives 60.
    return seconds < 1 ? 60 : seconds;
}

int ZIVASpectrometerSource::GetSampleTimeMin()
{
    if (IsSP1Model())
        return KeyInt(L"ZUZI_SPECTROMETER_SP1_SAMPLE_TIMEMIN", 10);
    if (IsSP2Model())
        return KeyInt(L"ZUZI_SPECTROMETER_SP2_SAMPLE_TIMEMIN", 15);
    return KeyInt(L"ZUZI_OCEANOPTICS_SAMPLE_TIMEMIN", 1);
}

int ZIVASpectrometerSource::GetSampleTimeMax()
{
    if (IsSP1Model())
        return KeyInt(L"ZUZI_SPECTROMETER_SP1_SAMPLE_TIMEMAX", 100);
    if (IsSP2Model())
        return KeyInt(L"ZUZI_SPECTROMETER_SP2_SAMPLE_TIMEMAX", 1000);
    return KeyInt(L"ZUZI_OCEANOPTICS_SAMPLE_TIMEMAX", 1000);
}

int ZIVASpectrometerSource::GetDefaultSampleTime()
{
    if (IsSP1Model())
        return KeyInt(L"ZUZI_SPECTROMETER_SP1_DEFAULTSAMPLE_TIME", 15);
    if (IsSP2Model())
        return KeyInt(L"ZUZI_SPECTROMETER_SP2_DEFAULTSAMPLE_TIME", 15);
    // Only the default differs for this class, 65 against 32; the limits above are those of the
    // other Ocean Optics models.
    if (IsUSB4000Class())
        return KeyInt(L"ZUZI_OCEANOPTICS_DEFAULTSAMPLE_TIME_4000", 65);
    return KeyInt(L"ZUZI_OCEANOPTICS_DEFAULTSAMPLE_TIME", 32);
}

int ZIVASpectrometerSource::GetDefaultWavelengthRangeMin()
{
    if (IsSP1Model())
        return KeyInt(L"ZUZI_SPECTROMETER_SP1_DEFAULTWAVELENGTHRANGEMIN", 400);
    if (IsSP2Model())
        return KeyInt(L"ZUZI_SPECTROMETER_SP2_DEFAULTWAVELENGTHRANGEMIN", 380);
    // Reached only when the model is neither SP1 nor SP2; a UV-Vis device starts lower, at 220 and
    // not 380.
    if (IsUVVisModel())
        return KeyInt(L"ZUZI_OCEANOPTICS_DEFAULTWAVELENGTHRANGEMIN_UVVIS", 220);
    return KeyInt(L"ZUZI_OCEANOPTICS_DEFAULTWAVELENGTHRANGEMIN", 380);
}

int ZIVASpectrometerSource::GetDefaultWavelengthRangeMax()
{
    if (IsSP1Model())
    {
        // An SP1's default depends on what channel 1 measures. A sensor that is not of an
        // intensity type gives the shorter 725; an intensity sensor, no sensor or no controller
        // gives 800, read from the same key as the model's upper limit.
        if (const ZIVABrain* controller = GetDUDBrain(false))
            if (const ZIVASensor* sensor = controller->GetSensorForChannelIndex(GetID(), 1))
                if (!IsSensorIntensityType(sensor))
                    return KeyInt(L"ZUZI_SPECTROMETER_SP1_DEFAULTWAVELENGTHRANGEMAX_ABSORBANCE", 725);
        return KeyInt(L"ZUZI_SPECTROMETER_SP1_WAVELENGTHRANGEMAX", 800);
    }
    if (IsSP2Model())
        return KeyInt(L"ZUZI_SPECTROMETER_SP2_DEFAULTWAVELENGTHRANGEMAX_ABSORBANCE", 950);
    if (IsUVVisModel())
        return KeyInt(L"ZUZI_OCEANOPTICS_DEFAULTWAVELENGTHRANGEMAX_UVVIS", 860);
    return KeyInt(L"ZUZI_OCEANOPTICS_DEFAULTWAVELENGTHRANGEMAX", 950);
}

// The outer limits, which can be wider than the defaults: 200 here against a default of 380.
// InitDevice tests stored ranges against them and the setup panel tests typed ones.
int ZIVASpectrometerSource::GetWavelengthLimitMin()
{
    if (IsSP1Model())
        return KeyInt(L"ZUZI_SPECTROMETER_SP1_WAVELENGTHRANGEMIN", 400);
    if (IsSP2Model())
        return KeyInt(L"ZUZI_SPECTROMETER_SP2_WAVELENGTHRANGEMIN", 380);
    return KeyInt(L"ZUZI_OCEANOPTICS_WAVELENGTHRANGEMIN", 200);
}

int ZIVASpectrometerSource::GetWavelengthLimitMax()
{
    if (IsSP1Model())
        return KeyInt(L"ZUZI_SPECTROMETER_SP1_WAVELENGTHRANGEMAX", 800);
    if (IsSP2Model())
        return KeyInt(L"ZUZI_SPECTROMETER_SP2_WAVELENGTHRANGEMAX", 950);
    return KeyInt(L"ZUZI_OCEANOPTICS_WAVELENGTHRANGEMAX", 1100);
}

double ZIVASpectrometerSource::GetRequiredFirmwareVersion()
{
    // The SP2 shares the SP1's key; other models answer 0.0.
    if (IsSP1Model() || IsSP2Model())
        return GTextUtils::GetNumberByKey(L"ZUZI_SPECTROMETER_SP1_REQUIRED_FW_VERSION", 1.01);
    return 0.0;
}

// ----- Settings -----

void ZIVASpectrometerSource::SetSampleTime(int milliseconds)
{
    // Keeps two values: the chosen time and the effective one. During a collection only the chosen
    // one changes, so setting 65 while collecting at 32 leaves 32 effective. With no controller,
    // as may be the case during construction, both are set.
    mIntegrationTime = milliseconds;
    const ZIVABrain* controller = GetDUDBrain(false);
    if (!controller || !controller->IsCollecting())
        mEffectiveIntegrationTime = milliseconds;
}

void ZIVASpectrometerSource::SetNumScans(int scans)
{
    mSamplesToAverage = scans;
    const ZIVABrain* controller = GetDUDBrain(false);
    // The same rule as for the sample time: a running collection keeps the number of scans it has.
    if (!controller || !controller->IsCollecting())
        mEffectiveSamplesToAverage = scans;
}

double ZIVASpectrometerSource::GetMaximumIntensity()
{
    if (mPortRef.GetPortType() != GPortRef::kNoPort && mDevice)
        return Spec_GetUsableMaximumIntensity(mDevice);
    // A fixed full scale for when there is no device to ask.
    return 4095.0;
}

// ----- Lamp -----

void ZIVASpectrometerSource::EnableStrobe(int lampType)
{
    // Makes the call harmless without a device, which the destructor relies on.
    if (!mDevice)
        return;
    Spec_SetStrobeEnable(mDevice, lampType);
    Log(L" Device: " + std::to_wstring(static_cast<long long>(reinterpret_cast<std::intptr_t>(mDevice))) +
            L" lamp Type: " + std::to_wstring(lampType),
        "ZIVASpectrometerSource::EnableStrobe", __LINE__);
}

void ZIVASpectrometerSource::CalibrationChanged(ZIVASensor*)
{
    if (mPortRef.GetPortType() != GPortRef::kNoPort)
        if (const ZIVABrain* controller = GetDUDBrain(false))
        {
            // The sensor passed in is not used; the one in channel 1 decides the lamp, whichever
            // sensor was calibrated.
            const ZIVASensor* sensor = controller->GetSensorForChannelIndex(GetID(), 1);
            if (mDevice && sensor)
            {
                int lamp = GetSensorLampType(sensor);
                // A sensor without a lamp type gets lamp 1 in raw mode, and only when the key's
                // text is exactly "yes". Other lamp types are passed on unchanged.
                if (lamp == 0 && GTextUtils::GetStringByKey(L"ZUZI_SPECTROMETER_SP2_RAWMODE") == L"yes")
                    lamp = 1;
                Spec_SetLampType(mDevice, lamp);
            }
        }
    // Sent in every case, also without a port, device or sensor.
    GMessenger::SendMessageToObject(kMainWindowModelID, Msg::kUpdateMainWindow, nullptr);
}

// ----- Intensity factors -----

void ZIVASpectrometerSource::InitializeIntensityAdjustment()
{
    // An empty list means the adjustment is switched off, while a list of 1.0 means it is on but
    // changes nothing. Clearing first keeps factors of an earlier device from surviving when the
    // key is not "yes".
    mIntensityFactors.clear();
    if (GTextUtils::GetStringByKey(L"ZUZI_SPECTROMETER_USE_INTENSITY_ADJUSTMENTS") != L"yes")
        return;
    mIntensityFactors.assign(mWavelengths.size(), 1.0);
    const std::wstring path = GUtils::OSGetSupportFolder() + L"SpectrometerIntensityAdjustments.txt";
    std::ifstream file(GTextUtils::ConvertWideToNarrow(path));
    if (!file)
    {
        GUtils::Trace(L"Could not open " + path, __FILE__, "ZIVASpectrometerSource::InitializeIntensityAdjustment",
                      __LINE__);
        return;
    }
    // Fixes the decimal point as the separator; otherwise a global locale with a decimal comma
    // could misread 1.05.
    file.imbue(std::locale::classic());
    // The file is the user's to edit: a count below two, a row missing or a
    // number that is not finite rejects it whole, and the factors stay 1.0.
    std::vector<double> wavelengths;
    std::vector<double> factors;
    long long count = 0;
    // The first number is the count of rows, each row then being a wavelength and its factor. Two
    // rows are the least that can be interpolated between, and the upper bound keeps a mistyped
    // count from growing the lists without end.
    bool good = static_cast<bool>(file >> count) && count >= 2 && count <= 1000000;
    for (long long row = 0; good && row < count; ++row)
    {
        double wavelength = 0;
        double factor = 0;
        good = static_cast<bool>(file >> wavelength >> factor) && std::isfinite(wavelength) && std::isfinite(factor);
        // A row that failed is appended too, but the loop then stops and the whole table is
        // dropped before it is used.
        wavelengths.push_back(wavelength);
        factors.push_back(factor);
    }
    if (!good)
    {
        GUtils::Trace(L"Could not read " + path, __FILE__, "ZIVASpectrometerSource::InitializeIntensityAdjustment",
                      __LINE__);
        return;
    }
    // Interpolates linearly between the two rows around each pixel. With rows 400 1.0 and 500 1.2,
    // a pixel at 450 gets 50 * 0.2 / 100 + 1.0 = 1.1. Pixels outside the rows keep 1.0.
    for (size_t i = 0; i < mWavelengths.size(); ++i)
    {
        const double w = mWavelengths[i];
        // The test holds only where the next wavelength is greater than this one, so two equal
        // rows cannot cause a division by zero. The first pair that fits is used.
        for (size_t k = 0; k + 1 < wavelengths.size(); ++k)
            if (wavelengths[k] <= w && w < wavelengths[k + 1])
            {
                mIntensityFactors[i] = (w - wavelengths[k]) * (factors[k + 1] - factors[k]) /
                                           (wavelengths[k + 1] - wavelengths[k]) +
                                       factors[k];
                break;
            }
    }
}

std::wstring ZIVASpectrometerSource::GetSupportURL()
{
    // Both SP models share one address. If its text is empty, the search goes on to the sensor in
    // channel 1, as for other models, and ends with an empty string when there is no sensor.
    if (IsSP1Model() || IsSP2Model())
    {
        const std::wstring url = GTextUtils::GetStringByKey(L"ZUZI_SPECTROMETER_SP1_SUPPORT_URL");
        if (!url.empty())
            return url;
    }
    if (const ZIVABrain* controller = GetDUDBrain(false))
        if (const ZIVASensor* sensor = controller->GetSensorForChannelIndex(GetID(), 1))
            return sensor->GetSensorMapRecord().url;
    return std::wstring();
}
