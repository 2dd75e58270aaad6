/*
 * Writes a user-dirs.dirs that names the temporary folder as the desktop, then points
 * XDG_CONFIG_HOME at its config folder.
 */
#include "ScopedDesktopFolder.h"

#include <fstream>

ScopedDesktopFolder::ScopedDesktopFolder()
{
    std::filesystem::create_directories(mFolder.Path() / "config");
    std::ofstream(mFolder.Path() / "config" / "user-dirs.dirs")
        << "XDG_DESKTOP_DIR=\"" << mFolder.Path().string() << "\"\n";
    mEnvironment.Set("XDG_CONFIG_HOME", (mFolder.Path() / "config").string());
}
