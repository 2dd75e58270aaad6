#include "Registry.h"

#include "GApplicationBrain.h"
#include "GCodecvtUTF8.h"
#include "GUtils.h"

#include <QChar>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
// How long a writer waits for another instance to finish its write.
constexpr auto kLockTimeout = std::chrono::seconds(5);

struct Value
{
    std::wstring name;
    std::wstring folded;
    std::wstring text;
};

struct Key
{
    std::vector<std::wstring> components;
    std::wstring folded;
    std::vector<Value> values;
};

struct HiveData
{
    std::vector<Key> keys;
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
            const size_t close = raw.find(L'}', position);
            std::uint32_t code = 0;
            bool ok = position < raw.size() && raw[position] == L'{' && close != std::wstring::npos &&
                      close > position + 1 && close - position - 1 <= 8;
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

template <typename Data> auto FindKey(Data& data, const std::wstring& folded) -> decltype(&data.keys[0])
{
    for (auto& key : data.keys)
        if (key.folded == folded)
            return &key;
    return nullptr;
}

template <typename K> auto FindValue(K& key, const std::wstring& folded) -> decltype(&key.values[0])
{
    for (auto& value : key.values)
        if (value.folded == folded)
            return &value;
    return nullptr;
}

Key& GetKey(HiveData& data, const std::vector<std::wstring>& components)
{
    const std::wstring folded = FoldKey(components);
    if (Key* key = FindKey(data, folded))
        return *key;
    data.keys.push_back(Key{components, folded, {}});
    return data.keys.back();
}

void SetValue(Key& key, const std::wstring& name, const std::wstring& text)
{
    const std::wstring folded = Fold(name);
    if (Value* value = FindValue(key, folded))
        value->text = text;
    else
        key.values.push_back(Value{name, folded, text});
}

void Apply(HiveData& data, const PendingWrite& write)
{
    if (write.erase)
    {
        if (Key* key = FindKey(data, FoldKey(write.components)))
        {
            const std::wstring folded = Fold(write.name);
            std::erase_if(key->values, [&](const Value& v) { return v.folded == folded; });
        }
        return;
    }
    SetValue(GetKey(data, write.components), write.name, write.text);
}

HiveData Parse(const std::string& bytes)
{
    HiveData data;
    std::wstring text = GCodecvtUTF8::UTF8ToWide(bytes);
    if (!text.empty() && text[0] == 0xFEFF)
        text.erase(0, 1);
    Key* current = nullptr;
    size_t lineStart = 0;
    while (lineStart < text.size())
    {
        size_t lineEnd = text.find(L'\n', lineStart);
        if (lineEnd == std::wstring::npos)
            lineEnd = text.size();
        std::wstring line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        // A file edited on Windows: its line ends. Our own carriage returns are escaped.
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        size_t position = line.find_first_not_of(L" \t");
        if (position == std::wstring::npos || line[position] == L';' || line[position] == L'#')
            continue;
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
            current = components.empty() ? nullptr : &GetKey(data, components);
            continue;
        }
        const std::vector<Decoded> name = Decode(line, position, L'=');
        if (position >= line.size() || !current)
            continue;
        ++position;
        SetValue(*current, Trimmed(name), Trimmed(Decode(line, position, 0)));
    }
    return data;
}

std::string Serialize(const HiveData& data)
{
    std::wstring text = L"; Dunmar Rozo settings. Key paths are sections with \"/\" between their parts;\n"
                        L"; each line is name=text. In names and texts \\\\ is a backslash, \\n a line\n"
                        L"; feed, \\r a carriage return, \\t a tab, \\s a blank kept at either end,\n"
                        L"; \\xHH a control character, \\u{H...} a code that is no character;\n"
                        L"; \\ before any other character stands for that character.\n";
    for (const Key& key : data.keys)
    {
        text += L"\n[";
        for (size_t i = 0; i < key.components.size(); ++i)
        {
            if (i)
                text += L'/';
            text += Escape(key.components[i], Part::kKeyComponent);
        }
        text += L"]\n";
        for (const Value& value : key.values)
            text += Escape(value.name, Part::kName) + L'=' + Escape(value.text, Part::kValue) + L'\n';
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

bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes the missing folders of the path (readable only by the user).
void MakeFolders(const std::string& file)
{
    for (size_t slash = file.find('/', 1); slash != std::string::npos; slash = file.find('/', slash + 1))
        ::mkdir(file.substr(0, slash).c_str(), 0700);
}

class FileLock
{
public:
    explicit FileLock(const std::string& path)
    {
        mFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (mFd < 0)
            return;
        const auto deadline = std::chrono::steady_clock::now() + kLockTimeout;
        while (::flock(mFd, LOCK_EX | LOCK_NB) != 0)
        {
            if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > deadline)
            {
                ::close(mFd);
                mFd = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        mLocked = true;
    }
    ~FileLock()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool IsLocked() const { return mLocked; }

private:
    int mFd = -1;
    bool mLocked = false;
};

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
    FileLock lock(file + ".lock");
    if (!lock.IsLocked())
        return false;
    std::string bytes;
    // A file that exists but cannot be read is never replaced: its values would be lost.
    if (!ReadFile(file, &bytes))
        return false;
    HiveData data = Parse(bytes);
    for (const PendingWrite& write : writes)
        Apply(data, write);
    const std::string out = Serialize(data);

    std::string temporary = file + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, out) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok)
        ok = ::rename(temporary.c_str(), file.c_str()) == 0;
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
    const Key* key = FindKey(data, foldedKey);
    const Value* value = key ? FindValue(*key, foldedName) : nullptr;
    if (!value)
        return false;
    if (text)
        *text = value->text;
    return true;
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
