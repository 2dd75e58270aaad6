// The auto-ID queries of a Tarvik interface, which say which smart sensor
// sits on a channel (bytes from a device, or a sensor that answers
// garbled): the first byte picks the channel (1 to 6) asked about, the
// rest are the interface's replies, one a command (cut at each zero
// byte). A channel's
// number is taken exactly when the reply's first number is one (finite, in
// the int range) and it is that number; the query of all channels gives
// six entries, channels 1 to 6, each the reply's number for its channel,
// only when the reply holds six such numbers, and none otherwise; and an
// entry names the catalogue's sensor of its number, or none.
#include "FuzzSupport.h"
#include "GApplicationBrain.h"
#include "GMessenger.h"
#include "GPortRef.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ReplyDevice.h"
#include "SAutoIDValue.h"
#include "SSensorRecord.h"
#include "Tarvik.h"
#include "TestBrains.h"
#include "ZIVASensorMap.h"
#include "ZIVATarvikSource.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>
#include <vector>

extern "C" void __wrap__ZN6GUtils5SleepEj(unsigned) {}

namespace
{
constexpr std::size_t kChannelReplyBytes = 47;
constexpr std::size_t kAutoIDReplyBytes = 89;
locale_t sClassic;

class AutoIDSource : public ZIVATarvikSource
{
public:
    AutoIDSource() : ZIVATarvikSource(nullptr)
    {
        const GPortRef port(GPortRef::kSerial, L"autoid_query_fuzz", L"autoid_query_fuzz");
        mPortRef = port;
        mDevice = new ReplyDevice(this, &port);
        mDeviceIO = mDevice;
        mDeviceIO->Open(&port);
        mDeviceNumber = 0;
    }
    int GetCommandDelay() override { return 0; }
    ReplyDevice* mDevice;
};

AutoIDSource* sSource;

bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The numbers of a reply as the protocol reads them, step by step with
// strtod in the classic locale (of "0x..." only the 0: no reply is hex).
std::vector<double> Numbers(const std::string& reply)
{
    std::vector<double> numbers;
    const char* text = reply.c_str();
    std::size_t p = 0;
    while (text[p] == '{' || IsBlank(text[p]))
        ++p;
    while (text[p] != '\0' && text[p] != '}')
    {
        while (IsBlank(text[p]) || text[p] == ',')
            ++p;
        if (text[p] == '\0' || text[p] == '}')
            break;
        char* end = nullptr;
        double value = ::strtod_l(text + p, &end, sClassic);
        std::size_t taken = static_cast<std::size_t>(end - (text + p));
        const std::size_t sign = text[p] == '+' || text[p] == '-' ? 1 : 0;
        if (taken > sign + 1 && text[p + sign] == '0' && (text[p + sign + 1] == 'x' || text[p + sign + 1] == 'X'))
        {
            taken = sign + 1;
            value = text[p] == '-' ? -0.0 : 0.0;
        }
        if (taken == 0)
            break;
        numbers.push_back(value);
        p += taken;
    }
    return numbers;
}

// The reply's number as a channel's auto-ID: finite and truncated into the
// int range.
bool AsID(double number, int* id)
{
    if (!std::isfinite(number) || number <= static_cast<double>(std::numeric_limits<int>::min()) - 1.0 ||
        number >= static_cast<double>(std::numeric_limits<int>::max()) + 1.0)
        return false;
    *id = static_cast<int>(std::trunc(number));
    return true;
}

const ReplyDevice::Exchange* FindCommand(const std::string& command)
{
    for (const ReplyDevice::Exchange& exchange : sSource->mDevice->Exchanges())
        if (exchange.command == command)
            return &exchange;
    return nullptr;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    sClassic = ::newlocale(LC_ALL_MASK, "C", nullptr);
    GTextUtils::GetStringByKey(L"ZUZI_TURN_OFF_TARVIK_AUTOID");
    // The data world, which the catalogue's equations are read against.
    new GApplicationBrain(TopLevelObjects(TopLevelObjects::kDataWorld));
    // The installed catalogue, which names the sensors of the numbers.
    ZIVASensorMap::LoadMapFromFolder(GUtils::OSGetSupportFolder());
    sSource = new AutoIDSource();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The program asks only about the interface's channels, 1 to 6.
    const int channel = data[0] % 6 + 1;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string where = "channel " + std::to_string(channel) + ", replies \"" + Fuzz::Show(input) + "\"";

    sSource->mDevice->Start(ReplyDevice::Split(input));
    int id = -12345;
    const bool answered = sSource->QueryChannelForID(channel, &id);
    const ReplyDevice::Exchange* status = FindCommand(Tarvik::MakeChannelStatusCommand(channel, 0));
    FUZZ_CHECK(status != nullptr, where + ": the channel was not asked");
    const std::vector<double> numbers = Numbers(status->reply.substr(0, kChannelReplyBytes));
    int expected = -12345;
    const bool expectedAnswer = !numbers.empty() && AsID(numbers[0], &expected);
    FUZZ_CHECK(answered == expectedAnswer && id == expected,
               where + ": channel's number " + std::to_string(id) + " (answered " + std::to_string(answered) +
                   "), expected " + std::to_string(expected));

    // A silent interface is reported to the controller (once a source):
    // the report is not delivered here.
    GMessenger::ClearPendingMessages();

    std::vector<SAutoIDValue> values(2);
    sSource->AutoIDAllChannels(values, false);
    const ReplyDevice::Exchange* all = FindCommand(Tarvik::MakeAutoIDCommand(0));
    FUZZ_CHECK(all != nullptr, where + ": the channels were not asked");
    const std::vector<double> six = Numbers(all->reply.substr(0, kAutoIDReplyBytes));
    std::vector<int> ids(six.size());
    bool taken = six.size() == 6;
    for (std::size_t i = 0; i < six.size() && taken; ++i)
        taken = AsID(six[i], &ids[i]);
    FUZZ_CHECK(values.size() == (taken ? 6u : 0u),
               where + ": " + std::to_string(values.size()) + " entries for " + std::to_string(six.size()) +
                   " numbers");
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        const SAutoIDValue& entry = values[i];
        const std::string which = where + ": channel " + std::to_string(i + 1);
        FUZZ_CHECK(entry.channel == static_cast<int>(i) + 1, which + " is entry " + std::to_string(entry.channel));
        SSensorRecord record;
        const bool known =
            ZIVASensorMap::FindSensorRecordByAutoID(ids[i], Tarvik::IsDigitalChannelIndex(entry.channel), &record);
        if (known && record.idName.empty())
            FUZZ_CHECK(entry.autoIDValue == 0 && entry.sensorIDName.empty(), which + ": a nameless sensor kept");
        else
            FUZZ_CHECK(entry.autoIDValue == ids[i] && entry.sensorIDName == (known ? record.idName : std::wstring()),
                       which + ": number " + std::to_string(entry.autoIDValue) + " named \"" +
                           Fuzz::Show(entry.sensorIDName) + "\" for " + std::to_string(ids[i]));
    }
    GMessenger::ClearPendingMessages();
    return 0;
}
