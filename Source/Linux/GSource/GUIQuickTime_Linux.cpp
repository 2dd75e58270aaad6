/*
 * Copies, checks and compares files through POSIX calls, and asks the user for a media file. Paths
 * come in wide and are turned into UTF-8 before each system call. A copy goes through CopyInto to
 * a temporary file that is renamed onto the target at the end, so the target's name never holds a
 * half-written copy. Comparison reads both files block by block through ReadFull. A failed copy is
 * reported to the user here, while the check and the comparison answer silently by their return
 * values.
 */
#include "GUIQuickTime.h"

#include "CWinFileDialogs.h"
#include "CWinTarn.h"
#include "GCodecvtUTF8.h"
#include "GFileRef.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "PlatformFileIO.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string Narrow(const std::wstring& path)
{
    return GCodecvtUTF8::WideToUTF8(path);
}

// Reads up to the buffer's size; fewer bytes only at the end of the file.
ssize_t ReadFull(int fd, char* buffer, size_t size)
{
    size_t got = 0;
    while (got < size)
    {
        // One read may deliver less than was asked for, so the loop continues behind the bytes
        // already held.
        const ssize_t n = ::read(fd, buffer + got, size - got);
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

// 0 or the system error; the output file is removed on failure.
int CopyInto(int source, const std::string& target)
{
    // O_EXCL refuses a name that already exists, so the unlink below can only remove a file this
    // call created.
    const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0)
        return errno;
    int error = 0;
    char block[16384];
    for (;;)
    {
        const ssize_t got = ::read(source, block, sizeof block);
        if (got == 0)
            break;
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        if (!PlatformFileIO::WriteAll(out, block, static_cast<size_t>(got)))
        {
            error = errno;
            break;
        }
    }
    // Some file systems report a failed write only at close, so its result counts too. An earlier
    // error is kept, being the first cause.
    if (::close(out) != 0 && error == 0)
        error = errno;
    if (error != 0)
        ::unlink(target.c_str());
    return error;
}
} // namespace

bool GUIQuickTime::OSCopyFile(const GFileRef& source, const GFileRef& destination)
{
    const std::string target = Narrow(destination.GetPath());
    std::string folder = Narrow(destination.GetFolderPath());
    int error = 0;
    // A FIFO must not block the open; anything but a regular file is refused.
    const int in = ::open(Narrow(source.GetPath()).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st;
    if (in < 0)
        error = errno;
    else if (::fstat(in, &st) != 0)
        error = errno;
    else if (!S_ISREG(st.st_mode))
        error = EINVAL;
    else
    {
        ::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) & ~O_NONBLOCK);
        // Trailing slashes go, but a lone "/" stays: "/a/b//" becomes "/a/b". Only the last folder
        // level is created; a missing parent ends the copy with an error, and an existing folder
        // is fine.
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        if (!folder.empty() && ::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
            error = errno;
        if (error == 0)
        {
            // The temporary file lies beside the target, so the rename stays within one folder and
            // replaces an existing target in one step. If "a.mov.part" is taken, "a.mov.part1" is
            // tried next, then "a.mov.part2".
            std::string temporary = target + ".part";
            for (int n = 1; ::access(temporary.c_str(), F_OK) == 0; ++n)
                temporary = target + ".part" + std::to_string(n);
            error = CopyInto(in, temporary);
            if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
            {
                error = errno;
                ::unlink(temporary.c_str());
            }
        }
    }
    if (in >= 0)
        ::close(in);
    if (error == 0)
        return true;
    std::wstring text = GTextUtils::GetStringByKey(L"ZUZI_CANT_ACCESS_FILE");
    text = GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(L"ZUZI_CANT_ACCESS_FILE_ERROR_SUB"),
                                  GCodecvtUTF8::UTF8ToWide(std::strerror(error)));
    text = GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(L"ZUZI_CANT_ACCESS_FILE_NAME_SUB"),
                                  destination.GetPath());
    GUtils::MessageBoxW(text);
    return false;
}

bool GUIQuickTime::OSIsRegularFile(const std::wstring& path)
{
    struct stat st;
    return ::stat(Narrow(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Returns 0 when both paths lead to the same file, 1 for separate files with equal content, and 2
// when they differ or cannot be compared.
int GUIQuickTime::OSCompareFiles(const std::wstring& first, const std::wstring& second)
{
    struct stat a;
    struct stat b;
    if (::stat(Narrow(first).c_str(), &a) != 0 || ::stat(Narrow(second).c_str(), &b) != 0)
        return 2;
    // Device and inode together identify a file, so two links to one file are recognised without
    // reading it.
    if (a.st_dev == b.st_dev && a.st_ino == b.st_ino)
        return 0;
    if (!S_ISREG(a.st_mode) || !S_ISREG(b.st_mode) || a.st_size != b.st_size)
        return 2;
    const int fa = ::open(Narrow(first).c_str(), O_RDONLY | O_CLOEXEC);
    const int fb = ::open(Narrow(second).c_str(), O_RDONLY | O_CLOEXEC);
    int answer = 2;
    if (fa >= 0 && fb >= 0)
    {
        char ba[16384];
        char bb[16384];
        for (;;)
        {
            const ssize_t na = ReadFull(fa, ba, sizeof ba);
            const ssize_t nb = ReadFull(fb, bb, sizeof bb);
            // ReadFull fills the block until the end of the file, so unequal counts mean unequal
            // lengths and equal counts compare the same offsets.
            if (na < 0 || nb < 0 || na != nb || std::memcmp(ba, bb, static_cast<size_t>(na)) != 0)
                break;
            // Both files ended together with no difference found. Two equal files of 20000 bytes
            // give 16384, then 3616, then 0 here.
            if (na == 0)
            {
                answer = 1;
                break;
            }
        }
    }
    if (fa >= 0)
        ::close(fa);
    if (fb >= 0)
        ::close(fb);
    return answer;
}

bool GUIQuickTime::OSAskForMediaFile(const std::wstring& title, const std::wstring& defaultExtension,
                                     const std::wstring& filter, std::wstring* chosen)
{
    CWinFileDialogs::Request request;
    request.kind = CWinFileDialogs::Kind::Open;
    request.title = title;
    request.defaultExtension = defaultExtension;
    request.filter = filter;
    request.imageDialog = true;
    // The process's current folder, when it fits the dialog's 260 characters.
    if (char* folder = ::getcwd(nullptr, 0))
    {
        const std::wstring wide = GCodecvtUTF8::UTF8ToWide(folder);
        std::free(folder);
        if (wide.size() < 260)
            request.initialFolder = wide;
    }
    // Kept in a variable so that the push before the dialog and the pop after it stay paired.
    const bool modal = CWinTarn::GetApp() != nullptr;
    if (modal)
        CWinTarn::GetApp()->PushInDialogID(0);
    const bool accepted = CWinFileDialogs::Run(request, chosen);
    if (modal)
        CWinTarn::GetApp()->PopInDialogID();
    return accepted;
}
