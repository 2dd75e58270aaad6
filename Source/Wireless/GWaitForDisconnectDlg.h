// "Please Disconnect": asks the user to disconnect a device and closes by
// itself (with OK) as soon as the device stops answering, which it tests
// every 300 ms; Cancel gives up.
#pragma once

#include "GQZTTimer.h"
#include "GQZTTimerMessageObj.h"
#include "GXPlatformDlg.h"

#include <string>

class ZIVASource;

class GWaitForDisconnectDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 3072,
        kMessageID = 2833,
        kPollMs = 300
    };

    GWaitForDisconnectDlg();
    ~GWaitForDisconnectDlg() override;

    // The text with the source's description for its placeholder, then the
    // polling starts (the source is borrowed).
    void Initialize(GXPlatformWindow* window, ZIVASource* source, const std::wstring& text);
    // A device that no longer answers ends the dialog with OK.
    void OnTimer() override;
    bool OnOK() override { return true; }

    GQZTTimer& GetTimer() { return mTimer; }

private:
    ZIVASource* mSource = nullptr;
    GQZTTimerMessageObj mTimerTarget;
    GQZTTimer mTimer;
};
