#include "GFittedValueText.h"

#include "GColumn.h"
#include "SNumberFormat.h"

#include <algorithm>
#include <cmath>

std::wstring GFittedValueText::Fit(GColumn* column, const std::wstring& text, double value, double width,
                                   const WidthOf& widthOf, bool* cut)
{
    if (cut)
        *cut = false;
    if (widthOf(text) <= width)
        return text;
    if (column && column->GetDataType() == 0 && column->GetGeoRole() == 0 && std::isfinite(value))
    {
        // No more figures than the full text shows: rounding never makes up
        // digits the column's format leaves out.
        const auto digits = std::count_if(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
        SNumberFormat format = column->GetNumberFormat();
        format.style = 2;
        for (int figures = static_cast<int>(std::clamp<std::ptrdiff_t>(digits, 1, 11)); figures >= 1; --figures)
        {
            format.precision = figures;
            const std::wstring rounded = column->FormatValueString(value, &format);
            if (widthOf(rounded) <= width)
                return rounded;
        }
        format.style = 4;
        for (int decimals = 5; decimals >= 0; --decimals)
        {
            format.precision = decimals;
            const std::wstring rounded = column->FormatValueString(value, &format);
            if (widthOf(rounded) <= width)
                return rounded;
        }
    }
    // Texts (and numbers no form fits) keep their beginning.
    if (cut)
        *cut = true;
    return ElideRight(text, width, widthOf);
}

std::wstring GFittedValueText::ElideRight(const std::wstring& text, double width, const WidthOf& widthOf)
{
    if (widthOf(text) <= width)
        return text;
    const std::wstring ellipsis = L"\u2026";
    // The widths grow with the length: the longest fitting beginning is
    // found by halving.
    std::size_t fits = 0;
    std::size_t tooLong = text.size();
    while (tooLong - fits > 1)
    {
        const std::size_t middle = fits + (tooLong - fits) / 2;
        if (widthOf(text.substr(0, middle) + ellipsis) <= width)
            fits = middle;
        else
            tooLong = middle;
    }
    return text.substr(0, fits) + ellipsis;
}
