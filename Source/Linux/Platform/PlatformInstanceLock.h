// Which instances of the program run for this user. Every instance holds a
// shared lock on its private temporary folder while it runs; an exclusive
// try on a fresh descriptor of the folder then tells whether some other
// instance holds one. Locking the folder itself, not a file in it, keeps the
// lock when the folder's contents are deleted.
#pragma once

class PlatformInstanceLock
{
public:
    // Takes this instance's shared lock (once); true when another instance
    // held the lock at that moment.
    static bool Acquire();
    // Whether another instance holds the lock now. An instance that has not
    // taken its own lock asks the same question.
    static bool IsHeldByAnother();
    // Gives this instance's lock up (tests).
    static void Release();
};
