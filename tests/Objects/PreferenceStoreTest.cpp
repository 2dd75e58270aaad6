// The registry store behind the preferences: exact texts, key identity
// without case, the three hives, and writes that keep what others wrote.
#include "ChildProcess.h"
#include "Registry.h"
#include "ScopedEnvironment.h"
#include "ScopedHives.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <random>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
// Runs the Registry functions on files in the folder of a ScopedHives and checks the values read
// back as well as the bytes and files left behind. A value just written can be answered from
// memory, so a test that must prove what reached the disk calls ReloadHives first or reads the
// bytes itself. Where several writers matter, StartChild runs them as processes that meet at the
// lock and queue files beside the user's file. They report through an exit code, a pipe or shared
// memory, and the parent waits for them before it looks at the result. Most tests work below this
// one key, which appears in the files as a section with "/" in place of the backslash.
const std::wstring kKey = L"Software\\Halvorn Software\\Dunmar Rozo\\Application";

// Forgets the parsed hives, so that the next read parses the files again.
void ReloadHives(const ScopedHives& hives)
{
    // Setting the same path again is enough to drop what was parsed. The names must be the ones
    // ScopedHives uses, or the reads that follow would look at other files.
    Registry::SetHiveFile(Registry::kCurrentUser, hives.Folder().Wide("user.ini"));
    Registry::SetHiveFile(Registry::kLocalMachine, hives.Folder().Wide("machine.ini"));
    Registry::SetHiveFile(Registry::kUsers, hives.Folder().Wide("defaultuser.ini"));
}

// A set, because the order in which a folder is listed is unspecified and the tests compare the
// whole content at once.
std::set<std::string> EntryNames(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A missing value gives an empty text, just as a value stored empty does; a caller that must tell
// them apart passes found.
std::wstring Read(Registry::Hive hive, const std::wstring& key, const std::wstring& name,
                  bool* found = nullptr)
{
    std::wstring text;
    const bool exists = Registry::ReadString(hive, key, name, &text);
    if (found)
        *found = exists;
    return text;
}
} // namespace

TEST(PreferenceStore, TextsAndNamesComeBackExactly)
{
    ScopedHives hives;
    // Texts that a plain "name=value" line would lose or misread: blanks at either end,
    // backslashes, line breaks, control characters and look-alikes of sections, comments and
    // escapes. The texts with a zero character or half a surrogate pair are built by count, since
    // a literal would end at the zero.
    const std::vector<std::wstring> texts = {
        L"plain",
        L"trailing blanks  ",
        L"  leading blanks",
        L" ",
        L"a;b;c;",
        L"1,5",
        L"x=y==",
        L"C:\\Users\\name\\file.tvrk",
        L"ends with a backslash\\",
        L"\\n is not a line feed",
        L"line one\nline two\r\n",
        L"\ttabbed\t",
        L"Grüße, ½ ✓ 日本語 😀",
        L"[not a section]",
        L"; not a comment",
        L"# nor this",
        std::wstring(L"control \x01\x1f\x7f", 11),
        std::wstring(1, L'\0'),
        std::wstring(1, static_cast<wchar_t>(0xD800)),
        L"%41 \\x41 \\u{41}",
        L"",
    };
    // Characters that would otherwise end the name, be trimmed, or make the line a comment or a
    // section.
    const std::vector<std::wstring> names = {L"Plain", L"With=Equals", L" spaced ",    L";semicolon",
                                             L"#hash", L"[bracket",    L"back\\slash", L"Üml"};
    for (size_t i = 0; i < texts.size(); ++i)
        ASSERT_TRUE(
            Registry::WriteString(Registry::kCurrentUser, kKey, L"Text" + std::to_wstring(i), texts[i]));
    for (const std::wstring& name : names)
        ASSERT_TRUE(Registry::WriteString(Registry::kCurrentUser, kKey, name, L"value of " + name));

    // The first pass reads what the writes left in memory. The reload at its end makes the second
    // pass parse the file, so both ways must agree.
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE(pass == 0 ? "as written" : "parsed from the file");
        for (size_t i = 0; i < texts.size(); ++i)
        {
            // The empty text at the end of the list equals the answer for a missing value, so its
            // existence is checked separately.
            bool found = false;
            EXPECT_EQ(Read(Registry::kCurrentUser, kKey, L"Text" + std::to_wstring(i), &found), texts[i])
                << "text " << i;
            EXPECT_TRUE(found);
        }
        for (const std::wstring& name : names)
            EXPECT_EQ(Read(Registry::kCurrentUser, kKey, name), L"value of " + name);
        ReloadHives(hives);
    }
    // Every line of the file is one value or a section: line breaks never leak.
    const std::string bytes = TestFolder::ReadBytes(hives.User());
    // The last blank is written as \s, because blanks at the end of a line are trimmed on reading.
    // The blank before it can stay as it is.
    EXPECT_NE(bytes.find("Text1=trailing blanks \\s\n"), std::string::npos);
    EXPECT_NE(bytes.find("[Software/Halvorn Software/Dunmar Rozo/Application]\n"), std::string::npos);
}

TEST(PreferenceStore, HandWrittenCodeEscapesReadAsTheHeaderSays)
{
    // "\u{" and one to eight hexadecimal digits and "}" is a code; anything
    // else after "\" stands for itself, whatever "}" comes later in the line.
    ScopedHives hives;
    // Three thousand openings on one line, with closing braces only at its far end. Each must be
    // given up on its own, without claiming a brace that comes much later.
    std::string many;
    for (int i = 0; i < 3000; ++i)
        many += "\\u{";
    // The backslashes are doubled for C++; the file itself has single ones.
    TestFolder::WriteBytes(hives.User(), "[Software/Halvorn Software/Dunmar Rozo/Application]\n"
                                         "A=\\u{41}\\u{1F600}\\u{0000000042}\\u{}\\u{12345678}\n"
                                         "B=\\u{41\\u{4 1}\\u{4g}\\u41}\\u{123456789}\n"
                                         "C=" + many + "\\u{43}x}\n");
    // 41 gives A, and 1F600 gives the emoji. Ten digits are too many and none are too few, so both
    // lose just the backslash and stay as text. Eight digits are taken as they are, even beyond
    // the range of Unicode.
    EXPECT_EQ(Read(Registry::kCurrentUser, kKey, L"A"),
              L"A\U0001F600u{0000000042}u{}" + std::wstring(1, static_cast<wchar_t>(0x12345678)));
    // Each entry fails in its own way: another backslash before the brace, a blank, a letter that
    // is no digit, no opening brace, and nine digits. In each case the backslash goes and the rest
    // stays.
    EXPECT_EQ(Read(Registry::kCurrentUser, kKey, L"B"), L"u{41u{4 1}u{4g}u41}u{123456789}");
    std::wstring expected;
    for (int i = 0; i < 3000; ++i)
        expected += L"u{";
    EXPECT_EQ(Read(Registry::kCurrentUser, kKey, L"C"), expected + L"Cx}");
}

TEST(PreferenceStore, KeysAndNamesIgnoreCaseAndKeepTheirFirstSpelling)
{
    ScopedHives hives;
    Registry::WriteString(Registry::kCurrentUser, kKey, L"LargeText", L"1");
    // Another spelling of the same key, with a backslash at its end. It must reach the existing
    // section and replace the value there.
    Registry::WriteString(Registry::kCurrentUser, L"SOFTWARE\\halvorn software\\Dunmar Rozo\\Application\\",
                          L"LARGETEXT", L"0");
    // Case is ignored beyond ASCII too: the second write replaces the first.
    Registry::WriteString(Registry::kCurrentUser, kKey, L"ÜBER", L"upper");
    Registry::WriteString(Registry::kCurrentUser, kKey, L"über", L"lower");
    EXPECT_EQ(Read(Registry::kCurrentUser, kKey, L"largetext"), L"0");
    // A backslash in front and a doubled one are passed over when the key is looked up.
    EXPECT_EQ(Read(Registry::kCurrentUser, L"\\software\\\\HALVORN SOFTWARE\\dunmar rozo\\application",
                   L"LargeText"),
              L"0");
    EXPECT_EQ(Read(Registry::kCurrentUser, kKey, L"Über"), L"lower");
    const std::string bytes = TestFolder::ReadBytes(hives.User());
    // The new value stands under the first spelling of its name; the two checks after it rule out
    // a second entry or a second section.
    EXPECT_NE(bytes.find("LargeText=0\n"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("LARGETEXT"), std::string::npos);
    EXPECT_EQ(bytes.find("[SOFTWARE"), std::string::npos);
}

TEST(PreferenceStore, WritesKeepValuesTheyDoNotKnow)
{
    ScopedHives hives;
    // As another version, an administrator or an editor may have left it:
    // comments, blanks around "=", Windows line ends, other keys.
    TestFolder::WriteBytes(hives.User(), "; kept settings\r\n"
                                         "[Software/Halvorn Software/Other Program]\r\n"
                                         "Setting = kept \r\n"
                                         "\r\n"
                                         "[Software/Halvorn Software/Dunmar Rozo/Application]\r\n"
                                         "  FutureKey =  from a newer version\r\n"
                                         "OceanOpticsParametersXY12=opaque\r\n"
                                         "Temperature=20\r\n"
                                         "line without an equals sign\r\n");
    // One write changes a value that is there and the next adds one. Both rewrite the file, so
    // everything else in it has to be carried over.
    ASSERT_TRUE(Registry::WriteString(Registry::kCurrentUser, kKey, L"Temperature", L"25"));
    ASSERT_TRUE(Registry::WriteString(Registry::kCurrentUser, kKey, L"NewKey", L"new"));
    ReloadHives(hives);
    // The blanks around the equals sign and the carriage return at the line's end do not belong to
    // the value.
    EXPECT_EQ(Read(Registry::kCurrentUser, L"Software\\Halvorn Software\\Other Program", L"Setting"),
              L"kept");
    EXPECT_EQ(Read(Registry::kCurrentUser, kKey, L"FutureKey"), L"from a newer version");
    EXPECT_EQ(Read(Registry::kCurrentUser, kKey, L"OceanOpticsParametersXY12"), L"opaque");
    EXPECT_EQ(Read(Registry::kCurrentUser, kKey, L"Temperature"), L"25");
    EXPECT_EQ(Read(Registry::kCurrentUser, kKey, L"NewKey"), L"new");

    ASSERT_TRUE(Registry::DeleteValue(Registry::kCurrentUser, kKey, L"NewKey"));
    // Starts as true, so the check passes only if the read really reports the value as missing.
    bool found = true;
    Read(Registry::kCurrentUser, kKey, L"NewKey", &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(Read(Registry::kCurrentUser, kKey, L"FutureKey"), L"from a newer version");
}

TEST(PreferenceStore, OnlyTheUsersHiveIsWritten)
{
    ScopedHives hives;
    TestFolder::WriteBytes(hives.Machine(),
                           "[Software/Halvorn Software/Dunmar Rozo/Application]\nTemperature=25\n");
    TestFolder::WriteBytes(hives.DefaultUser(),
                           "[Software/Halvorn Software/Dunmar Rozo/Application]\nLargeText=1\n");
    // Other hives refuse the write and say so in the result, and the value read afterwards is the
    // old one.
    EXPECT_FALSE(Registry::WriteString(Registry::kLocalMachine, kKey, L"Temperature", L"30"));
    EXPECT_FALSE(Registry::WriteString(Registry::kUsers, L".DEFAULT\\" + kKey, L"LargeText", L"0"));
    EXPECT_EQ(Read(Registry::kLocalMachine, kKey, L"Temperature"), L"25");
    // The default user's values are reached below ".DEFAULT" only.
    EXPECT_EQ(Read(Registry::kUsers, L".default\\" + kKey, L"LargeText"), L"1");
    // Without ".DEFAULT" in front, or with another user's name there, the same key finds nothing,
    // although the value is in the file.
    EXPECT_EQ(Read(Registry::kUsers, kKey, L"LargeText"), L"");
    EXPECT_EQ(Read(Registry::kUsers, L"S-1-5-18\\" + kKey, L"LargeText"), L"");
    // The refused writes were not redirected to the user's own file either.
    EXPECT_FALSE(std::filesystem::exists(hives.User()));
}

TEST(PreferenceStore, SeesChangesMadeByAnotherInstance)
{
    ScopedHives hives;
    Registry::WriteString(Registry::kCurrentUser, kKey, L"A", L"1");
    // This read leaves the value in memory, so the next one must notice that the file has changed.
    EXPECT_EQ(Read(Registry::kCurrentUser, kKey, L"A"), L"1");
    // Another instance replaces the file (as our writes do) with its values.
    TestFolder::WriteBytes(hives.Folder().Path() / "other.ini",
                           "[Software/Halvorn Software/Dunmar Rozo/Application]\nA=2\nB=from the other\n");
    // Renaming puts a complete file in place in one step, so a reader finds either the old file or
    // the new one.
    std::filesystem::rename(hives.Folder().Path() / "other.ini", hives.User());
    // Read without ReloadHives: the store has to find out by itself that the file was replaced.
    EXPECT_EQ(Read(Registry::kCurrentUser, kKey, L"A"), L"2");
    // This write must start from the other instance's content. Writing from older values in memory
    // would lose B.
    Registry::WriteString(Registry::kCurrentUser, kKey, L"C", L"3");
    ReloadHives(hives);
    EXPECT_EQ(Read(Registry::kCurrentUser, kKey, L"B"), L"from the other");
    EXPECT_EQ(Read(Registry::kCurrentUser, kKey, L"C"), L"3");
}

TEST(PreferenceStore, InstancesWritingAtOnceLoseNothingAndTakeTurns)
{
    ScopedHives hives;
    // Eight writers with 30 values each make 240 names that are all different, so any lost write
    // can be told by its name.
    constexpr int kProcesses = 8;
    constexpr int kWrites = 30;
    // Shared by the writers: the writes completed so far, and the most that
    // any writer saw completed by others while its own write waited. Taking
    // turns, a write waits for at most one write of each other writer (a few
    // more are counted late); a writer left waiting sees many.
    struct Shared
    {
        std::atomic<int> completed{0};
        std::atomic<int> mostOvertaken{0};
    };
    // Shared, so that the children's changes are seen by all of them. In ordinary memory each
    // process would count in its own copy.
    void* memory = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    // Constructs the two counters in the mapped memory, which has to happen before the first child
    // starts.
    auto* shared = new (memory) Shared;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p)
        children.push_back(StartChild(
            [p, shared]
            {
                for (int i = 0; i < kWrites; ++i)
                {
                    const int before = shared->completed.load();
                    // A write that fails ends the child with 1, which the parent reports below.
                    if (!Registry::WriteString(Registry::kCurrentUser, kKey,
                                               L"P" + std::to_wstring(p) + L"_" + std::to_wstring(i),
                                               L"value " + std::to_wstring(i)))
                        return 1;
                    // The old value that fetch_add returns does not contain this write. With 10
                    // completed before and 15 found now, five writes of others went ahead.
                    const int overtaken = shared->completed.fetch_add(1) - before;
                    int most = shared->mostOvertaken.load();
                    // Raises the shared maximum without a lock. A failed exchange loads the newer
                    // maximum into most, and the loop ends as soon as that is no longer smaller.
                    while (overtaken > most && !shared->mostOvertaken.compare_exchange_weak(most, overtaken))
                    {
                    }
                }
                return 0;
            }));
    for (pid_t child : children)
        EXPECT_EQ(WaitForChild(child), 0) << "a write failed: its value is lost";
    // Allows 32 writes ahead of one. The other seven writers make 210 in all, so a writer that is
    // passed over again and again goes beyond the limit.
    EXPECT_LE(shared->mostOvertaken.load(), 4 * kProcesses) << "a writer was passed over again and again";
    ::munmap(memory, sizeof(Shared));
    // Parses the file again, since the parent has not made any of these writes itself.
    ReloadHives(hives);
    for (int p = 0; p < kProcesses; ++p)
        for (int i = 0; i < kWrites; ++i)
            EXPECT_EQ(
                Read(Registry::kCurrentUser, kKey, L"P" + std::to_wstring(p) + L"_" + std::to_wstring(i)),
                L"value " + std::to_wstring(i));
    // Nothing is left beside the file, its lock and its queue.
    EXPECT_EQ(EntryNames(hives.Folder().Path()),
              (std::set<std::string>{"user.ini", "user.ini.lock", "user.ini.queue"}));
}

TEST(PreferenceStore, AWriteKilledAtAnyMomentLeavesTheFileWhole)
{
    ScopedHives hives;
    constexpr int kValues = 120;
    // A file of some size, so that many kills land inside a write.
    Registry::BeginBatch();
    // Collected in a batch, so the file is written once and not 120 times.
    for (int i = 0; i < kValues; ++i)
        Registry::WriteString(Registry::kCurrentUser, kKey, L"Value" + std::to_wstring(i),
                              L"the text of value " + std::to_wstring(i));
    ASSERT_TRUE(Registry::EndBatch());

    // The kills land at random moments of a write: the writer tells how many
    // writes it began, and a write takes about as long as this one.
    const auto start = std::chrono::steady_clock::now();
    // The counter also gets its first value here, so that a round killed early still finds digits
    // in it.
    ASSERT_TRUE(Registry::WriteString(Registry::kCurrentUser, kKey, L"Counter", L"0"));
    const auto writeTime =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    void* memory =
        ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    // Shared with the writer, so the parent can follow its progress without stopping it.
    auto* begun = new (memory) std::atomic<int>(0);
    std::mt19937 random(20240618);
    // Up to twice the time of one write, so kills land in different parts of a write and also
    // between two of them.
    std::uniform_int_distribution<long long> delayUs(0, 2 * writeTime.count());
    for (int round = 0; round < 20; ++round)
    {
        begun->store(0);
        const pid_t writer = StartChild(
            [begun]
            {
                // Has no end of its own: the writer goes on until it is killed.
                for (int i = 1;; ++i)
                {
                    // Counted before the write, so a count of 2 means that the first write has
                    // returned.
                    begun->fetch_add(1);
                    Registry::WriteString(Registry::kCurrentUser, kKey, L"Counter", std::to_wstring(i));
                }
                return 0;
            });
        // Past its first write, so that writes are seen completed too.
        int status = 0;
        // Waits for the second write to begin in even rounds and for the third in odd ones.
        while (begun->load() < 2 + round % 2)
        {
            // With WNOHANG, 0 means that the child is still running. If it had ended, the count
            // would stand still and this loop would not finish.
            ASSERT_EQ(::waitpid(writer, &status, WNOHANG), 0) << "the writer ended by itself";
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(writer, SIGKILL);
        // Collects the killed process, so that it is really gone before the file is read. Its
        // result does not matter, as it was ended by a signal.
        WaitForChild(writer);

        // The parent still has its own copy in memory, which would hide any damage to the file.
        ReloadHives(hives);
        // Counts the values that came back exactly. A file cut short at any point would miss some
        // of the 120.
        int whole = 0;
        for (int i = 0; i < kValues; ++i)
            whole += Read(Registry::kCurrentUser, kKey, L"Value" + std::to_wstring(i)) ==
                             L"the text of value " + std::to_wstring(i)
                         ? 1
                         : 0;
        ASSERT_EQ(whole, kValues) << "round " << round;
        const std::wstring counter = Read(Registry::kCurrentUser, kKey, L"Counter");
        // The counter may be the last value written or the one before, depending on where the kill
        // fell, but it must be a complete number.
        EXPECT_TRUE(!counter.empty() && counter.find_first_not_of(L"0123456789") == std::wstring::npos)
            << counter;
    }
    ::munmap(memory, sizeof(std::atomic<int>));

    // What killed writes left behind goes with the next write: their
    // temporary files, which no one holds any more.
    const auto folder = hives.Folder().Path();
    const std::string settings = TestFolder::ReadBytes(hives.User());
    // Two files as a killed write would leave them, one half written and one empty. Both have six
    // characters after "write-" and no lock on them.
    TestFolder::WriteBytes(folder / "user.ini.dunmar-write-Ab12Cd", "[Software/Half");
    TestFolder::WriteBytes(folder / "user.ini.dunmar-write-Ef34Gh", "");
    // The user's own copies of the settings are kept, whatever their names.
    const std::set<std::string> kept = {"user.ini.backup", "user.ini.bak001", "user.ini.Zx81Yq",
                                        "user.ini.dunmar-write-Ab12C", "user.ini.dunmar-write-Ab12Cd.old"};
    for (const std::string& name : kept)
        TestFolder::WriteBytes(folder / name, settings);
    // A temporary file that a writer still holds is its own.
    TestFolder::WriteBytes(folder / "user.ini.dunmar-write-Held01", "[Software/Half");
    // The lock belongs to this open file, so the store, which opens the file for itself, finds it
    // taken although it runs in the same process.
    const int held = ::open((folder / "user.ini.dunmar-write-Held01").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // This write does the cleaning. The lock must still be held while it runs, so the file is
    // closed afterwards.
    ASSERT_TRUE(Registry::WriteString(Registry::kCurrentUser, kKey, L"After", L"1"));
    ::close(held);
    std::set<std::string> expected = kept;
    // Missing from this set are the two planted leftovers and anything the killed writers left;
    // the next write has to remove them all.
    expected.insert({"user.ini", "user.ini.lock", "user.ini.queue", "user.ini.dunmar-write-Held01"});
    EXPECT_EQ(EntryNames(folder), expected);
    for (const std::string& name : kept)
        EXPECT_EQ(TestFolder::ReadBytes(folder / name), settings) << name;
}

TEST(PreferenceStore, AFileThatCannotBeReadIsNeverReplaced)
{
    ScopedHives hives;
    ASSERT_TRUE(Registry::WriteString(Registry::kCurrentUser, kKey, L"Precious", L"1"));
    const std::string before = TestFolder::ReadBytes(hives.User());
    // The file is closed to the writer, whose folder is open to it.
    const auto folder = hives.Folder().Path();
    // Open to everyone, so that the file could be replaced from the folder's side. It is then up
    // to the store to refuse.
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    // The lock and the queue can be used by the other user too, so the write fails because of the
    // settings file and not before reaching it.
    for (const char* name : {"user.ini.lock", "user.ini.queue"})
        ASSERT_EQ(::chmod((folder / name).c_str(), 0666), 0);
    // An administrator's file with 0600 is closed to the ordinary user. Without those rights the
    // same user owns the file, and taking away all permissions is what closes it.
    ASSERT_EQ(::chmod(hives.User().c_str(), IsAdministrator() ? 0600 : 0), 0);
    // The child turns a write reported as done into 1, so 0 means that the store refused and said
    // so.
    EXPECT_EQ(RunAsOrdinaryUser(
                  []
                  {
                      // The writer has no copy of the file's values.
                      return Registry::WriteString(Registry::kCurrentUser, kKey, L"Other", L"2") ? 1 : 0;
                  }),
              0);
    ::chmod(hives.User().c_str(), 0600);
    ::chmod(folder.c_str(), 0700);
    // Compared after the permissions are put back, since the file could not be read before.
    EXPECT_EQ(TestFolder::ReadBytes(hives.User()), before);
}

TEST(PreferenceStore, CommentsAndLinesItDoesNotKnowKeepTheirPlace)
{
    ScopedHives hives;
    TestFolder::WriteBytes(hives.User(), "; Settings of the physics lab\n"
                                         "# managed by the teacher\n"
                                         "\n"
                                         "[Software/Halvorn Software/Dunmar Rozo/Application]\n"
                                         "; the room is cold\n"
                                         "Temperature = 20\n"
                                         "line without an equals sign\n"
                                         "  LargeText=1 \n"
                                         "; end of the application's values\n"
                                         "\n"
                                         "[]\n"
                                         "orphan=value\n");
    // The changed line is written anew, without its blanks around the equals sign. LargeText is
    // not changed and keeps its own.
    ASSERT_TRUE(Registry::WriteString(Registry::kCurrentUser, kKey, L"Temperature", L"25"));
    // A new value goes behind the last value of its section, ahead of the comment that closes it.
    ASSERT_TRUE(Registry::WriteString(Registry::kCurrentUser, kKey, L"New", L"x"));
    // Both keys are new. Each becomes a section at the end of the file with an empty line before
    // it, in the order of the writes.
    Registry::BeginBatch();
    Registry::WriteString(Registry::kCurrentUser, L"Software\\Halvorn Software\\Other", L"A", L"b");
    Registry::WriteString(Registry::kCurrentUser, L"Software\\Halvorn Software\\Third", L"C", L"d");
    ASSERT_TRUE(Registry::EndBatch());
    // The section without a name and the value in it are kept as well, although no key leads to
    // them.
    EXPECT_EQ(TestFolder::ReadBytes(hives.User()), "; Settings of the physics lab\n"
                                                   "# managed by the teacher\n"
                                                   "\n"
                                                   "[Software/Halvorn Software/Dunmar Rozo/Application]\n"
                                                   "; the room is cold\n"
                                                   "Temperature=25\n"
                                                   "line without an equals sign\n"
                                                   "  LargeText=1 \n"
                                                   "New=x\n"
                                                   "; end of the application's values\n"
                                                   "\n"
                                                   "[]\n"
                                                   "orphan=value\n"
                                                   "\n"
                                                   "[Software/Halvorn Software/Other]\n"
                                                   "A=b\n"
                                                   "\n"
                                                   "[Software/Halvorn Software/Third]\n"
                                                   "C=d\n");
    // Deleting takes out the value's own line, and the line without an equals sign next to it
    // stays.
    ASSERT_TRUE(Registry::DeleteValue(Registry::kCurrentUser, kKey, L"LargeText"));
    const std::string bytes = TestFolder::ReadBytes(hives.User());
    EXPECT_EQ(bytes.find("LargeText"), std::string::npos);
    EXPECT_NE(bytes.find("line without an equals sign\n"), std::string::npos);
}

TEST(PreferenceStore, AWriteWaitsForAWriterThatHoldsOnlyTheFileLock)
{
    ScopedHives hives;
    // Also creates the lock file, which the other writer opens without creating it.
    Registry::WriteString(Registry::kCurrentUser, kKey, L"Before", L"1");
    const std::string user = hives.User().string();
    const std::string lockPath = user + ".lock";
    const std::string written = user + ".other";
    int ready[2];
    // Through this pipe the child tells that it has the lock. Without it, the parent might write
    // before the child has locked anything.
    ASSERT_EQ(::pipe(ready), 0);
    // Another instance of an older version (or on a file system where the
    // queue cannot be used) holds the file lock alone while it writes its
    // line, and lets it go some time after this write has started.
    const pid_t other = StartChild(
        [&]
        {
            ::close(ready[0]);
            const int fd = ::open(lockPath.c_str(), O_RDWR);
            // A child that gives up here closes its end of the pipe. The parent has closed its own
            // writing end, so its read returns 0 instead of waiting forever.
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
                return 1;
            const char byte = 1;
            if (::write(ready[1], &byte, 1) != 1)
                return 2;
            ::usleep(300000);
            static const char kLines[] = "[Software/Halvorn Software/Dunmar Rozo/Application]\n"
                                         "Before=1\nOther=written under the lock\n";
            // Written beside the settings and then renamed over them, all while the lock is held.
            // The size given leaves out the zero that ends the literal.
            const int out = ::open(written.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out < 0 ||
                ::write(out, kLines, sizeof kLines - 1) != static_cast<ssize_t>(sizeof kLines - 1) ||
                ::close(out) != 0 || ::rename(written.c_str(), user.c_str()) != 0)
                return 3;
            ::flock(fd, LOCK_UN);
            return 0;
        });
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the other writer has the lock";
    ::close(ready[0]);
    // Started once the lock is known to be held. The child then waits 300 ms, and the limit of 250
    // ms leaves room for the time between its message and this line.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Registry::WriteString(Registry::kCurrentUser, kKey, L"After", L"2"));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250))
        << "the write finished before the other writer let the lock go";
    EXPECT_EQ(WaitForChild(other), 0);
    ReloadHives(hives);
    // The other line reached the file while this write waited, so the file must be read after the
    // lock is won. Otherwise the line would be overwritten.
    EXPECT_EQ(Read(Registry::kCurrentUser, kKey, L"Other"), L"written under the lock");
    EXPECT_EQ(Read(Registry::kCurrentUser, kKey, L"After"), L"2");
}

TEST(PreferenceStore, AWriteWaitsForTheWriterQueuedBeforeIt)
{
    // Another instance drew the ticket before this write's and waits its
    // turn (the file lock itself is free): the write waits until that
    // writer lets its place in the queue go, here 300 ms after this write
    // has started. Taking the free file lock at once would pass it over.
    ScopedHives hives;
    // Also creates the queue file, from which the child below expects to read an existing counter.
    Registry::WriteString(Registry::kCurrentUser, kKey, L"Before", L"1");
    const std::string queuePath = hives.User().string() + ".queue";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t other = StartChild(
        [&]
        {
            ::close(ready[0]);
            const int fd = ::open(queuePath.c_str(), O_RDWR);
            // Waits until it can change the lock on one byte. Locks of this kind belong to the
            // open file and not to the process, and the structure is zeroed because its process
            // field must be 0 for them.
            auto lockByte = [fd](off_t at, short type)
            {
                struct flock range = {};
                range.l_type = type;
                range.l_whence = SEEK_SET;
                range.l_start = at;
                range.l_len = 1;
                return ::fcntl(fd, F_OFD_SETLKW, &range) == 0;
            };
            // The queue's own steps: under the lock of byte 0, the 8-byte
            // counter at 8 gives the ticket, whose byte at 4096 + ticket
            // (modulo 4096) is held while the writer waits and writes.
            unsigned char bytes[8] = {};
            // The lock on byte 0 is held from here until the ticket's own byte is locked, so no
            // other writer can read the same counter.
            if (fd < 0 || !lockByte(0, F_WRLCK) || ::pread(fd, bytes, 8, 8) != 8)
                return 1;
            std::uint64_t ticket = 0;
            // The counter is stored with its lowest byte first, so the reading starts at the last
            // byte: 05 followed by seven zeros gives 5.
            for (int i = 7; i >= 0; --i)
                ticket = (ticket << 8) | bytes[i];
            for (int i = 0; i < 8; ++i)
                bytes[i] = static_cast<unsigned char>((ticket + 1) >> (8 * i));
            // The ticket's byte is locked before byte 0 is let go; otherwise the next writer could
            // find this place free and go ahead. Ticket 5 holds byte 4101, and ticket 4097 holds
            // byte 4097, as the places are used again after 4096 tickets.
            if (::pwrite(fd, bytes, 8, 8) != 8 || !lockByte(4096 + static_cast<off_t>(ticket % 4096), F_WRLCK) ||
                !lockByte(0, F_UNLCK))
                return 2;
            const char byte = 1;
            if (::write(ready[1], &byte, 1) != 1)
                return 3;
            ::usleep(300000);
            ::close(fd);
            // Closing its only descriptor has let the ticket's byte go, which is what the waiting
            // write needs to continue.
            return 0;
        });
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the other writer is queued";
    ::close(ready[0]);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Registry::WriteString(Registry::kCurrentUser, kKey, L"After", L"2"));
    // The file lock was free all the time, so a wait this long can only come from the queue.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250))
        << "the write went ahead of the writer queued before it";
    EXPECT_EQ(WaitForChild(other), 0);
    ReloadHives(hives);
    EXPECT_EQ(Read(Registry::kCurrentUser, kKey, L"After"), L"2");
}

TEST(PreferenceStore, ABatchIsStoredOnceAtItsEnd)
{
    ScopedHives hives;
    // Batches nest: it takes as many EndBatch calls as there were BeginBatch calls before anything
    // is stored.
    Registry::BeginBatch();
    Registry::BeginBatch();
    Registry::WriteString(Registry::kCurrentUser, kKey, L"A", L"1");
    Registry::WriteString(Registry::kCurrentUser, kKey, L"A", L"2");
    // Deleting a value that does not exist is no error, and the batch still ends with true.
    Registry::DeleteValue(Registry::kCurrentUser, kKey, L"Gone");
    // Reads see the batch's own writes before they reach the file, the later of two for the same
    // name.
    EXPECT_EQ(Read(Registry::kCurrentUser, kKey, L"A"), L"2");
    EXPECT_TRUE(Registry::EndBatch());
    // The inner end returns true without storing anything: the file appears with the outer one.
    EXPECT_FALSE(std::filesystem::exists(hives.User()));
    EXPECT_TRUE(Registry::EndBatch());
    ReloadHives(hives);
    EXPECT_EQ(Read(Registry::kCurrentUser, kKey, L"A"), L"2");
    EXPECT_EQ(Read(Registry::kCurrentUser, kKey, L"Gone"), L"");
}

TEST(PreferenceStore, ALinkedFileStaysLinked)
{
    ScopedHives hives;
    // Placed in a folder of its own, so the link and its target cannot be confused.
    const std::filesystem::path target = hives.Folder().Path() / "managed" / "settings.ini";
    std::filesystem::create_directories(target.parent_path());
    TestFolder::WriteBytes(target, "[Software/Halvorn Software/Dunmar Rozo/Application]\nKept=1\n");
    std::filesystem::create_symlink(target, hives.User());
    // Renaming a new file onto the link's own path would replace the link and leave the target as
    // it was. The write has to go to the file behind it.
    ASSERT_TRUE(Registry::WriteString(Registry::kCurrentUser, kKey, L"New", L"2"));
    EXPECT_TRUE(std::filesystem::is_symlink(hives.User()));
    const std::string bytes = TestFolder::ReadBytes(target);
    // The old value must survive as well, so the content was read through the link before it was
    // written.
    EXPECT_NE(bytes.find("Kept=1\n"), std::string::npos);
    EXPECT_NE(bytes.find("New=2\n"), std::string::npos);
}

TEST(PreferenceStore, TheUsersFileLivesInTheConfigurationFolder)
{
    // An empty path brings back the default, and the path set before is returned. It is kept for
    // the end of the test, since the setting outlives the test.
    const std::wstring previous = Registry::SetHiveFile(Registry::kCurrentUser, L"");
    {
        ScopedEnvironment environment;
        environment.Set("XDG_CONFIG_HOME", "/nonexistent/config");
        EXPECT_EQ(Registry::GetHiveFile(Registry::kCurrentUser),
                  L"/nonexistent/config/Halvorn Software/Dunmar Rozo.ini");
        // Without this variable the folder is ".config" in the home folder, as is usual on Linux.
        environment.Unset("XDG_CONFIG_HOME");
        environment.Set("HOME", "/home/someone");
        EXPECT_EQ(Registry::GetHiveFile(Registry::kCurrentUser),
                  L"/home/someone/.config/Halvorn Software/Dunmar Rozo.ini");
    }
    const std::wstring machine = Registry::SetHiveFile(Registry::kLocalMachine, L"");
    // The machine's file has a fixed place that does not depend on the environment of the user.
    EXPECT_EQ(Registry::GetHiveFile(Registry::kLocalMachine), L"/etc/xdg/Halvorn Software/Dunmar Rozo.ini");
    Registry::SetHiveFile(Registry::kLocalMachine, machine);
    Registry::SetHiveFile(Registry::kCurrentUser, previous);
}

TEST(PreferenceStore, SubkeysAreListedOnceInFileOrderAndKeysExistThroughTheirSubkeys)
{
    ScopedHives hives;
    // Four sections for the two rules below: Zed appears again as ZED with a subkey, and alpha has
    // no section of its own, just one deeper.
    TestFolder::WriteBytes(hives.User(), "[Software/Maker/Users/Zed]\nFileName=z\n"
                                         "[software/maker/users/alpha/Deeper]\nx=1\n"
                                         "[Software/Maker/Users/ZED/More]\n"
                                         "[Software/Maker/Other]\n");
    TestFolder::WriteBytes(hives.DefaultUser(), "[Software/Maker/Users/Guest]\n");
    ReloadHives(hives);
    // Zed comes from the first section, alpha from a deeper one, and ZED is Zed again. The first
    // spelling and the order of first appearance are kept.
    EXPECT_EQ((std::vector<std::wstring>{L"Zed", L"alpha"}),
              Registry::GetSubkeyNames(Registry::kCurrentUser, L"Software\\Maker\\Users"));
    EXPECT_EQ((std::vector<std::wstring>{L"Users", L"Other"}),
              Registry::GetSubkeyNames(Registry::kCurrentUser, L"SOFTWARE\\MAKER\\"));
    // A key without subkeys and a key that does not exist both give an empty list; KeyExists is
    // what tells them apart.
    EXPECT_TRUE(Registry::GetSubkeyNames(Registry::kCurrentUser, L"Software\\Maker\\Users\\Zed\\More").empty());
    EXPECT_TRUE(Registry::GetSubkeyNames(Registry::kCurrentUser, L"Software\\Nobody").empty());
    // The default user's hive is reached below .DEFAULT of the users' hive.
    EXPECT_EQ((std::vector<std::wstring>{L"Guest"}),
              Registry::GetSubkeyNames(Registry::kUsers, L".DEFAULT\\Software\\Maker\\Users"));
    EXPECT_TRUE(Registry::GetSubkeyNames(Registry::kUsers, L"Software\\Maker\\Users").empty());

    struct Case
    {
        Registry::Hive hive;
        const wchar_t* key;
        bool exists;
    } cases[] = {
        {Registry::kCurrentUser, L"Software\\Maker\\Users\\alpha", true}, // only through its subkey
        {Registry::kCurrentUser, L"software\\maker\\other", true},
        {Registry::kCurrentUser, L"Software\\Maker\\Users\\Guest", false},
        {Registry::kCurrentUser, L"Software\\Make", false}, // a prefix of a name is no key
        {Registry::kUsers, L".DEFAULT\\Software\\Maker\\Users\\Guest", true},
        {Registry::kLocalMachine, L"Software\\Maker", false},
    };
    // The key is printed with a failure, since the cases share this one check.
    for (const Case& c : cases)
        EXPECT_EQ(c.exists, Registry::KeyExists(c.hive, c.key)) << testing::PrintToString(std::wstring(c.key));

    // A write of an open batch makes its key before it reaches the file.
    Registry::BeginBatch();
    Registry::WriteString(Registry::kCurrentUser, L"Software\\Maker\\Users\\New", L"FileName", L"n");
    EXPECT_TRUE(Registry::KeyExists(Registry::kCurrentUser, L"Software\\Maker\\Users\\New"));
    // The new key joins at the end of the list, behind those already in the file.
    EXPECT_EQ((std::vector<std::wstring>{L"Zed", L"alpha", L"New"}),
              Registry::GetSubkeyNames(Registry::kCurrentUser, L"Software\\Maker\\Users"));
    // Closes the batch, as one left open would keep the writes of later tests from being stored.
    EXPECT_TRUE(Registry::EndBatch());
}
