// A fresh folder that serves as the user's desktop, where the diagnostic log
// goes: the XDG user folders point at it (through XDG_CONFIG_HOME) for the
// life of the object.
#pragma once

#include "ScopedEnvironment.h"
#include "TestFolder.h"

#include <filesystem>

class ScopedDesktopFolder
{
public:
    ScopedDesktopFolder();
    const std::filesystem::path& Path() const { return mFolder.Path(); }

private:
    TestFolder mFolder;
    ScopedEnvironment mEnvironment;
};
