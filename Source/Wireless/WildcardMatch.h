// Whole-text wildcard matching: "*" any run of characters, "?" one character,
// "[set]" and "[!set]" one character in or not in the set (ranges such as
// "a-z"). Case-sensitive; no escape character. Time grows with the product of
// the lengths of pattern and text, whatever the stars. The folder listing of
// file references uses it to pick entries by name.
#pragma once

// True when the whole text matches the whole pattern. Both are
// zero-terminated. A "[" that is never closed stands for itself.
bool WildcardMatch(const wchar_t* pattern, const wchar_t* text);

// The set that starts at pattern (just after its "[") against the character at
// text. Leaves pattern on the closing "]" (or on the terminator when the set is
// not closed) and advances text past a character that fits.
bool WildcardMatchSet(const wchar_t*& pattern, const wchar_t*& text);

// The "*" at pattern against the rest of the text. When the rest fits, both
// positions are left at their terminators; otherwise they stay.
bool WildcardMatchAsterisk(const wchar_t*& pattern, const wchar_t*& text);
