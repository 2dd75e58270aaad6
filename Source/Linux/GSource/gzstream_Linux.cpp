// Opening files for the gzip layer on Linux, and the save-through-a-temporary
// rule: a truncating write never touches the target until the new content is
// complete on disk.
#include "gzstream.h"

#include "GCodecvtUTF8.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
mode_t CurrentUmask()
{
    static const mode_t mask = []
    {
        mode_t m = umask(0);
        umask(m);
        return m;
    }();
    return mask;
}
} // namespace

std::FILE* gzstreambuf::OSOpenFile(const std::wstring& path, bool write, bool replaceViaTemp,
                                   std::string& tempPath, std::string& finalPath)
{
    std::string narrow = GCodecvtUTF8::WideToUTF8(path);
    tempPath.clear();
    if (narrow.empty())
        return nullptr;
    if (!write)
        return std::fopen(narrow.c_str(), "rb");
    if (!replaceViaTemp)
        return std::fopen(narrow.c_str(), "wb");

    // Writing through a symbolic link replaces the file it points to.
    if (char* real = ::realpath(narrow.c_str(), nullptr))
    {
        narrow = real;
        std::free(real);
    }
    // A folder or an unwritable target must fail now, as a direct open would.
    struct stat targetStat;
    bool targetExists = ::stat(narrow.c_str(), &targetStat) == 0;
    if (targetExists && (S_ISDIR(targetStat.st_mode) || ::access(narrow.c_str(), W_OK) != 0))
        return nullptr;

    std::string pattern = narrow + ".tmp-XXXXXX";
    int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return nullptr;
    mode_t mode = targetExists ? (targetStat.st_mode & 07777) : (0666 & ~CurrentUmask());
    ::fchmod(fd, mode);
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr)
    {
        ::close(fd);
        ::unlink(pattern.c_str());
        return nullptr;
    }
    tempPath = pattern;
    finalPath = narrow;
    return file;
}

bool gzstreambuf::OSFinishFile(std::FILE* file, const std::string& tempPath, const std::string& finalPath,
                               bool keep)
{
    bool ok = true;
    if (!tempPath.empty())
    {
        ok = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
        ok = (std::fclose(file) == 0) && ok;
        if (ok && keep)
        {
            ok = ::rename(tempPath.c_str(), finalPath.c_str()) == 0;
        }
        if (!ok || !keep)
            ::unlink(tempPath.c_str());
        return ok && keep;
    }
    return std::fclose(file) == 0;
}
