/*
 * Turns numbers into text, and settings into integers, with failure visible in the result.
 * FormatFixed and Digits write through std::to_chars into stack buffers sized for their longest
 * output, so the locale has no influence. Format wraps FormatList, which measures the text before
 * writing it. The settings readers pass the looked-up number through ToIntegerOr.
 */
#include "GCheckedNumbers.h"

#include "GTextUtils.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>

std::wstring GCheckedNumbers::FormatFixed(double number, int decimals)
{
    if (std::isnan(number))
        return L"nan";
    if (std::isinf(number))
        return number < 0 ? L"-inf" : L"inf";
    // The clamp keeps the decimals within the 17 places the buffer allows for.
    decimals = std::clamp(decimals, 0, 17);
    // The longest finite double written out: a sign, 309 digits, the point
    // and the decimals.
    char buffer[1 + 309 + 1 + 17 + 1];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed, decimals);
    if (written.ec != std::errc())
        return std::wstring();
    return std::wstring(buffer, written.ptr);
}

std::string GCheckedNumbers::Digits(unsigned long long number, int base, int width, bool upper)
{
    // 64 binary digits at most; base 10 and 16 need fewer.
    char buffer[64];
    // Any base other than 16 is treated as 10.
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, number, base == 16 ? 16 : 10);
    std::string digits(buffer, written.ptr);
    if (upper)
        std::transform(digits.begin(), digits.end(), digits.begin(),
                       [](char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c; });
    // The width only pads and never cuts: 255 in base 16, width 4, upper case, goes from "ff" to
    // "FF" to "00FF".
    const std::size_t wanted = static_cast<std::size_t>(std::clamp(width, 0, 64));
    if (digits.size() < wanted)
        digits.insert(0, wanted - digits.size(), '0');
    return digits;
}

bool GCheckedNumbers::Format(std::string* text, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const bool formatted = FormatList(text, format, arguments);
    va_end(arguments);
    return formatted;
}

bool GCheckedNumbers::FormatList(std::string* text, const char* format, va_list arguments)
{
    if (!text || !format)
        return false;
    // Emptied before formatting, so the arguments must not point into this text.
    text->clear();
    va_list measure;
    // The measuring pass uses up its argument list, so it works on a copy and leaves the original
    // for the writing pass.
    va_copy(measure, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0)
        return false;
    // One extra character holds the terminator vsnprintf writes; the resize below drops it.
    std::string formatted(static_cast<std::size_t>(length) + 1, '\0');
    const int written = std::vsnprintf(formatted.data(), formatted.size(), format, arguments);
    if (written != length)
        return false;
    formatted.resize(static_cast<std::size_t>(length));
    *text = std::move(formatted);
    return true;
}

int GCheckedNumbers::GetIntegerByKey(const std::wstring& key, int defaultValue)
{
    return ToIntegerOr<int>(GTextUtils::GetNumberByKey(key, defaultValue), defaultValue);
}

unsigned GCheckedNumbers::GetUnsignedByKey(const std::wstring& key, unsigned defaultValue)
{
    // Truncation comes before the range check, so -0.5 gives 0 while -1 gives the default.
    return ToIntegerOr<unsigned>(GTextUtils::GetNumberByKey(key, defaultValue), defaultValue);
}
