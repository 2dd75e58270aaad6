// The sensor confirmation: the sensors an experiment expects that were not
// detected, each with a sensor that may stand in for it and a free channel
// of a connected interface to connect it to. While it shows, the sensors
// are identified again every second: a sensor plugged in drops its row, and
// the dialog closes by itself once no undetected sensor is left.
//
// The controller builds it on its stack; the constructor does the whole job
// (rows, whether to show, the modal run) and leaves the resolved list in
// the caller's and the answer in AllResolved. The sensor-match record is
// the conflict record here: document source and channel are the file's,
// online source and channel where the sensor is (or goes), status 0
// matched, 1 undetected, 2 detected but not in the file; the representative
// name is the suggested stand-in, and a record whose own position holds a
// set-up sensor has its channel taken.
#pragma once

#include "GQZTTimer.h"
#include "GQZTTimerMessageObj.h"
#include "GXPlatformDlg.h"
#include "SSensorMatch.h"

#include <string>
#include <utility>
#include <vector>

class ZIVABrain;
class CWinSensorConflictDlg;

struct SConflictRow
{
    SSensorMatch conflict;
    // The sensor popup: long names and their ID names, and the default.
    std::vector<std::wstring> sensorNames;
    std::vector<std::wstring> sensorIDNames;
    std::wstring selectedSensorName;
    // The interface-and-channel popup: texts and (source ID, channel); a
    // separator is (0, -1).
    std::vector<std::wstring> channelTexts;
    std::vector<std::pair<int, int>> channelValues;
    int selectedChannel = -1;
    // The file gave the sensor an interface.
    bool assignable = false;
    // A fresh identification no longer has the row.
    bool stale = false;
    bool connected = false;
    std::wstring connectedIDName;
    int connectedSourceID = 0;
    int connectedChannel = -1;
};

class GSensorConflictDialog : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 3019,
        kConnectID = 2198,
        kActiveSensorsID = 2199,
        kInfoID = 2200,
        kChannelPopupID = 2201,
        kUndetectedListID = 2202,
        kScanID = 2203,
        kSensorPopupID = 2204,
        kContinueID = 2569,
        kScanInfoID = 2722,
        kHelpTopic = 100,
        kTimerInterval = 1000,
        kWirelessSensorType = 41
    };

    // Runs the whole dialog over the controller's list (see above).
    GSensorConflictDialog(ZIVABrain* controller, std::vector<SSensorMatch>& conflicts);
    ~GSensorConflictDialog() override;
    GSensorConflictDialog(const GSensorConflictDialog&) = delete;
    GSensorConflictDialog& operator=(const GSensorConflictDialog&) = delete;

    // Every undetected sensor was resolved.
    bool AllResolved() const { return mAllResolved; }

    // From the window as it opens: the texts, then the lists.
    void Initialize();
    void OnUndetectedSensors();
    void OnInterfaceAndChannel();
    void OnSensorType();
    void OnConnect();
    void OnScanForWirelessSensors();
    void OnHelp() override;
    // Identifies the sensors again (each second while the dialog runs).
    void OnTimer() override;

    const std::vector<SConflictRow>& GetRows() const { return mRows; }
    int GetTimerID() const { return mTimer.GetTimerID(); }
    bool IsTimerRunning() const { return mTimer.GetState() == GQZTTimer::kRunning; }

private:
    void GetSensorPopup(SConflictRow& row) const;
    static std::wstring GetSensorIDNameFromMenu(const SConflictRow& row);
    int GetChannelPopup(SConflictRow& row, const std::wstring& sensorIDName) const;
    void AcceptUserChanges();
    bool TryAutomaticAssignment();
    void AddConflictRow(const SSensorMatch& conflict);
    void UpdateLists();
    // The row of the n-th undetected, unconnected row; -1 when none.
    int GetRowIndexFromListIndex(int listIndex) const;
    bool AllUndetectedSensorsConnected() const;
    void ApplyConnectionsAndClose();
    // The selected undetected sensor's row, -1 when none.
    int SelectedRow() const;

    // The platform half: the window is made, run, ended and deleted there.
    void OSInitialize();
    bool OSRunDialog();
    void OSCloseDialog();
    void OSDestroy();

    ZIVABrain* mController;
    std::vector<int> mOnlineSourceIDs;
    std::vector<SSensorMatch>& mConflicts;
    bool mAllResolved = false;
    bool mControlsReady = false;
    // Set once the dialog ends itself: a tick after it changes nothing.
    bool mClosing = false;
    std::vector<SConflictRow> mRows;
    GQZTTimerMessageObj mTimerReceiver;
    GQZTTimer mTimer;
    CWinSensorConflictDlg* mWindow = nullptr;
};
