// The installed string tables with some keys given other texts, for as long as
// it lives.
#pragma once

#include "TestFolder.h"

#include <string>

class OverriddenStringTables
{
public:
    // Definitions in the tables' own line format: KEY "text", one a line.
    explicit OverriddenStringTables(const std::string& definitions);
    ~OverriddenStringTables();
    OverriddenStringTables(const OverriddenStringTables&) = delete;
    OverriddenStringTables& operator=(const OverriddenStringTables&) = delete;

private:
    TestFolder mFolder;
};
