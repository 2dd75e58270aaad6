// Making written bytes durable: a file's contents and a folder's entries
// reach the disk before the program relies on them, for example before the
// original of a moved file is removed. Tests install a layer of their own to
// watch the syncs or to make one fail.
#pragma once

class PlatformFileSync
{
public:
    PlatformFileSync() = default;
    virtual ~PlatformFileSync() = default;
    PlatformFileSync(const PlatformFileSync&) = delete;
    PlatformFileSync& operator=(const PlatformFileSync&) = delete;

    // Writes the open file's (or folder's) data to the disk: 0, or the
    // system error.
    virtual int Sync(int descriptor);

    // The layer in use; Install(nullptr) brings the system's back. The
    // installed layer stays the caller's; the one it replaces is returned.
    static PlatformFileSync& Get();
    static PlatformFileSync* Install(PlatformFileSync* sync);
};
