// The code table of the menus: every command code with its command ID, the
// conversions over it and the check that no code is there twice, and the
// toolbar pictures of the codes.
#include "GDynamicMenus.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <set>
#include <streambuf>
#include <string>
#include <vector>

namespace
{
// The table is the program's: the first model of the process fills it, and
// every test of the process shares that filling.
const GDynamicMenus::MenuMap& Table()
{
    GDynamicMenus filling;
    return GDynamicMenus::GetMenuMap();
}

std::string Narrow(const std::wstring& text)
{
    return GTextUtils::ConvertWideToNarrow(text);
}

// Traces go to the standard error as they are written, so that a death
// test sees the ones written before the end.
class TracesToStandardError : public std::wstreambuf
{
protected:
    int_type overflow(int_type character) override
    {
        if (character != traits_type::eof())
            std::fputs(Narrow(std::wstring(1, traits_type::to_char_type(character))).c_str(), stderr);
        return traits_type::not_eof(character);
    }
};

using Images = std::vector<std::int32_t>;
} // namespace

TEST(MenuCodes, EveryCodeHasItsOwnCommandIDAndConvertsBothWays)
{
    const GDynamicMenus::MenuMap& table = Table();
    EXPECT_EQ(307u, table.size());
    std::set<std::int32_t> ids;
    std::set<std::wstring> codes;
    for (const GDynamicMenus::MenuMapEntry& entry : table)
    {
        SCOPED_TRACE(Narrow(entry.code));
        ASSERT_EQ(4u, entry.code.size());
        for (wchar_t c : entry.code)
            EXPECT_TRUE((c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') ||
                        c == L'_');
        if (entry.code == L"PagL")
            EXPECT_EQ(10001, entry.commandID);
        else
            EXPECT_TRUE(entry.commandID >= 3081 && entry.commandID <= 6024) << entry.commandID;
        ids.insert(entry.commandID);
        codes.insert(entry.code);
        EXPECT_EQ(entry.commandID, GDynamicMenus::OSGetCommandIDFromMenuCode(entry.code));
        EXPECT_EQ(entry.code, GDynamicMenus::OSGetMenuCodeFromCommandID(entry.commandID));
    }
    EXPECT_EQ(table.size(), ids.size());
    EXPECT_EQ(table.size(), codes.size());
    EXPECT_EQ(3081, *ids.begin());
    EXPECT_EQ(6024, *std::prev(ids.end(), 2));
    GDynamicMenus::CheckMenuMap(table);

    // Codes that differ only in case are two codes.
    const struct
    {
        const wchar_t* code;
        std::int32_t commandID;
    } rows[] = {{L"RTR0", 4242}, {L"HlHe", 5542}, {L"HLHe", 5541}, {L"AdTm", 4081},  {L"AdGC", 4082}, {L"AdTR", 4083},
                {L"FNew", 4316}, {L"Botm", 3081}, {L"ASc0", 6024}, {L"PagL", 10001}, {L"VQB_", 4310},
                {L"fset", 4301}, {L"DCAu", 3447}, {L"Rcn1", 4318}, {L"IC01", 5919},  {L"EADS", 3149}};
    for (const auto& row : rows)
        EXPECT_EQ(row.commandID, GDynamicMenus::OSGetCommandIDFromMenuCode(row.code)) << Narrow(row.code);
}

TEST(MenuCodes, TextsThatAreNoCodeOfTheTableGiveNoCommand)
{
    Table();
    // The codes without an ID name submenus or serve the enabling rules only.
    for (const wchar_t* code : {L"Rcnt", L"DelO", L"TxSt", L"InsG", L"FulS", L"StOn", L"StOf", L"fnew",
                                L"FNEW", L"fNew", L"FNew ", L"FNe", L"", L"PAGL"})
        EXPECT_EQ(0, GDynamicMenus::OSGetCommandIDFromMenuCode(code)) << Narrow(code);
    // IDs inside a block of run-time items belong to no code; the code of
    // the block's first ID stands for all of them.
    for (std::int32_t id : {0, -1, 3080, 4319, 4327, 6025, 10000, 10002})
        EXPECT_EQ(L"", GDynamicMenus::OSGetMenuCodeFromCommandID(id)) << id;
}

TEST(MenuCodes, NoCodeTakesAnIDOfAnotherCodesBlockOfRunTimeItems)
{
    // The window layer numbers the n-th item of these submenus from the
    // first item's ID on.
    const struct
    {
        const wchar_t* code;
        int items;
    } blocks[] = {{L"Rcn1", 10}, {L"FS01", 20}, {L"IC01", 99}, {L"EWr0", 20}, {L"ETy0", 20}, {L"EJo0", 20},
                  {L"EGP0", 20}, {L"ETa0", 20}, {L"EOH0", 20}, {L"WUC0", 20}, {L"ESp0", 20}, {L"ETR0", 20},
                  {L"EPB0", 20}, {L"EVQ0", 20}, {L"EVM0", 20}, {L"ENIC", 20}, {L"ENSC", 20}, {L"ENOR", 20},
                  {L"RGP0", 20}, {L"RTa0", 20}, {L"RVQ0", 20}, {L"ENOU", 99}, {L"ENOC", 20}, {L"DDS1", 20},
                  {L"DDH1", 20}, {L"DDO1", 20}, {L"DSO1", 20}, {L"DDE1", 20}, {L"DCO1", 20}, {L"DCO2", 20},
                  {L"PAP1", 20}};
    const GDynamicMenus::MenuMap& table = Table();
    for (const auto& block : blocks)
    {
        const std::int32_t first = GDynamicMenus::OSGetCommandIDFromMenuCode(block.code);
        ASSERT_NE(0, first) << Narrow(block.code);
        for (const GDynamicMenus::MenuMapEntry& entry : table)
            EXPECT_FALSE(entry.commandID > first && entry.commandID < first + block.items)
                << Narrow(entry.code) << " lies in the block of " << Narrow(block.code);
    }
}

TEST(MenuCodes, ACodeInTheTableTwiceIsTracedAndEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const GDynamicMenus::MenuMap twice = {{4316, L"FNew"}, {4317, L"FOpN"}, {4341, L"FSav"}, {4999, L"FOpN"}};
    EXPECT_EXIT(
        {
            TracesToStandardError traces;
            std::wostream stream(&traces);
            GUtils::SetDebugDumpStream(&stream);
            GDynamicMenus::CheckMenuMap(twice);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(GUtils::kFatalErrorExitCode),
        "twice: FOpN.*internal error in GDynamicMenus::CheckMenuMap");

    // The table is filled once a process: a second filling holds every code twice.
    Table();
    EXPECT_EXIT(GDynamicMenus::OSInitializeMenuMap(), ::testing::ExitedWithCode(GUtils::kFatalErrorExitCode),
                "internal error in GDynamicMenus::CheckMenuMap");

    // Equal command IDs are not what the check looks for.
    GDynamicMenus::CheckMenuMap({{4316, L"FNew"}, {4316, L"FNEW"}});
    GDynamicMenus::CheckMenuMap({});
}

TEST(MenuCodes, ToolBarPicturesAreNormalDisabledAndHot)
{
    const GDynamicMenus menus;
    const struct
    {
        const wchar_t* code;
        Images small;
        Images large;
    } rows[] = {
        {L"FNew", {}, {1196, 1195, 1196}},
        {L"PagL", {}, {1160, 1159, 1160}},
        {L"Keep", {1217, 1218, 1217}, {1220, 1219, 1220}},
        {L"Zoom", {1267, 1268, 1267}, {1271, 1269, 1271}},
        {L"Heat", {1235, 1237, 1235}, {1239, 1238, 1239}},
        {L"Coll", {1169, 1170, 1169}, {1172, 1171, 1172}},
        // Codes without pictures, a different case included.
        {L"keep", {}, {}},
        {L"Quit", {}, {}},
        {L"Xyzw", {}, {}},
        {L"", {}, {}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(Narrow(row.code));
        const SToolBarImages images = menus.GetToolBarImages(row.code);
        EXPECT_EQ(row.small, images.smallImages);
        EXPECT_EQ(row.large, images.largeImages);
    }
}
