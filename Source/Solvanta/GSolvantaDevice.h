// The device I/O of a Solvanta unit. It carries no bytes itself: it holds
// the handhelds' library handles of one unit (the main one and its file,
// audio and function-generator children), each with its lock. Until the
// library is wired in no child is open, so the children's locks fail.
#pragma once

#include "GDeviceIO.h"

#include <string>
#include <vector>

class GSolvantaDevice : public GDeviceIO
{
public:
    static constexpr int kTypeCode = 62;

    GSolvantaDevice(GStdObject* owner, const GPortRef* portRef);

    const char* GetClassName() const override { return "GSolvantaDevice"; }

    // The names of the units of the device type (5 Solvanta, 12 Solvanta
    // Mini) attached to USB. Listing the units comes with the handhelds'
    // library: none so far.
    static constexpr int kSolvantaDeviceType = 5;
    static constexpr int kSolvantaMiniDeviceType = 12;
    static std::vector<std::wstring> GetAvailableDevices(int deviceType);

    // The lock of the audio child; true when it was had within the time-out.
    virtual bool LockAudioDevice(int timeoutMs);
    virtual bool UnlockAudioDevice();
};
