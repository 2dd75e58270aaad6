#include "PlatformMutex.h"

#include "GCheckedNumbers.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const uint32_t kMagic = 0x444d5458; // "DMTX"
const uint32_t kVersion = 1;

// The layout of a named mutex's shared-memory object.
struct SharedRecord
{
    uint32_t magic;
    uint32_t version;
    pthread_mutex_t mutex;
};

// Whether the open lock file is still the one its path names (a holder
// that closed last may have removed it meanwhile).
bool StillLinked(int fd, const std::string& path)
{
    struct stat opened;
    struct stat named;
    return ::fstat(fd, &opened) == 0 && opened.st_nlink > 0 && ::lstat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Removes the lock file when no process holds it: every process that uses a
// named mutex keeps its lock file open with a shared lock on it, so an
// exclusive lock is had only by the last. The file is unlinked while that
// lock is held: a process opening the name meanwhile waits for its shared
// lock, then finds the file gone and makes a new one (OpenExisting).
void RemoveIfLast(int fd, const std::string& path)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillLinked(fd, path))
        ::unlink(path.c_str());
}

// One mutex as this process sees it: a mapping of a shared record, or a
// record of its own for an unnamed mutex. A shared record's lock file stays
// open (with its shared lock) while the mapping lives.
struct Mapping
{
    SharedRecord* record = nullptr;
    bool shared = false;
    int fd = -1;
    std::string path;
    // The process that opened it: a child made by fork shares its open file
    // (and so its file lock) and must never take it for the last holder.
    pid_t process = ::getpid();

    ~Mapping()
    {
        if (shared && fd >= 0 && process == ::getpid())
            RemoveIfLast(fd, path);
        if (fd >= 0)
            ::close(fd);
        if (!record)
            return;
        if (shared)
            ::munmap(record, sizeof(SharedRecord));
        else
        {
            ::pthread_mutex_destroy(&record->mutex);
            delete record;
        }
    }
};

// A handle: every OSCreateMutex call gets its own, all handles of one name in
// this process share one mapping.
struct Handle
{
    std::shared_ptr<Mapping> mapping;
};

std::mutex& RegistryLock()
{
    static std::mutex lock;
    return lock;
}

std::map<std::string, std::weak_ptr<Mapping>>& Registry()
{
    static std::map<std::string, std::weak_ptr<Mapping>> registry;
    return registry;
}

bool InitMutex(pthread_mutex_t* mutex, bool shared)
{
    pthread_mutexattr_t attr;
    if (::pthread_mutexattr_init(&attr) != 0)
        return false;
    bool ok = ::pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE) == 0 &&
              ::pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST) == 0 &&
              ::pthread_mutexattr_setpshared(&attr, shared ? PTHREAD_PROCESS_SHARED
                                                           : PTHREAD_PROCESS_PRIVATE) == 0 &&
              ::pthread_mutex_init(mutex, &attr) == 0;
    ::pthread_mutexattr_destroy(&attr);
    return ok;
}

void TraceFailure(const std::wstring& text)
{
    GUtils::Trace(text, __FILE__, "PlatformMutex::Create", __LINE__);
}

std::wstring Wide(const std::string& text)
{
    return GTextUtils::ConvertNarrowToWide(text);
}

// Maps an existing object after checking that it is ours, private and complete.
SharedRecord* MapExisting(int fd, const std::string& path)
{
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        (info.st_mode & 077) != 0)
    {
        TraceFailure(L"The lock file " + Wide(path) +
                     L" is not a private file of this user: the mutex cannot be used");
        return nullptr;
    }
    if (info.st_size < static_cast<off_t>(sizeof(SharedRecord)))
    {
        TraceFailure(L"The lock file " + Wide(path) + L" is damaged: the mutex cannot be used");
        return nullptr;
    }
    void* base = ::mmap(nullptr, sizeof(SharedRecord), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (base == MAP_FAILED)
        return nullptr;
    auto* record = static_cast<SharedRecord*>(base);
    if (record->magic != kMagic || record->version != kVersion)
    {
        ::munmap(base, sizeof(SharedRecord));
        TraceFailure(L"The lock file " + Wide(path) + L" holds no mutex: the mutex cannot be used");
        return nullptr;
    }
    return record;
}

// Null with missing set when there is no object of that name (also when
// the last holder removed it while this process was opening it). On
// success *held is the open file, with its shared lock.
SharedRecord* OpenExisting(const std::string& path, bool& missing, int* held)
{
    int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    missing = fd < 0 && errno == ENOENT;
    if (fd < 0)
    {
        if (!missing)
            TraceFailure(L"The lock file " + Wide(path) + L" cannot be opened (" +
                         Wide(std::strerror(errno)) + L"): the mutex cannot be used");
        return nullptr;
    }
    int locked;
    while ((locked = ::flock(fd, LOCK_SH)) != 0 && errno == EINTR)
    {
    }
    if (locked == 0 && !StillLinked(fd, path))
    {
        ::close(fd);
        missing = true;
        return nullptr;
    }
    SharedRecord* record = MapExisting(fd, path);
    if (record)
        *held = fd;
    else
        ::close(fd);
    return record;
}

// Opens the named object, creating it when it does not exist. A new object is
// built complete under a temporary name and then linked into place, so that
// no process ever sees a half-initialised mutex. *held is its open file.
SharedRecord* OpenOrCreate(const std::string& path, int* held)
{
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        bool missing = false;
        if (SharedRecord* record = OpenExisting(path, missing, held))
            return record;
        if (!missing)
            return nullptr; // there, but not one of ours

        static std::atomic<unsigned> counter{0};
        const std::string temp =
            path + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
        int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
        {
            TraceFailure(L"No lock file can be made in " + Wide(temp) + L" (" + Wide(std::strerror(errno)) +
                         L"): the mutex cannot be used");
            return nullptr;
        }
        // Held before it is linked: nobody can take it for a stale file.
        ::flock(fd, LOCK_SH);
        void* base = MAP_FAILED;
        if (::ftruncate(fd, sizeof(SharedRecord)) == 0)
            base = ::mmap(nullptr, sizeof(SharedRecord), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (base == MAP_FAILED)
        {
            ::unlink(temp.c_str());
            ::close(fd);
            return nullptr;
        }
        auto* record = static_cast<SharedRecord*>(base);
        record->magic = kMagic;
        record->version = kVersion;
        const bool initialised = InitMutex(&record->mutex, true);
        const bool linked = initialised && ::link(temp.c_str(), path.c_str()) == 0;
        const int linkError = errno;
        ::unlink(temp.c_str());
        if (linked)
        {
            *held = fd;
            return record;
        }
        ::munmap(base, sizeof(SharedRecord));
        ::close(fd);
        // Another process created it first: open theirs. A temporary file
        // a clean-up took away: make another.
        if (!initialised || (linkError != EEXIST && linkError != ENOENT))
            return nullptr;
    }
    return nullptr;
}

// How often this thread holds each mutex: a release by a thread that does not
// hold the mutex fails without reaching it.
thread_local std::map<const pthread_mutex_t*, int> tHeld;

// Null for the handle of a named mutex that could not be made.
pthread_mutex_t* MutexOf(void* handle)
{
    const auto* mapped = static_cast<Handle*>(handle);
    return mapped->mapping ? &mapped->mapping->record->mutex : nullptr;
}

// The user's runtime folder when it is a folder private to the user.
std::string RuntimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info;
    if (runtime == nullptr || runtime[0] != '/' || ::stat(runtime, &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
        return std::string();
    std::string folder = runtime;
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

uint64_t HashOf(const std::string& bytes)
{
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes)
    {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}
} // namespace

std::string PlatformMutex::SharedName(const std::wstring& name)
{
    const std::string bytes = GTextUtils::ConvertWideToNarrow(name);
    std::string escaped;
    for (unsigned char c : bytes)
    {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.')
            escaped += static_cast<char>(c);
        else
        {
            static const char kDigits[] = "0123456789ABCDEF";
            escaped += '%';
            escaped += kDigits[c >> 4];
            escaped += kDigits[c & 0xF];
        }
    }
    if (escaped.size() > 180)
    {
        escaped = escaped.substr(0, 150) + "~" +
                  GCheckedNumbers::Digits(static_cast<unsigned long long>(HashOf(bytes)), 16, 16);
    }
    return "dunmar-mutex-" + std::to_string(::geteuid()) + "-" + escaped;
}

std::string PlatformMutex::SharedFolder()
{
    const std::string runtime = RuntimeFolder();
    return runtime.empty() ? "/dev/shm/" : runtime;
}

std::string PlatformMutex::SharedPath(const std::wstring& name)
{
    return SharedFolder() + SharedName(name);
}

bool PlatformMutex::RemoveSharedName(const std::wstring& name)
{
    return ::unlink(SharedPath(name).c_str()) == 0;
}

void* PlatformMutex::Create(const std::wstring& name)
{
    auto mapping = std::make_shared<Mapping>();
    if (name.empty())
    {
        auto* record = new SharedRecord();
        if (!InitMutex(&record->mutex, false))
        {
            delete record;
            return nullptr;
        }
        mapping->record = record;
        return new Handle{mapping};
    }

    const std::string path = SharedPath(name);
    std::lock_guard<std::mutex> lock(RegistryLock());
    std::weak_ptr<Mapping>& entry = Registry()[path];
    // A mapping a forked child inherited stays its parent's: the child opens
    // the name for itself.
    if (std::shared_ptr<Mapping> existing = entry.lock(); existing && existing->process == ::getpid())
        return new Handle{existing};
    mapping->record = OpenOrCreate(path, &mapping->fd);
    // A handle that never locks: callers handle a lock that fails, while a
    // null handle would be a fatal error at their next lock.
    if (!mapping->record)
        return new Handle{nullptr};
    mapping->shared = true;
    mapping->path = path;
    entry = mapping;
    return new Handle{mapping};
}

bool PlatformMutex::TryLock(void* handle, int timeoutMs)
{
    if (!handle)
        return false;
    pthread_mutex_t* mutex = MutexOf(handle);
    if (!mutex)
        return false;
    int result;
    if (timeoutMs < 0)
        result = ::pthread_mutex_lock(mutex);
    else
    {
        result = ::pthread_mutex_trylock(mutex);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        // The timed wait takes a wall-clock deadline; waiting in short slices
        // against the steady clock keeps a clock change from stretching it.
        while (result == EBUSY)
        {
            const auto remaining = deadline - std::chrono::steady_clock::now();
            if (remaining <= std::chrono::steady_clock::duration::zero())
                break;
            const auto slice =
                std::min<std::chrono::steady_clock::duration>(remaining, std::chrono::milliseconds(50));
            timespec until;
            ::clock_gettime(CLOCK_REALTIME, &until);
            const long long nanos =
                until.tv_nsec + std::chrono::duration_cast<std::chrono::nanoseconds>(slice).count();
            until.tv_sec += static_cast<time_t>(nanos / 1000000000);
            until.tv_nsec = static_cast<long>(nanos % 1000000000);
            result = ::pthread_mutex_timedlock(mutex, &until);
            if (result == ETIMEDOUT)
                result = EBUSY;
        }
    }
    if (result == EOWNERDEAD)
    {
        // The previous owner ended while holding it: ours now.
        ::pthread_mutex_consistent(mutex);
        result = 0;
    }
    if (result != 0)
        return false;
    ++tHeld[mutex];
    return true;
}

bool PlatformMutex::Release(void* handle)
{
    if (!handle)
        return false;
    pthread_mutex_t* mutex = MutexOf(handle);
    if (!mutex)
        return false;
    auto held = tHeld.find(mutex);
    if (held == tHeld.end())
        return false;
    if (--held->second == 0)
        tHeld.erase(held);
    return ::pthread_mutex_unlock(mutex) == 0;
}

bool PlatformMutex::Destroy(void* handle)
{
    if (!handle)
        return false;
    // The registry is held while the last handle of a name goes: a handle
    // made meanwhile in this process opens the name afresh, after it.
    std::lock_guard<std::mutex> lock(RegistryLock());
    delete static_cast<Handle*>(handle);
    return true;
}

int PlatformMutex::RemoveStaleSharedNames()
{
    const std::string folder = SharedFolder();
    const std::string prefix = "dunmar-mutex-" + std::to_string(::geteuid()) + "-";
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(listing))
    {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string path = folder + name;
        // A file being made is held by its maker from the start; one whose
        // maker ended before linking it is nobody's.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info;
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillLinked(fd, path) && ::unlink(path.c_str()) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(listing);
    return removed;
}
