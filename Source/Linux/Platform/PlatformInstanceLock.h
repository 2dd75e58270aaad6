// Which instances of the program run for this user. Every instance holds a
// shared lock on a file of the user's runtime folder, beside the socket by
// which a later instance asks the first one to come to the front, so that
// the question "is the program running?" and the raise request always
// reach the same instances. An exclusive try on a fresh descriptor tells
// whether some other instance holds one.
// Each instance also holds a shared lock on its private temporary folder
// (the folder itself, not a file in it, which keeps the lock when the
// folder's contents are deleted): the exit clean-up empties the folder only
// when no other instance that uses the same folder runs.
#pragma once

#include <string>

class PlatformInstanceLock
{
public:
    // Takes this instance's shared locks (once); true when another instance
    // of this runtime folder held its lock at that moment.
    static bool Acquire();
    // Whether another instance holds the lock of the temporary folder now.
    // An instance that has not taken its own lock asks the same question.
    static bool IsHeldByAnother();
    // Gives this instance's locks up (tests).
    static void Release();

    // The user's runtime folder, ending with "/": the instance lock and the
    // program's local sockets lie in it.
    static std::string GetRuntimeFolder();
};
