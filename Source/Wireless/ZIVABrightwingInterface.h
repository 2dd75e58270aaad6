// The interface window of the Brightwing wireless sensor (source type 41):
// the sensor's name, firmware version and battery state, one box per
// built-in sensor with its Configure button, Manage Memory and Identify.
// Ticking a box attaches the channel's sensor, unticking removes it. The
// model fills every control itself through the dialog bridge by their ids;
// while a collection runs every channel control, Manage Memory and Identify
// are disabled.
#pragma once

#include "ZIVAInterface.h"

class ZIVABrightwingSource;

class ZIVABrightwingInterface : public ZIVAInterface
{
public:
    enum : int
    {
        kTemplateID = 3023,
        kNameID = 2586,
        kVersionID = 2587,
        kBatteryID = 2578,
        kManageMemoryID = 2585,
        kHelpTopic = 143
    };
    // A channel's box, its Configure button and the ID name of its sensor.
    struct SChannelControls
    {
        int channel;
        int boxID;
        int configureID;
        const wchar_t* idName;
    };
    static constexpr int kChannelBoxCount = 5;
    static const SChannelControls kChannels[kChannelBoxCount];

    ZIVABrightwingInterface(GStdObject* parent, int sourceID);
    ~ZIVABrightwingInterface() override;

    const char* GetClassName() const override { return "ZIVABrightwingInterface"; }

    // 308 and 309 (a collection starts or stops) refresh the controls and
    // answer 0; other ids go to the interface base.
    int Message(int message, void* data) override;
    bool OSInitialize() override;
    // Shows the window, then fills it.
    void OSShow() override;
    // The model alone fills the window.
    void OSUpdateControls() override {}
    void ShowHelp() override;

    // Fills and enables every control from the source's state; nothing when
    // the source is not a Brightwing source.
    void RefreshControls();
    // A channel's box was clicked: its Configure button follows it and the
    // channel's sensor is attached (its smart-sensor memory read when the
    // source is online) or removed. Nothing during a collection.
    void OnChannelBox(int channel, int boxID, int configureID);
    // The logged runs for deletion only; needs a port and no collection.
    void OnManageMemory();

private:
    ZIVABrightwingSource* GetSource() const;
};
