#include "GFirmwareUpdaterTarvik.h"

#include "GDeviceIO.h"
#include "GPortRef.h"
#include "GQZTThread.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "Tarvik.h"
#include "ZIVATarvikSource.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

namespace
{
const std::size_t kNumerineReserve = 750000;
const std::size_t kFirmwareReserve = 650000;
// Header-area lines are read to this many characters; the rest is dropped.
const std::size_t kLongestHeaderLine = 511;
const char kEndOfFileRecord[] = ":00000001FF";
const int kCommandPauseMs = 70;
const int kBeforeCommandMs = 100;
const int kLargestAnswerRead = 512;
const int kReplyLineRoom = 128;
const int kNumerineSpaceBytes = 117;
const int kQueryTimeoutSeconds = 30;
const int kFirmwareAnswerSeconds = 30;
const int kNumerineAnswerSeconds = 70;
const int kNumerineStoreMs = 6000;
const int kConnectionTests = 30;
const int kConnectionTestPauseMs = 1000;
const int kProgressLineStep = 100;

int ClampToInt(long long value)
{
    return static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string WithoutLeadingBlanks(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first);
}

// The decimal number the text begins with (after blanks); 0 when none. Not
// the user's decimal separator: the file and the interface write points.
double ReadDecimal(const std::string& text)
{
    const std::string trimmed = WithoutLeadingBlanks(text);
    double value = 0.0;
    const char* begin = trimmed.data();
    if (!trimmed.empty() && trimmed.front() == '+')
        ++begin;
    const auto [end, error] = std::from_chars(begin, trimmed.data() + trimmed.size(), value);
    (void)end;
    return error == std::errc() ? value : 0.0;
}

// The integer the text begins with, in the base its prefix gives (0x hex,
// a leading 0 octal, else decimal), clamped to the int range.
int ReadInteger(const std::string& text)
{
    return ClampToInt(std::strtoll(text.c_str(), nullptr, 0));
}

std::string WithoutKey(std::string line, const std::string& key)
{
    for (std::size_t at = line.find(key); at != std::string::npos; at = line.find(key, at))
        line.erase(at, key.size());
    return line;
}

// One header-area line without its "\n"; a long line keeps its beginning
// and the rest, up to its "\n", is passed over rather than taken for the
// next line.
std::string ReadHeaderLine(std::istream& stream)
{
    std::string line;
    std::getline(stream, line);
    if (line.size() > kLongestHeaderLine)
        line.resize(kLongestHeaderLine);
    return line;
}

bool BeginsWith(const std::string& text, const char* start)
{
    return text.compare(0, std::strlen(start), start) == 0;
}

// Reads the file's bytes where they lie: the file is large and is held
// once, not again as a stream's copy.
class BytesBuffer : public std::streambuf
{
public:
    explicit BytesBuffer(std::string& bytes)
    {
        setg(bytes.data(), bytes.data(), bytes.data() + bytes.size());
    }
    long long Consumed() const { return static_cast<long long>(gptr() - eback()); }
};

// The loader's acknowledgement has come: "; OK" and its line's end.
bool HoldsAcknowledgement(const std::string& answer)
{
    const std::size_t ok = answer.find("; OK");
    return ok != std::string::npos && answer.find('\n', ok) != std::string::npos;
}
} // namespace

int GFirmwareUpdaterTarvik::GetProgressTotal() const
{
    return ClampToInt(4LL * mNumerineSize + mFirmwareSize);
}

double GFirmwareUpdaterTarvik::ParseNumerineDate(const std::string& text)
{
    if (text.size() < 8)
        return 0.0;
    std::string monthAndDay = text.substr(0, 5);
    monthAndDay.erase(std::remove(monthAndDay.begin(), monthAndDay.end(), '.'), monthAndDay.end());
    return ReadDecimal(text.substr(6, 2) + "." + monthAndDay);
}

bool GFirmwareUpdaterTarvik::IsValidFlashHeader(const unsigned char* header)
{
    if (!header)
        return false;
    return std::memcmp(header, "**TIFL**", 8) == 0 && header[10] == 0x01 && header[11] == 0x88 &&
           header[48] == 0x42 && (header[49] == 0x23 || header[49] == 0x29);
}

bool GFirmwareUpdaterTarvik::ParseFileHeader(std::istream& stream)
{
    std::string line = ReadHeaderLine(stream);
    while (stream && BeginsWith(line, "//"))
        line = ReadHeaderLine(stream);
    // The first other line and the two after it say nothing the update uses.
    ReadHeaderLine(stream);
    ReadHeaderLine(stream);
    mFirmwareVersion = ReadDecimal(WithoutKey(ReadHeaderLine(stream), "FirmwareVersion:"));
    mNumerineVersion =
        ParseNumerineDate(WithoutLeadingBlanks(WithoutKey(ReadHeaderLine(stream), "NumerineVersion:")));
    mFirmwareSize = ReadInteger(WithoutKey(ReadHeaderLine(stream), "FirmwareOSSizeBytes:"));
    mNumerineSize = ReadInteger(WithoutKey(ReadHeaderLine(stream), "NumerineSizeBytes:"));
    // A header that names no section would update nothing and end as a
    // success: the lines are elsewhere or their versions are no numbers.
    return mFirmwareVersion != 0.0 || mNumerineVersion != 0.0;
}

bool GFirmwareUpdaterTarvik::ReadHexFile(unsigned char* numerineHeader,
                                         std::vector<unsigned char>* numerineImage,
                                         unsigned char* firmwareHeader,
                                         std::vector<unsigned char>* firmwareImage)
{
    if (!GUtils::Assert(numerineHeader && numerineImage && firmwareHeader && firmwareImage, __FILE__,
                        "GFirmwareUpdaterTarvik::ReadHexFile", __LINE__))
        return false;
    const std::wstring pattern = mSource->GetFirmwareFileNamePattern();
    const std::wstring name = mSource->LocateFirmwareFile(pattern);
    const std::wstring path = GUtils::OSGetSupportFolder() + (name.empty() ? pattern : name);
    std::ifstream file;
    if (!name.empty())
        file.open(GTextUtils::ConvertWideToNarrow(path), std::ios::in | std::ios::binary);
    if (!file.is_open())
    {
        GUtils::MessageBoxW(
            GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_NO_FIRMWARE_FILE_FOUND"),
                                   GTextUtils::GetStringByKey(L"ZUZI_NO_FIRMWARE_FILE_FOUND_SUB"), path));
        return false;
    }
    const auto refuseAsTooLarge = [&path]
    {
        GUtils::MessageBoxW(
            GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_FIRMWARE_FILE_TOO_LARGE"),
                                   GTextUtils::GetStringByKey(L"ZUZI_FIRMWARE_FILE_TOO_LARGE_SUB"), path));
        return false;
    };
    // The file is held whole while it is read: one larger than any the
    // interface can take is refused before a byte of it is.
    file.seekg(0, std::ios::end);
    const std::streamoff length = file.tellg();
    file.seekg(0, std::ios::beg);
    if (length < 0 || length > kLargestFileBytes)
        return refuseAsTooLarge();
    std::string contents((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    file.close();
    const long long fileSize = static_cast<long long>(contents.size());
    BytesBuffer buffer(contents);
    std::istream stream(&buffer);

    if (!ParseFileHeader(stream))
        return false;
    SetStatusText(GTextUtils::GetStringByKey(L"ZUZI_FIRMWAREUPDATER_UPDATE_READING_FILE"));
    SetTotal(ClampToInt(fileSize));
    SetProgress(0);

    struct Section
    {
        double version;
        // The image's size as the header line gives it; 0 or less for none.
        int declaredSize;
        unsigned char* header;
        std::vector<unsigned char>* image;
    };
    for (const Section& section : {Section{mNumerineVersion, mNumerineSize, numerineHeader, numerineImage},
                                   Section{mFirmwareVersion, mFirmwareSize, firmwareHeader, firmwareImage}})
    {
        std::fill(section.header, section.header + kFlashHeaderBytes, 0);
        if (section.version == 0.0)
            continue;
        const std::int64_t longest =
            section.declaredSize > 0 ? std::min<std::int64_t>(section.declaredSize, kLargestImageBytes)
                                     : kLargestImageBytes;
        stream.read(reinterpret_cast<char*>(section.header), kFlashHeaderBytes);
        if (stream.gcount() != kFlashHeaderBytes)
            return false;
        int lineCount = 0;
        for (;;)
        {
            std::string line;
            if (!std::getline(stream, line) && line.empty())
                return false;
            const bool ended = stream.eof();
            if (!ended)
                line += '\n';
            section.image->insert(section.image->end(), line.begin(), line.end());
            // Text beyond what the header says is no part of this image.
            if (static_cast<std::int64_t>(section.image->size()) > longest)
                return refuseAsTooLarge();
            if (BeginsWith(line, kEndOfFileRecord))
                break;
            // A last line without its end is no end-of-file record.
            if (ended)
                return false;
            ++lineCount;
            // Every hundredth line, as the sending does: a text each line
            // cost more than the reading.
            if (lineCount % kProgressLineStep == 0)
            {
                // What the file has given so far, headers included: the
                // bar rises to the whole file.
                const long long consumed = buffer.Consumed();
                SetInfoText(MakeProgressText(static_cast<unsigned>(std::max(0LL, fileSize - consumed))));
                SetProgress(ClampToInt(consumed));
            }
        }
    }
    SetProgress(ClampToInt(fileSize));
    return true;
}

int GFirmwareUpdaterTarvik::DoFirmwareUpdate()
{
    std::vector<unsigned char> numerineImage;
    std::vector<unsigned char> firmwareImage;
    numerineImage.reserve(kNumerineReserve);
    firmwareImage.reserve(kFirmwareReserve);
    unsigned char numerineHeader[kFlashHeaderBytes] = {};
    unsigned char firmwareHeader[kFlashHeaderBytes] = {};
    if (!ReadHexFile(numerineHeader, &numerineImage, firmwareHeader, &firmwareImage))
        return 1;

    auto* tarvik = dynamic_cast<ZIVATarvikSource*>(mSource);
    if (!GUtils::Assert(tarvik != nullptr, __FILE__, "GFirmwareUpdaterTarvik::DoFirmwareUpdate", __LINE__))
        return 1;
    tarvik->WakeInterface();
    tarvik->PowerAlwaysOn();

    SetStatusText(GTextUtils::GetStringByKey(L"ZUZI_FIRMWAREUPDATER_CHECKING_NUMERINE"));
    SetProgress(0);
    const bool sendNumerine = mNumerineVersion != 0.0 && GetInstalledNumerineDate() < mNumerineVersion;
    if (!sendNumerine)
        mNumerineSize = 0;

    int result = 0;
    if (sendNumerine && !UpdateNumerine(numerineHeader, numerineImage))
        result = 2;
    if (mFirmwareVersion != 0.0 && !UpdateOperatingSystem(firmwareHeader, firmwareImage))
        result = 1;
    return result;
}

double GFirmwareUpdaterTarvik::GetInstalledNumerineDate()
{
    std::string answer;
    int count = 0;
    SendCommandAndWait(std::string(Tarvik::kNumerineDateCommand), "DATE:mm.dd.yy", &answer, &count,
                       kQueryTimeoutSeconds, false);
    const std::size_t colon = answer.find(':');
    // What came, up to 8 characters: a short answer gives no date.
    return ParseNumerineDate(answer.substr(colon == std::string::npos ? 0 : colon + 1, 8));
}

int GFirmwareUpdaterTarvik::GetNumerineSpace()
{
    std::string answer;
    int count = kNumerineSpaceBytes;
    SendCommandAndWait(std::string(Tarvik::kNumerineSpaceCommand), nullptr, &answer, &count,
                       kQueryTimeoutSeconds, false);
    std::vector<double> numbers;
    Tarvik::ParseReply(answer.c_str(), numbers);
    int space = 0;
    if (numbers.size() >= 2 && Tarvik::ConvertReplyNumberToInt(numbers.back(), &space))
        return space;
    return 0;
}

bool GFirmwareUpdaterTarvik::UpdateNumerine(const unsigned char* header,
                                            const std::vector<unsigned char>& image)
{
    if (!IsValidFlashHeader(header))
        return false;
    SetStatusText(GTextUtils::GetStringByKey(L"ZUZI_FIRMWAREUPDATER_UPDATE_NUMERINE"));
    int length = 0;
    GUtils::OSConvertBytesToInt(header[74], header[75], header[76], header[77], &length);
    // The length is unsigned on the interface.
    if (!(GetNumerineSpace() > static_cast<std::uint32_t>(length) / 2.0) || !SendImage(false, image))
        return false;
    SetInfoText(GTextUtils::GetStringByKey(L"ZUZI_FIRMWAREUPDATER_WAITING_FOR_NUMERINE"));
    // The interface stores the program in its flash before it takes more.
    GUtils::Sleep(kNumerineStoreMs);
    return true;
}

bool GFirmwareUpdaterTarvik::UpdateOperatingSystem(const unsigned char* header,
                                                   const std::vector<unsigned char>& image)
{
    if (!IsValidFlashHeader(header))
        return false;
    SetStatusText(
        GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_FIRMWAREUPDATER_UPDATE_TYPE_FIRMWARE"),
                               GTextUtils::GetStringByKey(L"ZUZI_FIRMWAREUPDATER_UPDATE_TYPE_FIRMWARE_SUB"),
                               mSource->GetSourceDescription(false)));
    const bool usb = mSource->GetPortRef().GetPortType() == GPortRef::kUSB;
    if (!ResetToLoader() || !SendImage(true, image))
        return false;
    // A USB interface leaves and comes back through device detection.
    if (usb)
        return true;
    SetStatusText(GTextUtils::GetStringByKey(L"ZUZI_FIRMWAREUPDATER_SERIAL_MSG"));
    for (int test = 0; test < kConnectionTests; ++test)
    {
        if (test > 0)
            GUtils::Sleep(kConnectionTestPauseMs);
        if (mSource->DUDTestConnection() == 0)
            return true;
    }
    return false;
}

bool GFirmwareUpdaterTarvik::ResetToLoader()
{
    std::string answer;
    int count = 0;
    return SendCommandAndWait(std::string(Tarvik::kLoaderResetLine), Tarvik::kLoaderAcknowledgement.data(),
                              &answer, &count, kFirmwareAnswerSeconds, true);
}

bool GFirmwareUpdaterTarvik::SendImage(bool isFirmware, const std::vector<unsigned char>& image)
{
    GDeviceIO* device = mSource->GetDeviceIO();
    if (!device)
        return false;
    const std::size_t size = image.size();
    std::string banner;
    int answerSeconds = 0;
    int weight = 0;
    if (isFirmware)
    {
        banner = std::string(Tarvik::kLoaderBaseCodeBanner);
        answerSeconds = kFirmwareAnswerSeconds;
        weight = 1;
        mFirmwareSize = ClampToInt(static_cast<long long>(size));
    }
    else
    {
        banner = std::string(Tarvik::kLoaderUserImageBanner) + " " + std::to_string(size) + "\n";
        answerSeconds = kNumerineAnswerSeconds;
        weight = 4;
        mNumerineSize = ClampToInt(static_cast<long long>(size));
    }
    SetInfoText(MakeProgressText(static_cast<unsigned>(size)));
    SetTotal(GetProgressTotal());

    std::string answer;
    int count = 0;
    if (!SendCommandAndWait(banner, Tarvik::kLoaderAcknowledgement.data(), &answer, &count, answerSeconds,
                            false))
        return false;

    std::size_t position = 0;
    std::size_t sent = 0;
    int lineNumber = 0;
    while (position < size)
    {
        // Read once per line: the controller's finish or a stop ends the
        // transfer at the next line.
        if (!mSource->IsUpdatingFirmware() || mSource->IsFirmwareUpdateStopRequested())
            return false;
        const auto newline = std::find(image.begin() + static_cast<long>(position), image.end(), '\n');
        const std::size_t end =
            newline == image.end() ? position : static_cast<std::size_t>(newline - image.begin());
        int length = static_cast<int>(end - position + 1);
        if (device->Write(image.data() + position, &length) != 0)
            return false;
        position = end + 1;
        mProgress = ClampToInt(static_cast<long long>(mProgress) + static_cast<long long>(length) * weight);
        sent += static_cast<std::size_t>(length);
        if (lineNumber % kProgressLineStep == 0)
        {
            SetInfoText(MakeProgressText(static_cast<unsigned>(size - sent)));
            SetProgress(mProgress);
        }
        ++lineNumber;
        std::string line;
        // The interface may answer its last line no more: it is restarting.
        if (!ReadReplyLine(answerSeconds, &line) && position < size)
        {
            SetInfoText(GTextUtils::GetStringByKey(L"ZUZI_FIRMWAREUPDATER_STATUS_ERROR_WRITING"));
            return false;
        }
        GQZTThread::OSYield();
    }
    return true;
}

bool GFirmwareUpdaterTarvik::SendCommandAndWait(const std::string& command, const char* expected,
                                                std::string* answer, int* count, int seconds, bool keepAlive)
{
    if (!GUtils::Assert(answer != nullptr && count != nullptr, __FILE__,
                        "GFirmwareUpdaterTarvik::SendCommandAndWait", __LINE__))
        return false;
    answer->clear();
    GDeviceIO* device = mSource->GetDeviceIO();
    if (!device)
    {
        *count = 0;
        return false;
    }
    const int polls = seconds * 1000 / (mReadTimeout + kCommandPauseMs);
    const bool awaitAcknowledgement = expected && Tarvik::kLoaderAcknowledgement == expected;
    device->SetReadTimeoutMs(mReadTimeout);
    GUtils::Sleep(kBeforeCommandMs);
    device->ClearIO();
    int length = static_cast<int>(command.size());
    const int written = device->Write(reinterpret_cast<const unsigned char*>(command.data()), &length);
    GUtils::Sleep(kCommandPauseMs);
    if (written != 0)
    {
        *count = 0;
        return false;
    }

    const int wanted = *count;
    int received = 0;
    bool done = false;
    unsigned char buffer[kLargestAnswerRead];
    for (int poll = 0; poll < polls && !done; ++poll)
    {
        if (keepAlive)
            device->Write(std::string(Tarvik::kLoaderKeepAlive).c_str());
        GUtils::Sleep(kCommandPauseMs);
        // Never more than the buffer holds, however much is waiting.
        int bytes = std::clamp(device->BytesAvailable(), 0, kLargestAnswerRead);
        if (device->Read(buffer, &bytes, kLargestAnswerRead) != 0)
            break;
        received += bytes;
        if (bytes <= 0)
            continue;
        answer->append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(bytes));
        // The loader's own answer must come: an echo, a normal reply or an
        // error is no sign that the loader runs.
        if (awaitAcknowledgement)
            done = HoldsAcknowledgement(*answer);
        else
            done = expected != nullptr || received >= wanted;
    }
    *count = received;
    return done;
}

bool GFirmwareUpdaterTarvik::ReadReplyLine(int seconds, std::string* line)
{
    if (!GUtils::Assert(line != nullptr, __FILE__, "GFirmwareUpdaterTarvik::ReadReplyLine", __LINE__))
        return false;
    line->clear();
    GDeviceIO* device = mSource->GetDeviceIO();
    if (!device)
        return false;
    const int polls = seconds * 1000 / (mReadTimeout + 1);
    int room = kReplyLineRoom;
    unsigned char buffer[kReplyLineRoom];
    for (int poll = 0; poll < polls; ++poll)
    {
        int bytes = room;
        device->Read(buffer, &bytes, room);
        if (bytes <= 0)
            continue;
        bytes = std::min(bytes, room);
        room -= bytes;
        line->append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(bytes));
        if (line->find('\n') != std::string::npos)
            return true;
    }
    return false;
}
