/*
 * Speaks to the SP1 and SP2 through fixed-length HID reports. A command first drops waiting input,
 * then goes out as one zero-padded report, and its answer is gathered from as many input reports
 * as it takes. Opening a device needs an order: the product id picks report length and model
 * settings, the information reply brings the upper wavelength limit, and the wavelength table read
 * uses both to find the usable pixel window. Results land in the caller's SpecDevice entry. Scans,
 * integration time, lamps and firmware steps first check that the device is still attached, so one
 * that left answers 1167.
 */
#include "Spec_HID.h"

#include "GCheckedNumbers.h"
#include "GDeviceIDs.h"
#include "GDeviceIO.h"
#include "GQZTThread.h"
#include "GTextUtils.h"
#include "PlatformHID.h"
#include "WinEnumDevices.h"

#include <algorithm>
#include <cstdio>

namespace
{
const std::size_t kSP1ReportLength = 9;
const std::size_t kSP2ReportLength = 65;
// Attempts of single transfers, and of scans.
const int kAttempts = 3;
const int kScanAttempts = 4;
// A device that keeps sending is not flushed for ever.
const int kMostFlushedReports = 1024;
// The priority a raw scan runs at (highest).
const int kScanPriority = 3;
// Wavelengths outside this range make a table invalid (nm).
const double kLongestWavelength = 2000;
// Dark pixels are the first outside the window from this wavelength on (nm).
const double kDarkPixelWavelength = 270;
// The lower ends of the usable window (nm).
const double kSP1LowerEnd = 400;
const double kSP2LowerEnd = 380;
const double kRawModeLowerEnd = 80;
// What a finished firmware update leaves as the integration time, so that
// the next setting is sent again (µs).
const int kAfterFirmwareIntegrationTime = 29999;

PlatformHID& HID()
{
    return PlatformHID::Get();
}

bool SettingIsYes(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key) == L"yes";
}

// Asked for an SP2 only; it halves the raw pixels and selects other scan and table commands in
// SpecHID_ApplyModelSettings.
bool TwoNanometreMode()
{
    return SettingIsYes(L"ZUZI_SPECTROMETER_SP2_2NM_MODE");
}

bool RawMode()
{
    return SettingIsYes(L"ZUZI_SPECTROMETER_SP2_RAWMODE");
}

// The first characters of a device's text as narrow text.
std::string Narrow(const std::wstring& text, std::size_t length)
{
    // Cut twice because the lengths differ in kind: the first cut limits characters, but one
    // character may become several bytes in the conversion, so the second cut keeps the result
    // within length bytes.
    return SpecCut(GTextUtils::ConvertWideToNarrow(text.substr(0, length)), length);
}

// Up to three attempts of a step; 1167 ends them.
template <typename Step> int WithAttempts(int attempts, Step step)
{
    // With no attempt allowed the answer is a time-out. Otherwise the last attempt's code is
    // returned, so a failure that changes between attempts shows its latest form.
    int result = kSpecTimeout;
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        result = step();
        if (result == kSpecSuccess || result == kSpecDeviceNotConnected)
            break;
    }
    return result;
}

unsigned BigEndian16(const unsigned char* bytes)
{
    // High byte first: 0x01 0x02 gives 258. The SP2's wavelength table is the other way round and
    // is put together in place.
    return (static_cast<unsigned>(bytes[0]) << 8) | bytes[1];
}
} // namespace

// Appends to opened and leaves what is there already. The caller owns the handles it gets and
// closes those it does not keep.
int SpecHID_OpenAll(std::uint16_t productID, std::vector<SpecHIDOpened>& opened)
{
    std::vector<std::wstring> paths;
    // Without the maker's vendor id no device is the maker's.
    const int vendorID = GDeviceIDs::GetMakerUSBVendorID();
    if (vendorID == GDeviceIDs::kNoVendorID)
        return 0;
    EnumHIDDevices(static_cast<unsigned>(vendorID), productID, paths, false);
    int count = 0;
    for (const std::wstring& path : paths)
    {
        // A device the system is still setting up is left for the next look.
        if (GDeviceIO::InstallEventsPending())
            continue;
        const std::string node = SpecCut(GTextUtils::ConvertWideToNarrow(path), kSpecDevicePathLength);
        SpecHandle handle = HID().Open(node);
        if (!handle)
            continue;
        // hidraw keeps 64 reports of each opener by itself; what is waiting
        // already is old.
        SpecDevice device;
        // The flush needs both the handle and the product id, since the id decides how long a
        // report is.
        device.handle = handle;
        device.productID = productID;
        SpecHID_FlushInput(device);
        opened.push_back({handle, node});
        ++count;
    }
    return count;
}

void SpecHID_Close(SpecHandle device)
{
    if (device)
        HID().Close(device);
}

// The product id alone decides, so it must be set before the first transfer on an entry. Anything
// that is not an SP2 is given the SP1's length.
std::size_t SpecHID_ReportLength(const SpecDevice& entry)
{
    return entry.productID == kSpecSP2ProductID ? kSP2ReportLength : kSP1ReportLength;
}

void SpecHID_FlushInput(const SpecDevice& entry)
{
    // Sized for the longer SP2 report, so one buffer serves both models.
    unsigned char report[kSP2ReportLength];
    const std::size_t payload = SpecHID_ReportLength(entry) - 1;
    // A time-out of 0 takes only what has arrived already; an empty queue and a failed read both
    // end the loop.
    for (int i = 0; i < kMostFlushedReports; ++i)
        if (HID().Read(entry.handle, report, payload, 0) <= 0)
            break;
}

// The flush ensures that the next read does not begin with the rest of an earlier reply. Byte 0
// stays 0 as the report id, and the whole report length is written even though only three bytes
// carry something.
int SpecHID_SendCommand(const SpecDevice& entry, std::uint8_t command, std::uint8_t first, std::uint8_t second)
{
    SpecHID_FlushInput(entry);
    unsigned char report[kSP2ReportLength] = {};
    report[1] = command;
    report[2] = first;
    report[3] = second;
    return HID().Write(entry.handle, report, SpecHID_ReportLength(entry)) ? kSpecSuccess : kSpecTimeout;
}

int SpecHID_SendCommandWithAck(const SpecDevice& entry, std::uint8_t command, std::uint8_t first,
                               std::uint8_t second)
{
    int result = kSpecTimeout;
    for (int attempt = 0; attempt < kAttempts; ++attempt)
    {
        result = SpecHID_SendCommand(entry, command, first, second);
        if (result == kSpecSuccess)
        {
            // The command counts as sent once it is written: whatever this read answers, the
            // result stays success and the command is not repeated. Without an acknowledgment the
            // call takes the full read time-out of 4 seconds.
            unsigned char acknowledgment = 0;
            SpecHID_ReadBytes(entry, &acknowledgment, 1);
            break;
        }
        if (result == kSpecDeviceNotConnected)
            break;
    }
    return result;
}

// The time-out applies to each report, not to the whole reply. The SP1's wavelength table of 1024
// bytes comes in 128 reports of 8, and each of them may take up to timeoutMs. On failure the
// buffer keeps the bytes gathered so far, so callers must look at the result first.
int SpecHID_ReadBytes(const SpecDevice& entry, unsigned char* bytes, std::size_t n, int timeoutMs)
{
    unsigned char report[kSP2ReportLength];
    const std::size_t payload = SpecHID_ReportLength(entry) - 1;
    std::size_t gathered = 0;
    while (gathered < n)
    {
        const int read = HID().Read(entry.handle, report, payload, timeoutMs);
        if (read == 0)
            return kSpecTimeout;
        if (read < 0)
            return kSpecDeviceNotConnected;
        // What the last report holds beyond n is dropped: of a 64-byte SP2 report that carries the
        // 16-byte information reply, 48 bytes are left out.
        const std::size_t taken = std::min(static_cast<std::size_t>(read), n - gathered);
        std::copy(report, report + taken, bytes + gathered);
        gathered += taken;
    }
    return kSpecSuccess;
}

// Splits the data over full-length reports and pads the last with zeros. The 32 data bytes of a
// firmware record make four SP1 reports or one SP2 report; with n at 0 nothing is sent.
int SpecHID_WriteData(const SpecDevice& entry, const unsigned char* bytes, std::size_t n)
{
    const std::size_t length = SpecHID_ReportLength(entry);
    const std::size_t payload = length - 1;
    for (std::size_t sent = 0; sent < n; sent += payload)
    {
        unsigned char report[kSP2ReportLength] = {};
        const std::size_t piece = std::min(payload, n - sent);
        std::copy(bytes + sent, bytes + sent + piece, report + 1);
        if (!HID().Write(entry.handle, report, length))
            return kSpecTimeout;
    }
    return kSpecSuccess;
}

// Needs the product id and nothing from the device. The integration time is in µs and holds only
// until the information reply replaces it, while the shortest and longest times are in ms.
void SpecHID_ApplyModelSettings(SpecDevice& entry)
{
    const bool sp2 = entry.productID == kSpecSP2ProductID;
    const bool twoNanometres = sp2 && TwoNanometreMode();
    entry.rawPixels = sp2 ? (twoNanometres ? 896 : 1792) : 256;
    entry.integrationTime = 30000;
    entry.fullScale = sp2 ? 65535 : 1023;
    entry.shortestIntegrationTime = sp2 ? 15 : 10;
    entry.longestIntegrationTime = sp2 ? 1000 : 100;
    entry.scanCommand = twoNanometres ? 0x36 : 0x40;
    // The dark reference uses this command on an SP2 only; an SP1 takes its dark spectrum with the
    // normal scan command while the lamps are off.
    entry.darkScanCommand = sp2 ? (twoNanometres ? 0xA6 : 0xA0) : 0x00;
    entry.wavelengthTableCommand = twoNanometres ? 0x05 : 0x02;
}

// The attributes come first because the product id decides the model settings and the report
// length of the information command. A failure returns at once and keeps the fields filled until
// then; OpenHID enters such a device all the same.
int SpecHID_Identify(SpecDevice& entry)
{
    unsigned vendorID = 0, productID = 0;
    if (!HID().GetAttributes(entry.handle, vendorID, productID))
        return kSpecInvalidParameter;
    entry.vendorID = static_cast<std::uint16_t>(vendorID);
    entry.productID = static_cast<std::uint16_t>(productID);
    SpecHID_ApplyModelSettings(entry);
    std::wstring text;
    if (!HID().GetProductString(entry.handle, text))
        return kSpecInvalidParameter;
    entry.name = Narrow(text, kSpecNameLength);
    if (!HID().GetManufacturerString(entry.handle, text))
        return kSpecInvalidParameter;
    entry.description = Narrow(text, kSpecDescriptionLength);
    return SpecHID_ReadInformation(entry);
}

int SpecHID_ReadInformation(SpecDevice& entry, bool identityOnly)
{
    unsigned char reply[kSpecHIDInformationLength] = {};
    int result = kSpecTimeout;
    for (int attempt = 0; attempt < kAttempts; ++attempt)
    {
        // Command and reply are repeated together: after a lost or broken reply the new command's
        // flush clears the remains, so the 16 bytes gathered belong to one answer.
        result = SpecHID_SendCommand(entry, kSpecHIDInformation);
        if (result == kSpecSuccess)
            result = SpecHID_ReadBytes(entry, reply, sizeof reply);
        if (result == kSpecSuccess)
            break;
    }
    if (result != kSpecSuccess)
        return result;
    // Bytes 1 to 3 form a 24-bit number, high byte first: 0x00 0x01 0x02 gives 258, and the
    // largest possible serial number is 16777215.
    const unsigned serial = (static_cast<unsigned>(reply[1]) << 16) | (static_cast<unsigned>(reply[2]) << 8) |
                            reply[3];
    entry.serialNumber = SpecCut("SP_" + GCheckedNumbers::Digits(serial, 10, 8), kSpecSerialNumberLength);
    entry.version =
        SpecCut(GCheckedNumbers::Digits(reply[14]) + "." + GCheckedNumbers::Digits(reply[15], 10, 2), kSpecVersionLength);
    // A later call for the identity must stop here: by then pixels holds the window's count from
    // the wavelength table and integrationTime the time last set, and the reply would overwrite
    // both.
    if (identityOnly)
        return kSpecSuccess;
    // This pixel count is provisional, as SpecHID_ReadWavelengthTable replaces it with the number
    // of pixels in the window. Of the two limits the larger one counts. Byte 12 is in ms and is
    // stored in µs, so 30 becomes 30000.
    entry.pixels = static_cast<std::int32_t>(BigEndian16(reply + 4));
    entry.upperWavelengthLimit = static_cast<std::int32_t>(std::max(BigEndian16(reply + 8), BigEndian16(reply + 10)));
    entry.integrationTime = reply[12] * 1000;
    return kSpecSuccess;
}

// Needs rawPixels, wavelengthTableCommand and upperWavelengthLimit, so it runs after
// SpecHID_Identify. The window it sets decides which raw pixels a scan reports later.
int SpecHID_ReadWavelengthTable(SpecDevice& entry)
{
    const bool sp2 = entry.productID == kSpecSP2ProductID;
    const int raw = std::max(entry.rawPixels, 0);
    const std::size_t bytesPerPixel = sp2 ? 2 : 4;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(raw) * bytesPerPixel);
    int result = kSpecTimeout;
    for (int attempt = 0; attempt < kAttempts; ++attempt)
    {
        result = SpecHID_SendCommand(entry, entry.wavelengthTableCommand);
        if (result == kSpecDeviceNotConnected)
            break;
        if (result != kSpecSuccess)
            continue;
        result = SpecHID_ReadBytes(entry, bytes.data(), bytes.size());
        if (result == kSpecSuccess || result == kSpecDeviceNotConnected)
            break;
    }
    // The old table goes before the new one is judged, so after any failure wavelengths is empty
    // and EnsureWavelengthTable answers an error instead of stale values.
    entry.wavelengths.clear();
    if (result != kSpecSuccess)
        return result;

    std::vector<double> table(static_cast<std::size_t>(raw));
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        // The SP2 sends tenths of a nm in two bytes, low byte first: 0xA0 0x0F is 4000, or 400.0
        // nm. The SP1 sends hundredths in four bytes, high byte first: 0x00 0x00 0x9C 0x40 is
        // 40000, also 400.0 nm.
        const unsigned char* at = bytes.data() + i * bytesPerPixel;
        if (sp2)
            table[i] = (at[0] | (at[1] << 8)) / 10.0;
        else
            table[i] = ((static_cast<std::uint32_t>(at[0]) << 24) | (static_cast<std::uint32_t>(at[1]) << 16) |
                        (static_cast<std::uint32_t>(at[2]) << 8) | at[3]) /
                       100.0;
    }
    // Ascending order is what makes the window below one unbroken run, so that a start and a count
    // describe it. Equal neighbours pass. Writing i + 1 < size keeps an empty table from wrapping
    // round below zero.
    for (std::size_t i = 0; i + 1 < table.size(); ++i)
        if (table[i] < 0 || table[i] > kLongestWavelength || table[i] > table[i + 1])
            return kSpecInvalidHandle;

    const double lower = RawMode() ? kRawModeLowerEnd : (sp2 ? kSP2LowerEnd : kSP1LowerEnd);
    // A device that reports no upper limit keeps every pixel from the lower
    // end to the table's end.
    const double upper = entry.upperWavelengthLimit > 0 ? entry.upperWavelengthLimit
                                                        : (table.empty() ? lower : table.back());
    int windowStart = -1, windowPixels = 0;
    for (int i = 0; i < raw; ++i)
        if (table[i] >= lower && table[i] <= upper)
        {
            if (windowStart < 0)
                windowStart = i;
            ++windowPixels;
        }
    // With no pixel inside the limits the start becomes 0 and the count 0, which leaves an empty
    // wavelength list rather than an index of -1.
    entry.windowStart = std::max(windowStart, 0);
    entry.pixels = windowPixels;
    entry.wavelengths.assign(table.begin() + entry.windowStart, table.begin() + entry.windowStart + windowPixels);

    // Pixel 0 counts as not found yet: a later dark pixel takes its place.
    entry.darkPixelStart = 0;
    // On an SP2 with its window from 380 nm, the dark pixels start at the first one from 270 nm
    // on, just below the window. In raw mode the window starts at 80 nm, so only pixels above its
    // upper end can qualify.
    for (int i = 0; i < raw; ++i)
    {
        const bool inside = i >= entry.windowStart && i < entry.windowStart + windowPixels;
        if (!inside && table[i] >= kDarkPixelWavelength && entry.darkPixelStart == 0)
            entry.darkPixelStart = i;
    }
    return kSpecSuccess;
}

// Compares the stored node with a fresh listing of both products, so it can be asked without
// touching the device. An entry without a path counts as gone.
bool SpecHID_IsPresent(const SpecDevice& entry)
{
    if (entry.devicePath.empty())
        return false;
    const int vendorID = GDeviceIDs::GetMakerUSBVendorID();
    if (vendorID == GDeviceIDs::kNoVendorID)
        return false;
    std::vector<std::wstring> paths;
    const unsigned vendor = static_cast<unsigned>(vendorID);
    EnumHIDDevices(vendor, kSpecSP1ProductID, paths, false);
    EnumHIDDevices(vendor, kSpecSP2ProductID, paths, true);
    const std::wstring path = GTextUtils::ConvertNarrowToWide(entry.devicePath);
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

// The buffer must hold two bytes for each raw pixel: 3584 for an SP2 with 1792 pixels, 512 for an
// SP1. From the raised priority on, every way out leads past the line that restores it.
int SpecHID_ReadRawScan(SpecDevice& entry, bool dark, unsigned char* bytes)
{
    if (!SpecHID_IsPresent(entry))
        return kSpecDeviceNotConnected;
    const int before = GQZTThread::OSGetCurrentThreadPriority();
    GQZTThread::OSSetCurrentThreadPriority(kScanPriority);
    const std::uint8_t command = dark ? entry.darkScanCommand : entry.scanCommand;
    const std::size_t n = static_cast<std::size_t>(std::max(entry.rawPixels, 0)) * 2;
    int result = kSpecTimeout;
    for (int attempt = 0; attempt < kScanAttempts; ++attempt)
    {
        result = SpecHID_SendCommand(entry, command);
        if (result == kSpecDeviceNotConnected)
            break;
        if (result != kSpecSuccess)
            continue;
        // A scan that breaks off is asked for again from the start. The flush before the new
        // command removes its leftovers, which would otherwise shift all pixels of the next one.
        result = SpecHID_ReadBytes(entry, bytes, n);
        if (result == kSpecSuccess || result == kSpecDeviceNotConnected)
            break;
    }
    GQZTThread::OSSetCurrentThreadPriority(before);
    return result;
}

int SpecHID_SetIntegrationTime(SpecDevice& entry, int microseconds)
{
    if (!SpecHID_IsPresent(entry))
        return kSpecDeviceNotConnected;
    // Rounds to the nearest ms, so 1499 µs gives 1 and 1500 gives 2. The SP2 gets the low byte
    // first: 1000 ms goes out as 0xE8, 0x03. The entry's own integrationTime is left to the
    // caller.
    const int milliseconds = (std::max(microseconds, 0) + 500) / 1000;
    // The SP1 takes one byte (times below 256 ms), the SP2 two.
    if (entry.productID == kSpecSP2ProductID)
        return SpecHID_SendCommandWithAck(entry, kSpecHIDIntegrationTime, milliseconds & 0xFF,
                                          (milliseconds >> 8) & 0xFF);
    return SpecHID_SendCommandWithAck(entry, kSpecHIDIntegrationTime, milliseconds & 0xFF, 0);
}

int SpecHID_SetLamps(SpecDevice& entry, int lampType)
{
    // Only lamps 1 to 3 exist: another type would send a command the device
    // does not have.
    if (lampType < 0 || lampType > 3)
        return kSpecInvalidParameter;
    if (!SpecHID_IsPresent(entry))
        return kSpecDeviceNotConnected;
    // All lamps of the model go off before one goes on. Type 2 on an SP2 sends 0x41, 0x42 and 0x43
    // with 0, then 0x42 with 1. The first command that fails ends the sequence.
    const int lamps = entry.productID == kSpecSP2ProductID ? 3 : 1;
    for (int lamp = 0; lamp < lamps; ++lamp)
    {
        const int result = SpecHID_SendCommandWithAck(entry, static_cast<std::uint8_t>(kSpecHIDFirstLamp + lamp), 0);
        if (result != kSpecSuccess)
            return result;
    }
    if (lampType == 0)
        return kSpecSuccess;
    return SpecHID_SendCommandWithAck(entry, static_cast<std::uint8_t>(kSpecHIDFirstLamp + lampType - 1), 1);
}

int SpecHID_EnterFirmwareUpdate(SpecDevice& entry)
{
    if (!SpecHID_IsPresent(entry))
        return kSpecDeviceNotConnected;
    int result =
        WithAttempts(kAttempts, [&] { return SpecHID_SendCommand(entry, kSpecHIDEnterFirmware, 0x3F, 0); });
    if (result != kSpecSuccess)
        return result;
    unsigned char reply[2] = {};
    // Command and reply are repeated apart, so a late reply makes the device wait for another read
    // and not receive the command twice. The reply's two bytes are not examined.
    return WithAttempts(kAttempts, [&] { return SpecHID_ReadBytes(entry, reply, sizeof reply); });
}

int SpecHID_WriteFirmwareRecords(SpecDevice& entry, const unsigned char* records, int length)
{
    // Checked before anything is sent: only whole records of 33 bytes are accepted, 66 being two
    // of them. A length of 0 is valid, needs no buffer and writes nothing.
    if (length < 0 || length % kSpecHIDFirmwareRecordLength != 0 || (length > 0 && !records))
        return kSpecInvalidParameter;
    if (!SpecHID_IsPresent(entry))
        return kSpecDeviceNotConnected;
    const int dataLength = kSpecHIDFirmwareRecordLength - 1;
    for (int at = 0; at < length; at += kSpecHIDFirmwareRecordLength)
    {
        const unsigned char* record = records + at;
        // A record that cannot be sent ends the update with the failure: the
        // device would otherwise be left with a gap in its firmware.
        int result = WithAttempts(kAttempts, [&] { return SpecHID_WriteData(entry, record, dataLength); });
        if (result != kSpecSuccess)
            return result;
        // The check byte travels in a report of its own, after the 32 data bytes.
        result = WithAttempts(kAttempts, [&] { return SpecHID_WriteData(entry, record + dataLength, 1); });
        if (result != kSpecSuccess)
            return result;
        SpecWait(10);
        unsigned char echo = 0;
        result = SpecHID_ReadBytes(entry, &echo, 1);
        // A second read gives a slow device another time-out's worth of time without sending the
        // record again.
        if (result != kSpecSuccess)
            result = SpecHID_ReadBytes(entry, &echo, 1);
        if (result != kSpecSuccess)
            return result;
        // The device echoes the check byte of a record it took; anything
        // else means it did not.
        if (echo != record[dataLength])
            return kSpecInvalidParameter;
    }
    return kSpecSuccess;
}

int SpecHID_FinishFirmwareUpdate(SpecDevice& entry, const std::string& version)
{
    if (!SpecHID_IsPresent(entry))
        return kSpecDeviceNotConnected;
    unsigned char reply[2] = {};
    const int result = WithAttempts(kAttempts, [&] { return SpecHID_ReadBytes(entry, reply, sizeof reply); });
    if (result != kSpecSuccess)
        return result;
    // The version is the caller's text and is not read back from the device. Both fields change
    // only after the reply has come, so a failed finish leaves the entry as it was.
    entry.version = SpecCut(version, kSpecVersionLength);
    entry.integrationTime = kAfterFirmwareIntegrationTime;
    return kSpecSuccess;
}
