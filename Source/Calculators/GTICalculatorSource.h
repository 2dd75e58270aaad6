// The base of the sources that read a calculator, a CBL unit or a stand-alone
// Tarvik through a link (types 18 to 22): the classic link packets (a 4-byte
// header of machine id, command and little-endian length, then the data and
// its 16-bit byte sum when there is data), the transport of each link kind,
// finding the calculator on a port, and the catalogue of what the calculator
// holds. The import asks for the catalogue and the variables by message.
//
// Every exchange blocks its caller; each read is bounded by the transport's
// read time-out, so a calculator that falls silent ends an exchange with -1
// (and a trace), never a hang.
#pragma once

#include "GDeviceIOSource.h"
#include "GMessageIds.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

class GDeviceIO;
class GPortRef;

// The header of one link packet.
struct STIPacketHeader
{
    std::uint8_t machineID = 0;
    std::uint8_t command = 0;
    std::uint16_t length = 0;
};

// One link packet. To be sent, the buffer holds the data followed by its two
// checksum bytes (the sender does not compute them); a packet without a
// buffer goes as its header alone. Read, the buffer holds at least the
// length's bytes of data.
struct STIPacket
{
    std::uint8_t machineID = 0;
    std::uint8_t command = 0;
    std::uint16_t length = 0;
    std::vector<unsigned char> data;

    // The data bytes that are really there: the length, or the buffer when
    // it is shorter.
    std::size_t DataSize() const { return std::min<std::size_t>(length, data.size()); }
};

// One variable the calculator reported.
struct STICatalogEntry
{
    enum
    {
        kNotImportable = 0,
        kList = 2,
        kMatrix = 3,
        kDataTable = 4,
        kFunction = 5,
        kExperiment = 6,
        kListLike = 7
    };
    int kind = kNotImportable;
    std::string name;
    // The bytes that described the variable, kept to ask for it later.
    std::vector<unsigned char> header;
};

// Message 523: the names of the catalogue by kind, and the source's ID.
struct STICatalogLists
{
    std::vector<std::string> lists;
    std::vector<std::string> matrices;
    std::vector<std::string> dataTables;
    std::vector<std::string> functions;
    std::vector<std::string> experiments;
    int sourceID = 0;
};

// Message 525: the list wanted and, filled by the source, its values.
struct STIListRecord
{
    std::string name;
    std::string second;
    std::vector<double> values;
};

// Message 527: the data table wanted and, filled by the source, its columns:
// three lists of one length.
struct STIDataTableRecord
{
    std::string name;
    std::vector<std::string> columnNames;
    std::vector<std::string> columnTitles;
    std::vector<std::vector<double>> columnValues;
};

// Message 529: the saved experiment wanted and, filled by the source, its
// columns.
struct STIExperimentRecord
{
    std::string name;
    // The CBL 2 source's working data: the channels the experiment holds,
    // whether each was stored as a list of its own, and the first of those
    // lists.
    std::vector<double> channels;
    bool perChannelLists = true;
    int firstList = 0;
    // One column per channel read, with its name and values.
    std::vector<STIListRecord> columns;
};

// Message 531: how many lists arrived (0 none) and the names of all received
// so far.
struct STIReceivedNames
{
    int received = 0;
    std::vector<std::string> names;
};

class GTICalculatorSource : public GDeviceIOSource
{
public:
    // The link commands.
    enum
    {
        kVariableHeader = 0x06,
        kClearToSend = 0x09,
        kData = 0x15,
        kAcknowledge = 0x56,
        kCheck = 0x5A,
        kReadyCheck = 0x68,
        kScreenRequest = 0x6D,
        kContinue = 0x78,
        kEndOfTransmission = 0x92,
        kRequest = 0xA2
    };
    // Messages of the import: the catalogue's names under the ones the class
    // has long answered to.
    static constexpr int kMessageUpdateCatalog = Msg::kUpdateCalculatorCatalog;
    static constexpr int kMessageGetCatalogLists = Msg::kGetCalculatorCatalog;
    static constexpr int kMessageGetList = Msg::kGetCalculatorList;
    static constexpr int kMessageGetDataTable = Msg::kGetCalculatorDataTable;
    static constexpr int kMessageRestoreExperiment = Msg::kRestoreCalculatorExperiment;
    // The machine id of a stand-alone Tarvik (no link exchange), and the one
    // that stands for any calculator that answers while detecting.
    static constexpr std::uint8_t kStandAloneTarvik = 0xFE;
    static constexpr std::uint8_t kAnyCalculator = 0xFF;
    // The CBL units take their link packets with fixed machine-id bytes:
    // the computer's, and the unit's on what it answers.
    static constexpr std::uint8_t kCBLHostID = 0x89;
    static constexpr std::uint8_t kCBLUnitID = 0x19;
    // A number of a CBL command list or answer list: 13 characters.
    static constexpr std::size_t kCBLValueSize = 13;
    // The pause before each group of data bytes sent, and the group's size.
    static constexpr unsigned kPacingMs = 50;
    static constexpr int kPacingGroup = 4;

    GTICalculatorSource(int type, GStdObject* parent);
    // Deletes the transport (which closes it), then the catalogue.
    ~GTICalculatorSource() override;

    const char* GetClassName() const override { return "GTICalculatorSource"; }
    // 522 and 523; the rest go to the data source.
    int Message(int message, void* data) override;
    // Makes, opens and sets up the transport of the port's link kind and
    // finds the calculator of the port's machine id on it; the machine id
    // found goes back into the port reference. -1 when the transport cannot
    // be opened or no calculator answers.
    int InitDevice(const GPortRef* portRef) override;

    // A calculator source is a device source that makes no columns itself.
    bool IsCollectingSource() override { return true; }
    bool IsDeviceIOSource() override { return true; }
    bool StopGeneratingData() override { return false; }
    bool UserConfigure(void*) override { return false; }
    bool UserGenerateData(void*) override { return false; }

    // Asks the calculator what it holds and rebuilds the catalogue. -1 here.
    virtual int UpdateCatalog(std::uint8_t flag);
    // Eight yes (0) or no (-1) questions about what the calculator's source
    // can do; nothing asks them yet. -1 here.
    virtual int Capability1(int value);
    virtual int Capability2(int value);
    virtual int Capability3(int value);
    virtual int Capability4(int value);
    virtual int Capability5(int value);
    virtual int Capability6(int value);
    virtual int Capability7(int value);
    virtual int Capability8(int value);

    // --- The link, usable before any source exists ---
    // The transport of the port's link kind, the owner as its parent; null
    // for an unknown kind.
    static GDeviceIO* CreateDevice(const GPortRef* portRef, GStdObject* owner);
    // Read time-out 2000 ms; a serial port gets 9600 baud, 8N1; input
    // cleared. -1 without an open transport.
    static int ConfigurePort(GDeviceIO* device);
    // Whether a calculator of the machine id answers on the port (through the
    // transport given, or a transport made for the scan); a machine id of
    // 0x00 or 0xFF becomes the one that answered.
    static int ScanPortForCalculator(const GPortRef* portRef, std::uint8_t* machineID, GDeviceIO* device);
    // Tries the machine id, then the usual ones in turn; the machine id ends
    // as the one found (0x85 when none answered).
    static int FindCalculatorOnPort(const GPortRef* portRef, std::uint8_t* machineID);
    // A calculator on its own USB port answers its own handshake later.
    static int ProbeDirectUSBPort(const GPortRef* portRef, std::uint8_t* machineID);
    static std::uint8_t FindLinkCode(std::uint8_t machineID);
    static std::wstring GetModelName(std::uint8_t value);
    static int SendHeader(GDeviceIO* device, const STIPacketHeader* header);
    // 0 and nothing sent without an open transport or a packet.
    static int SendPacket(GDeviceIO* device, const STIPacket* packet);
    static int ReadHeader(GDeviceIO* device, STIPacketHeader* header);
    // Reads one packet and checks its checksum; the buffer holds at least
    // the initial capacity. Neither acknowledges nor refuses.
    static int ReadPacket(GDeviceIO* device, STIPacket* packet, std::uint16_t initialCapacity);
    static std::string FormatHexByte(std::uint16_t value);
    // The models found with the ready check (the others answer only the
    // screen request).
    static bool UsesReadyCheck(std::uint8_t machineID);
    // Where the link's pauses go instead of GUtils::Sleep (a test's fake
    // clock); null sleeps again.
    typedef void (*PauseFunction)(unsigned milliseconds);
    static void SetPauseFunction(PauseFunction function);
    static void Pause(unsigned milliseconds);

    // --- The calculator of this source ---
    // Keeps the machine id; answers its link code.
    std::uint8_t SetMachineID(std::uint8_t machineID);
    std::uint8_t GetMachineID() const { return mMachineID; }
    std::uint8_t GetLinkCode() const { return mLinkCode; }
    int SendACK();
    int SendCTS();
    int SendEOT();
    int SendCHK();
    int GetACK();
    int GetCTS();
    int GetEOT();
    int GetContinue();
    std::vector<std::string> GetListNames() const;
    std::vector<std::string> GetMatrixNames() const;
    std::vector<std::string> GetDataNames() const;
    std::vector<std::string> GetFunctionNames() const;
    std::vector<std::string> GetExperimentNames() const;
    const std::vector<STICatalogEntry>& GetCatalog() const { return mCatalog; }
    void TracePacketHeader(const STIPacketHeader& header) const;

    // --- The CBL units' numeric command lists (CBL and CBL 2) ---
    // The command value: the integer part (towards zero) right-aligned in
    // six characters, the user's decimal point, six zeros. Empty when the
    // integer needs more than six characters: it would run into the point.
    static std::string FormatCBLValue(double value);
    // The answer value of 13 characters: character 0 a space, then sign,
    // digit, point, five digits, exponent letter, exponent sign and two
    // digits. Characters 3 and 9 are not read. 0.
    static int ParseCBLValue(const char* text, double* value);
    // The list data of a command: count (low byte first), two zeros, the
    // values, a zero; with its checksum behind it when asked. Empty for an
    // empty list or a value that cannot be written.
    static std::vector<unsigned char> MakeCBLListData(const std::vector<double>& values, bool withChecksum);
    // Appends the answer list's values; false at the first value whose
    // character 0 is not a space (those before it stay).
    static bool ParseCBLList(const STIPacket& packet, std::vector<double>& values);
    // Appends the 16-bit byte sum of the bytes, low byte first.
    static void AppendByteSum(std::vector<unsigned char>& bytes);
    // The packets that carry no data, and the checks of what the unit sends.
    int SendCBLAck();
    int SendCBLClearToSend();
    int SendCBLEndOfTransmission();
    int GetCBLAck();
    int GetCBLClearToSend();
    // Reads a packet that must be the unit's variable header; its data is
    // not used.
    int GetCBLVariableHeader();
    // Rebuilds the catalogue and writes it: a diagnostic aid.
    int DumpCatalog(std::wostream& stream);

protected:
    // Sends a header-only packet with the link code.
    int SendCommand(std::uint8_t command);
    // Reads a header: 0 when it is the command from this calculator.
    int GetCommand(std::uint8_t command);
    std::vector<std::string> GetNames(int kind, int otherKind) const;
    // The first catalogue entry of the kind and name; null when none.
    const STICatalogEntry* FindCatalogEntry(int kind, const std::string& name) const;
    // Sends a command list to a CBL unit: the variable header with the
    // handshake that lets the data go, the data (SendCBLData), the handshake
    // that ends the command. A list that cannot be written is refused before
    // anything is sent; the function names the caller in the trace of a
    // header that could not be sent.
    int SendCBLCommandList(const std::vector<double>& values, const char* function);
    // The command list's data packet.
    virtual int SendCBLData(const std::vector<double>& values);
    // Asks for the answer list and appends its values; -1 when a step failed,
    // the list does not read or holds no value.
    int ReadCBLList(std::vector<double>& values);
    // Sends a header-only packet of the computer's to the unit.
    int SendCBLHeader(std::uint8_t command);
    // Reads a header that must be the unit's command.
    int GetCBLHeader(std::uint8_t command);
    // The machine id the port reference carries.
    static std::uint8_t PortMachineID(const GPortRef* portRef);

    std::uint8_t mMachineID = 0;
    std::uint8_t mLinkCode = 0;
    std::vector<STICatalogEntry> mCatalog;
};
