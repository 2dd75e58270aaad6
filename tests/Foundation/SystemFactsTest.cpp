// Platform folders, system facts and byte conversions.
#include "GFileRef.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "Registry.h"
#include "SimulatedJotIO.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cfenv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string Narrow(const std::wstring& text)
{
    return GTextUtils::ConvertWideToNarrow(text);
}

// Sets an environment variable for one scope.
class ScopedEnv
{
public:
    // The old value is copied at once because setenv may free or overwrite the text that getenv
    // points to. Only the pointer to the name is kept, so the name must outlive the object, as
    // string literals do.
    ScopedEnv(const char* name, const std::string& value) : mName(name)
    {
        if (const char* old = std::getenv(name))
            mOld = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        // A variable that was absent is removed again rather than set to an empty text, since code
        // that reads it can tell the two apart.
        if (mOld)
            setenv(mName, mOld->c_str(), 1);
        else
            unsetenv(mName);
    }

private:
    const char* mName;
    std::optional<std::string> mOld;
};

// Uses lstat because stat would follow a symbolic link and report its target; here a link in place
// of a folder fails the S_ISDIR check. If the call fails, the zeroed struct is returned and the
// test goes on with that failure recorded.
struct stat StatOf(const std::string& path)
{
    struct stat st = {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

void ExpectPrivateFolder(const std::string& path)
{
    const struct stat st = StatOf(path);
    EXPECT_TRUE(S_ISDIR(st.st_mode)) << path;
    EXPECT_EQ(st.st_uid, ::geteuid()) << path;
    // The mask drops the file type and the set-id and sticky bits, leaving just the rights of
    // owner, group and others.
    EXPECT_EQ(st.st_mode & 0777, 0700u) << path;
}
} // namespace

TEST(Folders, ExecutableAndSupportFolders)
{
    // The kernel's link to the running program gives an answer that does not come from GUtils.
    // parent_path ends without a slash, hence the one added for the comparison.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(Narrow(GUtils::OSGetExecutableFolder()), exe.parent_path().string() + "/");
    EXPECT_EQ(GUtils::OSGetLangIsoCode(), L"en-US");
    EXPECT_EQ(GUtils::OSGetSupportFolder(), GUtils::OSGetExecutableFolder() + L"en-US/Support/");
    EXPECT_TRUE(std::filesystem::is_regular_file(Narrow(GUtils::OSGetSupportFolder()) + "UserSettings.txt"));
}

TEST(Folders, TemporaryFolderIsTheUsersOwn)
{
    TestFolder tmp;
    TestFolder cache;
    // Both variables point into test folders, so neither the first choice nor the fallback can
    // touch the real folders of whoever runs the test.
    ScopedEnv tmpdir("TMPDIR", tmp.Narrow(""));
    ScopedEnv xdg("XDG_CACHE_HOME", cache.Narrow(""));
    const std::string own = tmp.Narrow("Halvorn-" + std::to_string(::geteuid()));

    // Made on the first call, the same on the next.
    const std::wstring folder = GUtils::OSGetApplicationTemporaryFolder();
    EXPECT_EQ(Narrow(folder), own + "/");
    ExpectPrivateFolder(own);
    EXPECT_EQ(GUtils::OSGetApplicationTemporaryFolder(), folder);

    // Our own folder with rights for others: they are taken away.
    ASSERT_EQ(::chmod(own.c_str(), 0777), 0);
    EXPECT_EQ(GUtils::OSGetApplicationTemporaryFolder(), folder);
    ExpectPrivateFolder(own);

    // Deleted while running: made again.
    std::filesystem::remove(own);
    // An implementation that merely remembered the path would pass this comparison, so the folder
    // itself is checked again afterwards.
    EXPECT_EQ(GUtils::OSGetApplicationTemporaryFolder(), folder);
    ExpectPrivateFolder(own);
}

TEST(Folders, TemporaryFolderRefusesWhatSomeoneElsePutThere)
{
    TestFolder tmp;
    TestFolder cache;
    TestFolder elsewhere;
    ScopedEnv tmpdir("TMPDIR", tmp.Narrow(""));
    // The test does not make the levels "deeper" and "cache" itself, so using the fallback also
    // means creating the missing parents.
    ScopedEnv xdg("XDG_CACHE_HOME", cache.Narrow("deeper/cache"));
    const std::string own = tmp.Narrow("Halvorn-" + std::to_string(::geteuid()));
    const std::string fallback = cache.Narrow("deeper/cache/Halvorn/tmp");

    // A link planted in the shared folder, a file, and (when the test may
    // change owners) a folder of another user: the user's cache folder is used.
    ASSERT_EQ(::symlink(elsewhere.Narrow("").c_str(), own.c_str()), 0);
    EXPECT_EQ(Narrow(GUtils::OSGetApplicationTemporaryFolder()), fallback + "/");
    ExpectPrivateFolder(fallback);
    // Nothing may have been written through the link into the folder it points to.
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.Path()));
    // Removes the link itself, not its target, and frees the name for the next obstacle.
    std::filesystem::remove(own);

    TestFolder::WriteBytes(own, "not a folder");
    EXPECT_EQ(Narrow(GUtils::OSGetApplicationTemporaryFolder()), fallback + "/");
    std::filesystem::remove(own);

    // Giving a folder to another user normally needs root, so this part is skipped for other
    // accounts.
    if (::geteuid() == 0)
    {
        ASSERT_EQ(::mkdir(own.c_str(), 0700), 0);
        // The umask can cut the mode passed to mkdir but not the one passed to chmod, so the 0777
        // expected below is exact only with this second call.
        ASSERT_EQ(::chmod(own.c_str(), 0777), 0);
        ASSERT_EQ(::chown(own.c_str(), 65534, 65534), 0);
        EXPECT_EQ(Narrow(GUtils::OSGetApplicationTemporaryFolder()), fallback + "/");
        EXPECT_EQ(StatOf(own).st_mode & 0777, 0777u); // not ours to change
        std::filesystem::remove(own);
    }

    // Neither can be had: no folder rather than a shared one.
    ASSERT_EQ(::symlink(elsewhere.Narrow("").c_str(), own.c_str()), 0);
    // A regular file as the cache location blocks the fallback, because no folder can be made
    // beneath it.
    TestFolder::WriteBytes(cache.Path() / "file", "x");
    // Overrides the same variable a second time. Objects are destroyed in reverse order, so this
    // one puts back the "deeper/cache" path first, and then xdg puts back the value from before
    // the test.
    ScopedEnv blocked("XDG_CACHE_HOME", cache.Narrow("file"));
    EXPECT_EQ(GUtils::OSGetApplicationTemporaryFolder(), L"");
}

TEST(Folders, CommonFilesFolderFromTheStore)
{
    // The threadsafe style starts the test program anew for the child instead of just forking it,
    // so a folder cached earlier in this process is not inherited.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TestFolder dir;
    // The child asks three times: without the file the answer is empty, then the stored path comes
    // back with a slash added, and after the file changes the first path must still be returned.
    // Results are gathered in ok and passed out as the exit code, because failed expectations in
    // the child would not count in the parent.
    const std::filesystem::path machine = dir.Path() / "machine.ini";
    // In a fresh process: the folder is cached once found.
    EXPECT_EXIT(
        {
            Registry::SetHiveFile(Registry::kLocalMachine, dir.Wide("machine.ini"));
            bool ok = GUtils::OSGetCommonFilesFolder().empty(); // absent: not cached
            TestFolder::WriteBytes(machine, "[Software/Halvorn Software/Dunmar Rozo]\n"
                                            "CommonFiles_Halvorn_Path=/opt/halvorn/common\n");
            ok = ok && GUtils::OSGetCommonFilesFolder() == L"/opt/halvorn/common/";
            TestFolder::WriteBytes(machine, "[Software/Halvorn Software/Dunmar Rozo]\n"
                                            "CommonFiles_Halvorn_Path=/somewhere/else/\n");
            ok = ok && GUtils::OSGetCommonFilesFolder() == L"/opt/halvorn/common/";
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Folders, SetsTheCurrentDirectory)
{
    TestFolder dir;
    // The current directory belongs to the whole process, so it is put back at the end for the
    // tests that follow.
    const std::filesystem::path before = std::filesystem::current_path();
    GUtils::OSSetCurrentDirectory(GFileRef(dir.Wide(""), 0));
    // The system reports the current directory with links resolved, so the expected path has to be
    // made canonical too.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(dir.Path()));
    std::filesystem::current_path(before);
}

TEST(SystemFacts, AnswerForThisPlatform)
{
    EXPECT_EQ(GUtils::OSGetWindowsVersionName(), L"Windows");
    EXPECT_TRUE(GUtils::OSIsXPOrLater());
    EXPECT_TRUE(GUtils::OSIsXPSP2OrLater());
    EXPECT_FALSE(GUtils::OSIsWindows9x());
    // The USB driver kit is libusb: its version, major.minor.micro.
    const std::wstring kit = GUtils::OSGetUSBDriverKitVersion();
    // For "1.0.26" the dots are at 1 and 3 and the size is 6, so each part has a digit. Without
    // any dot, firstDot + 1 wraps to 0 and the second search finds nothing either, which the npos
    // checks then catch.
    const size_t firstDot = kit.find(L'.');
    const size_t secondDot = kit.find(L'.', firstDot + 1);
    EXPECT_TRUE(firstDot != std::wstring::npos && secondDot != std::wstring::npos &&
                kit.find_first_not_of(L"0123456789.") == std::wstring::npos && firstDot > 0 &&
                secondDot > firstDot + 1 && secondDot + 1 < kit.size() &&
                kit.find(L'.', secondDot + 1) == std::wstring::npos)
        << GTextUtils::ConvertWideToNarrow(kit);
    // Movies are read through FFmpeg, linked in.
    EXPECT_TRUE(GUtils::OSIsQuickTimeAvailable());
    EXPECT_EQ(GUtils::GetJotIOLibraryVersion(), L"");
    EXPECT_FALSE(GUtils::OSGetRegisteredOwner().empty());
    EXPECT_EQ(GUtils::GetNativeFileExtension(), L"tvrk");
    EXPECT_FALSE(GUtils::GetApplicationISBN().empty());
}

TEST(SystemFacts, ToneOfNoFrequencyWaitsInSilence)
{
    const auto start = std::chrono::steady_clock::now();
    GUtils::OSPlayTone(-1, 50);
    // Only a lower bound is checked, as a busy machine may wake the thread late. The steady clock
    // cannot be set back during the wait.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
}

TEST(SystemFacts, ExceptionMessagesAndFloatingPoint)
{
    EXPECT_EQ(GUtils::OSGetExceptionMessage(nullptr), L"");
    const std::runtime_error shortError("disk full");
    EXPECT_EQ(GUtils::OSGetExceptionMessage(&shortError), L"disk full");
    // 300 characters must come back cut to 255.
    const std::runtime_error longError(std::string(300, 'x'));
    EXPECT_EQ(GUtils::OSGetExceptionMessage(&longError), std::wstring(255, L'x'));

    // Rounding to nearest is the usual default, so without this change the check would pass even
    // if the reset did nothing.
    std::fesetround(FE_UPWARD);
    GUtils::OSResetFloatingPoint();
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
}

TEST(SystemFacts, ExportsABitmapAsJPEG)
{
    TestFolder dir;
    QImage image(16, 8, QImage::Format_RGB32);
    // A new QImage of a given size holds uninitialised pixels until it is filled.
    image.fill(Qt::red);
    const GFileRef file(dir.Wide("grab.jpg"), 0);
    ASSERT_TRUE(GUtils::OSExportBitmapAsJPEG(&image, file));
    // These three bytes begin a JPEG file, so the format is checked and not just the file name.
    EXPECT_EQ(TestFolder::ReadBytes(dir.Path() / "grab.jpg").substr(0, 3), "\xFF\xD8\xFF");
    EXPECT_FALSE(GUtils::OSExportBitmapAsJPEG(nullptr, file));
    // A default QImage has no pixels, which is a different case from the null pointer above.
    const QImage none;
    EXPECT_FALSE(GUtils::OSExportBitmapAsJPEG(&none, file));
}

TEST(ByteConversions, LeastSignificantByteFirst)
{
    unsigned char b[4] = {};
    ASSERT_TRUE(GUtils::OSConvertIntToBytes(0x01020304, &b[0], &b[1], &b[2], &b[3]));
    EXPECT_EQ(std::vector<int>(b, b + 4), (std::vector<int>{4, 3, 2, 1}));
    int i = 0;
    ASSERT_TRUE(GUtils::OSConvertBytesToInt(0xFE, 0xFF, 0xFF, 0xFF, &i));
    // The bytes make 0xFFFFFFFE, which is -2 in two's complement.
    EXPECT_EQ(i, -2);

    ASSERT_TRUE(GUtils::OSConvertShortToBytes(-2, &b[0], &b[1]));
    EXPECT_EQ(b[0], 0xFE);
    EXPECT_EQ(b[1], 0xFF);
    short s = 0;
    ASSERT_TRUE(GUtils::OSConvertBytesToShort(0x34, 0x12, &s));
    EXPECT_EQ(s, 0x1234);

    ASSERT_TRUE(GUtils::OSConvertFloatToBytes(1.0f, &b[0], &b[1], &b[2], &b[3]));
    // 1.0f is stored as 0x3F800000, so its two zero bytes come first.
    EXPECT_EQ(std::vector<int>(b, b + 4), (std::vector<int>{0, 0, 0x80, 0x3F}));
    float f = 0;
    // The bytes make 0xC1200000: sign set, exponent 130 - 127 = 3 and fraction 1.25, so -1.25 * 8
    // = -10.
    ASSERT_TRUE(GUtils::OSConvertBytesToFloat(0, 0, 0x20, 0xC1, &f));
    EXPECT_EQ(f, -10.0f);

    // A missing output: false, and nothing written.
    b[0] = 7;
    EXPECT_FALSE(GUtils::OSConvertIntToBytes(1, &b[0], &b[1], nullptr, &b[3]));
    EXPECT_FALSE(GUtils::OSConvertShortToBytes(1, &b[0], nullptr));
    EXPECT_FALSE(GUtils::OSConvertFloatToBytes(1, nullptr, &b[1], &b[2], &b[3]));
    // The int and short calls would have stored 1 here, so the 7 shows that outputs are checked
    // before the first one is written.
    EXPECT_EQ(b[0], 7);
    EXPECT_FALSE(GUtils::OSConvertBytesToInt(1, 2, 3, 4, nullptr));
    EXPECT_FALSE(GUtils::OSConvertBytesToShort(1, 2, nullptr));
    EXPECT_FALSE(GUtils::OSConvertBytesToFloat(1, 2, 3, 4, nullptr));

    // The swapped result, like the unchanged ones below, holds on a little-endian machine.
    EXPECT_EQ(GUtils::OSConvertBigEndianToNative(0x01020304), 0x04030201);
    EXPECT_EQ(GUtils::OSConvertLittleEndianToNative(0x01020304), 0x01020304);
    EXPECT_EQ(GUtils::OSConvertLittleEndianShortToNative(0x0102), 0x0102);
    EXPECT_EQ(GUtils::OSConvertLittleEndianFloatToNative(1.5f), 1.5f);
    EXPECT_EQ(GUtils::OSConvertLittleEndianDoubleToNative(-2.5), -2.5);
}

TEST(ByteConversions, ByteSumWraps)
{
    const std::vector<unsigned char> bytes(300, 255);
    // 300 * 255 = 76500, which leaves 76500 - 65536 = 10964 in 16 bits.
    EXPECT_EQ(GUtils::CalculateByteSum(bytes.data(), 300), 10964);
    EXPECT_EQ(GUtils::CalculateByteSum(bytes.data(), 0), 0);
    const unsigned char few[] = {1, 2, 250};
    EXPECT_EQ(GUtils::CalculateByteSum(few, 3), 253);
}

TEST(SystemFacts, JotIOVersionIsMajorDotMinorWhenTheLibraryTells)
{
    SimulatedJotIO library;
    library.versionMajor = 2;
    library.versionMinor = 7;
    EXPECT_EQ(GUtils::GetJotIOLibraryVersion(), L"2.7");
    // The numbers stay 2 and 7, so the failing status alone must empty the answer.
    library.versionStatus = -1;
    EXPECT_EQ(GUtils::GetJotIOLibraryVersion(), L"");
}
