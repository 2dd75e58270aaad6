/*
 * Draws small shared pieces such as point symbols, bevelled frames and arrow buttons, and fits
 * texts into limited room. The fitting functions compare measured extents with the room: some step
 * to shorter texts until the sum fits, others scale the font by the tightest ratio of room to
 * extent. Symbols, bevels and arrows get their one-pixel offsets from the context's
 * device-to-logical distance. The functions share no state of their own; each works on the context
 * and values passed to it.
 */
#include "GXDrawing.h"

#include "GColumn.h"
#include "GDrawing.h"
#include "GFunctionModel.h"
#include "GQZTData.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GXColor.h"
#include "GXDrawingContext.h"
#include "GXStPen.h"
#include "GXStTextPen.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace
{
constexpr int kColumnType = 68;
constexpr int kFunctionModelType = 67;

// Width and height of the text as a pen in the font measures it.
GRealPoint local_Measure(GXStTextPen& pen, const std::wstring& text)
{
    return pen.OSGetDrawAtPointExtent(text);
}

// A function model keeps its short name apart from the data object's.
std::wstring local_ShortName(GQZTData* object)
{
    // If the type says function model but the cast fails, the data object's own short name is
    // used.
    if (object->GetType() == kFunctionModelType)
        if (auto* model = dynamic_cast<GFunctionModel*>(object))
            return model->GetShortName();
    return object->GetShortName();
}

std::wstring local_Initial(GQZTData* object)
{
    const std::wstring shortName = local_ShortName(object);
    return shortName.empty() ? std::wstring() : shortName.substr(0, 1);
}

std::wstring local_LevelText(GQZTData* object, int level)
{
    // Levels run from the longest form to the shortest. Units appear only for columns, so for any
    // other object levels 0 to 2 give the same name and differ only in the separator that the
    // caller adds.
    auto* column = object->GetType() == kColumnType ? dynamic_cast<GColumn*>(object) : nullptr;
    switch (level)
    {
    case 0:
        if (object->GetType() == kColumnType)
        {
            // An object that reports the column type without being a column falls back to its
            // plain name.
            if (!GUtils::Assert(column != nullptr, __FILE__, "GXDrawing::XGenerateMultiColumnDisplayStrings",
                                __LINE__))
                return object->GetName();
            return column->GetNameWithUnits();
        }
        return object->GetName();
    case 1:
        return column ? column->GetShortNameWithUnits() : object->GetName();
    case 2:
        return object->GetName();
    case 3:
        return local_ShortName(object);
    default:
        return local_Initial(object);
    }
}

std::wstring local_Separator(int level)
{
    // Levels 4 and 5 both show initials; level 5 gains room only by dropping the separator between
    // them.
    switch (level)
    {
    case 0:
        return L"   ";
    case 2:
        return L"  ";
    case 5:
        return std::wstring();
    default:
        return GTextUtils::GetStringByKey(L"ZUZI_SPACE");
    }
}

double local_TotalWidth(const std::vector<SDisplayString>& strings)
{
    double total = 0.0;
    // The separators need no extra sum, because each entry is measured with its own separator
    // attached.
    for (const SDisplayString& entry : strings)
        total += entry.width;
    return total;
}

// The smallest of the ratios whose measured extent is not zero: a pen
// without a font measures every text 0, and no text fits "infinitely" well.
std::optional<double> local_SmallestRatio(std::initializer_list<std::pair<double, double>> ratios)
{
    // Stays empty when no ratio can be used, which tells the caller to leave the font size as it
    // is.
    std::optional<double> smallest;
    for (const auto& [available, measured] : ratios)
    {
        if (measured == 0.0)
            continue;
        const double ratio = available / measured;
        if (!std::isfinite(ratio))
            continue;
        if (!smallest || ratio < *smallest)
            smallest = ratio;
    }
    return smallest;
}
} // namespace

void GXDrawing::XDrawPointSymbol(GXDrawingContext* context, const GRealPoint& point, int type,
                                 const GXColor& color, double size)
{
    // An unknown type draws nothing.
    if (type < 1 || type > 16)
        return;
    const bool outline = (type >= 8 && type <= 15);
    // Types 8 to 14 are the outlines of shapes 1 to 7: type 10 is shape 3 as an outline. Types 15
    // and 16 keep their number and reach the default case, 15 as an outline and 16 filled.
    const int shape = (type >= 8 && type <= 14) ? type - 7 : type;
    const double px = context->DeviceToLogicalDistance(1.0);
    const double x = point.x;
    const double y = point.y;
    // Half and a quarter of the size: a symbol of size 8 reaches 4 from its centre, and its narrow
    // bars 2.
    const double a = size / 2.0;
    const double b = size / 4.0;
    const GRealRect square(x - a, y - a, x + a, y + a);

    GXStPen pen(context, color, 0.0, 1, color, outline ? 1 : 0);
    // Takes the points by value because it appends to them; the list must not be empty.
    auto closed = [&pen](std::vector<GRealPoint> points)
    {
        // An outline is an open line unless it comes back to its start.
        points.push_back(points.front());
        pen.OSPolygon(points);
    };
    switch (shape)
    {
    case 1:
        pen.OSOval(square);
        break;
    case 2:
        pen.OSRectangle(square);
        break;
    case 3:
    {
        // The triangle with its tip at the top is shifted two pixels towards the top, the one with
        // its tip at the bottom one pixel towards the bottom.
        const GRealRect r(square.left, square.top - 2.0 * px, square.right, square.bottom - 2.0 * px);
        closed({GRealPoint(r.left, r.bottom), GRealPoint((r.left + r.right) / 2.0, r.top),
                GRealPoint(r.right, r.bottom)});
        break;
    }
    case 4:
        closed({GRealPoint(x - a, y), GRealPoint(x, y - a), GRealPoint(x + a, y), GRealPoint(x, y + a)});
        break;
    case 5:
        // The bars extend one pixel further on the right and bottom than on the left and top.
        pen.OSRectangle(GRealRect(x - b, y - a, x + b + px, y + a + px));
        break;
    case 6:
        pen.OSRectangle(GRealRect(x - a, y - b, x + a + px, y + b + px));
        break;
    case 7:
    {
        const GRealRect r(square.left, square.top + px, square.right, square.bottom + px);
        closed({GRealPoint(r.left, r.top), GRealPoint((r.left + r.right) / 2.0, r.bottom),
                GRealPoint(r.right, r.top)});
        break;
    }
    default: // 15 and 16: the plus sign
        // The twelve corners in order around the plus. The arms reach one pixel beyond the square
        // and are one pixel thinner on each side: at 8 pixels the sign spans 10 and its arms are 2
        // thick.
        closed({GRealPoint(x - a - px, y - b + px), GRealPoint(x - b + px, y - b + px),
                GRealPoint(x - b + px, y - a - px), GRealPoint(x + b - px, y - a - px),
                GRealPoint(x + b - px, y - b + px), GRealPoint(x + a + px, y - b + px),
                GRealPoint(x + a + px, y + b - px), GRealPoint(x + b - px, y + b - px),
                GRealPoint(x + b - px, y + a + px), GRealPoint(x - b + px, y + a + px),
                GRealPoint(x - b + px, y + b - px), GRealPoint(x - a - px, y + b - px)});
        break;
    }
}

void GXDrawing::XDrawBevelledFrame(GXDrawingContext* context, const GRealRect& rect, bool fill,
                                   const GXColor& fillColor, bool pressed)
{
    if (fill)
    {
        // Filled before the edge lines, which would otherwise be covered.
        GXStPen filler(context, fillColor, 0.0, 1, fillColor, 0);
        filler.OSRectangle(rect);
    }
    const double px = context->DeviceToLogicalDistance(1.0);
    // Light from the top left: a pressed frame swaps light and shade.
    const int colors[4] = {pressed ? 44 : 42, pressed ? 46 : 41, pressed ? 41 : 46, pressed ? 42 : 44};
    const double l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    // Each entry is one corner drawn as two connected strokes. The first two are the left and top
    // edges, outer then one pixel further in; the last two are the bottom and right edges in the
    // same order.
    const GRealPoint lines[4][3] = {
        {GRealPoint(l, b), GRealPoint(l, t), GRealPoint(r - px, t)},
        {GRealPoint(l + px, b - px), GRealPoint(l + px, t + px), GRealPoint(r - 2.0 * px, t + px)},
        {GRealPoint(l + px, b), GRealPoint(r, b), GRealPoint(r, t)},
        {GRealPoint(l + 2.0 * px, b - px), GRealPoint(r - px, b - px), GRealPoint(r - px, t + px)},
    };
    for (int i = 0; i < 4; ++i)
    {
        const GXColor color = GXColor::GetStandardColor(colors[i]);
        GXStPen pen(context, color, 0.0, 1, color, 1);
        pen.MoveTo(lines[i][0]);
        pen.LineTo(lines[i][1]);
        pen.LineTo(lines[i][2]);
    }
}

void GXDrawing::XDrawArrowButton(GXDrawingContext* context, const GRealRect& rect, bool up, bool pressed)
{
    XDrawBevelledFrame(context, rect, true, GXColor::GetStandardColor(42), pressed);
    const double px = context->DeviceToLogicalDistance(1.0);
    // A pressed button's arrow moves one pixel right and down along with the frame's change of
    // shading.
    const double o = pressed ? px : 0.0;
    const double w = rect.Width();
    const double h = rect.Height();
    const double cx = (rect.left + rect.right) / 2.0;
    // The arrow fills the middle third of the button both ways. On a 9 by 9 button at the origin,
    // the unpressed up arrow has its tip at (4.5, 3) and its base from (3, 6) to (6, 6).
    const double tip = up ? rect.top + h / 3.0 : rect.top + 2.0 * h / 3.0;
    const double base = up ? rect.top + 2.0 * h / 3.0 : rect.top + h / 3.0;
    const GXColor black = GXColor::GetStandardColor(46);
    GXStPen pen(context, black, 0.0, 1, black, 0);
    pen.OSPolygon({GRealPoint(cx + o, tip + o), GRealPoint(rect.left + w / 3.0 + o, base + o),
                   GRealPoint(rect.left + 2.0 * w / 3.0 + o, base + o)});
}

void GXDrawing::XDrawRaisedPanel(GXDrawingContext* context, const GRealRect& rect)
{
    // A screen pixel at 72 per inch.
    constexpr double d = 0.013888;
    {
        GXStPen panel(context, GXColor::GetStandardColor(45), 0.0, 1, gDarkDisplayGray, 0);
        panel.OSRectangle(rect);
    }
    // Only the left and top edges get the light line, drawn one step inside the panel.
    GXStPen light(context, gLightDisplayGray, 0.0, 1, gLightDisplayGray, 1);
    light.MoveTo(GRealPoint(rect.left + d, rect.bottom - d));
    light.LineTo(GRealPoint(rect.left + d, rect.top + d));
    light.LineTo(GRealPoint(rect.right - d, rect.top + d));
}

int GXDrawing::XDrawValueAndUnits(GXDrawingContext* context, const GRealRect& rect, const std::wstring& value,
                                  const std::wstring& units, GFontSpec font, int layout)
{
    // Layout 0 puts value and units on two lines, 1 joins them on one, and 2 picks by shape; any
    // other number counts as 1. The layout used is returned.
    const std::wstring combined = value + L" " + units;
    GRealPoint valueSize, unitsSize, combinedSize;
    {
        GXStTextPen measurer(context, font);
        valueSize = local_Measure(measurer, value);
        unitsSize = local_Measure(measurer, units);
        combinedSize = local_Measure(measurer, combined);
    }
    const double W = rect.Width();
    const double H = rect.Height();

    if (layout == 2)
    {
        // The layout whose shape is nearer the rectangle's; a shape that
        // cannot be measured (no extent) never wins.
        const double shape = W / H;
        // In a rectangle 4 by 1, a value 2 by 1 over units 1 by 1 has shape 2 / 2 = 1, off by 3.
        // The joined text at 3.5 by 1 is off by 0.5, so one line wins. A tie also goes to one
        // line.
        const double twoLines =
            std::fabs(std::max(valueSize.x, unitsSize.x) / (valueSize.y + unitsSize.y) - shape);
        const double oneLine = std::fabs(combinedSize.x / combinedSize.y - shape);
        if (std::isfinite(twoLines) && (!std::isfinite(oneLine) || twoLines < oneLine))
            layout = 0;
        else
            layout = 1;
    }
    layout = (layout == 0) ? 0 : 1;

    // The tightest ratio has to win or one of the texts would overflow. On two lines each text
    // gets half the height but the full width.
    const std::optional<double> scale =
        layout == 1
            ? local_SmallestRatio({{H, combinedSize.y}, {W, combinedSize.x}})
            : local_SmallestRatio(
                  {{H / 2.0, valueSize.y}, {W, valueSize.x}, {H / 2.0, unitsSize.y}, {W, unitsSize.x}});
    if (scale)
    {
        // Cut down to a whole size so that it does not exceed the fit: size 10 with a scale of
        // 2.55 becomes 25. The negated test also sends a NaN to size 1, and the upper bound keeps
        // the conversion to int defined.
        const double scaled = *scale * font.size;
        if (!(scaled >= 1.0))
            font.size = 1;
        else if (scaled >= static_cast<double>(INT_MAX))
            font.size = INT_MAX;
        else
            font.size = static_cast<int>(scaled);
    }
    // Also covers the case without a scale, where the caller's size is still in use and may be
    // below 1.
    font.size = std::max(font.size, 1);
    font.justification = 1;
    font.verticalJustification = 1;

    GXStTextPen pen(context, font);
    if (layout == 1)
        pen.OSDrawInRect(combined, rect, rect);
    else
    {
        const GRealRect upper(rect.left, rect.top, rect.right, rect.top + H / 2.0);
        const GRealRect lower(upper.left, upper.top + H / 2.0, upper.right, upper.bottom + H / 2.0);
        pen.OSDrawInRect(value, upper, upper);
        pen.OSDrawInRect(units, lower, lower);
    }
    return layout;
}

std::vector<SDisplayString> GXDrawing::XGenerateMultiColumnDisplayStrings(
    GXDrawingContext* context, const std::vector<GQZTData*>& objects, double width, const GFontSpec& font)
{
    // An object with a later twin (same names and, for columns, units) is
    // left out; the twin stands for both and is drawn in black.
    std::vector<GQZTData*> kept;
    // Indexed like the objects passed in, not like the kept ones; keptIndex leads from one to the
    // other.
    std::vector<bool> repeat(objects.size(), false);
    std::vector<size_t> keptIndex;
    for (size_t i = 0; i < objects.size(); ++i)
    {
        GQZTData* object = objects[i];
        // Null entries are skipped, so the result can be shorter than the input even without
        // twins.
        if (!object)
            continue;
        bool dropped = false;
        // For A, B, A the first A is dropped and the result is B, A with the last A in black. With
        // three equal objects each hands over to the next, and only the last remains.
        for (size_t j = i + 1; j < objects.size(); ++j)
        {
            GQZTData* later = objects[j];
            // The qualified call compares the base class's short name, even for an object whose
            // class has its own. The displayed short name comes from local_ShortName instead.
            if (!later || later->GetName() != object->GetName() ||
                later->GQZTData::GetShortName() != object->GQZTData::GetShortName())
                continue;
            auto* a = dynamic_cast<GColumn*>(object);
            auto* b = dynamic_cast<GColumn*>(later);
            // Units separate two columns only when both objects are columns; otherwise equal names
            // are enough.
            if (a && b && a->GetUnits() != b->GetUnits())
                continue;
            repeat[j] = true;
            dropped = true;
            break;
        }
        if (!dropped)
        {
            kept.push_back(object);
            keptIndex.push_back(i);
        }
    }

    std::vector<SDisplayString> strings(kept.size());
    for (size_t k = 0; k < kept.size(); ++k)
        strings[k].color = repeat[keptIndex[k]] ? GXColor::GetStandardColor(46) : kept[k]->GetColor();

    GXStTextPen pen(context, font);
    auto measure = [&pen](SDisplayString& entry)
    {
        const GRealPoint size = local_Measure(pen, entry.text);
        entry.width = size.x;
        entry.height = size.y;
    };
    // All entries change level together, so the strings returned share one form. The first level
    // whose total fits is used, which makes it the longest that does.
    for (int level = 0; level <= 5; ++level)
    {
        const std::wstring separator = local_Separator(level);
        for (size_t k = 0; k < kept.size(); ++k)
        {
            strings[k].text = local_LevelText(kept[k], level);
            if (k + 1 < kept.size())
                strings[k].text += separator;
            measure(strings[k]);
        }
        // Without any kept object the total is 0, so a width of 0 or more returns an empty list at
        // the first level.
        if (width >= local_TotalWidth(strings))
            return strings;
    }

    // Even the initials are too wide: the last ones give way to an ellipsis.
    const std::vector<SDisplayString> initials = strings;
    const std::wstring ellipsis = GTextUtils::GetStringByKey(L"ZUZI_ELLIPSIS");
    const std::wstring blank = GTextUtils::GetStringByKey(L"ZUZI_BLANK");
    // The ellipsis starts in the last place and moves forward: A B C D is tried as A B C and
    // ellipsis, then A B and ellipsis, down to the ellipsis alone. The decrement inside the
    // condition lets the unsigned index reach 0 without wrapping.
    for (size_t k = kept.size(); k-- > 0;)
    {
        // Each pass starts again from the initials, since the previous one overwrote an entry that
        // is now to be blank and others that are to be measured anew.
        strings = initials;
        strings[k].text = ellipsis;
        measure(strings[k]);
        for (size_t after = k + 1; after < strings.size(); ++after)
        {
            // Entries behind the ellipsis stay in the list, so it still has one per kept object,
            // but their zero width keeps them out of the total.
            strings[after].text = blank;
            strings[after].width = 0.0;
            strings[after].height = 0.0;
        }
        if (width >= local_TotalWidth(strings))
            return strings;
    }
    // Not even the ellipsis fits.
    return {};
}

std::vector<std::wstring> GXDrawing::XFindIdealStringVector(const std::vector<std::wstring>& longStrings,
                                                            const std::vector<double>& longWidths,
                                                            const std::vector<std::wstring>& shortStrings,
                                                            const std::vector<double>& shortWidths,
                                                            double gap, double available, double* totalWidth)
{
    const size_t count = longStrings.size();
    // The four lists run in parallel. If their lengths differ the result is empty and totalWidth
    // is not written.
    if (!GUtils::Assert(longWidths.size() == count && shortStrings.size() == count &&
                            shortWidths.size() == count,
                        __FILE__, "GXDrawing::XFindIdealStringVector", __LINE__))
        return {};
    std::vector<bool> useShort(count, false);
    size_t nextLong = 0;
    while (true)
    {
        double total = 0.0;
        for (size_t i = 0; i < count; ++i)
        {
            total += useShort[i] ? shortWidths[i] : longWidths[i];
            if (i + 1 < count)
                total += gap;
        }
        // Written on every round, so at the end it belongs to the strings returned. It can still
        // exceed the available width when every string is already short.
        if (totalWidth)
            *totalWidth = total;
        if (total <= available || nextLong >= count)
            break;
        // Strings are shortened from the front, one per round. With three long widths of 5, short
        // ones of 2, a gap of 1 and 14 available, the total goes from 17 to 14, and only the first
        // string is short.
        useShort[nextLong++] = true;
    }
    std::vector<std::wstring> chosen;
    chosen.reserve(count);
    for (size_t i = 0; i < count; ++i)
        chosen.push_back(useShort[i] ? shortStrings[i] : longStrings[i]);
    return chosen;
}

double GXDrawing::ScreenPixelsToPoints(double d)
{
    const double perInch = GDrawing::sScreenPixelsPerInch;
    // An unmeasured or nonsensical screen counts as 72 per inch.
    if (!(perInch > 0.0))
        return d;
    // At 96 pixels per inch, 12 pixels are 9 points.
    return d * 72.0 / perInch;
}

double GXDrawing::FontSizeToLineHeight(int size)
{
    // Gives inches, with a fifth added to the font size: size 10 gives about 0.167. Dividing by
    // 72.0 keeps the fraction that an integer division would lose.
    return size / 72.0 * 1.2;
}

int GXDrawing::XDrawTwoTextsFitted(
    GXDrawingContext* context, const GFontSpec& font, const std::wstring& first, const std::wstring& second,
    const GRealRect& rect, int layout,
    const std::function<std::wstring(const std::wstring&, double, const std::function<double(const std::wstring&)>&)>&
        fitSecond)
{
    const double width = std::fabs(rect.Width());
    const double height = std::fabs(rect.Height());
    // With nothing to draw on or no room, the layout comes back as it was passed, even if it is
    // neither 0 nor 1.
    if (!context || width <= 0.0 || height <= 0.0 || font.size < 1)
        return layout;
    const std::wstring joined = first + L" " + second;
    // Measured at a size where the outlines scale evenly: at a point or two
    // (a small preview) hinting makes texts relatively much wider.
    GFontSpec measured(font);
    measured.size = std::max(font.size, 24);
    GRealPoint a, b, one;
    {
        GXStTextPen pen(context, measured);
        a = pen.OSGetDrawAtPointExtent(first);
        b = pen.OSGetDrawAtPointExtent(second);
        one = pen.OSGetDrawAtPointExtent(joined);
    }
    // The largest scale at which each text fits its share of the rectangle.
    auto fit = [](const GRealPoint& size, double w, double h)
    {
        // Remains infinite for a text without any extent, which means no limit; the size then
        // falls back to the caller's font.
        double scale = HUGE_VAL;
        if (size.x > 0.0)
            scale = std::min(scale, w / size.x);
        if (size.y > 0.0)
            scale = std::min(scale, h / size.y);
        return scale;
    };
    if (layout != 0 && layout != 1)
    {
        // Shapes are compared by logarithm, so twice as wide and half as wide count as equally far
        // off. The small lower bounds keep a text without extent from causing a division by zero
        // or the logarithm of 0. A tie goes to two lines.
        const double rectShape = std::log(width / height);
        const double stacked = std::max(a.x, b.x) / std::max(a.y + b.y, 1e-9);
        const double inLine = one.x / std::max(one.y, 1e-9);
        layout = std::fabs(std::log(std::max(stacked, 1e-9)) - rectShape) <=
                         std::fabs(std::log(std::max(inLine, 1e-9)) - rectShape)
                     ? 0
                     : 1;
    }
    const double scale = layout == 0 ? std::min(fit(a, width, height / 2.0), fit(b, width, height / 2.0))
                                     : fit(one, width, height);
    GFontSpec fitted(font);
    // The scale refers to the measuring size, not to the caller's: for a font of 10 measured at
    // 24, a scale of 0.5 gives 12. The clamp has to come before the conversion to int.
    const double size = std::isfinite(scale) ? std::floor(measured.size * scale) : font.size;
    fitted.size = static_cast<int>(std::clamp(size, 1.0, 10000.0));
    fitted.justification = 1;
    fitted.verticalJustification = 1;
    GXStTextPen pen(context, fitted);
    // The smallest size, or a font wider at its size than measured, can
    // leave the second text wider than its room: centred, it would lose
    // both its ends.
    std::wstring shown = second;
    if (fitSecond)
    {
        // Measures with the very pen that draws, so the check holds for the final size. It refers
        // to that local pen, so fitSecond must not keep it after returning.
        const auto widthOf = [&pen](const std::wstring& text) { return pen.OSGetDrawAtPointExtent(text).x; };
        // On one line the first text and the space after it are already taken, and the first text
        // is never shortened; the room can come out negative and is passed on as 0.
        const double room = layout == 0 ? width : width - widthOf(first + L" ");
        if (widthOf(second) > room)
            shown = fitSecond(second, std::max(room, 0.0), widthOf);
    }
    if (layout == 0)
    {
        const double middle = rect.top + height / 2.0;
        pen.OSDrawInRect(first, GRealRect(rect.left, rect.top, rect.right, middle), rect);
        pen.OSDrawInRect(shown, GRealRect(rect.left, middle, rect.right, rect.bottom), rect);
    }
    else
        pen.OSDrawInRect(first + L" " + shown, rect, rect);
    return layout;
}
