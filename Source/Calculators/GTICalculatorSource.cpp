/*
 * Speaks the calculators' link protocol over a serial or USB transport: four-byte packet headers,
 * then optional data with a 16-bit byte sum. InitDevice makes and configures the transport, scans
 * it for a calculator and, on success, keeps the machine id and the link code that later commands
 * and reply checks rely on. The static link functions take the transport as an argument, so they
 * work without a source; the members pass them mDeviceIO. The CBL functions use the same packets
 * with fixed ids, in sequences that stop at the first failed step. Nothing here fills the
 * catalogue; that is left to overrides of UpdateCatalog.
 */
#include "GTICalculatorSource.h"

#include "GApplicationBrain.h"
#include "GDeviceIO.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPortRef.h"
#include "GSerialDevice.h"
#include "GTIBlackLinkDevice.h"
#include "GTIUSBGraphLinkDevice.h"
#include "GTextUtils.h"
#include "GUSBTarvikDevice.h"
#include "GUtils.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <memory>

namespace
{
// The screen a calculator sends after the screen request; only read to be
// passed over.
const std::uint16_t kScreenCapacity = 774;
// Both screen capacities are only the starting size of the buffer; ReadPacket enlarges it when the
// header announces more data.
const std::uint16_t kTI85ScreenCapacity = 1030;
const std::uint16_t kScreenRequestLength = 11;
// Shorter than the normal read time-out because a scan may try several machine ids in a row, and
// those that are not there cost at least one time-out.
const int kScanTimeoutMs = 500;
const unsigned kSettleAfterOpenMs = 500;
const int kReadTimeoutMs = 2000;
const int kInputQueueBytes = 6144;
const std::uint8_t kTI85 = 0x85;
const std::uint8_t kTI92 = 0x89;
// Shared by the whole process, not held per source, and atomic so that it can be replaced while
// another thread is in a transfer.
std::atomic<GTICalculatorSource::PauseFunction> sPauseFunction{nullptr};
// The fixed data of the CBL units' variable header (a command list follows)
// and of the request for the answer list.
const unsigned char kCBLVariableHeaderData[] = {0, 0, 0, 0, 0x04, 0x01, 0xFF, 0x00};
const unsigned char kCBLRequestData[] = {0, 0, 0, 0, 0x04, 0x00};
// The integer part of a command value has this many characters at most.
const std::size_t kCBLIntegerWidth = 6;

// Reads exactly one byte.
bool ReadByte(GDeviceIO* device, unsigned char* byte)
{
    // The count goes in as the number wanted and is read back as the number that came, so a read
    // that reports success but brings nothing still fails.
    int count = 1;
    return device->Read(byte, &count, 1) == 0 && count == 1;
}

// Reads the bytes, however many reads they take; false when a read fails or
// brings nothing.
bool ReadBytes(GDeviceIO* device, unsigned char* bytes, int size)
{
    // A 10-byte read that first brings 6 bytes goes round again for the remaining 4, written
    // behind the first ones.
    int got = 0;
    while (got < size)
    {
        int count = size - got;
        if (device->Read(bytes + got, &count, size - got) != 0 || count <= 0)
            return false;
        // Capped at what was asked for, so got cannot pass size even if the transport reports a
        // larger count.
        got += std::min(count, size - got);
    }
    return true;
}
} // namespace

GTICalculatorSource::GTICalculatorSource(int type, GStdObject* parent) : GDeviceIOSource(type, parent) {}

GTICalculatorSource::~GTICalculatorSource()
{
    // The transport closes as it goes.
    DeleteDevice();
}

int GTICalculatorSource::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kUpdateCalculatorCatalog:
    {
        // Data is optional here: a null pointer means flag 0.
        const std::uint8_t flag = data ? *static_cast<std::uint8_t*>(data) : 0;
        return UpdateCatalog(flag) == -1 ? -1 : 0;
    }
    case Msg::kGetCalculatorCatalog:
    {
        auto* lists = static_cast<STICatalogLists*>(data);
        if (!lists)
            return -1;
        // The names come from the catalogue as it stands; the calculator is not asked. A caller
        // that wants current names must send the update message first.
        lists->lists = GetListNames();
        lists->matrices = GetMatrixNames();
        lists->dataTables = GetDataNames();
        lists->functions = GetFunctionNames();
        lists->experiments = GetExperimentNames();
        lists->sourceID = GetID();
        return 0;
    }
    default:
        return GDeviceIOSource::Message(message, data);
    }
}

// The order matters: the old transport goes first, the new one must be open before it can be
// configured, and the scan needs it configured. After a failure the transport stays in mDeviceIO
// until the next InitDevice or the destructor, while the machine id and link code keep their
// former values.
int GTICalculatorSource::InitDevice(const GPortRef* portRef)
{
    DeleteDevice();
    mDeviceIO = portRef ? CreateDevice(portRef, this) : nullptr;
    if (!GUtils::Assert(mDeviceIO != nullptr, __FILE__, "GTICalculatorSource::InitDevice", __LINE__))
        return -1;
    if (mDeviceIO->Open(portRef) != 0)
        return -1;
    // Both input and output of the scan: a port marked 0x00 comes back with the id that answered,
    // a port marked 0x83 must be answered by 0x83.
    std::uint8_t machineID = PortMachineID(portRef);
    int result = ConfigurePort(mDeviceIO);
    if (result == 0)
        result = ScanPortForCalculator(nullptr, &machineID, mDeviceIO);
    if (result == 0)
    {
        SetMachineID(machineID);
        // Writes through the const reference on purpose of the interface: the caller's port now
        // carries the id found, so the next PortMachineID starts the scan with that model.
        const_cast<GPortRef*>(portRef)->SetDeviceKind(machineID);
    }
    return result;
}

// The base has no way to list a calculator's contents, so the update message answers -1 unless a
// derived class overrides this.
int GTICalculatorSource::UpdateCatalog(std::uint8_t)
{
    return -1;
}

int GTICalculatorSource::Capability1(int)
{
    return -1;
}

int GTICalculatorSource::Capability2(int)
{
    return -1;
}

int GTICalculatorSource::Capability3(int)
{
    return -1;
}

int GTICalculatorSource::Capability4(int)
{
    return -1;
}

int GTICalculatorSource::Capability5(int)
{
    return -1;
}

int GTICalculatorSource::Capability6(int)
{
    return -1;
}

int GTICalculatorSource::Capability7(int)
{
    return -1;
}

int GTICalculatorSource::Capability8(int)
{
    return -1;
}

// --- The link ---

GDeviceIO* GTICalculatorSource::CreateDevice(const GPortRef* portRef, GStdObject* owner)
{
    if (!portRef)
        return nullptr;
    // Several link kinds share a transport class: 0 and 3 are serial, 2 and 5 the USB GraphLink.
    // Kind 5 on a USB port is also treated apart in FindCalculatorOnPort.
    switch (portRef->GetLinkKind())
    {
    case 0:
    case 3:
        return new GSerialDevice(47, owner, portRef);
    case 1:
        return new GTIBlackLinkDevice(GTIBlackLinkDevice::kDeviceType, owner, portRef);
    case 2:
    case 5:
        return new GTIUSBGraphLinkDevice(GTIUSBGraphLinkDevice::kDeviceType, owner, portRef);
    case 4:
        return new GUSBTarvikDevice(47, owner, portRef);
    default:
        return nullptr;
    }
}

int GTICalculatorSource::ConfigurePort(GDeviceIO* device)
{
    if (!device || !device->IsOpen())
        return -1;
    device->SetReadTimeoutMs(kReadTimeoutMs);
    // Line parameters, baud rate and queue size are set on serial transports only; others get just
    // the time-out and the clearing.
    if (auto* serial = dynamic_cast<GSerialDevice*>(device))
    {
        if (serial->SetLineParams(0, 3, 0) != 0 || serial->SetBaudRate(9600) != 0 ||
            serial->SetQueueSizes(kInputQueueBytes) != 0)
            return -1;
    }
    // Clearing comes last so that bytes which arrived during the set-up are not read as the start
    // of the first reply. Its result is the result of the whole configuration.
    return device->ClearIO();
}

// Works in two modes. With a transport given, it must be open, portRef is not used, and its read
// time-out is put back at the end. Without one, a temporary transport is made from portRef,
// configured and deleted on return. The machine id is changed only when it came in as 0x00 or 0xFF
// and the scan succeeded.
int GTICalculatorSource::ScanPortForCalculator(const GPortRef* portRef, std::uint8_t* machineID,
                                               GDeviceIO* device)
{
    if (!machineID)
        return -1;
    // A stand-alone unit has no link exchange, so it counts as found before any transport is
    // touched.
    if (*machineID == kStandAloneTarvik)
        return 0;
    int result = 0;
    std::unique_ptr<GDeviceIO> temporary;
    if (!device)
    {
        if (!GUtils::Assert(portRef != nullptr, __FILE__, "GTICalculatorSource::ScanPortForCalculator",
                            __LINE__))
            return -1;
        temporary.reset(CreateDevice(portRef, GetAppBrain()));
        device = temporary.get();
        result = device && device->Open(portRef) == 0 ? ConfigurePort(device) : -1;
        // A port just opened gets time to settle before the first request; a transport handed in
        // by the caller is not delayed.
        if (result == 0)
            Pause(kSettleAfterOpenMs);
    }
    else if (!GUtils::Assert(device->IsOpen(), __FILE__, "GTICalculatorSource::ScanPortForCalculator",
                             __LINE__))
        return -1;

    // The transport can still be null here, when CreateDevice knew no class for the link kind;
    // result is then -1 and the exchange below is skipped.
    const int savedTimeout = device ? device->GetReadTimeoutMs() : 0;
    if (device)
        device->SetReadTimeoutMs(kScanTimeoutMs);

    if (result == 0)
    {
        const std::uint8_t wanted = *machineID;
        STIPacketHeader reply;
        if (UsesReadyCheck(wanted))
        {
            // The request carries the link code, but the reply is compared with the machine id: a
            // scan for 0x73 sends 0x23 and expects 0x73 back.
            const std::uint8_t code = wanted == 0x00 ? 0x00 : FindLinkCode(wanted);
            const STIPacketHeader check{code, kReadyCheck, 0};
            result = SendHeader(device, &check);
            if (result == 0)
                result = ReadHeader(device, &reply);
            if (result == 0 && reply.machineID == 0x00)
            {
                // An answer not addressed yet: start again from a clean line.
                device->ClearIO();
                // The check is repeated once only; whatever the second reply holds goes on to the
                // tests below.
                result = SendHeader(device, &check);
                if (result == 0)
                    result = ReadHeader(device, &reply);
            }
            if (result == 0 && reply.machineID == kTI92 && reply.command == kReadyCheck)
            {
                // A TI-92 answers the ready check with its own: acknowledge
                // it, and take it for the calculator looked for.
                const STIPacketHeader acknowledge{code, kAcknowledge, 0};
                result = SendHeader(device, &acknowledge);
                reply.machineID = wanted == 0x00 || wanted == kAnyCalculator ? kTI92 : wanted;
                reply.command = kAcknowledge;
            }
        }
        else
        {
            // Ids without a ready check land here, 0xFF included. Only 0x85 is addressed with its
            // own code 0x05; the others, such as 0x83, are asked with 0x82.
            const std::uint8_t code = wanted == kTI85 ? 0x05 : 0x82;
            // The length field says 11 although no data follows: the request goes out as a bare
            // header.
            const STIPacketHeader request{code, kScreenRequest, kScreenRequestLength};
            result = SendHeader(device, &request);
            if (result == 0)
                result = ReadHeader(device, &reply);
            if (result == 0)
            {
                // The screen itself is of no use: read it to keep the line in
                // step, and acknowledge it.
                STIPacket screen;
                // Neither this read nor the acknowledge after it changes the result; the reply
                // header already read decides whether a calculator was found.
                ReadPacket(device, &screen, wanted == kTI85 ? kTI85ScreenCapacity : kScreenCapacity);
                const STIPacketHeader acknowledge{code, kAcknowledge, kScreenRequestLength};
                SendHeader(device, &acknowledge);
            }
        }
        if (result == 0)
        {
            // Accepts only an acknowledge. Wanted 0x00 with a reply from 0x83 stores 0x83, while
            // wanted 0x82 with the same reply fails and leaves the id as it was.
            if (reply.command != kAcknowledge)
                result = -1;
            else if (wanted == 0x00 || wanted == kAnyCalculator)
                *machineID = reply.machineID;
            else if (wanted != reply.machineID)
                result = -1;
        }
    }

    // Only a transport that belongs to the caller gets its time-out back; the temporary one is
    // about to be deleted.
    if (!temporary && device)
        device->SetReadTimeoutMs(savedTimeout);
    return result;
}

int GTICalculatorSource::FindCalculatorOnPort(const GPortRef* portRef, std::uint8_t* machineID)
{
    if (!machineID)
        return -1;
    // A direct USB port is accepted without a link exchange, and the machine id stays as it came
    // in.
    if (portRef && portRef->GetPortType() == GPortRef::kUSB && portRef->GetLinkKind() == 5)
        return ProbeDirectUSBPort(portRef, machineID);
    if (*machineID == kStandAloneTarvik)
        return 0;
    // 0x00 and 0x89 are skipped here because the loop below tries them anyway, and a repeated try
    // would cost another opening, settling pause and time-out.
    if (*machineID != 0x00 && *machineID != kTI92 && ScanPortForCalculator(portRef, machineID, nullptr) == 0)
        return 0;
    // A scan may overwrite the id, so it is set afresh for every candidate. Each scan passes no
    // transport and therefore opens and closes the port itself; the port must not be held open
    // elsewhere where it cannot be shared.
    for (std::uint8_t candidate : {std::uint8_t(0x00), kTI92, kAnyCalculator})
    {
        *machineID = candidate;
        if (ScanPortForCalculator(portRef, machineID, nullptr) == 0)
            return 0;
    }
    *machineID = kTI85;
    return ScanPortForCalculator(portRef, machineID, nullptr);
}

int GTICalculatorSource::ProbeDirectUSBPort(const GPortRef*, std::uint8_t*)
{
    return 0;
}

// Maps the id a calculator reports to the code it is addressed with. The mapping cannot be
// reversed, since 0x88 and 0x98 both give 0x08, so the source keeps the machine id and the link
// code side by side. An unlisted id is traced and used unchanged as its own code.
std::uint8_t GTICalculatorSource::FindLinkCode(std::uint8_t machineID)
{
    switch (machineID)
    {
    case 0x00:
        return 0x00;
    case 0x10:
        return 0x10;
    case 0x42:
        return 0x32;
    case 0x73:
        return 0x23;
    case 0x74:
        return 0x07;
    case 0x82:
        return 0x02;
    case 0x83:
        return 0x03;
    case 0x85:
        return 0x05;
    case 0x86:
        return 0x06;
    case 0x88:
        return 0x08;
    case 0x89:
        return 0x09;
    case 0x98:
        return 0x08;
    case 0xFE:
        return 0xFE;
    default:
        GUtils::Trace(
            L"*** Could not find calculator model. Will assume this is a USB Direct device, and ID was "
            L"found via QUERY.",
            __FILE__, "GTICalculatorSource::FindLinkCode", __LINE__);
        return machineID;
    }
}

// Link codes and machine ids share this one table, so 0x03 and 0x83 give different names for the
// same family. Names are not unique either (0x42 and 0xFE), so a name cannot serve as a key. An
// unknown value gives an empty string.
std::wstring GTICalculatorSource::GetModelName(std::uint8_t value)
{
    switch (value)
    {
    case 0x00:
        return L"Unknown";
    case 0x02:
        return L"TI-82Link";
    case 0x03:
        return L"TI-83Link";
    case 0x05:
        return L"TI-85Link";
    case 0x06:
        return L"TI-86Link";
    case 0x07:
        return L"TI-73Link";
    case 0x08:
        return L"TI-89Link or TI-92PlusLink";
    case 0x09:
        return L"TI-92Link";
    case 0x10:
        return L"CBL";
    case 0x19:
        return L"CBLLink";
    case 0x23:
        return L"TI-83PlusLink";
    case 0x32:
        return L"CBL2Link";
    case 0x42:
        return L"Tarvik";
    case 0x73:
        return L"TI-83/84 Plus";
    case 0x74:
        return L"TI-73";
    case 0x82:
        return L"TI-82";
    case 0x83:
        return L"TI-83";
    case 0x85:
        return L"TI-85";
    case 0x86:
        return L"TI-86";
    case 0x88:
        return L"TI-92 Plus";
    case 0x89:
        return L"TI-92";
    case 0x98:
        return L"TI-89";
    case 0xFE:
        return L"Tarvik";
    default:
        return std::wstring();
    }
}

// Sends the four bytes one at a time, length low byte first: a length of 0x0306 goes as 06, 03. A
// failed write does not stop the remaining bytes, but the result is then -1.
int GTICalculatorSource::SendHeader(GDeviceIO* device, const STIPacketHeader* header)
{
    if (!device || !device->IsOpen() || !header)
        return -1;
    const unsigned char bytes[4] = {header->machineID, header->command,
                                    static_cast<unsigned char>(header->length & 0xFF),
                                    static_cast<unsigned char>(header->length >> 8)};
    int result = 0;
    for (unsigned char byte : bytes)
    {
        int count = 1;
        if (device->Write(&byte, &count) == -1)
            result = -1;
    }
    return result;
}

int GTICalculatorSource::SendPacket(GDeviceIO* device, const STIPacket* packet)
{
    if (!device || !device->IsOpen() || !packet)
        return 0;
    const STIPacketHeader header{packet->machineID, packet->command, packet->length};
    if (SendHeader(device, &header) != 0)
    {
        GUtils::Trace(L"nResult was bad in SendPacket()\n", __FILE__, "GTICalculatorSource::SendPacket",
                      __LINE__);
        return -1;
    }
    // An empty buffer means a packet of its header alone, whatever its length field says.
    if (packet->data.empty())
        return 0;
    // The data and its checksum, which the buffer must hold.
    const std::size_t total = static_cast<std::size_t>(packet->length) + 2;
    if (packet->data.size() < total)
        return -1;
    std::size_t sent = 0;
    int result = 0;
    while (sent < total && result == 0)
    {
        // The calculators take the bytes only this slowly.
        Pause(kPacingMs);
        // Eight data bytes and two checksum bytes make total 10 and go out in groups of 4, 4 and
        // 2, with three pauses of 50 ms.
        int count = static_cast<int>(std::min<std::size_t>(kPacingGroup, total - sent));
        if (device->Write(packet->data.data() + sent, &count) != 0)
            result = -1;
        sent += static_cast<std::size_t>(count);
    }
    return result;
}

int GTICalculatorSource::ReadHeader(GDeviceIO* device, STIPacketHeader* header)
{
    if (!device || !device->IsOpen() || !header)
        return -1;
    unsigned char low = 0;
    unsigned char high = 0;
    if (!ReadByte(device, &header->machineID) || !ReadByte(device, &header->command) ||
        !ReadByte(device, &low) || !ReadByte(device, &high))
    {
        // A header that broke off keeps length 0, so callers which go on to look at it do not
        // expect data. The id and command may already hold bytes from the broken header.
        header->length = 0;
        return -1;
    }
    // Low byte first: 0x0B then 0x01 gives 0x010B, or 267.
    header->length = static_cast<std::uint16_t>(low | (high << 8));
    return 0;
}

int GTICalculatorSource::ReadPacket(GDeviceIO* device, STIPacket* packet, std::uint16_t initialCapacity)
{
    if (!device || !device->IsOpen() || !packet)
        return -1;
    // The buffer is only ever enlarged, so it can be longer than the data read. Readers must go by
    // the length or DataSize, not by the size of the buffer.
    if (packet->data.size() < initialCapacity)
        packet->data.assign(initialCapacity, 0);
    STIPacketHeader header;
    int result = ReadHeader(device, &header);
    // An end of transmission is taken as having no data whatever its length field says; otherwise
    // the read below would wait for bytes and a checksum.
    if (header.command == kEndOfTransmission)
        header.length = 0;
    packet->machineID = header.machineID;
    packet->command = header.command;
    packet->length = header.length;
    if (result != 0)
        return -1;
    if (packet->data.size() < header.length)
        packet->data.assign(header.length, 0);
    // A packet without data has no checksum either, so nothing more may be read from the line.
    if (header.length == 0)
        return 0;
    if (!ReadBytes(device, packet->data.data(), header.length))
        return -1;
    unsigned char checksum[2] = {0, 0};
    if (!ReadBytes(device, checksum, 2))
        return -1;
    // The sum covers just the data, not the header or the spare part of the buffer, and is
    // compared low byte first.
    const std::uint16_t sum = GUtils::CalculateByteSum(packet->data.data(), header.length);
    return checksum[0] == (sum & 0xFF) && checksum[1] == (sum >> 8) ? 0 : -1;
}

std::string GTICalculatorSource::FormatHexByte(std::uint16_t value)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    // Runs at least once, so 0 gives "0" and, after the padding, "00". Values above a byte keep
    // their digits: 0x1A2 gives "1a2".
    do
    {
        text.insert(text.begin(), digits[value & 0xF]);
        value = static_cast<std::uint16_t>(value >> 4);
    } while (value != 0);
    if (text.size() < 2)
        text.insert(text.begin(), '0');
    return text;
}

bool GTICalculatorSource::UsesReadyCheck(std::uint8_t machineID)
{
    switch (machineID)
    {
    case 0x00:
    case 0x10:
    case 0x42:
    case 0x73:
    case 0x74:
    case 0x86:
    case 0x88:
    case 0x89:
    case 0x98:
        return true;
    default:
        return false;
    }
}

void GTICalculatorSource::SetPauseFunction(PauseFunction function)
{
    sPauseFunction.store(function);
}

void GTICalculatorSource::Pause(unsigned milliseconds)
{
    // Loaded once into a local, so a change to null between the test and the call cannot make it
    // call a null pointer.
    if (const PauseFunction function = sPauseFunction.load())
        function(milliseconds);
    else
        GUtils::Sleep(milliseconds);
}

// --- The calculator of this source ---

std::uint8_t GTICalculatorSource::SetMachineID(std::uint8_t machineID)
{
    // The id and its code must change together: commands go out under the link code while answers
    // are checked against the machine id.
    mMachineID = machineID;
    mLinkCode = FindLinkCode(machineID);
    return mLinkCode;
}

int GTICalculatorSource::SendCommand(std::uint8_t command)
{
    const STIPacketHeader header{mLinkCode, command, 0};
    return SendHeader(mDeviceIO, &header);
}

int GTICalculatorSource::SendACK()
{
    return SendCommand(kAcknowledge);
}

int GTICalculatorSource::SendCTS()
{
    return SendCommand(kClearToSend);
}

int GTICalculatorSource::SendEOT()
{
    return SendCommand(kEndOfTransmission);
}

int GTICalculatorSource::SendCHK()
{
    return SendCommand(kCheck);
}

// Reads exactly one header and consumes it even when it does not match, so a caller cannot test
// the same reply for a second command.
int GTICalculatorSource::GetCommand(std::uint8_t command)
{
    STIPacketHeader header;
    if (ReadHeader(mDeviceIO, &header) != 0)
        return -1;
    return header.command == command && header.machineID == mMachineID ? 0 : -1;
}

// Does the same check as GetCommand, but leaves a trace for any failure and singles out a check
// command, by which the other side reports a packet as bad.
int GTICalculatorSource::GetACK()
{
    STIPacketHeader header;
    int result = ReadHeader(mDeviceIO, &header);
    if (result == 0 && (header.command != kAcknowledge || header.machineID != mMachineID))
    {
        if (header.command == kCheck)
            GUtils::Trace(L"CHK received!!!\n", __FILE__, "GTICalculatorSource::GetACK", __LINE__);
        result = -1;
    }
    if (result != 0)
        GUtils::Trace(L"Error getting ACK.\n", __FILE__, "GTICalculatorSource::GetACK", __LINE__);
    return result;
}

int GTICalculatorSource::GetCTS()
{
    return GetCommand(kClearToSend);
}

int GTICalculatorSource::GetEOT()
{
    return GetCommand(kEndOfTransmission);
}

int GTICalculatorSource::GetContinue()
{
    return GetCommand(kContinue);
}

// Keeps the catalogue's order and any repeated names. Callers with a single kind pass -1 as the
// other, which none of the catalogue's kinds uses.
std::vector<std::string> GTICalculatorSource::GetNames(int kind, int otherKind) const
{
    std::vector<std::string> names;
    for (const STICatalogEntry& entry : mCatalog)
        if (entry.kind == kind || entry.kind == otherKind)
            names.push_back(entry.name);
    return names;
}

std::vector<std::string> GTICalculatorSource::GetListNames() const
{
    return GetNames(STICatalogEntry::kList, STICatalogEntry::kListLike);
}

std::vector<std::string> GTICalculatorSource::GetMatrixNames() const
{
    return GetNames(STICatalogEntry::kMatrix, -1);
}

std::vector<std::string> GTICalculatorSource::GetDataNames() const
{
    return GetNames(STICatalogEntry::kDataTable, -1);
}

std::vector<std::string> GTICalculatorSource::GetFunctionNames() const
{
    return GetNames(STICatalogEntry::kFunction, -1);
}

std::vector<std::string> GTICalculatorSource::GetExperimentNames() const
{
    return GetNames(STICatalogEntry::kExperiment, -1);
}

void GTICalculatorSource::TracePacketHeader(const STIPacketHeader& header) const
{
    const std::string text = "model: 0x" + FormatHexByte(header.machineID) + "\ncmd: 0x" +
                             FormatHexByte(header.command) + "\nlength: " + std::to_string(header.length) +
                             "\n";
    GUtils::Trace(GTextUtils::ConvertNarrowToWide(text), __FILE__, "GTICalculatorSource::TracePacketHeader",
                  __LINE__);
}

// Calls the virtual UpdateCatalog, so this talks to the calculator and replaces the catalogue
// rather than just printing it.
int GTICalculatorSource::DumpCatalog(std::wostream& stream)
{
    const int result = UpdateCatalog(0);
    if (result == -1)
    {
        stream << L"UpdateCatalog returned an error!";
        return result;
    }
    stream << mCatalog.size() << L" items in catalog:";
    for (const STICatalogEntry& entry : mCatalog)
        stream << L"\n" << GTextUtils::ConvertNarrowToWide(entry.name);
    return result;
}

// --- The CBL units' numeric command lists ---

std::string GTICalculatorSource::FormatCBLValue(double value)
{
    // Keeps the cast below within range, as converting an infinite, undefined or huge double to an
    // integer has no defined result. The exact limit is the width test: 1234567 passes here and is
    // refused there.
    if (!std::isfinite(value) || std::fabs(value) >= 1e7)
        return std::string();
    const std::string integer = std::to_string(static_cast<long long>(std::trunc(value)));
    // The minus sign takes one of the six places, so 999999 and -99999 fit but -100000 does not.
    if (integer.size() > kCBLIntegerWidth)
        return std::string();
    // The point the user reads numbers with, which the unit expects.
    wchar_t point = L'.';
    GMessenger::SendMessage(Msg::kGetDecimalPoint, &point);
    // 3.7 becomes five spaces, 3, the point and six zeros: 13 characters, with the fraction
    // dropped.
    std::string text(kCBLIntegerWidth - integer.size(), ' ');
    text += integer;
    // The point must be a single byte, so anything outside ASCII falls back to a full stop.
    text += point > 0 && point < 0x80 ? static_cast<char>(point) : '.';
    text.append(kCBLValueSize - text.size(), '0');
    return text;
}

// Rebuilds the number in a fixed form before reading it: " -1.23456E+02" becomes "-1.23456e+02",
// or -123.456. The text must have 13 readable characters; it needs no terminator. The result is 0
// even for text that is no number, which gives the value 0.
int GTICalculatorSource::ParseCBLValue(const char* text, double* value)
{
    if (!text || !value)
        return 0;
    std::string number;
    // A plus sign is left out because from_chars does not accept one in front of a number, though
    // it does in the exponent.
    if (text[1] != ' ' && text[1] != '+')
        number += text[1];
    number += text[2];
    number += '.';
    number.append(text + 4, 5);
    number += 'e';
    number.append(text + 10, 3);
    // The digits the number starts with, as the C library would read them.
    double read = 0.0;
    if (std::from_chars(number.data(), number.data() + number.size(), read).ec != std::errc())
        read = 0.0;
    *value = read;
    return 0;
}

std::vector<unsigned char> GTICalculatorSource::MakeCBLListData(const std::vector<double>& values,
                                                                bool withChecksum)
{
    // Its length must fit the packet header.
    if (values.empty() || values.size() > (0xFFFF - 5) / kCBLValueSize)
        return {};
    std::vector<unsigned char> data = {static_cast<unsigned char>(values.size() & 0xFF),
                                       static_cast<unsigned char>(values.size() >> 8), 0, 0};
    for (double value : values)
    {
        const std::string text = FormatCBLValue(value);
        if (text.empty())
        {
            GUtils::Trace(L"Error: a command value does not fit in six characters: " +
                              GTextUtils::ConvertNarrowToWide(std::to_string(value)) + L"\n",
                          __FILE__, "GTICalculatorSource::MakeCBLListData", __LINE__);
            // One value that does not fit drops the whole list, so a command is never sent with a
            // value missing.
            return {};
        }
        data.insert(data.end(), text.begin(), text.end());
    }
    data.push_back(0);
    if (withChecksum)
        AppendByteSum(data);
    // Two values give 4 + 26 + 1 = 31 bytes, or 33 with the checksum.
    return data;
}

// A count of 0 is a success that adds nothing; ReadCBLList rejects that case itself. If the count
// says 3 but only two values are there, those two are appended before it returns false.
bool GTICalculatorSource::ParseCBLList(const STIPacket& packet, std::vector<double>& values)
{
    const std::size_t size = packet.DataSize();
    if (size < 4)
        return false;
    const std::size_t count = packet.data[0] | (packet.data[1] << 8);
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::size_t at = 4 + kCBLValueSize * i;
        // A list cut short ends where its data does.
        if (at + kCBLValueSize > size)
            return false;
        const char* text = reinterpret_cast<const char*>(packet.data.data() + at);
        if (text[0] != ' ')
            return false;
        double value = 0.0;
        ParseCBLValue(text, &value);
        values.push_back(value);
    }
    return true;
}

// Call it once, after the last data byte: 0xC8 and 0x64 add up to 300, so 0x2C and 0x01 follow
// them. The packet's length must not count these two bytes. The size is narrowed to 16 bits, so at
// most 65535 bytes may be passed.
void GTICalculatorSource::AppendByteSum(std::vector<unsigned char>& bytes)
{
    const std::uint16_t sum =
        GUtils::CalculateByteSum(bytes.data(), static_cast<unsigned short>(bytes.size()));
    bytes.push_back(static_cast<unsigned char>(sum & 0xFF));
    bytes.push_back(static_cast<unsigned char>(sum >> 8));
}

// Uses the fixed host id instead of mLinkCode, so the CBL exchange does not depend on
// SetMachineID.
int GTICalculatorSource::SendCBLHeader(std::uint8_t command)
{
    const STIPacketHeader header{kCBLHostID, command, 0};
    return SendHeader(mDeviceIO, &header);
}

int GTICalculatorSource::GetCBLHeader(std::uint8_t command)
{
    STIPacketHeader header;
    if (ReadHeader(mDeviceIO, &header) != 0)
        return -1;
    return header.machineID == kCBLUnitID && header.command == command ? 0 : -1;
}

int GTICalculatorSource::SendCBLAck()
{
    return SendCBLHeader(kAcknowledge);
}

int GTICalculatorSource::SendCBLClearToSend()
{
    return SendCBLHeader(kClearToSend);
}

int GTICalculatorSource::SendCBLEndOfTransmission()
{
    return SendCBLHeader(kEndOfTransmission);
}

int GTICalculatorSource::GetCBLAck()
{
    return GetCBLHeader(kAcknowledge);
}

int GTICalculatorSource::GetCBLClearToSend()
{
    return GetCBLHeader(kClearToSend);
}

int GTICalculatorSource::GetCBLVariableHeader()
{
    STIPacket packet;
    if (ReadPacket(mDeviceIO, &packet, 0) != 0)
        return -1;
    return packet.machineID == kCBLUnitID && packet.command == kVariableHeader ? 0 : -1;
}

// The pointer leads into mCatalog and is good only until the catalogue is changed or rebuilt.
const STICatalogEntry* GTICalculatorSource::FindCatalogEntry(int kind, const std::string& name) const
{
    for (const STICatalogEntry& entry : mCatalog)
        if (entry.kind == kind && entry.name == name)
            return &entry;
    return nullptr;
}

int GTICalculatorSource::SendCBLCommandList(const std::vector<double>& values, const char* function)
{
    // Refused before the unit is told that a command comes.
    if (MakeCBLListData(values, false).empty())
        return -1;
    STIPacket header;
    header.machineID = kCBLHostID;
    header.command = kVariableHeader;
    header.length = sizeof kCBLVariableHeaderData;
    header.data.assign(std::begin(kCBLVariableHeaderData), std::end(kCBLVariableHeaderData));
    AppendByteSum(header.data);
    // Without a transport nothing would be sent at all.
    if (!mDeviceIO || SendPacket(mDeviceIO, &header) != 0)
    {
        GUtils::Trace(L"Error writing GET command packet...\n", __FILE__, function, __LINE__);
        return -1;
    }
    // The conditions run from left to right and stop at the first failure, so their order is the
    // protocol: the unit acknowledges the header and clears the way, the computer acknowledges
    // that, and only then does the data go.
    if (GetCBLAck() != 0 || GetCBLClearToSend() != 0 || SendCBLAck() != 0 || SendCBLData(values) != 0)
        return -1;
    if (GetCBLAck() != 0 || SendCBLEndOfTransmission() != 0)
        return -1;
    return GetCBLAck();
}

int GTICalculatorSource::SendCBLData(const std::vector<double>& values)
{
    STIPacket packet;
    packet.machineID = kCBLHostID;
    packet.command = kData;
    packet.data = MakeCBLListData(values, true);
    if (packet.data.empty())
        return -1;
    // The length leaves out the two checksum bytes at the end of the buffer; SendPacket adds them
    // again to get the number of bytes to send.
    packet.length = static_cast<std::uint16_t>(packet.data.size() - 2);
    return SendPacket(mDeviceIO, &packet);
}

// The roles turn round after the request: the unit announces its list with a variable header, and
// the computer acknowledges and clears it to send. On failure the vector may already hold some of
// the new values.
int GTICalculatorSource::ReadCBLList(std::vector<double>& values)
{
    STIPacket request;
    request.machineID = kCBLHostID;
    request.command = kRequest;
    request.length = sizeof kCBLRequestData;
    request.data.assign(std::begin(kCBLRequestData), std::end(kCBLRequestData));
    AppendByteSum(request.data);
    if (!mDeviceIO || SendPacket(mDeviceIO, &request) != 0)
        return -1;
    // The acknowledge and the clear to send are two separate headers, and the unit's own
    // acknowledge must be read before the data packet, or it would be taken for the data's header.
    if (GetCBLAck() != 0 || GetCBLVariableHeader() != 0 || SendCBLAck() != 0 || SendCBLClearToSend() != 0 ||
        GetCBLAck() != 0)
        return -1;
    STIPacket answer;
    if (ReadPacket(mDeviceIO, &answer, 0) != 0)
        return -1;
    const std::size_t before = values.size();
    const bool parsed = ParseCBLList(answer, values);
    // Sending the acknowledge stands first in the condition, so the unit gets it even when its
    // list could not be parsed.
    if (SendCBLAck() != 0 || !parsed || values.size() == before)
        return -1;
    return 0;
}

std::uint8_t GTICalculatorSource::PortMachineID(const GPortRef* portRef)
{
    return portRef ? portRef->GetDeviceKind() : 0;
}
