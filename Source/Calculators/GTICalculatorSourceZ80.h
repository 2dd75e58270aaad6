// The source of the calculators with a Z80 processor (type 18): the TI-73,
// TI-82, TI-83, TI-83 Plus and TI-84 Plus, TI-85 and TI-86. It reads the
// variable list into the catalogue and fetches real lists by name. A TI-82
// or TI-85 cannot be asked: the user sends lists from it, and the source
// keeps every list received until the source goes.
#pragma once

#include "GTICalculatorSourceMemory.h"

class GTICalculatorSourceZ80 : public GTICalculatorSourceMemory
{
public:
    static constexpr int kSourceType = 18;

    explicit GTICalculatorSourceZ80(GStdObject* parent);
    ~GTICalculatorSourceZ80() override;

    const char* GetClassName() const override { return "GTICalculatorSourceZ80"; }
    // 525 a list, 531 the lists received, 532 nothing; the rest go to the base.
    int Message(int message, void* data) override;
    int UpdateCatalog(std::uint8_t flag) override;

    // Fetches the list of the entry; its values are appended.
    int RequestList(STICatalogEntry entry, std::vector<double>& values) override;
    // Receives the lists a TI-82 or TI-85 sends on its own, appending them.
    int ReceiveVariables(std::vector<STIListRecord>& received);
    // Sets the entry's kind and name from its header bytes; true when it is
    // to be listed.
    bool ParseVariableHeader(STICatalogEntry& entry) const;
    // Appends the numbers of a list's data packet (those that fit in it).
    bool DecodeRealList(const STIPacket& packet, std::vector<double>& values) const;
    // A 9-byte real; a 10-byte real of the TI-85 and TI-86.
    static double DecodeReal(const unsigned char* bytes);
    static double DecodeReal10(const unsigned char* bytes);
    // The data of a request: the value (low byte first), the type, then the
    // header's bytes from its fourth on (zeros where it has none), 11 or 5
    // bytes in all, and the checksum when asked.
    static std::vector<unsigned char> BuildRequest11(std::uint16_t value, std::uint8_t type,
                                                     const std::vector<unsigned char>* header,
                                                     bool withChecksum);
    static std::vector<unsigned char> BuildRequest5(std::uint16_t value, std::uint8_t type,
                                                    const std::vector<unsigned char>* header,
                                                    bool withChecksum);

    const std::vector<STIListRecord>& GetReceivedLists() const { return mReceivedLists; }

private:
    bool IsTI86() const { return mMachineID == 0x86; }
    bool SendsOnItsOwn() const { return mMachineID == 0x82 || mMachineID == 0x85; }
    bool UsesTenByteReals() const { return mMachineID == 0x85 || mMachineID == 0x86; }

    std::vector<STIListRecord> mReceivedLists;
};
