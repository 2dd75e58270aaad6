// The worker of one interface's firmware update: the thread callbacks that
// the source's firmware thread runs, and the family's update itself in its
// subclass. The updater lives for one update only.
#pragma once

#include "CObject.h"

#include <cstdint>

class ZIVASource;

class GFirmwareUpdater : public CObject
{
public:
    explicit GFirmwareUpdater(ZIVASource* source) : mSource(source) {}
    ~GFirmwareUpdater() override = default;
    GFirmwareUpdater(const GFirmwareUpdater&) = delete;
    GFirmwareUpdater& operator=(const GFirmwareUpdater&) = delete;

    // Runs one whole update on the calling thread; the code (0 success) goes
    // through the pointer when given. True when the code is 0.
    bool UpdateFirmware(std::int32_t* result);
    // The family's work: 0 updated, 1 firmware failed, 2 Numerine failed.
    virtual int DoFirmwareUpdate() = 0;

    ZIVASource* GetSource() const { return mSource; }

    // The firmware thread's callbacks; the user data is the source.
    // One pass: the update, then message 312 to the source. Returns -1.
    static int gThreadMainFunction(void* source);
    // Takes the source's device for the worker: 1 when had, else 0.
    static int gLockThreadFunction(void* source);
    // Gives the device back. 1.
    static int gUnlockThreadFunction(void* source);

protected:
    ZIVASource* mSource;
};
