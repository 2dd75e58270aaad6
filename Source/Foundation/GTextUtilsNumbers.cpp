#include "GTextUtils.h"

#include <cmath>
#include <cwchar>
#include <locale>
#include <sstream>

// --- Number and text conversion ---

std::wstring GTextUtils::ConvertNumberToString(double value, int precision, int, bool)
{
    std::wostringstream out;
    out.imbue(std::locale::classic());
    out.precision(precision);
    out << value;
    return out.str();
}

std::wstring GTextUtils::ConvertIntToString(int value)
{
    return std::to_wstring(value);
}

std::wstring GTextUtils::ConvertUnsignedToString(unsigned value)
{
    return std::to_wstring(value);
}

double GTextUtils::ConvertStringToNumber(const std::wstring& text)
{
    double value;
    return TryConvertStringToNumber(text, &value) ? value : std::nan("");
}

bool GTextUtils::TryConvertStringToNumber(const std::wstring& text, double* value)
{
    std::wistringstream in(text);
    in.imbue(std::locale::classic());
    double v;
    if (!(in >> v))
        return false;
    if (value)
        *value = v;
    return true;
}

bool GTextUtils::IsInteger(const std::wstring& text, int* value)
{
    std::wistringstream in(text);
    int v = 0;
    bool ok = static_cast<bool>(in >> v) && in.eof();
    if (value)
        *value = ok ? v : 0;
    return ok;
}

int GTextUtils::ConvertStringToInteger(const std::wstring& text)
{
    int value = 0;
    return IsInteger(text, &value) ? value : 0;
}

std::wstring GTextUtils::ConvertIntToHexString(int value, bool twoDigits)
{
    wchar_t text[16];
    std::swprintf(text, 16, twoDigits ? L"%02x" : L"%04x",
                  static_cast<unsigned>(value) & (twoDigits ? 0xFFu : 0xFFFFu));
    return text;
}
