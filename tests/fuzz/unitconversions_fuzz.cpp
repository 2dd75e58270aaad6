// The unit-conversion table (UnitConversions.xml of the support folder,
// which an installation or an administrator may change): any bytes read as
// the table without a crash, a hang or a leak; what was read keeps the
// table's rules (each group's two name lists of one length, each conversion
// with its parsed equation), the look-ups answer from it, and the user's
// decimal separator is the same after the read.
#include "FuzzSupport.h"
#include "GApplicationBrain.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GTreeNode.h"
#include "GUnitConversions.h"
#include "GUtils.h"
#include "TestBrains.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Each look-up scans the list: the first few dozen groups are asked about,
// so that a file of thousands of groups is asked in linear time.
constexpr std::size_t kAsked = 24;

std::string sSupport;

bool IsFirstOfItsName(const std::vector<SUnitGroup>& groups, std::size_t index)
{
    for (std::size_t i = 0; i < index; ++i)
        if (groups[i].name == groups[index].name)
            return false;
    return true;
}

void AskAbout(const std::vector<SUnitGroup>& groups)
{
    for (std::size_t g = 0; g < groups.size() && g < kAsked; ++g)
    {
        const SUnitGroup& group = groups[g];
        FUZZ_CHECK(group.realNames.size() == group.displayedNames.size(), "name lists of other lengths");
        for (const SUnitRecord& conversion : group.conversions)
        {
            FUZZ_CHECK(conversion.expression != nullptr, "a conversion without its equation");
            FUZZ_CHECK(conversion.useForAxisConversion == group.useForAxisConversion,
                       "a conversion's axis flag other than its group's");
            double value = std::numeric_limits<double>::quiet_NaN();
            GTreeNode::EvaluateTreeAtX(conversion.expression.get(), 1.5, {}, &value);
        }
        // The first group of a name answers for the names it has.
        const bool first = IsFirstOfItsName(groups, g);
        const std::vector<std::wstring>& real = group.realNames;
        const std::vector<std::wstring>& shown = group.displayedNames;
        for (std::size_t i = 0; i < real.size() && i < kAsked; ++i)
        {
            const std::wstring displayed = GUnitConversions::GetDisplayedNameFromRealName(group.name, real[i]);
            const std::size_t at = static_cast<std::size_t>(std::find(real.begin(), real.end(), real[i]) - real.begin());
            FUZZ_CHECK(!first || displayed == shown[at], "a displayed name other than the group's");
            if (shown[i].find_first_not_of(L' ') != 0)
                continue;
            const std::wstring name = GUnitConversions::GetRealNameFromDisplayedName(group.name, shown[i]);
            const std::size_t back =
                static_cast<std::size_t>(std::find(shown.begin(), shown.end(), shown[i]) - shown.begin());
            FUZZ_CHECK(!first || name == real[back], "a unit name other than the group's");
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    // The data world, which equations are parsed against.
    new GApplicationBrain(TopLevelObjects(TopLevelObjects::kDataWorld));
    // A support folder of the run: the installed string tables, and each
    // input as its unit-conversion table.
    const std::filesystem::path installed = GTextUtils::ConvertWideToNarrow(GUtils::OSGetSupportFolder());
    sSupport = Fuzz::ScratchFolder() + "Support/";
    std::filesystem::create_directories(sSupport);
    for (const char* name : {"UserSettings.txt", "LocalizableStrings.txt", "EnglishStrings.txt"})
        std::filesystem::copy_file(installed / name, std::filesystem::path(sSupport) / name);
    GUtils::OSSetSupportFolder(GTextUtils::ConvertNarrowToWide(sSupport));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    Fuzz::WriteBytes(sSupport + "UnitConversions.xml", input);
    const wchar_t separator = GetAppPrefs()->GetDecimalSeparator();
    GUnitConversions::SetUnitGroups({});
    GUnitConversions::Initialize();
    FUZZ_CHECK(GetAppPrefs()->GetDecimalSeparator() == separator, "the decimal separator changed by the read");
    AskAbout(GUnitConversions::GetUnitGroups());
    GUnitConversions::SetUnitGroups({});
    return 0;
}
