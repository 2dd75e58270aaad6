// Replies of the Tarvik interface (bytes from a device): the reply parser
// agrees with the protocol's reading done step by step with strtod in the
// classic locale, on the numbers and on where it stopped; it leaves the
// bytes as they came and never reads past their end; and the block search
// agrees with a plain search for braces.
#include "FuzzSupport.h"
#include "Tarvik.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>
#include <vector>

namespace
{
locale_t sClassic;

bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

std::string Numbers(const std::vector<double>& numbers)
{
    std::string text;
    char number[64];
    for (double value : numbers)
    {
        std::snprintf(number, sizeof number, "%s%.17g", text.empty() ? "" : ",", value);
        text += number;
    }
    return "[" + text + "]";
}

// One number as strtod reads it; hexadecimal is no reply's form, so of
// "0x..." only the 0 counts, as the device reader takes it.
std::size_t ReadNumber(const char* text, double* value)
{
    char* end = nullptr;
    *value = ::strtod_l(text, &end, sClassic);
    std::size_t taken = static_cast<std::size_t>(end - text);
    const std::size_t sign = text[0] == '+' || text[0] == '-' ? 1 : 0;
    if (taken > sign + 1 && text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X'))
    {
        taken = sign + 1;
        *value = text[0] == '-' ? -0.0 : 0.0;
    }
    return taken;
}

// The protocol's reading of a reply, step by step; the offset of the result.
std::size_t ReferenceParse(const char* text, std::vector<double>& numbers)
{
    numbers.clear();
    std::size_t result = 0;
    std::size_t p = 0;
    while (text[p] == '{' || IsBlank(text[p]))
        ++p;
    while (text[p] != '\0' && text[p] != '}')
    {
        while (IsBlank(text[p]) || text[p] == ',')
        {
            if (text[p + 1] == '}')
                result = p + 1;
            ++p;
        }
        if (text[p] == '\0' || text[p] == '}')
            return result;
        double value = 0;
        const std::size_t taken = ReadNumber(text + p, &value);
        if (taken == 0)
            return result;
        numbers.push_back(value);
        p += taken;
        if (text[p] == '}')
            result = p;
    }
    return result;
}

bool SameNumbers(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!SameBits(a[i], b[i]))
            return false;
    return true;
}

// The offset of the "}" closing the first "{" at or after from; npos for none.
std::size_t ReferenceBlockEnd(const std::string& text, std::size_t from)
{
    const std::size_t start = text.find('{', from);
    return start == std::string::npos ? std::string::npos : text.find('}', start + 1);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    sClassic = ::newlocale(LC_ALL_MASK, "C", nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The text up to the first zero byte, in a buffer of exactly its length
    // and its terminator, so that a read past the end is a finding.
    const std::string text(reinterpret_cast<const char*>(data),
                           ::strnlen(reinterpret_cast<const char*>(data), size));
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    const std::string where = "reply \"" + Fuzz::Show(text) + "\"";

    std::vector<double> numbers;
    char* end = Tarvik::ParseReply(buffer.data(), numbers);
    FUZZ_CHECK(end != nullptr, where);
    const auto offset = static_cast<std::size_t>(end - buffer.data());
    FUZZ_CHECK(offset == 0 || (offset < text.size() && text[offset] == '}'),
               where + " ended at " + std::to_string(offset));
    FUZZ_CHECK(std::memcmp(buffer.data(), text.c_str(), text.size() + 1) == 0, where + " was changed");
    std::vector<double> expected;
    const std::size_t expectedOffset = ReferenceParse(text.c_str(), expected);
    FUZZ_CHECK(offset == expectedOffset && SameNumbers(numbers, expected),
               where + " read " + Numbers(numbers) + " to " + std::to_string(offset) + ", expected " +
                   Numbers(expected) + " to " + std::to_string(expectedOffset));

    // Blocks: braces do not nest; each search goes on after the last "}".
    int blocks = 0;
    for (std::size_t e = ReferenceBlockEnd(text, 0); e != std::string::npos; e = ReferenceBlockEnd(text, e + 1))
        ++blocks;
    FUZZ_CHECK(Tarvik::CountFullBlocksAvailable(buffer.data()) == blocks, where + " blocks");
    FUZZ_CHECK(Tarvik::FullBlockAvailable(buffer.data()) == (blocks > 0), where + " a block");
    const char* full = Tarvik::FindFullBlockEnd(buffer.data());
    const std::size_t fullEnd = ReferenceBlockEnd(text, 0);
    FUZZ_CHECK(fullEnd == std::string::npos ? full == nullptr
                                            : full == buffer.data() + fullEnd,
               where + " first block end");

    // The first complete block: parsed from the start, all or nothing.
    char* first = Tarvik::ParseFirstFullBlock(buffer.data(), numbers);
    if (blocks == 0 || expectedOffset == 0)
        FUZZ_CHECK(first == buffer.data() && numbers.empty(), where + " first block");
    else
        FUZZ_CHECK(first == buffer.data() + expectedOffset && SameNumbers(numbers, expected),
                   where + " first block read " + Numbers(numbers));
    return 0;
}
