// Opening files for the gzip layer on Linux, and the save-through-a-temporary
// rule: a truncating write never touches the target until the new content is
// complete on disk and committed.
//
// The temporary file ("<name>.tmp-XXXXXX") is locked (flock) by its writer
// from its creation until it is renamed or removed, so a later save can tell
// the leftovers of a writer that died (no lock) from a save in progress.
//
// Hard links: the rename gives the name a new file; other links to the old
// file keep the old content. That is the price of a save that is never half
// done.
#include "gzstream.h"

#include "GCodecvtUTF8.h"
#include "GUtils.h"
#include "PlatformFileIO.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The old content of a file written in place is kept in memory up to this
// size, to be put back when the write does not complete.
constexpr off_t kMaxKeptContent = 256 * 1024 * 1024;

std::wstring Wide(const std::string& path)
{
    return GCodecvtUTF8::UTF8ToWide(path);
}

void Trace(const std::wstring& text, const char* function, int line)
{
    GUtils::Trace(text, __FILE__, function, line);
}

// The process's file-creation mask, read without changing it: umask() can
// only be read by setting it, and while it is 0 files other threads create
// would be open to everyone.
mode_t CurrentUmask()
{
    if (std::FILE* status = std::fopen("/proc/self/status", "re"))
    {
        char line[256];
        while (std::fgets(line, sizeof line, status))
        {
            if (std::strncmp(line, "Umask:", 6) == 0)
            {
                std::fclose(status);
                return static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8) & 0777);
            }
        }
        std::fclose(status);
    }
    return 022; // kernels before 4.7 do not tell; the usual mask
}

std::string FolderOf(const std::string& file)
{
    const size_t slash = file.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : file.substr(0, slash);
}

std::string NameOf(const std::string& file)
{
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

void SyncFolder(const std::string& file)
{
    const int folder = ::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0)
    {
        ::fsync(folder);
        ::close(folder);
    }
}

// Removes the temporary files of earlier saves of the file whose writers are
// gone: a writer holds its temporary file locked until it is renamed.
void RemoveAbandonedTemporaries(const std::string& file)
{
    DIR* listing = ::opendir(FolderOf(file).c_str());
    if (listing == nullptr)
        return;
    const int folder = ::dirfd(listing);
    const std::string prefix = NameOf(file) + ".tmp-";
    while (dirent* entry = ::readdir(listing))
    {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened, named;
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino &&
            ::unlinkat(folder, name.c_str(), 0) == 0)
        {
            Trace(L"Removed the temporary file of an unfinished save: " + Wide(FolderOf(file) + "/" + name),
                  "RemoveAbandonedTemporaries", __LINE__);
        }
        ::close(fd);
    }
    ::closedir(listing);
}

// A new temporary file beside the target, locked for this writer; -1 with
// errno set when none can be made.
int CreateLockedTemporary(const std::string& file, std::string& path)
{
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        path = file + ".tmp-XXXXXX";
        const int fd = ::mkostemp(path.data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
        // A save cleaning up may have taken the fresh file for a leftover
        // between its creation and this lock: then it is gone, and another is made.
        struct stat st;
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0)
            return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

// Gives the temporary file the target's owner, group and mode bits (a new
// file: the usual mode for the process's mask). Owner and group are set as
// far as the process may set them; what cannot be kept is traced.
void KeepOwnerAndMode(int fd, bool targetExists, const struct stat& target, const std::string& file)
{
    mode_t mode = 0666 & ~CurrentUmask();
    if (targetExists)
    {
        mode = target.st_mode & 07777;
        struct stat own;
        if (::fstat(fd, &own) == 0 && (own.st_uid != target.st_uid || own.st_gid != target.st_gid))
        {
            // Only the administrator may give a file away; a member of the
            // file's group may still keep the group.
            if (::fchown(fd, target.st_uid, target.st_gid) != 0)
            {
                const int error = errno;
                const bool groupKept =
                    own.st_gid == target.st_gid || ::fchown(fd, static_cast<uid_t>(-1), target.st_gid) == 0;
                Trace(Wide(file) +
                          (groupKept ? L" now belongs to the user who saved it ("
                                     : L" now belongs to the user and group who saved it (") +
                          Wide(std::strerror(error)) + L")",
                      "KeepOwnerAndMode", __LINE__);
            }
        }
    }
    // Changing the owner clears the set-id bits: the mode comes after.
    if (::fchmod(fd, mode) != 0)
    {
        const int error = errno;
        Trace(L"Could not set the permissions of " + Wide(file) + L" (" + Wide(std::strerror(error)) + L")",
              "KeepOwnerAndMode", __LINE__);
    }
}

// Opens the existing file for writing over it, keeping its old content to
// put back should the write not complete. Used when no file can be made in
// its folder (a shared folder where the user may change but not add files).
std::FILE* OpenInPlace(const std::string& file, SSaveTarget& target)
{
    int fd = ::open(file.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    const bool readable = fd >= 0;
    if (fd < 0)
        fd = ::open(file.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    if (readable && ::fstat(fd, &st) == 0 && st.st_size <= kMaxKeptContent)
    {
        target.oldContent.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (done < target.oldContent.size())
        {
            const ssize_t got = ::read(fd, target.oldContent.data() + done, target.oldContent.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += static_cast<size_t>(got);
        }
        target.keptOldContent = done == target.oldContent.size();
        if (!target.keptOldContent)
            target.oldContent.clear();
    }
    std::FILE* stream = ::lseek(fd, 0, SEEK_SET) == 0 ? ::fdopen(fd, "wb") : nullptr;
    if (stream == nullptr)
    {
        ::close(fd);
        target = SSaveTarget();
        return nullptr;
    }
    target.inPlace = true;
    target.finalPath = file;
    Trace(L"No file can be made in the folder of " + Wide(file) +
              L": it is written in place, and its old content is lost if the program ends during the write",
          "OpenInPlace", __LINE__);
    return stream;
}

// Ends a write in place: committed, the file is cut to what was written and
// synced; otherwise its old content is put back when it was kept.
bool FinishInPlace(std::FILE* file, SSaveTarget& target, bool commit)
{
    const int fd = ::fileno(file);
    bool ok = std::fflush(file) == 0;
    if (ok && commit)
    {
        const off_t end = ::ftello(file);
        ok = end >= 0 && ::ftruncate(fd, end) == 0 && ::fsync(fd) == 0;
    }
    if (!ok || !commit)
    {
        const bool restored =
            target.keptOldContent && ::lseek(fd, 0, SEEK_SET) == 0 &&
            PlatformFileIO::WriteAll(fd, target.oldContent.data(), target.oldContent.size()) &&
            ::ftruncate(fd, static_cast<off_t>(target.oldContent.size())) == 0 && ::fsync(fd) == 0;
        Trace(L"Writing " + Wide(target.finalPath) + L" in place did not complete: " +
                  (restored ? L"its old content was put back" : L"its old content could not be put back"),
              "FinishInPlace", __LINE__);
    }
    ok = std::fclose(file) == 0 && ok;
    return ok && commit;
}
} // namespace

std::FILE* gzstreambuf::OSOpenFile(const std::wstring& path, bool write, bool replaceViaTemp,
                                   SSaveTarget& target)
{
    std::string narrow = GCodecvtUTF8::WideToUTF8(path);
    target = SSaveTarget();
    if (narrow.empty())
        return nullptr;
    if (!write)
        return std::fopen(narrow.c_str(), "rbe");
    if (!replaceViaTemp)
        return std::fopen(narrow.c_str(), "wbe");

    // Writing through a symbolic link replaces the file it points to.
    if (char* real = ::realpath(narrow.c_str(), nullptr))
    {
        narrow = real;
        std::free(real);
    }
    // A folder or an unwritable target must fail now, as a direct open would.
    struct stat targetStat;
    const bool targetExists = ::stat(narrow.c_str(), &targetStat) == 0;
    if (targetExists && (S_ISDIR(targetStat.st_mode) || ::access(narrow.c_str(), W_OK) != 0))
        return nullptr;

    RemoveAbandonedTemporaries(narrow);
    std::string temporary;
    const int fd = CreateLockedTemporary(narrow, temporary);
    if (fd < 0)
    {
        if ((errno == EACCES || errno == EPERM) && targetExists && S_ISREG(targetStat.st_mode))
            return OpenInPlace(narrow, target);
        return nullptr;
    }
    KeepOwnerAndMode(fd, targetExists, targetStat, narrow);
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr)
    {
        ::unlink(temporary.c_str());
        ::close(fd);
        return nullptr;
    }
    target.tempPath = temporary;
    target.finalPath = narrow;
    return file;
}

bool gzstreambuf::OSFinishFile(std::FILE* file, SSaveTarget& target, bool commit)
{
    if (target.inPlace)
        return FinishInPlace(file, target, commit);
    if (target.tempPath.empty())
        return std::fclose(file) == 0;

    // The temporary file stays locked until it has its final name.
    bool ok = commit && std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0 &&
              ::rename(target.tempPath.c_str(), target.finalPath.c_str()) == 0;
    if (!ok)
    {
        ::unlink(target.tempPath.c_str());
        Trace(L"Saving " + Wide(target.finalPath) +
                  L" failed or was abandoned before it was complete: the file keeps its previous content",
              "gzstreambuf::OSFinishFile", __LINE__);
    }
    // Bytes still buffered for a discarded file go to the removed file.
    ok = std::fclose(file) == 0 && ok;
    if (ok)
        SyncFolder(target.finalPath);
    return ok;
}
