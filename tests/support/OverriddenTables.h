// The installed string tables with some keys overridden, for as long as it
// lives: the overriding lines are read after every table.
#pragma once

#include "GTextUtils.h"
#include "GUtils.h"
#include "TestFolder.h"

#include <filesystem>
#include <string>

class OverriddenTables
{
public:
    explicit OverriddenTables(const std::string& overrides)
    {
        const std::filesystem::path installed = GTextUtils::ConvertWideToNarrow(GUtils::OSGetSupportFolder());
        for (const char* name : {"UserSettings.txt", "LocalizableStrings.txt", "EnglishStrings.txt"})
            std::filesystem::copy_file(installed / name, mFolder.Path() / name);
        const std::filesystem::path english = mFolder.Path() / "EnglishStrings.txt";
        TestFolder::WriteBytes(english, TestFolder::ReadBytes(english) + "\n" + overrides);
        GTextUtils::LoadStringTablesFromFolder(
            GTextUtils::ConvertNarrowToWide(mFolder.Path().string() + "/"));
    }
    ~OverriddenTables() { GTextUtils::DiscardStringTables(); }
    OverriddenTables(const OverriddenTables&) = delete;
    OverriddenTables& operator=(const OverriddenTables&) = delete;

private:
    TestFolder mFolder;
};
