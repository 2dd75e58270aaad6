// What the sources of the calculators whose memory is read by name (the Z80
// and the 68k families) share: the check that the calculator still answers
// before its memory is listed, the request that opens an exchange, a list
// fetched by its catalogue name, and the answers to the capability
// questions.
#pragma once

#include "GTICalculatorSource.h"

#include <ostream>

class GTICalculatorSourceMemory : public GTICalculatorSource
{
public:
    GTICalculatorSourceMemory(int type, GStdObject* parent);
    ~GTICalculatorSourceMemory() override;

    const char* GetClassName() const override { return "GTICalculatorSourceMemory"; }
    int Capability1(int value) override { return value ? 0 : -1; }
    int Capability2(int value) override { return value ? 0 : -1; }
    int Capability3(int value) override { return value ? 0 : -1; }
    int Capability4(int value) override { return value ? 0 : -1; }
    int Capability5(int value) override { return value ? 0 : -1; }
    int Capability6(int value) override { return value ? 0 : -1; }
    int Capability7(int value) override { return value ? 0 : -1; }
    int Capability8(int value) override { return value ? 0 : -1; }

    // Fetches the list of the entry; its values are appended.
    virtual int RequestList(STICatalogEntry entry, std::vector<double>& values) = 0;
    // Fetches the first catalogue entry as a list and writes its values: a
    // diagnostic aid.
    int DumpFirstList(std::ostream& stream);

protected:
    // Fetches the catalogue's list of the record's name into its values; 0
    // and nothing asked when the catalogue has no such list.
    int RequestCatalogList(STIListRecord& record);
    // Whether the calculator of this source still answers on the transport
    // (input cleared after); -1 when none does. The function names the caller.
    int CheckCalculatorAnswers(const char* function);
    // Sends a request of the data and waits for its acknowledgement.
    int SendRequest(std::uint16_t length, std::vector<unsigned char> data, const char* function);
    // Reads a packet; a failure is traced with the text.
    int ReadPacketTraced(STIPacket& packet, const wchar_t* failure, const char* function);
};
