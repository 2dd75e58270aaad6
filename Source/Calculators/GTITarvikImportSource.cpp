/*
 * Carries the CBL 2 commands to a Tarvik as text over a device that InitDevice must open first. An
 * exchange is SendCBL2Command, then RequestCBL2Response where an answer is wanted, then
 * GetCBL2Response, which gathers the text by polling and turns it into numbers or a label. Without
 * a device, sending and requesting return -1, and so does reading, once its polls have run out.
 */
#include "GTITarvikImportSource.h"

#include "GDeviceIO.h"
#include "GSerialDevice.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "Tarvik.h"

#include <algorithm>
#include <string>

namespace
{
const int kBaudRate = 38400;
const int kInputQueueBytes = 6144;
} // namespace

GTITarvikImportSource::GTITarvikImportSource(GStdObject* parent)
    : GTICalculatorSourceCBL2(kSourceType, parent)
{
    SetMachineID(kStandAloneTarvik);
}

GTITarvikImportSource::~GTITarvikImportSource() = default;

// Returns 0 only when the device was opened, configured and cleared. It can be called again, as
// any earlier device is deleted first.
int GTITarvikImportSource::InitDevice(const GPortRef* portRef)
{
    DeleteDevice();
    mDeviceIO = CreateDevice(portRef, this);
    if (!GUtils::Assert(mDeviceIO != nullptr, __FILE__, "GTITarvikImportSource::InitDevice", __LINE__))
        return -1;
    if (mDeviceIO->Open(portRef) != 0)
    {
        GUtils::Trace(L"Error from GetDeviceIOPtr()->Open()", __FILE__, "GTITarvikImportSource::InitDevice",
                      __LINE__);
        return -1;
    }
    int result = 0;
    if (mDeviceIO->IsOpen())
    {
        // Reads need not wait: GetCBL2Response pauses between polls and asks only for bytes
        // already reported as available.
        mDeviceIO->SetReadTimeoutMs(0);
        // Only a serial device has line settings. Any other transport skips them, leaves a trace,
        // and still counts as successful.
        if (auto* serial = dynamic_cast<GSerialDevice*>(mDeviceIO))
        {
            // Each step only after the ones before it worked; a failure is
            // traced for its step and every later one.
            if (serial->SetLineParams(0, 3, 0) != 0)
                result = -1;
            if (result != 0)
                GUtils::Trace(L"Error from pSerial->SetUpPort()", __FILE__,
                              "GTITarvikImportSource::InitDevice", __LINE__);
            if (result == 0 && serial->SetBaudRate(kBaudRate) != 0)
                result = -1;
            if (result != 0)
                GUtils::Trace(L"Error from pSerial->SetBaudRate()", __FILE__,
                              "GTITarvikImportSource::InitDevice", __LINE__);
            if (result == 0 && serial->SetQueueSizes(kInputQueueBytes) != 0)
                result = -1;
            if (result != 0)
                GUtils::Trace(L"Error from pSerial->SetBufferSize()", __FILE__,
                              "GTITarvikImportSource::InitDevice", __LINE__);
        }
        else
            GUtils::Trace(L"pSerial came back NULL!!!", __FILE__, "GTITarvikImportSource::InitDevice",
                          __LINE__);
    }
    // Old input is cleared only if the steps before worked. The trace below is also written when
    // one of those failed.
    if (result == 0)
        result = mDeviceIO->ClearIO() == 0 ? 0 : -1;
    if (result != 0)
    {
        GUtils::Trace(L"Error from pDevice->ClearIO()", __FILE__, "GTITarvikImportSource::InitDevice",
                      __LINE__);
        return -1;
    }
    SetMachineID(kStandAloneTarvik);
    return 0;
}

int GTITarvikImportSource::WriteLine(const std::string& text)
{
    const int result = mDeviceIO && mDeviceIO->Write(text.c_str()) == 0 ? 0 : -1;
    // Pauses after a failed write too, so each call takes at least this long.
    Pause(kLinePauseMs);
    return result;
}

int GTITarvikImportSource::SendCBL2Command(const std::vector<double>& command)
{
    // The wake line goes out first and gets its pause before the command follows; if it fails, the
    // command is not sent.
    if (WriteLine(std::string(Tarvik::kWakeCommand)) != 0)
        return -1;
    const std::string line = Tarvik::MakeCommandFromNumbers(command);
    return mDeviceIO && mDeviceIO->Write(line.c_str()) == 0 ? 0 : -1;
}

int GTITarvikImportSource::RequestCBL2Response()
{
    return WriteLine(std::string(Tarvik::kFetchCommand));
}

// Reads until the polls run dry, then parses everything at once. With a label pointer the values
// are left untouched.
int GTITarvikImportSource::GetCBL2Response(std::vector<double>& values, std::string* label)
{
    std::string reply;
    int result = 0;
    // The empty polls count over the whole answer: a slow answer is not
    // waited for without end.
    for (int empty = 0; result == 0 && empty < kEmptyPolls;)
    {
        Pause(kLinePauseMs);
        const int available = mDeviceIO ? mDeviceIO->BytesAvailable() : 0;
        if (available <= 0)
        {
            ++empty;
            continue;
        }
        unsigned char piece[kReadPiece];
        // A large answer comes in pieces, one per poll: 2500 waiting bytes are read as 1024, 1024
        // and 452.
        int count = std::min(available, kReadPiece);
        if (mDeviceIO->Read(piece, &count, count) != 0)
        {
            GUtils::Trace(L"Error from pPortRead; nNumBytes was " + GTextUtils::ConvertIntToString(available),
                          __FILE__, "GTITarvikImportSource::GetCBL2Response", __LINE__);
            result = -1;
            break;
        }
        // Read writes its own count back, so it is held to the buffer's size before it is used as
        // a length.
        reply.append(reinterpret_cast<const char*>(piece),
                     static_cast<std::size_t>(std::clamp(count, 0, kReadPiece)));
    }
    if (reply.empty())
    {
        result = -1;
        GUtils::Trace(L"0 bytes read.", __FILE__, "GTITarvikImportSource::GetCBL2Response", __LINE__);
    }
    // A failed read discards the pieces gathered before it, so half an answer is not parsed.
    if (result == -1)
    {
        GUtils::Trace(L"Error condition; did not parse data.", __FILE__,
                      "GTITarvikImportSource::GetCBL2Response", __LINE__);
        return -1;
    }
    if (label)
    {
        // Takes the text between the first and the last quote: "CH1" in quotes gives CH1. With
        // fewer than two quotes the label is empty, yet the call returns 0, so callers must check
        // for an empty label themselves.
        const std::size_t first = reply.find('"');
        const std::size_t last = reply.rfind('"');
        *label = first != std::string::npos && last > first ? reply.substr(first + 1, last - first - 1)
                                                            : std::string();
        return 0;
    }
    Tarvik::ParseReply(reply.c_str(), values);
    // An answer without numbers counts as a failure, so a result of 0 means at least one value.
    if (values.empty())
    {
        GUtils::Trace(L"Tarvik::ParseTextData() returned with empty list", __FILE__,
                      "GTITarvikImportSource::GetCBL2Response", __LINE__);
        return -1;
    }
    return 0;
}
