// What a calculator or a CBL 2 unit sends on the serial link cable (any bytes
// may come from a damaged cable or a unit of another make). The first input
// byte chooses the reader:
// - 0 (mod 3): the rest is the link's bytes, read packet by packet (a
//   machine id, a command, a 16-bit length, the data and its 16-bit byte
//   sum). A packet read as good is the header and data that came, its sum
//   the one that followed them (a reference parse); reading stops at the
//   first bad one.
// - 1: the rest is a list of packets (a command, a size n, n data bytes)
//   that the link writes and reads back: the same packets (a round trip).
// - 2: the rest is a CBL 2 unit's answers to the saved experiments' command
//   lists (each a count, then values: a tag 0 and a small whole number, or
//   another tag and 8 bytes of a double); the source asks for the count,
//   the labels, then restores each experiment. Whatever the unit answers,
//   no command goes out after an answer failed (a unit that is gone is not
//   asked on for ever), and every restored value is one the unit answered.
#include "FuzzSupport.h"
#include "GDeviceIO.h"
#include "GPortRef.h"
#include "GTICalculatorSource.h"
#include "GTICalculatorSourceCBL2.h"
#include "LocalMutexTransport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace
{
// The link's bytes in memory; a read past them fails at once. Its device
// mutex is this process's own: targets run side by side, and one holding a
// shared port name would have the other's reads refused.
class LinkTransport : public LocalMutexTransport
{
public:
    explicit LinkTransport(const GPortRef* port) : LocalMutexTransport(47, nullptr, port) {}
    ~LinkTransport() override
    {
        if (mOpen)
            Close();
    }
    void Feed(const std::string& bytes)
    {
        mIncoming = bytes;
        mRead = 0;
    }
    std::string mWritten;

protected:
    int OSOpen(const GPortRef*) override { return 0; }
    int OSClose() override { return 0; }
    int OSBytesAvailable() override { return static_cast<int>(mIncoming.size() - mRead); }
    int OSRead(unsigned char* buffer, int* length, int maximum) override
    {
        const std::size_t left = mIncoming.size() - mRead;
        const int asked = maximum > 0 ? std::min(*length, maximum) : *length;
        const std::size_t count = std::min(left, static_cast<std::size_t>(std::max(asked, 0)));
        std::memcpy(buffer, mIncoming.data() + mRead, count);
        mRead += count;
        *length = static_cast<int>(count);
        return count > 0 ? 0 : -1;
    }
    int OSWrite(const unsigned char* bytes, int* length) override
    {
        mWritten.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(*length));
        return 0;
    }
    int OSClearIO() override { return 0; }

private:
    std::string mIncoming;
    std::size_t mRead = 0;
};

const GPortRef& Port()
{
    static const GPortRef port(GPortRef::kSerial, L"fuzz", L"fuzz");
    return port;
}

unsigned Byte(const std::string& bytes, std::size_t at)
{
    return static_cast<unsigned char>(bytes[at]);
}

void Packets(const std::string& input, const std::string& stream)
{
    LinkTransport link(&Port());
    link.Open(&Port());
    link.Feed(stream);
    std::size_t at = 0;
    for (int n = 0; n < 256; ++n)
    {
        STIPacket packet;
        const int result = GTICalculatorSource::ReadPacket(&link, &packet, 0);
        if (result != 0)
            break;
        const std::string shown = "packet " + std::to_string(n) + "\ninput: " + Fuzz::Show(input);
        FUZZ_CHECK(at + 4 <= stream.size(), "a packet read past the bytes\n" + shown);
        const unsigned command = Byte(stream, at + 1);
        const std::size_t length = command == GTICalculatorSource::kEndOfTransmission
                                       ? 0
                                       : Byte(stream, at + 2) | Byte(stream, at + 3) << 8;
        FUZZ_CHECK(packet.machineID == Byte(stream, at) && packet.command == command &&
                       packet.length == length,
                   "a header other than the one that came\n" + shown);
        at += 4;
        if (length == 0)
            continue;
        FUZZ_CHECK(at + length + 2 <= stream.size(), "a packet longer than what came\n" + shown);
        unsigned sum = 0;
        for (std::size_t i = 0; i < length; ++i)
            sum += Byte(stream, at + i);
        FUZZ_CHECK(packet.data.size() >= length &&
                       std::memcmp(packet.data.data(), stream.data() + at, length) == 0,
                   "data other than what came\n" + shown);
        FUZZ_CHECK((sum & 0xFFFF) == (Byte(stream, at + length) | Byte(stream, at + length + 1) << 8),
                   "a packet taken whose checksum is wrong\n" + shown);
        at += length + 2;
    }
}

void RoundTrip(const std::string& input, const std::string& list)
{
    LinkTransport link(&Port());
    link.Open(&Port());
    std::vector<STIPacket> sent;
    for (std::size_t at = 0; at + 2 <= list.size() && sent.size() < 64;)
    {
        STIPacket packet;
        packet.machineID = 0x23;
        packet.command = static_cast<std::uint8_t>(list[at]);
        // The end of transmission carries no data.
        if (packet.command == GTICalculatorSource::kEndOfTransmission)
            packet.command = GTICalculatorSource::kData;
        const std::size_t size = std::min<std::size_t>(Byte(list, at + 1), list.size() - at - 2);
        packet.length = static_cast<std::uint16_t>(size);
        packet.data.assign(list.begin() + static_cast<std::ptrdiff_t>(at + 2),
                           list.begin() + static_cast<std::ptrdiff_t>(at + 2 + size));
        if (size > 0)
            GTICalculatorSource::AppendByteSum(packet.data);
        at += 2 + size;
        FUZZ_CHECK(GTICalculatorSource::SendPacket(&link, &packet) == 0,
                   "a packet not written\ninput: " + Fuzz::Show(input));
        sent.push_back(packet);
    }
    link.Feed(link.mWritten);
    for (std::size_t i = 0; i < sent.size(); ++i)
    {
        STIPacket packet;
        const std::string shown = "packet " + std::to_string(i) + "\ninput: " + Fuzz::Show(input);
        FUZZ_CHECK(GTICalculatorSource::ReadPacket(&link, &packet, 0) == 0,
                   "a written packet not read back\n" + shown);
        FUZZ_CHECK(
            packet.machineID == sent[i].machineID && packet.command == sent[i].command &&
                packet.length == sent[i].length &&
                std::equal(sent[i].data.begin(), sent[i].data.begin() + sent[i].length, packet.data.begin()),
            "a packet read back otherwise than written\n" + shown);
    }
}

// A CBL 2 unit whose answers are the input's lists; it is gone once they
// run out.
class FedUnit : public GTICalculatorSourceCBL2
{
public:
    FedUnit() : GTICalculatorSourceCBL2(kSourceType, nullptr) {}
    // A unit that is gone takes no command either.
    int SendCBL2Command(const std::vector<double>&) override
    {
        ++mCommands;
        if (!mGone)
            return 0;
        ++mCommandsAfterFailure;
        return -1;
    }
    int RequestCBL2Response() override { return 0; }
    int GetCBL2Response(std::vector<double>& values, std::string*) override
    {
        values.clear();
        if (mAnswers.empty())
        {
            mGone = true;
            return -1;
        }
        values = mAnswers.front();
        mAnswers.pop_front();
        return 0;
    }

    std::deque<std::vector<double>> mAnswers;
    bool mGone = false;
    int mCommands = 0;
    int mCommandsAfterFailure = 0;
};

void SavedExperiments(const std::string& input, const std::string& bytes)
{
    FedUnit unit;
    std::set<std::uint64_t> answered;
    for (std::size_t at = 0; at < bytes.size();)
    {
        const std::size_t count = Byte(bytes, at++);
        std::vector<double> values;
        for (std::size_t k = 0; k < count && at < bytes.size(); ++k)
        {
            double value = 0;
            if (Byte(bytes, at++) == 0 && at < bytes.size())
                value = static_cast<signed char>(bytes[at++]);
            else if (at + 8 <= bytes.size())
            {
                std::memcpy(&value, bytes.data() + at, 8);
                at += 8;
            }
            values.push_back(value);
            std::uint64_t bits = 0;
            std::memcpy(&bits, &value, 8);
            answered.insert(bits);
        }
        unit.mAnswers.push_back(values);
    }
    const std::string shown = "input: " + Fuzz::Show(input);
    int count = 0;
    if (unit.GetNumberOfExperiments(count) == 0 && count > 0)
        unit.ReadSavedExperiments(count);
    FUZZ_CHECK(unit.mCommandsAfterFailure == 0, "labels asked of a unit that no longer answers\n" + shown);
    const std::vector<std::string> names = unit.GetExperimentNames();
    FUZZ_CHECK(names.size() <= static_cast<std::size_t>(std::max(count, 0)),
               "more experiments than counted\n" + shown);
    for (const std::string& name : names)
    {
        STIExperimentRecord record;
        record.name = name;
        unit.mGone = false;
        unit.Message(GTICalculatorSource::kMessageRestoreExperiment, &record);
        FUZZ_CHECK(unit.mCommandsAfterFailure == 0,
                   "an experiment asked of a unit that no longer answers\n" + shown);
        FUZZ_CHECK(record.columns.size() <= 11, "more columns than a unit has channels\n" + shown);
        for (const STIListRecord& column : record.columns)
            for (const double value : column.values)
            {
                std::uint64_t bits = 0;
                std::memcpy(&bits, &value, 8);
                FUZZ_CHECK(answered.count(bits) > 0, "a restored value the unit never answered\n" + shown);
            }
    }
}

void NoPause(unsigned) {}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    GTICalculatorSource::SetPauseFunction(&NoPause);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > 16384)
        return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    switch (data[0] % 3)
    {
    case 0:
        Packets(input, input.substr(1));
        break;
    case 1:
        RoundTrip(input, input.substr(1));
        break;
    default:
        SavedExperiments(input, input.substr(1));
        break;
    }
    return 0;
}
