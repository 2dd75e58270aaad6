/*
 * Talks to Ocean Optics spectrometers over USB by sending short command bytes down one bulk pipe
 * and reading replies and spectra from others. Opening goes in steps: SpecOO_ListDevices opens
 * handles, SpecOO_ReadPipes fills in the entry's product id and pipe indexes, and after that
 * commands, replies and scans can move. Bulk traffic passes through Transfer, which finds the
 * endpoint by its index in the entry's list. A query is a command followed by its reply, two
 * separate transfers, so callers must keep them together; Spec_GetLastUSBStatus is the one
 * function here that takes the device lock itself. What is learnt about a device is stored in its
 * SpecDevice entry.
 */
#include "Spec_OceanOptics.h"

#include "PlatformUSBDirect.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace
{
// Reply lengths.
const std::size_t kInformationReplyLength = 18;
const std::size_t kUSB2000SerialReplyLength = 17;
const std::size_t kStatusReplyLength = 16;
const std::size_t kBadPixelBlockLength = 64;
// Four blocks of 64 bytes are 256 bytes, or 128 two-byte pixel numbers, which is exactly
// kSpecMaxBadPixels. The three must change together.
const int kBadPixelBlocks = 4;
// Status byte 14 of a device on a high-speed port.
const unsigned char kHighSpeedStatus = 0x80;
// Bytes of a high-speed spectrum that come from the high-speed pipe.
const std::size_t kHighSpeedPart = 2048;
// The serial number is read again while it looks unfinished.
const int kSerialRereads = 17;
// With 17 rereads this bounds the waiting for a serial number at 6.8 seconds, on top of the
// transfers.
const unsigned kSerialRereadWaitMs = 400;
// The integration times a USB4000 takes (µs), and the shortest a USB2000
// takes (ms).
const int kUSB4000ShortestTime = 10;
// 65,535 ms written in microseconds.
const int kUSB4000LongestTime = 65535000;
const int kUSB2000ShortestTimeMs = 3;

// The endpoints of a family: command (OUT), reply, spectrum and high-speed
// spectrum (IN); 0 for none.
struct FamilyEndpoints
{
    // Endpoint numbers without the direction bit, so command 1 and reply 1 of the USB4000 are two
    // different pipes, addresses 0x01 and 0x81.
    int command;
    int reply;
    int spectrum;
    int highSpeed;
};
const FamilyEndpoints kUSB4000Endpoints = {1, 1, 2, 6};
const FamilyEndpoints kUSB2000Endpoints = {2, 7, 2, 0};

PlatformUSBDirect& USB()
{
    return PlatformUSBDirect::Get();
}

// The number of values a caller gets, not the number of raw pixels: a USB650 is in the family with
// 2048 raw pixels but reports 651. 0 marks a product this level does not know.
int ReportedPixels(std::uint16_t productID)
{
    switch (productID)
    {
    case kSpecUSB2000ProductID:
        return 2048;
    case kSpecUSB650ProductID:
        return 651;
    case kSpecUSB325ProductID:
        return 326;
    case kSpecUSB4000ProductID:
    case kSpecUSB4000LikeProductID:
        return 3840;
    default:
        return 0;
    }
}

// A bulk transfer on a pipe of the entry's list.
int Transfer(const SpecDevice& entry, std::int32_t pipe, unsigned char* bytes, std::size_t n)
{
    // An index is -1 when SpecOO_ReadPipes found no such endpoint; the transfer then fails here
    // without reaching the USB layer.
    if (pipe < 0 || static_cast<std::size_t>(pipe) >= entry.pipeEndpoints.size())
        return kSpecUSBRequestFailed;
    int moved = 0;
    const int result = USB().BulkTransfer(entry.handle, entry.pipeEndpoints[static_cast<std::size_t>(pipe)], bytes, n,
                                          &moved, kSpecOOTransferTimeoutMs);
    // All failures become one code. The detailed reason has to be asked for through
    // Spec_GetLastUSBStatus.
    return result == PlatformUSBDirect::kSuccess ? kSpecSuccess : kSpecUSBRequestFailed;
}

int Command(const SpecDevice& entry, std::initializer_list<unsigned char> bytes)
{
    return SpecOO_SendCommand(entry, bytes.begin(), bytes.size());
}

// An unfinished serial number: its first three characters are not all
// letters or digits, or it reads like a placeholder ("0W...").
bool SerialLooksUnfinished(const std::string& serial)
{
    // Must come before the loop and the test of serial[1], which read the first three characters
    // unchecked.
    if (serial.size() < 3)
        return true;
    for (int i = 0; i < 3; ++i)
    {
        const char c = serial[static_cast<std::size_t>(i)];
        const bool alphanumeric = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!alphanumeric)
            return true;
    }
    // Catches texts that pass the letter and digit test: "0W1" is still unfinished, while "USB" is
    // accepted.
    return serial[1] == 'W';
}

// Accepts a number followed by other text, and does not depend on the locale. from_chars takes
// neither leading blanks nor a plus sign, which works because SpecOO_ReplyText has already dropped
// both. On failure value keeps what it had.
bool ParseNumber(const std::string& text, double& value)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    const std::from_chars_result parsed = std::from_chars(begin, end, value);
    return parsed.ec == std::errc() && parsed.ptr != begin;
}

// Reads the leading digits only, so "12.7" gives 12.
bool ParseInteger(const std::string& text, int& value)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    const std::from_chars_result parsed = std::from_chars(begin, end, value);
    return parsed.ec == std::errc() && parsed.ptr != begin;
}

// A query of an information slot and its text.
int QueryInformation(const SpecDevice& entry, std::uint8_t slot, std::string& text)
{
    // The slot must be requested before the reply is read, since the reply pipe carries only the
    // answer to the last request. text is changed only when both transfers succeed.
    int result = Command(entry, {kSpecOOQueryInformation, slot});
    if (result != kSpecSuccess)
        return result;
    unsigned char reply[kInformationReplyLength] = {};
    result = SpecOO_ReadReply(entry, reply, sizeof reply);
    if (result != kSpecSuccess)
        return result;
    text = SpecOO_ReplyText(reply, sizeof reply);
    return kSpecSuccess;
}

struct StatusName
{
    std::uint32_t status;
    const char* name;
};

// The USBD status codes by their published values.
const StatusName kStatusNames[] = {
    {0x00000000, "USBD_STATUS_SUCCESS"},
    {0x00010000, "USBD_STATUS_CANCELED"},
    {0x00020000, "USBD_STATUS_CANCELING"},
    {0x40000000, "USBD_STATUS_PENDING"},
    {0x80000000, "USBD_STATUS_ERROR"},
    {0x80000100, "USBD_STATUS_NO_MEMORY"},
    {0x80000200, "USBD_STATUS_INVALID_URB_FUNCTION"},
    {0x80000300, "USBD_STATUS_INVALID_PARAMETER"},
    {0x80000400, "USBD_STATUS_ERROR_BUSY"},
    {0x80000500, "USBD_STATUS_REQUEST_FAILED"},
    {0x80000600, "USBD_STATUS_INVALID_PIPE_HANDLE"},
    {0x80000700, "USBD_STATUS_NO_BANDWIDTH"},
    {0x80000800, "USBD_STATUS_INTERNAL_HC_ERROR"},
    {0x80000900, "USBD_STATUS_ERROR_SHORT_TRANSFER"},
    {0xC0000000, "USBD_STATUS_HALTED"},
    {0xC0000001, "USBD_STATUS_CRC"},
    {0xC0000002, "USBD_STATUS_BTSTUFF"},
    {0xC0000003, "USBD_STATUS_DATA_TOGGLE_MISMATCH"},
    {0xC0000004, "USBD_STATUS_STALL_PID"},
    {0xC0000005, "USBD_STATUS_DEV_NOT_RESPONDING"},
    {0xC0000006, "USBD_STATUS_PID_CHECK_FAILURE"},
    {0xC0000007, "USBD_STATUS_UNEXPECTED_PID"},
    {0xC0000008, "USBD_STATUS_DATA_OVERRUN"},
    {0xC0000009, "USBD_STATUS_DATA_UNDERRUN"},
    {0xC000000A, "USBD_STATUS_RESERVED1"},
    {0xC000000B, "USBD_STATUS_RESERVED2"},
    {0xC000000C, "USBD_STATUS_BUFFER_OVERRUN"},
    {0xC000000D, "USBD_STATUS_BUFFER_UNDERRUN"},
    {0xC000000F, "USBD_STATUS_NOT_ACCESSED"},
    {0xC0000010, "USBD_STATUS_FIFO"},
    {0xC0000030, "USBD_STATUS_ENDPOINT_HALTED"},
    {0xC0000A00, "USBD_STATUS_BAD_START_FRAME"},
    {0xC0000B00, "USBD_STATUS_ISOCH_REQUEST_FAILED"},
    {0xC0000C00, "USBD_STATUS_FRAME_CONTROL_OWNED"},
    {0xC0000D00, "USBD_STATUS_FRAME_CONTROL_NOT_OWNED"},
};
} // namespace

// Appends the opened devices to handles and returns how many it added. Each handle belongs to the
// caller, who gives it back through SpecOO_Close.
int SpecOO_ListDevices(std::uint16_t productID, int capacity, std::vector<SpecHandle>& handles)
{
    int count = 0;
    for (const std::string& node : USB().List(kSpecOceanOpticsVendorID, productID, kSpecOODeviceNames))
    {
        // Tested before the open, so no device is opened that could not be handed over; a capacity
        // of 0 opens none.
        if (count >= capacity)
            break;
        SpecHandle handle = USB().Open(node);
        if (!handle)
            continue;
        unsigned char descriptor[PlatformUSBDirect::kDeviceDescriptorLength] = {};
        // Ids are stored low byte first: bytes 0x57 and 0x24 give 0x2457. The device's own
        // descriptor decides, not the listing, and a productID of 0 accepts any product.
        const bool matches = SpecOO_ReadDeviceDescriptor(handle, descriptor) == kSpecSuccess &&
                             (descriptor[8] | (descriptor[9] << 8)) == kSpecOceanOpticsVendorID &&
                             (productID == 0 || (descriptor[10] | (descriptor[11] << 8)) == productID);
        if (!matches)
        {
            // A rejected handle is not passed on, so it has to be closed here or it would stay
            // open.
            USB().Close(handle);
            continue;
        }
        handles.push_back(handle);
        ++count;
    }
    return count;
}

void SpecOO_Close(SpecHandle device)
{
    if (device)
        USB().Close(device);
}

int SpecOO_ReadDeviceDescriptor(SpecHandle device, unsigned char* descriptor)
{
    int length = 0;
    const std::size_t size = PlatformUSBDirect::kDeviceDescriptorLength;
    // Cleared first so that a failed or short read leaves zeros rather than old bytes;
    // SpecOO_IsPresent relies on this.
    std::fill(descriptor, descriptor + size, 0);
    return USB().GetDeviceDescriptor(device, descriptor, size, &length) == PlatformUSBDirect::kSuccess
               ? kSpecSuccess
               : kSpecUSBRequestFailed;
}

bool SpecOO_IsPresent(const SpecDevice& entry)
{
    unsigned char descriptor[PlatformUSBDirect::kDeviceDescriptorLength];
    // Byte 0 is the descriptor's own length, so 0 means that nothing was delivered even if the
    // request reported success.
    return SpecOO_ReadDeviceDescriptor(entry.handle, descriptor) == kSpecSuccess && descriptor[0] != 0;
}

int SpecOO_ReadPipes(SpecDevice& entry)
{
    // Reset before anything can fail: after an error no index points into an outdated list, and
    // Transfer refuses every pipe.
    entry.commandPipe = entry.replyPipe = entry.spectrumPipe = entry.highSpeedPipe = -1;
    entry.pipeEndpoints.clear();
    std::vector<PlatformUSBDirect::Endpoint> endpoints;
    if (USB().GetEndpoints(entry.handle, endpoints) != PlatformUSBDirect::kSuccess)
        return kSpecUSBRequestFailed;
    unsigned char descriptor[PlatformUSBDirect::kDeviceDescriptorLength];
    if (SpecOO_ReadDeviceDescriptor(entry.handle, descriptor) != kSpecSuccess)
        return kSpecUSBRequestFailed;
    entry.vendorID = static_cast<std::uint16_t>(descriptor[8] | (descriptor[9] << 8));
    entry.productID = static_cast<std::uint16_t>(descriptor[10] | (descriptor[11] << 8));
    // The family follows from the product id just read, so the descriptor must come before the
    // matching. A product outside the USB4000 family gets the USB2000 layout.
    const FamilyEndpoints& family = SpecIsUSB4000Family(entry.productID) ? kUSB4000Endpoints : kUSB2000Endpoints;
    for (std::size_t pipe = 0; pipe < endpoints.size(); ++pipe)
    {
        // The low four bits are the endpoint number and bit 7 the direction. For a USB2000, 0x02
        // becomes the command pipe, 0x87 the reply pipe and 0x82 the spectrum pipe.
        const int number = endpoints[pipe].address & 0x0F;
        const bool in = (endpoints[pipe].address & 0x80) != 0;
        const std::int32_t index = static_cast<std::int32_t>(pipe);
        if (!in && number == family.command)
            entry.commandPipe = index;
        else if (in && number == family.reply)
            entry.replyPipe = index;
        else if (in && number == family.spectrum)
            entry.spectrumPipe = index;
        else if (in && family.highSpeed != 0 && number == family.highSpeed)
            entry.highSpeedPipe = index;
        // Endpoints that match no role are stored as well, because the indexes count positions in
        // the full list.
        entry.pipeEndpoints.push_back(endpoints[pipe].address);
    }
    return kSpecSuccess;
}

int SpecOO_ReadString(const SpecDevice& entry, std::uint8_t index, std::string& text)
{
    text.clear();
    // The descriptor's length first, then the whole of it.
    unsigned char head[6] = {};
    // The first request is only for byte 0, the descriptor's length; one byte is enough for it to
    // count as answered.
    int moved = 0;
    if (USB().GetStringDescriptor(entry.handle, index, kSpecOOStringLanguage, head, sizeof head, &moved) !=
            PlatformUSBDirect::kSuccess ||
        moved < 1)
        return kSpecUSBRequestFailed;
    const std::size_t length = head[0];
    // The spare bytes are zero, so a text that arrives short ends at a zero character in the loop
    // below.
    std::vector<unsigned char> descriptor(length + 9, 0);
    if (USB().GetStringDescriptor(entry.handle, index, kSpecOOStringLanguage, descriptor.data(), descriptor.size(),
                                  &moved) != PlatformUSBDirect::kSuccess)
        return kSpecUSBRequestFailed;
    // The two header bytes are not text. A length of 26 gives 25 / 2 = 12 characters, and a length
    // of 0 must not reach the subtraction.
    const std::size_t characters = length > 0 ? (length - 1) / 2 : 0;
    for (std::size_t i = 0; i < characters && 2 + 2 * i + 1 < descriptor.size(); ++i)
    {
        const unsigned code = descriptor[2 + 2 * i] | (descriptor[2 + 2 * i + 1] << 8);
        if (code == 0)
            break;
        // Device names are ASCII; anything else is shown as "?".
        text += code < 0x80 ? static_cast<char>(code) : '?';
    }
    return kSpecSuccess;
}

std::string SpecOO_ReplyText(const unsigned char* reply, std::size_t length)
{
    // Bytes 5, 1, ' ', '-', '3', '.', '2', 0 yield "-3.2". The text ends at a zero byte or at
    // length, and a reply with nothing from '-' upwards gives an empty text.
    std::size_t at = 0;
    // The echoed command and slot, blanks and other leading bytes below '-'
    // come before the text ('-' may begin a number).
    while (at < length && reply[at] < '-')
        ++at;
    std::string text;
    for (; at < length && reply[at] != 0; ++at)
        text += static_cast<char>(reply[at]);
    return text;
}

// Fills in ids, pixel count, names and serial number. The pipes must have been read before,
// because the serial number is fetched with a bulk command.
int SpecOO_Identify(SpecDevice& entry)
{
    unsigned char descriptor[PlatformUSBDirect::kDeviceDescriptorLength];
    if (SpecOO_ReadDeviceDescriptor(entry.handle, descriptor) != kSpecSuccess)
        return kSpecUSBRequestFailed;
    // A descriptor of another length leaves the entry as it was and is not reported as an error.
    if (descriptor[0] != PlatformUSBDirect::kDeviceDescriptorLength)
        return kSpecSuccess;
    entry.vendorID = static_cast<std::uint16_t>(descriptor[8] | (descriptor[9] << 8));
    entry.productID = static_cast<std::uint16_t>(descriptor[10] | (descriptor[11] << 8));
    entry.pixels = ReportedPixels(entry.productID);

    // "Ocean Optics 1.00": the first word names the device, the rest is its
    // version; a text of one word is all name.
    std::string text;
    // The texts are optional: if one cannot be read, its fields keep their values and
    // identification goes on.
    if (SpecOO_ReadString(entry, descriptor[14], text) == kSpecSuccess)
    {
        const std::size_t blank = text.find(' ');
        // "Ocean Optics 1.00" gives the name "Ocean" and the version "Optics 1.00". Without a
        // blank, find answers npos and substr takes the whole text.
        entry.name = SpecCut(text.substr(0, blank), kSpecNameLength);
        entry.version = blank == std::string::npos ? std::string() : SpecCut(text.substr(blank + 1), kSpecVersionLength);
    }
    // The product text without its last word.
    if (SpecOO_ReadString(entry, descriptor[15], text) == kSpecSuccess)
    {
        const std::size_t blank = text.rfind(' ');
        entry.description = SpecCut(blank == std::string::npos ? text : text.substr(0, blank), kSpecDescriptionLength);
    }

    int result = SpecOO_ReadSerialNumber(entry);
    // Only a successful read of an odd-looking number is repeated; a failed transfer ends the loop
    // and its code is returned. If the text still looks unfinished after the last reread, it is
    // kept and the result is success.
    for (int reread = 0; result == kSpecSuccess && reread < kSerialRereads && SerialLooksUnfinished(entry.serialNumber);
         ++reread)
    {
        SpecWait(kSerialRereadWaitMs);
        result = SpecOO_ReadSerialNumber(entry);
    }
    return result;
}

int SpecOO_SendCommand(const SpecDevice& entry, const unsigned char* bytes, std::size_t n)
{
    // Asking for the descriptor first tells a device that is gone (1167) from a transfer that
    // failed, at the price of one more request per command.
    if (!SpecOO_IsPresent(entry))
        return kSpecDeviceNotConnected;
    std::vector<unsigned char> command(bytes, bytes + n);
    return Transfer(entry, entry.commandPipe, command.data(), command.size());
}

int SpecOO_ReadReply(const SpecDevice& entry, unsigned char* reply, std::size_t n)
{
    if (!SpecOO_IsPresent(entry))
        return kSpecDeviceNotConnected;
    // A reply shorter than n leaves zeros behind it, and those end the text in SpecOO_ReplyText.
    std::fill(reply, reply + n, 0);
    return Transfer(entry, entry.replyPipe, reply, n);
}

// Sends the start-up command. For the USB2000 family it also reads one whole spectrum of 4097
// bytes and drops it; left in the pipe, it would be taken for the answer to the first scan
// request.
int SpecOO_Initialize(SpecDevice& entry)
{
    const int result = Command(entry, {kSpecOOInitialize});
    if (result != kSpecSuccess || !SpecIsUSB2000Family(entry.productID))
        return result;
    // The first spectrum after start-up is not a real one.
    std::vector<unsigned char> spectrum(2 * 2048 + 1);
    return Transfer(entry, entry.spectrumPipe, spectrum.data(), spectrum.size());
}

int SpecOO_ReadRawScan(SpecDevice& entry, unsigned char* bytes)
{
    // Two bytes per raw pixel and one closing byte: 4097 for 2048 pixels, 7681 for 3840. The
    // caller's buffer must hold that many.
    const std::size_t total = 2 * static_cast<std::size_t>(std::max(SpecRawPixels(entry), 0)) + 1;
    // The port speed decides which pipes carry the spectrum, so it has to be known before the
    // request. It is asked once and kept in the entry; other families stay at 0 and use the single
    // read at the end.
    if (SpecIsUSB4000Family(entry.productID) && entry.usbSpeed == 0)
    {
        int result = Command(entry, {kSpecOOQueryStatus});
        unsigned char status[kStatusReplyLength] = {};
        if (result == kSpecSuccess)
            result = SpecOO_ReadReply(entry, status, sizeof status);
        if (result != kSpecSuccess)
            return result;
        entry.usbSpeed = status[14] == kHighSpeedStatus ? 2 : 1;
    }
    int result = Command(entry, {kSpecOORequestSpectrum});
    if (result != kSpecSuccess)
        return result;
    std::fill(bytes, bytes + total, 0);
    // On a high-speed port the first 2048 bytes come from a pipe of their own and the rest from
    // the normal one: 2048 + 5633 = 7681 for a USB4000. The second part is placed right behind the
    // first, so the caller sees one continuous spectrum.
    if (entry.usbSpeed == 2 && total > kHighSpeedPart)
    {
        result = Transfer(entry, entry.highSpeedPipe, bytes, kHighSpeedPart);
        if (result != kSpecSuccess)
            return result;
        return Transfer(entry, entry.spectrumPipe, bytes + kHighSpeedPart, total - kHighSpeedPart);
    }
    return Transfer(entry, entry.spectrumPipe, bytes, total);
}

// The unit on the wire depends on the family: microseconds in four bytes for the USB4000,
// milliseconds in two for the USB2000. The entry's integrationTime is not touched here.
int SpecOO_SetIntegrationTime(SpecDevice& entry, int microseconds)
{
    if (SpecIsUSB4000Family(entry.productID))
    {
        if (microseconds < kUSB4000ShortestTime || microseconds > kUSB4000LongestTime)
            return kSpecInvalidParameter;
        const std::uint32_t time = static_cast<std::uint32_t>(microseconds);
        // Low byte first: 100,000 µs is 0x000186A0 and goes out as A0 86 01 00.
        return Command(entry, {kSpecOOSetIntegrationTime, static_cast<unsigned char>(time & 0xFF),
                               static_cast<unsigned char>((time >> 8) & 0xFF),
                               static_cast<unsigned char>((time >> 16) & 0xFF),
                               static_cast<unsigned char>((time >> 24) & 0xFF)});
    }
    if (SpecIsUSB2000Family(entry.productID))
    {
        // Must precede the conversion to unsigned, which would turn a negative time into a huge
        // one.
        if (microseconds < 0)
            return kSpecInvalidParameter;
        // Rounds to the nearest millisecond: 2500 µs becomes 3 and is accepted, 2499 µs becomes 2
        // and is refused below.
        const unsigned milliseconds = ((static_cast<unsigned>(microseconds) + 500) / 1000) & 0xFFFF;
        if (milliseconds < kUSB2000ShortestTimeMs)
            return kSpecInvalidParameter;
        return Command(entry, {kSpecOOSetIntegrationTime, static_cast<unsigned char>(milliseconds & 0xFF),
                               static_cast<unsigned char>((milliseconds >> 8) & 0xFF)});
    }
    // For a product of neither family nothing is sent, yet the answer is success.
    return kSpecSuccess;
}

int SpecOO_SetStrobe(SpecDevice& entry, int lampType)
{
    // Only lamp type 1 switches the strobe on; every other value sends zeros.
    const unsigned char on = lampType == 1 ? 0xFF : 0x00;
    return Command(entry, {kSpecOOSetStrobe, on, on});
}

// The two families use different commands and reply lengths, but both replies are reduced to text
// in the same way. The entry's number is replaced only after a successful read, so a failed reread
// keeps the earlier one.
int SpecOO_ReadSerialNumber(SpecDevice& entry)
{
    unsigned char reply[kInformationReplyLength] = {};
    std::size_t length = 0;
    int result;
    if (SpecIsUSB4000Family(entry.productID))
    {
        result = Command(entry, {kSpecOOQueryInformation, kSpecOOSlotSerialNumber});
        length = kInformationReplyLength;
    }
    else if (SpecIsUSB2000Family(entry.productID))
    {
        result = Command(entry, {kSpecOOSerialNumber});
        length = kUSB2000SerialReplyLength;
    }
    else
        return kSpecInvalidHandle;
    if (result == kSpecSuccess)
        result = SpecOO_ReadReply(entry, reply, length);
    if (result != kSpecSuccess)
        return result;
    entry.serialNumber = SpecCut(SpecOO_ReplyText(reply, length), kSpecSerialNumberLength);
    return kSpecSuccess;
}

int SpecOO_ReadCoefficients(SpecDevice& entry)
{
    // Collected locally and copied at the end, so a failure at slot 3, say, leaves the entry's
    // previous polynomial and count intact.
    double coefficients[4] = {};
    // Slots count from 1 and the array from 0: slot 1 holds the constant index 0, slot 4 index 3.
    for (std::uint8_t slot = 1; slot <= 4; ++slot)
    {
        std::string text;
        const int result = QueryInformation(entry, slot, text);
        if (result != kSpecSuccess)
            return result;
        // A slot that holds no number gives no polynomial at all.
        if (!ParseNumber(text, coefficients[slot - 1]))
            return kSpecInvalidParameter;
    }
    std::copy(coefficients, coefficients + 4, entry.coefficients);
    entry.coefficientCount = 4;
    return kSpecSuccess;
}

// list must have room for kSpecMaxBadPixels values; it is cleared whole before anything is read.
// Products other than the USB650 and USB325 get an empty list and success without any transfer.
int SpecOO_ReadBadPixels(SpecDevice& entry, int& count, std::uint16_t* list)
{
    count = 0;
    std::fill(list, list + kSpecMaxBadPixels, 0);
    if (entry.productID != kSpecUSB650ProductID && entry.productID != kSpecUSB325ProductID)
        return kSpecSuccess;
    std::string text;
    const int result = QueryInformation(entry, kSpecOOSlotBadPixelCount, text);
    if (result != kSpecSuccess)
        return result;
    // A slot without a number, or with one that is not positive, means no bad pixels and is not an
    // error.
    if (!ParseInteger(text, count) || count <= 0)
    {
        count = 0;
        return kSpecSuccess;
    }
    unsigned char bytes[kBadPixelBlocks * kBadPixelBlockLength] = {};
    for (int block = 0; block < kBadPixelBlocks; ++block)
    {
        // The offsets are 0, 64, 128 and 192, so they fit in one byte and the byte after it stays
        // 0.
        const unsigned char offset = static_cast<unsigned char>(block * kBadPixelBlockLength);
        int read = Command(entry, {kSpecOOReadBadPixelBlock, offset, 0x00});
        if (read == kSpecSuccess)
            read = SpecOO_ReadReply(entry, bytes + block * kBadPixelBlockLength, kBadPixelBlockLength);
        if (read != kSpecSuccess)
        {
            // The count was already read, so it is taken back; otherwise the caller would see a
            // count with a list of zeros.
            count = 0;
            return read;
        }
    }
    // Decodes all 128 entries whatever the count is, low byte first: 0x2C, 0x01 is pixel 300.
    for (int i = 0; i < kSpecMaxBadPixels; ++i)
        list[i] = static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return kSpecSuccess;
}

// Translates the USB layer's results into USBD status codes. Time-outs and interrupted transfers
// both count as canceled, and a result without a case of its own becomes "request failed".
std::uint32_t SpecOO_StatusOfResult(int result)
{
    switch (result)
    {
    case PlatformUSBDirect::kSuccess:
        return kSpecUSBStatusSuccess;
    case PlatformUSBDirect::kErrorTimeout:
    case PlatformUSBDirect::kErrorInterrupted:
        return kSpecUSBStatusCanceled;
    case PlatformUSBDirect::kErrorPipe:
        return kSpecUSBStatusStall;
    case PlatformUSBDirect::kErrorNoDevice:
        return kSpecUSBStatusNotResponding;
    case PlatformUSBDirect::kErrorOverflow:
        return kSpecUSBStatusBufferOverrun;
    default:
        return kSpecUSBStatusRequestFailed;
    }
}

// The returned text is a constant and must not be freed; a status outside the table gives "Unknown
// Error", never null.
const char* SpecOO_StatusName(std::uint32_t status)
{
    for (const StatusName& known : kStatusNames)
        if (known.status == status)
            return known.name;
    return "Unknown Error";
}

// The return value is either a USBD status or one of the layer's own codes: 6 for an unknown
// handle, 1460 when the lock is not had. name is optional.
std::uint32_t Spec_GetLastUSBStatus(SpecHandle device, char* name, int size)
{
    // Emptied before the first return, so the caller has a valid text on every path that finds no
    // status.
    if (name && size > 0)
        name[0] = 0;
    SpecDeviceLock lock(device);
    SpecDevice* entry = lock.Entry();
    // Tested before the lock, so that an unknown handle is answered with 6 and not as a time-out.
    if (!entry)
        return kSpecInvalidHandle;
    if (!lock.Locked())
        return kSpecTimeout;
    // Devices of other makers have no status here: they answer success, and name stays empty.
    if (!SpecIsOceanOptics(*entry))
        return kSpecUSBStatusSuccess;
    int result = 0;
    if (!USB().LastResult(entry->handle, result))
        return static_cast<std::uint32_t>(kSpecUSBRequestFailed);
    const std::uint32_t status = SpecOO_StatusOfResult(result);
    if (name && size > 0)
    {
        // One place is kept for the closing zero: a size of 8 leaves room for 7 characters, a size
        // of 1 for none. Longer names are cut.
        const std::size_t room = std::min<std::size_t>(kSpecUSBStatusNameLength, static_cast<std::size_t>(size) - 1);
        const char* text = SpecOO_StatusName(status);
        const std::size_t length = std::min(std::strlen(text), room);
        std::memcpy(name, text, length);
        name[length] = 0;
    }
    return status;
}
