// Mutexes with the semantics the portable layer expects of the operating
// system: recursive, waited for with a time-out, an owner that ended without
// releasing counts as a release, and, when named, shared by every process of
// the same user that opens the name.
//
// A named mutex lives in a small POSIX shared-memory object whose name is
// derived from the mutex name (see SharedName). The objects are left in place
// when the last handle closes: removing one while another process still holds
// it open would split that name into two mutexes.
#pragma once

#include <string>

class PlatformMutex
{
public:
    // An empty name makes a mutex of this process. Null on failure.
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
    // Removes the shared-memory object of a name; handles open on it keep
    // working. For clean-up by tests and tools.
    static bool RemoveSharedName(const std::wstring& name);
};
