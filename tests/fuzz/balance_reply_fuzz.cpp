// Bytes from an Ohaus balance (the first byte chooses the model, 0 Scout
// Pro or 1 Adventurer Pro) read line by line through the balance source's
// raw I/O, each line parsed for a reading and for its decimal places and
// unit. Whatever arrives: every line is at most 256 bytes and ends at its
// first line feed; acknowledgement and error lines are never handed on; a
// reading counts only with a weight that is the number of its weight field;
// places and unit come only from a line with a digit, the places never more
// than the line's length and the unit a run of lower-case letters of the line.
#include "FuzzSupport.h"
#include "GPortRef.h"
#include "GTextUtils.h"
#include "LocalMutexTransport.h"
#include "ZIVAOhausScoutProSource.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace
{
// A device whose received bytes are the input's.
class MemoryDevice : public LocalMutexTransport
{
public:
    explicit MemoryDevice(const GPortRef* port) : LocalMutexTransport(47, nullptr, port) {}
    ~MemoryDevice() override
    {
        if (mOpen)
            Close();
    }
    std::string mIncoming;

protected:
    int OSBytesAvailable() override { return static_cast<int>(mIncoming.size()); }
    int OSRead(unsigned char* buffer, int* length, int maximum) override
    {
        const int wanted = maximum > 0 ? std::min(*length, maximum) : *length;
        const int count = std::clamp(static_cast<int>(mIncoming.size()), 0, std::max(wanted, 0));
        std::memcpy(buffer, mIncoming.data(), static_cast<size_t>(count));
        mIncoming.erase(0, static_cast<size_t>(count));
        *length = count;
        return 0;
    }
    int OSWrite(const unsigned char*, int*) override { return 0; }
};

class FuzzBalance : public ZIVAOhausScoutProSource
{
public:
    FuzzBalance(int model, const std::string& bytes) : ZIVAOhausScoutProSource(nullptr)
    {
        mModel = model;
        const GPortRef port(GPortRef::kSerial, L"fuzz", L"fuzz");
        mDevice = new MemoryDevice(&port);
        mDeviceIO = mDevice;
        mDeviceIO->Open(&port);
        mDevice->mIncoming = bytes;
    }
    MemoryDevice* mDevice;

protected:
    void SleepMs(unsigned) override {}
};

void CheckLine(FuzzBalance& balance, int model, const std::string& line, const std::string& input)
{
    const std::string shown = "line: " + Fuzz::Show(line) + "\ninput: " + Fuzz::Show(input);
    FUZZ_CHECK(!line.empty() && line.size() <= 256, "a line of a wrong length\n" + shown);
    const std::size_t feed = line.find('\n');
    FUZZ_CHECK(feed == std::string::npos || feed == line.size() - 1, "a line past its line feed\n" + shown);
    FUZZ_CHECK(line != "OK!\r\n" && line != "ES\r\n", "an acknowledgement or error line handed on\n" + shown);

    const double untouched = -12345.0;
    double weight = untouched;
    double seconds = untouched;
    if (balance.ParseScaleData(line, &weight, &seconds))
    {
        const std::string field = model == ZIVAOhausScoutProSource::kScoutPro ? line.substr(0, 12) : line;
        const double expected = GTextUtils::ConvertNarrowStringToNumber(field);
        FUZZ_CHECK(!std::isnan(weight) && weight == expected,
                   "a reading without the field's number\n" + shown);
        FUZZ_CHECK(model == ZIVAOhausScoutProSource::kAdventurerPro || line.size() >= 12,
                   "a Scout Pro reading without a weight field\n" + shown);
        // The time stamp's three two-character fields, each from -9 to 99.
        const bool stamped = model == ZIVAOhausScoutProSource::kScoutPro && line.size() >= 31;
        const bool inStamp = std::fabs(seconds) <= 99 * 3661.0;
        const bool none =
            model == ZIVAOhausScoutProSource::kAdventurerPro ? seconds == 0.0 : seconds == untouched;
        FUZZ_CHECK(stamped ? inStamp : none, "seconds from nowhere\n" + shown);
    }
    else
        FUZZ_CHECK(weight == untouched || !std::isnan(weight), "a weight of no number\n" + shown);

    int places = -1;
    std::wstring unit = L"?";
    const bool read = balance.ParseDecimalsAndUnit(line, &places, &unit);
    const bool digit = std::any_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; });
    FUZZ_CHECK(read == digit, "places told without a digit, or not with one\n" + shown);
    FUZZ_CHECK(places >= 0 && static_cast<std::size_t>(places) <= line.size(),
               "places out of the line\n" + shown);
    if (!read)
        FUZZ_CHECK(places == 0 && unit == L"?", "a line that tells nothing changed the unit\n" + shown);
    else if (unit != L"?")
    {
        const std::string narrow = GTextUtils::ConvertWideToNarrow(unit);
        FUZZ_CHECK(
            !narrow.empty() &&
                std::all_of(narrow.begin(), narrow.end(), [](char c) { return c >= 'a' && c <= 'z'; }) &&
                line.find(narrow) != std::string::npos,
            "a unit not of the line's letters\n" + shown);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const int model =
        (data[0] & 1) ? ZIVAOhausScoutProSource::kAdventurerPro : ZIVAOhausScoutProSource::kScoutPro;
    FuzzBalance balance(model, input.substr(1));
    std::string line;
    std::size_t left = balance.mDevice->mIncoming.size();
    while (left > 0)
    {
        if (balance.ReadReplyLine(line))
            CheckLine(balance, model, line, input);
        const std::size_t now = balance.mDevice->mIncoming.size();
        FUZZ_CHECK(now < left, "a read that took nothing\ninput: " + Fuzz::Show(input));
        left = now;
    }
    return 0;
}
