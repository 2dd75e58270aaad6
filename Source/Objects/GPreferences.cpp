#include "GPreferences.h"

#include "numpunctNO_COMMAS.h"

#include <stdexcept>

GPreferences::GPreferences() = default;

GPreferences::~GPreferences() = default;

// --- Number locale ---

void GPreferences::InitializeNumberLocale()
{
    // The user's locale comes from the environment; a locale name that is not
    // installed must not end start-up, so numbers then use the classic locale.
    std::locale user = std::locale::classic();
    try
    {
        user = std::locale("");
    }
    catch (const std::runtime_error&)
    {
    }
    // The whole wide character: separators outside ASCII stay intact.
    const wchar_t decimalPoint = std::use_facet<std::numpunct<wchar_t>>(user).decimal_point();
    mNumberLocale = std::locale(user, new numpunctNO_COMMAS(decimalPoint));
    UpdateDecimalPoint();
}

wchar_t GPreferences::UpdateDecimalPoint()
{
    const wchar_t decimalPoint = std::use_facet<std::numpunct<wchar_t>>(mNumberLocale).decimal_point();
    mDecimalSeparator.store(decimalPoint, std::memory_order_relaxed);
    return decimalPoint;
}
