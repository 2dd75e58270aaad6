// The portable model of a device source's interface window: the floating
// window that shows the interface's channels with their sensors. It keeps
// only its source's ID and looks the source up whenever it needs it. One
// subclass per device family creates the family's dialog in OSInitialize
// (called from the subclass's constructor); the main-window model makes the
// window when the controller makes the source.
#pragma once

#include "GUtilityWindow.h"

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

protected:
    // The family's dialog, created hidden; its layout comes with each family.
    bool OSCreateInterfaceDialog();
    void OSDeleteInterfaceDialog();

private:
    int mSourceID;
};
