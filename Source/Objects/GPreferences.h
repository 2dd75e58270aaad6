// The user's preferences, owned by the application brain and kept in the
// registry store between runs.
#pragma once

class GPreferences
{
public:
    GPreferences();
    virtual ~GPreferences();
};
