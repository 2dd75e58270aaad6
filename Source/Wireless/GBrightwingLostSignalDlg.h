// The dialog shown when the wireless link of a sensor is lost (or the sensor
// is no longer paired after the computer woke): the collection stops, and
// the user takes the source offline, removes it, or tries to reconnect.
#pragma once

#include "GXPlatformDlg.h"

class ZIVASource;

class GBrightwingLostSignalDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2923,
        kTakeOfflineID = 1639,
        kRemoveID = 1640,
        kAttemptReconnectionID = 1641
    };
    // The family a reconnection makes a source of.
    static constexpr int kBrightwingSourceType = 41;

    GBrightwingLostSignalDlg() = default;
    ~GBrightwingLostSignalDlg() override = default;

    // Titles the dialog with the source and stops a running collection (the
    // source is borrowed).
    void Initialize(GXPlatformWindow* window, ZIVASource* source);
    // The source is disconnected and kept; the dialog ends with OK.
    void OnTakeOffline();
    // The source is destroyed; the dialog ends with OK.
    void OnRemove();
    // The source is disconnected, then the paired sensors are searched for
    // its sensor for as long as the user asks to try again; a sensor found
    // gets a new source and the dialog ends with OK. While the search runs
    // the three buttons are disabled and further presses are ignored, so one
    // sensor never gets two sources.
    void OnAttemptReconnection();
    bool IsReconnecting() const { return mReconnecting; }

    ZIVASource* GetSource() const { return mSource; }

private:
    void EnableButtons(bool enable);

    ZIVASource* mSource = nullptr;
    bool mReconnecting = false;
};
