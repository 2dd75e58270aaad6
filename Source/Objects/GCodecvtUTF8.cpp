#include "GCodecvtUTF8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// Windows-1252 bytes 0x80 to 0x9F; the five unassigned ones decode to U+FFFD.
constexpr char32_t kWindows1252High[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                           0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

bool IsContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// Length of a UTF-8 sequence from its lead byte; 0 for a byte that cannot lead.
int SequenceLength(unsigned char b)
{
    if (b < 0x80)
        return 1;
    if (b >= 0xC2 && b <= 0xDF)
        return 2;
    if (b >= 0xE0 && b <= 0xEF)
        return 3;
    if (b >= 0xF0 && b <= 0xF4)
        return 4;
    return 0;
}

// The state of a std::mbstate_t seen as the byte-order-mark flag.
int MarkState(const std::mbstate_t& state)
{
    int value;
    std::memcpy(&value, &state, sizeof value);
    return value;
}

void SetMarkState(std::mbstate_t& state, int value)
{
    std::memcpy(&state, &value, sizeof value);
}
} // namespace

GCodecvtUTF8::GCodecvtUTF8(int mode, std::size_t refs)
    : std::codecvt<wchar_t, char, std::mbstate_t>(refs), mMode(mode)
{
}

GCodecvtUTF8::~GCodecvtUTF8() = default;

void GCodecvtUTF8::Decode(int mode, const char* from, const char* fromEnd, const char*& fromNext, wchar_t* to,
                          wchar_t* toEnd, wchar_t*& toNext, bool atEnd, bool& dataError)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(from);
    const unsigned char* end = reinterpret_cast<const unsigned char*>(fromEnd);
    wchar_t* out = to;

    if (mode == kISO8859_1 || mode == kWindows1252)
    {
        while (p < end && out < toEnd)
        {
            unsigned char b = *p++;
            if (mode == kWindows1252 && b >= 0x80 && b <= 0x9F)
            {
                *out = static_cast<wchar_t>(kWindows1252High[b - 0x80]);
                if (*out == kReplacementChar)
                    dataError = true;
                ++out;
            }
            else
                *out++ = static_cast<wchar_t>(b);
        }
        fromNext = reinterpret_cast<const char*>(p);
        toNext = out;
        return;
    }
    if (mode != kUTF8)
    {
        fromNext = from;
        toNext = to;
        return;
    }

    while (p < end && out < toEnd)
    {
        unsigned char b = *p;
        if (b < 0x80)
        {
            *out++ = static_cast<wchar_t>(b);
            ++p;
            continue;
        }
        int length = SequenceLength(b);
        if (length == 0)
        {
            // A stray continuation byte, an overlong lead (C0, C1) or F5 to FF.
            *out++ = kReplacementChar;
            dataError = true;
            ++p;
            continue;
        }
        // Check the continuation bytes that are present.
        int available = static_cast<int>(end - p);
        int have = 1;
        while (have < length && have < available && IsContinuation(p[have]))
            ++have;
        if (have < length && have == available && !atEnd)
            break; // cut off by the end of this block: wait for more bytes
        if (have < length)
        {
            *out++ = kReplacementChar;
            dataError = true;
            p += have;
            continue;
        }
        char32_t value = b & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
        for (int i = 1; i < length; ++i)
            value = (value << 6) | (p[i] & 0x3F);
        static constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (value < kMinimum[length] || value > 0x10FFFF)
        {
            *out++ = kReplacementChar;
            dataError = true;
            p += length;
            continue;
        }
        if (value >= 0xD800 && value <= 0xDBFF)
        {
            // A high surrogate written as three bytes: join it with a low one
            // that follows, as older files store characters above U+FFFF.
            if (end - p < 6 && !atEnd)
            {
                bool couldBePair = true;
                for (const unsigned char* q = p + 3; q < end; ++q)
                {
                    std::ptrdiff_t i = q - (p + 3);
                    if ((i == 0 && *q != 0xED) || (i == 1 && (*q < 0xB0 || *q > 0xBF)) ||
                        (i == 2 && !IsContinuation(*q)))
                        couldBePair = false;
                }
                if (couldBePair)
                    break;
            }
            if (end - p >= 6 && p[3] == 0xED && p[4] >= 0xB0 && p[4] <= 0xBF && IsContinuation(p[5]))
            {
                char32_t low = 0xD000 | ((p[4] & 0x3F) << 6) | (p[5] & 0x3F);
                *out++ = static_cast<wchar_t>(0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00));
                p += 6;
                continue;
            }
        }
        *out++ = static_cast<wchar_t>(value);
        p += length;
    }
    fromNext = reinterpret_cast<const char*>(p);
    toNext = out;
}

void GCodecvtUTF8::Encode(int& markState, const wchar_t* from, const wchar_t* fromEnd,
                          const wchar_t*& fromNext, char* to, char* toEnd, char*& toNext)
{
    unsigned char* out = reinterpret_cast<unsigned char*>(to);
    unsigned char* end = reinterpret_cast<unsigned char*>(toEnd);
    const wchar_t* p = from;
    if (markState == 0 && p < fromEnd)
    {
        if (end - out < static_cast<std::ptrdiff_t>(kMarkBytes))
        {
            fromNext = from;
            toNext = to;
            return;
        }
        *out++ = 0xEF;
        *out++ = 0xBB;
        *out++ = 0xBF;
        markState = 1;
    }
    for (; p < fromEnd; ++p)
    {
        std::uint32_t u = static_cast<std::uint32_t>(*p);
        if (u > 0x10FFFF)
            u = kReplacementChar;
        int length = u == 0 ? 0 : u < 0x80 ? 1 : u < 0x800 ? 2 : u < 0x10000 ? 3 : 4;
        if (end - out < length)
            break;
        switch (length)
        {
        case 1:
            *out++ = static_cast<unsigned char>(u);
            break;
        case 2:
            *out++ = static_cast<unsigned char>(0xC0 | (u >> 6));
            *out++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
            break;
        case 3:
            *out++ = static_cast<unsigned char>(0xE0 | (u >> 12));
            *out++ = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
            break;
        case 4:
            *out++ = static_cast<unsigned char>(0xF0 | (u >> 18));
            *out++ = static_cast<unsigned char>(0x80 | ((u >> 12) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
            break;
        default:
            break;
        }
    }
    fromNext = p;
    toNext = reinterpret_cast<char*>(out);
}

std::codecvt_base::result GCodecvtUTF8::do_in(state_type& state, const extern_type* from,
                                              const extern_type* fromEnd, const extern_type*& fromNext,
                                              intern_type* to, intern_type* toEnd, intern_type*& toNext) const
{
    bool dataError = false;
    Decode(mMode, from, fromEnd, fromNext, to, toEnd, toNext, false, dataError);
    if (fromNext != from && MarkState(state) == 0)
        SetMarkState(state, 1);
    return fromNext == from && from != fromEnd ? partial : ok;
}

std::codecvt_base::result GCodecvtUTF8::do_out(state_type& state, const intern_type* from,
                                               const intern_type* fromEnd, const intern_type*& fromNext,
                                               extern_type* to, extern_type* toEnd,
                                               extern_type*& toNext) const
{
    int mark = MarkState(state);
    Encode(mark, from, fromEnd, fromNext, to, toEnd, toNext);
    SetMarkState(state, mark);
    return fromNext == from && from != fromEnd ? partial : ok;
}

int GCodecvtUTF8::do_length(state_type&, const extern_type* from, const extern_type* end,
                            std::size_t max) const
{
    std::vector<wchar_t> scratch(max);
    const char* next = from;
    wchar_t* toNext = scratch.data();
    bool dataError = false;
    Decode(mMode, from, end, next, scratch.data(), scratch.data() + max, toNext, false, dataError);
    return static_cast<int>(next - from);
}

std::string GCodecvtUTF8::WideToUTF8(const std::wstring& text)
{
    std::string bytes;
    if (text.empty())
        return bytes;
    // Plain ASCII, most text and every equation in English, is copied as it
    // stands: no buffer of the largest size to clear and shrink. (A NUL is
    // dropped by the encoder, so it takes the long way.)
    if (std::all_of(text.begin(), text.end(), [](wchar_t c) { return c > 0 && c < 0x80; }))
    {
        bytes.resize(text.size());
        std::transform(text.begin(), text.end(), bytes.begin(), [](wchar_t c) { return static_cast<char>(c); });
        return bytes;
    }
    bytes.resize(text.size() * kMaxBytesPerChar);
    int mark = 1;
    const wchar_t* next;
    char* out;
    Encode(mark, text.data(), text.data() + text.size(), next, bytes.data(), bytes.data() + bytes.size(),
           out);
    bytes.resize(static_cast<std::size_t>(out - bytes.data()));
    return bytes;
}

std::wstring GCodecvtUTF8::UTF8ToWide(const std::string& bytes)
{
    std::wstring text;
    if (bytes.empty())
        return text;
    text.resize(bytes.size());
    const char* next;
    wchar_t* out;
    bool dataError = false;
    Decode(kUTF8, bytes.data(), bytes.data() + bytes.size(), next, text.data(), text.data() + text.size(),
           out, true, dataError);
    text.resize(static_cast<std::size_t>(out - text.data()));
    return text;
}
