// The headers of runs that interfaces log on their own, as both families
// give them back: any number may come as the archive's version (a device
// another program has written to, or a damaged memory), and any text as a
// Brightwing sensor's control headers. Oracles: the version check answers
// for exactly the one version it reads and reads no byte it does not own;
// headers and archives that were read, written and read again write the
// same text, so no column setting or header ID changes by being kept on the
// interface.
// Input: a first byte that picks the road (even: the Brightwing's control
// headers, the rest being their text; odd: the Tarvik's archive, the next 8
// bytes its version as a double, the rest UTF-16 code units, 0 ending a
// column).
#include "FuzzSupport.h"
#include "GTextUtils.h"
#include "SRemoteControlHeader.h"
#include "ZIVABrain.h"
#include "ZIVABrightwingSource.h"
#include "ZIVARemoteColumnInfo.h"
#include "ZIVATarvikSource.h"

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const double kValidVersion = 1.1;

std::wstring Write(const std::vector<SRemoteControlHeader>& headers)
{
    std::wostringstream stream;
    ZIVABrightwingSource::WriteControlHeadersToStream(stream, headers);
    return stream.str();
}

std::vector<SRemoteControlHeader> Read(const std::wstring& text)
{
    std::wistringstream stream(text);
    std::vector<SRemoteControlHeader> headers;
    ZIVABrightwingSource::ReadControlHeadersFromStream(stream, &headers);
    return headers;
}

void CheckBrightwingHeaders(const std::uint8_t* data, std::size_t size)
{
    const std::wstring text =
        GTextUtils::ConvertNarrowToWide(std::string(reinterpret_cast<const char*>(data), size));
    const std::vector<SRemoteControlHeader> headers = Read(text);
    // The first line is the version: any other than the one the reader
    // knows gives no headers at all.
    std::wistringstream lines(text);
    std::wstring first;
    GTextUtils::OSGetLine(lines, first);
    const double version = GTextUtils::ConvertStringToNumber(first);
    FUZZ_CHECK(ZIVABrain::IsRemoteVersionValid(version) == (version == kValidVersion),
               "version " + std::to_string(version) + " answered wrongly");
    if (version != kValidVersion)
    {
        FUZZ_CHECK(headers.empty(), std::to_string(headers.size()) + " headers read under version " +
                                        std::to_string(version));
        return;
    }
    const std::wstring written = Write(headers);
    const std::vector<SRemoteControlHeader> again = Read(written);
    FUZZ_CHECK(again.size() == headers.size(),
               "headers " + std::to_string(headers.size()) + " read back as " + std::to_string(again.size()));
    for (std::size_t i = 0; i < headers.size(); ++i)
        FUZZ_CHECK(again[i].headerID == headers[i].headerID,
                   "header ID " + std::to_string(headers[i].headerID) + " read back as " +
                       std::to_string(again[i].headerID));
    const std::wstring second = Write(again);
    FUZZ_CHECK(second == written, "written twice differs: " + Fuzz::ShowDifference(written, second));
}

void CheckTarvikArchive(const std::uint8_t* data, std::size_t size)
{
    if (size < sizeof(double))
        return;
    double version = 0;
    std::memcpy(&version, data, sizeof version);
    std::vector<double> values{version};
    for (std::size_t i = sizeof version; i + 1 < size; i += 2)
        values.push_back(static_cast<double>(data[i] | (data[i + 1] << 8)));

    FUZZ_CHECK(ZIVABrain::IsRemoteVersionValid(version) == (version == kValidVersion),
               "version " + std::to_string(version) + " answered wrongly");
    std::vector<ZIVARemoteColumnInfo> columns;
    const int result = ZIVATarvikSource::ReadRemoteColumnArchive(values, columns);
    if (version != kValidVersion)
    {
        FUZZ_CHECK(result != 0 && columns.empty(),
                   "an archive of version " + std::to_string(version) + " was read");
        return;
    }
    if (result != 0)
        return;
    const std::vector<double> archived = ZIVATarvikSource::MakeRemoteColumnArchive(columns);
    std::vector<ZIVARemoteColumnInfo> again;
    FUZZ_CHECK(ZIVATarvikSource::ReadRemoteColumnArchive(archived, again) == 0,
               "an archive made does not read");
    FUZZ_CHECK(again.size() == columns.size(),
               "columns " + std::to_string(columns.size()) + " read back as " + std::to_string(again.size()));
    for (std::size_t i = 0; i < columns.size(); ++i)
        FUZZ_CHECK(again[i].displayInterval == columns[i].displayInterval,
                   "display interval " + std::to_string(columns[i].displayInterval) + " read back as " +
                       std::to_string(again[i].displayInterval));
    FUZZ_CHECK(ZIVATarvikSource::MakeRemoteColumnArchive(again) == archived, "archived twice differs");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] % 2 == 0)
        CheckBrightwingHeaders(data + 1, size - 1);
    else
        CheckTarvikArchive(data + 1, size - 1);
    return 0;
}
