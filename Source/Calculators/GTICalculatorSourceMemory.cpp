/*
 * Holds the exchange steps shared by sources that read a calculator's memory by name. A subclass
 * checks that the calculator answers, sends a request and waits for its acknowledgement, then
 * reads packets; it supplies RequestList, which the name lookup here relies on.
 */
#include "GTICalculatorSourceMemory.h"

#include "GDeviceIO.h"
#include "GUtils.h"

GTICalculatorSourceMemory::GTICalculatorSourceMemory(int type, GStdObject* parent)
    : GTICalculatorSource(type, parent)
{
}

GTICalculatorSourceMemory::~GTICalculatorSourceMemory() = default;

int GTICalculatorSourceMemory::DumpFirstList(std::ostream& stream)
{
    if (mCatalog.empty())
        return 0;
    std::vector<double> values;
    RequestList(mCatalog.front(), values);
    for (double value : values)
        stream << value << "\n";
    return 0;
}

int GTICalculatorSourceMemory::RequestCatalogList(STIListRecord& record)
{
    const STICatalogEntry* entry = FindCatalogEntry(STICatalogEntry::kList, record.name);
    return entry ? RequestList(*entry, record.values) : 0;
}

int GTICalculatorSourceMemory::CheckCalculatorAnswers(const char* function)
{
    // Scanning into a copy leaves mMachineID unchanged. Input is cleared last, so that bytes left
    // over from the scan are not read as the first reply.
    std::uint8_t machineID = mMachineID;
    if (ScanPortForCalculator(nullptr, &machineID, mDeviceIO) != 0)
        return -1;
    GUtils::Assert(machineID == mMachineID, __FILE__, function, __LINE__);
    mDeviceIO->ClearIO();
    return 0;
}

int GTICalculatorSourceMemory::SendRequest(std::uint16_t length, std::vector<unsigned char> data,
                                           const char* function)
{
    STIPacket request;
    request.machineID = mLinkCode;
    request.command = kRequest;
    // The length is passed separately because the data may also carry a checksum, which it does
    // not count: an 11-byte request arrives here as 13 bytes.
    request.length = length;
    request.data = std::move(data);
    int result = SendPacket(mDeviceIO, &request);
    if (result != 0)
        GUtils::Trace(L"Error writing GET command packet...\n", __FILE__, function, __LINE__);
    if (result == 0)
        result = GetACK();
    return result;
}

int GTICalculatorSourceMemory::ReadPacketTraced(STIPacket& packet, const wchar_t* failure, const char* function)
{
    const int result = ReadPacket(mDeviceIO, &packet, 0);
    if (result != 0)
        GUtils::Trace(failure, __FILE__, function, __LINE__);
    return result;
}
