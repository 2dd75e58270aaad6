// Chooses the interface language at start-up from the requested language
// (an abbreviation or ISO code) or else the system's. Only the built-in
// language exists so far: every request gives "en-US".
#pragma once

#include <string>

class CWinLanguageSupport
{
public:
    // The requested language (empty when none) and what was chosen.
    void LoadBestLanguage(const std::wstring& requested);
    std::wstring GetRequestedLanguage() const { return mRequested; }
    std::wstring GetISOCode() const { return mISOCode; }

private:
    std::wstring mRequested;
    std::wstring mISOCode = L"en-US";
};
