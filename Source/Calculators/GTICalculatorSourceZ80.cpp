/*
 * Reads variables from calculators of this family by a strict packet dialogue in which each side
 * acknowledges the other. UpdateCatalog requests the directory and keeps the headers that
 * ParseVariableHeader recognises; RequestList later sends such a header back to fetch that list's
 * data. When the calculator sends on its own, ReceiveVariables collects the lists in
 * mReceivedLists and Message answers from there. Both ways end in DecodeRealList, which turns
 * packed decimal numbers into doubles. Each exchange stops at the first step that fails.
 */
#include "GTICalculatorSourceZ80.h"

#include "GDeviceIO.h"
#include "GMessageIds.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "StWaitCursor.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace
{
const std::uint8_t kTypeReal = 0x00;
const std::uint8_t kTypeList = 0x01;
const std::uint8_t kTypeMatrix = 0x02;
const std::uint8_t kTypeFunction = 0x03;
// The same type byte means different things on different models: a list is 0x01 on some and 0x04
// on others. A type is therefore compared only together with the model.
const std::uint8_t kTypeTI85List = 0x04;
const std::uint8_t kTypeTI86List = 0x04;
const std::uint8_t kTypeTI86Matrix = 0x06;
const std::uint8_t kTypeTI86Function = 0x2A;
const std::uint8_t kRequestDirectory = 0x19;
const std::uint8_t kRequestTI86Directory = 0x15;
const std::uint8_t kListNamePrefix = 0x5D;
// The header bytes a catalogue entry keeps.
const std::size_t kHeaderKept = 11;
// Leaves room for the extra digit before the point in DecodeDigits: 99.9e305 is still within the
// range of a double, so the text can be read before it is divided by ten.
const int kLargestExponent = 305;

// Reading past the end gives 0. Where 0 is also a valid value, the caller has to check the size
// itself.
std::uint8_t At(const std::vector<unsigned char>& bytes, std::size_t index)
{
    return index < bytes.size() ? bytes[index] : 0;
}

// The text from the index up to the first zero byte or the end.
std::string TextFrom(const std::vector<unsigned char>& bytes, std::size_t index)
{
    std::string text;
    for (std::size_t i = index; i < bytes.size() && bytes[i] != 0; ++i)
        text += static_cast<char>(bytes[i]);
    return text;
}

// The value of "±d.ddddddddddde<exponent>" of six mantissa bytes (twelve
// digits): the first byte gives the two digits before the point, so the
// number read is ten times too large. NaN when a nibble is no digit.
double DecodeDigits(bool negative, const unsigned char* mantissa, int exponent)
{
    static const char hex[] = "0123456789abcdef";
    std::string text(1, negative ? '-' : '+');
    for (int i = 0; i < 6; ++i)
    {
        // Each nibble becomes one character. The bytes 12 34 50 00 00 00 with exponent 1 give
        // "12.3450000000e1", which reads as 123.45 and is returned as 12.345.
        text += hex[mantissa[i] >> 4];
        text += hex[mantissa[i] & 0xF];
        if (i == 0)
            text += '.';
    }
    text += 'e' + std::to_string(exponent);
    double value = 0.0;
    // from_chars takes no leading plus.
    const char* first = text.data() + (negative ? 0 : 1);
    const char* last = text.data() + text.size();
    // The whole text must be consumed. A nibble from a to f stops the reading early; even an e,
    // which could start an exponent, fails because the text's own exponent still follows.
    const auto read = std::from_chars(first, last, value);
    if (read.ec != std::errc() || read.ptr != last)
        return std::numeric_limits<double>::quiet_NaN();
    return value / 10.0;
}

std::vector<unsigned char> BuildRequest(std::uint16_t value, std::uint8_t type,
                                        const std::vector<unsigned char>* header, bool withChecksum,
                                        std::size_t size)
{
    std::vector<unsigned char> bytes(size, 0);
    bytes[0] = static_cast<unsigned char>(value & 0xFF);
    bytes[1] = static_cast<unsigned char>(value >> 8);
    bytes[2] = type;
    // Header bytes are copied to the same positions from index 3 on, while the first three come
    // from the arguments. If the header is shorter than the request, the rest stays zero.
    for (std::size_t i = 3; header && i < size; ++i)
        bytes[i] = At(*header, i);
    if (withChecksum)
    {
        // The sum covers the bytes before it and is added low byte first, so a request of size 11
        // becomes 13 bytes long and one of size 5 becomes 7.
        const std::uint16_t sum = GUtils::CalculateByteSum(bytes.data(), static_cast<unsigned short>(size));
        bytes.push_back(static_cast<unsigned char>(sum & 0xFF));
        bytes.push_back(static_cast<unsigned char>(sum >> 8));
    }
    return bytes;
}
} // namespace

GTICalculatorSourceZ80::GTICalculatorSourceZ80(GStdObject* parent)
    : GTICalculatorSourceMemory(kSourceType, parent)
{
}

GTICalculatorSourceZ80::~GTICalculatorSourceZ80() = default;

int GTICalculatorSourceZ80::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kGetCalculatorList:
    {
        auto* record = static_cast<STIListRecord*>(data);
        if (!record)
            return -1;
        if (SendsOnItsOwn())
        {
            // There is no break, so if the same name was received more than once, the last one's
            // values win. An unknown name leaves the record as it was and still returns 0.
            for (const STIListRecord& received : mReceivedLists)
                if (received.name == record->name)
                    record->values = received.values;
            return 0;
        }
        return RequestCatalogList(*record);
    }
    case Msg::kCalculatorNamesReceived:
    {
        auto* names = static_cast<STIReceivedNames*>(data);
        if (!names)
            return -1;
        // The number of waiting bytes is taken before the read, which consumes them. It is also
        // what is reported on success; a failed read shows as received being 0, since the message
        // itself returns 0 either way.
        const int waiting = mDeviceIO ? mDeviceIO->BytesAvailable() : 0;
        names->received = 0;
        if (waiting > 0)
        {
            const int result = ReceiveVariables(mReceivedLists);
            // The names are rebuilt from all of mReceivedLists, because ReceiveVariables appends
            // to the lists already there.
            names->names.clear();
            for (const STIListRecord& list : mReceivedLists)
                names->names.push_back(list.name);
            names->received = result == 0 ? waiting : 0;
        }
        return 0;
    }
    case Msg::kEndCalculatorReceiving:
        return 0;
    default:
        return GTICalculatorSource::Message(message, data);
    }
}

int GTICalculatorSourceZ80::UpdateCatalog(std::uint8_t)
{
    const char* const function = "GTICalculatorSourceZ80::UpdateCatalog";
    if (CheckCalculatorAnswers(function) != 0)
        return -1;
    int result = IsTI86() ? SendRequest(5, BuildRequest5(0, kRequestTI86Directory, nullptr, true), function)
                          : SendRequest(11, BuildRequest11(0, kRequestDirectory, nullptr, true), function);
    if (result == 0)
    {
        // The calculator's free memory: not used.
        STIPacket memory;
        result = ReadPacketTraced(memory, L"Trying to read XDP - ReadPacket returned an error.\n", function);
    }
    if (result == 0)
        result = SendACK();

    // Cleared only after the calculator has answered the check, so a failed check keeps the
    // earlier catalogue. A failure from here on leaves the entries read so far.
    mCatalog.clear();
    bool ended = false;
    while (result == 0 && !ended)
    {
        STIPacket packet;
        result = ReadPacketTraced(packet, L"Got an error getting RTS\n", function);
        if (result != 0)
            break;
        // Each variable header is acknowledged, also one that ParseVariableHeader rejects, or the
        // calculator would not go on to the next. The first packet of another kind ends the
        // directory and is acknowledged as well.
        if (packet.command == kVariableHeader)
        {
            STICatalogEntry entry;
            const std::size_t kept = std::min(kHeaderKept, packet.DataSize());
            entry.header.assign(packet.data.begin(), packet.data.begin() + static_cast<std::ptrdiff_t>(kept));
            if (ParseVariableHeader(entry))
                mCatalog.push_back(entry);
        }
        else
            ended = true;
        result = SendACK();
    }
    return result;
}

// The order is fixed by the dialogue: request, returned header, our acknowledgement and
// clear-to-send, the calculator's acknowledgement, then the data packet and a last
// acknowledgement. Values are appended to what the caller passes.
int GTICalculatorSourceZ80::RequestList(STICatalogEntry entry, std::vector<double>& values)
{
    if (!mDeviceIO)
        return -1;
    const char* const function = "GTICalculatorSourceZ80::RequestList";
    const StWaitCursor waiting;
    mDeviceIO->ClearIO();
    int result = SendRequest(11, BuildRequest11(0, kTypeReal, &entry.header, true), function);
    if (result == 0)
    {
        STIPacket header;
        result = ReadPacketTraced(header, L"Trying to read RTS - ReadPacket returned an error.\n", function);
    }
    if (result == 0)
        result = SendACK();
    if (result == 0)
        result = SendCTS();
    if (result == 0)
        result = GetACK();
    if (result == 0)
    {
        STIPacket packet;
        result = ReadPacketTraced(packet, L"Trying to read XDP - ReadPacket returned an error.\n", function);
        if (result == 0)
        {
            DecodeRealList(packet, values);
            result = SendACK();
        }
    }
    return result;
}

int GTICalculatorSourceZ80::ReceiveVariables(std::vector<STIListRecord>& received)
{
    if (!mDeviceIO)
        return -1;
    const char* const function = "GTICalculatorSourceZ80::ReceiveVariables";
    int result = 0;
    for (;;)
    {
        STIPacket header;
        if (ReadPacketTraced(header, L"Trying to read RTS - ReadPacket returned an error.\n", function) != 0)
        {
            result = -1;
            break;
        }
        // A packet that is no variable header ends the transmission normally; it is acknowledged
        // after the loop, where the result is still 0.
        if (header.command != kVariableHeader)
            break;
        const std::vector<unsigned char> bytes(
            header.data.begin(), header.data.begin() + static_cast<std::ptrdiff_t>(header.DataSize()));
        // The mask drops the top two bits of the type byte, so 0x81 is treated as type 0x01.
        const std::uint8_t type = At(bytes, 2) & 0x3F;
        const std::uint8_t first = At(bytes, 4);
        std::string name;
        // The size test matters because At gives 0 for a missing byte, which would otherwise pass
        // for the first list. A name byte of 2 gives "L3".
        if (mMachineID == 0x82 && type == kTypeList && At(bytes, 3) == kListNamePrefix && first <= 6 &&
            bytes.size() > 4)
            name = "L" + std::to_string(first + 1);
        else if (mMachineID == 0x85 && type == kTypeTI85List && first >= 'A' && first <= 'z')
        {
            // The name's length, then its characters; only those there are.
            const std::size_t length = At(bytes, 3);
            for (std::size_t i = 4; i < bytes.size() && i < 4 + length; ++i)
                name += static_cast<char>(bytes[i]);
        }
        // An empty name means that neither model's rule matched. The calculator is told with a
        // checksum-error reply, and reception ends with -1; lists received before this one are
        // kept.
        if (name.empty())
        {
            GUtils::Trace(L"Invalid data type or variable name.\n", __FILE__, function, __LINE__);
            SendCHK();
            result = -1;
            break;
        }
        result = SendACK();
        if (result == 0)
            result = SendCTS();
        if (result == 0)
            result = GetACK();
        if (result != 0)
            break;
        STIListRecord list;
        list.name = name;
        STIPacket packet;
        result = ReadPacketTraced(packet, L"Trying to read XDP - ReadPacket returned an error.\n", function);
        if (result == 0)
        {
            DecodeRealList(packet, list.values);
            result = SendACK();
        }
        received.push_back(list);
        if (result != 0)
            break;
    }
    if (result == 0)
        result = SendACK();
    return result;
}

bool GTICalculatorSourceZ80::ParseVariableHeader(STICatalogEntry& entry) const
{
    const std::vector<unsigned char>& bytes = entry.header;
    const std::uint8_t type = At(bytes, 2) & 0x3F;
    const std::uint8_t first = At(bytes, 4);
    // The entry counts as not importable until one of the rules below recognises it, so a false
    // return leaves a definite kind behind.
    entry.kind = STICatalogEntry::kNotImportable;
    if (bytes.size() < 5)
        return false;
    if (IsTI86())
    {
        const bool named = first >= 'A' && first <= 'z';
        if (type == kTypeTI86List && named)
            entry.kind = STICatalogEntry::kList;
        else if (type == kTypeTI86Matrix && named)
            entry.kind = STICatalogEntry::kMatrix;
        else if (type == kTypeTI86Function && first == 'y')
            entry.kind = STICatalogEntry::kFunction;
        else
        {
            GUtils::Trace(GTextUtils::ConvertNarrowToWide(TextFrom(bytes, 0)), __FILE__,
                          "GTICalculatorSourceZ80::ParseVariableHeader", __LINE__);
            return false;
        }
        entry.name = TextFrom(bytes, 4);
        return true;
    }
    const bool ti73 = mMachineID == 0x74;
    if (type == kTypeList && At(bytes, 3) == kListNamePrefix)
    {
        // A letter starts a name given by the user, which is read as text. A small number stands
        // for a built-in list: byte 1 is "L2" in general, but "L1" on the model that counts from
        // one.
        if (first >= 'A' && first <= 'Z')
            entry.name = TextFrom(bytes, 4);
        else if (first <= 6)
            entry.name = "L" + std::to_string(ti73 ? first : first + 1);
        else
            return false;
        entry.kind = STICatalogEntry::kList;
        return true;
    }
    if (type == kTypeMatrix && first <= 9 && !ti73)
    {
        entry.kind = STICatalogEntry::kMatrix;
        // The byte is an index into the letters, so 0 gives "A" and 2 gives "C".
        entry.name = std::string(1, static_cast<char>('A' + first));
        return true;
    }
    if (type == kTypeFunction && first >= 16 && first <= 25)
    {
        entry.kind = STICatalogEntry::kFunction;
        // The functions run from Y1 to Y9 and then Y0: byte 16 gives "Y1", 24 gives "Y9" and 25
        // gives "Y0".
        entry.name = "Y" + std::to_string(first == 25 ? 0 : first - 15);
        return true;
    }
    return false;
}

bool GTICalculatorSourceZ80::DecodeRealList(const STIPacket& packet, std::vector<double>& values) const
{
    const std::size_t size = packet.DataSize();
    if (size < 2)
        return true;
    // The packet starts with the element count, low byte first, and the elements follow without
    // gaps. If it announces three 9-byte elements but holds 25 bytes, two are decoded, as the
    // third would need 29.
    const std::size_t count = packet.data[0] | (packet.data[1] << 8);
    const std::size_t element = UsesTenByteReals() ? 10 : 9;
    // Only the elements the packet holds.
    for (std::size_t i = 0; i < count && 2 + (i + 1) * element <= size; ++i)
    {
        const unsigned char* bytes = packet.data.data() + 2 + i * element;
        // An element that cannot be decoded is still added, as NaN, so the later values keep their
        // positions in the list.
        values.push_back(element == 10 ? DecodeReal10(bytes) : DecodeReal(bytes));
    }
    return true;
}

double GTICalculatorSourceZ80::DecodeReal(const unsigned char* bytes)
{
    // The top bit of the first byte is the sign, the second byte is the exponent plus 0x80, and
    // the digits start at the third. The bytes 00 82 15 followed by zeros give 1.5 times ten
    // squared, which is 150.
    return DecodeDigits((bytes[0] & 0x80) != 0, bytes + 2, static_cast<int>(bytes[1]) - 0x80);
}

double GTICalculatorSourceZ80::DecodeReal10(const unsigned char* bytes)
{
    const std::uint16_t word = static_cast<std::uint16_t>(bytes[1] | (bytes[2] << 8));
    // The exponent is stored plus 0xFC00. Subtracting in 16 bits and then reading the result as
    // signed gives negative exponents too: 0xFC01 becomes 1 and 0xFBFF becomes -1.
    const int exponent = static_cast<std::int16_t>(static_cast<std::uint16_t>(word - 0xFC00));
    // The two ends differ: a number too large becomes NaN, while one too small to matter becomes
    // zero.
    if (exponent > kLargestExponent)
        return std::numeric_limits<double>::quiet_NaN();
    if (exponent < -kLargestExponent)
        return 0.0;
    return DecodeDigits((bytes[0] & 0x80) != 0, bytes + 3, exponent);
}

std::vector<unsigned char> GTICalculatorSourceZ80::BuildRequest11(std::uint16_t value, std::uint8_t type,
                                                                  const std::vector<unsigned char>* header,
                                                                  bool withChecksum)
{
    return BuildRequest(value, type, header, withChecksum, 11);
}

std::vector<unsigned char> GTICalculatorSourceZ80::BuildRequest5(std::uint16_t value, std::uint8_t type,
                                                                 const std::vector<unsigned char>* header,
                                                                 bool withChecksum)
{
    return BuildRequest(value, type, header, withChecksum, 5);
}
