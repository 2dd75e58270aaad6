/*
 * Supplies the system-dependent helpers of GUtils: folder lookup, facts about user and platform,
 * sounds, floating-point reset, JPEG export and byte-order conversion. The executable, support and
 * common-files folders are worked out on first use and kept in strings shared by all threads under
 * one mutex. The support folder is built from the executable folder, so a lookup releases the
 * mutex before it calls another. The temporary folder is checked anew on each call. The byte
 * conversions hold no state and report null pointers by returning false.
 */
#include "GUtils.h"

#include "CWinTarn.h"

#include "GApplicationBrain.h"
#include "GFileRef.h"
#include "GTextUtils.h"
#include "PlatformTonePlayer.h"
#include "PlatformUSBKit.h"
#include "Registry.h"

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cfenv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#ifdef __GLIBC__
#endif
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// --- Folders, system facts and byte conversions ---

namespace
{
// Guards the three strings below, where empty means not found yet. It is not recursive, so no
// function that takes it may be called while it is held.
std::mutex sFolderMutex;
std::wstring sExecutableFolder;
std::wstring sSupportFolder;
std::wstring sCommonFilesFolder;

std::wstring Wide(const std::string& text)
{
    return GTextUtils::ConvertNarrowToWide(text);
}

std::string Narrow(const std::wstring& text)
{
    return GTextUtils::ConvertWideToNarrow(text);
}

// An empty folder stays empty, so "not found" does not turn into "/", the root folder.
std::wstring WithSeparator(std::wstring folder)
{
    if (!folder.empty() && folder.back() != L'/')
        folder += L'/';
    return folder;
}

bool IsDirectory(const std::string& path)
{
    // stat() follows links, so a link to a folder counts as a folder here, unlike in
    // EnsurePrivateFolder.
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A folder no one else can use: created with mode 0700 when missing. An
// existing one must be a folder, not a link, owned by this user; rights that
// others hold on it are taken away. Shared temporary folders let anyone create
// names, so anything less could hand our files to another user.
bool EnsurePrivateFolder(const std::string& path)
{
    // An existing name is no failure yet; the checks below decide whether it may be used.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    // The tests and the change of rights go through this descriptor, not the path, so they all
    // concern the same folder even if the name is replaced meanwhile. O_NOFOLLOW makes the open
    // fail when the last part is a link.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    // The mask 077 picks out the rights of group and others: mode 0755 leaves 055 and is reset to
    // 0700, while 0700 leaves 0 and needs no change.
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
              ((st.st_mode & 077) == 0 || ::fchmod(fd, 0700) == 0);
    ::close(fd);
    return ok;
}

// Makes each missing folder of the path with mode 0700 (those that exist are
// left as they are), then makes sure the last one is private.
bool EnsurePrivateFolderWithParents(const std::string& path)
{
    // Starts at 1 to skip the leading slash. For "/a/b/c" it makes "/a" and "/a/b" and leaves
    // "/a/b/c" to the call below. Results are ignored, as a parent that is still missing makes
    // that call fail.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    return EnsurePrivateFolder(path);
}

// Takes HOME only when it is an absolute path, otherwise the folder from the account database.
// Callers must expect an empty string when neither is available.
std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return home;
    struct passwd entry;
    struct passwd* found = nullptr;
    // The strings of the entry live in this buffer, so the folder is copied into the returned
    // string before the buffer goes. An entry too large for it counts as not found.
    char buffer[4096];
    if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return std::string();
}
} // namespace

// Tries the link to the running program, then the current directory, then the registry, and keeps
// the first folder found. The result ends in a slash, so callers can append names directly.
std::wstring GUtils::OSGetExecutableFolder()
{
    {
        std::lock_guard<std::mutex> lock(sFolderMutex);
        if (!sExecutableFolder.empty())
            return sExecutableFolder;
    }
    // Found without the lock held: a failure reports through code that asks
    // for folders again.

    // The folder of the running program.
    std::wstring folder;
    char buffer[PATH_MAX + 1];
    // readlink() writes no terminating zero, so the string below is built from the returned
    // length.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, PATH_MAX);
    if (n > 0)
    {
        const std::string path(buffer, static_cast<size_t>(n));
        // Keeps the slash: "/opt/app/run" gives "/opt/app/". Without any slash, npos + 1 wraps to
        // 0 and the folder stays empty, which leads on to the next attempt.
        folder = Wide(path.substr(0, path.rfind('/') + 1));
    }
    if (folder.empty())
    {
        // With a null buffer getcwd() allocates the string itself, hence the free() below.
        if (char* current = ::getcwd(nullptr, 0))
        {
            folder = WithSeparator(Wide(current));
            std::free(current);
            if (::access((Narrow(folder) + "dunmar-rozo").c_str(), X_OK) == 0)
                Trace(L"Found executable folder from current directory", __FILE__,
                      "GUtils::OSGetExecutableFolder", __LINE__);
        }
    }
    if (folder.empty())
    {
        Trace(L"Looking in registry for executable folder", __FILE__, "GUtils::OSGetExecutableFolder",
              __LINE__);
        const std::wstring root = GApplicationBrain::OSGetRegistryRoot();
        // Both places are read, and a value under the default user takes precedence over the one
        // for the machine.
        folder = Registry::ReadString(Registry::kLocalMachine, root, L"ExeFolder");
        const std::wstring userDefault =
            Registry::ReadString(Registry::kUsers, L".DEFAULT\\" + root, L"ExeFolder");
        if (!userDefault.empty())
            folder = userDefault;
    }
    folder = WithSeparator(folder);
    if (!Assert(!folder.empty(), __FILE__, "GUtils::OSGetExecutableFolder", __LINE__,
                L"The executable folder cannot be found"))
        return folder;
    // Another thread may have finished the same search meanwhile. The first stored value stays, so
    // all callers get the same folder.
    std::lock_guard<std::mutex> lock(sFolderMutex);
    if (sExecutableFolder.empty())
        sExecutableFolder = folder;
    return sExecutableFolder;
}

std::wstring GUtils::OSGetSupportFolder()
{
    {
        std::lock_guard<std::mutex> lock(sFolderMutex);
        if (!sSupportFolder.empty())
            return sSupportFolder;
    }
    // The lock is released by now, and has to be, because OSGetExecutableFolder takes the same
    // mutex.
    const std::wstring iso = OSGetLangIsoCode();
    if (!Assert(!iso.empty(), __FILE__, "GUtils::OSGetSupportFolder", __LINE__, L"No interface language"))
        return std::wstring();
    // With the language "en-US" and the program in "/opt/app/" this gives
    // "/opt/app/en-US/Support/". Once stored it no longer follows a change of language.
    const std::wstring folder = OSGetExecutableFolder() + iso + L"/Support/";
    Trace(L"Found support folder: " + folder, __FILE__, "GUtils::OSGetSupportFolder", __LINE__);
    std::lock_guard<std::mutex> lock(sFolderMutex);
    if (sSupportFolder.empty())
        sSupportFolder = folder;
    return sSupportFolder;
}

void GUtils::OSSetSupportFolder(const std::wstring& folder)
{
    std::lock_guard<std::mutex> lock(sFolderMutex);
    // Stored as given, so the caller supplies the closing slash. An empty string makes the next
    // OSGetSupportFolder derive the folder again.
    sSupportFolder = folder;
}

std::wstring GUtils::OSGetLangIsoCode()
{
    // Tools without an application object (benchmarks, device peers) use the
    // program's own language.
    CWinTarn* app = CWinTarn::GetApp();
    return app ? app->GetLanguageISO() : std::wstring(L"en-US");
}

// Returns a path ending in a slash, or an empty string when neither place can be used, which
// callers must check before appending a file name.
std::wstring GUtils::OSGetApplicationTemporaryFolder()
{
    // The system's temporary folder (TMPDIR when it names one) holds a folder
    // of this user; when that cannot be had safely (someone else made it),
    // the user's cache folder does.
    std::string base = "/tmp";
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp == '/' && IsDirectory(tmp))
        base = tmp;
    // Trailing slashes go, but a lone "/" stays: "/var/tmp//" becomes "/var/tmp".
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    // The user id in the name keeps several users of one shared temporary folder apart; user 1000
    // gets a folder ending in "-1000".
    const std::string primary = base + "/Halvorn-" + std::to_string(::geteuid());
    if (EnsurePrivateFolder(primary))
        return Wide(primary + "/");
    Trace(L"Failed to create folder " + Wide(primary + "/"), __FILE__,
          "GUtils::OSGetApplicationTemporaryFolder", __LINE__);

    std::string cache;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        cache = xdg;
    else if (const std::string home = HomeFolder(); !home.empty())
        cache = home + "/.cache";
    if (!cache.empty())
    {
        const std::string fallback = cache + "/Halvorn/tmp";
        if (EnsurePrivateFolderWithParents(fallback))
            return Wide(fallback + "/");
        Trace(L"Failed to create folder " + Wide(fallback + "/"), __FILE__,
              "GUtils::OSGetApplicationTemporaryFolder", __LINE__);
    }
    return std::wstring();
}

std::wstring GUtils::OSGetCommonFilesFolder()
{
    {
        std::lock_guard<std::mutex> lock(sFolderMutex);
        if (!sCommonFilesFolder.empty())
            return sCommonFilesFolder;
    }
    const std::wstring folder = WithSeparator(Registry::ReadString(
        Registry::kLocalMachine, GApplicationBrain::OSGetRegistryRoot(), L"CommonFiles_Halvorn_Path"));
    // An empty value is returned too, but leaves the cache unset, so the next call reads the
    // registry again.
    std::lock_guard<std::mutex> lock(sFolderMutex);
    if (sCommonFilesFolder.empty())
        sCommonFilesFolder = folder;
    return sCommonFilesFolder;
}

// The current directory belongs to the whole process, so this changes how relative paths resolve
// in every thread. A failure is only traced and the old directory stays.
void GUtils::OSSetCurrentDirectory(const GFileRef& folder)
{
    const std::string path = Narrow(folder.GetPath());
    if (path.empty() || ::chdir(path.c_str()) != 0)
        Trace(L"Cannot make the current directory: " + folder.GetPath(), __FILE__,
              "GUtils::OSSetCurrentDirectory", __LINE__);
}

std::wstring GUtils::OSGetRegisteredOwner()
{
    // The user's full name from the account database stands for the owner
    // that Windows registers.
    struct passwd entry;
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_gecos)
    {
        std::string name = found->pw_gecos;
        // The account field holds comma-separated parts with the full name first: "Full Name,Room
        // 4" gives "Full Name". Without a comma the whole field is used.
        name = name.substr(0, name.find(','));
        if (!name.empty())
            return Wide(name);
    }
    return GTextUtils::GetStringByKey(L"ZUZI_YOUR_NAME_HERE");
}

// Windows' version record does not exist here: the name is "Windows" alone, as
// when the record cannot be read. The version tests answer for what this
// platform offers: everything that Windows XP with service pack 2 offered.
std::wstring GUtils::OSGetWindowsVersionName()
{
    return L"Windows";
}

bool GUtils::OSIsXPOrLater()
{
    return true;
}

bool GUtils::OSIsXPSP2OrLater()
{
    return true;
}

bool GUtils::OSIsWindows9x()
{
    return false;
}

std::wstring GUtils::OSGetUSBDriverKitVersion()
{
    return PlatformUSBKit::Version();
}

// Movies are read through FFmpeg, which the program is linked with.
bool GUtils::OSIsQuickTimeAvailable()
{
    return true;
}

void GUtils::OSPlayTone(int frequency, int milliseconds)
{
    PlatformTonePlayer::Get().PlayTone(frequency, milliseconds);
}

void GUtils::OSBeep()
{
    // The cast yields null without an application object or with a console-only one; the bell
    // needs a QApplication.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

void GUtils::OSWarningBeep()
{
    // The desktop has one bell: the warning is that bell.
    OSBeep();
}

void GUtils::OSResetFloatingPoint()
{
    std::feclearexcept(FE_ALL_EXCEPT);
    // Also restores the default rounding mode and exception handling. The floating-point
    // environment belongs to a thread, so only the calling thread is reset.
    std::fesetenv(FE_DFL_ENV);
}

std::wstring GUtils::OSGetExceptionMessage(const std::exception* exception)
{
    if (!exception)
        return std::wstring();
    std::wstring message = Wide(exception->what());
    // The limit counts wide characters after conversion, not bytes of the original text.
    if (message.size() > 255)
        message.resize(255);
    return message;
}

bool GUtils::OSExportBitmapAsJPEG(const void* bitmap, const GFileRef& file)
{
    // The pointer must really be a QImage; through void* neither the compiler nor this code can
    // check it.
    const QImage* image = static_cast<const QImage*>(bitmap);
    if (!image || image->isNull() || file.GetPath().empty())
        return false;
    // Naming the format makes the file a JPEG whatever its extension is.
    return image->save(QString::fromStdWString(file.GetPath()), "JPG");
}

// Device protocols send numbers least significant byte first.

bool GUtils::OSConvertShortToBytes(short value, unsigned char* low, unsigned char* high)
{
    if (!low || !high)
        return false;
    // Going through unsigned bits keeps the pattern of negative values: -2 is 0xFFFE, so low gets
    // 0xFE and high gets 0xFF.
    const auto bits = static_cast<std::uint16_t>(value);
    *low = static_cast<unsigned char>(bits & 0xFF);
    *high = static_cast<unsigned char>(bits >> 8);
    return true;
}

// Reverses OSConvertShortToBytes: low 0xFE and high 0xFF join to 0xFFFE, which is -2 as a short.
bool GUtils::OSConvertBytesToShort(unsigned char low, unsigned char high, short* value)
{
    if (!value)
        return false;
    *value = static_cast<short>(static_cast<std::uint16_t>(low | (high << 8)));
    return true;
}

bool GUtils::OSConvertIntToBytes(int value, unsigned char* byte0, unsigned char* byte1, unsigned char* byte2,
                                 unsigned char* byte3)
{
    if (!byte0 || !byte1 || !byte2 || !byte3)
        return false;
    // For 0x12345678 the bytes from byte0 to byte3 are 0x78, 0x56, 0x34 and 0x12.
    const auto bits = static_cast<std::uint32_t>(value);
    *byte0 = static_cast<unsigned char>(bits);
    *byte1 = static_cast<unsigned char>(bits >> 8);
    *byte2 = static_cast<unsigned char>(bits >> 16);
    *byte3 = static_cast<unsigned char>(bits >> 24);
    return true;
}

// Each byte is widened to unsigned before its shift, so a byte3 of 0x80 or more does not shift
// into the sign bit of an int.
bool GUtils::OSConvertBytesToInt(unsigned char byte0, unsigned char byte1, unsigned char byte2,
                                 unsigned char byte3, int* value)
{
    if (!value)
        return false;
    *value =
        static_cast<int>(static_cast<std::uint32_t>(byte0) | static_cast<std::uint32_t>(byte1) << 8 |
                         static_cast<std::uint32_t>(byte2) << 16 | static_cast<std::uint32_t>(byte3) << 24);
    return true;
}

bool GUtils::OSConvertFloatToBytes(float value, unsigned char* byte0, unsigned char* byte1,
                                   unsigned char* byte2, unsigned char* byte3)
{
    // Copies the bit pattern instead of converting the number: 1.0f is 0x3F800000 and gives 0x00,
    // 0x00, 0x80, 0x3F. Null pointers are caught by the integer version.
    return OSConvertIntToBytes(std::bit_cast<int>(value), byte0, byte1, byte2, byte3);
}

bool GUtils::OSConvertBytesToFloat(unsigned char byte0, unsigned char byte1, unsigned char byte2,
                                   unsigned char byte3, float* value)
{
    // Has no value until the integer conversion succeeds; the test below returns before it could
    // be read unset.
    int bits;
    if (!value || !OSConvertBytesToInt(byte0, byte1, byte2, byte3, &bits))
        return false;
    *value = std::bit_cast<float>(bits);
    return true;
}

namespace
{
// Does nothing on a little-endian machine and reverses all bytes of the value on others. One
// template serves int, short, float and double because it works on the bit pattern.
template <typename T> T FromLittleEndian(T value)
{
    if constexpr (std::endian::native == std::endian::little)
        return value;
    auto bytes = std::bit_cast<std::array<unsigned char, sizeof(T)>>(value);
    std::reverse(bytes.begin(), bytes.end());
    return std::bit_cast<T>(bytes);
}
} // namespace

int GUtils::OSConvertLittleEndianToNative(int value)
{
    return FromLittleEndian(value);
}

short GUtils::OSConvertLittleEndianShortToNative(short value)
{
    return FromLittleEndian(value);
}

float GUtils::OSConvertLittleEndianFloatToNative(float value)
{
    return FromLittleEndian(value);
}

double GUtils::OSConvertLittleEndianDoubleToNative(double value)
{
    return FromLittleEndian(value);
}

int GUtils::OSConvertBigEndianToNative(int value)
{
    if constexpr (std::endian::native == std::endian::big)
        return value;
    const auto bits = static_cast<std::uint32_t>(value);
    // Swaps the bytes by shift and mask: 0x01020304 gives the parts 0x01, 0x0200, 0x030000 and
    // 0x04000000, together 0x04030201. The unsigned copy makes the right shifts bring in zeros for
    // negative values.
    return static_cast<int>((bits >> 24) | ((bits >> 8) & 0xFF00) | ((bits << 8) & 0xFF0000) | (bits << 24));
}
