#include "PlatformInstanceLock.h"

#include "GTextUtils.h"
#include "GUtils.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace
{
// This instance's descriptor of the folder, -1 while it holds no lock.
int sOwnLock = -1;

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
} // namespace

bool PlatformInstanceLock::Acquire()
{
    if (sOwnLock != -1)
        return IsHeldByAnother();
    const int fd = OpenFolder();
    if (fd == -1)
        return false;
    const bool another = Flock(fd, LOCK_EX | LOCK_NB) != 0;
    // Holding it exclusively only for the moment of the question.
    Flock(fd, LOCK_SH);
    sOwnLock = fd;
    return another;
}

bool PlatformInstanceLock::IsHeldByAnother()
{
    if (sOwnLock != -1)
    {
        // Changing the own lock is not atomic: a failed upgrade may have
        // dropped it, so it is taken again either way.
        const bool another = Flock(sOwnLock, LOCK_EX | LOCK_NB) != 0;
        Flock(sOwnLock, LOCK_SH);
        return another;
    }
    const int fd = OpenFolder();
    if (fd == -1)
        return false;
    const bool another = Flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return another;
}

void PlatformInstanceLock::Release()
{
    if (sOwnLock == -1)
        return;
    ::close(sOwnLock);
    sOwnLock = -1;
}
