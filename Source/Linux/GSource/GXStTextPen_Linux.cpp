/*
 * Draws and measures text for a pen on a CDC, either as one run in a single font or as styled text
 * broken into lines. OSCreate turns the pen's font spec into device resources, and the single-run
 * methods use these directly. The styled methods first send the text through one shared layout,
 * which normalises it, splits its runs by font and tab, finds the line breaks and yields measured
 * pieces. Drawing then gives each non-tab piece a pen of its own, while measuring adds up the
 * pieces' widths and line heights. Plain text that needs the substitute font is wrapped as styled
 * text and takes the same route.
 */
#include "GXStTextPen.h"

#include "CDC.h"
#include "GStyledText.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GXDrawingContext.h"
#include "WUtils.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// Owned by the pen through a raw pointer: OSCreate allocates it and OSDestroy deletes it. The
// device is the context's own and is not deleted here.
struct GXStTextPen::SResources
{
    CDC* device = nullptr;
    CDC::Font font;
    // False when the font's family is not installed or its size is not
    // usable: nothing is drawn and text measures 0 by 0.
    bool hasFont = false;
    PlatformRGB color;
    // Whole numbers in the font's own units, except fontSize, which is in device pixels; fontSize
    // / emHeight converts the others to pixels.
    SFontMetrics metrics;
    // Degrees; a rotation that is not finite is stored as 0.
    double rotation = 0.0;
};

namespace
{
// Sizes beyond this (points) are drawn at it; the stored size stays.
constexpr double kLargestPointSize = 1000.0;
// Where text at a point is laid out when it needs the substitute font.
constexpr double kFarAway = 10000.0;
constexpr double kPi = 3.14159265358979323846;

// Moves page coordinates by the context's origin. Drawing applies it just before LogicalToDevice;
// measuring has no need of it, because a size does not depend on the origin.
GRealRect Offset(const GXDrawingContext& context, const GRealRect& rect)
{
    const GRealPoint& o = context.mOriginOffset;
    return GRealRect(rect.left + o.x, rect.top + o.y, rect.right + o.x, rect.bottom + o.y);
}

GRealPoint Offset(const GXDrawingContext& context, const GRealPoint& point)
{
    return GRealPoint(point.x + context.mOriginOffset.x, point.y + context.mOriginOffset.y);
}

// --- Styled text layout ---

// One laid-out piece of text; lengths logical.
struct SRichText
{
    std::wstring text;
    GFontSpec fontSpec;
    int line = 0;
    double width = 0.0;
    double lineSpacing = 0.0;
    double lineHeight = 0.0;
    // Position in the normalised text, not the stored one; compared with the line breaks to find
    // the piece's line.
    std::uint32_t start = 0;
    double ascent = 0.0;
    // The largest ascent on the line. A piece is drawn lower by lineAscent - ascent, so that large
    // and small fonts share a baseline.
    double lineAscent = 0.0;
    bool isTab = false;
    // Worked out just for right-to-left text, where pieces without such characters change their
    // order.
    bool hasNarrowCharacters = true;
};

// Read once: the tab stop spacing, inches. One that is not a positive number
// would never be reached, so it is the usual half inch.
double TabStopWidth()
{
    static const double width = []
    {
        const double configured =
            GTextUtils::ConvertStringToNumber(GTextUtils::GetStringByKey(L"ZUZI_TAB_STOP_WIDTH"));
        return std::isfinite(configured) && configured > 0.0 ? configured : 0.5;
    }();
    return width;
}

bool RightToLeft()
{
    static const bool rightToLeft = GTextUtils::GetStringByKey(L"ZUZI_RTL_TEXT") == L"true";
    return rightToLeft;
}

bool local_IsTab(wchar_t c)
{
    return c == 9;
}

// The first multiple of the tab stop width beyond x.
double local_NextTabStop(double x)
{
    const double width = TabStopWidth();
    if (!std::isfinite(x))
        return width;
    // The small addition sends a position already on a stop to the next one. With stops every 0.5,
    // x = 0.2 gives 0.5, and x = 0.5 gives k = 1, then 2, so 1.0.
    const double beyond = x + 0.00000001;
    double k = std::max(1.0, std::floor(beyond / width));
    while (k * width <= beyond)
        k += 1.0;
    return k * width;
}

bool local_NeedsLinkedFont(const std::wstring& text)
{
    return std::any_of(text.begin(), text.end(), [](wchar_t c) { return GUtils::NeedsUnicodeFont(c); });
}

// Runs are half-open: a run from 0 to 3 holds positions 0, 1 and 2. Gives -1 when no run holds the
// position.
int local_FindRunIndex(const std::vector<GStyleRun>& runs, std::uint32_t position)
{
    for (std::size_t i = 0; i < runs.size(); ++i)
        if (runs[i].start <= position && position < runs[i].end)
            return static_cast<int>(i);
    return -1;
}

// CR LF becomes LF, then CR and vertical tab become LF. The runs' positions
// follow the characters they stood on, and the runs are made to cover the
// text: what no run holds (a stored text may leave characters out, and the
// repair of overlapping runs does) takes the pen's own font.
void Normalise(const std::wstring& text, const std::vector<GStyleRun>& stored, const GFontSpec& ownFont,
               std::wstring& normalised, std::vector<GStyleRun>& runs)
{
    normalised.clear();
    normalised.reserve(text.size());
    // removed[i]: characters dropped before position i of the stored text.
    std::vector<std::uint32_t> removed(text.size() + 1, 0);
    std::uint32_t dropped = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        removed[i] = dropped;
        const wchar_t c = text[i];
        if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            ++dropped;
        else
            normalised.push_back(c == L'\r' || c == 11 ? L'\n' : c);
    }
    removed[text.size()] = dropped;
    // Takes a stored position to the normalised text. In "a\r\nb" the LF and the b each have one
    // dropped character before them, so a run 3 to 4 becomes 2 to 3. Positions past the end count
    // as the end, which is why removed has one entry more than the text.
    auto map = [&](std::uint32_t position)
    {
        const std::size_t at = std::min<std::size_t>(position, text.size());
        return static_cast<std::uint32_t>(at - removed[at]);
    };

    runs.clear();
    const std::uint32_t length = static_cast<std::uint32_t>(normalised.size());
    std::uint32_t covered = 0;
    for (const GStyleRun& run : stored)
    {
        // Where runs overlap the earlier one wins: 0 to 5 and 3 to 8 become 0 to 5 and 5 to 8. A
        // run left with nothing is skipped.
        const std::uint32_t start = std::max(map(run.start), covered);
        const std::uint32_t end = std::min(map(run.end), length);
        if (start >= end)
            continue;
        if (start > covered)
            runs.emplace_back(covered, start, ownFont);
        runs.emplace_back(start, end, run.fontSpec);
        covered = end;
    }
    if (covered < length)
        runs.emplace_back(covered, length, ownFont);
}

// Cuts each run where the need for the substitute font changes, and gives the stretches that need
// it that face while keeping their other attributes. The text must not be empty.
void local_GetStyleRunsWithLinkedFont(const std::wstring& text, std::vector<GStyleRun>& runs)
{
    if (!GUtils::Assert(!text.empty(), __FILE__, "local_GetStyleRunsWithLinkedFont", __LINE__))
        return;
    const std::wstring face = WUtils::GetUnicodeFontFace();
    std::vector<GStyleRun> split;
    for (const GStyleRun& run : runs)
    {
        // Already in the substitute face, so cutting it would only make more pieces in the same
        // font.
        if (run.fontSpec.name == face)
        {
            split.push_back(run);
            continue;
        }
        const std::uint32_t end = std::min<std::uint32_t>(run.end, static_cast<std::uint32_t>(text.size()));
        std::uint32_t from = run.start;
        while (from < end)
        {
            const bool needs = GUtils::NeedsUnicodeFont(text[from]);
            std::uint32_t to = from + 1;
            while (to < end && GUtils::NeedsUnicodeFont(text[to]) == needs)
                ++to;
            GStyleRun piece(from, to, run.fontSpec);
            if (needs)
                piece.fontSpec.name = face;
            split.push_back(piece);
            from = to;
        }
    }
    runs.swap(split);
}

// Gives each tab a run of its own, since a tab's width depends on where it stands on the line and
// not on the font. "ab\tcd" in one run 0 to 5 becomes 0 to 2, 2 to 3 and 3 to 5.
void local_GetStyleRunsWithTabs(const std::wstring& text, std::vector<GStyleRun>& runs)
{
    std::vector<GStyleRun> split;
    for (const GStyleRun& run : runs)
    {
        const std::uint32_t end = std::min<std::uint32_t>(run.end, static_cast<std::uint32_t>(text.size()));
        std::uint32_t from = run.start;
        for (std::uint32_t i = run.start; i < end; ++i)
        {
            if (!local_IsTab(text[i]))
                continue;
            if (i > from)
                split.emplace_back(from, i, run.fontSpec);
            split.emplace_back(i, i + 1, run.fontSpec);
            from = i + 1;
        }
        // Still at the start means that no tab was met: a tab moves from at least one past it.
        if (from == run.start)
            split.push_back(run);
        else if (from < end)
            split.emplace_back(from, run.end, run.fontSpec);
    }
    runs.swap(split);
}

// Lets a run of nothing but spaces, digits and the punctuation below join the run before it and
// take that run's font, so that it does not split a stretch of right-to-left text. Neighbours with
// equal fonts join too.
void local_MergeNeutralRuns(const std::wstring& text, std::vector<GStyleRun>& runs)
{
    auto neutral = [&](const GStyleRun& run)
    {
        const std::uint32_t end = std::min<std::uint32_t>(run.end, static_cast<std::uint32_t>(text.size()));
        for (std::uint32_t i = run.start; i < end; ++i)
        {
            const wchar_t c = text[i];
            if (c != L' ' && c != L'.' && c != L'-' && c != L',' && !(c >= L'0' && c <= L'9'))
                return false;
        }
        return true;
    };
    // The first run has none before it to join. After a join the index stays, so the next run is
    // compared with the grown one.
    std::size_t i = 1;
    while (i < runs.size())
    {
        if (neutral(runs[i]) || runs[i].fontSpec == runs[i - 1].fontSpec)
        {
            runs[i - 1].end = runs[i].end;
            runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(i));
        }
        else
            ++i;
    }
}

// The width of the characters first to last (inclusive) in the pen's font.
double SegmentWidth(GXStTextPen& pen, const std::wstring& text, std::uint32_t first, std::uint32_t last)
{
    return pen.OSGetDrawSingleFontRunAtPointExtent(text.substr(first, last - first + 1)).x;
}

// Layout needs widths along the line, while a rotated pen reports the box around the turned text:
// at 90 degrees its x would be the text's height.
std::unique_ptr<GXStTextPen> UnrotatedPen(GXDrawingContext* context, const GFontSpec& spec)
{
    GFontSpec unrotated(spec);
    unrotated.rotation = 0.0;
    return std::make_unique<GXStTextPen>(context, unrotated);
}

// Breaks lines at spaces and tabs to fit the width; each break is the
// position where a line ends. The overflowing character of a segment is
// found by growing steps and bisection over the widths of its prefixes
// (which grow with their length), not by measuring every prefix: a long
// line without spaces stays quick.
void local_FindLineBreaks(GXDrawingContext* context, double width, const std::wstring& text,
                          const std::vector<GStyleRun>& runs, std::vector<std::uint32_t>& breaks)
{
    const std::uint32_t length = static_cast<std::uint32_t>(text.size());
    // p is the position under test and s the start of the segment being measured. x is the width
    // of the line before s, and w the width of the segment so far.
    std::uint32_t p = 0;
    std::uint32_t s = 0;
    double x = 0.0;
    double w = 0.0;
    // Matches no index, not even the -1 of a failed search, so the first pass always makes a pen.
    int current = -2;
    std::unique_ptr<GXStTextPen> pen;
    while (p < length)
    {
        const int index = local_FindRunIndex(runs, p);
        if (!GUtils::Assert(index >= 0, __FILE__, "local_FindLineBreaks", __LINE__))
            return;
        // A segment never spans two fonts: the finished one is added to x and a new one starts
        // here.
        if (index != current)
        {
            pen = UnrotatedPen(context, runs[index].fontSpec);
            current = index;
            x += w;
            w = 0.0;
            s = p;
        }
        if (text[p] == L'\n')
        {
            // The break is at the line feed itself, so the feed opens the next line's piece. It is
            // erased from there later, which leaves a piece with a height even for a blank line.
            breaks.push_back(p);
            ++p;
            s = p;
            x = w = 0.0;
            continue;
        }
        bool overflows = false;
        if (local_IsTab(text[s]))
        {
            w = local_NextTabStop(x) - x;
            overflows = x + w > width;
        }
        else
        {
            // Characters p to last are in this run and hold no line feed.
            const std::size_t feed = text.find(L'\n', p);
            // The last position that can be measured together with p: the one before the end of
            // the run or before the next line feed, whichever comes first.
            const std::uint32_t last =
                std::min<std::uint32_t>(std::min<std::uint32_t>(runs[index].end, length),
                                        feed == std::wstring::npos ? length : static_cast<std::uint32_t>(feed)) -
                1;
            w = SegmentWidth(*pen, text, s, p);
            overflows = x + w > width;
            if (!overflows)
            {
                std::uint32_t fits = p;
                std::uint32_t over = last + 1;
                double fitsWidth = w;
                // Doubles the step while the prefix fits. If 20 characters fit from position 0,
                // the probes at 1, 3, 7 and 15 fit and the one at 31 does not.
                for (std::uint32_t step = 1; fits < last; step *= 2)
                {
                    const std::uint32_t probe = std::min<std::uint32_t>(last, fits + step);
                    const double probed = SegmentWidth(*pen, text, s, probe);
                    if (x + probed > width)
                    {
                        over = probe;
                        break;
                    }
                    fits = probe;
                    fitsWidth = probed;
                }
                // The prefix ending at fits always fits and the one ending at over does not. From
                // 15 and 31 the middles 23, 19, 21 and 20 leave fits = 19 and over = 20.
                while (over <= last && over - fits > 1)
                {
                    const std::uint32_t middle = fits + (over - fits) / 2;
                    const double measured = SegmentWidth(*pen, text, s, middle);
                    if (x + measured > width)
                        over = middle;
                    else
                    {
                        fits = middle;
                        fitsWidth = measured;
                    }
                }
                // Nothing overflowed: go straight to the line feed or the next run, keeping the
                // width so that a change of run can add it to x.
                if (over > last)
                {
                    w = fitsWidth;
                    p = last + 1;
                    continue;
                }
                p = over;
                overflows = true;
            }
        }
        if (!overflows)
        {
            ++p;
            continue;
        }
        // Back to the last space or tab of the line, when there is one.
        const std::uint32_t floor = breaks.empty() ? 0 : breaks.back();
        for (std::uint32_t m = p + 1; m-- > floor;)
            if (text[m] == L' ' || local_IsTab(text[m]))
            {
                // The space or tab stays at the end of the line it closes, even when it is itself
                // the character that overflows. Without one, p is unchanged and the line breaks
                // before the overflowing character.
                p = m + 1;
                break;
            }
        breaks.push_back(p);
        // With the break at the segment's own start, p has to move on by hand; otherwise a
        // character wider than the whole width would be tried for ever.
        if (s == p)
            ++p;
        s = p;
        x = w = 0.0;
    }
    // Closes the last line. It cuts no piece, because pieces are cut only at breaks that lie
    // before the end of a run.
    breaks.push_back(length);
}

// Reverses each stretch of neighbouring pieces without narrow characters, last being inclusive.
// With B and C wide and A and D narrow, A B C D becomes A C B D. The text inside a piece is left
// as it is.
void local_ReverseRightToLeftPieces(std::vector<SRichText>& pieces, std::size_t first, std::size_t last)
{
    for (std::size_t i = first; i <= last; ++i)
        pieces[i].hasNarrowCharacters = std::any_of(pieces[i].text.begin(), pieces[i].text.end(),
                                                    [](wchar_t c) { return c < 255; });
    std::size_t i = first;
    while (i <= last)
    {
        if (pieces[i].hasNarrowCharacters)
        {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j + 1 <= last && !pieces[j + 1].hasNarrowCharacters)
            ++j;
        std::reverse(pieces.begin() + static_cast<std::ptrdiff_t>(i),
                     pieces.begin() + static_cast<std::ptrdiff_t>(j) + 1);
        i = j + 1;
    }
}

// Turns styled text into measured pieces with line numbers; only the width of rect matters. Fonts
// and tabs must be settled before the lines are broken, because the breaks depend on the final
// widths.
void local_GetSRichTextVector(GXDrawingContext* context, const GStyledText& styled, const GFontSpec& ownFont,
                              const GRealRect& rect, std::vector<SRichText>& pieces)
{
    pieces.clear();
    std::wstring text;
    std::vector<GStyleRun> runs;
    Normalise(styled.GetText(), styled.GetStyleRuns(), ownFont, text, runs);
    if (text.empty())
        return;

    local_GetStyleRunsWithLinkedFont(text, runs);
    local_GetStyleRunsWithTabs(text, runs);
    if (RightToLeft())
        local_MergeNeutralRuns(text, runs);

    std::vector<std::uint32_t> breaks;
    local_FindLineBreaks(context, std::fabs(rect.Width()), text, runs, breaks);

    for (const GStyleRun& run : runs)
    {
        const std::uint32_t end = std::min<std::uint32_t>(run.end, static_cast<std::uint32_t>(text.size()));
        std::uint32_t from = run.start;
        auto add = [&](std::uint32_t to)
        {
            SRichText piece;
            piece.text = text.substr(from, to - from);
            piece.fontSpec = run.fontSpec;
            piece.start = from;
            pieces.push_back(piece);
        };
        // Breaks are in ascending order, so each cut starts where the one before ended. A break at
        // the run's very start gives an empty piece, which drawing passes over.
        for (std::uint32_t b : breaks)
            if (b >= run.start && b < end)
            {
                add(b);
                from = b;
            }
        add(end);
        pieces.back().isTab = !pieces.back().text.empty() && local_IsTab(pieces.back().text[0]);
    }

    for (SRichText& piece : pieces)
    {
        // Only now, since the cutting above and the breaks count positions with the line feeds
        // still in place.
        piece.text.erase(std::remove(piece.text.begin(), piece.text.end(), L'\n'), piece.text.end());
        // A tab keeps zero width and height here: its room is found from the tab stops, and the
        // line's height comes from the other pieces.
        if (piece.isTab)
            continue;
        const std::unique_ptr<GXStTextPen> pen = UnrotatedPen(context, piece.fontSpec);
        piece.width = pen->OSGetDrawSingleFontRunAtPointExtent(piece.text).x;
        const SFontMetrics metrics = pen->OSGetFontMetrics();
        // A pen without a usable font has no em height and measures all 0:
        // its scale is 0/0, NaN, which DeviceToLogicalDistance gives as 0,
        // so such a piece takes no room without a test of its own.
        const double scale = metrics.fontSize / metrics.emHeight;
        piece.lineSpacing = context->DeviceToLogicalDistance(metrics.lineSpacing * scale);
        piece.ascent = context->DeviceToLogicalDistance(metrics.ascent * scale);
    }

    for (SRichText& piece : pieces)
        piece.line = static_cast<int>(std::upper_bound(breaks.begin(), breaks.end(), piece.start) - breaks.begin());

    std::size_t first = 0;
    while (first < pieces.size())
    {
        std::size_t last = first;
        double height = 0.0;
        double ascent = 0.0;
        // Every piece of a line gets the tallest spacing and ascent found on it, so drawing and
        // measuring can read them from whichever piece they hold.
        for (; last < pieces.size() && pieces[last].line == pieces[first].line; ++last)
        {
            height = std::max(height, pieces[last].lineSpacing);
            ascent = std::max(ascent, pieces[last].ascent);
        }
        for (std::size_t i = first; i < last; ++i)
        {
            pieces[i].lineHeight = height;
            pieces[i].lineAscent = ascent;
        }
        if (RightToLeft())
            local_ReverseRightToLeftPieces(pieces, first, last - 1);
        first = last;
    }
}
} // namespace

// --- The pen ---

void GXStTextPen::OSCreate()
{
    // Allocated before the font is checked, so a pen without a usable font still has resources,
    // and the drawing methods return quietly instead of asserting.
    mResources = new SResources;
    SResources& r = *mResources;
    r.device = mContext->mDeviceContext;
    r.color = mSpec.color.ToPlatformRGB();
    r.rotation = std::isfinite(mSpec.rotation) ? mSpec.rotation : 0.0;

    const std::vector<std::wstring>& installed = WUtils::GetInstalledFontNames();
    // The binary search relies on the installed names being sorted, and it takes an exact match
    // only.
    const bool installedFamily = std::binary_search(installed.begin(), installed.end(), mSpec.name);
    // Sizes come from documents: below a point there is no font, and
    // beyond the largest the font is drawn at the largest.
    const double points = std::min(static_cast<double>(mSpec.size), kLargestPointSize);
    // Logical units are inches, at 72 points each: 36 points are 0.5, and 2000 points are held to
    // 1000, about 13.9.
    const double pixels = mSpec.size >= 1 ? mContext->LogicalToDeviceDistance(points / 72.0) : 0.0;
    // Written as a negation so that a NaN pixel size is turned away too.
    if (!installedFamily || !(pixels >= 1.0))
        return;
    r.hasFont = true;
    r.font.family = mSpec.name;
    r.font.pixelSize = pixels;
    r.font.bold = mSpec.styles.bold;
    r.font.italic = mSpec.styles.italic;
    r.font.underline = mSpec.styles.underline;
    const CDC::FontMetrics measured = r.device->GetFontMetrics(r.font);
    r.metrics.emHeight = static_cast<int>(measured.emHeight);
    r.metrics.ascent = static_cast<int>(measured.ascent);
    r.metrics.descent = static_cast<int>(measured.descent);
    r.metrics.lineSpacing = static_cast<int>(measured.lineSpacing);
    r.metrics.fontSize = pixels;
}

void GXStTextPen::OSDestroy()
{
    if (!GUtils::Assert(mResources != nullptr, __FILE__, "GXStTextPen::~GXStTextPen", __LINE__))
        return;
    delete mResources;
    mResources = nullptr;
}

void GXStTextPen::OSDrawSingleFontRunAtPoint(const std::wstring& text, const GRealPoint& point,
                                             const GRealRect& clip)
{
    if (!GUtils::Assert(mResources != nullptr, __FILE__, "GXStTextPen::OSDrawSingleFontRunAtPoint", __LINE__))
        return;
    SResources& r = *mResources;
    if (!r.hasFont || text.empty())
        return;
    const PlatformRect deviceClip = mContext->LogicalToDevice(Offset(*mContext, clip));
    // The saved state keeps this clip from affecting whatever is drawn on the device afterwards.
    r.device->SaveState();
    r.device->IntersectClipRect(deviceClip);
    // A mirrored pen uses neither the point nor the rotation: the x axis is negated and placed at
    // the right edge of the device clip.
    if (!mSpec.mirrored)
    {
        const GIntPoint at = mContext->LogicalToDevice(Offset(*mContext, point));
        // The sign is the one OSDrawStyledRunsInRect uses to place its pieces, so glyphs and
        // positions turn the same way. Change both together.
        const double angle = -r.rotation * kPi / 180.0;
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        r.device->DrawText(r.font, r.color, text, c, s, -s, c, at.x, at.y);
    }
    else
        r.device->DrawText(r.font, r.color, text, -1.0, 0.0, 0.0, 1.0, deviceClip.right, 0.0);
    r.device->RestoreState();
}

GRealPoint GXStTextPen::OSGetDrawSingleFontRunAtPointExtent(const std::wstring& text)
{
    if (!GUtils::Assert(mResources != nullptr, __FILE__, "GXStTextPen::OSGetDrawSingleFontRunAtPointExtent",
                        __LINE__))
        return GRealPoint();
    SResources& r = *mResources;
    if (!r.hasFont || text.empty())
        return GRealPoint();
    double deviceWidth = 0.0;
    double deviceHeight = 0.0;
    r.device->MeasureText(r.font, text, &deviceWidth, &deviceHeight);
    const GRealRect box = mContext->DeviceToLogical(0.0, 0.0, deviceWidth, deviceHeight);
    const double width = std::fabs(box.right - box.left);
    const double height = std::fabs(box.bottom - box.top);
    if (r.rotation == 0.0)
        return GRealPoint(width, height);
    const double angle = r.rotation * kPi / 180.0;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // The zeros stand for the fourth corner, the origin, which rotation does not move. Text 2 by 1
    // at 90 degrees has corners at (0, 2), (-1, 2) and (-1, 0), so the result is 1 by 2.
    double left = 0.0, right = 0.0, top = 0.0, bottom = 0.0;
    for (const GRealPoint& corner : {GRealPoint(width, 0.0), GRealPoint(width, height), GRealPoint(0.0, height)})
    {
        const double x = corner.x * c - corner.y * s;
        const double y = corner.x * s + corner.y * c;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    return GRealPoint(right - left, bottom - top);
}

SFontMetrics GXStTextPen::OSGetFontMetrics() const
{
    return mResources ? mResources->metrics : SFontMetrics();
}

void GXStTextPen::OSDrawAtPoint(const std::wstring& text, const GRealPoint& point, const GRealRect& clip)
{
    if (!local_NeedsLinkedFont(text))
    {
        OSDrawSingleFontRunAtPoint(text, point, clip);
        return;
    }
    GFontSpec left(mSpec);
    // The layout box is far wider than the text: a centred pen would put the text near the middle
    // of it, thousands of units from the point.
    left.justification = 0;
    GStyledText styled;
    styled.SetTextWithSingleStyle(text, left);
    OSDrawStyledRunsInRect(styled, GRealRect(point.x, point.y, point.x + kFarAway, point.y + kFarAway), clip);
}

GRealPoint GXStTextPen::OSGetDrawAtPointExtent(const std::wstring& text)
{
    // The same test as in OSDrawAtPoint, so that text is measured by the route that draws it.
    if (!local_NeedsLinkedFont(text))
        return OSGetDrawSingleFontRunAtPointExtent(text);
    GFontSpec left(mSpec);
    left.justification = 0;
    GStyledText styled;
    styled.SetTextWithSingleStyle(text, left);
    return OSGetDrawInRectExtent(styled, GRealRect(0.0, 0.0, kFarAway, kFarAway));
}

void GXStTextPen::OSDrawInRect(const std::wstring& text, const GRealRect& rect, const GRealRect& clip)
{
    if (!GUtils::Assert(mResources != nullptr, __FILE__, "GXStTextPen::OSDrawInRect", __LINE__))
        return;
    // Positions the text as a single block. In a rect from 1 to 5, text 1 wide starts at 2.5 when
    // centred and at 4 when right-justified; centred text that is too wide overhangs both sides
    // equally.
    const GRealPoint size = OSGetDrawAtPointExtent(text);
    const double rectWidth = std::fabs(rect.Width());
    const double rectHeight = std::fabs(rect.Height());
    double x = rect.left;
    if (mSpec.justification == 1)
        x += (rectWidth - size.x) / 2.0;
    else if (mSpec.justification == 2)
        x = rect.right - size.x;
    double y = rect.top;
    if (mSpec.verticalJustification == 1)
        y += (rectHeight - size.y) / 2.0;
    else if (mSpec.verticalJustification == 2)
        y = rect.bottom - size.y;
    OSDrawAtPoint(text, GRealPoint(x, y), clip);
}

void GXStTextPen::OSDrawStyledRunsInRect(const GStyledText& text, const GRealRect& rect, const GRealRect& clip)
{
    std::vector<SRichText> pieces;
    local_GetSRichTextVector(mContext, text, mSpec, rect, pieces);
    if (pieces.empty())
        return;
    const double rectWidth = std::fabs(rect.Width());
    const double rotation = mResources ? mResources->rotation : 0.0;
    double x = rect.left;
    double y = rect.top;
    double previousHeight = 0.0;
    int line = -1;
    GRealPoint origin;
    for (std::size_t i = 0; i < pieces.size(); ++i)
    {
        const SRichText& piece = pieces[i];
        if (piece.line != line)
        {
            line = piece.line;
            x = rect.left;
            // The first piece with text decides for the whole line; a line without one is placed
            // at the left.
            int justification = 0;
            double sum = 0.0;
            bool found = false;
            for (std::size_t j = i; j < pieces.size() && pieces[j].line == line; ++j)
            {
                sum += pieces[j].width;
                if (!found && !pieces[j].text.empty())
                {
                    justification = pieces[j].fontSpec.justification;
                    found = true;
                }
            }
            if (justification == 1)
                x += (rectWidth - sum) / 2.0;
            else if (justification == 2)
                x = rectWidth - sum + x;
            y += previousHeight;
            // The start of the line, about which its later pieces are turned.
            origin = GRealPoint(x, y);
        }
        // Stops are counted from the left of the rect, not of the page.
        if (piece.isTab)
            x = rect.left + local_NextTabStop(x - rect.left);
        else if (!piece.text.empty())
        {
            // The difference first: pieces of the line's tallest font stay on whole pixels.
            GRealPoint at(x, y + (piece.lineAscent - piece.ascent));
            if (rotation != 0.0)
            {
                const double angle = -rotation * kPi / 180.0;
                // At 90 degrees a piece 2 units along the line has dx = 2 and dy = 0, and comes to
                // stand at origin.y - 2.
                const double dx = at.x - origin.x;
                const double dy = at.y - origin.y;
                at = GRealPoint(origin.x + dx * std::cos(angle) - dy * std::sin(angle),
                                origin.y + dx * std::sin(angle) + dy * std::cos(angle));
            }
            GXStTextPen pen(mContext, piece.fontSpec);
            // Calls the single-run method because the piece already has its final font;
            // OSDrawAtPoint could lead back here.
            pen.OSDrawSingleFontRunAtPoint(piece.text, at, clip);
            x += piece.width;
        }
        previousHeight = piece.lineHeight;
    }
}

GRealPoint GXStTextPen::OSGetDrawInRectExtent(const GStyledText& text, const GRealRect& rect)
{
    std::vector<SRichText> pieces;
    local_GetSRichTextVector(mContext, text, mSpec, rect, pieces);
    if (pieces.empty())
        return GRealPoint();
    double widest = 0.0;
    double height = 0.0;
    std::size_t i = 0;
    while (i < pieces.size())
    {
        const int line = pieces[i].line;
        // Added once per line, as all its pieces hold the same height.
        height += pieces[i].lineHeight;
        double sum = 0.0;
        for (; i < pieces.size() && pieces[i].line == line; ++i)
            sum += pieces[i].width;
        widest = std::max(widest, sum);
    }
    // The extra 0.1 leaves room for rounding when the text is laid out again in a rect of this
    // width.
    return GRealPoint(widest + 0.1, height);
}
