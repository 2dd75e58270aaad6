// The import from a calculator, a CBL unit or a stand-alone Tarvik into the
// data world: the port list, finding the calculator, its catalogue and the
// rows the import dialog shows of it, and the import itself, which turns
// every chosen item into columns of one new data set. The calculator source
// is reached only by its object ID; one ID, shared with the dialog, names the
// current one (0 when there is none). Main thread only.
#pragma once

#include "GPortKind.h"
#include "GTICalculatorSource.h"

#include <cstdint>
#include <string>
#include <vector>

// What the import and its dialog share: the port and link chosen, the
// calculator found and the items chosen (in the catalogue's lists; its
// source ID names the source to import from).
struct SGTIImportSettings
{
    // Port types.
    enum
    {
        kPortByName = GPortKind::kNamedPort,
        kPortDirectUSB = GPortRef::kUSB
    };
    // Link types, as the preferences store them.
    enum
    {
        kGraySerialCable = 0,
        kBlackLinkCable = 1,
        kGraphLinkUSB = 2,
        kTarvikSerial = 3,
        kTarvikUSB = 4,
        kDirectUSB = 5
    };
    // The calculator's machine id; 0 while unknown.
    std::uint8_t model = 0;
    int portType = kPortByName;
    std::wstring portName;
    int linkType = kGraySerialCable;
    bool scanForExperiments = false;
    STICatalogLists catalog;
};

// The rows of the dialog's catalogue list: the items with their section
// headings, the number of item rows of each section, and the folder cut from
// every name of a section (ending in a backslash, or empty).
struct STICatalogRows
{
    std::vector<std::string> items;
    int listCount = 0;
    int dataTableCount = 0;
    int experimentCount = 0;
    std::string listFolder;
    std::string dataTableFolder;
    std::string experimentFolder;
};

class GTIImport
{
public:
    // Machine ids the import treats apart.
    static constexpr std::uint8_t kCBL2 = 0x42;
    static constexpr std::uint8_t kTI82 = 0x82;
    static constexpr std::uint8_t kTI85 = 0x85;
    // Objects of the import.
    enum
    {
        kSourceServerID = 13,
        kControllerID = 4
    };

    // One import: the dialog, the transfer, one new data set. 0 when a data
    // set was made, -1 otherwise (also when cancelled).
    static int Import(bool fromTarvik);
    // The usable ports: free serial ports, then (Tarvik) its USB interfaces
    // or (calculator) the USB link cable and direct-USB entries. With link
    // types, one per name is appended: 0 a serial entry, else a USB one.
    static std::vector<std::wstring> GetPortList(bool forTarvik, std::vector<int>* linkTypes = nullptr);
    // Drops the current source, then finds the calculator of the settings'
    // port and makes its source current. True when a source with an open
    // link was made; the settings' model is then the one found.
    static bool ScanForCalculator(SGTIImportSettings* settings);
    // Refreshes and reads the current source's catalogue.
    static bool RequestCatalog(STICatalogLists* catalog, bool scanForExperiments);
    static STICatalogRows BuildCatalogList(std::vector<std::string> lists, std::vector<std::string> dataTables,
                                           std::vector<std::string> experiments);
    // Whether a calculator is plugged into a USB port of its own.
    static bool IsUSBCalculatorPresent();

    // The current calculator source's object ID (0 none).
    static int GetCurrentSourceID();
    static void SetCurrentSourceID(int id);
    // Deletes the current source through the source server, when there is
    // one, and clears the ID.
    static void DeleteCurrentSource();
    // The name a data set from the current source should bear, or the
    // model's name when the source has none.
    static std::wstring GetCalculatorName(std::uint8_t model);

    // Cuts the folder that every name shares (up to and including the last
    // backslash) from the names and answers it; empty when they share none.
    static std::string SplitCommonFolder(std::vector<std::string>& names);
    // Whether a comes before b in list-number order (L names first, by
    // their number; the others by text).
    static bool ListNumberLess(const std::string& a, const std::string& b);
    // The list number of a name that begins with "L" or "l".
    static int ListNumber(const std::string& name);
};
