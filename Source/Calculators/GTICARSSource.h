// The source of a calculator on its own USB port (type 22). Its transport is
// the USB link on the calculator's port; every query, directory listing and
// transfer is a conversation of its own (GTICARS). The catalogue holds the
// lists and data tables of the calculator's directory, and catalogue entry n
// describes directory entry n.
#pragma once

#include "GMessageIds.h"
#include "GTICARSPacket.h"
#include "GTICalculatorSource.h"
#include "GTIQueryObject.h"

#include <string>
#include <vector>

class GTICARSSource : public GTICalculatorSource
{
public:
    static constexpr int kSourceType = 22;
    // The name the import gives the data set (a std::wstring): the
    // catalogue's name under the one the class has long answered to.
    static constexpr int kMessageGetName = Msg::kGetCalculatorName;

    explicit GTICARSSource(GStdObject* parent);
    ~GTICARSSource() override;

    const char* GetClassName() const override { return "GTICARSSource"; }
    // 525 a list, 527 a data table, 535 the calculator's name; then the base.
    int Message(int message, void* data) override;
    // Makes the transport and asks the calculator who it is; its machine id
    // goes into the port reference. -1 when it does not answer.
    int InitDevice(const GPortRef* portRef) override;
    // Lists the calculator's variables; its error code leaves the catalogue
    // as it was.
    int UpdateCatalog(std::uint8_t flag) override;
    int Capability1(int) override { return 0; }
    int Capability2(int) override { return 0; }
    int Capability3(int) override { return 0; }
    int Capability4(int) override { return 0; }
    int Capability5(int) override { return 0; }
    int Capability6(int) override { return 0; }
    int Capability7(int) override { return 0; }
    int Capability8(int) override { return 0; }

    // Fetches and decodes the variable: 0, the transfer's error, or -1 when
    // a Z80 list cannot be read whole.
    int GetCalcList(const STICARSDirectoryEntry& entry, std::vector<double>& values);
    int GetCalcDataTable(const STICARSDirectoryEntry& entry, STIDataTableRecord& table);

    const std::vector<STICARSDirectoryEntry>& GetDirectoryEntries() const { return mDirectoryEntries; }
    const GTIQueryObject& GetQuery() const { return mQuery; }

private:
    // The directory entry of the first catalogue entry of the kind and name;
    // null when there is none.
    const STICARSDirectoryEntry* FindEntry(int kind, const std::string& name) const;

    std::vector<STICARSDirectoryEntry> mDirectoryEntries;
    GTIQueryObject mQuery;
};
