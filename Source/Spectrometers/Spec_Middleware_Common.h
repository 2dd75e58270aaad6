// The spectrometer access layer: plain functions through which the program
// reaches every supported spectrometer, the maker's SP1 and SP2 (HID, see
// Spec_HID.h) and the Ocean Optics USB2000, USB650, USB325 and USB4000
// families (USB, see Spec_OceanOptics.h). It keeps a table of up to four open
// devices with their identity, settings and calibration, and turns a
// device's raw pixel counts into a spectrum: per-model unpacking, bad-pixel
// repair, subtraction of the electrical dark level, cutting to the usable
// window or binning onto a fixed wavelength grid, averaging and boxcar
// smoothing.
//
// Every function names its device by its handle and answers one of the
// result codes below. Device operations serialise on the named mutex
// "SpectrometerDevice" (one name for every device, so one lock for all of
// them, shared with every other program that uses the layer), taken with a
// 10,000 ms time-out; the table is guarded by "SpectrometerDeviceArray"
// while devices are opened and closed. Both are recursive for the thread
// that holds them. Any thread may call the layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// An open spectrometer: the handle of the device layer below (PlatformHID or
// PlatformUSBDirect); null is none.
typedef void* SpecHandle;

// --- Result codes ---
constexpr int kSpecSuccess = 0;
// A handle that is null or names no open device.
constexpr int kSpecInvalidHandle = 6;
// No memory for a descriptor text.
constexpr int kSpecNotEnoughMemory = 8;
// The device was initialized already.
constexpr int kSpecAlreadyInitialized = 85;
// A value out of range, a firmware block that is not whole records, an
// invalid wavelength table, a wrong echo from the device.
constexpr int kSpecInvalidParameter = 87;
// The device is not ready or no longer attached.
constexpr int kSpecDeviceNotConnected = 1167;
// The device lock was not had in time, or an HID transfer timed out or failed.
constexpr int kSpecTimeout = 1460;
// A USB request to an Ocean Optics device failed or timed out.
constexpr int kSpecUSBRequestFailed = static_cast<int>(0x80009999u);

// --- Devices ---
constexpr std::uint16_t kSpecOceanOpticsVendorID = 0x2457;
// The maker's products (under its own vendor id, GDeviceIDs::GetMakerUSBVendorID).
constexpr std::uint16_t kSpecSP1ProductID = 6;
constexpr std::uint16_t kSpecSP2ProductID = 9;
// Ocean Optics products: the USB2000 family (2048 raw pixels)...
constexpr std::uint16_t kSpecUSB2000ProductID = 0x1002;
constexpr std::uint16_t kSpecUSB650ProductID = 0x1014;
constexpr std::uint16_t kSpecUSB325ProductID = 0x1024;
// ... and the USB4000 family (3840 raw pixels).
constexpr std::uint16_t kSpecUSB4000ProductID = 0x1022;
constexpr std::uint16_t kSpecUSB4000LikeProductID = 0x1012;

// The device table's size, and the time-out of its locks.
constexpr int kSpecMaxDevices = 4;
constexpr int kSpecLockTimeoutMs = 10000;
// What an entry's integration time is when it is made, so that the first
// real setting is always sent (µs).
constexpr int kSpecInitialIntegrationTime = 31999;
// Integration times below this are raised to it (µs).
constexpr int kSpecShortestIntegrationTimeSet = 3000;
// The longest bad-pixel list.
constexpr int kSpecMaxBadPixels = 128;

// The longest texts of an entry, in characters.
constexpr std::size_t kSpecNameLength = 31;
constexpr std::size_t kSpecVersionLength = 15;
constexpr std::size_t kSpecSerialNumberLength = 15;
constexpr std::size_t kSpecDevicePathLength = 279;
constexpr std::size_t kSpecDescriptionLength = 33;

// One entry of the device table; free while its handle is null.
struct SpecDevice
{
    // The OS mutex "SpectrometerDevice": made when the entry is filled,
    // closed when it is cleared.
    void* lock = nullptr;
    SpecHandle handle = nullptr;
    // 1 when the device may be used: set when an Ocean Optics entry is made
    // and when any device is initialized, cleared when a later opening finds
    // the device gone. Read and written through SpecIsReady/SpecSetReady.
    std::uint8_t ready = 0;
    std::uint8_t initialized = 0;
    std::uint16_t vendorID = 0;
    std::uint16_t productID = 0;
    // Reported pixels; 0 until known.
    std::int32_t pixels = 0;
    // The last integration time sent (µs).
    std::int32_t integrationTime = kSpecInitialIntegrationTime;
    // The largest count of a raw pixel.
    std::int32_t fullScale = 0;
    // Boxcar half-width.
    std::int32_t boxcar = 0;
    std::int32_t scansToAverage = 1;
    // Pixels to repair, ascending (USB650 and USB325 only).
    std::int32_t badPixelCount = 0;
    std::vector<std::uint16_t> badPixels;
    // The wavelength polynomial of an Ocean Optics device (count 4 once read).
    std::int32_t coefficientCount = 0;
    double coefficients[4] = {0, 0, 0, 0};
    // nm per raw pixel (Ocean Optics) or per window pixel (SP); empty while
    // there is none.
    std::vector<double> wavelengths;
    // 0 not asked yet, 1 full speed, 2 high speed (USB4000 family).
    std::int32_t usbSpeed = 0;
    // The HID product string (SP) or the first word of the USB manufacturer
    // string (Ocean Optics).
    std::string name;
    // The firmware version (SP) or the rest of the manufacturer string.
    std::string version;
    std::string serialNumber;
    // The HID device node (SP).
    std::string devicePath;
    // The first raw pixel inside the usable window (SP).
    std::int32_t windowStart = 0;
    // The first raw pixel at or above 270 nm outside the window (SP).
    std::int32_t darkPixelStart = 0;
    // The upper end of the usable window an SP device reports (nm).
    std::int32_t upperWavelengthLimit = 0;
    // The HID manufacturer string (SP) or the first words of the product
    // string (Ocean Optics); kept only.
    std::string description;
    // Indexes into the device's pipe list; -1 when it has no such pipe.
    std::int32_t commandPipe = -1;
    std::int32_t replyPipe = -1;
    std::int32_t spectrumPipe = -1;
    std::int32_t highSpeedPipe = -1;
    // The mean electrical dark level of the last averaged scan; 0 after a
    // change of integration time.
    double darkLevel = 0;
    std::vector<double> darkSpectrum;
    std::vector<double> referenceSpectrum;
    std::vector<double> wavelengthCopy;
    // Integration-time bounds (ms).
    std::int32_t shortestIntegrationTime = 0;
    std::int32_t longestIntegrationTime = 0;
    // SP command codes.
    std::uint8_t scanCommand = 0;
    std::uint8_t darkScanCommand = 0;
    std::uint8_t wavelengthTableCommand = 0;
    // Pixels an SP device sends per scan.
    std::int32_t rawPixels = 0;
    // The endpoint addresses of the device's pipe list, in order (Ocean
    // Optics): what the pipe indexes above index.
    std::vector<std::uint8_t> pipeEndpoints;
};

// The settings of the reference operations.
struct SpecSettings
{
    int integrationTimeMs = 100;
    int boxcar = 0;
    int scansToAverage = 1;
    // The wavelengths (nm) worked on, both ends included; NaN leaves a side
    // open.
    double lowWavelength = std::numeric_limits<double>::quiet_NaN();
    double highWavelength = std::numeric_limits<double>::quiet_NaN();
};

// Told the integration time (ms) being tried during a search.
typedef void (*SpecProgressCallback)(int integrationTimeMs, void* context);

// --- Opening and closing ---
// Finds and opens new devices, then lists in handles every device of the
// table that passes both filters (0 = any) and is still attached, up to
// *count of them (the capacity); *count becomes the number listed. Always 0.
int Spec_OpenAllSpectrometers(std::uint16_t vendorID, std::uint16_t productID, SpecHandle* handles, int* count);
// Starts the device up and reads its bad-pixel list: 0, a failed transfer's
// code, 85 when initialized already (the device is ready in both cases).
int Spec_InitializeSpectrometer(SpecHandle device);
// Closes the device and frees its entry: 0, 6, or 1460 when the device lock
// is not had (the entry is then left not ready, for a later close).
int Spec_CloseSpectrometer(SpecHandle device);
int Spec_CloseAllSpectrometers();

// --- Spectra ---
int Spec_GetNumberOfPixels(SpecHandle device);
// One wavelength (nm) per reported pixel into wavelengths (room for
// Spec_GetNumberOfPixels values).
int Spec_GetWavelengths(SpecHandle device, double* wavelengths);
// A spectrum, one value per reported pixel: averaged over the scans to
// average and smoothed with the boxcar.
int Spec_GetScan(SpecHandle device, double* spectrum);
int Spec_GetDarkScan(SpecHandle device, double* spectrum);

// --- Settings ---
int Spec_SetIntegrationTime(SpecHandle device, int microseconds);
void Spec_SetBoxcarWidth(SpecHandle device, int halfWidth);
void Spec_SetScansToAverage(SpecHandle device, int scans);
int Spec_GetMinimumIntegrationTime(SpecHandle device);
int Spec_GetMaximumIntegrationTime(SpecHandle device);
int Spec_GetIntegrationTime(SpecHandle device);
int Spec_GetBoxcarWidth(SpecHandle device);
int Spec_GetScansToAverage(SpecHandle device);
// Lamp type 0 (off) to 3: switches the lamps, waits 200 ms and reads one
// scan, which is discarded.
int Spec_SetStrobeEnable(SpecHandle device, int lampType);
int Spec_SetLampType(SpecHandle device, int lampType);

// --- Identity ---
int Spec_GetMaximumIntensity(SpecHandle device);
double Spec_GetUsableMaximumIntensity(SpecHandle device);
// Left unchanged when the device is not known or its lock is not had.
void Spec_GetProductID(SpecHandle device, std::uint16_t* productID);
int Spec_GetName(SpecHandle device, std::string& name);
int Spec_GetSerialNumber(SpecHandle device, std::string& serialNumber);
int Spec_GetVersion(SpecHandle device, std::string& version);
bool Spec_IsUVVisModel(SpecHandle device);

// --- Firmware (SP devices) ---
int Spec_EnterFirmwareUpdate(SpecHandle device, int byteCount);
// Records of 33 bytes: 32 bytes of data and a check byte the device echoes.
int Spec_WriteFirmwareRecords(SpecHandle device, const unsigned char* records, int length);
int Spec_FinishFirmwareUpdate(SpecHandle device, const std::string& version);

// --- The device lock ---
// 0 or 1460 (6 for an unknown device).
int Spec_AcquireDevice(SpecHandle device, int timeoutMs);
int Spec_ReleaseDevice(SpecHandle device);

// --- Reference operations ---
int Spec_TakeDarkReference(SpecHandle device, const SpecSettings& settings);
int Spec_TakeReference(SpecHandle device, const SpecSettings& settings);
// Searches the integration time (ms) that brings the peak within the
// wavelength range to 85-95 % of full scale (85-90 % on an SP2).
int Spec_FindIntegrationTime(SpecHandle device, const SpecSettings& settings, int* integrationTimeMs,
                             SpecProgressCallback progress = nullptr, void* context = nullptr);
// Kind 0 absorbance, 1 percent transmittance, any other transmittance; NaN
// outside the wavelength range. 87 when capacity is below the pixel count or
// stored spectra are asked for and missing.
int Spec_GetProcessedSpectrum(SpecHandle device, const SpecSettings& settings, bool useStoredSpectra, int kind,
                              double* values, int capacity);
// The processed spectrum read at each of the wavelengths.
int Spec_GetProcessedValuesAtWavelengths(SpecHandle device, const SpecSettings& settings, bool useStoredSpectra,
                                         int kind, const std::vector<double>& wavelengths,
                                         std::vector<double>& values);

// --- Shared with the device levels (Spec_HID, Spec_OceanOptics) ---
// The entry's ready flag, which a close that cannot get the lock clears
// while another thread may hold the device.
bool SpecIsReady(const SpecDevice& entry);
void SpecSetReady(SpecDevice& entry, bool ready);
bool SpecIsOceanOptics(const SpecDevice& entry);
bool SpecIsSP2(const SpecDevice& entry);
bool SpecIsUSB4000Family(std::uint16_t productID);
bool SpecIsUSB2000Family(std::uint16_t productID);
// Raw pixels per scan and reported pixels by model.
int SpecRawPixels(const SpecDevice& entry);
// Waits between transfers (tests make them instant).
void SpecWait(unsigned milliseconds);
// Texts cut to their field.
std::string SpecCut(const std::string& text, std::size_t length);

// Finds a device's entry and holds the device lock for its scope.
class SpecDeviceLock
{
public:
    // A time-out below 0 is the layer's (10,000 ms unless a test shortened it).
    explicit SpecDeviceLock(SpecHandle device, int timeoutMs = -1);
    ~SpecDeviceLock();
    SpecDeviceLock(const SpecDeviceLock&) = delete;
    SpecDeviceLock& operator=(const SpecDeviceLock&) = delete;

    // The entry of the handle; null when the handle is null or names no
    // entry (also one closed while the lock was awaited).
    SpecDevice* Entry() const { return mEntry; }
    // The lock is held.
    bool Locked() const { return mLocked; }

private:
    SpecDevice* mEntry = nullptr;
    bool mLocked = false;
};

// --- Tests ---
// The time-out of the device and table locks; 0 or less restores 10,000 ms.
void Spec_SetLockTimeoutForTesting(int milliseconds);
// What waits do instead of sleeping (null: sleep).
void Spec_SetWaitForTesting(void (*wait)(unsigned milliseconds));
