// ScopedCommaUser: for the tests of everything written to and read from
// files, a user whose numbers have a decimal comma.
#pragma once

#include "GPreferences.h"

#include <locale>
#include <string>

// A user whose numbers have a decimal comma and digit grouping, in the C++
// global locale and in the preferences' number locale.
class ScopedCommaUser
{
public:
    explicit ScopedCommaUser(GPreferences& prefs)
        : mPrefs(prefs), mOldGlobal(std::locale::global(std::locale(std::locale::classic(), new CommaPunct))),
          mOldNumberLocale(prefs.mNumberLocale)
    {
        mPrefs.mNumberLocale = std::locale(std::locale::classic(), new CommaPunct);
        mPrefs.UpdateDecimalPoint();
    }
    ~ScopedCommaUser()
    {
        std::locale::global(mOldGlobal);
        mPrefs.mNumberLocale = mOldNumberLocale;
        mPrefs.UpdateDecimalPoint();
    }
    ScopedCommaUser(const ScopedCommaUser&) = delete;
    ScopedCommaUser& operator=(const ScopedCommaUser&) = delete;

private:
    class CommaPunct : public std::numpunct<wchar_t>
    {
    protected:
        wchar_t do_decimal_point() const override { return L','; }
        wchar_t do_thousands_sep() const override { return L'.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    GPreferences& mPrefs;
    std::locale mOldGlobal;
    std::locale mOldNumberLocale;
};
