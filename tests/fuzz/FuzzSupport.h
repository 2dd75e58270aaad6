// What every fuzz target shares: the program's start-up without a user
// interface (the application object, its string tables and settings files
// in a folder of the run), a scratch folder, files as bytes, and the check
// that turns a broken oracle into a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class GStdObject;

namespace Fuzz
{
// Once, from LLVMFuzzerInitialize: Qt headless, the classic locale, the
// settings hives in the scratch folder, the user interface off.
void Start(int* argc, char*** argv);
// The main window with its view, as the running program has them (the
// document shows its name and state in the caption, the clipboard's owner
// is the view). Once, after Start.
void MakeMainFrame();
// A folder of this run, removed at exit; ends in "/".
const std::string& ScratchFolder();

std::string ReadBytes(const std::string& path);

// A gzip document inflates up to a thousand times its size: the document
// targets read, save and read again only inputs whose text is at most this
// long, which the one-second limit carries under the sanitizers (each step
// is linear; the speed of large documents is what the benchmarks measure).
constexpr std::size_t kMaxDocumentCharacters = 131072;
// Whether the text the file layer reads from the bytes (plain or gzip) is
// longer than that.
bool IsTextBeyondDocumentLimit(const std::string& bytes);
void WriteBytes(const std::string& path, const std::string& bytes);

// Reports a broken oracle and aborts, so that libFuzzer keeps the input.
[[noreturn]] void Fail(const char* condition, const std::string& detail);
// Printable form of a text for a report: bytes outside ASCII as \x escapes.
std::string Show(const std::string& bytes, std::size_t limit = 400);
std::string Show(const std::wstring& text, std::size_t limit = 400);
// Where two texts first differ, with a little of each from a bit before.
std::string ShowDifference(const std::string& a, const std::string& b);
std::string ShowDifference(const std::wstring& a, const std::wstring& b);

// Deletes every child of the object, each taken out of its list first.
void DeleteChildren(GStdObject& parent);
} // namespace Fuzz

#define FUZZ_CHECK(condition, detail)                                                                        \
    do                                                                                                       \
    {                                                                                                        \
        if (!(condition))                                                                                    \
            ::Fuzz::Fail(#condition, detail);                                                                \
    } while (false)
