/*
 * Runs the exchange with the calculator and turns its packets into catalogue entries, lists and
 * data tables. UpdateCatalog asks for the directory and passes its data packets through
 * ParseDirectoryEntry; Message later looks a variable up in that catalogue by kind and name, so
 * the catalogue has to be filled first. Lists and data tables share RequestVariable, which differs
 * between them only in the decoder it is given, and ReceivePackets does the handshake for the
 * directory as well. Both decoders rest on DecodeElements, which walks tagged numbers from high
 * addresses to low, and they append to the caller's record, so a failure part way leaves earlier
 * results there.
 */
#include "GTICalculatorSource68k.h"

#include "GDeviceIO.h"
#include "GMessageIds.h"
#include "GUtils.h"
#include "StWaitCursor.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace
{
const std::uint8_t kTypeList = 0x04;
const std::uint8_t kTypeMatrix = 0x06;
const std::uint8_t kTypeDataTable = 0x0A;
const std::uint8_t kTypeFunction = 0x13;
const std::uint8_t kTypeFolder = 0x1F;
// The request types go into byte 4 of a request. kRequestVariable has the same value as kTypeList
// but is sent for data tables too; the entry's own type is not sent.
const std::uint8_t kRequestDirectory = 0x19;
const std::uint8_t kRequestVariable = 0x04;
const std::uint16_t kDirectoryRequestSize = 7;

const unsigned char kTagPositive = 0x1F;
const unsigned char kTagNegative = 0x20;
const unsigned char kTagReal = 0x23;
const unsigned char kTagEnd = 0xE5;
const unsigned char kTagList = 0xD9;

// The first packet of a variable starts with four bytes of its own.
const long kFirstPacketPrefix = 4;
// Directory entries: the name's bytes and the type's place.
const std::size_t kNameStart = 4;
// The name takes bytes 4 to 11, so the type at byte 12 follows it directly, and an entry long
// enough for its type is long enough for its name.
const std::size_t kNameBytes = 8;
const std::size_t kTypeAt = 12;
// Integers larger than this are not taken.
const double kLargestInteger = 1e9;
const int kMostMagnitudeBytes = 4;
// Keeps the text that DecodeReal builds within a double: with two digits before the point,
// 99.9e305 is still below the largest double, about 1.8e308.
const int kLargestExponent = 305;

// A real of 9 bytes: the exponent word (big-endian; the sign in its top bit,
// biased by 0x4000), then 14 decimal digits of which 12 are used.
double DecodeReal(const unsigned char* bytes)
{
    const unsigned word = (static_cast<unsigned>(bytes[0]) << 8) | bytes[1];
    const bool negative = (word & 0x8000) != 0;
    // The word 0x4001 gives exponent 1 and 0x3FFF gives -1; the sign bit has to be masked off
    // first or a negative number would seem to have a huge exponent.
    const int exponent = static_cast<int>(word & 0x7FFF) - 0x4000;
    if (exponent > kLargestExponent)
        return std::numeric_limits<double>::quiet_NaN();
    if (exponent < -kLargestExponent)
        return 0.0;
    static const char hex[] = "0123456789abcdef";
    // Two digits before the point: the number read is ten times too large.
    std::string text;
    if (negative)
        text += '-';
    // Each byte holds two decimal digits, high half first, so 0x12 0x34 becomes "12.34". A half
    // above 9 comes out as a letter, which stops the parse below before the end of the text and
    // gives NaN.
    for (int i = 0; i < 6; ++i)
    {
        text += hex[bytes[2 + i] >> 4];
        text += hex[bytes[2 + i] & 0xF];
        if (i == 0)
            text += '.';
    }
    text += 'e' + std::to_string(exponent);
    double value = 0.0;
    const char* last = text.data() + text.size();
    // from_chars ignores the locale, so the point is read as a decimal point under any regional
    // setting. The whole text has to be consumed for the number to count.
    const auto read = std::from_chars(text.data(), last, value);
    if (read.ec != std::errc() || read.ptr != last)
        return std::numeric_limits<double>::quiet_NaN();
    // Undoes the second digit before the point: 40 01 12 34 followed by zeros is read as 12.34e1,
    // which is 123.4, and returned as 12.34.
    return value / 10.0;
}

// Reads the elements backwards from p, each ending with its tag, until the
// end tag; every byte read must lie in [low, high). Appends each value read.
bool DecodeElements(const unsigned char* data, long low, long high, long p, std::vector<double>& values)
{
    // Each pass starts with p on a tag and leaves it just below the element. Only the end tag
    // gives success; running below low without meeting it is a failure, though the values found so
    // far stay appended.
    for (;;)
    {
        if (p < low || p >= high)
            return false;
        const unsigned char tag = data[p];
        double value = 0.0;
        if (tag == kTagEnd)
            return true;
        if (tag == kTagPositive || tag == kTagNegative)
        {
            if (p - 1 < low)
                return false;
            // The count sits just below the tag and is taken as signed, so 0x80 and above are
            // refused as negative. A count of zero is allowed and gives the value 0.
            const int count = static_cast<signed char>(data[p - 1]);
            // More bytes than the accumulator holds: not a number we take.
            if (count < 0 || count > kMostMagnitudeBytes)
                return false;
            p -= 2;
            if (p - count + 1 < low)
                return false;
            std::int64_t magnitude = 0;
            for (int i = 0; i < count; ++i)
            {
                // The most significant byte is at the highest address. The bytes 2C 01 02 1F, read
                // from the right, are a positive tag, a count of 2, then 01 and 2C, giving 0x012C,
                // or 300.
                magnitude = (magnitude << 8) + data[p];
                --p;
            }
            value = static_cast<double>(magnitude);
            if (value > kLargestInteger)
                return false;
            if (tag == kTagNegative)
                value = -value;
        }
        else if (tag == kTagReal)
        {
            // The tag and the 9 bytes below it are passed over at once, so the real starts at p +
            // 1. A real that DecodeReal cannot read is appended as NaN and does not stop the list.
            p -= 10;
            if (p + 1 < low)
                return false;
            value = DecodeReal(data + p + 1);
        }
        else
            return false;
        values.push_back(value);
    }
}

std::uint16_t BigEndianAt(const unsigned char* bytes)
{
    return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}
} // namespace

GTICalculatorSource68k::GTICalculatorSource68k(GStdObject* parent)
    : GTICalculatorSourceMemory(kSourceType, parent)
{
}

GTICalculatorSource68k::~GTICalculatorSource68k() = default;

int GTICalculatorSource68k::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kGetCalculatorList:
    {
        auto* record = static_cast<STIListRecord*>(data);
        if (!record)
            return -1;
        return RequestCatalogList(*record);
    }
    case Msg::kGetCalculatorDataTable:
    {
        auto* table = static_cast<STIDataTableRecord*>(data);
        if (!table)
            return -1;
        const STICatalogEntry* entry = FindCatalogEntry(STICatalogEntry::kDataTable, table->name);
        // A name that is not in the catalogue gives 0 and leaves the table untouched, so a result
        // of 0 does not prove that data arrived.
        return entry ? RequestDataTable(*entry, *table) : 0;
    }
    default:
        return GTICalculatorSource::Message(message, data);
    }
}

// The old catalogue survives only a failed first check. Once the request has been tried it is
// cleared, even if the request failed, and an error in a later packet leaves the entries added
// before it.
int GTICalculatorSource68k::UpdateCatalog(std::uint8_t)
{
    const char* const function = "GTICalculatorSource68k::UpdateCatalog";
    if (CheckCalculatorAnswers(function) != 0)
        return -1;
    int result = SendRequest(kDirectoryRequestSize,
                             BuildRequest(kDirectoryRequestSize, kRequestDirectory, nullptr, true), function);
    if (result == 0)
    {
        STIPacket header;
        result = ReadPacketTraced(header, L"Trying to read RTS - ReadPacket returned an error.\n", function);
    }
    if (result == 0)
        result = SendACK();

    mCatalog.clear();
    // Kept outside the handler because a folder's entry and the variables in it arrive in separate
    // packets; each variable takes the folder last seen.
    std::string folder;
    if (result == 0)
        result = ReceivePackets(
            [this, &folder](const STIPacket& packet)
            {
                if (packet.command == kData)
                {
                    STICatalogEntry entry;
                    entry.header.assign(packet.data.begin(),
                                        packet.data.begin() + static_cast<std::ptrdiff_t>(packet.DataSize()));
                    if (ParseDirectoryEntry(entry, folder))
                        mCatalog.push_back(entry);
                }
                // An entry that is not listed is no error, so the exchange goes on. Since this
                // handler refuses nothing, the null refusal text passed below is not traced.
                return true;
            },
            L"Got an error getting XDP\n", nullptr, function);
    return result;
}

int GTICalculatorSource68k::RequestList(STICatalogEntry entry, std::vector<double>& values)
{
    return RequestVariable(
        entry,
        [](const STIPacket& packet, void* into, bool first)
        { return DecodeList(packet, *static_cast<std::vector<double>*>(into), first); },
        &values);
}

int GTICalculatorSource68k::RequestDataTable(STICatalogEntry entry, STIDataTableRecord& table)
{
    return RequestVariable(
        entry,
        [](const STIPacket& packet, void* into, bool first)
        { return DecodeDataTable(packet, *static_cast<STIDataTableRecord*>(into), first); },
        &table);
}

int GTICalculatorSource68k::RequestVariable(const STICatalogEntry& entry, Decoder decoder, void* into)
{
    if (!mDeviceIO)
        return -1;
    const char* const function = "GTICalculatorSource68k::RequestVariable";
    const StWaitCursor waiting;
    mDeviceIO->ClearIO();
    // A folder and a variable name of up to 8 bytes each, with the backslash between them, make at
    // most 17, so a name made by ParseDirectoryEntry is not cut here.
    const std::string name = entry.name.substr(0, kLongestName);
    // Six bytes come before the name, so "main\l1" with its 7 characters gives a size of 13. The
    // two checksum bytes are not counted.
    const std::uint16_t size = static_cast<std::uint16_t>(6 + name.size());
    int result = SendRequest(size, BuildRequest(size, kRequestVariable, &name, true), function);
    if (result == 0)
    {
        // The variable's header tells nothing the request did not.
        STIPacket header;
        ReadPacket(mDeviceIO, &header, 0);
        result = SendACK();
    }
    // Tells the decoder whether to skip the prefix that only the first packet has. It is cleared
    // after that packet whether or not decoding succeeded.
    bool first = true;
    if (result == 0)
        result = ReceivePackets(
            [decoder, into, &first](const STIPacket& packet)
            {
                const bool decoded = decoder(packet, into, first);
                first = false;
                return decoded;
            },
            L"Trying to read XDP - ReadPacket returned an error.\n", L"List contains unsupported data type.\n",
            function);
    return result;
}

int GTICalculatorSource68k::ReceivePackets(const std::function<bool(const STIPacket&)>& handle,
                                           const wchar_t* readFailure, const wchar_t* refusal,
                                           const char* function)
{
    int result = 0;
    bool ended = false;
    while (result == 0 && !ended)
    {
        result = SendCTS();
        if (result == 0)
            result = GetACK();
        if (result != 0)
            break;
        STIPacket packet;
        result = ReadPacketTraced(packet, readFailure, function);
        if (result != 0)
            break;
        const bool handled = handle(packet);
        result = SendACK();
        STIPacketHeader next;
        if (result == 0)
            result = ReadHeader(mDeviceIO, &next);
        if (result == 0)
        {
            // Another header with our machine ID announces one more packet, and the loop goes
            // round to clear it for sending. A header from a different machine ends the exchange
            // just as the end of transmission does.
            ended = next.command == kEndOfTransmission || next.machineID != mMachineID;
            result = SendACK();
        }
        // Tested only after the packet and the header behind it have been acknowledged, so a
        // refusal does not break off in the middle of a handshake step. It replaces whatever
        // result those steps gave.
        if (!handled)
        {
            GUtils::Trace(refusal, __FILE__, function, __LINE__);
            result = -1;
        }
    }
    return result;
}

std::vector<unsigned char> GTICalculatorSource68k::BuildRequest(std::uint16_t size, std::uint8_t type,
                                                                const std::string* name, bool withChecksum)
{
    // At least the six fixed bytes are made even for a smaller size, which also keeps the
    // subtraction of 6 below from wrapping round.
    std::vector<unsigned char> bytes(std::max<std::size_t>(size, 6), 0);
    bytes[4] = type;
    if (name)
    {
        // The name is cut to the room the size leaves, and the length byte states the cut length.
        // A shorter name leaves zeros behind it.
        const std::size_t length = std::min(name->size(), bytes.size() - 6);
        bytes[5] = static_cast<unsigned char>(length);
        std::copy(name->begin(), name->begin() + static_cast<std::ptrdiff_t>(length), bytes.begin() + 6);
    }
    if (withChecksum)
    {
        const std::uint16_t sum =
            GUtils::CalculateByteSum(bytes.data(), static_cast<unsigned short>(bytes.size()));
        // The low byte goes first, unlike the big-endian sizes inside variables: a sum of 0x012C
        // is appended as 2C 01.
        bytes.push_back(static_cast<unsigned char>(sum & 0xFF));
        bytes.push_back(static_cast<unsigned char>(sum >> 8));
    }
    return bytes;
}

bool GTICalculatorSource68k::ParseDirectoryEntry(STICatalogEntry& entry, std::string& folder)
{
    entry.kind = STICatalogEntry::kNotImportable;
    // Too short to say what it is: not importable.
    if (entry.header.size() <= kTypeAt)
        return false;
    std::string name;
    // A name that fills all 8 bytes has no closing zero, so the count ends it as well.
    for (std::size_t i = kNameStart; i < kNameStart + kNameBytes && entry.header[i] != 0; ++i)
        name += static_cast<char>(entry.header[i]);
    const std::uint8_t type = entry.header[kTypeAt];
    // The range also takes in the few signs between 'Z' and 'a' in ASCII. Bytes from 0x80 up fall
    // outside it whether char is signed or not.
    const bool named = !name.empty() && name[0] >= 'A' && name[0] <= 'z';
    switch (type)
    {
    case kTypeFolder:
        // Changes the caller's string for the entries that follow; the folder itself is not
        // listed.
        folder = name;
        return false;
    case kTypeList:
        entry.kind = named ? STICatalogEntry::kList : STICatalogEntry::kNotImportable;
        break;
    case kTypeMatrix:
        entry.kind = named ? STICatalogEntry::kMatrix : STICatalogEntry::kNotImportable;
        break;
    case kTypeDataTable:
        entry.kind = named ? STICatalogEntry::kDataTable : STICatalogEntry::kNotImportable;
        break;
    case kTypeFunction:
        entry.kind =
            !name.empty() && name[0] == 'y' ? STICatalogEntry::kFunction : STICatalogEntry::kNotImportable;
        break;
    default:
        break;
    }
    if (entry.kind == STICatalogEntry::kNotImportable)
        return false;
    // The full path, such as "main\l1", is both the catalogue name and what RequestVariable sends.
    // Before any folder entry the name begins with the backslash.
    entry.name = folder + "\\" + name;
    return true;
}

bool GTICalculatorSource68k::DecodeList(const STIPacket& packet, std::vector<double>& values,
                                        bool firstPacket)
{
    const long size = static_cast<long>(packet.DataSize());
    const long start = firstPacket ? kFirstPacketPrefix : 0;
    if (start + 2 > size)
        return false;
    const unsigned char* data = packet.data.data();
    const long variableSize = BigEndianAt(data + start);
    // The stated size may be larger than the packet, so the readable range is cut to the bytes
    // that arrived; a start beyond it then makes DecodeElements fail.
    const long high = std::min(size, start + 2 + variableSize);
    // Starts one byte below the variable's last byte, which is not examined. With 00 05 E5 07 01
    // 1F D9 after the prefix, the size is 5, reading starts at 1F, takes one byte of value 7 and
    // stops at E5, giving {7}.
    return DecodeElements(data, start + 2, high, start + variableSize, values);
}

bool GTICalculatorSource68k::DecodeDataTable(const STIPacket& packet, STIDataTableRecord& table,
                                             bool firstPacket)
{
    const long size = static_cast<long>(packet.DataSize());
    const long start = firstPacket ? kFirstPacketPrefix : 0;
    if (start + 4 > size)
        return false;
    const unsigned char* data = packet.data.data();
    const long variableSize = BigEndianAt(data + start);
    const int columnCount = data[start + 3];
    if (columnCount == 0)
        return false;

    // The titles follow the last list tag of the variable.
    long tag = std::min(start + variableSize, size - 1);
    // Searches down from the variable's end. If no list tag is found, tag ends at -1 and the whole
    // title part is skipped.
    while (tag >= 0 && data[tag] != kTagList)
        --tag;
    bool failed = false;
    // A table without titles ends at its last column.
    if (tag >= 0 && tag + 1 < size && static_cast<signed char>(data[tag + 1]) > 0)
        return false;
    if (tag >= 0 && tag + 2 < size)
    {
        const int titleCount = data[tag + 2];
        const long textEnd = std::min(size, start + variableSize + 1);
        long at = tag + 3;
        for (int i = 0; i < titleCount && !failed; ++i)
        {
            if (at + 5 > size)
            {
                failed = true;
                break;
            }
            // A title is its column number, four bytes passed over, then text up to a zero or the
            // variable's end.
            const int column = data[at];
            at += 5;
            std::string title;
            while (at < textEnd && data[at] != 0)
                title += static_cast<char>(data[at++]);
            // Past the zero that ends it.
            ++at;
            // Blank titles hold the places of untitled columns, so that a title's index is its
            // column number less one: a first title for column 3 is put at index 2.
            while (static_cast<int>(table.columnTitles.size()) < column - 1)
                table.columnTitles.emplace_back();
            table.columnTitles.push_back(title);
        }
    }

    long at = start + 4;
    for (int i = 0; i < columnCount && !failed; ++i)
    {
        if (at + 3 > size)
        {
            failed = true;
            break;
        }
        const int column = data[at];
        // The length counts only the bytes after this three-byte head, so body + length is where
        // the next column starts.
        const long length = BigEndianAt(data + at + 1);
        const long body = at + 3;
        const long end = body + length;
        std::vector<double> values;
        // A length below 2 would put the starting point, end - 2, before the body. On failure the
        // half-read column is dropped with its local vector, while the columns before it stay in
        // the table.
        if (length < 2 || end > size || !DecodeElements(data, body, end, end - 2, values))
        {
            failed = true;
            break;
        }
        // Missing columns are filled in as empty ones, with values and names growing together: if
        // column 3 follows column 1, an empty c2 is added first.
        while (static_cast<int>(table.columnValues.size()) < column - 1)
        {
            table.columnValues.emplace_back();
            table.columnNames.push_back(MakeColumnName(static_cast<int>(table.columnValues.size())));
        }
        table.columnValues.push_back(values);
        table.columnNames.push_back(MakeColumnName(column));
        at = end;
    }

    // Runs after a failure too, so titles and values leave here equally long. Three titles over
    // two columns add an empty c3.
    const std::size_t longest = std::max(table.columnTitles.size(), table.columnValues.size());
    while (table.columnValues.size() < longest)
    {
        table.columnValues.emplace_back();
        table.columnNames.push_back(MakeColumnName(static_cast<int>(table.columnValues.size())));
    }
    table.columnTitles.resize(longest);
    return !failed;
}

double GTICalculatorSource68k::DecodeNumber(const unsigned char* bytes)
{
    return DecodeReal(bytes + 1);
}

std::string GTICalculatorSource68k::MakeColumnName(int number)
{
    return "c" + std::to_string(number);
}
