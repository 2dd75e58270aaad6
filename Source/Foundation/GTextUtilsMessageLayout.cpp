#include "GTextUtils.h"

#include "GIntRect.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

// --- Clipboard text, text measuring and message layout ---

namespace
{
int ClampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}
} // namespace

GIntRect GTextUtils::CalculateMessageTextRect(std::wstring text, GIntRect limit, int lineHeight, int minWidth)
{
    const long long maxWidth = static_cast<long long>(limit.right) - limit.left;
    // A width the platform could not measure counts as too wide for the limit.
    auto measure = [maxWidth](const std::wstring& piece) -> long long
    {
        const int width = OSGetTextWidthInDialogFont(piece);
        return width < 0 ? maxWidth + 1 : width;
    };

    const long long length = static_cast<long long>(text.size());
    // An empty text has no lines to lay out (and no line length to divide by).
    if (length == 0)
        return GIntRect();

    long long n = length;
    long long width = measure(text);

    // Line feeds, and the longest piece of text that ends with one.
    long long lineFeeds = 0;
    long long longest = 0;
    for (size_t start = 0, feed = text.find(L'\n'); feed != std::wstring::npos;
         start = feed + 1, feed = text.find(L'\n', start))
    {
        ++lineFeeds;
        longest = std::max(longest, static_cast<long long>(feed - start));
    }

    std::wstring measured;
    long long remembered = 0;
    if (longest == 0)
    {
        measured = text;
        while (n > 1 && width > maxWidth)
        {
            --n;
            measured = text.substr(0, static_cast<size_t>(n));
            width = measure(measured);
        }
        longest = n;
    }
    else
    {
        measured = text.substr(0, static_cast<size_t>(longest));
        width = measure(measured);
        remembered = width;
    }

    const long long extra = lineFeeds < 1 ? 1 : lineFeeds - 1;
    long long lines = length / longest + extra;
    long long top = 0;
    long long left = 0;
    long long bottom = top + static_cast<long long>(lineHeight) * lines;
    long long right = left + width + 25;

    // Narrow the text a character at a time until it is at most three times
    // as wide as high, or would become narrower than the minimum.
    while (width > 3.0 * static_cast<double>(bottom - top))
    {
        if (!measured.empty())
            measured.pop_back();
        width = measure(measured);
        if (--longest <= 0)
            break;
        // A text without width cannot be narrowed further (nor divided by).
        if (width < 1)
            break;
        lines = extra + remembered / width + length / longest;
        right = left + width + 25;
        bottom = top + static_cast<long long>(lineHeight) * lines;
        if (std::llabs(right - left) < minWidth)
            break;
    }

    if (width < 1)
        return GIntRect();
    bottom += lineHeight;
    GIntRect rect;
    rect.top = ClampToInt(std::max<long long>(top, limit.top));
    rect.left = ClampToInt(std::max<long long>(left, limit.left));
    rect.bottom = ClampToInt(std::min<long long>(bottom, limit.bottom));
    rect.right = ClampToInt(std::min<long long>(right, limit.right));
    return rect;
}
