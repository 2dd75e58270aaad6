#include "PlatformInstanceLock.h"

#include "GTextUtils.h"
#include "GUtils.h"

#include <QDir>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace
{
// This instance's descriptors, -1 while it holds no lock: the runtime
// folder's lock file, and the temporary folder.
int sOwnLock = -1;
int sOwnFolderLock = -1;

const char* const kLockFileName = "dunmar-rozo-instance.lock";

int OpenLockFile()
{
    const std::string path = PlatformInstanceLock::GetRuntimeFolder() + kLockFileName;
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

int OpenFolder()
{
    const std::wstring folder = GUtils::OSGetApplicationTemporaryFolder();
    if (folder.empty())
        return -1;
    return ::open(GTextUtils::ConvertWideToNarrow(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int Flock(int fd, int operation)
{
    int result;
    do
        result = ::flock(fd, operation);
    while (result != 0 && errno == EINTR);
    return result;
}

// Takes the shared lock on the descriptor; true when another held it
// (an exclusive try failed first).
bool TakeShared(int fd)
{
    const bool another = Flock(fd, LOCK_EX | LOCK_NB) != 0;
    // Holding it exclusively only for the moment of the question.
    Flock(fd, LOCK_SH);
    return another;
}

// Whether another holds a lock on what the fresh descriptor opens.
bool AskFresh(int fd)
{
    if (fd == -1)
        return false;
    const bool another = Flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return another;
}
} // namespace

std::string PlatformInstanceLock::GetRuntimeFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    std::string path = QDir(folder).absolutePath().toStdString();
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

bool PlatformInstanceLock::Acquire()
{
    if (sOwnLock != -1)
    {
        // Changing the own lock is not atomic: a failed upgrade may have
        // dropped it, so it is taken again either way.
        return TakeShared(sOwnLock);
    }
    if (sOwnFolderLock == -1)
    {
        sOwnFolderLock = OpenFolder();
        if (sOwnFolderLock != -1)
            TakeShared(sOwnFolderLock);
    }
    const int fd = OpenLockFile();
    if (fd == -1)
        return false;
    sOwnLock = fd;
    return TakeShared(fd);
}

bool PlatformInstanceLock::IsHeldByAnother()
{
    if (sOwnFolderLock != -1)
        return TakeShared(sOwnFolderLock);
    return AskFresh(OpenFolder());
}

void PlatformInstanceLock::Release()
{
    for (int* fd : {&sOwnLock, &sOwnFolderLock})
        if (*fd != -1)
        {
            ::close(*fd);
            *fd = -1;
        }
}
