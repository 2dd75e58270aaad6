/*
 * Chooses the language whose string tables the program reads. LoadBestLanguage tries a given code,
 * then the system's language, and finally settles on the built-in one. Each attempt puts an ID in
 * mCurrentLanguage and calls LoadLanguage, which also tries related IDs, each through
 * LoadLanguageDll. The "DLL" of the names and traces is a support folder of text files, put in
 * service by SetResourceHandle and taken out by ReleaseLanguageDll. The lookups scan the same
 * table from the top, but some take the first matching row and others the last.
 */
#include "CWinLanguageSupport.h"

#include "GTextUtils.h"
#include "GUtils.h"

#include <QLocale>

#include <cwchar>
#include <filesystem>

namespace
{
// Rows without an ISO code carry this in its place.
const wchar_t* const kNoISOCode = L"ISOName";
// The string tables a language's support folder must hold to serve.
const wchar_t* const kTableFiles[] = {L"UserSettings.txt", L"LocalizableStrings.txt", L"EnglishStrings.txt"};

void TraceStep(const std::wstring& text, const char* function, int line)
{
    GUtils::Trace(text, __FILE__, function, line);
}

// The root must end with a separator: "/opt/app/" and "de" give "/opt/app/de/Support/". The result
// ends with one too, which HoldsStringTables needs to append file names.
std::wstring SupportFolderOf(const std::wstring& root, const std::wstring& isoCode)
{
    return root + isoCode + L"/Support/";
}

bool HoldsStringTables(const std::wstring& folder)
{
    // With an error_code, a missing or unreadable folder makes the test false instead of throwing.
    std::error_code error;
    for (const wchar_t* file : kTableFiles)
        if (!std::filesystem::is_regular_file(std::filesystem::path(folder + file), error))
            return false;
    return true;
}
} // namespace

const wchar_t* const CWinLanguageSupport::kDefaultLanguageCode = L"en-US";

const std::vector<std::wstring>& CWinLanguageSupport::GetLanguageTable()
{
    // Each row is a three-letter abbreviation, an ISO code or the placeholder, and a hexadecimal
    // language ID, with one blank between them. The order of rows matters, because some values
    // repeat: "es" stands in both ESN and ESP, and a search that stops at the first match gets
    // ESN, 0x0c0a. Moving rows can therefore change the language chosen.
    static const std::vector<std::wstring> table = {
        L"AFK ISOName 0x0436", L"SQI ISOName 0x041c", L"ARG ISOName 0x1401", L"ARH ISOName 0x3c01", L"ARE ISOName 0x0c01",
        L"ARI ISOName 0x0801", L"ARJ ISOName 0x2c01", L"ARK ISOName 0x3401", L"ARB ISOName 0x3001", L"ARL ar 0x1001",
        L"ARM ISOName 0x1801", L"ARO ISOName 0x2001", L"ARQ ISOName 0x4001", L"ARA ar 0x0401", L"ARS ISOName 0x2801",
        L"ART ISOName 0x1c01", L"ARU ISOName 0x3801", L"ARY ISOName 0x2401", L"HYE ISOName 0x042b", L"AZE ISOName 0x082c",
        L"AZE ISOName 0x042c", L"EUQ ISOName 0x042d", L"BEL ISOName 0x0423", L"BGR ISOName 0x0402", L"CAT ISOName 0x0403",
        L"ZHH ISOName 0x0c04", L"ZHM ISOName 0x1404", L"CHS zh-Hans 0x0804", L"ZHI ISOName 0x1004", L"CHT zh-Hant 0x0404",
        L"HRV ISOName 0x041a", L"CSY ISOName 0x0405", L"DAN ISOName 0x0406", L"DIV ISOName 0x0465", L"NLB ISOName 0x0813",
        L"NLD ISOName 0x0413", L"ENA ISOName 0x0c09", L"ENL ISOName 0x2809", L"ENC ISOName 0x1009", L"ENB ISOName 0x2409",
        L"ENI ISOName 0x1809", L"ENJ ISOName 0x2009", L"ENZ ISOName 0x1409", L"ENP ISOName 0x3409", L"ENS ISOName 0x1c09",
        L"ENT ISOName 0x2c09", L"ENG en 0x0809", L"ENU en-US 0x0409", L"ENW ISOName 0x3009", L"ETI ISOName 0x0425",
        L"FOS ISOName 0x0438", L"FAR ISOName 0x0429", L"FIN ISOName 0x040b", L"FRB ISOName 0x080c", L"FRC ISOName 0x0c0c",
        L"FRA fr 0x040c", L"FRL ISOName 0x140c", L"FRM ISOName 0x180c", L"FRS ISOName 0x100c", L"MKI ISOName 0x042f",
        L"GLC ISOName 0x0456", L"KAT ISOName 0x0437", L"DEA ISOName 0x0c07", L"DEU de 0x0407", L"DEC ISOName 0x1407",
        L"DEL ISOName 0x1007", L"DES ISOName 0x0807", L"ELL ISOName 0x0408", L"GUJ ISOName 0x0447", L"HEB ISOName 0x040d",
        L"HIN ISOName 0x0439", L"HUN ISOName 0x040e", L"ISL ISOName 0x040f", L"IND ISOName 0x0421", L"ITA it 0x0410",
        L"ITS ISOName 0x0810", L"JPN ISOName 0x0411", L"KAN ISOName 0x044b", L"KKZ ISOName 0x043f", L"KNK ISOName 0x0457",
        L"KOR ko 0x0412", L"KYR ISOName 0x0440", L"LVI ISOName 0x0426", L"LTH ISOName 0x0427", L"MSB ISOName 0x083e",
        L"MSL ISOName 0x043e", L"MAR ISOName 0x044e", L"MON ISOName 0x0450", L"NOR ISOName 0x0414", L"NON ISOName 0x0814",
        L"PLK ISOName 0x0415", L"PTB ISOName 0x0416", L"PTG pt 0x0816", L"PAN ISOName 0x0446", L"ROM ISOName 0x0418",
        L"RUS ru 0x0419", L"SAN ISOName 0x044f", L"SRB ISOName 0x0c1a", L"SRL ISOName 0x081a", L"SKY ISOName 0x041b",
        L"SLV ISOName 0x0424", L"ESS ISOName 0x2c0a", L"ESB ISOName 0x400a", L"ESL ISOName 0x340a", L"ESO ISOName 0x240a",
        L"ESC ISOName 0x140a", L"ESD ISOName 0x1c0a", L"ESF ISOName 0x300a", L"ESE ISOName 0x440a", L"ESG ISOName 0x100a",
        L"ESH ISOName 0x480a", L"ESM ISOName 0x080a", L"ESI ISOName 0x4c0a", L"ESA ISOName 0x180a", L"ESZ ISOName 0x3c0a",
        L"ESR ISOName 0x280a", L"ESU ISOName 0x500a", L"ESN es 0x0c0a", L"ESP es 0x040a", L"ESY ISOName 0x380a",
        L"ESV ISOName 0x200a", L"SWK ISOName 0x0441", L"SVF ISOName 0x081d", L"SVE ISOName 0x041d", L"SYR ISOName 0x045a",
        L"TAM ISOName 0x0449", L"TTT ISOName 0x0444", L"TEL ISOName 0x044a", L"THA ISOName 0x041e", L"TRK tk 0x041f",
        L"UKR ISOName 0x0422", L"URD ISOName 0x0420", L"UZB ISOName 0x0843", L"UZB ISOName 0x0443", L"VIT ISOName 0x042a",
    };
    return table;
}

CWinLanguageSupport::TableRow CWinLanguageSupport::SplitTableRow(const std::wstring& row)
{
    // "DEU de 0x0407" splits into the abbreviation "DEU", the code "de", the number text "0x0407"
    // and the ID 0x0407.
    TableRow split;
    split.abbreviation = row.substr(0, 3);
    // substr throws when its start lies past the end, so a row too short to hold a code gives an
    // empty rest.
    const std::wstring rest = row.size() > 4 ? row.substr(4) : std::wstring();
    const std::size_t blank = rest.find(L' ');
    // Without a second blank the position is npos and the whole rest becomes the code; the number
    // text then stays empty and the ID is 0.
    split.isoCode = rest.substr(0, blank);
    if (blank != std::wstring::npos)
        split.numberText = rest.substr(blank + 1);
    // Base 16 accepts the "0x" prefix.
    split.languageID = static_cast<unsigned short>(std::wcstoul(split.numberText.c_str(), nullptr, 16) & 0xffff);
    return split;
}

// The code starts as the default, so it is valid before any language is loaded.
CWinLanguageSupport::CWinLanguageSupport()
    : mBuiltInLanguage(GetFileLanguage(GUtils::OSGetExecutableFolder())), mISOCode(kDefaultLanguageCode)
{
}

CWinLanguageSupport::~CWinLanguageSupport()
{
    // Puts the built-in support folder back if another one is in service, since that setting lies
    // in GUtils and outlives this object.
    ReleaseLanguageDll();
}

void CWinLanguageSupport::LoadBestLanguage(const std::wstring& code)
{
    if (!code.empty())
    {
        TraceStep(L"Language passed on the command line. /Lang=\"" + code, "CWinLanguageSupport::LoadBestLanguage",
                  __LINE__);
        // The first row whose abbreviation or ISO code is the code, exactly:
        // only the table's own codes ever name a folder.
        for (const std::wstring& text : GetLanguageTable())
        {
            const TableRow row = SplitTableRow(text);
            if (row.abbreviation != code && row.isoCode != code)
                continue;
            TraceStep(L"-Found language in lookup table. T: " + row.abbreviation + L"  I: " + row.isoCode +
                          L"  N: " + row.numberText,
                      "CWinLanguageSupport::LoadBestLanguage", __LINE__);
            // LoadLanguage takes no argument: the ID to try has to be in mCurrentLanguage before
            // the call.
            mCurrentLanguage = row.languageID;
            if (LoadLanguage())
            {
                TraceStep(L" == Loaded language dll in " + mISOCode + L" ==", "CWinLanguageSupport::LoadBestLanguage",
                          __LINE__);
                return;
            }
            // Only the first matching row is tried. If its language does not load, the search ends
            // here and the system's language comes next, just as for an unknown code.
            break;
        }
        TraceStep(L" Did not find the passed in code in the lookup table", "CWinLanguageSupport::LoadBestLanguage",
                  __LINE__);
    }
    TraceStep(L" Did not get a command line language. Finding language to use from OS...",
              "CWinLanguageSupport::LoadBestLanguage", __LINE__);
    TraceStep(L" --Trying SystemUILanguage", "CWinLanguageSupport::LoadBestLanguage", __LINE__);
    mCurrentLanguage = OSGetSystemDefaultUILanguage();
    if (LoadLanguage())
    {
        // LoadLanguage may have moved mCurrentLanguage to a related ID, so the code is looked up
        // from the ID that loaded and not from the one the system reported.
        mISOCode = GetISOLanguageCodeFromNumerical(mCurrentLanguage);
        return;
    }
    // The failed attempts leave the last ID tried in mCurrentLanguage, so the ID and the code are
    // both set to the built-in language here.
    mCurrentLanguage = mBuiltInLanguage;
    mISOCode = kDefaultLanguageCode;
}

bool CWinLanguageSupport::LoadLanguage()
{
    // Zero is what OSGetSystemDefaultUILanguage returns when no row fits the system's locale.
    if (mCurrentLanguage == 0)
    {
        TraceStep(L"!Attempt made to load a language dll, but current language code is not set!",
                  "CWinLanguageSupport::LoadLanguage", __LINE__);
        return false;
    }
    TraceStep(L"Trying to Load Language DLL: Language ID: " + std::to_wstring(mCurrentLanguage),
              "CWinLanguageSupport::LoadLanguage", __LINE__);
    if (LoadLanguageDll())
    {
        TraceStep(L"= Success. Loaded language DLL", "CWinLanguageSupport::LoadLanguage", __LINE__);
        return true;
    }
    // An ID holds the primary language in its low 10 bits and the sublanguage above them. 0x0c07
    // gives primary 0x007 and sublanguage 3, so the IDs tried are 0x0c07, 0x0007 and 0x0407; the
    // last is the row DEU with the code "de".
    const unsigned short primary = mCurrentLanguage & 0x3ff;
    const unsigned sublanguage = mCurrentLanguage >> 10;
    if (sublanguage != 0)
    {
        TraceStep(L"! Loading Language DLL FAILED (It was a regional sublanguage id). Trying neutral language",
                  "CWinLanguageSupport::LoadLanguage", __LINE__);
        // The table has no ID with sublanguage 0, so this attempt can succeed only if the neutral
        // ID is the built-in language itself.
        mCurrentLanguage = primary;
        if (LoadLanguageDll())
            return true;
    }
    // Sublanguage 1 is the one set below; an ID that came with it, such as 0x0407, was already
    // tried first.
    if (sublanguage != 1)
    {
        mCurrentLanguage = static_cast<unsigned short>(primary | 0x400);
        if (LoadLanguageDll())
            return true;
    }
    return false;
}

bool CWinLanguageSupport::LoadLanguageDll()
{
    // Tested before the table, so the built-in language needs neither a row nor a check of its
    // files.
    if (mCurrentLanguage == mBuiltInLanguage)
    {
        // The program's own folder serves, and its code with it.
        ReleaseLanguageDll();
        mISOCode = kDefaultLanguageCode;
        return true;
    }
    std::wstring abbreviation;
    for (const std::wstring& text : GetLanguageTable())
    {
        const TableRow row = SplitTableRow(text);
        if (row.languageID == mCurrentLanguage)
        {
            abbreviation = row.abbreviation;
            break;
        }
    }
    if (abbreviation.empty())
    {
        if (GUtils::IsLogging())
            GUtils::WriteToLog(L"Attempt to load DLL for unsupported language. Language = " +
                                   std::to_wstring(mCurrentLanguage) + L"\n",
                               __FILE__, "CWinLanguageSupport::LoadLanguageDll", __LINE__);
        return false;
    }
    // The code is found through the abbreviation and not taken from the row above. Where an
    // abbreviation has two rows, as AZE and UZB do, the last one supplies the code.
    const std::wstring isoCode = GetISOCodeFromAbbreviation(abbreviation);
    const std::wstring root = OSGetLanguageRoot();
    const std::wstring folder = SupportFolderOf(root, isoCode);
    TraceStep(L" - Attempting to load language dll: " + folder, "CWinLanguageSupport::LoadLanguageDll", __LINE__);
    // A row without a code names no folder: neither the program's own folder
    // nor one called after the placeholder is a language.
    if (isoCode.empty() || isoCode == kNoISOCode || root.empty() || !HoldsStringTables(folder))
    {
        TraceStep(L" !! Failed to load resource DLL", "CWinLanguageSupport::LoadLanguageDll", __LINE__);
        return false;
    }
    // Comes after all checks, so a failed attempt leaves the language in service as it was. It
    // must also precede the next line: it clears mLoadedFolder, and would otherwise undo the new
    // folder.
    ReleaseLanguageDll();
    mLoadedFolder = folder;
    // Kept for ReleaseLanguageDll, which returns to it; set together with mLoadedFolder, so it is
    // known whenever there is something to release.
    mBuiltInFolder = SupportFolderOf(root, kDefaultLanguageCode);
    SetResourceHandle(folder);
    TraceStep(L" Loaded DLL - language ISO is:", "CWinLanguageSupport::LoadLanguageDll", __LINE__);
    TraceStep(isoCode, "CWinLanguageSupport::LoadLanguageDll", __LINE__);
    mISOCode = isoCode;
    return true;
}

std::wstring CWinLanguageSupport::GetISOLanguageCodeFromNumerical(unsigned languageID)
{
    TraceStep(L"Looking up ISO Language code for Lang ID: " + std::to_wstring(languageID),
              "CWinLanguageSupport::GetISOLanguageCodeFromNumerical", __LINE__);
    std::wstring code;
    for (const std::wstring& text : GetLanguageTable())
    {
        const TableRow row = SplitTableRow(text);
        if (row.languageID != (languageID & 0xffff))
            continue;
        // The loop runs on, so the last matching row would win. A row without a code yields the
        // placeholder, not an empty string: 0x0411 gives "ISOName".
        code = row.isoCode;
        TraceStep(L"Found iso code: " + code, "CWinLanguageSupport::GetISOLanguageCodeFromNumerical", __LINE__);
    }
    if (code.empty())
        TraceStep(L" NO ISO CODE FOUND FOR THAT LANGUAGE ID", "CWinLanguageSupport::GetISOLanguageCodeFromNumerical",
                  __LINE__);
    return code;
}

std::wstring CWinLanguageSupport::GetISOCodeFromAbbreviation(const std::wstring& abbreviation)
{
    // Stays empty for an unknown abbreviation, a case LoadLanguageDll refuses along with the
    // placeholder.
    std::wstring code;
    for (const std::wstring& text : GetLanguageTable())
    {
        const TableRow row = SplitTableRow(text);
        if (row.abbreviation == abbreviation)
            code = row.isoCode;
    }
    return code;
}

void CWinLanguageSupport::ReleaseLanguageDll()
{
    // An empty mLoadedFolder means that the built-in folder serves, so a repeated call does
    // nothing.
    if (mLoadedFolder.empty())
        return;
    mLoadedFolder.clear();
    SetResourceHandle(mBuiltInFolder);
}

void CWinLanguageSupport::SetResourceHandle(const std::wstring& supportFolder)
{
    GUtils::OSSetSupportFolder(supportFolder);
    // Texts read before now came from the folder that served then: the next
    // lookup reads the tables of this one.
    GTextUtils::DiscardStringTables();
}

unsigned short CWinLanguageSupport::GetFileLanguage(const std::wstring&)
{
    // The same answer for every folder; the argument is not looked at.
    return kBuiltInLanguage;
}

std::wstring CWinLanguageSupport::OSGetLanguageRoot() const
{
    return GUtils::OSGetExecutableFolder();
}

unsigned short CWinLanguageSupport::OSGetSystemDefaultUILanguage() const
{
    // The system locale's names, most exact first, matched against the
    // table's ISO codes.
    const QLocale locale = QLocale::system();
    const QString language = QLocale::languageToCode(locale.language());
    // For German in Austria the names are "de-AT", "de-Latn" and "de"; only the last is in the
    // table and gives 0x0407. For Chinese in mainland China "zh-Hans" matches and gives 0x0804,
    // which is why the script is tried as well.
    std::vector<std::wstring> names = {
        (language + QLatin1Char('-') + QLocale::territoryToCode(locale.territory())).toStdWString(),
        (language + QLatin1Char('-') + QLocale::scriptToCode(locale.script())).toStdWString(),
        language.toStdWString()};
    // Names form the outer loop, so a more exact name wins even if a less exact one matches a row
    // further up. The comparison is case-sensitive.
    for (const std::wstring& name : names)
        for (const std::wstring& text : GetLanguageTable())
        {
            const TableRow row = SplitTableRow(text);
            if (row.isoCode == name)
                return row.languageID;
        }
    // Zero makes LoadLanguage fail at once, and LoadBestLanguage then falls back to the built-in
    // language.
    return 0;
}
