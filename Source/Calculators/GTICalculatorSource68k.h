// The source of the calculators with a 68k processor (type 19): the TI-89,
// TI-92 and TI-92 Plus. It reads the calculator's directory (folders,
// lists, matrices, data tables, functions) into the catalogue and fetches a
// list or a data table by name. The calculators store numbers as tagged
// integers or 14-digit decimal reals, read backwards from a variable's end.
#pragma once

#include "GTICalculatorSourceMemory.h"

#include <functional>

class GTICalculatorSource68k : public GTICalculatorSourceMemory
{
public:
    static constexpr int kSourceType = 19;
    // The longest name a request carries.
    static constexpr std::size_t kLongestName = 17;

    explicit GTICalculatorSource68k(GStdObject* parent);
    ~GTICalculatorSource68k() override;

    const char* GetClassName() const override { return "GTICalculatorSource68k"; }
    // 525 a list, 527 a data table; the rest go to the base.
    int Message(int message, void* data) override;
    int UpdateCatalog(std::uint8_t flag) override;

    // Fetch the variable of the entry; -1 also when an element of it cannot
    // be read (what was read before it stays).
    int RequestList(STICatalogEntry entry, std::vector<double>& values) override;
    int RequestDataTable(STICatalogEntry entry, STIDataTableRecord& table);

    // The data of a request of the size: four zeros, the type, the name's
    // length and the name; the checksum when asked.
    static std::vector<unsigned char> BuildRequest(std::uint16_t size, std::uint8_t type,
                                                   const std::string* name, bool withChecksum);
    // Sets the entry's kind and its name (folder "\" name) from its
    // directory bytes; a folder entry becomes the current folder. True when
    // the entry is to be listed.
    static bool ParseDirectoryEntry(STICatalogEntry& entry, std::string& folder);
    // Append a variable's numbers or columns; false on an element that
    // cannot be read (another kind, too large, or not inside the packet).
    static bool DecodeList(const STIPacket& packet, std::vector<double>& values, bool firstPacket);
    static bool DecodeDataTable(const STIPacket& packet, STIDataTableRecord& table, bool firstPacket);
    // The real whose 9 bytes follow the first of the 10 given.
    static double DecodeNumber(const unsigned char* bytes);
    static std::string MakeColumnName(int number);

private:
    typedef bool (*Decoder)(const STIPacket& packet, void* into, bool firstPacket);
    int RequestVariable(const STICatalogEntry& entry, Decoder decoder, void* into);
    // The packets of the directory or of a variable: for each, clear to
    // send, read it, hand it on and acknowledge it, until the calculator ends
    // the transmission. A packet the handler refuses is traced with the
    // refusal and ends the exchange with -1.
    int ReceivePackets(const std::function<bool(const STIPacket&)>& handle, const wchar_t* readFailure,
                       const wchar_t* refusal, const char* function);
};
