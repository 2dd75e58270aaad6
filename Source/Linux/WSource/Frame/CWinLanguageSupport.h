// Chooses the interface language at start-up and makes its support folder
// (string tables, menus, help) the program's source of texts.
//
// A language's resources are the folder "<ISO code>/Support/" beside the
// program; the program's own language is en-US, whose folder serves when no
// other is loaded. The language is asked for on the command line (an
// abbreviation or an ISO code of the language table) or else taken from the
// system's interface language; every step is traced and the next fallback
// runs when one fails, so the program always ends with a language.
#pragma once

#include <string>
#include <vector>

class CWinLanguageSupport
{
public:
    // The program's own language and its code.
    static constexpr unsigned short kBuiltInLanguage = 0x0409;
    static const wchar_t* const kDefaultLanguageCode;

    // One row of the language table split into its parts.
    struct TableRow
    {
        std::wstring abbreviation;
        std::wstring isoCode;
        std::wstring numberText;
        unsigned short languageID = 0;
    };
    // The 135 rows in their fixed order: abbreviation, ISO code ("ISOName"
    // when the row has none), language id in hexadecimal.
    static const std::vector<std::wstring>& GetLanguageTable();
    // Characters 0-2, then the text from character 4 cut at its first blank;
    // the id is read as hexadecimal and kept in 16 bits.
    static TableRow SplitTableRow(const std::wstring& row);

    CWinLanguageSupport();
    virtual ~CWinLanguageSupport();
    CWinLanguageSupport(const CWinLanguageSupport&) = delete;
    CWinLanguageSupport& operator=(const CWinLanguageSupport&) = delete;

    // Chooses and loads the language: the code given on the command line
    // (empty when none), else the system's, else the built-in one.
    void LoadBestLanguage(const std::wstring& code);
    // Loads the current language, else its neutral language, else its
    // default sublanguage. The current language keeps the last id tried.
    bool LoadLanguage();
    // Loads exactly the current language.
    bool LoadLanguageDll();
    // The ISO code of the last row with the id (16 bits compared), "ISOName"
    // for a row without one; empty when no row has the id.
    static std::wstring GetISOLanguageCodeFromNumerical(unsigned languageID);
    // The ISO code of the last row with the abbreviation; empty when none.
    static std::wstring GetISOCodeFromAbbreviation(const std::wstring& abbreviation);
    // Makes the built-in language's folder the source again when another
    // language is loaded.
    void ReleaseLanguageDll();
    // Makes the support folder the program's source of texts: tables already
    // read are read again from there at the next lookup.
    void SetResourceHandle(const std::wstring& supportFolder);
    // The language of the program's resources: the program carries only its
    // built-in language.
    static unsigned short GetFileLanguage(const std::wstring& filePath);
    // The ISO code of the language in use.
    std::wstring GetLanguageISO() const { return mISOCode; }

    unsigned short GetBuiltInLanguage() const { return mBuiltInLanguage; }
    unsigned short GetCurrentLanguage() const { return mCurrentLanguage; }
    // The loaded language's support folder; empty while the built-in one serves.
    std::wstring GetLoadedFolder() const { return mLoadedFolder; }

protected:
    // The folder holding the languages' folders, ending with the separator.
    virtual std::wstring OSGetLanguageRoot() const;
    // The system's interface language as a table id; 0 when it has no row.
    virtual unsigned short OSGetSystemDefaultUILanguage() const;

private:
    unsigned short mBuiltInLanguage;
    unsigned short mCurrentLanguage = 0;
    std::wstring mISOCode;
    std::wstring mLoadedFolder;
    // The built-in language's folder beside the loaded one's.
    std::wstring mBuiltInFolder;
};
