// ZIVASolvantaSource: the unit's file system and programs, its clock and its
// system version, all through the FTL child. Texts travel as UTF-8 in fixed
// 256-byte fields; counts are 32-bit, least significant byte first.
#include "ZIVASolvantaSource.h"

#include "GFileRef.h"
#include "GSolvantaDevice.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "PlatformDeviceLibraries.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace
{
const unsigned char kListCommand = 164;
const unsigned char kOpenCommand = 165;
const unsigned char kReadCommand = 166;
const unsigned char kWriteCommand = 167;
const unsigned char kCloseCommand = 168;
const unsigned char kDeleteCommand = 169;
const unsigned char kCreateFolderCommand = 170;
const unsigned char kClockCommand = 176;
const unsigned char kStartProgramCommand = 177;
const unsigned char kPollProgramCommand = 178;

const int kFileCommandMs = 1000;
const int kField = 256;
const int kHeader = 4;
const int kChunkBlock = kHeader + ZIVASolvantaSource::kPageSize;
// Exit code, still-running byte, count, then the output.
const int kPollHeader = 6;
const int kPollBlock = kPollHeader + ZIVASolvantaSource::kPageSize;
const int kClockBlock = 41;
const unsigned char kOpenForReading = 1;
const unsigned char kOpenForWriting = 2;
// The unit's constant for new files and folders.
const unsigned char kUnitFileMode = 0x70;
const unsigned kPollPauseMs = 10;

std::int32_t Little32(const unsigned char* bytes)
{
    const std::uint32_t value = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                                static_cast<std::uint32_t>(bytes[2]) << 16 |
                                static_cast<std::uint32_t>(bytes[3]) << 24;
    return static_cast<std::int32_t>(value);
}

void PutLittle32(unsigned char* bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

// A bounded copy into a fixed field: zero-padded when shorter, cut without
// a terminating zero when as long or longer.
void PutField(unsigned char* field, int size, const std::string& text)
{
    std::memset(field, 0, static_cast<std::size_t>(size));
    std::memcpy(field, text.data(), std::min(text.size(), static_cast<std::size_t>(size)));
}

void PutField(unsigned char* field, const std::wstring& text)
{
    PutField(field, kField, GTextUtils::ConvertWideToNarrow(text));
}

std::string Narrow(const std::wstring& text)
{
    return GTextUtils::ConvertWideToNarrow(text);
}

// Characters a shell on the unit would read as more than a file name.
bool HoldsShellCharacters(const std::wstring& path)
{
    static const std::wstring shellCharacters = L";&|`$()<>\\\"'*?[]{}~#!";
    for (wchar_t c : path)
        if (c < 0x20 || c == 0x7F || shellCharacters.find(c) != std::wstring::npos)
            return true;
    return false;
}
} // namespace

// --- Plumbing ---

bool ZIVASolvantaSource::FTLCommand(unsigned char command, const unsigned char* parameters, int length,
                                    unsigned char* reply, int* replyLength, int timeoutMs)
{
    const GSolvantaDevice* device = GetSolvantaDevice();
    return device && PlatformRKIO::Get().SendCmdAndGetResponse(device->GetRKIOFTLDeviceHandle(), command,
                                                               parameters, length, reply, replyLength,
                                                               timeoutMs) == 0;
}

bool ZIVASolvantaSource::LockFTL()
{
    GSolvantaDevice* device = GetSolvantaDevice();
    if (!GUtils::Assert(device != nullptr, __FILE__, "ZIVASolvantaSource::LockFTL", __LINE__))
        return false;
    return device->LockFTLDevice(1);
}

void ZIVASolvantaSource::UnlockFTL()
{
    if (GSolvantaDevice* device = GetSolvantaDevice())
        device->UnlockFTLDevice();
}

void ZIVASolvantaSource::ReportProblem(const wchar_t* operation, const char* function, int line)
{
    GUtils::Trace(std::wstring(L"Problem in ") + operation, __FILE__, function, line);
    HandleTroubleCommunicating();
}

// --- Paths ---

std::wstring ZIVASolvantaSource::MapAbstractPath(const std::wstring& path) const
{
    if (path.empty())
        return path;
    const auto startsWith = [&path](const std::wstring& name)
    { return !name.empty() && path.compare(1, name.size(), name) == 0; };
    if (startsWith(VQ_ABSTRACT_ROOT))
        return ROOT_FOLDER + DATA_FOLDER + path.substr(std::min(path.size(), 1 + VQ_ABSTRACT_ROOT.size()));
    if (startsWith(VQ_ABSTRACT_EXTERNAL_DRIVE_NAME))
        return EXTERNAL_DRIVES_FOLDER + EXTERNAL_DRIVES_NAME +
               path.substr(std::min(path.size(), 1 + VQ_ABSTRACT_EXTERNAL_DRIVE_NAME.size()));
    return path;
}

// --- Listings ---

bool ZIVASolvantaSource::ListSingleVQFolderContents(const std::wstring& path, std::vector<SVQFolderEntry>& entries)
{
    if (mDeviceNumber == -1)
        return false;
    if (!LockFTL())
    {
        GUtils::Trace(L"Can't lock FTL device", __FILE__, "ZIVASolvantaSource::ListSingleVQFolderContents",
                      __LINE__);
        HandleTroubleCommunicating();
        return false;
    }
    unsigned char block[kField + 4] = {};
    PutField(block, path);
    std::vector<unsigned char> listing;
    std::vector<unsigned char> reply(kChunkBlock);
    bool result = true;
    bool malformed = false;
    std::uint32_t offset = 0;
    std::int32_t still = 0;
    do
    {
        PutLittle32(block + kField, offset);
        int length = kChunkBlock;
        if (!FTLCommand(kListCommand, block, static_cast<int>(sizeof block), reply.data(), &length, kFileCommandMs))
        {
            result = false;
            break;
        }
        // A reply without its header, or a page that brings nothing while
        // more is announced, would have the listing asked for ever.
        if (length < kHeader)
        {
            malformed = true;
            break;
        }
        const int bytes = std::min(length - kHeader, kPageSize);
        listing.insert(listing.end(), reply.begin() + kHeader, reply.begin() + kHeader + bytes);
        still = Little32(reply.data());
        if (still > 0 && bytes <= 0)
        {
            malformed = true;
            break;
        }
        offset += kPageSize;
    } while (still > 0);
    if (malformed)
    {
        result = false;
        ReportProblem(L"ListSingleVQFolderContents", "ZIVASolvantaSource::ListSingleVQFolderContents", __LINE__);
    }
    if (result)
    {
        std::size_t i = 0;
        while (i < listing.size())
        {
            const unsigned char attributes = listing[i++];
            const std::size_t start = i;
            while (i < listing.size() && listing[i] != 0)
                ++i;
            if (i >= listing.size())
                break;
            const std::wstring name = GTextUtils::ConvertNarrowToWide(
                std::string(reinterpret_cast<const char*>(listing.data() + start), i - start));
            ++i;
            if ((attributes & (SVQFolderEntry::kFile | SVQFolderEntry::kFolder)) && name != L"." && name != L"..")
                entries.push_back({name, attributes});
        }
    }
    UnlockFTL();
    return result;
}

bool ZIVASolvantaSource::VQListFolderContents(const std::wstring& path, std::vector<SVQFolderEntry>& entries)
{
    entries.clear();
    if (mDeviceNumber == -1)
        return false;
    bool result = false;
    if (path == L"/")
    {
        entries.push_back({VQ_ABSTRACT_ROOT, kVirtualEntryAttributes});
        std::vector<SVQFolderEntry> drives;
        result = ListSingleVQFolderContents(EXTERNAL_DRIVES_FOLDER, drives);
        if (result)
            for (const SVQFolderEntry& drive : drives)
                if ((drive.attributes & SVQFolderEntry::kFolder) &&
                    drive.name.compare(0, EXTERNAL_DRIVES_NAME.size(), EXTERNAL_DRIVES_NAME) == 0)
                    entries.push_back({VQ_ABSTRACT_EXTERNAL_DRIVE_NAME + drive.name.substr(EXTERNAL_DRIVES_NAME.size()),
                                       kVirtualEntryAttributes});
    }
    else
        result = ListSingleVQFolderContents(MapAbstractPath(path), entries);
    if (!result)
        ReportProblem(L"VQListFolderContents", "ZIVASolvantaSource::VQListFolderContents", __LINE__);
    return result;
}

unsigned char ZIVASolvantaSource::VQGetFileFlags(const std::wstring& path)
{
    std::wstring mapped = MapAbstractPath(path);
    if (mapped.size() > 1 && mapped.back() == L'/')
        mapped.pop_back();
    const std::wstring name = GTextUtils::GetFileNameFromPath(mapped);
    std::vector<SVQFolderEntry> entries;
    if (!ListSingleVQFolderContents(GTextUtils::GetFolderFromPath(mapped), entries))
        return 0;
    for (const SVQFolderEntry& entry : entries)
        if (entry.name == name)
            return entry.attributes;
    return 0;
}

// --- Transfers ---

bool ZIVASolvantaSource::VQCopyFileToSolvanta(const GFileRef& local, const std::wstring& path)
{
    if (mDeviceNumber == -1)
        return false;
    if (!LockFTL())
    {
        ReportProblem(L"VQCopyFileToSolvanta", "ZIVASolvantaSource::VQCopyFileToSolvanta", __LINE__);
        return false;
    }
    bool result = local.OSExists() && !local.OSIsDirectory();
    const std::wstring mapped = MapAbstractPath(path);
    if (result)
    {
        unsigned char open[kField + 2] = {};
        PutField(open, mapped);
        open[kField] = kOpenForWriting;
        open[kField + 1] = kUnitFileMode;
        result = FTLCommand(kOpenCommand, open, static_cast<int>(sizeof open), nullptr, nullptr, kFileCommandMs);
    }
    if (result)
    {
        std::ifstream stream(Narrow(local.GetPath()), std::ios::binary);
        if (!stream.is_open())
            result = false;
        else
        {
            std::vector<unsigned char> chunk(kChunkBlock);
            std::streamsize count = 0;
            do
            {
                stream.read(reinterpret_cast<char*>(chunk.data() + kHeader), kPageSize);
                if (stream.bad())
                {
                    result = false;
                    break;
                }
                count = stream.gcount();
                PutLittle32(chunk.data(), static_cast<std::uint32_t>(count));
                if (!FTLCommand(kWriteCommand, chunk.data(), kChunkBlock, nullptr, nullptr, kFileCommandMs))
                {
                    result = false;
                    break;
                }
            } while (count == kPageSize);
            stream.close();
            if (!FTLCommand(kCloseCommand, nullptr, 0, nullptr, nullptr, kFileCommandMs))
                result = false;
        }
    }
    if (result)
    {
        // The argument text reaches a shell on the unit: a name that would
        // become a second command there is left as the unit made it.
        if (HoldsShellCharacters(mapped))
            GUtils::Trace(L"chmod skipped: " + mapped, __FILE__, "ZIVASolvantaSource::VQCopyFileToSolvanta",
                          __LINE__);
        else
            VQExecute(L"chmod", L" 777 " + mapped, nullptr, nullptr, true, true, kFileCommandMs);
    }
    UnlockFTL();
    if (!result)
        ReportProblem(L"VQCopyFileToSolvanta", "ZIVASolvantaSource::VQCopyFileToSolvanta", __LINE__);
    return result;
}

bool ZIVASolvantaSource::VQCopyFileFromSolvanta(const std::wstring& path, const GFileRef& local, bool quiet)
{
    if (mDeviceNumber == -1)
        return false;
    bool result = LockFTL();
    const bool locked = result;
    if (result)
    {
        unsigned char open[kField + 2] = {};
        PutField(open, MapAbstractPath(path));
        open[kField] = kOpenForReading;
        open[kField + 1] = kUnitFileMode;
        result = FTLCommand(kOpenCommand, open, static_cast<int>(sizeof open), nullptr, nullptr, kFileCommandMs);
    }
    if (result)
    {
        std::ofstream stream(Narrow(local.GetPath()), std::ios::binary | std::ios::trunc);
        if (!stream.is_open())
            result = false;
        else
        {
            const unsigned char request[4] = {};
            std::vector<unsigned char> reply(kChunkBlock);
            for (;;)
            {
                int length = kChunkBlock;
                if (!FTLCommand(kReadCommand, request, 4, reply.data(), &length, kFileCommandMs))
                {
                    result = false;
                    break;
                }
                const std::int32_t count = length >= kHeader ? Little32(reply.data()) : -1;
                // The unit's count must fit what its reply carries.
                if (count < 0 || count > kPageSize || count > length - kHeader)
                {
                    result = false;
                    break;
                }
                if (count == 0)
                    break;
                stream.write(reinterpret_cast<const char*>(reply.data() + kHeader), count);
                if (!stream.good())
                {
                    result = false;
                    break;
                }
            }
            stream.close();
            if (!FTLCommand(kCloseCommand, nullptr, 0, nullptr, nullptr, kFileCommandMs))
                result = false;
        }
    }
    if (locked)
        UnlockFTL();
    if (!result && !quiet)
        ReportProblem(L"VQCopyFileFromSolvanta", "ZIVASolvantaSource::VQCopyFileFromSolvanta", __LINE__);
    return result;
}

// --- Folders and deletion ---

bool ZIVASolvantaSource::VQCreateFolder(const std::wstring& parent, const std::wstring& name)
{
    if (mDeviceNumber == -1)
        return false;
    bool result = LockFTL();
    if (result)
    {
        if (VQGetFileFlags(parent + name) == 0)
        {
            unsigned char block[1 + 2 * kField] = {};
            block[0] = kUnitFileMode;
            PutField(block + 1, MapAbstractPath(parent));
            PutField(block + 1 + kField, name);
            result = FTLCommand(kCreateFolderCommand, block, static_cast<int>(sizeof block), nullptr, nullptr,
                                kFileCommandMs);
        }
        UnlockFTL();
    }
    if (!result)
        ReportProblem(L"VQCreateFolder", "ZIVASolvantaSource::VQCreateFolder", __LINE__);
    return result;
}

bool ZIVASolvantaSource::VQDeleteFolderOrFile(unsigned char mode, const std::wstring& path)
{
    if (mDeviceNumber == -1)
        return false;
    bool result = LockFTL();
    if (result)
    {
        if (VQGetFileFlags(path) != 0)
        {
            unsigned char block[1 + kField] = {};
            block[0] = mode;
            PutField(block + 1, MapAbstractPath(path));
            result = FTLCommand(kDeleteCommand, block, static_cast<int>(sizeof block), nullptr, nullptr,
                                kFileCommandMs);
        }
        UnlockFTL();
    }
    if (!result)
        ReportProblem(L"VQDeleteFolderOrFile", "ZIVASolvantaSource::VQDeleteFolderOrFile", __LINE__);
    return result;
}

// --- Programs ---

bool ZIVASolvantaSource::PollProgram(unsigned char run, const std::wstring& program, int* exitCode,
                                     std::wstring* output, int timeoutMs)
{
    std::vector<unsigned char> reply(kPollBlock, 0);
    bool result = true;
    for (;;)
    {
        int length = kPollBlock;
        if (!FTLCommand(kPollProgramCommand, &run, 1, reply.data(), &length, timeoutMs))
        {
            result = false;
            break;
        }
        const std::int32_t count = length >= kPollHeader ? Little32(reply.data() + 2) : -1;
        // The unit's count must fit what its reply carries.
        if (count < 0 || count > kPageSize || count > length - kPollHeader)
        {
            result = false;
            break;
        }
        if (output)
            for (std::int32_t i = 0; i < count; ++i)
                output->push_back(static_cast<wchar_t>(reply[static_cast<std::size_t>(kPollHeader + i)]));
        SleepMs(kPollPauseMs);
        if (reply[1] == 0)
            break;
    }
    if (exitCode)
        *exitCode = reply[0];
    if (reply[0] != 0)
        GUtils::Trace(L"Error from VQExecute: " + program + L" = " + std::to_wstring(reply[0]), __FILE__,
                      "ZIVASolvantaSource::VQExecute", __LINE__);
    return result;
}

bool ZIVASolvantaSource::VQExecute(const std::wstring& program, const std::wstring& arguments, int* exitCode,
                                   std::wstring* output, bool reportTrouble, bool searchPath, int timeoutMs)
{
    if (mDeviceNumber == -1)
        return false;
    bool result = LockFTL();
    const bool locked = result;
    if (result)
    {
        unsigned char block[2 * kField] = {};
        PutField(block, program);
        PutField(block + kField, arguments);
        unsigned char run = 0;
        int length = 1;
        bool started = FTLCommand(kStartProgramCommand, block, static_cast<int>(sizeof block), &run, &length,
                                  timeoutMs);
        if (!started && searchPath)
            for (const std::wstring& folder : GetSolvantaPathFolders())
            {
                PutField(block, folder + program);
                length = 1;
                started = FTLCommand(kStartProgramCommand, block, static_cast<int>(sizeof block), &run, &length,
                                     timeoutMs);
                if (started)
                    break;
            }
        result = started && PollProgram(run, program, exitCode, output, timeoutMs);
    }
    if (locked)
        UnlockFTL();
    if (!result)
    {
        GUtils::Trace(L"Problem in VQExecute", __FILE__, "ZIVASolvantaSource::VQExecute", __LINE__);
        if (reportTrouble)
            HandleTroubleCommunicating();
    }
    return result;
}

std::vector<std::wstring> ZIVASolvantaSource::GetSolvantaPathFolders()
{
    std::vector<std::wstring> folders;
    std::wstring output;
    if (!VQExecute(L"/usr/bin/env", std::wstring(), nullptr, &output, false, false, kFileCommandMs))
        return folders;
    const std::size_t at = output.find(L"PATH=");
    if (at == std::wstring::npos)
        return folders;
    const std::size_t start = at + 5;
    const std::size_t end = output.find(L'\n', start);
    const std::wstring path = output.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    const auto add = [&folders](std::wstring piece)
    {
        if (piece.empty() || piece.back() != L'/')
            piece += L'/';
        folders.push_back(piece);
    };
    std::size_t from = 0;
    for (std::size_t colon = path.find(L':'); colon != std::wstring::npos; colon = path.find(L':', from))
    {
        add(path.substr(from, colon - from));
        from = colon + 1;
    }
    if (from < path.size())
        add(path.substr(from));
    return folders;
}

// --- Clock ---

void ZIVASolvantaSource::FillClockBlock(unsigned char* block) const
{
    std::memset(block, 0, kClockBlock);
    SClockZone zone;
    OSGetClockZone(&zone);
    PutLittle32(block, static_cast<std::uint32_t>(GTimeUtils::GetSecondsSince1970()));
    GVersion older;
    older.FromString(L"1.3.0.0");
    if (mSystemVersion > older)
    {
        block[4] = 0;
        PutLittle32(block + 5, static_cast<std::uint32_t>(static_cast<std::int32_t>(-zone.westSeconds)));
        PutField(block + 9, 32, zone.standardName);
    }
    else
    {
        block[4] = zone.daylight ? 1 : 0;
        PutLittle32(block + 5, static_cast<std::uint32_t>(static_cast<std::int32_t>(zone.westSeconds)));
        PutField(block + 9, 16, zone.standardName);
        PutField(block + 25, 16, zone.daylightName);
    }
}

bool ZIVASolvantaSource::VQSetSolvantaTime()
{
    if (mDeviceNumber == -1)
        return false;
    bool result = LockFTL();
    if (result)
    {
        unsigned char block[kClockBlock];
        FillClockBlock(block);
        result = FTLCommand(kClockCommand, block, kClockBlock, nullptr, nullptr, kFileCommandMs);
        UnlockFTL();
    }
    if (!result)
        ReportProblem(L"VQSetSolvantaTime", "ZIVASolvantaSource::VQSetSolvantaTime", __LINE__);
    return result;
}

// --- System version ---

bool ZIVASolvantaSource::ReadLastNonEmptyLine(const std::wstring& path, std::string* line)
{
    std::ifstream stream(Narrow(path), std::ios::binary);
    if (!stream.is_open())
        return false;
    line->clear();
    // Lines are read in pieces of at most 255 characters.
    const std::size_t piece = 255;
    std::string text;
    while (std::getline(stream, text))
        for (std::size_t at = 0; at < text.size(); at += piece)
            *line = text.substr(at, piece);
    return true;
}

bool ZIVASolvantaSource::VQGetUmbrellaVersion(GVersion& version)
{
    const char* const function = "ZIVASolvantaSource::VQGetUmbrellaVersion";
    GVersion standard;
    standard.FromString(GTextUtils::GetStringByKey(L"ZUZI_ZJQ_UMBRELLA_VERSION_DEFAULT"));
    version = standard;
    bool result = true;
    const std::wstring temporary = GUtils::OSGetApplicationTemporaryFolder();
    const GFileRef log(temporary + L"tmp_vers_file.txt", 0);
    if (!VQCopyFileFromSolvanta(GTextUtils::GetStringByKey(L"ZUZI_ZJQ_UMBRELLA_VERSION_PATH"), log, true))
    {
        GUtils::Trace(L"*** Couldn't open /etc/update-log file. Will try /etc/version instead.", __FILE__, function,
                      __LINE__);
        result = false;
    }
    else
    {
        std::string last;
        if (!ReadLastNonEmptyLine(log.GetPath(), &last))
        {
            GUtils::Trace(L"*** Couldn't open VQ version file: " + log.GetPath(), __FILE__, function, __LINE__);
            result = false;
        }
        else if (last.empty())
        {
            GUtils::Trace(L"*** got empty VQ version file: " + log.GetPath(), __FILE__, function, __LINE__);
            result = false;
        }
        else if (last.find(' ') == std::string::npos)
        {
            GUtils::Trace(L"*** got bad format VQ version file: " + log.GetPath(), __FILE__, function, __LINE__);
            result = false;
        }
        else
            version.FromString(GTextUtils::ConvertNarrowToWide(last.substr(0, last.find(' '))));
    }
    if (version == standard)
    {
        const GFileRef file(temporary + L"tmp_vers_file2.txt", 0);
        if (!VQCopyFileFromSolvanta(GTextUtils::GetStringByKey(L"ZUZI_ZJQ_UMBRELLA_VERSION_PATH2"), file, true))
        {
            GUtils::Trace(L"*** Couldn't open /etc/version file.", __FILE__, function, __LINE__);
            return false;
        }
        std::ifstream stream(Narrow(file.GetPath()), std::ios::binary);
        if (stream.is_open())
        {
            std::string first;
            std::getline(stream, first);
            stream.close();
            const std::size_t hash = first.find('#');
            const int build = hash == std::string::npos
                                  ? 0
                                  : GTextUtils::ConvertStringToInteger(GTextUtils::ConvertNarrowToWide(first.substr(hash + 1)));
            if (build > GTextUtils::ConvertStringToInteger(
                            GTextUtils::GetStringByKey(L"ZUZI_ZJQ_UMBRELLA_VERSION_1_0_BUILD_NUMBER_MAX")))
                version.FromString(GTextUtils::GetStringByKey(L"ZUZI_ZJQ_UMBRELLA_VERSION_1_0_NEXT_VERSION_HIGHER"));
            result = true;
        }
    }
    return result;
}
