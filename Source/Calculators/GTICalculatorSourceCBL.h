// The source of the CBL unit (type 21). The unit is driven with numeric
// command lists and answers with lists: a status request tells which
// channels of its last collection hold data, a channel request returns one
// channel's values. The time and every channel with data are catalogued as
// lists, fetched anew on every request.
#pragma once

#include "GTICalculatorSource.h"

#include <string>
#include <vector>

class GTICalculatorSourceCBL : public GTICalculatorSource
{
public:
    static constexpr int kSourceType = 21;
    // The channel numbers of the time and the motion detector.
    static constexpr int kTimeChannel = -1;
    static constexpr int kSonicChannel = 11;

    explicit GTICalculatorSourceCBL(GStdObject* parent);
    ~GTICalculatorSourceCBL() override;

    const char* GetClassName() const override { return "GTICalculatorSourceCBL"; }
    // 525 a channel's list; the rest go to the base.
    int Message(int message, void* data) override;
    int UpdateCatalog(std::uint8_t flag) override;

    // Sends the command {7} and reads the answer list into the values.
    int GetStatus(std::vector<double>& values);
    // Sends a command list: -1 for an empty list or a value that does not
    // fit its field.
    int SendCommand(const std::vector<double>& values);
    // Asks for and reads the answer list, appending its values.
    int ReadList(std::vector<double>& values);
    // Fetches the channel the entry names; -1 for a channel the unit does
    // not send.
    int RequestChannel(const STICatalogEntry& entry, std::vector<double>& values);
    void AddChannelEntry(int channel);
    static std::string GetChannelName(int channel);
    // 0 for a name of no channel.
    static int GetChannelFromName(const std::string& name);
    static std::string FormatValue(int value) { return FormatCBLValue(value); }
    static bool ParseList(const STIPacket& packet, std::vector<double>& values)
    {
        return ParseCBLList(packet, values);
    }
};
