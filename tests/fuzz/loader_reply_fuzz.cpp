// The answers of a Tarvik interface and its loader during a firmware update
// (bytes from a device that may be half-way through a reset): a fixed
// firmware file of both sections is sent against the answers given, one
// answer a command (the input cut at each zero byte). The update never
// crashes or hangs, and what it does agrees with what was answered: the
// Numerine program is sent only when the interface's date is older and its
// free space takes it, an image only after its banner was acknowledged (the
// firmware only after the reset was), every image line in order and each
// after the previous one was answered with a line, and the update reports
// success exactly when each image it started went out whole.
#include "FuzzSupport.h"
#include "GFirmwareUpdaterTarvik.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ReplyDevice.h"
#include "Tarvik.h"
#include "ZIVATarvikSource.h"

#include <cstdint>
#include <string>
#include <vector>

// The dialogue waits for the interface in real time: the target's link
// replaces the pauses with nothing (see tests/fuzz/CMakeLists.txt).
extern "C" void __wrap__ZN6GUtils5SleepEj(unsigned) {}

namespace
{
constexpr std::uint32_t kNumerineLength = 1000;
const char kNumerineVersion[] = "11.20.09";

std::string FlashHeader(std::uint32_t length)
{
    std::string header(GFirmwareUpdaterTarvik::kFlashHeaderBytes, '\0');
    header.replace(0, 8, "**TIFL**");
    header[10] = 0x01;
    header[11] = static_cast<char>(0x88);
    header[48] = 0x42;
    header[49] = 0x29;
    for (int i = 0; i < 4; ++i)
        header[static_cast<std::size_t>(74 + i)] = static_cast<char>((length >> (8 * i)) & 0xff);
    return header;
}

std::vector<std::string> HexLines(int lines, int seed)
{
    std::vector<std::string> text;
    for (int i = 0; i < lines; ++i)
    {
        char line[64];
        std::snprintf(line, sizeof line, ":10%04X00%016X%016X3C\n", i * 16, seed, i);
        text.emplace_back(line);
    }
    text.emplace_back(":00000001FF\n");
    return text;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line;
    return text;
}

const std::vector<std::string> kNumerineLines = HexLines(3, 0x11);
const std::vector<std::string> kFirmwareLines = HexLines(4, 0x22);

// A Tarvik on the reply device, updating, finding the run's file.
class LoaderSource : public ZIVATarvikSource
{
public:
    LoaderSource() : ZIVATarvikSource(nullptr)
    {
        // A USB interface: its update ends with the last line (it comes back
        // through device detection).
        const GPortRef port(GPortRef::kUSB, L"loader_reply_fuzz", L"loader_reply_fuzz");
        mPortRef = port;
        mDevice = new ReplyDevice(this, &port, std::string(Tarvik::kLoaderKeepAlive));
        mDeviceIO = mDevice;
        mDeviceIO->Open(&port);
        mDeviceNumber = 0;
        mUpdatingFirmware = true;
    }
    std::wstring LocateFirmwareFile(const std::wstring&) override { return L"firmware.hex"; }
    int GetCommandDelay() override { return 0; }
    ReplyDevice* mDevice;
};

LoaderSource* sSource;

bool HoldsAcknowledgement(const std::string& reply)
{
    const std::size_t ok = reply.find("; OK");
    return ok != std::string::npos && reply.find('\n', ok) != std::string::npos;
}

// The image lines sent after the banner at exchange `banner`, checked line
// by line; how many went out.
std::size_t CheckLines(const std::vector<ReplyDevice::Exchange>& exchanges, std::size_t banner,
                       const std::vector<std::string>& lines, const std::string& where)
{
    std::size_t sent = 0;
    for (std::size_t e = banner + 1; e < exchanges.size() && sent < lines.size(); ++e)
    {
        if (exchanges[e].command != lines[sent])
            break;
        if (sent > 0)
        {
            const std::string& previous = exchanges[e - 1].reply;
            FUZZ_CHECK(previous.substr(0, 128).find('\n') != std::string::npos,
                       where + ": line " + std::to_string(sent) + " sent after an unanswered line");
        }
        ++sent;
    }
    return sent;
}

std::size_t FindCommand(const std::vector<ReplyDevice::Exchange>& exchanges, const std::string& command,
                        std::size_t from = 0)
{
    for (std::size_t e = from; e < exchanges.size(); ++e)
        if (exchanges[e].command == command)
            return e;
    return std::string::npos;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    // The texts the update shows, before the support folder becomes the run's.
    for (const wchar_t* key : {L"ZUZI_FIRMWAREUPDATER_UPDATE_READING_FILE", L"ZUZI_FIRMWAREUPDATER_CHECKING_NUMERINE"})
        GTextUtils::GetStringByKey(key);
    GUtils::OSSetSupportFolder(GTextUtils::ConvertNarrowToWide(Fuzz::ScratchFolder()));
    Fuzz::WriteBytes(Fuzz::ScratchFolder() + "firmware.hex",
                     "// Tarvik base code and Numerine\nTarvik\nrelease notes follow\n\n"
                     "FirmwareVersion: 6.0627\nNumerineVersion: " +
                         std::string(kNumerineVersion) +
                         "\nFirmwareOSSizeBytes: 0x1F4\nNumerineSizeBytes: 0400\n" +
                         FlashHeader(kNumerineLength) + Joined(kNumerineLines) + FlashHeader(2000) +
                         Joined(kFirmwareLines));
    sSource = new LoaderSource();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string where = "answers \"" + Fuzz::Show(input) + "\"";
    sSource->mDevice->Start(ReplyDevice::Split(input));
    GFirmwareUpdaterTarvik updater(sSource);
    const int result = updater.DoFirmwareUpdate();
    const std::vector<ReplyDevice::Exchange>& exchanges = sSource->mDevice->Exchanges();

    // The Numerine program: only when the interface's date is older and its
    // space takes the program.
    const std::size_t date = FindCommand(exchanges, std::string(Tarvik::kNumerineDateCommand));
    FUZZ_CHECK(date != std::string::npos, where + ": the interface's date was not asked");
    const std::string dateAnswer = exchanges[date].reply.substr(0, 512);
    const std::size_t colon = dateAnswer.find(':');
    const double installed =
        GFirmwareUpdaterTarvik::ParseNumerineDate(dateAnswer.substr(colon == std::string::npos ? 0 : colon + 1, 8));
    const bool older = installed < GFirmwareUpdaterTarvik::ParseNumerineDate(kNumerineVersion);
    const std::size_t space = FindCommand(exchanges, std::string(Tarvik::kNumerineSpaceCommand), date);
    FUZZ_CHECK(older == (space != std::string::npos),
               where + ": space asked " + std::to_string(space != std::string::npos) + " for date " +
                   std::to_string(installed));
    const std::string userBanner =
        std::string(Tarvik::kLoaderUserImageBanner) + " " + std::to_string(Joined(kNumerineLines).size()) + "\n";
    const std::size_t numerineBanner = FindCommand(exchanges, userBanner);
    bool numerineWhole = true;
    if (space != std::string::npos)
    {
        std::vector<double> numbers;
        Tarvik::ParseReply(exchanges[space].reply.substr(0, 512).c_str(), numbers);
        int free = 0;
        const bool fits = numbers.size() >= 2 && Tarvik::ConvertReplyNumberToInt(numbers.back(), &free) &&
                          free > kNumerineLength / 2.0;
        FUZZ_CHECK(fits == (numerineBanner != std::string::npos),
                   where + ": the program's banner sent " + std::to_string(numerineBanner != std::string::npos) +
                       " for a space that fits " + std::to_string(fits));
        numerineWhole = false;
    }
    if (numerineBanner != std::string::npos)
    {
        const std::size_t lines = CheckLines(exchanges, numerineBanner, kNumerineLines, where);
        FUZZ_CHECK(lines == 0 || HoldsAcknowledgement(exchanges[numerineBanner].reply),
                   where + ": the program sent without the loader's acknowledgement");
        numerineWhole = lines == kNumerineLines.size();
    }

    // The firmware: after the reset and the banner, each acknowledged.
    const std::size_t reset = FindCommand(exchanges, std::string(Tarvik::kLoaderResetLine));
    FUZZ_CHECK(reset != std::string::npos, where + ": no reset into the loader");
    const std::size_t baseBanner = FindCommand(exchanges, std::string(Tarvik::kLoaderBaseCodeBanner), reset);
    FUZZ_CHECK(HoldsAcknowledgement(exchanges[reset].reply) == (baseBanner != std::string::npos),
               where + ": the banner sent against the reset's answer");
    bool firmwareWhole = false;
    if (baseBanner != std::string::npos)
    {
        const std::size_t lines = CheckLines(exchanges, baseBanner, kFirmwareLines, where);
        FUZZ_CHECK(lines == 0 || HoldsAcknowledgement(exchanges[baseBanner].reply),
                   where + ": the firmware sent without the loader's acknowledgement");
        firmwareWhole = lines == kFirmwareLines.size();
        FUZZ_CHECK(firmwareWhole || baseBanner + 1 + lines == exchanges.size(),
                   where + ": more sent after an interrupted image");
    }
    const int expected = !firmwareWhole ? 1 : !numerineWhole ? 2 : 0;
    FUZZ_CHECK(result == expected,
               where + ": update answered " + std::to_string(result) + ", expected " + std::to_string(expected));
    return 0;
}
