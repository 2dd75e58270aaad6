// The source of the CBL 2 unit (type 20), and through its subclass of a
// stand-alone Tarvik (type 24), which answers the same numeric commands. The
// unit is driven with command lists and answers with lists: its status and
// channel answers give a catalogue of the live channels (time, four analog
// channels, two motion channels with velocity and acceleration) and, when
// asked, of the experiments it saved with their labels. A channel's points
// come in blocks of 500; a saved experiment is restored into columns.
//
// The five transport operations are virtual: the Tarvik subclass replaces
// the link packets with its text commands.
#pragma once

#include "GTICalculatorSource.h"

#include <cstddef>
#include <string>
#include <vector>

class GTICalculatorSourceCBL2 : public GTICalculatorSource
{
public:
    static constexpr int kSourceType = 20;
    // The channel numbers beside 1 to 4: time, events, the motion channels
    // and their velocity and acceleration.
    static constexpr int kTimeChannel = -1;
    static constexpr int kEventsChannel = -2;
    static constexpr int kSonic1 = 11;
    static constexpr int kSonic2 = 12;
    static constexpr int kVelocity1 = 111;
    static constexpr int kVelocity2 = 112;
    static constexpr int kAcceleration1 = 211;
    static constexpr int kAcceleration2 = 212;
    // The points of a channel come in blocks of this many.
    static constexpr int kBlockSize = 500;

    GTICalculatorSourceCBL2(int type, GStdObject* parent);
    ~GTICalculatorSourceCBL2() override;

    const char* GetClassName() const override { return "GTICalculatorSourceCBL2"; }
    // 525 a channel's list, 529 a saved experiment; the rest go to the base.
    int Message(int message, void* data) override;
    // The flag asks for the saved experiments too.
    int UpdateCatalog(std::uint8_t flag) override;

    // --- The transport of the command lists ---
    virtual int SendCBL2Command(const std::vector<double>& command);
    // Fills the values with the answer; a label, when asked for, comes from
    // a unit that answers it as text.
    virtual int GetCBL2Response(std::vector<double>& values, std::string* label = nullptr);
    // Called between a command and the reading of its answer.
    virtual int RequestCBL2Response();
    // A buffer of the length holding the template (zeros without one) and,
    // with the flag, the 16-bit byte sum of those bytes, low byte first.
    virtual std::vector<unsigned char> MakePacketData(std::size_t length, const unsigned char* bytes,
                                                      bool withChecksum);
    virtual int SendDataPacket(const std::vector<double>& command);

    // --- The unit's catalogue and data ---
    // Status: at least 14 values, value 3 the check value 8888.
    int RequestStatus(std::vector<double>& status);
    // Adds the channel when the unit has it (the time always); a motion
    // channel brings its velocity and acceleration.
    int AddChannelEntry(int channel);
    // The points of the entry's channel, block by block, appended.
    int GetChannelData(const STICatalogEntry& entry, std::vector<double>& values);
    std::string GetChannelName(int channel) const;
    // 0 for the events' name and for a name of no channel.
    int GetChannelFromName(const std::string& name) const;
    // 0 when the count was asked; it stays 0 when it could not be read.
    int GetNumberOfExperiments(int& count);
    // Adds an entry for each of the saved experiments 1 to count.
    int ReadSavedExperiments(int count);
    int RestoreExperiment(const STICatalogEntry& entry, STIExperimentRecord& record);
    int ReadExperimentSetup(const STICatalogEntry& entry, STIExperimentRecord& record);
    int RestoreFromStoredLists(STIExperimentRecord& record);
    int RestoreFromDataBuffer(STIExperimentRecord& record);

    int GetPointCount() const { return mPointCount; }
    bool UsesNewerMotionNaming() const { return mNewerMotionNaming; }

protected:
    // The command list's data goes through SendDataPacket.
    int SendCBLData(const std::vector<double>& values) override;
    // A command and its answer.
    int Exchange(const std::vector<double>& command, std::vector<double>& answer,
                 std::string* label = nullptr);

    bool mNewerMotionNaming = false;
    int mPointCount = 0;
};
