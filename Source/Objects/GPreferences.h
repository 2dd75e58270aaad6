// The user's preferences, owned by the application brain and kept in the
// registry store between runs.
#pragma once

#include <atomic>
#include <locale>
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

    // --- Number locale ---
    // Builds the number locale from the user's system locale without digit
    // grouping, then refreshes the decimal separator.
    void InitializeNumberLocale();
    // Decimal separator := the number locale's decimal point; returns it.
    wchar_t UpdateDecimalPoint();
    // The separator every number conversion shows and accepts.
    wchar_t GetDecimalSeparator() const { return mDecimalSeparator.load(std::memory_order_relaxed); }

    // The locale of numbers shown to the user. Code that writes numbers for
    // files or other programs assigns the classic locale here, calls
    // UpdateDecimalPoint, and afterwards restores the saved locale and calls
    // UpdateDecimalPoint again. Only the main thread assigns it.
    std::locale mNumberLocale = std::locale::classic();

private:
    // Read by worker threads that format numbers while the main thread may
    // switch the locale for a save.
    std::atomic<wchar_t> mDecimalSeparator{L'.'};

protected:
    std::wstring mProductVersion;
    int mPlatformCode = 1;
};
