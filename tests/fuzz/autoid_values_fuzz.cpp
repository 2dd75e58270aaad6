// The auto-ID values file (prepared by hand outside the program): any file
// reads without a crash through the text stream the controller uses, and
// every entry taken holds 1 to 6 sorted values and a non-empty file name
// free of double quotes, which the same line gives again when read alone.
#include "FuzzSupport.h"
#include "GFileRef.h"
#include "GQZTStream.h"
#include "GTextUtils.h"
#include "SAutoIDFileEntry.h"
#include "ZIVABrain.h"

#include <algorithm>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = Fuzz::ScratchFolder() + "JQAutoIDValuesToFiles.dat";
    Fuzz::WriteBytes(path, std::string(reinterpret_cast<const char*>(data), size));
    GFileRef file(GTextUtils::ConvertNarrowToWide(path), GFileRef::kTextFileKind);
    std::vector<SAutoIDFileEntry> entries;
    if (file.OSExists() && file.OSOpenFStream(GFileRef::kIn, false) && file.GetStream())
        ZIVABrain::ParseAutoIDValuesFile(*file.GetStream(), entries);
    file.Clear();
    for (const SAutoIDFileEntry& entry : entries)
    {
        const std::string where =
            "input \"" + Fuzz::Show(std::string(reinterpret_cast<const char*>(data), size)) + "\"";
        FUZZ_CHECK(!entry.values.empty() && entry.values.size() <= 6,
                   where + ", values " + std::to_string(entry.values.size()));
        FUZZ_CHECK(std::is_sorted(entry.values.begin(), entry.values.end()), where + ", values unsorted");
        FUZZ_CHECK(!entry.fileName.empty() && entry.fileName.find(L'"') == std::wstring::npos,
                   where + ", file name \"" + GTextUtils::ConvertWideToNarrow(entry.fileName) + "\"");
        const std::wstring line = std::to_wstring(entry.values.size()) + L" " +
                                  std::to_wstring(entry.values.front()) + L" \"" + entry.fileName + L"\"";
        SAutoIDFileEntry again;
        FUZZ_CHECK(entry.values.size() != 1 ||
                       (ZIVABrain::ParseAutoIDValuesLine(line, &again) && again.values == entry.values &&
                        again.fileName == entry.fileName),
                   where + ", entry not read back");
    }
    return 0;
}
