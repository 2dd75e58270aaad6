// The Tarvik firmware update: the firmware file, the loader dialogue against
// the simulated Tarvik (on a pseudo-terminal and on the simulated USB kit,
// whose loader keeps the images it receives), and the update's worker. The
// firmware files are small ones the tests write into the support folder.
#include "FakeTransport.h"
#include "GFirmwareUpdateStatusList.h"
#include "GFirmwareUpdaterTarvik.h"
#include "GMessenger.h"
#include "GQZTThread.h"
#include "GTextUtils.h"
#include "ModalDialogs.h"
#include "TarvikSourceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

// The name the Tarvik source finds (and keeps for the run).
const char kFileName[] = "base-nm606270.hex";

// A Tarvik source the tests mark as updating, as the start of an update does.
class UpdateSource : public ZIVATarvikSource
{
public:
    using ZIVATarvikSource::ZIVATarvikSource;
    void MarkUpdating(bool updating) { mUpdatingFirmware = updating; }
};

// The updater with its inner steps open to the tests.
class Updater : public GFirmwareUpdaterTarvik
{
public:
    using GFirmwareUpdaterTarvik::GFirmwareUpdaterTarvik;
    using GFirmwareUpdaterTarvik::GetNumerineSpace;
    using GFirmwareUpdaterTarvik::ReadReplyLine;
    using GFirmwareUpdaterTarvik::SendCommandAndWait;
    using GFirmwareUpdaterTarvik::SendImage;
    // The info texts as they are set.
    void SetInfoText(const std::wstring& text) const override
    {
        mInfo.push_back(text);
        GFirmwareUpdaterTarvik::SetInfoText(text);
    }
    mutable std::vector<std::wstring> mInfo;
};

// A 78-byte flash header whose byte 49 is given, with the data length.
std::string FlashHeader(std::uint32_t length, unsigned char kind = 0x29, const char* mark = "**TIFL**")
{
    std::string header(GFirmwareUpdaterTarvik::kFlashHeaderBytes, '\0');
    header.replace(0, 8, mark);
    header[10] = 0x01;
    header[11] = static_cast<char>(0x88);
    header[48] = 0x42;
    header[49] = static_cast<char>(kind);
    for (int i = 0; i < 4; ++i)
        header[static_cast<std::size_t>(74 + i)] = static_cast<char>((length >> (8 * i)) & 0xff);
    return header;
}

// Lines of hex text, each of 44 characters with its "\n", then the
// end-of-file record.
std::string HexText(int lines, int seed)
{
    std::string text;
    for (int i = 0; i < lines; ++i)
    {
        char line[64];
        std::snprintf(line, sizeof line, ":10%04X00%016X%016X3C\n", i * 16, seed, i);
        text += line;
    }
    return text + ":00000001FF\n";
}

// The parts of a firmware file, as the tests change them.
struct FirmwareFile
{
    std::string comments = "// Tarvik base code and Numerine\n// built for the tests\n";
    std::string passedOver = "Tarvik\nrelease notes follow\n\n";
    std::string firmwareLine = "FirmwareVersion: 6.0627\n";
    std::string numerineLine = "NumerineVersion: 11.20.09\n";
    std::string firmwareSizeLine = "FirmwareOSSizeBytes: 0x1F4\n";
    std::string numerineSizeLine = "NumerineSizeBytes: 0400\n";
    std::string numerineHeader = FlashHeader(1000);
    std::string numerineText = HexText(3, 0x11);
    std::string firmwareHeader = FlashHeader(2000);
    std::string firmwareText = HexText(4, 0x22);

    // Only the firmware section, announced by a Numerine version of 0.
    FirmwareFile& FirmwareOnly()
    {
        numerineLine = "NumerineVersion: 0\n";
        numerineHeader.clear();
        numerineText.clear();
        return *this;
    }
    std::string Bytes() const
    {
        return comments + passedOver + firmwareLine + numerineLine + firmwareSizeLine + numerineSizeLine +
               numerineHeader + numerineText + firmwareHeader + firmwareText;
    }
};

class TarvikFirmware : public TarvikSourceFixture
{
protected:
    ~TarvikFirmware() override
    {
        GMessenger::ClearPendingMessages();
        GMessenger::sDeliveryEnabled = true;
        // The file and the run's memory of it go, so that later tests of the
        // process meet an interface with no firmware file, as shipped.
        std::error_code ignored;
        std::filesystem::remove(std::filesystem::path(GTextUtils::ConvertWideToNarrow(SupportFolder())) / kFileName,
                                ignored);
        ZIVATarvikSource::ForgetFirmwareFile();
    }

    void WriteFile(const std::string& bytes)
    {
        std::ofstream(std::filesystem::path(GTextUtils::ConvertWideToNarrow(SupportFolder())) / kFileName,
                      std::ios::binary)
            << bytes;
    }
    // A source connected to the peer, with its status entry.
    UpdateSource* Connect(const TarvikPeer& peer)
    {
        auto* source = new UpdateSource(Brain().GetSourceServer());
        Brain().GetSourceServer()->AddSource(source);
        Controller().AddSource(source);
        source->SetPortRef(peer.Port());
        source->InitDevice(&peer.Port());
        source->OpenDevice(&peer.Port());
        EXPECT_TRUE(source->IsDeviceOpen());
        source->ConfigureSerialDevice();
        source->SetDeviceNumber(1);
        EXPECT_TRUE(List().AddSource(source->GetID()));
        return source;
    }
    GFirmwareUpdateStatusList& List() { return Controller().GetFirmwareUpdateStatusList(); }
    // Runs the update on this thread, as the worker would; its code.
    int Update(UpdateSource* source)
    {
        source->MarkUpdating(true);
        std::int32_t code = -1;
        Updater(source).UpdateFirmware(&code);
        source->MarkUpdating(false);
        return code;
    }
    static std::wstring Text(const wchar_t* key, const wchar_t* placeholderKey = nullptr,
                             const std::wstring& value = std::wstring())
    {
        std::wstring text = GTextUtils::GetStringByKey(key);
        if (placeholderKey)
            text = GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(placeholderKey), value);
        return text;
    }
    // The entry's final text for the code.
    static std::wstring FinalText(int code, const ZIVASource& source)
    {
        const std::wstring description = source.GetSourceDescription(false);
        if (code == 0)
            return Text(L"ZUZI_FIRMWAREUPDATER_SUCCESS", L"ZUZI_FIRMWAREUPDATER_SUCCESS_SUB", description);
        if (code == 2)
            return Text(L"ZUZI_FIRMWAREUPDATER_NUMERINE_FAILED");
        return Text(L"ZUZI_FIRMWAREUPDATER_FAILED", L"ZUZI_FIRMWAREUPDATER_FAILED_SUB", description);
    }
    // Whether the wanted commands come in this order among those logged.
    static bool InOrder(const std::vector<std::string>& logged, const std::vector<std::string>& wanted)
    {
        auto at = logged.begin();
        for (const std::string& one : wanted)
        {
            at = std::find(at, logged.end(), one);
            if (at == logged.end())
                return false;
            ++at;
        }
        return true;
    }
    static bool Has(const std::vector<std::string>& logged, const std::string& command)
    {
        return std::find(logged.begin(), logged.end(), command) != logged.end();
    }
    static std::string ImageLog(const char* name, const std::string& text)
    {
        return std::string("image ") + name + " " + std::to_string(text.size());
    }
};

// --- The firmware file ---

// The layout read whole: versions by their rules, sizes in the base of their
// prefix, the flash headers apart from the images, and each image the
// section's text up to its end-of-file record.
TEST_F(TarvikFirmware, ReadsTheFileLayout)
{
    const FirmwareFile file;
    WriteFile(file.Bytes());
    Updater updater(MakeSource());
    unsigned char numerineHeader[78];
    unsigned char firmwareHeader[78];
    std::vector<unsigned char> numerineImage;
    std::vector<unsigned char> firmwareImage;
    ASSERT_TRUE(updater.ReadHexFile(numerineHeader, &numerineImage, firmwareHeader, &firmwareImage));
    EXPECT_DOUBLE_EQ(6.0627, updater.GetFirmwareVersion());
    EXPECT_DOUBLE_EQ(9.112, updater.GetNumerineVersion());
    EXPECT_EQ(500, updater.GetFirmwareSize());
    EXPECT_EQ(256, updater.GetNumerineSize());
    EXPECT_EQ(file.numerineHeader, std::string(numerineHeader, numerineHeader + 78));
    EXPECT_EQ(file.firmwareHeader, std::string(firmwareHeader, firmwareHeader + 78));
    EXPECT_EQ(file.numerineText, std::string(numerineImage.begin(), numerineImage.end()));
    EXPECT_EQ(file.firmwareText, std::string(firmwareImage.begin(), firmwareImage.end()));
}

// Header lines: a line without its key is read as its own number, a long
// line of the passed-over ones keeps its tail out of the header lines, a
// line is read to its 511th character, and
// sizes too large for the progress total give the largest total.
TEST_F(TarvikFirmware, ReadsTheHeaderLinesAsTheyCome)
{
    struct Case
    {
        const char* name;
        std::function<void(FirmwareFile&)> change;
        double firmwareVersion;
        double numerineVersion;
        int firmwareSize;
        int numerineSize;
        int total;
    };
    const Case cases[] = {
        {"keys missing",
         [](FirmwareFile& f)
         {
             f.firmwareLine = " 6.5 beta\r\n";
             f.numerineSizeLine = "about a hundred\n";
         },
         6.5, 9.112, 500, 0, 500},
        {"a long passed-over line",
         [](FirmwareFile& f)
         { f.passedOver = "Tarvik\n" + std::string(520, '=') + "FirmwareVersion: 1.0\n\n"; },
         6.0627, 9.112, 500, 256, 4 * 256 + 500},
        {"a long comment",
         [](FirmwareFile& f) { f.comments = "//" + std::string(600, '-') + "NumerineVersion: 01.01.01\n"; },
         6.0627, 9.112, 500, 256, 4 * 256 + 500},
        {"huge sizes",
         [](FirmwareFile& f)
         {
             f.firmwareSizeLine = "FirmwareOSSizeBytes: 0x7FFFFFFF\n";
             f.numerineSizeLine = "NumerineSizeBytes: 0x40000000\n";
         },
         6.0627, 9.112, INT_MAX, 0x40000000, INT_MAX},
        {"a decimal size", [](FirmwareFile& f) { f.firmwareSizeLine = "FirmwareOSSizeBytes:  1000\r\n"; },
         6.0627, 9.112, 1000, 256, 4 * 256 + 1000},
        // 511 characters end in "500"; the "99" after them is dropped.
        {"a line past 511 characters",
         [](FirmwareFile& f)
         { f.firmwareSizeLine = "FirmwareOSSizeBytes: " + std::string(487, ' ') + "500" + "99\n"; },
         6.0627, 9.112, 500, 256, 4 * 256 + 500},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FirmwareFile file;
        c.change(file);
        WriteFile(file.Bytes());
        Updater updater(MakeSource());
        unsigned char headers[2][78];
        std::vector<unsigned char> images[2];
        EXPECT_TRUE(updater.ReadHexFile(headers[0], &images[0], headers[1], &images[1]));
        EXPECT_DOUBLE_EQ(c.firmwareVersion, updater.GetFirmwareVersion());
        EXPECT_DOUBLE_EQ(c.numerineVersion, updater.GetNumerineVersion());
        EXPECT_EQ(c.firmwareSize, updater.GetFirmwareSize());
        EXPECT_EQ(c.numerineSize, updater.GetNumerineSize());
        EXPECT_EQ(c.total, updater.GetProgressTotal());
        EXPECT_EQ(file.firmwareText, std::string(images[1].begin(), images[1].end()));
    }
}

// A file that ends inside a flash header or before a section's end-of-file
// record is refused; a missing one is named in a box.
TEST_F(TarvikFirmware, RefusesTruncatedAndMissingFiles)
{
    const FirmwareFile whole;
    const std::string bytes = whole.Bytes();
    const std::size_t numerineStart = bytes.find(whole.numerineHeader);
    const std::size_t firmwareStart = bytes.find(whole.firmwareHeader);
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"inside the Numerine header", bytes.substr(0, numerineStart + 40)},
        {"before the Numerine record", bytes.substr(0, numerineStart + 78 + 50)},
        {"inside the firmware header", bytes.substr(0, firmwareStart + 77)},
        {"before the firmware record", bytes.substr(0, bytes.size() - 12)},
        {"in the firmware record's line", bytes.substr(0, bytes.size() - 3) + "\n"},
        {"the record without its line end", bytes.substr(0, bytes.size() - 1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteFile(c.bytes);
        Updater updater(MakeSource());
        unsigned char headers[2][78];
        std::vector<unsigned char> images[2];
        // A record that lost only its "\n" still ends the section.
        EXPECT_EQ(std::string(c.name) == "the record without its line end",
                  updater.ReadHexFile(headers[0], &images[0], headers[1], &images[1]));
    }

    std::filesystem::remove(std::filesystem::path(GTextUtils::ConvertWideToNarrow(SupportFolder())) /
                            kFileName);
    ScopedMessageBoxLog boxes;
    ZIVATarvikSource* tarvik = MakeSource();
    tarvik->SetDeviceNumber(1);
    ASSERT_TRUE(List().AddSource(tarvik->GetID()));
    std::int32_t code = 0;
    EXPECT_FALSE(Updater(tarvik).UpdateFirmware(&code));
    EXPECT_EQ(1, code);
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_NE(std::wstring::npos, boxes.Texts()[0].find(SupportFolder()));
    EXPECT_EQ(2, List().GetStatus(tarvik->GetID()).state);
}

// A file whose header names no section would send nothing and end as a
// success while the interface keeps its old firmware: header lines one line
// lower, versions that read as no number, an empty file and one of header
// lines alone are failed reads, reported as a failed update before anything
// is sent.
TEST_F(TarvikFirmware, AFileThatNamesNoSectionFailsBeforeAnythingIsSent)
{
    struct Case
    {
        const char* name;
        std::function<std::string()> bytes;
    };
    const Case cases[] = {
        {"header lines one line lower",
         []
         {
             FirmwareFile f;
             f.passedOver += "\n";
             return f.Bytes();
         }},
        {"versions that are no numbers",
         []
         {
             FirmwareFile f;
             f.firmwareLine = "FirmwareVersion: v6.0627\n";
             f.numerineLine = "NumerineVersion: 0\n";
             return f.Bytes();
         }},
        {"a version beyond the double range",
         []
         {
             FirmwareFile f;
             f.FirmwareOnly().firmwareLine = "FirmwareVersion: 1e400\n";
             return f.Bytes();
         }},
        {"an empty file", [] { return std::string(); }},
        {"header lines only",
         []
         {
             FirmwareFile f;
             return f.comments + f.passedOver + f.firmwareLine + f.numerineLine + f.firmwareSizeLine +
                    f.numerineSizeLine;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteFile(c.bytes());
        TarvikPeer peer({"good", "date=10.01.09", "space=501"});
        UpdateSource* source = Connect(peer);
        const std::size_t before = peer.Commands().size();
        EXPECT_EQ(1, Update(source));
        EXPECT_EQ(std::vector<std::string>(), From(peer, before));
        EXPECT_EQ(FinalText(1, *source), List().GetStatus(source->GetID()).statusText);
        EXPECT_TRUE(peer.Image("base").empty());
    }

    // A file with one section still reads.
    FirmwareFile firmwareOnly;
    firmwareOnly.FirmwareOnly();
    WriteFile(firmwareOnly.Bytes());
    Updater updater(MakeSource());
    unsigned char headers[2][78];
    std::vector<unsigned char> images[2];
    EXPECT_TRUE(updater.ReadHexFile(headers[0], &images[0], headers[1], &images[1]));
    EXPECT_EQ(firmwareOnly.firmwareText, std::string(images[1].begin(), images[1].end()));
}

// The read's progress counts the whole file, headers included, and ends at
// its size, the read's total.
TEST_F(TarvikFirmware, TheReadsProgressEndsAtTheFilesSize)
{
    FirmwareFile file;
    file.firmwareText = HexText(250, 0x33);
    file.firmwareSizeLine = "FirmwareOSSizeBytes: 11012\n";
    WriteFile(file.Bytes());
    TestTarvikSource* source = MakeSource();
    ASSERT_TRUE(List().AddSource(source->GetID()));
    Updater updater(source);
    unsigned char headers[2][78];
    std::vector<unsigned char> images[2];
    ASSERT_TRUE(updater.ReadHexFile(headers[0], &images[0], headers[1], &images[1]));
    const SFirmwareUpdateStatus entry = List().GetStatus(source->GetID());
    EXPECT_EQ(static_cast<int>(file.Bytes().size()), entry.total);
    EXPECT_EQ(entry.total, entry.progress);
}

// While reading, the bytes left are shown every hundredth line of an image,
// as the sending shows them: not at the 99 lines between.
TEST_F(TarvikFirmware, TheReadShowsWhatIsLeftEveryHundredLines)
{
    FirmwareFile file;
    file.FirmwareOnly().firmwareText = HexText(250, 0x33);
    file.firmwareSizeLine = "FirmwareOSSizeBytes: 11012\n";
    const std::string bytes = file.Bytes();
    WriteFile(bytes);
    Updater updater(MakeSource());
    unsigned char headers[2][78];
    std::vector<unsigned char> images[2];
    ASSERT_TRUE(updater.ReadHexFile(headers[0], &images[0], headers[1], &images[1]));
    // Each line of the text is 44 characters with its end.
    const std::size_t textStart = bytes.size() - file.firmwareText.size();
    const std::vector<std::wstring> wanted = {
        GFirmwareUpdater::MakeProgressText(static_cast<unsigned>(bytes.size() - textStart - 100 * 44)),
        GFirmwareUpdater::MakeProgressText(static_cast<unsigned>(bytes.size() - textStart - 200 * 44))};
    EXPECT_EQ(wanted, updater.mInfo);
}

// A file is refused, with a message that names it, when it is longer than
// any the interface can take (before a byte of it is read: a sparse file of
// 100 MB whose header says 500 bytes), or when an image is longer than its
// header line says or, without a size, than the interface can hold; an
// image of exactly its size reads. The update then sends nothing.
TEST_F(TarvikFirmware, AFileLargerThanItsHeaderOrTheInterfaceSaysIsRefused)
{
    const std::wstring tooLarge = Text(L"ZUZI_FIRMWARE_FILE_TOO_LARGE", L"ZUZI_FIRMWARE_FILE_TOO_LARGE_SUB",
                                       SupportFolder() + GTextUtils::ConvertNarrowToWide(kFileName));
    const int overInterface =
        static_cast<int>(GFirmwareUpdaterTarvik::kLargestImageBytes / 44) + 1;
    struct Case
    {
        const char* name;
        std::function<void(FirmwareFile&)> change;
        std::uintmax_t sparseSize;
        bool read;
    };
    const Case cases[] = {
        {"the firmware as long as its size line says",
         [](FirmwareFile& f) { f.firmwareSizeLine = "FirmwareOSSizeBytes: 188\n"; }, 0, true},
        {"the firmware a byte longer", [](FirmwareFile& f) { f.firmwareSizeLine = "FirmwareOSSizeBytes: 187\n"; },
         0, false},
        {"the Numerine program longer", [](FirmwareFile& f) { f.numerineSizeLine = "NumerineSizeBytes: 100\n"; },
         0, false},
        {"no size, longer than the interface holds",
         [&](FirmwareFile& f)
         {
             f.FirmwareOnly().firmwareSizeLine = "FirmwareOSSizeBytes: none\n";
             f.firmwareText = HexText(overInterface, 0x44);
         },
         0, false},
        {"100 MB of a file whose header says 500 bytes", [](FirmwareFile&) {}, std::uintmax_t{100} << 20, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FirmwareFile file;
        c.change(file);
        WriteFile(file.Bytes());
        const auto path = std::filesystem::path(GTextUtils::ConvertWideToNarrow(SupportFolder())) / kFileName;
        if (c.sparseSize)
            std::filesystem::resize_file(path, c.sparseSize);
        {
            ScopedMessageBoxLog boxes;
            Updater updater(MakeSource());
            unsigned char headers[2][78];
            std::vector<unsigned char> images[2];
            EXPECT_EQ(c.read, updater.ReadHexFile(headers[0], &images[0], headers[1], &images[1]));
            EXPECT_EQ(c.read ? std::vector<std::wstring>() : std::vector<std::wstring>{tooLarge}, boxes.Texts());
            if (c.read)
            {
                EXPECT_EQ(file.firmwareText, std::string(images[1].begin(), images[1].end()));
                continue;
            }
        }
        ScopedMessageBoxLog boxes;
        TarvikPeer peer({"good", "date=10.01.09", "space=5000"});
        UpdateSource* source = Connect(peer);
        const std::size_t before = peer.Commands().size();
        EXPECT_EQ(1, Update(source));
        EXPECT_EQ(std::vector<std::string>(), From(peer, before));
        EXPECT_EQ(FinalText(1, *source), List().GetStatus(source->GetID()).statusText);
        peer.End();
    }
}

TEST(TarvikFirmwareRules, NumerineDatesAndFlashHeaders)
{
    const std::pair<const char*, double> dates[] = {
        {"11.20.09", 9.112}, {"12.31.99", 99.1231}, {"01.02.03", 3.0102}, {"1.2.03", 0.0}, {"11.20.0", 0.0},
        {"", 0.0},           {"ab.cd.ef", 0.0},
    };
    for (const auto& [text, value] : dates)
        EXPECT_DOUBLE_EQ(value, GFirmwareUpdaterTarvik::ParseNumerineDate(text)) << text;

    struct Header
    {
        const char* name;
        std::string bytes;
        bool valid;
    };
    std::string noVersion = FlashHeader(10);
    noVersion[10] = 0x02;
    std::string wrongFamily = FlashHeader(10);
    wrongFamily[48] = 0x43;
    const Header headers[] = {
        {"0x29", FlashHeader(10, 0x29), true},  {"0x23", FlashHeader(10, 0x23), true},
        {"0x24", FlashHeader(10, 0x24), false}, {"**TIFX**", FlashHeader(10, 0x29, "**TIFX**"), false},
        {"byte 10", noVersion, false},          {"byte 48", wrongFamily, false},
    };
    for (const Header& header : headers)
        EXPECT_EQ(header.valid, GFirmwareUpdaterTarvik::IsValidFlashHeader(
                                    reinterpret_cast<const unsigned char*>(header.bytes.data())))
            << header.name;
}

// --- The loader dialogue ---

// An interface whose Numerine program is older than the file's, with room
// for it: the program goes first, then after the reset into the loader the
// firmware; the interface keeps both images as the file has them.
TEST_F(TarvikFirmware, SendsTheNumerineProgramThenTheFirmware)
{
    const FirmwareFile file;
    WriteFile(file.Bytes());
    TarvikPeer peer({"good", "date=10.01.09", "space=501"});
    UpdateSource* source = Connect(peer);
    const std::size_t before = peer.Commands().size();
    const auto start = Clock::now();
    EXPECT_EQ(0, Update(source));
    EXPECT_GE(Clock::now() - start, std::chrono::seconds(6));

    const std::vector<std::string> logged = From(peer, before);
    EXPECT_TRUE(InOrder(logged, {"s", "s", "s{102,-1}", "s{201,955,3,2}", "s{201,1,0,0,83.1}",
                                 "; TARVIK USER IMAGE " + std::to_string(file.numerineText.size()),
                                 ImageLog("user", file.numerineText), "RESET", ";", "; TARVIK BASE CODE",
                                 ImageLog("base", file.firmwareText), "s{7}"}));
    EXPECT_EQ(file.numerineText, peer.Image("user"));
    EXPECT_EQ(file.firmwareText, peer.Image("base"));
    const SFirmwareUpdateStatus entry = List().GetStatus(source->GetID());
    EXPECT_EQ(1, entry.state);
    EXPECT_EQ(Text(L"ZUZI_FIRMWAREUPDATER_SUCCESS", L"ZUZI_FIRMWAREUPDATER_SUCCESS_SUB",
                   source->GetSourceDescription(false)),
              entry.statusText);
    EXPECT_EQ(static_cast<int>(4 * file.numerineText.size() + file.firmwareText.size()), entry.total);
    // The interface runs its new firmware: too old for live readouts no more.
    EXPECT_DOUBLE_EQ(6.0627, source->GetFirmwareVersion());
    EXPECT_FALSE(source->NeedsFirmwareUpdate());
}

// The simulated interface as it comes (no option of its memory) has room
// for a Numerine program, as an interface with its memory free has: an
// update of its program is sent, not refused for want of room.
TEST_F(TarvikFirmware, AnInterfaceWithItsMemoryFreeHasRoomForTheProgram)
{
    TarvikPeer peer({"good"});
    UpdateSource* source = Connect(peer);
    source->MarkUpdating(true);
    Updater updater(source);
    EXPECT_GT(updater.GetNumerineSpace(), 750000 / 2) << "room for a program of the largest size read";
    source->MarkUpdating(false);
}

// What the interface and the file say decides what is sent: an equal
// Numerine date or a file without a Numerine section sends only the
// firmware (a file without one does not even ask for the date); too little
// room fails the Numerine part alone; failing headers of both fail the
// update as a firmware failure, and so does a banner the loader refuses.
TEST_F(TarvikFirmware, SendsWhatTheInterfaceNeeds)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> peer;
        std::function<void(FirmwareFile&)> change;
        int code;
        bool dateAsked;
        bool userImage;
        bool baseImage;
        // The header's Numerine size counts while a transfer was meant; 0
        // for no image sent, where the reading's total (the file's size)
        // stays.
        int total;
    };
    const Case cases[] = {
        {"equal date",
         {"good", "date=11.20.09", "space=5000"},
         [](FirmwareFile&) {},
         0,
         true,
         false,
         true,
         188},
        {"no Numerine section",
         {"good", "date=10.01.09", "space=5000"},
         [](FirmwareFile& f) { f.FirmwareOnly(); },
         0,
         false,
         false,
         true,
         188},
        {"too little room",
         {"good", "date=10.01.09", "space=500"},
         [](FirmwareFile&) {},
         2,
         true,
         false,
         true,
         4 * 256 + 188},
        {"both headers fail",
         {"good", "date=10.01.09", "space=5000"},
         [](FirmwareFile& f)
         {
             f.numerineHeader = FlashHeader(1000, 0x24);
             f.firmwareHeader = FlashHeader(2000, 0x29, "**TIFX**");
         },
         1,
         true,
         false,
         false,
         0},
        {"banner refused",
         {"badbanner"},
         [](FirmwareFile& f) { f.FirmwareOnly(); },
         1,
         false,
         false,
         false,
         188},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FirmwareFile file;
        c.change(file);
        WriteFile(file.Bytes());
        TarvikPeer peer(c.peer);
        UpdateSource* source = Connect(peer);
        const std::size_t before = peer.Commands().size();
        EXPECT_EQ(c.code, Update(source));
        const std::vector<std::string> logged = From(peer, before);
        EXPECT_EQ(c.dateAsked, Has(logged, "s{201,955,3,2}"));
        EXPECT_EQ(c.userImage, Has(logged, ImageLog("user", file.numerineText)));
        EXPECT_EQ(c.baseImage, Has(logged, ImageLog("base", file.firmwareText)));
        EXPECT_EQ(c.baseImage ? file.firmwareText : std::string(), peer.Image("base"));
        const SFirmwareUpdateStatus entry = List().GetStatus(source->GetID());
        EXPECT_EQ(c.code == 0 ? 1 : 2, entry.state);
        EXPECT_EQ(FinalText(c.code, *source), entry.statusText);
        ASSERT_EQ(188u, file.firmwareText.size());
        EXPECT_EQ(c.total != 0 ? c.total : static_cast<int>(file.Bytes().size()), entry.total);
        peer.End();
    }
}

// An answer to the date query that is cut short gives no date: the Numerine
// program is sent. The interface that ends after the last line of an image
// (restarting) does not fail the update.
TEST_F(TarvikFirmware, AShortDateSendsTheProgramAndTheLastLineNeedsNoAnswer)
{
    FirmwareFile file;
    file.firmwareLine = "FirmwareVersion: 0\n";
    file.numerineLine = "NumerineVersion: 01.01.05\n";
    file.firmwareHeader.clear();
    file.firmwareText.clear();
    WriteFile(file.Bytes());
    // Seven characters: read as eight, "12.31.9" would be a date newer than
    // the file's.
    TarvikPeer peer({"hanguplast", "date=12.31.9", "space=5000"});
    UpdateSource* source = Connect(peer);
    EXPECT_EQ(0, Update(source));
    EXPECT_EQ(file.numerineText, peer.Image("user"));
    EXPECT_EQ(1, List().GetStatus(source->GetID()).state);
}

// A serial interface starts its new firmware slowly: the connection is
// tested each second until it answers (here at the third test).
TEST_F(TarvikFirmware, ASerialInterfaceIsWaitedForAfterTheFirmware)
{
    FirmwareFile file;
    WriteFile(file.FirmwareOnly().Bytes());
    TarvikPeer peer({"thirdstatus"});
    UpdateSource* source = Connect(peer);
    const auto start = Clock::now();
    EXPECT_EQ(0, Update(source));
    EXPECT_GE(Clock::now() - start, std::chrono::seconds(2));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
    const std::vector<std::string> logged = peer.Commands();
    const auto image = std::find(logged.begin(), logged.end(), ImageLog("base", file.firmwareText));
    ASSERT_NE(logged.end(), image);
    EXPECT_EQ(3, std::count(image, logged.end(), std::string("s{7}")));
}

// --- The worker ---

// Two interfaces updated at once, each by its own worker: the serial one
// hangs up on the reset and fails, the USB one is updated. Both get their
// end (312), which ends the worker and gives the device back to the main
// thread; only the failed one is removed (267); the queue flows again.
TEST_F(TarvikFirmware, EachInterfaceHasItsWorkerAndOnlyTheFailedOneIsRemoved)
{
    FirmwareFile file;
    WriteFile(file.FirmwareOnly().Bytes());
    TarvikPeer serialPeer({"hangupreset"});
    TarvikPeer usbPeer(Kit(), {"good"});
    UpdateSource* serial = Connect(serialPeer);
    UpdateSource* usb = Connect(usbPeer);
    GMessenger::sDeliveryEnabled = false;
    ASSERT_TRUE(serial->StartFirmwareUpdate());
    ASSERT_TRUE(usb->StartFirmwareUpdate());
    EXPECT_TRUE(serial->IsUpdatingFirmware());
    EXPECT_TRUE(usb->IsUpdatingFirmware());

    // The workers post while the test looks: the queue is read under its mutex.
    const auto queued = [&]
    {
        std::vector<SPendingMessage> copy;
        if (!GQZTThread::OSTryLockMutex(GMessenger::sMessagingMutex, 1000))
            return copy;
        copy.assign(GMessenger::sPendingMessages.begin(), GMessenger::sPendingMessages.end());
        GQZTThread::OSReleaseMutex(GMessenger::sMessagingMutex);
        return copy;
    };
    const auto ended = [&](int id)
    {
        for (const SPendingMessage& record : queued())
            if (record.message == 312 && record.target == id)
                return true;
        return false;
    };
    const auto removedIDs = [&]
    {
        std::vector<int> ids;
        for (const SPendingMessage& record : queued())
            if (record.message == 267 && record.data)
                ids.push_back(*static_cast<const int*>(record.data));
        return ids;
    };
    // The failed worker posts its removal just after its end.
    for (int round = 0;
         round < 3000 && !(ended(serial->GetID()) && ended(usb->GetID()) && !removedIDs().empty()); ++round)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(ended(serial->GetID()) && ended(usb->GetID()));
    const std::vector<int> removed = removedIDs();
    EXPECT_EQ(std::vector<int>{serial->GetID()}, removed);
    EXPECT_EQ(2, List().GetStatus(serial->GetID()).state);
    EXPECT_EQ(1, List().GetStatus(usb->GetID()).state);
    EXPECT_EQ(file.firmwareText, usbPeer.Image("base"));
    EXPECT_TRUE(GMessenger::sDeliveryEnabled);

    // The controller double lists the sources without owning them: they
    // stay, and the ends alone are delivered.
    GMessenger::ClearPendingMessagesByMatchingID(267);
    GMessenger::DeliverAllPendingMessages();
    for (UpdateSource* source : {serial, usb})
    {
        EXPECT_FALSE(source->IsUpdatingFirmware());
        EXPECT_FALSE(source->HasFirmwareUpdaterThread());
    }
    // The main thread has the device again: it can talk to the interface.
    EXPECT_EQ(0, usb->DUDTestConnection());
}

// The update stopped while the image goes out: the next line is not sent
// and the update fails.
TEST_F(TarvikFirmware, AStoppedUpdateEndsAtTheNextLine)
{
    FirmwareFile file;
    file.FirmwareOnly().firmwareText = HexText(60, 0x33);
    file.firmwareSizeLine = "FirmwareOSSizeBytes: 2652\n";
    WriteFile(file.Bytes());
    TarvikPeer peer(Kit(), {"good"});
    UpdateSource* source = Connect(peer);
    GMessenger::sDeliveryEnabled = false;
    ASSERT_TRUE(source->StartFirmwareUpdate());
    ASSERT_TRUE(peer.WaitForCommands(1));
    bool sending = false;
    for (int round = 0; round < 2000 && !sending; ++round)
    {
        sending = Has(peer.Commands(), "; TARVIK BASE CODE");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(sending);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto stop = Clock::now();
    source->EndFirmwareUpdate();
    EXPECT_LT(Clock::now() - stop, std::chrono::seconds(1));
    EXPECT_FALSE(source->IsUpdatingFirmware());
    EXPECT_TRUE(peer.Image("base").empty());
    const SFirmwareUpdateStatus entry = List().GetStatus(source->GetID());
    EXPECT_EQ(2, entry.state);
    EXPECT_EQ(Text(L"ZUZI_FIRMWAREUPDATER_FAILED", L"ZUZI_FIRMWAREUPDATER_FAILED_SUB",
                   source->GetSourceDescription(false)),
              entry.statusText);
    EXPECT_TRUE(GMessenger::IsMessagePending(267));
    EXPECT_TRUE(GMessenger::sDeliveryEnabled);
}

// --- The exchange, against a loader that answers at once ---

// A transport whose device answers as the test says to each write, and
// counts the reads.
class LoaderTransport : public FakeTransport
{
public:
    using FakeTransport::FakeTransport;
    std::function<void(const std::string&)> mOnWrite;
    int mReads = 0;

protected:
    int OSWrite(const unsigned char* bytes, int* length) override
    {
        const int result = FakeTransport::OSWrite(bytes, length);
        if (mOnWrite)
            mOnWrite(std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(*length)));
        return result;
    }
    int OSRead(unsigned char* buffer, int* length, int maximum) override
    {
        ++mReads;
        return FakeTransport::OSRead(buffer, length, maximum);
    }
};

class LoaderSource : public UpdateSource
{
public:
    LoaderSource(GStdObject* parent, FakeDevice& device) : UpdateSource(parent), mDevice(device) {}
    int InitDevice(const GPortRef* portRef) override
    {
        if (!mDeviceIO)
            mDeviceIO = new LoaderTransport(this, portRef, mDevice, 50);
        return 0;
    }
    LoaderTransport& Transport() { return *static_cast<LoaderTransport*>(mDeviceIO); }

private:
    FakeDevice& mDevice;
};

// The device outlives the brain, which deletes its source.
struct LoaderDevice
{
    FakeDevice mDevice;
};

class TarvikLoader : protected LoaderDevice, public TarvikFirmware
{
protected:
    ~TarvikLoader() override { mSource->Transport().mOnWrite = nullptr; }
    TarvikLoader()
    {
        mSource = new LoaderSource(Brain().GetSourceServer(), mDevice);
        Brain().GetSourceServer()->AddSource(mSource);
        const GPortRef port(GPortRef::kUSB, L"1-1", L"1-1");
        mSource->SetPortRef(port);
        mSource->InitDevice(&port);
        mSource->OpenDevice(&port);
        mSource->SetDeviceNumber(1);
        mSource->MarkUpdating(true);
        EXPECT_TRUE(List().AddSource(mSource->GetID()));
    }
    LoaderSource* mSource = nullptr;
};

// Each line is written by itself and answered before the next; the info
// text tells the bytes remaining at lines 0, 100, 200; the progress counts
// a Numerine byte four times.
TEST_F(TarvikLoader, SendsAnImageLineByLineWithItsProgress)
{
    const std::string text = HexText(230, 0x44);
    const std::vector<unsigned char> image(text.begin(), text.end());
    const std::size_t line = 44;
    for (const bool firmware : {true, false})
    {
        SCOPED_TRACE(firmware ? "firmware" : "Numerine");
        const int weight = firmware ? 1 : 4;
        Updater updater(mSource);
        mDevice.written.clear();
        std::vector<std::wstring> infos;
        std::vector<int> progress;
        int writes = 0;
        mSource->Transport().mOnWrite = [&](const std::string& bytes)
        {
            ++writes;
            mDevice.incoming += bytes.compare(0, 2, "; ") == 0 ? "; OK\r\n" : "+\r\n";
            const SFirmwareUpdateStatus entry = List().GetStatus(mSource->GetID());
            if (infos.empty() || infos.back() != entry.infoText)
            {
                infos.push_back(entry.infoText);
                progress.push_back(entry.progress);
            }
        };
        ASSERT_TRUE(updater.SendImage(firmware, image));
        EXPECT_EQ(232, writes);
        const std::string banner =
            firmware ? "; TARVIK BASE CODE\n" : "; TARVIK USER IMAGE " + std::to_string(text.size()) + "\n";
        EXPECT_EQ(banner + text, mDevice.written);
        const std::size_t size = text.size();
        const std::vector<std::wstring> expected = {
            GFirmwareUpdater::MakeProgressText(static_cast<unsigned>(size)),
            GFirmwareUpdater::MakeProgressText(static_cast<unsigned>(size - line)),
            GFirmwareUpdater::MakeProgressText(static_cast<unsigned>(size - 101 * line)),
            GFirmwareUpdater::MakeProgressText(static_cast<unsigned>(size - 201 * line)),
        };
        EXPECT_EQ(expected, infos);
        ASSERT_EQ(4u, progress.size());
        EXPECT_EQ(static_cast<int>(201 * line) * weight, progress[3]);
        const SFirmwareUpdateStatus entry = List().GetStatus(mSource->GetID());
        EXPECT_EQ(static_cast<int>(size) * weight, entry.total);
        mDevice.incoming.clear();
    }
}

// Banners and the reset need the loader's own "; OK": an echo before it is
// passed over, anything else is no answer. The queries end on their first
// bytes, or on the count; a poll never reads more than its buffer holds.
TEST_F(TarvikLoader, WaitsForTheAnswerThatCounts)
{
    struct Case
    {
        const char* name;
        std::string command;
        const char* expected;
        int count;
        std::string answer;
        bool done;
        std::size_t kept;
    };
    const std::string many(2000, '7');
    const Case cases[] = {
        {"acknowledged", "; TARVIK BASE CODE\n", "; OK\r\n", 0, "; OK\r\n", true, 6},
        {"echo, then acknowledged", "; TARVIK BASE CODE\n", "; OK\r\n", 0, "; TARVIK BASE CODE\r\n; OK\r\n",
         true, 26},
        {"an error", "; TARVIK BASE CODE\n", "; OK\r\n", 0, "; ERROR 7\r\n", false, 11},
        {"a normal reply", "\n; ResetALL ResetAll ResetAll ResetAll \n", "; OK\r\n", 0, "{ 6.05, 42 }", false,
         12},
        {"the date's first bytes", "s{201,955,3,2}\r", "DATE:mm.dd.yy", 0, "DA", true, 2},
        {"more than a poll reads", "s{201,1,0,0,83.1}\r", nullptr, 117, many, true, 512},
        {"too few bytes", "s{201,1,0,0,83.1}\r", nullptr, 117, "{ 83.1, 9 }", false, 11},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mDevice.incoming.clear();
        mSource->Transport().mOnWrite = [&](const std::string& bytes)
        {
            if (bytes == c.command)
                mDevice.incoming += c.answer;
        };
        Updater updater(mSource);
        std::string answer;
        int count = c.count;
        EXPECT_EQ(c.done, updater.SendCommandAndWait(c.command, c.expected, &answer, &count, 1, false));
        EXPECT_EQ(c.kept, answer.size());
        EXPECT_EQ(static_cast<int>(c.kept), count);
        EXPECT_EQ(c.answer.substr(0, c.kept), answer);
    }
}

// The waits are counted in polls of the read time-out and the pause: a
// reset that is never answered sends 176 keep-alives in 30 s, and a line
// that never comes is read for 297 times in 30 s.
TEST_F(TarvikLoader, PollsForTheirTimeOuts)
{
    Updater updater(mSource);
    std::string answer;
    int count = 0;
    const std::string reset = "\n; ResetALL ResetAll ResetAll ResetAll \n";
    EXPECT_FALSE(updater.SendCommandAndWait(reset, "; OK\r\n", &answer, &count, 30, true));
    EXPECT_EQ(0, count);
    std::string keepAlives;
    for (int i = 0; i < 176; ++i)
        keepAlives += ";\n";
    EXPECT_EQ(reset + keepAlives, mDevice.written);

    mSource->Transport().mReads = 0;
    std::string line;
    EXPECT_FALSE(updater.ReadReplyLine(30, &line));
    EXPECT_EQ(297, mSource->Transport().mReads);
    mDevice.incoming = "+\r\n";
    EXPECT_TRUE(updater.ReadReplyLine(30, &line));
    EXPECT_EQ("+\r\n", line);
}
} // namespace
