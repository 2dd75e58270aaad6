/*
 * Keeps a fixed table of opened spectrometers and serves calls by handle, passing them to the
 * Ocean Optics or the HID level by vendor id. A scan runs from raw bytes through unpacking,
 * bad-pixel repair and dark correction into sums, which are averaged and smoothed; processed
 * spectra then set it against the stored dark and reference spectra. Device work runs under a
 * SpecDeviceLock, while sTableGuard covers handles and count for short moments. Calls holding the
 * lock call others that take it again, so the mutex must admit its holder repeatedly.
 * Initialization drops stored spectra, so references are taken after it.
 */
#include "Spec_Middleware_Common.h"

#include "GDeviceIDs.h"
#include "GQZTThread.h"
#include "GUtils.h"
#include "Spec_HID.h"
#include "Spec_OceanOptics.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace
{
const wchar_t kTableMutexName[] = L"SpectrometerDeviceArray";
const wchar_t kDeviceMutexName[] = L"SpectrometerDevice";
// The strobe's light settles before the next scan.
const unsigned kStrobeSettleMs = 200;
// The most an SP dark level may be.
const double kSPDarkLevelCeiling = 5000;
// The raw pixels an SP dark level is the mean of.
const int kSPDarkPixels = 10;
// What the SP2's dark correction leaves a pixel at its dark level.
const double kSP2DarkOffset = 1000;
// Wavelength grids of the binned models (nm): the visible one, and the UV
// one of models whose first wavelength is at most 250 nm.
const double kVisibleGridStart = 350;
const double kVisibleGridEnd = 1000;
const double kUVGridStart = 210;
const double kUVGridEnd = 860;
const double kUVFirstWavelength = 250;
// The lamp types the dark reference switches to.
const int kLampOff = 0;
const int kLampOn = 1;

// The device table and its count. An entry's handle and the count change
// only under sTableGuard, which look-ups take too; the named mutexes order
// this program against others.
SpecDevice sDevices[kSpecMaxDevices];
int sDevicesInUse = 0;
std::mutex sTableGuard;

// Both are atomic because the test hooks may set them while other threads read them. A null sWait
// stands for the ordinary sleep.
std::atomic<int> sLockTimeoutMs{kSpecLockTimeoutMs};
std::atomic<void (*)(unsigned)> sWait{nullptr};

int LockTimeout()
{
    return sLockTimeoutMs.load();
}

// "SpectrometerDeviceArray": made on the first opening, kept for the life of
// the process.
GQZTThread::OSMutex TableMutex(bool make)
{
    // Closing passes make as false, so a process that never opened anything gets null here and has
    // nothing to close. A creation that failed is tried again at the next opening, since the mutex
    // is still null then.
    static std::mutex making;
    static GQZTThread::OSMutex mutex = nullptr;
    std::lock_guard<std::mutex> lock(making);
    if (!mutex && make)
        mutex = GQZTThread::OSCreateMutex(kTableMutexName);
    return mutex;
}

// "SpectrometerDevice": every entry uses this one handle of the name. All
// entries share the one mutex anyway, and a handle closed with its entry
// would be freed under a thread still waiting on it.
GQZTThread::OSMutex DeviceMutex()
{
    static std::once_flag once;
    static GQZTThread::OSMutex mutex = nullptr;
    std::call_once(once, [] { mutex = GQZTThread::OSCreateMutex(kDeviceMutexName); });
    return mutex;
}

SpecDevice* FindEntry(SpecHandle device)
{
    // Free places carry a null handle, so without this test a null device would match the first
    // free one.
    if (!device)
        return nullptr;
    std::lock_guard<std::mutex> guard(sTableGuard);
    for (SpecDevice& entry : sDevices)
        if (entry.handle == device)
            return &entry;
    return nullptr;
}

bool StillEntered(const SpecDevice* entry, SpecHandle device)
{
    std::lock_guard<std::mutex> guard(sTableGuard);
    // Compares the handle and not merely whether one is there: the place may meanwhile belong to
    // another device.
    return entry->handle == device;
}

int EntriesInUse()
{
    std::lock_guard<std::mutex> guard(sTableGuard);
    return sDevicesInUse;
}

// Puts a filled scratch entry into the first free place; false when none is
// free.
bool Enter(SpecDevice& scratch)
{
    std::lock_guard<std::mutex> guard(sTableGuard);
    for (SpecDevice& entry : sDevices)
        if (!entry.handle)
        {
            // Only a success moves from scratch. On false the caller still owns the device handle
            // and must close it.
            scratch.lock = DeviceMutex();
            entry = std::move(scratch);
            ++sDevicesInUse;
            return true;
        }
    return false;
}

bool SerialNumberEntered(const std::string& serialNumber)
{
    // Each opening lists the attached devices again and brings a fresh handle for those already in
    // the table, so handles cannot reveal a duplicate. The first 16 characters of the serial
    // number do, among Ocean Optics entries only.
    const std::string key = serialNumber.substr(0, 16);
    std::lock_guard<std::mutex> guard(sTableGuard);
    for (const SpecDevice& entry : sDevices)
        if (entry.handle && SpecIsOceanOptics(entry) && entry.serialNumber.substr(0, 16) == key)
            return true;
    return false;
}

bool PathEntered(const std::string& path)
{
    // The HID counterpart of the serial number test. The node is known before any command is sent,
    // so a duplicate is found without talking to the device.
    const std::string key = path.substr(0, 280);
    std::lock_guard<std::mutex> guard(sTableGuard);
    for (const SpecDevice& entry : sDevices)
        if (entry.handle && !entry.devicePath.empty() && entry.devicePath.substr(0, 280) == key)
            return true;
    return false;
}

void CloseHandleOf(const SpecDevice& entry)
{
    // The two levels hand out handles of their own kind, and each must close what it opened.
    if (SpecIsOceanOptics(entry))
        SpecOO_Close(entry.handle);
    else
        SpecHID_Close(entry.handle);
}

bool IsPresent(const SpecDevice& entry)
{
    return SpecIsOceanOptics(entry) ? SpecOO_IsPresent(entry) : SpecHID_IsPresent(entry);
}

bool IsBinned(const SpecDevice& entry)
{
    // These two models report their pixels on an even wavelength grid, each the mean of several
    // raw pixels, and not the raw pixels themselves.
    return SpecIsOceanOptics(entry) &&
           (entry.productID == kSpecUSB650ProductID || entry.productID == kSpecUSB325ProductID);
}

bool PassesFilters(const SpecDevice& entry, std::uint16_t vendorID, std::uint16_t productID)
{
    // A filter of 0 lets every id through.
    return (vendorID == 0 || entry.vendorID == vendorID) && (productID == 0 || entry.productID == productID);
}

// Every listed handle is owned here until Enter takes it, so each path that does not enter the
// device closes it. The pipes are read before the identification, and a failure of either drops
// the device.
void OpenOceanOptics(std::uint16_t productID)
{
    std::vector<SpecHandle> listed;
    SpecOO_ListDevices(productID, kSpecMaxDevices, listed);
    for (SpecHandle handle : listed)
    {
        if (EntriesInUse() >= kSpecMaxDevices)
        {
            SpecOO_Close(handle);
            continue;
        }
        SpecDevice scratch;
        scratch.handle = handle;
        scratch.ready = 1;
        if (SpecOO_ReadPipes(scratch) != kSpecSuccess || SpecOO_Identify(scratch) != kSpecSuccess)
        {
            SpecOO_Close(handle);
            continue;
        }
        // Identification has to come first, as it supplies the product id that the full scale is
        // chosen by. The limits that follow are in ms, whereas an entry's integrationTime is in
        // µs.
        scratch.fullScale = SpecIsUSB4000Family(scratch.productID) ? 32000
                            : SpecIsUSB2000Family(scratch.productID) ? 4095
                                                                      : 0;
        scratch.shortestIntegrationTime = 1;
        scratch.longestIntegrationTime = 1000;
        if (SerialNumberEntered(scratch.serialNumber) || !Enter(scratch))
            SpecOO_Close(handle);
    }
}

void OpenHID(std::uint16_t productID)
{
    for (const std::uint16_t product : {kSpecSP1ProductID, kSpecSP2ProductID})
    {
        if (productID != 0 && productID != product)
            continue;
        std::vector<SpecHIDOpened> opened;
        SpecHID_OpenAll(product, opened);
        for (const SpecHIDOpened& device : opened)
        {
            // Tested before the first command, so that the second handle of a device already in
            // the table sends nothing to it.
            if (EntriesInUse() >= kSpecMaxDevices || PathEntered(device.path))
            {
                SpecHID_Close(device.handle);
                continue;
            }
            SpecDevice scratch;
            scratch.handle = device.handle;
            // Set before any step that may fail: the vendor id keeps the entry on the HID side
            // everywhere, and the product id gives the report length, even if the identification
            // below does not succeed.
            scratch.vendorID = static_cast<std::uint16_t>(GDeviceIDs::GetMakerUSBVendorID());
            scratch.productID = product;
            scratch.devicePath = device.path;
            SpecHID_SendCommand(scratch, kSpecHIDOpened);
            // A device whose identity or table cannot be read is still
            // entered: it answers what it can.
            SpecHID_Identify(scratch);
            SpecHID_ReadWavelengthTable(scratch);
            if (!Enter(scratch))
                SpecHID_Close(device.handle);
        }
    }
}

// The entry's wavelength table, read and computed on first use.
int EnsureWavelengthTable(SpecDevice& entry)
{
    // An SP's table is read while it is opened and never here, so an empty one is an error. An
    // Ocean Optics table is computed once from four coefficients and kept for the life of the
    // entry.
    if (!entry.wavelengths.empty())
        return kSpecSuccess;
    if (!SpecIsOceanOptics(entry))
    {
        GUtils::Trace(L"*** Spec_GetWavelengths: Wavelength measurement not found on Chromavane. Fatal error in init?",
                      __FILE__, "Spec_GetWavelengths", __LINE__);
        return kSpecInvalidHandle;
    }
    if (entry.coefficientCount < 4)
    {
        const int result = SpecOO_ReadCoefficients(entry);
        if (result != kSpecSuccess)
            return result;
    }
    const int raw = std::max(SpecRawPixels(entry), 0);
    entry.wavelengths.resize(static_cast<std::size_t>(raw));
    const double* c = entry.coefficients;
    // The cubic c0 + c1·i + c2·i² + c3·i³ in nested form. With coefficients 350, 0.2, 0 and 0,
    // pixel 100 lies at 350 + 100 · 0.2 = 370 nm.
    for (int i = 0; i < raw; ++i)
        entry.wavelengths[static_cast<std::size_t>(i)] = c[0] + i * (c[1] + i * (c[2] + i * c[3]));
    return kSpecSuccess;
}

double GridStart(const SpecDevice& entry)
{
    // Decided by the first raw wavelength, so the table must be there first; with an empty one the
    // visible grid is taken.
    return !entry.wavelengths.empty() && entry.wavelengths[0] <= kUVFirstWavelength ? kUVGridStart
                                                                                    : kVisibleGridStart;
}

double GridStep(const SpecDevice& entry)
{
    return entry.productID == kSpecUSB325ProductID ? 2 : 1;
}

// The bins of a binned model: for each reported pixel the first and last
// raw pixel it is the mean of.
std::vector<std::pair<int, int>> Bins(const SpecDevice& entry)
{
    // Splits the raw pixels among the grid's points, each point taking the pixels around it up to
    // half a grid distance to either side. The raw wavelengths must ascend, because the searches
    // only walk forward from bin to bin.
    const int n = entry.pixels;
    const std::vector<double>& raw = entry.wavelengths;
    const int r = static_cast<int>(raw.size());
    std::vector<std::pair<int, int>> bins;
    if (n < 2 || r == 0)
        return bins;
    const double start = GridStart(entry);
    const double end = start == kUVGridStart ? kUVGridEnd : kVisibleGridEnd;
    const double step = GridStep(entry);
    // Half the distance between two grid points, from the pixel count: 651 pixels over 350 to 1000
    // nm give 0.5, so the bin at 400 nm reaches from 399.5 to 400.5.
    const double half = ((end - start) / (n - 1)) / 2;

    // Finds the raw pixel the first bin begins with: up to the grid start, back to the last pixel
    // at or below the edge, then one forward if the edge lies past the midpoint to the next. With
    // pixels at 349.3 and 349.6 and the edge at 349.5, the midpoint 349.45 is below the edge, so
    // the bin begins at 349.6.
    const double firstEdge = start - half;
    int first = 0;
    while (first < r - 1 && raw[static_cast<std::size_t>(first)] < start)
        ++first;
    while (first > 0 && raw[static_cast<std::size_t>(first)] > firstEdge)
        --first;
    if (first + 1 < r && (raw[static_cast<std::size_t>(first)] + raw[static_cast<std::size_t>(first) + 1]) / 2 <= firstEdge)
        ++first;

    int cursor = 0;
    for (int j = 0; j < n; ++j)
    {
        const double wavelength = start + j * step;
        // The cursor never goes back, as the grid wavelengths rise with j, so it crosses the raw
        // table once for all bins.
        while (cursor < r - 1 && raw[static_cast<std::size_t>(cursor)] < wavelength)
            ++cursor;
        const double edge = wavelength + half;
        int k = cursor;
        while (k < r - 1 && raw[static_cast<std::size_t>(k)] < edge)
            ++k;
        int last = k;
        // The pixel past the edge belongs to this bin unless the midpoint before it is already
        // beyond the edge. For an edge at 350.5, pixels 350.3 and 350.9 have their midpoint at
        // 350.6, so the bin ends at 350.3; with 350.3 and 350.6 it ends at 350.6.
        if (k > 0 && (raw[static_cast<std::size_t>(k) - 1] + raw[static_cast<std::size_t>(k)]) / 2 > edge)
            last = k - 1;
        // Where the grid is finer than the pixels, a bin may come out empty, with last below
        // first. It is kept so that bins and reported pixels stay paired, and first stays put, so
        // no raw pixel is passed over. Accumulate uses the pixel at first for such a bin.
        bins.emplace_back(first, last);
        if (last >= first)
            first = last + 1;
    }
    return bins;
}

// Turns two bytes per pixel into counts; the buffer must hold 2·r bytes. The byte order depends on
// the model, and a wrong branch would give plausible but scrambled counts rather than an error.
void Unpack(const SpecDevice& entry, const unsigned char* bytes, double* raw, int r)
{
    if (SpecIsOceanOptics(entry))
    {
        if (SpecIsUSB4000Family(entry.productID))
        {
            for (int i = 0; i < r; ++i)
                raw[i] = bytes[2 * i] | (bytes[2 * i + 1] << 8);
            // The first pixels are not light-sensitive and read high.
            for (int i = 0; i < 6 && i + 6 < r; ++i)
                raw[i] = raw[6];
            return;
        }
        // Blocks of 64 pixels: a packet of their low bytes, then one of their
        // high bytes.
        for (int i = 0; i < r; ++i)
        {
            // Pixel 70 is number 6 of block 1, so its low byte is at 128 + 6 = 134 and its high
            // byte 64 further on, at 198.
            const int block = i / 64, within = i % 64;
            raw[i] = bytes[block * 128 + within] | (bytes[block * 128 + 64 + within] << 8);
        }
        return;
    }
    // The SP2 sends the low byte first. The SP1 sends the high byte first, and its top two bits
    // are masked away: 0xC1 0x02 gives 0x0102, or 258.
    if (SpecIsSP2(entry))
        for (int i = 0; i < r; ++i)
            raw[i] = bytes[2 * i] | (bytes[2 * i + 1] << 8);
    else
        for (int i = 0; i < r; ++i)
            raw[i] = ((bytes[2 * i] & 0x3F) << 8) | bytes[2 * i + 1];
}

// Fills each run of bad pixels from its neighbours.
void RepairBadPixels(const SpecDevice& entry, double* raw, int r)
{
    const std::vector<std::uint16_t>& bad = entry.badPixels;
    // The smaller of the list's size and the stored count, so neither a short list nor a negative
    // count leads outside the list.
    const std::size_t count = std::min(bad.size(), static_cast<std::size_t>(std::max(entry.badPixelCount, 0)));
    std::size_t i = 0;
    while (i < count)
    {
        const int first = bad[i];
        // A bad pixel beyond this scan has nothing to repair and is passed over.
        if (first >= r)
        {
            ++i;
            continue;
        }
        int last = first;
        std::size_t next = i + 1;
        // Joins consecutive numbers into one run, which works only on an ascending list. A run has
        // to be filled as a whole, since a pixel next to a bad one would otherwise take its value
        // from another bad one.
        while (next < count && bad[next] == last + 1 && bad[next] < r)
        {
            ++last;
            ++next;
        }
        const int before = first - 1, after = last + 1;
        const bool hasBefore = before >= 0, hasAfter = after < r;
        // The run covers the whole scan, so there is no good pixel to take a value from and the
        // counts stay as read.
        if (!hasBefore && !hasAfter)
            break;
        if (!hasBefore)
            std::fill(raw + first, raw + last + 1, raw[after]);
        else if (!hasAfter)
            std::fill(raw + first, raw + last + 1, raw[before]);
        else
        {
            // A straight line between the good neighbours. With pixels 10 and 11 bad, 100 at pixel
            // 9 and 130 at pixel 12, the step is 30 / 3 = 10 and the run becomes 110 and 120. At
            // either end of the scan the one good neighbour is copied instead.
            const double step = (raw[after] - raw[before]) / (last - first + 2);
            double value = raw[before];
            for (int p = first; p <= last; ++p)
                raw[p] = value += step;
        }
        i = next;
    }
}

double MeanOf(const double* raw, int r, int first, int pixels)
{
    // Cut to the pixels the scan has. If none remain the mean is 0, which Accumulate takes as no
    // dark level to correct by.
    const int from = std::max(first, 0), to = std::min(first + pixels, r);
    if (to <= from)
        return 0;
    double sum = 0;
    for (int i = from; i < to; ++i)
        sum += raw[i];
    return sum / (to - from);
}

double DarkLevel(const SpecDevice& entry, const double* raw, int r)
{
    if (!SpecIsOceanOptics(entry))
        // Only the pixels the scan has: a dark start near its end has fewer.
        return std::min(MeanOf(raw, r, entry.darkPixelStart, kSPDarkPixels), kSPDarkLevelCeiling);
    // Pixels 6 to 18 for this family, 3 to 24 for the other models. AddUSB4000Scan repeats the
    // first range and must change along with it.
    if (SpecIsUSB4000Family(entry.productID))
        return MeanOf(raw, r, 6, 13);
    return MeanOf(raw, r, 3, 22);
}

// Corrects a scan by its dark level and adds its reported pixels to sums.
void Accumulate(const SpecDevice& entry, double* raw, int r, double dark,
                const std::vector<std::pair<int, int>>& bins, double* sums, int n)
{
    // Adds only; the division by the number of scans is left to Scan. Except on the first path
    // below, raw itself is overwritten with corrected counts, so it has to be unpacked anew for
    // each scan.
    const bool sp2 = !SpecIsOceanOptics(entry) && SpecIsSP2(entry);
    if (SpecIsOceanOptics(entry) && !IsBinned(entry))
    {
        // Every pixel reported: corrected and added in one pass, without a
        // branch per pixel (the compiler keeps it in vector registers).
        const int pixels = std::min(n, r);
        if (dark > 0)
            for (int i = 0; i < pixels; ++i)
                sums[i] += std::max(raw[i] - dark, 0.0);
        else
            for (int i = 0; i < pixels; ++i)
                sums[i] += raw[i];
        return;
    }
    if (dark > 0)
    {
        // The SP2 keeps an offset of 1000 instead of stopping at 0, so noise below the dark level
        // survives: with a dark level of 1200, a count of 5200 becomes 5000 and one of 1100
        // becomes 900. The other models stop at 0.
        if (sp2)
            for (int i = 0; i < r; ++i)
                raw[i] = raw[i] - dark + kSP2DarkOffset;
        else
            for (int i = 0; i < r; ++i)
                raw[i] = raw[i] > dark ? raw[i] - dark : 0;
    }
    if (!SpecIsOceanOptics(entry))
    {
        // Reported pixel j is raw pixel windowStart + j. The count is limited by the raw pixels
        // left after the start, so the window cannot read past the scan.
        const int from = std::max(entry.windowStart, 0);
        const int pixels = std::min(n, r - from);
        for (int j = 0; j < pixels; ++j)
            sums[j] += raw[from + j];
        return;
    }
    // The binned models: each reported pixel the mean of its bin.
    for (int j = 0; j < n && j < static_cast<int>(bins.size()); ++j)
    {
        // After the last raw pixel has been given away, the remaining bins have a first of r; the
        // limit makes them repeat the last pixel instead of reading beyond it.
        const int first = std::min(bins[static_cast<std::size_t>(j)].first, r - 1);
        const int last = bins[static_cast<std::size_t>(j)].second;
        if (last < first)
        {
            sums[j] += raw[first];
            continue;
        }
        double sum = 0;
        for (int p = first; p <= last; ++p)
            sum += raw[p];
        sums[j] += sum / (last - first + 1);
    }
}

// The common case of a USB4000-family scan without bad pixels: unpacked,
// dark-corrected and added to sums straight from the bytes in one pass, with
// the same arithmetic as Unpack, DarkLevel and Accumulate. Answers the dark
// level.
double AddUSB4000Scan(const unsigned char* __restrict bytes, int r, double* __restrict sums, int n)
{
    // The buffers must not overlap, as __restrict promises the compiler. Any change to the
    // unpacking, dark range or clamping of this family has to be made here too, or a device with
    // bad pixels would measure differently from one without.
    const auto at = [bytes](int i) { return static_cast<double>(bytes[2 * i] | (bytes[2 * i + 1] << 8)); };
    // The mean of pixels 6 to 18 as read (the first pixels are replaced by
    // pixel 6 only after it).
    const int from = std::min(6, r), to = std::min(19, r);
    double dark = 0;
    if (to > from)
    {
        for (int i = from; i < to; ++i)
            dark += at(i);
        dark /= to - from;
    }
    const int pixels = std::min(n, r);
    // Reported pixels 0 to 5 take pixel 6's count, under the same length condition as in Unpack.
    // They go through their own loop so that the long loops below need no test per pixel.
    const int head = std::min(6, pixels);
    for (int i = 0; i < head; ++i)
    {
        const double value = i + 6 < r ? at(6) : at(i);
        sums[i] += dark > 0 ? std::max(value - dark, 0.0) : value;
    }
    if constexpr (std::endian::native == std::endian::little)
    {
        // Whole little-endian words load straight into vector registers,
        // far cheaper than putting each pixel together from its two bytes.
        const auto word = [bytes](int i)
        {
            std::uint16_t value;
            // Copying through memcpy is valid for any alignment of the byte buffer, where reading
            // it through a 16-bit pointer would not be.
            std::memcpy(&value, bytes + 2 * i, sizeof value);
            return static_cast<double>(value);
        };
        if (dark > 0)
            for (int i = head; i < pixels; ++i)
                sums[i] += std::max(word(i) - dark, 0.0);
        else
            for (int i = head; i < pixels; ++i)
                sums[i] += word(i);
        return dark;
    }
    // The same sums for a big-endian machine, where a copied word would have its bytes swapped.
    if (dark > 0)
        for (int i = head; i < pixels; ++i)
            sums[i] += std::max(at(i) - dark, 0.0);
    else
        for (int i = head; i < pixels; ++i)
            sums[i] += at(i);
    return dark;
}

// A centred moving mean over j - halfWidth .. j + halfWidth, cut at the ends:
// one running sum over the unsmoothed values.
void Smooth(double* values, int n, int halfWidth)
{
    if (n <= 0 || halfWidth <= 0)
        return;
    // The copy is needed because each result overwrites a value that later windows still include.
    const std::vector<double> copy(values, values + n);
    double sum = 0;
    int low = 0, high = std::min(halfWidth, n - 1);
    for (int i = low; i <= high; ++i)
        sum += copy[static_cast<std::size_t>(i)];
    for (int j = 0; j < n; ++j)
    {
        values[j] = sum / (high - low + 1);
        // Moves the window on for the next pixel. With 10 values and a half width of 2, pixel 0 is
        // the mean of 0 to 2, pixel 2 of 0 to 4 and pixel 3 of 1 to 5. The divisor high - low + 1
        // follows, so the ends are not pulled towards 0.
        if (j + halfWidth + 1 < n)
            sum += copy[static_cast<std::size_t>(++high)];
        if (j - halfWidth >= 0)
            sum -= copy[static_cast<std::size_t>(low++)];
    }
}

int ReadRawScan(SpecDevice& entry, bool dark, unsigned char* bytes)
{
    // The dark flag matters to the HID level only; an Ocean Optics device has a single kind of
    // scan.
    return SpecIsOceanOptics(entry) ? SpecOO_ReadRawScan(entry, bytes) : SpecHID_ReadRawScan(entry, dark, bytes);
}

// One raw scan that is read and dropped.
int DiscardScan(SpecDevice& entry)
{
    // The extra byte keeps the buffer from being empty when the model has no known pixel count.
    std::vector<unsigned char> bytes(2 * static_cast<std::size_t>(std::max(SpecRawPixels(entry), 0)) + 1);
    return ReadRawScan(entry, false, bytes.data());
}

// The scan of Spec_GetScan with the lock held.
int Scan(SpecDevice& entry, bool dark, double* spectrum)
{
    // The caller holds the device lock and gives room for entry.pixels values. When a later scan
    // of the average fails, spectrum is left holding the sums so far, so its contents count only
    // on success.
    if (!SpecIsReady(entry))
        return kSpecDeviceNotConnected;
    const int n = std::max(entry.pixels, 0);
    const int r = std::max(SpecRawPixels(entry), 0);
    const int scans = std::max(entry.scansToAverage, 1);
    if (n > 0 && !spectrum)
        return kSpecInvalidParameter;
    std::fill(spectrum, spectrum + n, 0.0);
    std::vector<std::pair<int, int>> bins;
    // The bins depend on the table and not on the counts, so one set serves all scans of the
    // average.
    if (IsBinned(entry))
    {
        const int result = EnsureWavelengthTable(entry);
        if (result != kSpecSuccess)
            return result;
        bins = Bins(entry);
    }
    std::vector<unsigned char> bytes(2 * static_cast<std::size_t>(r) + 1);
    std::vector<double> raw(static_cast<std::size_t>(r));
    const bool onePass = SpecIsOceanOptics(entry) && SpecIsUSB4000Family(entry.productID) && !IsBinned(entry) &&
                         (entry.badPixelCount <= 0 || entry.badPixels.empty());
    double darkSum = 0;
    for (int s = 0; s < scans; ++s)
    {
        // Asked before every scan, so a device unplugged in the middle of an average is reported
        // as not connected.
        if (!IsPresent(entry))
            return kSpecDeviceNotConnected;
        const int result = ReadRawScan(entry, dark, bytes.data());
        if (result != kSpecSuccess)
            return result;
        if (onePass)
        {
            darkSum += AddUSB4000Scan(bytes.data(), r, spectrum, n);
            continue;
        }
        // The order matters: bad pixels are repaired before the dark level is taken, since they
        // may lie among the dark pixels, and the level must be known before the scan is added.
        Unpack(entry, bytes.data(), raw.data(), r);
        RepairBadPixels(entry, raw.data(), r);
        const double level = DarkLevel(entry, raw.data(), r);
        Accumulate(entry, raw.data(), r, level, bins, spectrum, n);
        darkSum += level;
    }
    if (scans > 1)
    {
        for (int i = 0; i < n; ++i)
            spectrum[i] /= scans;
        darkSum /= scans;
    }
    // Stored only once all scans have succeeded. Spec_GetUsableMaximumIntensity subtracts it from
    // the full scale. Smoothing comes last and works on the averaged values.
    entry.darkLevel = darkSum;
    Smooth(spectrum, n, entry.boxcar);
    return kSpecSuccess;
}

int SetIntegrationTime(SpecDevice& entry, int microseconds)
{
    if (!SpecIsReady(entry))
        return kSpecDeviceNotConnected;
    // An unchanged time costs neither a command nor a discarded scan. FinishFirmwareUpdate relies
    // on this comparison when it stores a time that differs from the usual settings.
    if (microseconds == entry.integrationTime)
        return kSpecSuccess;
    int result = SpecIsOceanOptics(entry) ? SpecOO_SetIntegrationTime(entry, microseconds)
                                          : SpecHID_SetIntegrationTime(entry, microseconds);
    if (result != kSpecSuccess)
        return result;
    entry.integrationTime = microseconds;
    // The spectrum being taken was begun with the old time.
    if (SpecIsOceanOptics(entry))
        result = DiscardScan(entry);
    // The dark level belongs to the old time. Until the next scan measures a new one, the usable
    // maximum equals the full scale.
    entry.darkLevel = 0;
    return result;
}

// The entry's wavelength copy, one per reported pixel.
int EnsureWavelengthCopy(SpecHandle device)
{
    const int n = Spec_GetNumberOfPixels(device);
    SpecDeviceLock lock(device);
    SpecDevice* entry = lock.Entry();
    if (!entry)
        return kSpecInvalidHandle;
    if (!lock.Locked())
        return kSpecTimeout;
    // The copy is kept until the pixel count no longer matches it; an empty one is always made
    // again.
    if (static_cast<int>(entry->wavelengthCopy.size()) == n && n > 0)
        return kSpecSuccess;
    std::vector<double> copy(static_cast<std::size_t>(std::max(n, 0)));
    // Takes the device lock a second time on this thread, which is why the wavelengths cannot
    // change owner between the check above and the store below.
    const int result = Spec_GetWavelengths(device, copy.data());
    if (result != kSpecSuccess)
        return result;
    entry->wavelengthCopy = std::move(copy);
    return kSpecSuccess;
}

bool InRange(double wavelength, const SpecSettings& settings)
{
    // Both ends belong to the range: 400 to 700 lets 400.0 and 700.0 through. Written as
    // negations, the tests also let a NaN limit pass, so such a limit does not restrict.
    return !(wavelength < settings.lowWavelength) && !(wavelength > settings.highWavelength);
}

// Scans to average, boxcar and integration time of the settings, then one
// normal scan into spectrum.
int ScanWithSettings(SpecDevice& entry, const SpecSettings& settings, int scans, int microseconds, bool dark,
                     std::vector<double>& spectrum)
{
    // The averaging and boxcar values are written into the entry and stay there after the call, so
    // a later Spec_GetScan uses them too. The caller holds the device lock.
    entry.scansToAverage = std::max(scans, 1);
    entry.boxcar = std::max(settings.boxcar, 0);
    int result = SetIntegrationTime(entry, std::max(microseconds, kSpecShortestIntegrationTimeSet));
    if (result != kSpecSuccess)
        return result;
    spectrum.assign(static_cast<std::size_t>(std::max(entry.pixels, 0)), 0.0);
    return Scan(entry, dark, spectrum.data());
}

// The processed spectrum of Spec_GetProcessedSpectrum into values (n of them).
int Process(SpecHandle device, const SpecSettings& settings, bool useStoredSpectra, int kind,
            std::vector<double>& values, std::vector<double>& wavelengths)
{
    int result = EnsureWavelengthCopy(device);
    if (result != kSpecSuccess)
        return result;
    SpecDeviceLock lock(device);
    SpecDevice* entry = lock.Entry();
    if (!entry)
        return kSpecInvalidHandle;
    if (!lock.Locked())
        return kSpecTimeout;
    const std::size_t n = static_cast<std::size_t>(std::max(entry->pixels, 0));
    // Tested before the scan, so missing or outdated stored spectra are reported without
    // measuring. Both must match the present pixel count, because they are indexed together with
    // the sample.
    if (useStoredSpectra && (entry->darkSpectrum.size() != n || entry->referenceSpectrum.size() != n))
        return kSpecInvalidParameter;
    std::vector<double> sample;
    result = ScanWithSettings(*entry, settings, settings.scansToAverage, settings.integrationTimeMs * 1000, false,
                              sample);
    if (result != kSpecSuccess)
        return result;
    // Pixels outside the settings' range keep NaN, which tells them from a measured 0.
    values.assign(n, std::nan(""));
    wavelengths = entry->wavelengthCopy;
    for (std::size_t i = 0; i < n && i < wavelengths.size(); ++i)
    {
        if (!InRange(wavelengths[i], settings))
            continue;
        const double dark = useStoredSpectra ? entry->darkSpectrum[i] : 0;
        const double reference = useStoredSpectra ? entry->referenceSpectrum[i] : entry->fullScale;
        // With a dark count of 1000, a reference of 9000 and a sample of 5000, the transmittance
        // is 4000 / 8000 = 0.5. A reference not above the dark gives 0 instead of a division by
        // zero or a reversed sign.
        const double transmittance = reference - dark > 0 ? (sample[i] - dark) / (reference - dark) : 0;
        const double percent = 100 * transmittance;
        if (kind == 0)
        {
            // 50 percent gives 2 - log10(50), about 0.301. A transmittance of 0 gives infinity,
            // which the limit turns into 3. A negative one has no logarithm and stays NaN, tested
            // apart because std::min would not treat it reliably.
            const double absorbance = 2 - std::log10(percent);
            values[i] = std::isnan(absorbance) ? absorbance : std::min(absorbance, 3.0);
        }
        else if (kind == 1)
            values[i] = percent;
        else
            values[i] = transmittance;
    }
    return kSpecSuccess;
}

// What the entry answers while this thread holds the device; the fallback
// for a handle that names no device or a device another thread holds.
template <typename T, typename Read> T ReadLocked(SpecHandle device, T fallback, Read read)
{
    SpecDeviceLock lock(device);
    // Locked() is true only together with an entry, so Entry() needs no null test here.
    return lock.Locked() ? read(*lock.Entry()) : fallback;
}

// The work's result on the entry while this thread holds the device:
// kSpecInvalidHandle for a handle that names no device, busy when another
// thread holds it.
template <typename Work> int OnLockedEntry(SpecHandle device, int busy, Work work)
{
    SpecDeviceLock lock(device);
    SpecDevice* entry = lock.Entry();
    if (!entry)
        return kSpecInvalidHandle;
    if (!lock.Locked())
        return busy;
    return work(*entry);
}
} // namespace

// --- Shared with the device levels ---

bool SpecIsReady(const SpecDevice& entry)
{
    // The flag is read and written by threads that do not hold the device lock, such as a close
    // that timed out, so the access itself has to be atomic. The const_cast only satisfies
    // atomic_ref; nothing is written.
    return std::atomic_ref<std::uint8_t>(const_cast<std::uint8_t&>(entry.ready)).load() != 0;
}

void SpecSetReady(SpecDevice& entry, bool ready)
{
    std::atomic_ref<std::uint8_t>(entry.ready).store(ready ? 1 : 0);
}

bool SpecIsOceanOptics(const SpecDevice& entry)
{
    return entry.vendorID == kSpecOceanOpticsVendorID;
}

bool SpecIsSP2(const SpecDevice& entry)
{
    // Looks at the product id alone. Product ids are unique only within a vendor, so callers that
    // may hold an Ocean Optics entry test SpecIsOceanOptics as well.
    return entry.productID == kSpecSP2ProductID;
}

bool SpecIsUSB4000Family(std::uint16_t productID)
{
    return productID == kSpecUSB4000ProductID || productID == kSpecUSB4000LikeProductID;
}

bool SpecIsUSB2000Family(std::uint16_t productID)
{
    return productID == kSpecUSB2000ProductID || productID == kSpecUSB650ProductID ||
           productID == kSpecUSB325ProductID;
}

// What the device sends, which can be more than the reported entry.pixels. Buffers for raw scans
// are sized by this number; an unknown Ocean Optics model gives 0 and so an empty scan.
int SpecRawPixels(const SpecDevice& entry)
{
    if (!SpecIsOceanOptics(entry))
        return entry.rawPixels;
    if (SpecIsUSB4000Family(entry.productID))
        return 3840;
    if (SpecIsUSB2000Family(entry.productID))
        return 2048;
    return 0;
}

void SpecWait(unsigned milliseconds)
{
    if (void (*wait)(unsigned) = sWait.load())
        wait(milliseconds);
    else
        GUtils::Sleep(milliseconds);
}

std::string SpecCut(const std::string& text, std::size_t length)
{
    return text.size() <= length ? text : text.substr(0, length);
}

// Leaves one of three states: no entry for an unknown handle, an entry without the lock when
// another holder kept it too long, or both. Callers tell a wrong handle from a busy device by
// this. A negative time-out stands for the default one.
SpecDeviceLock::SpecDeviceLock(SpecHandle device, int timeoutMs)
{
    SpecDevice* entry = FindEntry(device);
    GQZTThread::OSMutex mutex = DeviceMutex();
    if (!entry || !mutex)
        return;
    mEntry = entry;
    mLocked = GQZTThread::OSTryLockMutex(mutex, timeoutMs < 0 ? LockTimeout() : timeoutMs);
    // A close while the lock was awaited frees the entry.
    if (mLocked && !StillEntered(entry, device))
    {
        GQZTThread::OSReleaseMutex(mutex);
        mLocked = false;
        mEntry = nullptr;
    }
}

SpecDeviceLock::~SpecDeviceLock()
{
    // One release for each lock taken, so nested locks of a thread unwind one by one and the
    // device becomes free with the outermost.
    if (mLocked)
        GQZTThread::OSReleaseMutex(DeviceMutex());
}

// --- Opening and closing ---

int Spec_OpenAllSpectrometers(std::uint16_t vendorID, std::uint16_t productID, SpecHandle* handles, int* count)
{
    // count goes in as the room in handles and comes out as the number filled in. Without either
    // pointer the room is 0, yet devices are still opened and entered.
    const int capacity = count && handles ? std::max(*count, 0) : 0;
    if (count)
        *count = 0;
    std::fill(handles, handles + capacity, nullptr);
    GQZTThread::OSMutex table = TableMutex(true);
    if (!table || !GQZTThread::OSTryLockMutex(table, LockTimeout()))
        return kSpecSuccess;

    if (vendorID == 0 || vendorID == kSpecOceanOpticsVendorID)
        OpenOceanOptics(productID);
    if (vendorID == 0 || GDeviceIDs::IsMakerUSBVendorID(vendorID))
        OpenHID(productID);

    // The whole table is gone through, not just the new entries, so devices from an earlier
    // opening are returned again with the handles they already have.
    int found = 0;
    for (SpecDevice& entry : sDevices)
    {
        // A copy to look at: a close on another thread may clear the entry.
        SpecDevice look;
        {
            std::lock_guard<std::mutex> guard(sTableGuard);
            if (!entry.handle || !PassesFilters(entry, vendorID, productID))
                continue;
            look.handle = entry.handle;
            look.vendorID = entry.vendorID;
            look.productID = entry.productID;
            look.devicePath = entry.devicePath;
        }
        // Asked without sTableGuard, because listing the attached devices takes time and look-ups
        // on other threads need the guard.
        if (IsPresent(look))
        {
            if (found < capacity)
                handles[found++] = look.handle;
        }
        else
        {
            std::lock_guard<std::mutex> guard(sTableGuard);
            // The place may have been closed or reused since the copy was made; only the device
            // that was found missing may lose its ready flag.
            if (entry.handle == look.handle)
                SpecSetReady(entry, false);
        }
    }
    GQZTThread::OSReleaseMutex(table);
    if (count)
        *count = found;
    return kSpecSuccess;
}

int Spec_InitializeSpectrometer(SpecHandle device)
{
    SpecDeviceLock lock(device);
    SpecDevice* entry = lock.Entry();
    if (!entry)
        return kSpecInvalidHandle;
    // Another thread has the device, so the flag is read atomically without the lock and the call
    // answers at once what is known.
    if (!lock.Locked())
        return std::atomic_ref<std::uint8_t>(entry->initialized).load() ? kSpecAlreadyInitialized : kSpecSuccess;
    int result = kSpecAlreadyInitialized;
    if (!entry->initialized)
    {
        result = SpecIsOceanOptics(*entry) ? SpecOO_Initialize(*entry) : kSpecSuccess;
        // The bad-pixel list, whatever the start-up answered.
        entry->badPixels.clear();
        entry->badPixelCount = 0;
        std::uint16_t list[kSpecMaxBadPixels];
        int count = 0;
        // A list whose first entry is 2048 or more is read a second time; if it still starts that
        // way, no pixel counts as bad.
        if (SpecOO_ReadBadPixels(*entry, count, list) == kSpecSuccess && count > 0 && list[0] >= 2048 &&
            SpecOO_ReadBadPixels(*entry, count, list) == kSpecSuccess && list[0] >= 2048)
            count = 0;
        // Keeps the count within the local array before it is used as the end of the copy.
        count = std::clamp(count, 0, kSpecMaxBadPixels);
        entry->badPixels.assign(list, list + count);
        entry->badPixelCount = count;
    }
    std::atomic_ref<std::uint8_t>(entry->initialized).store(1);
    // Also done on a repeated call: it skips the start-up but makes the device ready again and
    // drops the dark and reference spectra, so both must be taken anew.
    SpecSetReady(*entry, true);
    entry->darkSpectrum.clear();
    entry->referenceSpectrum.clear();
    return result;
}

int Spec_CloseSpectrometer(SpecHandle device)
{
    SpecDeviceLock lock(device);
    SpecDevice* entry = lock.Entry();
    if (!entry)
        return kSpecInvalidHandle;
    if (!lock.Locked())
    {
        // Another holder may still use the device: it is left to a later
        // close, and nothing uses it meanwhile.
        std::lock_guard<std::mutex> guard(sTableGuard);
        if (entry->handle == device)
            SpecSetReady(*entry, false);
        return kSpecTimeout;
    }
    // Closed whether it is still attached or not: the handle of a device
    // that left holds resources too.
    CloseHandleOf(*entry);
    // The entry is cleared while the device lock is still held. A thread waiting for that lock
    // gets it afterwards, finds through StillEntered that its handle is gone, and does not touch
    // the closed device.
    std::lock_guard<std::mutex> guard(sTableGuard);
    *entry = SpecDevice();
    sDevicesInUse = std::max(sDevicesInUse - 1, 0);
    return kSpecSuccess;
}

int Spec_CloseAllSpectrometers()
{
    GQZTThread::OSMutex table = TableMutex(false);
    if (!table || !GQZTThread::OSTryLockMutex(table, LockTimeout()))
        return kSpecSuccess;
    // The handles are gathered first and closed after the guard is released:
    // Spec_CloseSpectrometer locks sTableGuard itself, and a std::mutex must not be locked twice
    // by one thread.
    std::vector<SpecHandle> open;
    {
        std::lock_guard<std::mutex> guard(sTableGuard);
        for (const SpecDevice& entry : sDevices)
            if (entry.handle)
                open.push_back(entry.handle);
    }
    for (SpecHandle device : open)
        Spec_CloseSpectrometer(device);
    GQZTThread::OSReleaseMutex(table);
    return kSpecSuccess;
}

// --- Spectra ---

int Spec_GetNumberOfPixels(SpecHandle device)
{
    // The answer 0 covers an unknown handle and a busy device alike.
    return ReadLocked(device, 0, [](const SpecDevice& entry) { return entry.pixels; });
}

int Spec_GetWavelengths(SpecHandle device, double* wavelengths)
{
    SpecDeviceLock lock(device);
    SpecDevice* entry = lock.Entry();
    if (!entry)
        return kSpecInvalidHandle;
    if (!lock.Locked())
        return kSpecSuccess;
    const int result = EnsureWavelengthTable(*entry);
    if (result != kSpecSuccess)
        return result;
    const int n = std::max(entry->pixels, 0);
    if (n > 0 && !wavelengths)
        return kSpecInvalidParameter;
    const double base = GridStart(*entry);
    if (IsBinned(*entry))
    {
        const double step = GridStep(*entry);
        // The same grid that Bins centres its bins on, so value i of a scan belongs to wavelength
        // i. On a 210 nm grid with a step of 2, pixel 2 is at 214 nm.
        for (int i = 0; i < n; ++i)
            wavelengths[i] = base + step * i;
    }
    else if (!SpecIsOceanOptics(*entry) || SpecIsUSB2000Family(entry->productID) ||
             SpecIsUSB4000Family(entry->productID))
    {
        // An SP's table already holds the window only, so its first entry matches the first
        // reported pixel.
        const int known = std::min(n, static_cast<int>(entry->wavelengths.size()));
        std::copy(entry->wavelengths.begin(), entry->wavelengths.begin() + known, wavelengths);
    }
    return kSpecSuccess;
}

int Spec_GetScan(SpecHandle device, double* spectrum)
{
    return OnLockedEntry(device, kSpecTimeout,
                         [spectrum](SpecDevice& entry) { return Scan(entry, false, spectrum); });
}

int Spec_GetDarkScan(SpecHandle device, double* spectrum)
{
    return OnLockedEntry(device, kSpecTimeout, [spectrum](SpecDevice& entry) { return Scan(entry, true, spectrum); });
}

// --- Settings ---

int Spec_SetIntegrationTime(SpecHandle device, int microseconds)
{
    // Raised before the comparison with the present time, so that repeated requests below the
    // minimum count as unchanged.
    microseconds = std::max(microseconds, kSpecShortestIntegrationTimeSet);
    return OnLockedEntry(device, kSpecTimeout,
                         [microseconds](SpecDevice& entry)
                         { return SetIntegrationTime(entry, microseconds); });
}

void Spec_SetBoxcarWidth(SpecHandle device, int halfWidth)
{
    SpecDeviceLock lock(device);
    if (lock.Locked())
        lock.Entry()->boxcar = std::max(halfWidth, 0);
}

void Spec_SetScansToAverage(SpecHandle device, int scans)
{
    SpecDeviceLock lock(device);
    if (lock.Locked())
        lock.Entry()->scansToAverage = std::max(scans, 1);
}

int Spec_GetMinimumIntegrationTime(SpecHandle device)
{
    // This limit and the longest one are in ms, whereas Spec_GetIntegrationTime and
    // Spec_SetIntegrationTime work in µs.
    return ReadLocked(device, 10, [](const SpecDevice& entry) { return entry.shortestIntegrationTime; });
}

int Spec_GetMaximumIntegrationTime(SpecHandle device)
{
    return ReadLocked(device, 1000, [](const SpecDevice& entry) { return entry.longestIntegrationTime; });
}

int Spec_GetIntegrationTime(SpecHandle device)
{
    return ReadLocked(device, 0, [](const SpecDevice& entry) { return entry.integrationTime; });
}

int Spec_GetBoxcarWidth(SpecHandle device)
{
    return ReadLocked(device, 0, [](const SpecDevice& entry) { return entry.boxcar; });
}

int Spec_GetScansToAverage(SpecHandle device)
{
    return ReadLocked(device, 0, [](const SpecDevice& entry) { return entry.scansToAverage; });
}

int Spec_SetStrobeEnable(SpecHandle device, int lampType)
{
    SpecDeviceLock lock(device);
    SpecDevice* entry = lock.Entry();
    if (!entry)
        return kSpecInvalidHandle;
    if (!lock.Locked())
        return kSpecSuccess;
    const int result =
        SpecIsOceanOptics(*entry) ? SpecOO_SetStrobe(*entry, lampType) : SpecHID_SetLamps(*entry, lampType);
    if (result != kSpecSuccess)
        return result;
    // The light needs time to settle, and the scan after it may have been begun under the old
    // light. Without both steps the first spectrum after a switch would mix the two.
    SpecWait(kStrobeSettleMs);
    return DiscardScan(*entry);
}

int Spec_SetLampType(SpecHandle device, int lampType)
{
    // The SP's own lamp-type step has nothing to do beyond the lamps.
    return OnLockedEntry(device, kSpecSuccess,
                         [device, lampType](SpecDevice&) { return Spec_SetStrobeEnable(device, lampType); });
}

// --- Identity ---

int Spec_GetMaximumIntensity(SpecHandle device)
{
    return ReadLocked(device, 0, [](const SpecDevice& entry) { return entry.fullScale; });
}

double Spec_GetUsableMaximumIntensity(SpecHandle device)
{
    // With a full scale of 32000 and a dark level of 1500 the answer is 30500. It changes from
    // scan to scan, as each one stores its own dark level.
    return ReadLocked(device, 0.0, [](const SpecDevice& entry) { return entry.fullScale - entry.darkLevel; });
}

void Spec_GetProductID(SpecHandle device, std::uint16_t* productID)
{
    SpecDeviceLock lock(device);
    if (lock.Locked() && productID)
        *productID = lock.Entry()->productID;
}

int Spec_GetName(SpecHandle device, std::string& name)
{
    name.clear();
    return OnLockedEntry(device, kSpecSuccess,
                         [&name](SpecDevice& entry)
                         {
                             name = entry.name;
                             return kSpecSuccess;
                         });
}

int Spec_GetSerialNumber(SpecHandle device, std::string& serialNumber)
{
    serialNumber.clear();
    SpecDeviceLock lock(device);
    SpecDevice* entry = lock.Entry();
    if (!entry)
        return kSpecInvalidHandle;
    if (!lock.Locked() || !SpecIsReady(*entry))
        return kSpecSuccess;
    // Empty when opening could not read it; it is then tried again here and kept. For an SP only
    // the identity is taken from the reply, so the pixel window stays intact.
    if (entry->serialNumber.empty())
    {
        const int result =
            SpecIsOceanOptics(*entry) ? SpecOO_ReadSerialNumber(*entry) : SpecHID_ReadInformation(*entry, true);
        if (result != kSpecSuccess)
            return result;
    }
    serialNumber = entry->serialNumber;
    return kSpecSuccess;
}

int Spec_GetVersion(SpecHandle device, std::string& version)
{
    version.clear();
    return OnLockedEntry(device, kSpecSuccess,
                         [&version](SpecDevice& entry)
                         {
                             version = entry.version;
                             return kSpecSuccess;
                         });
}

bool Spec_IsUVVisModel(SpecHandle device)
{
    SpecDeviceLock lock(device);
    if (!lock.Locked())
        return false;
    const SpecDevice& entry = *lock.Entry();
    // Does not load the table itself: an Ocean Optics device answers false until its wavelengths
    // have been computed, for example by Spec_GetWavelengths.
    return SpecIsOceanOptics(entry) && !entry.wavelengths.empty() && entry.wavelengths[0] > 0 &&
           entry.wavelengths[0] <= kUVFirstWavelength;
}

// --- Firmware ---

namespace
{
// The SP entry of a firmware step, locked; 6 for another device, 1460
// without the lock.
template <typename Step> int FirmwareStep(SpecHandle device, Step step)
{
    // The lock covers one step only. A caller that must keep other threads out between the steps
    // of an update holds Spec_AcquireDevice around them.
    SpecDeviceLock lock(device);
    SpecDevice* entry = lock.Entry();
    if (!entry)
        return kSpecInvalidHandle;
    if (!lock.Locked())
        return kSpecTimeout;
    if (SpecIsOceanOptics(*entry))
        return kSpecInvalidHandle;
    return step(*entry);
}
} // namespace

int Spec_EnterFirmwareUpdate(SpecHandle device, int byteCount)
{
    (void)byteCount; // the device learns the size from the records
    return FirmwareStep(device, [](SpecDevice& entry) { return SpecHID_EnterFirmwareUpdate(entry); });
}

int Spec_WriteFirmwareRecords(SpecHandle device, const unsigned char* records, int length)
{
    return FirmwareStep(device, [&](SpecDevice& entry)
                        { return SpecHID_WriteFirmwareRecords(entry, records, length); });
}

int Spec_FinishFirmwareUpdate(SpecHandle device, const std::string& version)
{
    return FirmwareStep(device, [&](SpecDevice& entry) { return SpecHID_FinishFirmwareUpdate(entry, version); });
}

// --- The device lock ---

int Spec_AcquireDevice(SpecHandle device, int timeoutMs)
{
    // The handle is only checked; the mutex is the one shared by all entries, so holding it keeps
    // other threads from every spectrometer. Each success needs one Spec_ReleaseDevice on the same
    // thread. A time-out of 0 or less tries once without waiting.
    if (!FindEntry(device))
        return kSpecInvalidHandle;
    GQZTThread::OSMutex mutex = DeviceMutex();
    return mutex && GQZTThread::OSTryLockMutex(mutex, std::max(timeoutMs, 0)) ? kSpecSuccess : kSpecTimeout;
}

int Spec_ReleaseDevice(SpecHandle device)
{
    // The handle must still be in the table, so the device is released before it is closed.
    if (!FindEntry(device))
        return kSpecInvalidHandle;
    GQZTThread::OSMutex mutex = DeviceMutex();
    return mutex && GQZTThread::OSReleaseMutex(mutex) ? kSpecSuccess : kSpecTimeout;
}

// --- Reference operations ---

int Spec_TakeDarkReference(SpecHandle device, const SpecSettings& settings)
{
    int result = EnsureWavelengthCopy(device);
    if (result != kSpecSuccess)
        return result;
    SpecDeviceLock lock(device);
    SpecDevice* entry = lock.Entry();
    if (!entry)
        return kSpecInvalidHandle;
    if (!lock.Locked())
        return kSpecTimeout;
    // The lamp is switched and settled before the scan, within one hold of the lock, so no other
    // thread can turn it on in between.
    result = Spec_SetStrobeEnable(device, kLampOff);
    if (result != kSpecSuccess)
        return result;
    std::vector<double> dark;
    // At least four scans are averaged, even when the settings ask for one, and they use the
    // model's shortest time, converted from ms to µs. The SP2 has a scan command of its own for
    // this.
    result = ScanWithSettings(*entry, settings, std::max(settings.scansToAverage, 4),
                              entry->shortestIntegrationTime * 1000, SpecIsSP2(*entry) && !SpecIsOceanOptics(*entry),
                              dark);
    if (result != kSpecSuccess)
        return result;
    // Replaced only after a complete scan, so a failure keeps the earlier dark spectrum.
    entry->darkSpectrum = std::move(dark);
    return Spec_SetStrobeEnable(device, kLampOn);
}

int Spec_TakeReference(SpecHandle device, const SpecSettings& settings)
{
    int result = EnsureWavelengthCopy(device);
    if (result != kSpecSuccess)
        return result;
    SpecDeviceLock lock(device);
    SpecDevice* entry = lock.Entry();
    if (!entry)
        return kSpecInvalidHandle;
    if (!lock.Locked())
        return kSpecTimeout;
    // The lamp is not touched here; it has to be on already, as Spec_TakeDarkReference leaves it
    // when it succeeds. The stored spectrum belongs to the integration time in settings, so
    // samples should be taken with the same one.
    std::vector<double> reference;
    result = ScanWithSettings(*entry, settings, std::max(settings.scansToAverage, 4),
                              settings.integrationTimeMs * 1000, false, reference);
    if (result != kSpecSuccess)
        return result;
    entry->referenceSpectrum = std::move(reference);
    return kSpecSuccess;
}

int Spec_FindIntegrationTime(SpecHandle device, const SpecSettings& settings, int* integrationTimeMs,
                             SpecProgressCallback progress, void* context)
{
    int result = EnsureWavelengthCopy(device);
    if (result != kSpecSuccess)
        return result;
    SpecDeviceLock lock(device);
    SpecDevice* entry = lock.Entry();
    if (!entry)
        return kSpecInvalidHandle;
    if (!lock.Locked())
        return kSpecTimeout;
    const bool sp2 = !SpecIsOceanOptics(*entry) && SpecIsSP2(*entry);
    // For an SP2 with a full scale of 65535 the band runs from 55704.75 to 58981.5 counts. Its
    // upper end stays below the full scale, so a peak inside the band is not cut off.
    const double upperTarget = entry->fullScale * (sp2 ? 0.90 : 0.95);
    const double lowerTarget = entry->fullScale * 0.85;
    const int shortest = entry->shortestIntegrationTime, longest = entry->longestIntegrationTime;
    // Starts in the middle with a power of two as the step. Limits of 15 and 1000 ms give a time
    // of 507 and a step of 256; limits of 10 and 100 give 55 and 32.
    int time = (shortest + longest) / 2;
    int step = 1;
    while (step < time / 2)
        step *= 2;
    std::vector<double> spectrum;
    for (;;)
    {
        if (progress)
            progress(time, context);
        // One scan per pass, whatever the settings ask for, keeps the search short. The entry's
        // scansToAverage is left at 1 afterwards.
        result = ScanWithSettings(*entry, settings, 1, time * 1000, false, spectrum);
        if (result != kSpecSuccess)
            return result;
        // If no pixel lies in the settings' range the peak stays at minus infinity, counts as too
        // dark and drives the time up to the longest.
        double peak = -HUGE_VAL;
        for (std::size_t i = 0; i < spectrum.size() && i < entry->wavelengthCopy.size(); ++i)
            if (InRange(entry->wavelengthCopy[i], settings))
                peak = std::max(peak, spectrum[i]);
        if (peak < lowerTarget)
            time = std::min(time + step, longest);
        else if (peak > upperTarget)
            time = std::max(time - step, shortest);
        else
            break;
        // The pass with step 0 measures the final time without changing it, so a start step of 256
        // means at most ten scans. Leaving here does not prove that the band was reached: the call
        // still succeeds with the last time, and the caller has to judge the reference.
        if (step == 0)
            break;
        step /= 2;
    }
    if (integrationTimeMs)
        *integrationTimeMs = time;
    return kSpecSuccess;
}

int Spec_GetProcessedSpectrum(SpecHandle device, const SpecSettings& settings, bool useStoredSpectra, int kind,
                              double* values, int capacity)
{
    const int n = Spec_GetNumberOfPixels(device);
    // Asked after the pixel count because that is 0 for an unknown handle too, which would let any
    // capacity pass the next test.
    if (!FindEntry(device))
        return kSpecInvalidHandle;
    if (!values || capacity < n)
        return kSpecInvalidParameter;
    std::vector<double> processed, wavelengths;
    const int result = Process(device, settings, useStoredSpectra, kind, processed, wavelengths);
    if (result != kSpecSuccess)
        return result;
    std::copy(processed.begin(), processed.begin() + std::min<std::size_t>(processed.size(), capacity), values);
    return kSpecSuccess;
}

int Spec_GetProcessedValuesAtWavelengths(SpecHandle device, const SpecSettings& settings, bool useStoredSpectra,
                                         int kind, const std::vector<double>& wavelengths,
                                         std::vector<double>& values)
{
    values.clear();
    std::vector<double> processed, pixelWavelengths;
    // One scan serves all the wavelengths asked for, so the values belong to the same moment.
    const int result = Process(device, settings, useStoredSpectra, kind, processed, pixelWavelengths);
    if (result != kSpecSuccess)
        return result;
    const std::size_t n = std::min(processed.size(), pixelWavelengths.size());
    for (const double wavelength : wavelengths)
    {
        // The value for a wavelength outside the table, on either side: that of the last pixel.
        // Without any pixels it is NaN.
        double value = n > 0 ? processed[n - 1] : std::nan("");
        for (std::size_t i = 0; i < n; ++i)
        {
            // An exact match comes before the interpolation, so a NaN in the next pixel, outside
            // the settings' range, does not spoil it.
            if (pixelWavelengths[i] == wavelength)
            {
                value = processed[i];
                break;
            }
            if (i + 1 < n && pixelWavelengths[i] < wavelength && wavelength < pixelWavelengths[i + 1])
            {
                // Pixels at 500 and 502 nm with values 0.2 and 0.4 give 501.5 nm a share of 0.75
                // and the value 0.35. The strict comparisons before this rule out a division by
                // zero.
                const double share = (wavelength - pixelWavelengths[i]) / (pixelWavelengths[i + 1] - pixelWavelengths[i]);
                value = processed[i] + share * (processed[i + 1] - processed[i]);
                break;
            }
        }
        values.push_back(value);
    }
    return kSpecSuccess;
}

// --- Tests ---

void Spec_SetLockTimeoutForTesting(int milliseconds)
{
    // Zero or a negative number brings the default back.
    sLockTimeoutMs = milliseconds > 0 ? milliseconds : kSpecLockTimeoutMs;
}

void Spec_SetWaitForTesting(void (*wait)(unsigned milliseconds))
{
    // Null brings the ordinary sleep back.
    sWait = wait;
}
