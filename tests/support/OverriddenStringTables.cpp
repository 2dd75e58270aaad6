/*
 * Copies the installed tables into a private folder, appends the caller's definitions to the
 * English one and loads that folder; destruction discards the loaded tables.
 */
#include "OverriddenStringTables.h"

#include "GTextUtils.h"
#include "GUtils.h"

#include <filesystem>

OverriddenStringTables::OverriddenStringTables(const std::string& definitions)
{
    const std::filesystem::path installed = GTextUtils::ConvertWideToNarrow(GUtils::OSGetSupportFolder());
    for (const char* name : {"UserSettings.txt", "LocalizableStrings.txt", "EnglishStrings.txt"})
        std::filesystem::copy_file(installed / name, mFolder.Path() / name);
    // The last table read overrides the others.
    const std::filesystem::path english = mFolder.Path() / "EnglishStrings.txt";
    // The leading newline keeps the first definition off the table's last line, should that line
    // lack a line break.
    TestFolder::WriteBytes(english, TestFolder::ReadBytes(english) + "\n" + definitions + "\n");
    GTextUtils::LoadStringTablesFromFolder(GTextUtils::ConvertNarrowToWide(mFolder.Path().string() + "/"));
}

OverriddenStringTables::~OverriddenStringTables()
{
    GTextUtils::DiscardStringTables();
}
