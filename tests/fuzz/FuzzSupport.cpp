/*
 * Starts a fuzz target in a scratch folder of its own and turns bytes and texts into files, limits
 * and readable failure reports. Start first clears the folders of ended runs, then makes this
 * run's folder, points the settings hives into it and only then builds the application object. The
 * folder's path is shared state: until Start has run it is empty, and the length check writes its
 * file under it. Broken checks end in Fail, which prints the detail and aborts.
 */
#include "FuzzSupport.h"

#include "CWinChildView.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GFileIO.h"
#include "GFileRef.h"
#include "GQZTStream.h"
#include "GStdObject.h"
#include "Registry.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace
{
std::string sScratch;
// The process that made the folder. A forked child inherits both the path and the exit function,
// and must not remove the folder while its parent still uses it.
pid_t sOwner = 0;

const char kScratchPrefix[] = "dunmar-fuzz-";

void RemoveScratch()
{
    if (::getpid() != sOwner || sScratch.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(sScratch, ignored);
}

// A target that crashes, times out or is stopped ends without running its
// exit functions: the folders of runs whose process is gone are removed by
// the next run (their names hold the process number).
void RemoveScratchOfEndedRuns(const std::filesystem::path& parent)
{
    std::error_code error;
    for (std::filesystem::directory_iterator it(parent, error), end; !error && it != end; it.increment(error))
    {
        // Only names of the form made below: the prefix, the number, "-"
        // and six characters.
        const std::string name = it->path().filename().string();
        // For "dunmar-fuzz-4321-AbC123" digits is 12 and dash is 16, and the length must be 16 + 7
        // = 23. At most nine digits are taken, so the number fits a 32-bit pid and std::stol
        // cannot throw.
        const std::size_t digits = sizeof kScratchPrefix - 1;
        const std::size_t dash = name.find('-', digits);
        if (name.rfind(kScratchPrefix, 0) != 0 || dash == std::string::npos || dash == digits ||
            dash > digits + 9 || name.size() != dash + 7 ||
            name.find_first_not_of("0123456789", digits) != dash)
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(name.substr(digits, dash - digits)));
        // Signal 0 delivers nothing and only asks whether the process exists. A failure other than
        // ESRCH, such as EPERM for another user's process, means it is still there, so its folder
        // stays.
        if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH)
        {
            std::error_code ignored;
            std::filesystem::remove_all(it->path(), ignored);
        }
    }
}
} // namespace

namespace Fuzz
{
void Start(int* argc, char*** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    // Files of the run go to memory where the machine has it, inside the
    // folder that scripts/fuzz removes when it ends.
    const char* runFolder = std::getenv("DUNMAR_FUZZ_SCRATCH");
    const std::filesystem::path temp = runFolder && std::filesystem::is_directory(runFolder) ? runFolder
                                       : std::filesystem::is_directory("/dev/shm")
                                           ? "/dev/shm"
                                           : std::filesystem::temp_directory_path();
    RemoveScratchOfEndedRuns(temp);
    // mkdtemp replaces the six X in place and needs them at the very end, so the closing slash is
    // added only after it has succeeded.
    sScratch = (temp / (kScratchPrefix + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (!::mkdtemp(sScratch.data()))
    {
        std::perror("mkdtemp");
        std::abort();
    }
    sScratch += "/";
    sOwner = ::getpid();
    // Exit functions run in reverse order, so those registered after this line still find the
    // folder.
    std::atexit(RemoveScratch);

    const std::wstring folder(sScratch.begin(), sScratch.end());
    Registry::SetHiveFile(Registry::kCurrentUser, folder + L"user.ini");
    Registry::SetHiveFile(Registry::kLocalMachine, folder + L"machine.ini");
    Registry::SetHiveFile(Registry::kUsers, folder + L"defaultuser.ini");

    // Qt takes the arguments it knows out of the list it is given: it gets
    // a list of its own, so that libFuzzer's stay as they are.
    static int qtArgc = 1;
    // Qt keeps referring to the count and the list for as long as the application lives, hence
    // static storage for both.
    static char* qtArgv[] = {argc && *argc > 0 ? (*argv)[0] : const_cast<char*>("fuzz"), nullptr};
    static CWinTarn* app = new CWinTarn(qtArgc, qtArgv);
    app->SetUIEnabled(false);
    GFileIO::InitTagTypes();
}

void MakeMainFrame()
{
    auto* frame = new CWinMainFrame();
    auto* view = new CWinChildView(frame);
    frame->setCentralWidget(view);
    frame->SetActiveView(view);
    frame->resize(800, 600);
    CWinTarn::GetApp()->SetMainFrame(frame);
}

const std::string& ScratchFolder()
{
    return sScratch;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    // A missing or empty file inserts nothing, which gives an empty string and no error.
    out << in.rdbuf();
    return out.str();
}

// Counts decoded characters, not bytes, since a small gzip input may hold a long text. Input that
// cannot be opened counts as within the limit.
bool IsTextBeyondDocumentLimit(const std::string& bytes)
{
    const std::string path = ScratchFolder() + "length.tvrk";
    WriteBytes(path, bytes);
    GFileRef ref(std::wstring(path.begin(), path.end()), 0);
    if (!ref.OSOpenFStream(GFileRef::kIn, false))
        return false;
    std::size_t length = 0;
    // Stops at 131073, one past the limit, so a huge inflated text is never read to its end.
    for (std::istreambuf_iterator<wchar_t> it(*ref.GetStream()), end; it != end && length <= kMaxDocumentCharacters;
         ++it)
        ++length;
    ref.CloseFStream();
    return length > kMaxDocumentCharacters;
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    // The stream closes on return, so a caller can open the file at once and find all the bytes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Fail(const char* condition, const std::string& detail)
{
    std::fprintf(stderr, "\n==fuzz== oracle broken: %s\n%s\n", condition, detail.c_str());
    std::fflush(stderr);
    std::abort();
}

// The limit counts input bytes, not printed ones: 400 bytes may print as 1600 characters.
// Backslashes are doubled so that a real one cannot be taken for an escape.
std::string Show(const std::string& bytes, std::size_t limit)
{
    std::string out;
    for (std::size_t i = 0; i < bytes.size() && i < limit; ++i)
    {
        // Where char is signed, 0xFF would otherwise be negative and print as FFFFFFFF.
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\n')
            out += "\\n";
        else if (c == '\\')
            out += "\\\\";
        else if (c >= 0x20 && c < 0x7F)
            out += static_cast<char>(c);
        else
        {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    if (bytes.size() > limit)
        out += "... (" + std::to_string(bytes.size()) + " bytes)";
    return out;
}

std::string Show(const std::wstring& text, std::size_t limit)
{
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < limit; ++i)
    {
        const auto c = static_cast<std::uint32_t>(text[i]);
        if (c == '\n')
            out += "\\n";
        else if (c == '\\')
            out += "\\\\";
        else if (c >= 0x20 && c < 0x7F)
            out += static_cast<char>(c);
        else
        {
            char hex[16];
            std::snprintf(hex, sizeof hex, "\\u{%X}", c);
            out += hex;
        }
    }
    if (text.size() > limit)
        out += "... (" + std::to_string(text.size()) + " characters)";
    return out;
}
// When one text begins the other, the difference lies at the shorter one's end: "abc" and "abcd"
// give 3. A difference at 250 shows both texts from 50 on, up to 400 characters each.
template <typename Text> std::string Difference(const Text& a, const Text& b)
{
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    const std::size_t from = at > 200 ? at - 200 : 0;
    return "first difference at " + std::to_string(at) + "\n  " +
           Show(a.substr(std::min(from, a.size())), 400) + "\n  " +
           Show(b.substr(std::min(from, b.size())), 400);
}

std::string ShowDifference(const std::string& a, const std::string& b)
{
    return Difference(a, b);
}

std::string ShowDifference(const std::wstring& a, const std::wstring& b)
{
    return Difference(a, b);
}

void DeleteChildren(GStdObject& parent)
{
    for (int id : parent.GetChildIDVector())
    {
        // Looked up while the child is still listed; the delete comes last, when the parent no
        // longer holds its ID.
        GStdObject* child = GStdObject::GetObjectPtrFromID(id);
        parent.RemoveChildByID(id);
        delete child;
    }
}

} // namespace Fuzz
