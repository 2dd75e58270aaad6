// Mutexes with the semantics the portable layer expects of the operating
// system: recursive, waited for with a time-out, an owner that ended without
// releasing counts as a release, and, when named, shared by every process of
// the same user that opens the name.
//
// A named mutex lives in a small lock file whose name is derived from the
// mutex name (see SharedName), in the user's runtime folder
// ($XDG_RUNTIME_DIR, private to the user) or, without one, in /dev/shm. A
// file of that name that is not a private file of this user is never used:
// the mutex then cannot be had (see Create). Every process keeps the lock
// file of each name it uses open, with a shared file lock on it; the last
// one to close the name (the only one that can then have an exclusive lock)
// removes the file, so that a name never splits into two mutexes and no
// file stays behind. The files of processes that ended without closing
// their mutexes are removed at start (RemoveStaleSharedNames).
#pragma once

#include <string>

class PlatformMutex
{
public:
    // An empty name makes a mutex of this process (null on failure). A
    // named mutex whose lock file cannot be used gives, with a trace, a
    // handle whose every lock fails.
    static void* Create(const std::wstring& name);
    // Negative time-out: wait for ever.
    static bool TryLock(void* handle, int timeoutMs);
    static bool Release(void* handle);
    // Closes the handle; the mutex goes when its last handle in the process
    // closes, and its lock file when no other process has the name open.
    static bool Destroy(void* handle);
    // Removes the lock files of this user that no process holds (left by
    // processes that ended without closing their mutexes); how many.
    static int RemoveStaleSharedNames();

    // The shared-memory object name (without the leading "/") of a mutex name:
    // the user id and the name's UTF-8 bytes, every byte other than letters,
    // digits, "-", "_" and "." written as %XX; very long names are cut and
    // completed with a hash of the whole name.
    static std::string SharedName(const std::wstring& name);
    // The folder of the lock files, ending with "/", and a name's lock file.
    static std::string SharedFolder();
    static std::string SharedPath(const std::wstring& name);
    // Removes the lock file of a name; handles open on it keep working. For
    // clean-up by tests and tools.
    static bool RemoveSharedName(const std::wstring& name);
};
