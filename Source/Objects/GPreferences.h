// The user's preferences, owned by the application brain and kept in the
// registry store between runs.
#pragma once

#include <string>

class GPreferences
{
public:
    GPreferences();
    virtual ~GPreferences();

    // The product version text of the running program.
    std::wstring GetProductVersion() const { return mProductVersion; }

    // The platform that paths stored in documents are marked with: 2 is
    // Windows; this build is the other platform.
    int GetPlatformCode() const { return mPlatformCode; }

protected:
    std::wstring mProductVersion;
    int mPlatformCode = 1;
};
