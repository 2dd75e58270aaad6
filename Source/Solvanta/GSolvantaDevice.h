// The device I/O of a Solvanta or Solvanta Mini unit. It carries no bytes
// itself: it holds the RKIO library's handles of one unit (the main one and,
// on a Solvanta, its file-and-digital, audio and function-generator child
// services), opens and closes them in the order the library requires, and
// turns the transport's locks into the library's per-handle locks, which
// stand in for the per-port device mutex of the byte transports. The source
// sends every command and reads every measurement through these handles.
//
// The library wants every child service opened on the thread that opened
// the unit; a child opened elsewhere is traced.
#pragma once

#include "GDeviceIO.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

class GSolvantaDevice : public GDeviceIO
{
public:
    static constexpr int kTypeCode = 62;
    // The library's device types.
    static constexpr int kSolvantaType = 5;
    static constexpr int kMiniType = 12;
    static constexpr int kFileServiceType = 8;
    static constexpr int kAudioServiceType = 9;
    static constexpr int kFunctionGeneratorType = 11;

    // The unit's library name is the port's Location.
    GSolvantaDevice(GStdObject* owner, const GPortRef* portRef);
    // Closes whatever is still open, also when the unit's lock cannot be had.
    ~GSolvantaDevice() override;

    const char* GetClassName() const override { return "GSolvantaDevice"; }

    // The library lock of the main handle; true when had within the time-out.
    bool Lock(int milliseconds) override;
    bool Unlock() override;
    // The locks of the child services; a child that is not open has the
    // handle 0, whose lock fails.
    virtual bool LockFTLDevice(int milliseconds);
    virtual bool UnlockFTLDevice();
    virtual bool LockAudioDevice(int milliseconds);
    virtual bool UnlockAudioDevice();
    virtual bool LockFuncGenDevice(int milliseconds);
    virtual bool UnlockFuncGenDevice();

    // The main handle (0 while the unit is not open) and the file-and-digital
    // child's.
    std::uint32_t GetRKIODeviceHandle() const { return mMainHandle.load(); }
    std::uint32_t GetRKIOFTLDeviceHandle() const { return mFTLHandle.load(); }
    // The audio and function-generator children: with open set, a child not
    // yet open is searched for and opened first (the unit must be open);
    // otherwise only what is open (0 when nothing is).
    std::uint32_t GetRKIOAudioDeviceHandle(bool open);
    std::uint32_t GetRKIOFuncGenDeviceHandle(bool open);
    // False once the unit was opened and then given up (the user left its
    // own collection running, or the library refused control): a failed
    // connection is then not worth retrying.
    bool IsRetryAllowed() const { return mRetryAllowed; }

    // The library names of the attached units: kind 0 the Solvanta units,
    // any other kind the Solvanta Mini units; kind 1 also makes them the
    // Mini names.
    static std::vector<std::wstring> GetDeviceNames(int kind);
    // The name stood among the Mini units at the last listing of kind 1.
    static bool IsMiniDeviceName(const std::wstring& name);

protected:
    // The library connection is made and ended by the two mutex operations.
    int OSOpen(const GPortRef* portRef) override;
    int OSClose() override;
    // Opens the unit (and a Solvanta's file-and-digital child) and takes its
    // lock; true when the main handle is open.
    bool CreateAndLockMutex() override;
    // Unlock, then every open handle closed: children first, the unit last.
    void UnlockAndDestroyMutex() override;

private:
    // The library names of the entries of the device type, in list order;
    // entries whose name cannot be read are passed over.
    static std::vector<std::string> ListDevices(int deviceType);
    // The first entry of the child type whose parent is this unit, opened;
    // 0 when there is none.
    std::uint32_t OpenChild(int deviceType);
    // A child asked for by a user of the unit.
    std::uint32_t OpenChildOnDemand(std::atomic<std::uint32_t>& handle, int deviceType, bool open);
    void CloseHandles();

    std::atomic<std::uint32_t> mMainHandle{0};
    std::atomic<std::uint32_t> mFTLHandle{0};
    std::atomic<std::uint32_t> mAudioHandle{0};
    std::atomic<std::uint32_t> mFuncGenHandle{0};
    bool mRetryAllowed = true;
    std::thread::id mCreatorThread;
};
