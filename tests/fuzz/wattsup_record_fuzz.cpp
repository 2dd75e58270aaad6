// What a Watts up? meter sends (any bytes may come at a wrong line speed or
// from another instrument behind the adapter): the source reads what waits
// on the line, frames it into records ("#", fields split by commas, ";"),
// turns data reports into values and keeps the other records as replies,
// which the commands' readers (the status read here) take. The input: a
// first byte whose low bits choose how the bytes are cut into reads, then
// the bytes.
// - However the bytes are cut into reads, the same records come: those of a
//   reference framing (line ends dropped, text between "#" and ";", a record
//   of 1024 characters or more dropped), data reports ("d", 21 fields) as
//   values, the others as replies in order.
// - A data report's values are its fields' numbers over their scales, NaN
//   for "_".
// - The status read succeeds exactly when the first reply is an "s" record
//   of six fields or more.
#include "FuzzSupport.h"
#include "GFTDISerialDevice.h"
#include "GPortRef.h"
#include "GTextUtils.h"
#include "LocalMutexTransport.h"
#include "ZIVAWattsUpSource.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace
{
// The adapter's transport with the meter's bytes in memory: each read
// takes what the current piece holds. Its device mutex is this process's
// own: targets run side by side, and one holding a shared port name would
// have the other's reads refused.
class FedAdapter : public WithLocalMutex<GFTDISerialDevice>
{
public:
    explicit FedAdapter(const GPortRef* port) : WithLocalMutex<GFTDISerialDevice>(nullptr, port) {}
    void Feed(const std::string& bytes)
    {
        mIncoming = bytes;
        mRead = 0;
    }
    std::size_t Left() const { return mIncoming.size() - mRead; }

protected:
    int OSOpen(const GPortRef*) override { return 0; }
    int OSClose() override { return 0; }
    int OSBytesAvailable() override { return static_cast<int>(Left()); }
    int OSRead(unsigned char* buffer, int* length, int maximum) override
    {
        const int asked = maximum > 0 ? std::min(*length, maximum) : *length;
        const std::size_t count = std::min(Left(), static_cast<std::size_t>(std::max(asked, 0)));
        std::memcpy(buffer, mIncoming.data() + mRead, count);
        mRead += count;
        *length = static_cast<int>(count);
        return 0;
    }
    int OSWrite(const unsigned char*, int*) override { return 0; }
    int OSClearIO() override { return 0; }

private:
    std::string mIncoming;
    std::size_t mRead = 0;
};

// One adapter for the run: opening and closing one asks the machine for its
// FTDI ports.
FedAdapter& Adapter()
{
    static const GPortRef port(GPortRef::kUSB, L"fuzz", L"fuzz", GFTDISerialDevice::kVendorID,
                               GFTDISerialDevice::kProductID);
    static FedAdapter* adapter = []
    {
        auto* made = new FedAdapter(&port);
        made->Open(&port);
        return made;
    }();
    return *adapter;
}

class FuzzMeter : public ZIVAWattsUpSource
{
public:
    FuzzMeter() : ZIVAWattsUpSource(nullptr)
    {
        mPortRef = GPortRef(GPortRef::kUSB, L"fuzz", L"fuzz", GFTDISerialDevice::kVendorID,
                            GFTDISerialDevice::kProductID);
        mDeviceIO = &Adapter();
    }
    ~FuzzMeter() override { mDeviceIO = nullptr; }
    std::deque<Fields> Replies()
    {
        std::deque<Fields> replies;
        while (GetReplyCount() > 0)
            replies.push_back(PopReply());
        return replies;
    }
    std::vector<DataRecord> Records()
    {
        std::vector<DataRecord> records;
        while (GetDataRecordCount() > 0)
            records.push_back(PopDataRecord());
        return records;
    }

protected:
    int GetReplyTimeoutMs() const override { return 0; }
    void SleepMs(unsigned) override {}
};

using Fields = ZIVAWattsUpSource::Fields;

// The records of the bytes as the meter's protocol frames them.
std::vector<Fields> Frame(const std::string& bytes)
{
    std::vector<Fields> records;
    std::string text;
    bool inRecord = false;
    for (const char byte : bytes)
    {
        if (byte == '#')
            inRecord = true;
        else if (byte == '\n' || byte == '\r')
            continue;
        else if (byte == ';')
        {
            if (inRecord && !text.empty())
            {
                Fields fields(1);
                for (const char c : text)
                    if (c == ',')
                        fields.emplace_back();
                    else
                        fields.back() += c;
                records.push_back(fields);
            }
            text.clear();
            inRecord = false;
        }
        else if (inRecord && text.size() >= ZIVAWattsUpSource::kLongestRecord)
        {
            text.clear();
            inRecord = false;
        }
        else if (inRecord)
            text += byte;
    }
    return records;
}

bool Same(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    Adapter();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > 16384)
        return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string bytes = input.substr(1);
    const std::string shown = "input: " + Fuzz::Show(input);
    // Pieces of 1, 2, 7 or 61 bytes, or the whole at once.
    const std::size_t cuts[] = {bytes.size() + 1, 1, 2, 7, 61, bytes.size() + 1, 3, 5};
    const std::size_t cut = std::max<std::size_t>(1, cuts[data[0] & 7]);

    std::vector<Fields> expected = Frame(bytes);
    std::vector<Fields> replies;
    std::vector<Fields> reports;
    for (const Fields& record : expected)
        (record[0] == "d" ? reports : replies).push_back(record);

    FedAdapter& adapter = Adapter();
    {
        FuzzMeter meter;
        for (std::size_t at = 0; at < bytes.size(); at += cut)
        {
            adapter.Feed(bytes.substr(at, cut));
            meter.ReadIncomingRecords();
            FUZZ_CHECK(adapter.Left() == 0, "bytes left unread on the line\n" + shown);
        }
        const std::deque<Fields> got = meter.Replies();
        FUZZ_CHECK(std::vector<Fields>(got.begin(), got.end()) == replies,
                   "replies other than the framing gives\n" + shown);
        const std::vector<ZIVAWattsUpSource::DataRecord> values = meter.Records();
        std::vector<Fields> whole;
        for (const Fields& report : reports)
            if (report.size() == 21)
                whole.push_back(report);
        FUZZ_CHECK(values.size() == whole.size(), "data records other than the whole data reports\n" + shown);
        const std::size_t fields[] = {3, 4, 5, 20};
        const double scales[] = {10.0, 10.0, 1000.0, 10.0};
        for (std::size_t r = 0; r < values.size(); ++r)
            for (std::size_t k = 0; k < 4; ++k)
            {
                const std::string& field = whole[r][fields[k]];
                const double value =
                    field == "_" ? NAN
                                 : GTextUtils::ConvertStringToNumber(GTextUtils::ConvertNarrowToWide(field)) /
                                       scales[k];
                FUZZ_CHECK(Same(value, values[r][k]), "a value other than its field's\n" + shown);
            }
    }

    // The status read takes the oldest reply.
    {
        FuzzMeter meter;
        adapter.Feed(bytes);
        int first = -1;
        int second = -1;
        const bool read = meter.ReadStatus(&first, &second);
        const bool status = !replies.empty() && replies[0].size() >= 6 && replies[0][0].find('s') != std::string::npos;
        FUZZ_CHECK(read == status, std::string(read ? "a status read from " : "no status read from ") +
                                       (replies.empty() ? "no reply" : "the reply \"" + replies[0][0] + "\"") +
                                       "\n" + shown);
    }
    adapter.Feed(std::string());
    return 0;
}
