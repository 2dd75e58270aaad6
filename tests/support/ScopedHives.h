// The registry's three hives as files in a fresh folder, for one test; the
// hives in place before come back afterwards.
#pragma once

#include "Registry.h"
#include "TestFolder.h"

#include <filesystem>
#include <string>

// SetHiveFile returns the file it replaces, which is how the constructor learns what the
// destructor has to put back.
class ScopedHives
{
public:
    ScopedHives()
    {
        mPrevious[0] = Registry::SetHiveFile(Registry::kCurrentUser, mFolder.Wide("user.ini"));
        mPrevious[1] = Registry::SetHiveFile(Registry::kLocalMachine, mFolder.Wide("machine.ini"));
        mPrevious[2] = Registry::SetHiveFile(Registry::kUsers, mFolder.Wide("defaultuser.ini"));
    }
    // The body runs before mFolder is destroyed, so the registry has left the folder's files by
    // then. Each index must match the hive it was saved from in the constructor.
    ~ScopedHives()
    {
        Registry::SetHiveFile(Registry::kCurrentUser, mPrevious[0]);
        Registry::SetHiveFile(Registry::kLocalMachine, mPrevious[1]);
        Registry::SetHiveFile(Registry::kUsers, mPrevious[2]);
    }
    // A copy would put the earlier hives back twice.
    ScopedHives(const ScopedHives&) = delete;
    ScopedHives& operator=(const ScopedHives&) = delete;

    // The names here must stay those given to SetHiveFile above.
    std::filesystem::path User() const { return mFolder.Path() / "user.ini"; }
    std::filesystem::path Machine() const { return mFolder.Path() / "machine.ini"; }
    std::filesystem::path DefaultUser() const { return mFolder.Path() / "defaultuser.ini"; }
    const TestFolder& Folder() const { return mFolder; }

private:
    TestFolder mFolder;
    std::wstring mPrevious[3];
};
