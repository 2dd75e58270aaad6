// Static text functions: the keyed string table, text replacement and
// escapes, conversions between texts and numbers, paths and line endings.
// Each section is filled by the code of its own topic.
#pragma once

#include <cstddef>
#include <cwchar>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

class GIntRect;

class GTextUtils
{
public:
    // --- Keyed string and settings table ---
    // The first lookup loads the tables from the support folder. A missing key
    // or index is fatal.
    static std::wstring GetStringByKey(const wchar_t* key);
    static std::string GetNarrowStringByKey(const wchar_t* key);
    static unsigned GetStringIndexByKey(const wchar_t* key);
    static std::wstring GetStringByIndex(unsigned index);
    // The key's text as a number, or the default when it is not a finite
    // number; the first answer for a key holds for the rest of the run.
    static double GetNumberByKey(const std::wstring& key, double defaultValue);
    // Replaces every "<ZUZI_...>" reference by the referenced key's text.
    static std::wstring ReplaceEmbeddedKeys(std::wstring text);
    // Appends the definitions of one table file; false when it cannot be opened.
    static bool ReadStringsFromFile(const std::wstring& path);
    // Loads and post-processes the three tables of the support folder.
    static void OSInitResourceStrings();
    // Discards the loaded table and number cache and loads the tables of
    // another folder in their place (tests and tools).
    static void LoadStringTablesFromFolder(const std::wstring& folder);
    // Discards the loaded table and number cache: the next lookup loads again.
    static void DiscardStringTables();

    // --- Localized names of equation functions and constants ---
    // Whole-equation conversions between the English names that equations are
    // stored with and the names of the interface language. Each conversion
    // builds its name list from the string table on first use and keeps it.
    static std::wstring ConvertFunctionNamesToLocalized(std::wstring equation);
    // A localized name of one character is taken as a function only before
    // "(" or at the end of the equation.
    static std::wstring ConvertFunctionNamesToEnglish(std::wstring equation);
    static std::wstring ConvertConstantNamesToLocalized(std::wstring equation);
    static std::wstring ConvertConstantNamesToEnglish(std::wstring equation);
    // True when every localized constant name is its English name, so that
    // converting constants to English changes nothing.
    static bool ConstantNamesAreEnglish();
    // The English twin of a localized text (the text of its key with
    // "_ENGLISH" appended), or the text itself.
    static std::wstring GetEnglishStringFromLocalized(const std::wstring& text);
    // The localized text whose key contains keyPart and whose "_ENGLISH" twin
    // holds the English text, or the text itself.
    static std::wstring GetLocalizedStringFromEnglish(const std::wstring& text, const std::wstring& keyPart);
    // The key map in key order: the visitor gets each key and its text and
    // returns true to stop the walk.
    static void
    VisitKeysInOrder(const std::function<bool(const std::wstring& key, const std::wstring& text)>& visitor);
    // The key's text; false, reporting nothing, when the tables lack the key.
    static bool FindStringByKey(const std::wstring& key, std::wstring* text);
    // Changes whenever the table is loaded again or discarded, so that lists
    // built from its texts know when they are stale (tests and tools reload).
    static unsigned GetStringTableGeneration();

    // --- Text replacement, escapes and small text functions ---
    static std::wstring ReplaceAll(std::wstring text, const std::wstring& search,
                                   const std::wstring& replacement,
                                   const std::wstring& precedingSet = std::wstring(),
                                   const std::wstring& followingSet = std::wstring());
    static void ReplaceAllInPlace(std::wstring& text, const std::wstring& search, const std::wstring& replacement,
                                  const std::wstring& precedingSet = std::wstring(),
                                  const std::wstring& followingSet = std::wstring());
    static std::string ReplaceAllNarrow(std::string text, const std::string& search,
                                        const std::string& replacement);

    // Numeric character escapes: "&#" code ";", the code decimal, octal with a
    // leading 0, or hexadecimal after "x".
    static void ReplaceCharacterEscapesWithCharacters(std::wstring& text);
    static std::wstring UnescapeCharacters(std::wstring text);
    static void ReplaceCharactersWithCharacterEscapes(std::wstring& text, bool escapeAngleBrackets);
    static std::wstring EscapeCharacters(std::wstring text, bool escapeAngleBrackets);
    static std::wstring MakeCharacterEscape(wchar_t character, bool hexadecimal);
    // Text written as a tag's content stays inside its tag and on its line:
    // "<", an "&" that starts "&#", carriage returns and line feeds become
    // character escapes, and other texts (such as "R&D") are written as they
    // are. With allEscapes every character of the escape list is escaped too,
    // as EscapeCharacters(text, true) does. UnescapeCharacters reads both back.
    static std::wstring EscapeForTag(const std::wstring& text, bool allEscapes);

    static std::wstring RemoveSeparatorsFromName(const std::wstring& name);
    static bool ContainsSeparator(const std::wstring& name);
    static std::wstring Parenthesize(const std::wstring& text);
    static std::string ParenthesizeNarrow(const std::string& text);
    static std::wstring RemoveCharacters(std::wstring text, const std::wstring& characters);
    static std::wstring KeepPrintableAscii(const std::wstring& text);
    // Needs the application brain.
    static std::wstring ConvertToUppercase(const std::wstring& text);
    static bool IsEqualIgnoringCase(const std::wstring& a, const std::wstring& b);
    static std::wstring ConvertCharToString(wchar_t character);

    static std::wstring ConvertNarrowToWide(const std::string& text);
    static std::string ConvertWideToNarrow(const std::wstring& text);
    // UTF-16 code units, for the formats that store them (the clipboard's
    // data objects, the auto-save companion): a code point above U+FFFF
    // becomes a surrogate pair, one that is no Unicode scalar value becomes
    // U+FFFD, and U+0000, which ends a text in those formats, is left out.
    static std::u16string ConvertWideToUTF16(const std::wstring& text);
    // Surrogate pairs are joined; a lone surrogate becomes U+FFFD.
    static std::wstring ConvertUTF16ToWide(const std::u16string& units);
    // The number-format type: 4 scientific, 1 decimal places, 2 significant figures.
    static int GetPrecisionType(bool decimalPlaces, bool scientific);
    static std::wstring ConvertBCDByteToString(unsigned char byte);
    static std::wstring FormatFileSize(double bytes, bool allowGigabytes);
    static std::wstring ReplaceDisallowedFilenameCharacters(std::wstring name);
    static std::wstring JoinWithCommas(const std::vector<std::wstring>& texts);
    static void TrimCharacter(std::wstring& text, wchar_t character);
    static void SplitAtCommasNarrow(const std::string& text, std::vector<std::string>* pieces);
    // The runs of the text between blanks, tabs and line breaks.
    static std::vector<std::wstring> SplitAtWhiteSpace(const std::wstring& text);

    // Thin wrappers of the run-time library.
    static bool IsSpace(wint_t c);
    static bool IsPrintable(wint_t c);
    static bool IsAlpha(wint_t c);
    static bool IsAlphaNumeric(wint_t c);
    static bool IsDigit(wint_t c);
    static wchar_t* CopyString(wchar_t* destination, const wchar_t* source, size_t count);
    // Keeps its position per thread between calls; a null text continues.
    static wchar_t* Tokenize(wchar_t* text, const wchar_t* delimiters);
    static long ConvertStringToLong(const wchar_t* text, wchar_t** end, int base);
    // Reads with a period as the decimal separator, whatever the C library's locale.
    static double ParseNarrowNumber(const char* text, char** end);
    static size_t StringLength(const wchar_t* text);
    static int CompareStringsN(const wchar_t* a, const wchar_t* b, size_t count);
    static wint_t GetEndOfFileCharacter();

    // --- Paths, line endings and text-file sniffing ---
    // A separator is "/" or a backslash; the last one of either kind counts.
    // Up to and including the last separator; empty when there is none.
    static std::wstring GetFolderFromPath(const std::wstring& path);
    // After the last separator; the whole path when there is none.
    static std::wstring GetFileNameFromPath(const std::wstring& path);
    // The file name part of a path, cut before its last ".".
    static std::wstring GetFileNameWithoutExtension(const std::wstring& path);
    // From the last "." of the whole path (the "." included); empty without one.
    static std::wstring GetFileExtension(const std::wstring& path);
    // The stored form of a path in a document: a platform letter in front
    // ("W" Windows, "M" this platform). Needs the preferences.
    static std::wstring TranslatePathToFile(const std::wstring& path);
    // The path of a stored path for this platform: the letter goes, and a
    // Windows path has its backslashes turned into "/". Needs the preferences.
    static std::wstring TranslatePathFromFile(const std::wstring& storedPath);
    // When every path lies in the same non-empty folder: cuts each path to its
    // file name and returns the folder; otherwise empty, paths unchanged.
    static std::string GetCommonFolder(std::vector<std::string>& paths);
    // The number at the position of the pattern's "*" in the file name (both
    // without extension), divided by 100000; 0 when the name is too short.
    static double GetVersionFromFileName(const std::wstring& fileName, const std::wstring& pattern);
    // Every line ending (CR, LF, CR LF, CR CR) becomes CR LF.
    static std::wstring OSConvertLineEndings(std::wstring text);
    // Every CR LF becomes LF.
    static std::wstring OSConvertLineEndingsToNewlines(const std::wstring& text);
    // Reads up to and including the next LF; the line loses every LF and CR.
    // False when the stream failed (nothing was left to read).
    static bool OSGetLine(std::wistream& stream, std::wstring& line);
    // The kind of an imported text file, read from its first line or two:
    // 1 own text export, 2 two digit fields over a line that is not, 3 the
    // sibling product's configuration file, 4 anything else. The stream stays
    // after the lines read.
    static int DetectTextFileFormat(std::wistream& stream);
    // The number of tab- or comma-separated fields in the next line; the
    // stream's position is kept where the stream can tell it.
    static int CountFieldsInNextLine(std::wistream& stream);

    // --- Clipboard text, text measuring and message layout ---
    // Unicode text on the system clipboard, which belongs to the active view
    // of the main frame: without that view every operation fails. Copying
    // and pasting show the ZUZI_CLIPBOARD_ERROR box when there is no view or
    // the clipboard cannot be opened. Main thread only.
    static bool OSIsTextOnClipboard();
    // Without emptyFirst the clipboard's other formats stay.
    static bool OSCopyTextToClipboard(const std::wstring& text, bool emptyFirst);
    // False, leaving the text alone, when the clipboard holds no text.
    static bool OSGetTextFromClipboard(std::wstring* text);
    // Width in pixels of the text set on one line in the dialog font.
    static int OSGetTextWidthInDialogFont(std::wstring text);
    // The rectangle of the custom message box's text: whole lines of
    // lineHeight pixels, at most three times as wide as high unless that
    // would make it narrower than minWidth, clipped to the limit. Empty for
    // an empty text.
    static GIntRect CalculateMessageTextRect(std::wstring text, GIntRect limit, int lineHeight, int minWidth);
    // Applied to texts decoded from a wireless sensor's memory and before
    // they are encoded into it; they need no conversion on this platform.
    static void OSConvertDeviceText(std::wstring& text);

    // --- Number and text conversion ---
    // Format types: 0 general (12 significant digits), 1 decimal places,
    // 2 significant figures, 3 automatic (1 up to precision 7, else 0),
    // 4 scientific. A negative precision means type 0. NaN and infinities give
    // the ZUZI_NOT_A_NUMBER text. The period flag turns the user's decimal
    // separator into "." (text for other programs).
    static std::wstring ConvertNumberToString(double value, int precision, int formatType, bool period);
    static std::wstring ConvertIntToString(int value);
    static std::wstring ConvertUnsignedToString(unsigned value);
    // NaN when the text does not begin with a number.
    static double ConvertStringToNumber(const std::wstring& text);
    // Accepts the user's decimal separator and "."; true when the whole text
    // is one number (blanks around it allowed), clamped by GUtils::LimitMagnitude.
    static bool TryConvertStringToNumber(const std::wstring& text, double* value);
    static bool TryConvertStringToNumber(const wchar_t* begin, const wchar_t* end, double* value);
    // True when the text begins with a 32-bit integer; value gets it (0 on failure).
    static bool IsInteger(const std::wstring& text, int* value);
    static int ConvertStringToInteger(const std::wstring& text);
    // Type 1 when decimalPlaces is set, else type 2.
    static std::wstring ConvertNumberToPrecisionString(double value, int precision, bool decimalPlaces);
    // Rounded to n decimal places (n < 0: to a multiple of 10^-n), halves upwards.
    static std::wstring ConvertNumberToRoundedString(double value, int n);
    // n significant figures, trailing zeros kept.
    static std::wstring ConvertNumberToSignificantFigures(double value, int n);
    static std::string ConvertIntToNarrowString(int value);
    static std::string ConvertUnsignedToNarrowString(unsigned value);
    // The UTF-8 bytes up to the first zero byte or maxLength, as wide text.
    static std::wstring ConvertNarrowBufferToString(const char* buffer, unsigned maxLength);
    // strncpy of the UTF-8 form; with terminate the last byte becomes zero.
    static void CopyToNarrowBuffer(const std::wstring& text, char* buffer, unsigned length, bool terminate);
    // As TryConvertStringToNumber with "." as the only decimal point.
    static bool ParseNumberText(const std::wstring& text, double* value);
    // The same for the characters [begin, end), narrow ones as ASCII; numbers
    // of any ordinary length are read without allocating.
    static bool ParseNumberText(const wchar_t* begin, const wchar_t* end, double* value);
    static bool ParseNumberText(const char* begin, const char* end, double* value);
    // The leading number of the text (classic locale, unclamped); NaN when none.
    static double ConvertNarrowStringToNumber(const std::string& text);
    static bool IsNarrowInteger(const std::string& text, int* value);
    static int ConvertNarrowStringToInteger(const std::string& text);
    static bool IsAllDigits(const std::wstring& text);
    // "Run 12" gives "Run" and 12; without a trailing integer the whole text and 0.
    static std::wstring SplitTrailingInteger(const std::wstring& text, int* value);
    // The part of the text that stands where the placeholder stands in the template.
    static std::wstring GetTextAtPlaceholder(const std::wstring& text, const std::wstring& templateText,
                                             const std::wstring& placeholder);
    // 0 for text that is not all hexadecimal digits.
    static int ConvertHexStringToInteger(const std::wstring& text);
    // "0"-"9", "a"-"f"; "0" for values outside 0..15.
    static wchar_t ConvertNibbleToHexDigit(int value);
    // Four lower-case digits of 0..65535, or two of 0..255 with twoDigits.
    static std::wstring ConvertIntToHexString(int value, bool twoDigits);

    // --- Vectors, ID lists and small texts ---
};
