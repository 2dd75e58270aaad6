/*
 * Rectangle arithmetic on four whole-number edges that may be held in reversed order, as a drag
 * past the opposite edge leaves them. Width and Height take absolute values, and Union, IsInside
 * and Contains normalise copies, so those accept either order without changing their operands.
 * Equality and the stream operators use the edges exactly as stored, so a reversed rectangle
 * differs from its normalised form.
 */
#include "GIntRect.h"

#include "GTextUtils.h"

#include <algorithm>
#include <cstdlib>

GIntRect& GIntRect::Set(int l, int t, int r, int b)
{
    left = l;
    top = t;
    right = r;
    bottom = b;
    return *this;
}

int GIntRect::Width() const
{
    return std::abs(right - left);
}

int GIntRect::Height() const
{
    return std::abs(bottom - top);
}

bool GIntRect::Intersects(const GIntRect& other) const
{
    if (IsEmpty() || other.IsEmpty())
        return false;
    // Touching counts as intersecting: (0, 0, 10, 10) and (10, 0, 20, 10) share the edge at 10.
    return !(top > other.bottom || bottom < other.top || left > other.right || right < other.left);
}

void GIntRect::Normalize()
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
}

void GIntRect::Offset(int dx, int dy)
{
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

GIntRect GIntRect::Union(const GIntRect& other) const
{
    GIntRect a = *this;
    a.Normalize();
    GIntRect b = other;
    b.Normalize();
    // Empty rectangles get no special treatment: (10, 10, 20, 20) joined with (0, 0, 0, 0) gives
    // (0, 0, 20, 20).
    return GIntRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                    std::max(a.bottom, b.bottom));
}

bool GIntRect::IsInside(const GIntRect& container) const
{
    GIntRect inner = *this;
    inner.Normalize();
    GIntRect outer = container;
    outer.Normalize();
    return outer.top <= inner.top && outer.bottom >= inner.bottom && outer.left <= inner.left &&
           outer.right >= inner.right;
}

bool GIntRect::Contains(int x, int y) const
{
    GIntRect r = *this;
    r.Normalize();
    // All four edges belong to the rectangle, so one from 0 to 10 contains 11 values of x.
    return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
}

void GIntRect::ScaleAboutCenter(double xFactor, double yFactor)
{
    // Middles and half sizes are taken before any edge changes. Edges 10 and 30 with factor 1.5
    // have middle 20 and half size 15, giving 5 and 35.
    const int midX = (left + right) / 2;
    const double halfX = (Width() / 2) * xFactor;
    const int midY = (top + bottom) / 2;
    const double halfY = (Height() / 2) * yFactor;
    left = static_cast<int>(midX - halfX);
    right = static_cast<int>(midX + halfX);
    top = static_cast<int>(midY - halfY);
    bottom = static_cast<int>(midY + halfY);
}

void GIntRect::ResizeByHandle(int dx, int dy, int handle)
{
    switch (handle)
    {
    case 0:
        right += dx;
        bottom += dy;
        break;
    case 1:
        // Handle 1 keeps the centre and shares the change between opposite edges: a dx of 10 moves
        // left by -5 and right by 5. The other handles move only the edges they touch, and none
        // normalises the result.
        top -= dy / 2;
        left -= dx / 2;
        right += dx / 2;
        bottom += dy / 2;
        break;
    case 2:
        bottom += dy;
        break;
    case 3:
        right += dx;
        break;
    case 4:
        top += dy;
        break;
    case 5:
        left += dx;
        break;
    case 6:
        left += dx;
        bottom += dy;
        break;
    case 7:
        top += dy;
        right += dx;
        break;
    case 8:
        top += dy;
        left += dx;
        break;
    default:
        break;
    }
}

bool operator==(const GIntRect& a, const GIntRect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

bool operator!=(const GIntRect& a, const GIntRect& b)
{
    return !(a == b);
}

std::wostream& operator<<(std::wostream& stream, const GIntRect& rect)
{
    stream << rect.left << GTextUtils::GetStringByKey(L"ZUZI_SPACE") << rect.top
           << GTextUtils::GetStringByKey(L"ZUZI_SPACE") << rect.right
           << GTextUtils::GetStringByKey(L"ZUZI_SPACE") << rect.bottom;
    return stream;
}

std::wistream& operator>>(std::wistream& stream, GIntRect& rect)
{
    // If a number cannot be read, the stream's fail state is set and the edges after it keep their
    // old values, so callers should test the stream.
    stream >> rect.left >> rect.top >> rect.right >> rect.bottom;
    return stream;
}

std::wistream& SkipBlanksAndQuestionMarks(std::wistream& stream)
{
    std::wstreambuf* buffer = stream.rdbuf();
    if (!buffer || !stream.good())
        return stream;
    for (std::wstreambuf::int_type c = buffer->sgetc();; c = buffer->snextc())
    {
        if (c == std::wstreambuf::traits_type::eof())
        {
            // Only the end state is set, not the fail state, so running out of input while
            // skipping does not count as a failed read.
            stream.setstate(std::ios::eofbit);
            break;
        }
        const wchar_t character = std::wstreambuf::traits_type::to_char_type(c);
        // White space of the classic locale, whatever the user's locale says.
        if (character != L'?' && character != L' ' && character != L'\t' && character != L'\n' &&
            character != L'\r' && character != L'\v' && character != L'\f')
            break;
    }
    return stream;
}
