// The portable model of a device source's interface window: the floating
// window that shows the interface's channels with their sensors. It keeps
// only its source's ID and looks the source up whenever it needs it. One
// subclass per device family creates the family's dialog in OSInitialize
// (called from the subclass's constructor); the main-window model makes the
// window when the controller makes the source.
#pragma once

#include "GUtilityWindow.h"
#include "GXPlatformWindow.h"

#include <string>
#include <vector>

class ZIVASensor;
class ZIVASource;

class ZIVAInterface : public GUtilityWindow
{
public:
    // Type 31, showing the device source with the ID.
    ZIVAInterface(GStdObject* parent, int sourceID);
    ~ZIVAInterface() override;

    const char* GetClassName() const override { return "ZIVAInterface"; }

    int GetSourceID() const { return mSourceID; }
    // The source was renumbered while a document was read.
    void SetSourceID(int sourceID) { mSourceID = sourceID; }

    // 280 new readout values, 308 a collection starts (controls refreshed,
    // window disabled), 309 it stopped (refreshed, enabled), 336 toggles the
    // window, 337 sensors or calibrations changed; each answers 0. Other ids
    // go to the utility window.
    int Message(int message, void* data) override;

    // The sensors of the sensor map that the interface supports, for the
    // window's catalogue.
    virtual void BuildSensorCatalog();
    // Redraws the channel sites and the controls of a visible window.
    virtual void RefreshSensorSites();
    // Refreshes the live values a visible window shows.
    virtual void UpdateReadouts();
    virtual void ShowHelp();

    // Control ids of the family dialogs that this model reads and sets.
    static constexpr int kIdentifyButtonID = 2156;
    static constexpr int kFirmwareUpdateButtonID = 2782;

    // The window's title: the text of ZUZI_SENSOR_SETUP with its source
    // placeholder replaced by the source's description. The families call
    // it once their dialog exists.
    void UpdateTitle();
    // The firmware-update button shows only for a source that can update;
    // it is enabled only while nothing collects or updates, the source is
    // online and the firmware file available is newer than the device's.
    void UpdateFirmwareControls();
    // The Identify button: an online source that is not identifying already
    // signals itself and the controller starts its identify period (607);
    // the button keeps its enabled state.
    void OnIdentify();

    // The user dropped the catalogue sensor named idName on the channel: a
    // different sensor there is removed as the user would remove it, then
    // the named one is connected. False when the removal was declined or
    // the connection failed. A sensor that becomes the only input sensor
    // sets the collection up for itself alone.
    static bool DragSensorToChannel(int sourceID, int channel, const std::wstring& idName);

    // The channel's pop-up menu, built from the string table's entries
    // between ZUZI_SENSOR_MENU_START and ZUZI_LAST_SENSOR_MENU and ended by
    // the sensor's calibrations or units: three parallel lists (filled; all
    // must be given) and the position of the default entry (1 when none of
    // the usual defaults is offered).
    static void GetCalibrationMenuForChannel(int sourceID, int channel, std::vector<std::wstring>* items,
                                             std::vector<bool>* enabled, std::vector<bool>* ticked,
                                             int* defaultIndex);
    // Carries out the entry chosen from the items built for the channel.
    static void DoActionFromCalibrationMenu(int sourceID, int channel, const std::vector<std::wstring>& items,
                                            const std::wstring& chosen);
    // The photogate's distance or length: the user-parameter constant its
    // calculated columns use (made from a number in an equation when there
    // is none) is edited with its units, and the units of the columns that
    // use it follow.
    static void SetPhotogateDistance(ZIVASensor* sensor, ZIVASource* source);
    // With composed, the version line of the family's template (empty for
    // an offline source or a family without one); otherwise the source's
    // firmware-version text.
    std::wstring GetVersionInfo(bool composed);

protected:
    // The family's dialog, created hidden; its layout comes with each family.
    bool OSCreateInterfaceDialog();
    void OSDeleteInterfaceDialog();
    // The platform window as the dialog bridge names it; null while there is none.
    GXPlatformWindow* OSGetPlatformDialog() const;

private:
    int mSourceID;
};
