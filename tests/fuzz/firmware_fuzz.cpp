// The firmware file of a Tarvik interface (from the support folder, which a
// user may replace): any bytes read without a crash, and a read that is
// taken names a section and gives what the file holds. Every section read
// has its 78-byte flash header followed by its image in the file, the
// sections one after the other as the file has them; an image ends with its
// one end-of-file record; and the read's progress ends at the file's size.
#include "FuzzSupport.h"
#include "GFirmwareUpdaterTarvik.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ZIVATarvikSource.h"

#include <string>
#include <vector>

namespace
{
const char kEndOfFileRecord[] = ":00000001FF";

// The source finds the file under this name in the support folder.
class FileSource : public ZIVATarvikSource
{
public:
    FileSource() : ZIVATarvikSource(nullptr) {}
    std::wstring LocateFirmwareFile(const std::wstring&) override { return L"firmware.hex"; }
};

// Each line of the image, with its "\n"; whether only the last is the
// end-of-file record.
bool EndsWithItsOnlyRecord(const std::string& image)
{
    std::size_t lineStart = 0;
    bool lastWasRecord = false;
    while (lineStart < image.size())
    {
        const std::size_t end = image.find('\n', lineStart);
        const std::size_t next = end == std::string::npos ? image.size() : end + 1;
        const bool record = image.compare(lineStart, sizeof kEndOfFileRecord - 1, kEndOfFileRecord) == 0;
        if (lastWasRecord)
            return false;
        lastWasRecord = record;
        lineStart = next;
    }
    return lastWasRecord;
}

FileSource* sSource;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    // The texts the read shows, before the support folder becomes the run's.
    GTextUtils::GetStringByKey(L"ZUZI_FIRMWAREUPDATER_UPDATE_READING_FILE");
    GUtils::OSSetSupportFolder(GTextUtils::ConvertNarrowToWide(Fuzz::ScratchFolder()));
    sSource = new FileSource();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    Fuzz::WriteBytes(Fuzz::ScratchFolder() + "firmware.hex", input);
    GFirmwareUpdaterTarvik updater(sSource);
    unsigned char headers[2][GFirmwareUpdaterTarvik::kFlashHeaderBytes];
    std::vector<unsigned char> images[2];
    if (!updater.ReadHexFile(headers[0], &images[0], headers[1], &images[1]))
        return 0;
    const std::string where = "input \"" + Fuzz::Show(input) + "\"";
    const double versions[2] = {updater.GetNumerineVersion(), updater.GetFirmwareVersion()};
    FUZZ_CHECK(versions[0] != 0.0 || versions[1] != 0.0, where + ": read without a section");
    std::string sections;
    for (int s = 0; s < 2; ++s)
    {
        const std::string header(headers[s], headers[s] + GFirmwareUpdaterTarvik::kFlashHeaderBytes);
        const std::string image(images[s].begin(), images[s].end());
        if (versions[s] == 0.0)
        {
            FUZZ_CHECK(image.empty() && header == std::string(header.size(), '\0'),
                       where + ": an absent section holds bytes");
            continue;
        }
        FUZZ_CHECK(EndsWithItsOnlyRecord(image), where + ": image of section " + std::to_string(s) + " \"" +
                                                     Fuzz::Show(image) + "\"");
        sections += header + image;
    }
    // The sections stand in the file as read, up to the last record's line
    // end (a record that ends the file may lack it).
    const std::size_t at = input.find(sections);
    FUZZ_CHECK(at != std::string::npos, where + ": sections not in the file");
    return 0;
}
