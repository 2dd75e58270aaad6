// A calculator variable's data packet as the link brings it (any bytes may
// come from a damaged cable or a calculator of another make): the Z80 list
// decoder, the 68k list decoder and the 68k data-table decoder read it
// without a read outside the packet. A Z80 list holds no more numbers than
// its count and the packet carry; a data table's names, titles and columns
// always stay one length, and its names are those of their positions or
// columns. Input: a first byte of flags (bit 0 the first packet of a
// transfer, bit 1 the ten-byte reals of a TI-85), then the packet's data.
#include "FuzzSupport.h"
#include "GTICalculatorSource68k.h"
#include "GTICalculatorSourceZ80.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > 65536)
        return 0;
    const bool first = (data[0] & 1) != 0;
    const bool tenBytes = (data[0] & 2) != 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    // Exactly the packet's bytes on the heap, so that a read past them is
    // a finding.
    STIPacket packet;
    packet.command = 0x15;
    packet.data.assign(data + 1, data + size);
    packet.length = static_cast<std::uint16_t>(packet.data.size());

    GTICalculatorSourceZ80 z80(nullptr);
    z80.SetMachineID(tenBytes ? 0x85 : 0x83);
    std::vector<double> values;
    FUZZ_CHECK(z80.DecodeRealList(packet, values), "a Z80 list refused\ninput: " + Fuzz::Show(input));
    const std::size_t count = packet.data.size() >= 2 ? (packet.data[0] | (packet.data[1] << 8)) : 0;
    const std::size_t fit = packet.data.size() >= 2 ? (packet.data.size() - 2) / (tenBytes ? 10 : 9) : 0;
    FUZZ_CHECK(values.size() <= count && values.size() <= fit,
               "a Z80 list beyond its count or packet\ninput: " + Fuzz::Show(input));

    values.clear();
    GTICalculatorSource68k::DecodeList(packet, values, first);
    FUZZ_CHECK(values.size() <= packet.data.size(), "more numbers than bytes\ninput: " + Fuzz::Show(input));

    STIDataTableRecord table;
    GTICalculatorSource68k::DecodeDataTable(packet, table, first);
    FUZZ_CHECK(table.columnNames.size() == table.columnValues.size() &&
                   table.columnTitles.size() == table.columnValues.size(),
               "a data table's lists of different lengths\ninput: " + Fuzz::Show(input));
    for (std::size_t i = 0; i < table.columnNames.size(); ++i)
        FUZZ_CHECK(table.columnNames[i].size() > 1 && table.columnNames[i][0] == 'c',
                   "a column name not of a column number\ninput: " + Fuzz::Show(input));
    return 0;
}
