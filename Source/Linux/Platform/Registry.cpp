#include "Registry.h"

#include "GApplicationBrain.h"
#include "GCodecvtUTF8.h"
#include "GUtils.h"
#include "PlatformFileIO.h"

#include <QChar>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace
{
// How long a writer waits for the writes of other instances queued before
// it (each takes milliseconds; the limit is for one that hangs).
constexpr auto kLockTimeout = std::chrono::seconds(10);

struct Key
{
    std::vector<std::wstring> components;
    std::wstring folded;
};

// One line of a hive's file. Lines are written back as they were read unless
// the store changed them: comments, blank lines and lines the store does not
// understand keep their text and their place.
struct Line
{
    enum Kind
    {
        kOther,
        kSection,
        kValue
    };
    Kind kind = kOther;
    std::wstring raw;     // the line as read (without its line end)
    bool changed = false; // written again from the parts below
    size_t key = 0;       // of a section or value line: index into the keys
    std::wstring name;    // of a value line
    std::wstring folded;
    std::wstring text;
};

struct HiveData
{
    std::vector<Key> keys;
    // Folded key path -> its index in keys: a file of many sections is
    // read without comparing each with every one before it.
    std::unordered_map<std::wstring, size_t> keyIndex;
    std::vector<Line> lines;
    // IndexName(key, folded name) -> the value's line; a value written twice
    // in the file has the later line's text.
    std::unordered_map<std::wstring, size_t> index;
};

// What tells one version of a file from another.
struct FileStamp
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNs = 0;

    bool operator==(const FileStamp& other) const = default;
};

struct CachedHive
{
    std::string file;
    FileStamp stamp;
    HiveData data;
    bool valid = false;
};

struct PendingWrite
{
    std::vector<std::wstring> components;
    std::wstring name;
    std::wstring text;
    bool erase = false;
};

std::mutex sMutex;
std::wstring sHiveFiles[3];
CachedHive sCache[3];
int sBatchDepth = 0;
std::vector<PendingWrite> sPending;

// --- Names ---

std::wstring Fold(const std::wstring& text)
{
    std::wstring folded;
    folded.reserve(text.size());
    for (wchar_t c : text)
    {
        const auto code = static_cast<char32_t>(c);
        folded.push_back(code <= 0x10FFFF ? static_cast<wchar_t>(QChar::toCaseFolded(code)) : c);
    }
    return folded;
}

// A key path's non-empty components: "A\B\" and "A\\B" name the same key.
std::vector<std::wstring> SplitKeyPath(const std::wstring& path)
{
    std::vector<std::wstring> components;
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find(L'\\', start);
        if (end == std::wstring::npos)
            end = path.size();
        if (end > start)
            components.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

std::wstring FoldKey(const std::vector<std::wstring>& components)
{
    std::wstring folded;
    for (const std::wstring& component : components)
        folded += Fold(component) + L'\\';
    return folded;
}

// --- Escapes of the file ---

enum class Part
{
    kName,
    kValue,
    kKeyComponent
};

void AppendHex(std::wstring& out, unsigned value, int digits)
{
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out.push_back(kDigits[(value >> shift) & 0xF]);
}

std::wstring Escape(const std::wstring& text, Part part)
{
    std::wstring out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i)
    {
        const wchar_t c = text[i];
        const auto code = static_cast<std::uint32_t>(c);
        const bool atEdge = i == 0 || i + 1 == text.size();
        if (c == L'\\')
            out += L"\\\\";
        else if (c == L'\n')
            out += L"\\n";
        else if (c == L'\r')
            out += L"\\r";
        else if (c == L'\t')
            out += L"\\t";
        else if (code < 0x20 || code == 0x7F)
        {
            out += L"\\x";
            AppendHex(out, code, 2);
        }
        else if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        {
            // Not a character UTF-8 can hold: written as its number.
            out += L"\\u{";
            AppendHex(out, code, 8);
            out += L'}';
        }
        else if (c == L' ' && atEdge)
            out += L"\\s";
        else if (part == Part::kName && (c == L'=' || (i == 0 && (c == L';' || c == L'#' || c == L'['))))
        {
            out += L'\\';
            out += c;
        }
        else if (part == Part::kKeyComponent && (c == L'/' || c == L'[' || c == L']'))
        {
            out += L'\\';
            out += c;
        }
        else
            out += c;
    }
    return out;
}

int HexValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// One decoded character and whether it was written as an escape (escaped
// blanks are kept where plain ones at the edges are trimmed).
struct Decoded
{
    wchar_t c;
    bool escaped;
};

// Decodes raw from position until an unescaped stop character (0: none) or
// the end; position is left on the stop character.
std::vector<Decoded> Decode(const std::wstring& raw, size_t& position, wchar_t stop1, wchar_t stop2 = 0)
{
    std::vector<Decoded> out;
    while (position < raw.size())
    {
        const wchar_t c = raw[position];
        if (c != L'\\')
        {
            if ((stop1 && c == stop1) || (stop2 && c == stop2))
                return out;
            out.push_back({c, false});
            ++position;
            continue;
        }
        if (position + 1 >= raw.size())
        {
            out.push_back({L'\\', true});
            ++position;
            continue;
        }
        const wchar_t e = raw[position + 1];
        position += 2;
        switch (e)
        {
        case L'n':
            out.push_back({L'\n', true});
            break;
        case L'r':
            out.push_back({L'\r', true});
            break;
        case L't':
            out.push_back({L'\t', true});
            break;
        case L's':
            out.push_back({L' ', true});
            break;
        case L'x':
        {
            const int high = position < raw.size() ? HexValue(raw[position]) : -1;
            const int low = position + 1 < raw.size() ? HexValue(raw[position + 1]) : -1;
            if (high >= 0 && low >= 0)
            {
                out.push_back({static_cast<wchar_t>(high * 16 + low), true});
                position += 2;
            }
            else
                out.push_back({L'x', true});
            break;
        }
        case L'u':
        {
            // The "}" is looked for among the (at most eight) digits, not in
            // the rest of the line, which a line of many "\u" would have
            // searched again from each.
            size_t close = position + 1;
            while (close < raw.size() && close <= position + 9 && raw[close] != L'}')
                ++close;
            std::uint32_t code = 0;
            bool ok = position < raw.size() && raw[position] == L'{' && close < raw.size() &&
                      raw[close] == L'}' && close > position + 1 && close - position - 1 <= 8;
            for (size_t i = position + 1; ok && i < close; ++i)
            {
                const int digit = HexValue(raw[i]);
                ok = digit >= 0;
                code = code * 16 + static_cast<std::uint32_t>(digit);
            }
            if (ok)
            {
                out.push_back({static_cast<wchar_t>(code), true});
                position = close + 1;
            }
            else
                out.push_back({L'u', true});
            break;
        }
        default:
            out.push_back({e, true});
            break;
        }
    }
    return out;
}

bool IsBlank(const Decoded& d)
{
    return !d.escaped && (d.c == L' ' || d.c == L'\t');
}

std::wstring Trimmed(const std::vector<Decoded>& decoded)
{
    size_t begin = 0;
    size_t end = decoded.size();
    while (begin < end && IsBlank(decoded[begin]))
        ++begin;
    while (end > begin && IsBlank(decoded[end - 1]))
        --end;
    std::wstring text;
    text.reserve(end - begin);
    for (size_t i = begin; i < end; ++i)
        text.push_back(decoded[i].c);
    return text;
}

// --- The hive in memory ---

// The key's index; npos when the hive has no such key.
size_t FindKey(const HiveData& data, const std::wstring& folded)
{
    const auto found = data.keyIndex.find(folded);
    return found == data.keyIndex.end() ? std::wstring::npos : found->second;
}

size_t GetKey(HiveData& data, const std::vector<std::wstring>& components)
{
    const std::wstring folded = FoldKey(components);
    const size_t found = FindKey(data, folded);
    if (found != std::wstring::npos)
        return found;
    data.keys.push_back(Key{components, folded});
    data.keyIndex.emplace(folded, data.keys.size() - 1);
    return data.keys.size() - 1;
}

std::wstring IndexName(size_t key, const std::wstring& foldedName)
{
    return std::to_wstring(key) + L':' + foldedName;
}

void BuildIndex(HiveData& data)
{
    data.index.clear();
    data.index.reserve(data.lines.size());
    for (size_t i = 0; i < data.lines.size(); ++i)
        if (data.lines[i].kind == Line::kValue)
            data.index[IndexName(data.lines[i].key, data.lines[i].folded)] = i;
}

const Line* FindValue(const HiveData& data, const std::wstring& foldedKey, const std::wstring& foldedName)
{
    const size_t key = FindKey(data, foldedKey);
    if (key == std::wstring::npos)
        return nullptr;
    const auto found = data.index.find(IndexName(key, foldedName));
    return found == data.index.end() ? nullptr : &data.lines[found->second];
}

Line SectionLine(size_t key)
{
    Line line;
    line.kind = Line::kSection;
    line.key = key;
    line.changed = true;
    return line;
}

// Changes the hive as one write asks. A changed value keeps its line (other
// lines of the same value go); a new value comes after the last value of
// its key, or under the key's section, or in a new section at the end.
// The index is not kept up to date here.
void Apply(HiveData& data, const PendingWrite& write)
{
    const size_t key =
        write.erase ? FindKey(data, FoldKey(write.components)) : GetKey(data, write.components);
    if (key == std::wstring::npos)
        return;
    const std::wstring folded = Fold(write.name);
    auto sameValue = [&](const Line& line)
    { return line.kind == Line::kValue && line.key == key && line.folded == folded; };
    auto first = std::find_if(data.lines.begin(), data.lines.end(), sameValue);
    if (write.erase)
    {
        std::erase_if(data.lines, sameValue);
        return;
    }
    if (first != data.lines.end())
    {
        first->text = write.text;
        first->changed = true;
        const size_t kept = static_cast<size_t>(first - data.lines.begin());
        size_t at = 0;
        std::erase_if(data.lines, [&](const Line& line) { return at++ != kept && sameValue(line); });
        return;
    }
    Line value;
    value.kind = Line::kValue;
    value.key = key;
    value.name = write.name;
    value.folded = folded;
    value.text = write.text;
    value.changed = true;
    size_t after = std::wstring::npos;
    for (size_t i = 0; i < data.lines.size(); ++i)
        if (data.lines[i].key == key && data.lines[i].kind == Line::kValue)
            after = i;
    for (size_t i = 0; i < data.lines.size() && after == std::wstring::npos; ++i)
        if (data.lines[i].key == key && data.lines[i].kind == Line::kSection)
            after = i;
    if (after != std::wstring::npos)
    {
        data.lines.insert(data.lines.begin() + static_cast<std::ptrdiff_t>(after) + 1, std::move(value));
        return;
    }
    const Line* last = data.lines.empty() ? nullptr : &data.lines.back();
    if (last && (last->changed || last->kind != Line::kOther ||
                 last->raw.find_first_not_of(L" \t") != std::wstring::npos))
        data.lines.push_back(Line{}); // a blank line before the new section
    data.lines.push_back(SectionLine(key));
    data.lines.push_back(std::move(value));
}

HiveData Parse(const std::string& bytes)
{
    HiveData data;
    std::wstring text = GCodecvtUTF8::UTF8ToWide(bytes);
    if (!text.empty() && text[0] == 0xFEFF)
        text.erase(0, 1);
    data.lines.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), L'\n')) + 1);
    size_t current = std::wstring::npos;
    size_t lineStart = 0;
    while (lineStart < text.size())
    {
        size_t lineEnd = text.find(L'\n', lineStart);
        if (lineEnd == std::wstring::npos)
            lineEnd = text.size();
        Line entry;
        entry.raw = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        // A file edited on Windows: its line ends. Our own carriage returns are escaped.
        if (!entry.raw.empty() && entry.raw.back() == L'\r')
            entry.raw.pop_back();
        const std::wstring& line = entry.raw;
        size_t position = line.find_first_not_of(L" \t");
        if (position == std::wstring::npos || line[position] == L';' || line[position] == L'#')
        {
            data.lines.push_back(std::move(entry));
            continue;
        }
        if (line[position] == L'[')
        {
            ++position;
            std::vector<std::wstring> components;
            while (position < line.size() && line[position] != L']')
            {
                const std::wstring component = Trimmed(Decode(line, position, L'/', L']'));
                if (!component.empty())
                    components.push_back(component);
                if (position < line.size() && line[position] == L'/')
                    ++position;
            }
            current = components.empty() ? std::wstring::npos : GetKey(data, components);
            if (current != std::wstring::npos)
            {
                entry.kind = Line::kSection;
                entry.key = current;
            }
            data.lines.push_back(std::move(entry));
            continue;
        }
        const std::vector<Decoded> name = Decode(line, position, L'=');
        if (position < line.size() && current != std::wstring::npos)
        {
            ++position;
            entry.kind = Line::kValue;
            entry.key = current;
            entry.name = Trimmed(name);
            entry.folded = Fold(entry.name);
            entry.text = Trimmed(Decode(line, position, 0));
        }
        data.lines.push_back(std::move(entry));
    }
    BuildIndex(data);
    return data;
}

// The comment a new file begins with.
const wchar_t kFileHeader[] =
    L"; Dunmar Rozo settings. Key paths are sections with \"/\" between their parts;\n"
    L"; each line is name=text. In names and texts \\\\ is a backslash, \\n a line\n"
    L"; feed, \\r a carriage return, \\t a tab, \\s a blank kept at either end,\n"
    L"; \\xHH a control character, \\u{H...} a code that is no character;\n"
    L"; \\ before any other character stands for that character.\n";

std::string Serialize(const HiveData& data)
{
    std::wstring text;
    for (const Line& line : data.lines)
    {
        if (!line.changed)
            text += line.raw;
        else if (line.kind == Line::kSection)
        {
            text += L'[';
            const Key& key = data.keys[line.key];
            for (size_t i = 0; i < key.components.size(); ++i)
            {
                if (i)
                    text += L'/';
                text += Escape(key.components[i], Part::kKeyComponent);
            }
            text += L']';
        }
        else
            text += Escape(line.name, Part::kName) + L'=' + Escape(line.text, Part::kValue);
        text += L'\n';
    }
    return GCodecvtUTF8::WideToUTF8(text);
}

// --- Files ---

std::string Narrow(const std::wstring& text)
{
    return GCodecvtUTF8::WideToUTF8(text);
}

std::string ConfigHome()
{
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        return xdg;
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::string(home) + "/.config";
    return std::string();
}

// Set while the default user's hive looks for the support folder, which may
// itself ask the registry for the program's folder: that read finds nothing.
thread_local bool tFindingSupportFolder = false;

std::string HiveFile(Registry::Hive hive)
{
    {
        std::lock_guard<std::mutex> lock(sMutex);
        if (!sHiveFiles[hive].empty())
            return Narrow(sHiveFiles[hive]);
    }
    const std::string name = "Halvorn Software/" + Narrow(GApplicationBrain::GetApplicationName()) + ".ini";
    switch (hive)
    {
    case Registry::kCurrentUser:
    {
        const std::string home = ConfigHome();
        return home.empty() ? std::string() : home + "/" + name;
    }
    case Registry::kLocalMachine:
        return "/etc/xdg/" + name;
    case Registry::kUsers:
    {
        if (tFindingSupportFolder)
            return std::string();
        tFindingSupportFolder = true;
        const std::wstring support = GUtils::OSGetSupportFolder();
        tFindingSupportFolder = false;
        return support.empty() ? std::string() : Narrow(support) + "DefaultUser.ini";
    }
    }
    return std::string();
}

// The components of the key path inside the hive's file; false when the hive
// has no such key path (of the users' hive only ".DEFAULT" exists).
bool PathInHive(Registry::Hive hive, const std::wstring& keyPath, std::vector<std::wstring>* components)
{
    *components = SplitKeyPath(keyPath);
    if (hive == Registry::kUsers)
    {
        if (components->empty() || Fold((*components)[0]) != Fold(L".DEFAULT"))
            return false;
        components->erase(components->begin());
    }
    return !components->empty();
}

FileStamp Stamp(const std::string& file)
{
    FileStamp stamp;
    struct stat st;
    if (::stat(file.c_str(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modifiedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return stamp;
}

// False when the file exists but could not be read.
bool ReadFile(const std::string& file, std::string* bytes)
{
    bytes->clear();
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR;
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) != 0)
    {
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return false;
        }
        bytes->append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

// The hive as its file holds it now; the cache is reused while the file is
// unchanged. Called with sMutex held.
const HiveData& Load(Registry::Hive hive, const std::string& file)
{
    CachedHive& cache = sCache[hive];
    const FileStamp stamp = Stamp(file);
    if (cache.valid && cache.file == file && cache.stamp == stamp)
        return cache.data;
    std::string bytes;
    cache.data = stamp.exists && ReadFile(file, &bytes) ? Parse(bytes) : HiveData();
    cache.file = file;
    cache.stamp = stamp;
    cache.valid = true;
    return cache.data;
}

// Makes the missing folders of the path (readable only by the user).
void MakeFolders(const std::string& file)
{
    for (size_t slash = file.find('/', 1); slash != std::string::npos; slash = file.find('/', slash + 1))
        ::mkdir(file.substr(0, slash).c_str(), 0700);
}

// The lock that serialises the writes of every instance: flock on
// "<file>.lock", taken in turn. Writers queue in "<file>.queue", a queue of
// byte locks: each writer draws a ticket, locks the byte of its ticket and
// waits for the byte of the ticket before it. So a writer that writes again
// at once cannot take the lock ahead of those already waiting (polling for
// the lock starved some writers for good), and a writer that dies lets its
// byte go and the queue moves on. A wait that must block is done by a helper
// thread, so that it can end at the time limit; a wait given up passes its
// turn on when it comes.
class FileLock
{
public:
    FileLock(const std::string& lockPath, const std::string& queuePath)
    {
        auto wait = std::make_shared<Wait>();
        wait->lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (wait->lockFd < 0)
            return;
        wait->queueFd = ::open(queuePath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        switch (Advance(*wait, false))
        {
        case Result::kLocked:
            Keep(*wait);
            return;
        case Result::kFailed:
            wait->Close();
            return;
        case Result::kMustWait:
            break;
        }
        std::thread(
            [wait]
            {
                const bool locked = Advance(*wait, true) == Result::kLocked;
                std::lock_guard<std::mutex> lock(wait->mutex);
                wait->finished = true;
                wait->locked = locked;
                if (wait->abandoned || !locked)
                    wait->Close();
                wait->done.notify_all();
            })
            .detach();
        std::unique_lock<std::mutex> lock(wait->mutex);
        if (!wait->done.wait_for(lock, kLockTimeout, [&] { return wait->finished; }))
            wait->abandoned = true;
        else if (wait->locked)
            Keep(*wait);
    }
    ~FileLock()
    {
        // The file lock goes before the turn, so the next writer finds it free.
        if (mLockFd >= 0)
            ::close(mLockFd);
        if (mQueueFd >= 0)
            ::close(mQueueFd);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool IsLocked() const { return mLockFd >= 0; }

private:
    enum class Result
    {
        kLocked,
        kMustWait,
        kFailed
    };

    struct Wait
    {
        int lockFd = -1;
        int queueFd = -1; // -1: no queue, flock alone decides
        int stage = 0;    // 0: draw a ticket, 1: wait for the one before, 2: flock
        std::uint64_t ticket = 0;

        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        bool locked = false;
        bool abandoned = false;

        void Close()
        {
            ::close(lockFd);
            if (queueFd >= 0)
                ::close(queueFd);
        }
    };

    static constexpr off_t kTicketCounter = 8; // 8 bytes, guarded by the lock of byte 0
    static constexpr off_t kTicketBytes = 4096;
    static constexpr std::uint64_t kTickets = 4096;

    void Keep(Wait& wait)
    {
        mLockFd = wait.lockFd;
        mQueueFd = wait.queueFd;
    }

    // Locks (F_WRLCK) or unlocks (F_UNLCK) one byte of the queue; 0 or errno.
    static int LockByte(int fd, off_t offset, short type, bool wait)
    {
        struct flock range = {};
        range.l_type = type;
        range.l_whence = SEEK_SET;
        range.l_start = offset;
        range.l_len = 1;
        int result;
        do
            result = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &range);
        while (result != 0 && errno == EINTR);
        return result == 0 ? 0 : errno;
    }

    static off_t TicketByte(std::uint64_t ticket)
    {
        return kTicketBytes + static_cast<off_t>(ticket % kTickets);
    }

    // Draws a ticket and locks its byte, before the next writer can draw.
    static Result DrawTicket(Wait& wait, bool block)
    {
        const int error = LockByte(wait.queueFd, 0, F_WRLCK, block);
        if (error == EAGAIN || error == EACCES)
            return Result::kMustWait;
        if (error != 0)
            return Result::kFailed;
        unsigned char bytes[8] = {};
        std::uint64_t ticket = 0;
        if (::pread(wait.queueFd, bytes, sizeof bytes, kTicketCounter) == static_cast<ssize_t>(sizeof bytes))
            for (int i = 7; i >= 0; --i)
                ticket = (ticket << 8) | bytes[i];
        for (int i = 0; i < 8; ++i)
            bytes[i] = static_cast<unsigned char>((ticket + 1) >> (8 * i));
        // Only a queue of more than kTickets writers finds its byte taken.
        const bool queued = ::pwrite(wait.queueFd, bytes, sizeof bytes, kTicketCounter) ==
                                static_cast<ssize_t>(sizeof bytes) &&
                            LockByte(wait.queueFd, TicketByte(ticket), F_WRLCK, true) == 0;
        LockByte(wait.queueFd, 0, F_UNLCK, false);
        wait.ticket = ticket;
        return queued ? Result::kLocked : Result::kFailed;
    }

    // Takes the steps from where the wait stands; without block, stops at
    // the first step that would have to wait.
    static Result Advance(Wait& wait, bool block)
    {
        if (wait.stage == 0)
        {
            // A queue that cannot be used (no file, no byte locks) leaves the order to flock.
            const Result drawn = wait.queueFd < 0 ? Result::kFailed : DrawTicket(wait, block);
            if (drawn == Result::kMustWait)
                return drawn;
            if (drawn == Result::kFailed && wait.queueFd >= 0)
            {
                ::close(wait.queueFd);
                wait.queueFd = -1;
            }
            wait.stage = wait.queueFd < 0 ? 2 : 1;
        }
        if (wait.stage == 1)
        {
            const off_t before = TicketByte(wait.ticket + kTickets - 1);
            const int error = LockByte(wait.queueFd, before, F_WRLCK, block);
            if (error == EAGAIN || error == EACCES)
                return Result::kMustWait;
            if (error == 0)
                LockByte(wait.queueFd, before, F_UNLCK, false);
            wait.stage = 2;
        }
        int result;
        do
            result = ::flock(wait.lockFd, block ? LOCK_EX : LOCK_EX | LOCK_NB);
        while (result != 0 && errno == EINTR);
        if (result == 0)
            return Result::kLocked;
        return errno == EWOULDBLOCK ? Result::kMustWait : Result::kFailed;
    }

    int mLockFd = -1;
    int mQueueFd = -1;
};

// The temporary file of a write: "<file>.dunmar-write-" and the six letters
// or digits of mkostemp. The writer holds a flock on it until it is renamed
// or removed.
const char kTemporaryMark[] = ".dunmar-write-";
constexpr size_t kTemporaryUniqueLength = 6;

// Removes what writes killed before their rename left beside the file: only
// files of the exact form of this store's temporary files that no one holds
// (a killed writer's flock went with it). Called with the lock held, so no
// other write of the store is under way. Other files beside the settings,
// such as the user's own copies, are never touched.
void RemoveLeftovers(const std::string& file)
{
    const size_t slash = file.rfind('/');
    const std::string folderPath = slash == std::string::npos ? "." : file.substr(0, slash + 1);
    const std::string name = file.substr(slash == std::string::npos ? 0 : slash + 1);
    DIR* listing = ::opendir(folderPath.c_str());
    if (listing == nullptr)
        return;
    const int folder = ::dirfd(listing);
    const std::string mark = name + kTemporaryMark;
    while (dirent* entry = ::readdir(listing))
    {
        const std::string candidate = entry->d_name;
        if (candidate.size() != mark.size() + kTemporaryUniqueLength || !candidate.starts_with(mark) ||
            candidate.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
                                        mark.size()) != std::string::npos)
            continue;
        const int fd = ::openat(folder, candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::unlinkat(folder, candidate.c_str(), 0) == 0)
        {
            GUtils::Trace(L"Removed the temporary file of an unfinished settings write: " +
                              GCodecvtUTF8::UTF8ToWide(folderPath + candidate),
                          __FILE__, "Registry::RemoveLeftovers", __LINE__);
        }
        ::close(fd);
    }
    ::closedir(listing);
}

// Stores the writes in the user's hive: under the lock, the file as it is
// now, changed by the writes only, replaces the old one. Called with sMutex held.
bool Commit(const std::string& configuredFile, const std::vector<PendingWrite>& writes)
{
    if (configuredFile.empty() || writes.empty())
        return !configuredFile.empty();
    // A link (a managed configuration folder) keeps pointing at its file.
    std::string file = configuredFile;
    if (char* real = ::realpath(configuredFile.c_str(), nullptr))
    {
        file = real;
        std::free(real);
    }
    MakeFolders(file);
    FileLock lock(file + ".lock", file + ".queue");
    if (!lock.IsLocked())
        return false;
    RemoveLeftovers(file);
    std::string bytes;
    // A file that exists but cannot be read is never replaced: its values would be lost.
    if (!ReadFile(file, &bytes))
        return false;
    HiveData data = Parse(bytes);
    if (data.lines.empty())
        data = Parse(GCodecvtUTF8::WideToUTF8(kFileHeader));
    for (const PendingWrite& write : writes)
        Apply(data, write);
    BuildIndex(data);
    const std::string out = Serialize(data);

    std::string temporary = file + kTemporaryMark + std::string(kTemporaryUniqueLength, 'X');
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // Held until the rename, so that no clean-up takes it for a leftover; the
    // bytes are on the disk before it replaces the file.
    const bool ok = ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                    PlatformFileIO::WriteAll(fd, out.data(), out.size()) && ::fsync(fd) == 0 &&
                    ::rename(temporary.c_str(), file.c_str()) == 0;
    ::close(fd);
    if (!ok)
    {
        ::unlink(temporary.c_str());
        return false;
    }
    const std::string folder = file.substr(0, file.rfind('/') + 1);
    if (const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dir >= 0)
    {
        ::fsync(dir);
        ::close(dir);
    }
    CachedHive& cache = sCache[Registry::kCurrentUser];
    cache.file = configuredFile;
    cache.stamp = Stamp(configuredFile);
    cache.data = std::move(data);
    cache.valid = true;
    return true;
}

bool Store(Registry::Hive hive, const std::wstring& keyPath, const std::wstring& valueName,
           const std::wstring& text, bool erase)
{
    std::vector<std::wstring> components;
    if (hive != Registry::kCurrentUser || !PathInHive(hive, keyPath, &components))
        return false;
    const std::string file = HiveFile(hive);
    std::lock_guard<std::mutex> lock(sMutex);
    PendingWrite write{components, valueName, text, erase};
    if (sBatchDepth > 0)
    {
        sPending.push_back(std::move(write));
        return true;
    }
    return Commit(file, {write});
}
} // namespace

std::wstring Registry::ReadString(Hive hive, const std::wstring& keyPath, const std::wstring& valueName)
{
    std::wstring text;
    ReadString(hive, keyPath, valueName, &text);
    return text;
}

bool Registry::ReadString(Hive hive, const std::wstring& keyPath, const std::wstring& valueName,
                          std::wstring* text)
{
    if (text)
        text->clear();
    std::vector<std::wstring> components;
    if (!PathInHive(hive, keyPath, &components))
        return false;
    const std::string file = HiveFile(hive);
    if (file.empty())
        return false;
    const std::wstring foldedKey = FoldKey(components);
    const std::wstring foldedName = Fold(valueName);
    std::lock_guard<std::mutex> lock(sMutex);
    // A write of an open batch is read back before it reaches the file.
    if (hive == kCurrentUser)
        for (auto it = sPending.rbegin(); it != sPending.rend(); ++it)
            if (FoldKey(it->components) == foldedKey && Fold(it->name) == foldedName)
            {
                if (text && !it->erase)
                    *text = it->text;
                return !it->erase;
            }
    const HiveData& data = Load(hive, file);
    const Line* value = FindValue(data, foldedKey, foldedName);
    if (!value)
        return false;
    if (text)
        *text = value->text;
    return true;
}

namespace
{
// Visits the key paths of the hive (components) at or below the key, the
// keys of unfinished batch writes included. Called with sMutex held.
template <typename Visitor>
void VisitKeysBelow(Registry::Hive hive, const std::string& file, const std::vector<std::wstring>& components,
                    Visitor&& visit)
{
    const std::wstring prefix = FoldKey(components);
    for (const Key& key : Load(hive, file).keys)
        if (key.folded.starts_with(prefix))
            visit(key.components);
    if (hive == Registry::kCurrentUser)
        for (const PendingWrite& write : sPending)
            if (!write.erase && FoldKey(write.components).starts_with(prefix))
                visit(write.components);
}
} // namespace

std::vector<std::wstring> Registry::GetSubkeyNames(Hive hive, const std::wstring& keyPath)
{
    std::vector<std::wstring> names;
    std::vector<std::wstring> components;
    if (!PathInHive(hive, keyPath, &components))
        return names;
    const std::string file = HiveFile(hive);
    if (file.empty())
        return names;
    std::vector<std::wstring> folded;
    std::lock_guard<std::mutex> lock(sMutex);
    VisitKeysBelow(hive, file, components,
                   [&](const std::vector<std::wstring>& key)
                   {
                       if (key.size() <= components.size())
                           return;
                       const std::wstring& name = key[components.size()];
                       const std::wstring fold = Fold(name);
                       if (std::find(folded.begin(), folded.end(), fold) != folded.end())
                           return;
                       folded.push_back(fold);
                       names.push_back(name);
                   });
    return names;
}

bool Registry::KeyExists(Hive hive, const std::wstring& keyPath)
{
    std::vector<std::wstring> components;
    if (!PathInHive(hive, keyPath, &components))
        return false;
    const std::string file = HiveFile(hive);
    if (file.empty())
        return false;
    bool exists = false;
    std::lock_guard<std::mutex> lock(sMutex);
    VisitKeysBelow(hive, file, components, [&](const std::vector<std::wstring>&) { exists = true; });
    return exists;
}

bool Registry::WriteString(Hive hive, const std::wstring& keyPath, const std::wstring& valueName,
                           const std::wstring& text)
{
    return Store(hive, keyPath, valueName, text, false);
}

bool Registry::DeleteValue(Hive hive, const std::wstring& keyPath, const std::wstring& valueName)
{
    return Store(hive, keyPath, valueName, std::wstring(), true);
}

void Registry::BeginBatch()
{
    std::lock_guard<std::mutex> lock(sMutex);
    ++sBatchDepth;
}

bool Registry::EndBatch()
{
    std::vector<PendingWrite> writes;
    {
        std::lock_guard<std::mutex> lock(sMutex);
        if (sBatchDepth == 0 || --sBatchDepth > 0)
            return true;
        if (sPending.empty())
            return true;
    }
    const std::string file = HiveFile(kCurrentUser);
    std::lock_guard<std::mutex> lock(sMutex);
    // A batch opened meanwhile on another thread takes these writes along.
    if (sBatchDepth > 0)
        return true;
    writes.swap(sPending);
    return Commit(file, writes);
}

std::wstring Registry::SetHiveFile(Hive hive, const std::wstring& path)
{
    std::lock_guard<std::mutex> lock(sMutex);
    std::wstring previous = sHiveFiles[hive];
    sHiveFiles[hive] = path;
    sCache[hive].valid = false;
    return previous;
}

std::wstring Registry::GetHiveFile(Hive hive)
{
    return GCodecvtUTF8::UTF8ToWide(HiveFile(hive));
}
