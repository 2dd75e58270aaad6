// The settings store's files (edited by hand, written by older or newer
// versions, damaged): any file reads without a crash, and writing or
// deleting one value keeps every other value the file holds, with its text,
// while the value written reads back as written.
#include "FuzzSupport.h"
#include "GTextUtils.h"
#include "Registry.h"

#include <QChar>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The values a file names, found by a decoder of the documented escapes of
// its own: they are only the values to ask the store about, before and after.
// The values of a section share its key path, made once.
struct Section
{
    std::vector<std::wstring> components;
    std::wstring keyPath;
};

struct Probe
{
    std::shared_ptr<const Section> section;
    std::wstring name;
};

int Hex(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// Decodes from i up to an unescaped stop character; unescaped blanks at
// either end are dropped.
std::wstring Decode(const std::wstring& line, std::size_t& i, const std::wstring& stops)
{
    std::wstring out;
    std::size_t keepTo = 0; // the length up to the last character that stays at the end
    bool started = false;
    while (i < line.size() && stops.find(line[i]) == std::wstring::npos)
    {
        wchar_t c = line[i++];
        bool escaped = false;
        if (c == L'\\' && i < line.size())
        {
            escaped = true;
            const wchar_t e = line[i++];
            c = e == L'n' ? L'\n' : e == L'r' ? L'\r' : e == L't' ? L'\t' : e == L's' ? L' ' : e;
            if (e == L'x' && i + 1 < line.size() && Hex(line[i]) >= 0 && Hex(line[i + 1]) >= 0)
            {
                c = static_cast<wchar_t>(Hex(line[i]) * 16 + Hex(line[i + 1]));
                i += 2;
            }
            else if (e == L'u' && i < line.size() && line[i] == L'{')
            {
                // The "}" among the eight digits at most, not in the whole
                // line: a line of many "\u" is read in linear time.
                std::size_t close = i + 1;
                while (close < line.size() && close <= i + 9 && line[close] != L'}')
                    ++close;
                if (close < line.size() && line[close] == L'}' && close > i + 1)
                {
                    unsigned code = 0;
                    bool ok = true;
                    for (std::size_t k = i + 1; k < close; ++k)
                        ok = ok && Hex(line[k]) >= 0,
                        code = code * 16 + static_cast<unsigned>(Hex(line[k]) & 15);
                    if (ok)
                    {
                        c = static_cast<wchar_t>(code);
                        i = close + 1;
                    }
                }
            }
        }
        const bool blank = !escaped && (c == L' ' || c == L'\t');
        if (blank && !started)
            continue;
        started = true;
        out += c;
        if (!blank)
            keepTo = out.size();
    }
    out.resize(keepTo);
    return out;
}

std::wstring Join(const std::vector<std::wstring>& components)
{
    std::wstring path;
    for (const std::wstring& component : components)
        path += (path.empty() ? L"" : L"\\") + component;
    return path;
}

// Each probe asks the store with its whole key path: the probes are taken
// in file order while the key paths and names asked stay within a few times
// the file's size, so that many values in a section of a long name are
// asked in linear time.
std::vector<Probe> Probes(const std::wstring& text)
{
    std::vector<Probe> probes;
    std::size_t budget = 4 * text.size() + 4096;
    std::shared_ptr<const Section> section;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        std::size_t i = line.find_first_not_of(L" \t");
        if (i == std::wstring::npos || line[i] == L';' || line[i] == L'#')
            continue;
        if (line[i] == L'[')
        {
            ++i;
            std::vector<std::wstring> components;
            while (i < line.size() && line[i] != L']')
            {
                std::wstring component = Decode(line, i, L"/]");
                if (!component.empty())
                    components.push_back(component);
                if (i < line.size() && line[i] == L'/')
                    ++i;
            }
            // A key path names its parts with backslashes between them: a
            // section whose part holds one cannot be asked for.
            bool reachable = !components.empty();
            for (const std::wstring& component : components)
                reachable = reachable && component.find(L'\\') == std::wstring::npos;
            section.reset();
            if (reachable)
            {
                auto made = std::make_shared<Section>();
                made->keyPath = Join(components);
                made->components = std::move(components);
                section = std::move(made);
            }
            continue;
        }
        std::wstring name = Decode(line, i, L"=");
        if (i >= line.size() || !section)
            continue;
        const std::size_t cost = section->keyPath.size() + name.size() + 1;
        if (cost > budget)
            break;
        budget -= cost;
        probes.push_back({section, std::move(name)});
    }
    return probes;
}

std::wstring Fold(const std::wstring& text)
{
    std::wstring folded;
    for (wchar_t c : text)
    {
        const auto code = static_cast<char32_t>(c);
        folded.push_back(code <= 0x10FFFF ? static_cast<wchar_t>(QChar::toCaseFolded(code)) : c);
    }
    return folded;
}

std::vector<std::wstring> Split(const std::wstring& path)
{
    std::vector<std::wstring> components;
    std::size_t start = 0;
    while (start <= path.size())
    {
        std::size_t end = std::min(path.find(L'\\', start), path.size());
        if (end > start)
            components.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

bool SameValue(const std::vector<std::wstring>& a, const std::wstring& aName,
               const std::vector<std::wstring>& b, const std::wstring& bName)
{
    // Folding keeps the length: texts of other lengths are not folded at all.
    if (a.size() != b.size() || aName.size() != bName.size() || Fold(aName) != Fold(bName))
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].size() != b[i].size() || Fold(a[i]) != Fold(b[i]))
            return false;
    return true;
}

struct Value
{
    bool exists = false;
    std::wstring text;
    bool operator==(const Value&) const = default;
};

Value Ask(const std::wstring& keyPath, const std::wstring& name)
{
    Value value;
    value.exists = Registry::ReadString(Registry::kCurrentUser, keyPath, name, &value.text);
    return value;
}

std::wstring Wide(const std::string& bytes)
{
    return GTextUtils::ConvertNarrowToWide(bytes);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    const std::uint8_t operation = provider.ConsumeIntegral<std::uint8_t>();
    const std::wstring keyPath = Wide(provider.ConsumeRandomLengthString(64));
    const std::wstring name = Wide(provider.ConsumeRandomLengthString(32));
    const std::wstring text = Wide(provider.ConsumeRandomLengthString(64));
    const std::string file = provider.ConsumeRemainingBytesAsString();

    // A file of its own for every input: the store keeps what it read of a
    // file as long as the file looks unchanged.
    static unsigned counter = 0;
    const std::string path = Fuzz::ScratchFolder() + "hive" + std::to_string(++counter) + ".ini";
    Fuzz::WriteBytes(path, file);
    Registry::SetHiveFile(Registry::kCurrentUser, Wide(path));

    const std::string where = "file: " + Fuzz::Show(file) + "\nkey: " + Fuzz::Show(keyPath) +
                              "\nname: " + Fuzz::Show(name) + "\ntext: " + Fuzz::Show(text);
    std::vector<Probe> probes = Probes(Wide(file));
    std::vector<Value> before;
    for (const Probe& probe : probes)
        before.push_back(Ask(probe.section->keyPath, probe.name));

    const bool erase = operation % 4 == 0;
    const bool stored = erase ? Registry::DeleteValue(Registry::kCurrentUser, keyPath, name)
                              : Registry::WriteString(Registry::kCurrentUser, keyPath, name, text);
    const std::vector<std::wstring> written = Split(keyPath);
    if (stored && !written.empty())
    {
        const Value back = Ask(keyPath, name);
        FUZZ_CHECK(back == (erase ? Value{} : Value{true, text}),
                   where + "\nreads back " + (back.exists ? "\"" + Fuzz::Show(back.text) + "\"" : "nothing") +
                       "\nfile after: " + Fuzz::Show(Fuzz::ReadBytes(path)));
    }
    for (std::size_t i = 0; i < probes.size(); ++i)
    {
        const Probe& probe = probes[i];
        if (stored && SameValue(probe.section->components, probe.name, written, name))
            continue;
        const Value after = Ask(probe.section->keyPath, probe.name);
        FUZZ_CHECK(after == before[i], where + "\nvalue " + Fuzz::Show(probe.section->keyPath) + " / " +
                                           Fuzz::Show(probe.name) + " was \"" + Fuzz::Show(before[i].text) +
                                           "\" now \"" + Fuzz::Show(after.text) +
                                           "\"\nfile after: " + Fuzz::Show(Fuzz::ReadBytes(path)));
    }
    for (const char* suffix : {"", ".lock", ".queue"})
        std::remove((path + suffix).c_str());
    return 0;
}
