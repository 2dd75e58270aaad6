// The worker of one interface's firmware update: the thread callbacks that
// the source's firmware thread runs, and the family's update itself in its
// subclass. The updater lives for one update only. It reports only through
// the controller's status list and queued messages.
#pragma once

#include "CObject.h"

#include <cstdint>
#include <string>

class ZIVASource;

class GFirmwareUpdater : public CObject
{
public:
    explicit GFirmwareUpdater(ZIVASource* source) : mSource(source) {}
    ~GFirmwareUpdater() override = default;
    GFirmwareUpdater(const GFirmwareUpdater&) = delete;
    GFirmwareUpdater& operator=(const GFirmwareUpdater&) = delete;

    // Runs one whole update on the calling thread; the code (0 success) goes
    // through the pointer when given. True when the code is 0. The entry's
    // state and final text follow the code.
    bool UpdateFirmware(std::int32_t* result);
    // The family's work: 0 updated, 1 file or firmware failed, 2 Numerine
    // failed.
    virtual int DoFirmwareUpdate() = 0;

    ZIVASource* GetSource() const { return mSource; }

    // The firmware thread's callbacks; the user data is the source.
    // One pass: the update, 312 to the source, 267 to the controller after
    // a failure, delivery on again. Returns -1.
    static int gThreadMainFunction(void* source);
    // Takes the source's device for the worker. When it cannot, it ends the
    // update as a failed one and the other two callbacks do nothing. 1.
    static int gLockThreadFunction(void* source);
    // Gives the device back. 1.
    static int gUnlockThreadFunction(void* source);

    // "<n> bytes remaining" as the updaters show it.
    static std::wstring MakeProgressText(unsigned bytesRemaining);

protected:
    // The source's entry in the controller's status list; values that meet
    // a held entry are dropped. Virtual so that a run's reports can be
    // followed one by one.
    virtual void SetStatusText(const std::wstring& text) const;
    virtual void SetInfoText(const std::wstring& text) const;
    virtual void SetTotal(int total) const;
    virtual void SetProgress(int progress) const;
    void SetState(int state) const;

    ZIVASource* mSource;
};
