#include "GFileRef.h"

#include "CWinFileDialogs.h"
#include "CWinTarn.h"

#include "GCodecvtUTF8.h"
#include "GQZTStream.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "PlatformFileIO.h"
#include "PlatformFileSync.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string Narrow(const std::wstring& path)
{
    return GCodecvtUTF8::WideToUTF8(path);
}

std::wstring Wide(const std::string& path)
{
    return GCodecvtUTF8::UTF8ToWide(path);
}

std::wstring WithSeparator(std::wstring folder)
{
    if (!folder.empty() && folder.back() != GFileRef::kSeparator)
        folder += GFileRef::kSeparator;
    return folder;
}

// The file-error cause numbers that the messages show, from a system error.
int CauseOf(int error)
{
    switch (error)
    {
    case 0:
        return 0;
    case ENOENT:
        return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EEXIST:
    case EISDIR:
        return 5;
    case EBADF:
        return 6;
    case ENOTEMPTY:
        return 8;
    case ESPIPE:
        return 9;
    case EIO:
        return 10;
    case EBUSY:
    case ETXTBSY:
        return 11;
    case ENOLCK:
        return 12;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return 13;
    default:
        return 1;
    }
}

// The text of ZUZI_CANT_ACCESS_FILE with the cause and the path put in.
void ShowFileError(int error, const std::wstring& path)
{
    std::wstring text = GTextUtils::GetStringByKey(L"ZUZI_CANT_ACCESS_FILE");
    text = GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(L"ZUZI_CANT_ACCESS_FILE_ERROR_SUB"),
                                  GTextUtils::ConvertIntToString(CauseOf(error)));
    text = GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(L"ZUZI_CANT_ACCESS_FILE_NAME_SUB"), path);
    GUtils::MessageBoxW(text);
}

// Renames without ever replacing an existing entry; 0 or the system error.
int RenameWithoutReplacing(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag.
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0)
        return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Makes the folder's entry of a file just made durable: 0 or the system
// error. A file system that cannot sync folders has nothing more to do.
int SyncFolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    int error = PlatformFileSync::Get().Sync(descriptor);
    ::close(descriptor);
    if (error == EINVAL)
        error = 0;
    return error;
}

// Copies an open file into a new file, in blocks of 16,384 bytes; a copy that
// fails is removed. 0 or the system error; readFailed tells whose it was.
// With keep (the source's facts), the copy gets the source's mode bits and
// times; it is private to the user until then. With durable, the copy is
// on the disk, with its folder's entry, before it counts as made.
int CopyIntoNewFile(int source, const std::string& target, bool* readFailed = nullptr,
                    const struct stat* keep = nullptr, bool durable = false)
{
    const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, keep ? 0600 : 0666);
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
            if (readFailed != nullptr)
                *readFailed = true;
            break;
        }
        if (!PlatformFileIO::WriteAll(out, block, static_cast<size_t>(got)))
        {
            error = errno;
            break;
        }
    }
    if (keep != nullptr && error == 0)
    {
        const struct timespec times[2] = {keep->st_atim, keep->st_mtim};
        if (::fchmod(out, keep->st_mode & 07777) != 0 || ::futimens(out, times) != 0)
            error = errno;
    }
    if (durable && error == 0)
        error = PlatformFileSync::Get().Sync(out);
    if (::close(out) != 0 && error == 0)
        error = errno;
    if (durable && error == 0)
        error = SyncFolderOf(target);
    if (error != 0)
        ::unlink(target.c_str());
    return error;
}

// Deletes everything inside the open folder, never following a link; false
// when anything stayed. The path is for the log only.
bool DeleteContentsAt(int folder, const std::string& path)
{
    DIR* listing = ::fdopendir(folder);
    if (listing == nullptr)
    {
        ::close(folder);
        return false;
    }
    bool ok = true;
    while (dirent* entry = ::readdir(listing))
    {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        struct stat st;
        if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        {
            ok = false;
            continue;
        }
        if (S_ISDIR(st.st_mode))
        {
            const int inner = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            const std::string innerPath = path + "/" + name;
            if (inner < 0 || !DeleteContentsAt(inner, innerPath))
                ok = false;
            if (::unlinkat(folder, name, AT_REMOVEDIR) != 0)
            {
                const int error = errno;
                ok = false;
                if (GUtils::IsLogging())
                {
                    GUtils::WriteToLog(Wide(innerPath) + L" failed with error " + std::to_wstring(error) +
                                           L": " + Wide(std::strerror(error)),
                                       __FILE__, "RecursiveDelete", __LINE__);
                }
            }
        }
        else if (::unlinkat(folder, name, 0) != 0)
        {
            ok = false;
        }
    }
    ::closedir(listing);
    return ok;
}

// Removes the folder with everything in it. Links inside are removed, never
// followed. A folder that cannot be removed is written to the log.
bool RecursiveDelete(const std::wstring& folderPath)
{
    const std::string path = Narrow(folderPath);
    const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0)
        DeleteContentsAt(folder, path);
    if (::rmdir(path.c_str()) == 0)
        return true;
    const int error = errno;
    if (GUtils::IsLogging())
    {
        GUtils::WriteToLog(folderPath + L" failed with error " + std::to_wstring(error) + L": " +
                               Wide(std::strerror(error)),
                           __FILE__, "RecursiveDelete", __LINE__);
    }
    return false;
}

// Marks a modal dialog as shown while it exists: the heartbeat waits.
class DialogMark
{
public:
    DialogMark()
    {
        if (CWinTarn* app = CWinTarn::GetApp())
            app->PushInDialogID(0);
    }
    ~DialogMark()
    {
        if (CWinTarn* app = CWinTarn::GetApp())
            app->PopInDialogID();
    }
    DialogMark(const DialogMark&) = delete;
    DialogMark& operator=(const DialogMark&) = delete;
};
} // namespace

bool GFileRef::OSOpenFStream(int mode, bool compress)
{
    if (compress && ((mode & (kAtEnd | kAppend)) || ((mode & kIn) && (mode & kOut))))
    {
        GUtils::Trace(L"zlib can not be used with append or read/write modes", __FILE__,
                      "GFileRef::OSOpenFStream", __LINE__);
        return false;
    }
    DeleteStream();
    mStream = new GQZTStream;
    GQZTStreambuf* buf = mStream->GetStreambuf();
    buf->SetTextEncoding(mTextEncoding);
    // Reading always goes through the gzip reader, which passes plain files through.
    buf->SetCompress((mode & kOut) ? compress : true);
    bool truncating = (mode & kOut) && !(mode & (kIn | kAtEnd | kAppend));
    buf->SetReplaceViaTemp(truncating);
    if (mPath.empty() || !buf->Open(mPath, mode))
    {
        DeleteStream();
        return false;
    }
    return true;
}

bool GFileRef::CloseFStream()
{
    bool ok = true;
    if (mStream)
    {
        mStream->flush();
        ok = mStream->GetStreambuf()->Close() && !mStream->bad();
    }
    DeleteStream();
    return ok;
}

bool GFileRef::IsFStreamOpen() const
{
    return mStream != nullptr && mStream->IsOpen();
}

// --- Platform operations ---

bool GFileRef::OSExists() const
{
    struct stat st;
    return !mPath.empty() && ::lstat(Narrow(mPath).c_str(), &st) == 0;
}

bool GFileRef::OSIsDirectory() const
{
    // A link to a folder counts as the folder it names.
    struct stat st;
    return !mPath.empty() && ::stat(Narrow(mPath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool GFileRef::OSIsReadOnly() const
{
    const std::string path = Narrow(mPath);
    struct stat st;
    if (mPath.empty() || ::stat(path.c_str(), &st) != 0)
        return false;
    // No write permission for anyone is read only even for the administrator.
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

std::uint64_t GFileRef::OSGetFileSize() const
{
    struct stat st;
    if (mPath.empty() || ::stat(Narrow(mPath).c_str(), &st) != 0)
        return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

GFileRef::NarrowPath GFileRef::OSGetNarrowPath() const
{
    NarrowPath record;
    const std::string name = Narrow(mPath);
    if (name.size() <= 255)
    {
        record.name[0] = static_cast<unsigned char>(name.size());
        std::memcpy(record.name + 1, name.data(), name.size());
    }
    return record;
}

bool GFileRef::OSCreateFolder() const
{
    return !mPath.empty() && ::mkdir(Narrow(mPath).c_str(), 0777) == 0;
}

bool GFileRef::OSCreate(int) const
{
    return true;
}

bool GFileRef::OSDelete() const
{
    if (mPath.empty())
        return false;
    // A link is removed itself, whatever it names, also when the reference
    // names it as a folder (with a separator at the end, which would follow it).
    std::wstring entry = mPath;
    while (entry.size() > 1 && entry.back() == kSeparator)
        entry.pop_back();
    const std::string path = Narrow(entry);
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return RecursiveDelete(entry);
    return ::unlink(path.c_str()) == 0;
}

bool GFileRef::OSRename(const std::wstring& newName)
{
    if (mPath.empty())
        return true;
    const std::wstring newPath = GetFolderPath() + newName;
    if (newPath == mPath)
        return true;
    const int error = RenameWithoutReplacing(Narrow(mPath), Narrow(newPath));
    if (error != 0)
    {
        ShowFileError(error, newPath);
        return false;
    }
    SetPath(newPath);
    return true;
}

bool GFileRef::OSMoveTo(const GFileRef& destination)
{
    if (mPath.empty())
        return true;
    const std::wstring target = destination.GetFolderPath() + GetFileName();
    if (target == mPath)
        return true;
    const std::string from = Narrow(mPath);
    const std::string to = Narrow(target);
    int error = RenameWithoutReplacing(from, to);
    if (error == EXDEV)
    {
        // Another file system: a file is copied, with its mode bits and
        // times, and removed only once the copy is on the disk (a power cut
        // or a drive pulled out must not lose the only copy); folders stay.
        struct stat st;
        const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (source < 0)
            error = errno;
        else
        {
            error = ::fstat(source, &st) != 0 ? errno
                    : !S_ISREG(st.st_mode)    ? EXDEV
                                              : CopyIntoNewFile(source, to, nullptr, &st, true);
            ::close(source);
            if (error == 0 && ::unlink(from.c_str()) != 0)
            {
                error = errno;
                ::unlink(to.c_str());
            }
        }
    }
    if (error != 0)
    {
        ShowFileError(error, target);
        return false;
    }
    SetPath(target);
    return true;
}

bool GFileRef::OSCopyTo(GFileRef& destination) const
{
    std::wstring failedName;
    int error = 0;
    const int source = ::open(Narrow(mPath).c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
    {
        error = errno;
        failedName = mPath;
    }
    // An existing file is never overwritten: the copy takes the next free name.
    destination = GetUniqueFileRef(destination.GetPath());
    if (source >= 0)
    {
        bool readFailed = false;
        error = CopyIntoNewFile(source, Narrow(destination.GetPath()), &readFailed);
        ::close(source);
        if (error != 0)
            failedName = readFailed ? mPath : destination.GetPath();
    }
    if (error != 0)
    {
        ShowFileError(error, failedName);
        return false;
    }
    return true;
}

std::vector<std::wstring> GFileRef::OSListFolder() const
{
    std::vector<std::wstring> names;
    if (!OSIsDirectory())
        return names;
    DIR* listing = ::opendir(Narrow(WithSeparator(mPath)).c_str());
    if (listing == nullptr)
        return names;
    while (dirent* entry = ::readdir(listing))
    {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.push_back(Wide(entry->d_name));
    }
    ::closedir(listing);
    return names;
}

std::FILE* GFileRef::OSFOpen(const std::wstring& path, bool write)
{
    return std::fopen(Narrow(path).c_str(), write ? "wbe" : "rbe");
}

// --- Dialogs ---

bool GFileRef::OSUserSelectFile(const std::wstring& initialFolder, GFileRef* file, const std::wstring& title,
                                unsigned kind)
{
    if (!GUtils::Assert(file != nullptr, __FILE__, "GFileRef::OSUserSelectFile", __LINE__))
        return false;
    DialogMark mark;
    CWinFileDialogs::Request request;
    request.kind = CWinFileDialogs::Kind::Open;
    request.title = title;
    request.initialFolder = initialFolder;
    request.defaultExtension = OSGetDefaultExtension(kind);
    request.filter = OSGetFileFilter(kind, true);
    std::wstring chosen;
    // Asked again until the file chosen exists.
    while (CWinFileDialogs::Run(request, &chosen))
    {
        if (GFileRef(chosen, 0).OSExists())
        {
            file->InitFromPath(chosen, 0);
            return true;
        }
    }
    return false;
}

bool GFileRef::OSUserSelectSaveFile(const std::wstring& initialFolder, unsigned kind, GFileRef* file,
                                    const std::wstring&)
{
    if (!GUtils::Assert(file != nullptr, __FILE__, "GFileRef::OSUserSelectSaveFile", __LINE__))
        return false;
    DialogMark mark;
    std::wstring proposed = file->IsReadOnly() ? std::wstring() : file->GetFileName();
    if (proposed.empty())
        proposed = GetDefaultFileName(kind);
    CWinFileDialogs::Request request;
    request.kind = CWinFileDialogs::Kind::Save;
    request.initialFolder = initialFolder;
    request.proposedName = proposed.substr(0, proposed.rfind(L'.'));
    request.defaultExtension = OSGetDefaultExtension(kind);
    request.filter = OSGetFileFilter(kind, false);
    std::wstring chosen;
    if (!CWinFileDialogs::Run(request, &chosen))
        return false;
    file->InitFromPath(chosen, 0);
    return true;
}

bool GFileRef::OSUserSelectDirectory()
{
    DialogMark mark;
    CWinFileDialogs::Request request;
    request.kind = CWinFileDialogs::Kind::Folder;
    request.title = GTextUtils::GetStringByKey(L"ZUZI_SELECT_A_FOLDER");
    std::wstring chosen;
    if (!CWinFileDialogs::Run(request, &chosen) || chosen.empty())
        return false;
    SetPath(WithSeparator(chosen));
    mIsDirectory = true;
    return true;
}

std::wstring GFileRef::OSGetDefaultExtension(unsigned kind)
{
    switch (kind)
    {
    case kNativeFileKind:
        return GUtils::GetNativeFileExtension();
    case kTextFileKind:
        return GTextUtils::GetStringByKey(L"ZUZI_EXPORT_TEXT_FILE_EXTENSION");
    case kHandheldFileKind:
        return GTextUtils::GetStringByKey(L"ZUZI_SOLVANTA_FILE_EXTENSION");
    case kCSVFileKind:
        return GTextUtils::GetStringByKey(L"ZUZI_EXPORT_CSV_FILE_EXTENSION");
    default:
        return std::wstring();
    }
}

std::wstring GFileRef::OSGetFileFilter(unsigned kind, bool opening)
{
    switch (kind)
    {
    case kNativeFileKind:
        return GTextUtils::GetStringByKey(opening ? L"ZUZI_NATIVE_FILE_OPEN_FILTER_JQ"
                                                  : L"ZUZI_NATIVE_FILE_SAVE_FILTER_JQ");
    case kTextFileKind:
        return GTextUtils::GetStringByKey(L"ZUZI_EXPORT_TEXT_FILE_FILTER");
    case kHandheldFileKind:
        return GTextUtils::GetStringByKey(L"ZUZI_SOLVANTA_FILE_FILTER");
    case kCSVFileKind:
        return GTextUtils::GetStringByKey(L"ZUZI_EXPORT_CSV_FILE_FILTER");
    default:
        return std::wstring();
    }
}
