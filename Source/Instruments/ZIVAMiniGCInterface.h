// The interface window of the mini gas chromatograph (source type 34): no
// sensor sites, only a set-up message, the version line, the instrument's
// picture and Help. It stays usable while a collection runs (enabling and
// disabling do nothing).
#pragma once

#include "ZIVAInterface.h"

class ZIVAMiniGCInterface : public ZIVAInterface
{
public:
    static constexpr int kHelpTopic = 149;
    static constexpr int kSetupMessageID = 2333;
    static constexpr int kVersionID = 2334;

    ZIVAMiniGCInterface(GStdObject* parent, int sourceID);
    ~ZIVAMiniGCInterface() override;

    const char* GetClassName() const override { return "ZIVAMiniGCInterface"; }

    // Makes the window, hidden, and gives it its title.
    bool OSInitialize() override;
    // Shows the window and refreshes its texts.
    void OSShow() override;
    void Enable() override {}
    void Disable() override {}
    void OSUpdateControls() override { UpdateControls(); }
    void ShowHelp() override;

    // The set-up message, the version line and the title; the source must
    // exist.
    void UpdateControls();
};
