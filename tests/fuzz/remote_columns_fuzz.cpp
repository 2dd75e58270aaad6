// The archive of remote column names that a Tarvik interface keeps in its
// special data list (any values may come back from an interface another
// program has written to): the values are read without a crash, and what
// was read, archived and read again archives to the same values, so no
// column's text or setting is changed by being kept on the interface.
// Input: each pair of bytes a UTF-16 code unit (0 ends a column), after a
// first byte that picks the archive's version (the valid one when even).
#include "FuzzSupport.h"
#include "GTextUtils.h"
#include "ZIVARemoteColumnInfo.h"
#include "ZIVATarvikSource.h"

#include <string>
#include <vector>

namespace
{
std::string Show(const std::vector<double>& values)
{
    std::string text;
    for (std::size_t i = 0; i < values.size() && i < 400; ++i)
        text += (i ? "," : "") + std::to_string(values[i]);
    return text;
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
    std::vector<double> values;
    values.push_back(data[0] % 2 == 0 ? 1.1 : data[0] / 16.0);
    for (std::size_t i = 1; i + 1 < size; i += 2)
        values.push_back(static_cast<double>(data[i] | (data[i + 1] << 8)));
    // An odd byte at the end: a value no code unit has.
    if (size % 2 == 0)
        values.push_back(data[size - 1] == 0 ? 0.5 : -static_cast<double>(data[size - 1]));

    std::vector<ZIVARemoteColumnInfo> columns;
    if (ZIVATarvikSource::ReadRemoteColumnArchive(values, columns) != 0)
    {
        FUZZ_CHECK(columns.empty(), "a refused archive left columns: " + Show(values));
        return 0;
    }
    const std::vector<double> archived = ZIVATarvikSource::MakeRemoteColumnArchive(columns);
    std::vector<ZIVARemoteColumnInfo> again;
    FUZZ_CHECK(ZIVATarvikSource::ReadRemoteColumnArchive(archived, again) == 0,
               "an archive made does not read: " + Show(archived));
    FUZZ_CHECK(again.size() == columns.size(), "columns " + std::to_string(columns.size()) + " read back as " +
                                                   std::to_string(again.size()));
    const std::vector<double> second = ZIVATarvikSource::MakeRemoteColumnArchive(again);
    FUZZ_CHECK(second == archived, "archived twice differs\ninput: " + Show(values) + "\nfirst: " +
                                       Show(archived) + "\nsecond: " + Show(second));
    // Names as read: a column name is kept whole unless it held a line break.
    for (std::size_t i = 0; i < columns.size(); ++i)
        FUZZ_CHECK(columns[i].name.find_first_of(L"\r\n") != std::wstring::npos || again[i].name == columns[i].name,
                   "name \"" + Fuzz::Show(columns[i].name) + "\" read back as \"" + Fuzz::Show(again[i].name) +
                       "\"");
    return 0;
}
