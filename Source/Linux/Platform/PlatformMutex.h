// Mutexes with the semantics the portable layer expects of the operating
// system: recursive, waited for with a time-out, an owner that ended without
// releasing counts as a release, and, when named, shared by every process of
// the same user that opens the name.
//
// A named mutex lives in a small lock file whose name is derived from the
// mutex name (see SharedName), in the user's runtime folder
// ($XDG_RUNTIME_DIR, private to the user) or, without one, in /dev/shm. A
// file of that name that is not a private file of this user is never used:
// the mutex then cannot be had (see Create). The files are left in place
// when the last handle closes: removing one while another process still
// holds it open would split that name into two mutexes.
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
    // Closes the handle; the mutex goes when its last handle in the process closes.
    static bool Destroy(void* handle);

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
