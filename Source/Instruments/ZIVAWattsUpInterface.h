// The interface window of the Watts up? power meter (source type 46): the
// meter's description and one check box per channel (watts, volts, amps,
// volt-amps) with the name of the channel's sensor. Ticking a box tells the
// meter to report the channel and connects its sensor; unticking does the
// reverse, except for the last channel, which stays. A cost group (price,
// a second whole-number parameter and a currency) reads and writes the
// meter's user parameters where the window has its controls. The window
// reads and sets its controls through the dialog bridge by their ids; a
// control the window lacks is passed over.
#pragma once

#include "ZIVAInterface.h"
#include "ZIVAWattsUpSource.h"

#include <string>
#include <vector>

class ZIVAWattsUpInterface : public ZIVAInterface
{
public:
    enum : int
    {
        kFirstChannelBoxID = 2835,
        kBoxCount = 5,
        kCurrencyID = 2841,
        kDescriptionID = 2842,
        kPriceID = 2843,
        kApplyID = 2845,
        kSecondID = 2846,
        kHelpTopic = 151
    };
    // The most the meter keeps: a price of 65.5 (in thousandths) and a
    // second parameter of 5000.
    static constexpr unsigned kMaximumPrice = 65500;
    static constexpr unsigned kMaximumSecond = 5000;

    ZIVAWattsUpInterface(GStdObject* parent, int sourceID);
    ~ZIVAWattsUpInterface() override;

    const char* GetClassName() const override { return "ZIVAWattsUpInterface"; }

    // 308 and 309 (a collection starts or stops) bring the boxes up to date
    // first; every id then goes to the interface window.
    int Message(int message, void* data) override;
    bool OSInitialize() override;
    void OSShow() override;
    // The window is never disabled: all four follow the source.
    void Enable() override;
    void Disable() override;
    void RefreshSensorSites() override;
    void UpdateReadouts() override;
    void OSUpdateControls() override;
    void ShowHelp() override;
    virtual void DestroyWindowDialog();

    // --- The window's handlers ---
    // Box 0 to 4 was clicked.
    void OnChannelBox(int box);
    void OnCostSettingsEdited();
    void OnApplyCostSettings();
    // The channel list never scrolls.
    void OnScroll() {}

    // The description and the selection of the source.
    void RefreshFromSource();
    // Ticks, texts, enabling and showing of the five boxes.
    void UpdateChannelBoxes();
    // The cost controls' values when they are valid (outputs may be null);
    // false while a collection runs.
    bool ValidateCostSettings(unsigned* price, unsigned* second, int* currency);
    // The meter's user parameters (the defaults when it does not answer)
    // into the cost controls.
    void LoadCostSettings();

    const std::vector<std::wstring>& GetChannelNames() const { return mChannelNames; }
    WU_ChannelMap GetShownSelection() const { return mShownSelection; }

private:
    ZIVAWattsUpSource* GetSource() const;
    static bool IsCollecting();
    // One name per channel whose sensor the catalogue has.
    void RebuildChannelNames();

    std::vector<int> mChannelBoxIDs;
    WU_ChannelMap mShownSelection;
    std::vector<std::wstring> mChannelNames;
    int mScrollOffset = 0;
};
