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

protected:
    std::wstring mProductVersion;
};
