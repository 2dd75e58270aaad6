// The device source of the Solvanta Mini (type code 44): the family's unit
// with a status LED the program sets, an Identify that flashes it, three
// analog connectors and a four-part DAQ version.
#pragma once

#include "ZIVASolvantaBaseSource.h"

class ZIVASolvantaMiniSource : public ZIVASolvantaBaseSource
{
public:
    static constexpr int kTypeCode = 44;
    // The LED's colours: 1 is a connected unit's; 0 and 1 alternate while
    // identifying.
    static constexpr int kIdentifyCycles = 25;
    static constexpr unsigned kIdentifyPauseMs = 60;

    explicit ZIVASolvantaMiniSource(GStdObject* parent);
    ~ZIVASolvantaMiniSource() override;

    const char* GetClassName() const override { return "ZIVASolvantaMiniSource"; }

    // Block 170 around the common device-source fields; reading back is the
    // family's.
    void WriteToXDUDStream(std::wostream& stream) override;
    // The family's open, then the connected colour.
    void OpenDevice(const GPortRef* portRef) override;
    // Flashes the LED for about three seconds with the live readouts
    // stopped, then leaves it in the connected colour.
    void Identify() override;
    bool CanIdentify() override { return true; }
    std::wstring GetBatteryStatusText() override { return L"Good!"; }
    int GetNumAnalogChannels() override { return 3; }
    // Every Mini is accepted; its firmware text is the DAQ version read at
    // the connection, in four parts.
    bool CheckVersionInNeedOfUpdate() override;
    bool HasFourPartDAQVersion() override { return true; }

    // Command 29 with the colour's three bytes; false without an open
    // GSolvantaDevice or when the unit does not answer. Colours 0 to 3.
    bool SetLEDColor(int colour);
};
