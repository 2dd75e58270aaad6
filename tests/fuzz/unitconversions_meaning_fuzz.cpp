// What the unit-conversion table (UnitConversions.xml, which an
// installation or an administrator may change) means: the input builds a
// valid table of unit groups whose units each stand in a linear relation
// to the group's base (scale and offset of any sign and size, written in
// the file's number forms), with the conversion between every two units,
// its names built of the characters XML escapes and the non-ASCII ones, for
// a user whose numbers have a point or a decimal comma. The table reads
// whole: the groups, the names and the conversions the file has, in its
// order; each conversion's equation gives what the file's numbers give; a
// value converted there and back is the value again; and the user's decimal
// separator is the same after the read.
#include "FuzzSupport.h"
#include "GApplicationBrain.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GTreeNode.h"
#include "GUnitConversions.h"
#include "GUtils.h"
#include "ScopedCommaUser.h"
#include "TestBrains.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
std::string sSupport;

class Bytes
{
public:
    Bytes(const std::uint8_t* data, std::size_t size) : mData(data), mSize(size) {}
    unsigned Next() { return mAt < mSize ? mData[mAt++] : 0; }

private:
    const std::uint8_t* mData;
    std::size_t mSize;
    std::size_t mAt = 0;
};

// A number as the file writes it, and its value as read from that text.
struct Number
{
    std::string text;
    double value = 0.0;
};

Number MakeNumber(Bytes& bytes, bool zeroAllowed)
{
    int mantissa = static_cast<std::int16_t>((bytes.Next() << 8) | bytes.Next());
    if (mantissa == 0 && !zeroAllowed)
        mantissa = 1;
    const int exponent = static_cast<int>(static_cast<std::int8_t>(bytes.Next())) % 21;
    const double value = mantissa * std::pow(10.0, exponent);
    char text[64];
    switch (bytes.Next() % 4)
    {
    case 0:
        std::snprintf(text, sizeof text, "%.17g", value);
        break;
    case 1:
        std::snprintf(text, sizeof text, "%.9E", value);
        break;
    case 2:
        std::snprintf(text, sizeof text, "%de%d", mantissa, exponent);
        break;
    default:
        std::snprintf(text, sizeof text, "%.4f", value);
        break;
    }
    // A scale written too short for its size would read as 0.
    if (!zeroAllowed && std::strtod(text, nullptr) == 0.0)
        std::snprintf(text, sizeof text, "%.17g", value);
    return Number{text, std::strtod(text, nullptr)};
}

// The support files' subset of XML escapes characters by number only.
std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text)
        switch (c)
        {
        case '&': out += "&#38;"; break;
        case '<': out += "&#60;"; break;
        case '>': out += "&#x3E;"; break;
        case '"': out += "&#34;"; break;
        default: out += c;
        }
    return out;
}

struct Unit
{
    std::string realName;
    std::string displayedName;
    Number scale;
    Number offset;
};

struct Group
{
    std::string name;
    std::vector<Unit> units;
};

// The conversion from unit i to unit j: to the base, then from it.
std::string Equation(const Unit& from, const Unit& to)
{
    return "((x*(" + from.scale.text + ")+(" + from.offset.text + "))-(" + to.offset.text + "))/(" +
           to.scale.text + ")";
}

double Convert(const Unit& from, const Unit& to, double x)
{
    return ((x * from.scale.value + from.offset.value) - to.offset.value) / to.scale.value;
}

std::wstring Wide(const std::string& utf8)
{
    return GTextUtils::ConvertNarrowToWide(utf8);
}

std::wstring Translated(const std::string& utf8)
{
    return GTextUtils::GetLocalizedStringFromEnglish(Wide(utf8), L"_");
}

std::optional<double> Evaluate(const SUnitRecord& conversion, double x)
{
    double value = std::nan("");
    GTreeNode::EvaluateTreeAtX(conversion.expression.get(), x, {}, &value);
    return value;
}

std::string Show(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

void Check(const std::vector<Group>& written, const std::string& file)
{
    const std::vector<SUnitGroup>& groups = GUnitConversions::GetUnitGroups();
    const std::string where = "file \"" + Fuzz::Show(file, 2000) + "\"";
    FUZZ_CHECK(groups.size() == written.size(), where + ": " + std::to_string(groups.size()) + " groups read");
    const double xs[] = {0.0, 1.0, -2.5, 1234.5, 1e-3};
    for (std::size_t g = 0; g < groups.size(); ++g)
    {
        const SUnitGroup& group = groups[g];
        const std::vector<Unit>& units = written[g].units;
        FUZZ_CHECK(group.name == Translated(written[g].name), where + ": group " + std::to_string(g));
        FUZZ_CHECK(group.realNames.size() == units.size() && group.displayedNames.size() == units.size(),
                   where + ": the units of group " + std::to_string(g));
        for (std::size_t u = 0; u < units.size(); ++u)
            FUZZ_CHECK(group.realNames[u] == Wide(units[u].realName) &&
                           group.displayedNames[u] == Translated(units[u].displayedName),
                       where + ": unit \"" + Fuzz::Show(group.realNames[u]) + "\" shown as \"" +
                           Fuzz::Show(group.displayedNames[u]) + "\"");
        FUZZ_CHECK(group.conversions.size() == units.size() * (units.size() - 1),
                   where + ": conversions of group " + std::to_string(g));
        std::size_t c = 0;
        for (std::size_t i = 0; i < units.size(); ++i)
            for (std::size_t j = 0; j < units.size(); ++j)
            {
                if (i == j)
                    continue;
                const SUnitRecord& there = group.conversions[c++];
                const std::string which = where + ": " + units[i].realName + " to " + units[j].realName + " (" +
                                          Equation(units[i], units[j]) + ")";
                FUZZ_CHECK(there.fromUnits == Translated(units[i].realName) &&
                               there.toUnits == Translated(units[j].realName),
                           which + ": read as " + Fuzz::Show(there.fromUnits) + " to " + Fuzz::Show(there.toUnits));
                FUZZ_CHECK(there.expression != nullptr, which + ": no equation");
                // The back conversion stands j rows on, as the file has it.
                const std::size_t back = j * (units.size() - 1) + (i < j ? i : i - 1);
                const SUnitRecord& again = group.conversions[back];
                const Unit& from = units[i];
                const Unit& to = units[j];
                for (double x : xs)
                {
                    const double expected = Convert(from, to, x);
                    const double got = *Evaluate(there, x);
                    // Rounding of the sum in the base unit, carried to either unit.
                    const double base =
                        std::fabs(x * from.scale.value) + std::fabs(from.offset.value) + std::fabs(to.offset.value);
                    FUZZ_CHECK(std::fabs(got - expected) <= 1e-12 * base / std::fabs(to.scale.value),
                               which + " at " + Show(x) + " gives " + Show(got) + ", the file's numbers " +
                                   Show(expected));
                    const double returned = *Evaluate(again, got);
                    FUZZ_CHECK(std::fabs(returned - x) <= 1e-9 * base / std::fabs(from.scale.value),
                               which + ": " + Show(x) + " there and back is " + Show(returned));
                }
            }
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    new GApplicationBrain(TopLevelObjects(TopLevelObjects::kDataWorld));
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
    static const char* const kGroupNames[] = {"Temperature", "Pressure", "Längd", "Flow_Rate"};
    static const char* const kPieces[] = {"m", "°C", "a&b", "<x>", "\"q\"", "mm Hg", "µs", "%", " k", "N·m"};
    Bytes bytes(data, size);
    const bool comma = bytes.Next() % 2 == 1;
    std::vector<Group> groups(1 + bytes.Next() % 3);
    std::string file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UnitConversions>\n";
    for (std::size_t g = 0; g < groups.size(); ++g)
    {
        Group& group = groups[g];
        group.name = std::string(kGroupNames[bytes.Next() % 4]) + std::to_string(g);
        group.units.resize(2 + bytes.Next() % 3);
        file += "  <" + group.name + ">\n";
        for (std::size_t u = 0; u < group.units.size(); ++u)
        {
            Unit& unit = group.units[u];
            unit.realName = kPieces[bytes.Next() % 10] + std::to_string(u);
            unit.displayedName = kPieces[bytes.Next() % 10] + std::to_string(u);
            unit.scale = MakeNumber(bytes, false);
            unit.offset = bytes.Next() % 2 == 0 ? Number{"0", 0.0} : MakeNumber(bytes, true);
            file += "    <UnitName RealName=\"" + Escaped(unit.realName) + "\" DisplayedName=\"" +
                    Escaped(unit.displayedName) + "\"/>\n";
        }
        for (std::size_t i = 0; i < group.units.size(); ++i)
            for (std::size_t j = 0; j < group.units.size(); ++j)
                if (i != j)
                    file += "    <UnitConversion From=\"" + Escaped(group.units[i].realName) + "\" To=\"" +
                            Escaped(group.units[j].realName) + "\" Equation=\"" +
                            Escaped(Equation(group.units[i], group.units[j])) + "\"/>\n";
        file += "  </" + group.name + ">\n";
    }
    file += "</UnitConversions>\n";
    Fuzz::WriteBytes(sSupport + "UnitConversions.xml", file);

    GPreferences& prefs = *GetAppPrefs();
    std::unique_ptr<ScopedCommaUser> commaUser;
    if (comma)
        commaUser = std::make_unique<ScopedCommaUser>(prefs);
    const wchar_t separator = prefs.GetDecimalSeparator();
    GUnitConversions::SetUnitGroups({});
    const bool read = GUnitConversions::Initialize();
    FUZZ_CHECK(prefs.GetDecimalSeparator() == separator, "the decimal separator changed by the read");
    FUZZ_CHECK(read, "file \"" + Fuzz::Show(file, 2000) + "\" refused");
    Check(groups, file);
    GUnitConversions::SetUnitGroups({});
    return 0;
}
