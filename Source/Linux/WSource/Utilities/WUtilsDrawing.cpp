// The WUtils text, font, colour and bitmap functions.
#include "WUtils.h"

#include "CPainterDC.h"
#include "GApplicationBrain.h"
#include "GDrawing.h"
#include "GFontSpec.h"
#include "GPreferences.h"
#include "GStyledText.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GXColor.h"
#include "GXDrawingContext.h"
#include "GXStTextPen.h"
#include "PlatformDrawItem.h"
#include "stSetBrush.h"
#include "stSetROP.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Empty until the first right-aligned request, then kept for the rest of the run, so a later
// change of the default justification string has no effect until
// ResetTextJustificationForTesting() empties it again.
std::optional<bool> sJustifiesOtherThanLeft;

// Read once: any default justification other than "left" makes right-aligned
// requests come out left-aligned (the right-to-left interfaces' mirror).
bool JustifiesOtherThanLeft()
{
    if (!sJustifiesOtherThanLeft)
        sJustifiesOtherThanLeft = GTextUtils::GetStringByKey(L"ZUZI_TEXT_JUSTIFICATION_DEFAULT") != L"left";
    return *sJustifiesOtherThanLeft;
}

int Round(double value)
{
    // Halves go up, towards positive infinity, for negative values too: 2.5 gives 3 and -2.5 gives
    // -2. std::lround would give -3 for the latter, so positions on the two sides of zero would be
    // rounded differently.
    return static_cast<int>(std::floor(value + 0.5));
}

PlatformRect Rect(int x, int y, int width, int height)
{
    // Right and bottom lie one past the last pixel: x 10 with width 8 gives right 18. The frame
    // code here relies on this when it uses right - 1 and bottom - 1 as the last column and row.
    return PlatformRect{x, y, x + width, y + height};
}

PlatformRGB ToRGB(const QColor& color)
{
    return PlatformRGB{static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
                       static_cast<std::uint8_t>(color.blue())};
}

// The bitmap with its pixels of the colour see-through.
QImage WithoutColor(const QImage& bitmap, const PlatformRGB& transparent)
{
    // The conversion yields 32-bit pixels with an alpha channel, whatever the bitmap's own format,
    // so each scan line can be read as QRgb values. Writing to the result leaves the caller's
    // bitmap unchanged.
    QImage image = bitmap.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = qRgb(transparent.red, transparent.green, transparent.blue);
    for (int y = 0; y < image.height(); ++y)
    {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Alpha is masked out of the comparison, so a pixel matches by red, green and blue alone.
        // The match is exact: a shade that differs by one step stays visible. A match becomes 0,
        // which has alpha 0.
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0x00FFFFFFu) == (key & 0x00FFFFFFu))
                line[x] = 0;
    }
    return image;
}

// The program's own pictures: PNG files of the support folder's Bitmaps/,
// named by resource.
QImage LoadResourceBitmap(const std::wstring& name)
{
    QImage image;
    // The support folder and "Bitmaps/" are joined without a separator, so the folder has to end
    // in one. A missing or unreadable file leaves the image null, which is what callers test for.
    image.load(QString::fromStdWString(GUtils::OSGetSupportFolder() + L"Bitmaps/" + name + L".png"));
    return image;
}

// The 3D frame of a button, two pixels wide, in the widget's colours; the
// middle filled with its face colour.
void DrawButtonEdge(CDC* dc, const PlatformRect& rect, bool sunken, const QPalette& palette)
{
    auto rgb = [&](QPalette::ColorRole role) { return ToRGB(palette.color(role)); };
    const PlatformRGB face = rgb(QPalette::Button);
    const PlatformRGB highlight = rgb(QPalette::Light);
    const PlatformRGB light = rgb(QPalette::Midlight);
    const PlatformRGB shadow = rgb(QPalette::Dark);
    const PlatformRGB darkShadow = rgb(QPalette::Shadow);
    // Soft edges: the outer top-left line is the stronger one.
    const PlatformRGB outerTopLeft = sunken ? darkShadow : highlight;
    const PlatformRGB outerBottomRight = sunken ? highlight : darkShadow;
    const PlatformRGB innerTopLeft = sunken ? shadow : light;
    const PlatformRGB innerBottomRight = sunken ? light : shadow;
    // The fill covers the whole rectangle, edge included, so it has to come before the two frames.
    WUtils::FillSolidRect(dc, rect, face);
    auto frame = [&](const PlatformRect& r, const PlatformRGB& topLeft, const PlatformRGB& bottomRight)
    {
        // A button two pixels wide or high leaves nothing for the inner frame, whose rectangle is
        // one pixel smaller on each side; it is then skipped.
        if (r.right - r.left < 1 || r.bottom - r.top < 1)
            return;
        for (int x = r.left; x < r.right; ++x)
        {
            dc->SetPixel(x, r.top, topLeft);
            dc->SetPixel(x, r.bottom - 1, bottomRight);
        }
        for (int y = r.top; y < r.bottom; ++y)
        {
            dc->SetPixel(r.left, y, topLeft);
            dc->SetPixel(r.right - 1, y, bottomRight);
        }
        // The loops overlap at the corners. These two writes settle the top-right and bottom-left
        // ones in the bottom-right colour, whatever the loops left there.
        dc->SetPixel(r.right - 1, r.top, bottomRight);
        dc->SetPixel(r.left, r.bottom - 1, bottomRight);
    };
    frame(rect, outerTopLeft, outerBottomRight);
    frame(PlatformRect{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, innerTopLeft,
          innerBottomRight);
}

// Every other pixel of the rectangle's frame inverted.
void DrawFocusFrame(CDC* dc, const PlatformRect& rect)
{
    if (rect.right - rect.left < 1 || rect.bottom - rect.top < 1)
        return;
    // The inversion applies to the dotted lines below while this object lives. The colour handed
    // to them is only a placeholder, as the result comes from the pixels already there.
    stSetROP invert(dc, CDC::kRopNot);
    WUtils::DrawDottedLine(dc, rect.left, rect.top, rect.right - 1, rect.top, PlatformRGB());
    WUtils::DrawDottedLine(dc, rect.left, rect.bottom - 1, rect.right - 1, rect.bottom - 1, PlatformRGB());
    // The columns leave out the corners, which the rows have already covered: inverting a pixel a
    // second time would bring back its old colour.
    WUtils::DrawDottedLine(dc, rect.left, rect.top + 1, rect.left, rect.bottom - 2, PlatformRGB());
    WUtils::DrawDottedLine(dc, rect.right - 1, rect.top + 1, rect.right - 1, rect.bottom - 2, PlatformRGB());
}
} // namespace

// --- Text ---

PlatformRect WUtils::DrawTextW(CDC* dc, const std::wstring& text, const PlatformRect& rect, unsigned format,
                               bool mirrored)
{
    // Without a font there is no size to lay the text out with, so nothing is drawn and the caller
    // gets its rectangle back.
    if (!GUtils::Assert(dc != nullptr && dc->HasFont(), __FILE__, "WUtils::DrawTextW", __LINE__,
                        L"the device context has no font"))
        return rect;
    // One logical unit a pixel.
    GXDrawingContext context(true);
    context.mDeviceContext = dc;
    context.SetTransformation(GRealRect(0.0, 0.0, 1.0, 1.0), GRealRect(0.0, 0.0, 1.0, 1.0));

    const CDC::Font& font = dc->GetFont();
    GFontSpec spec;
    spec.SetFontName(font.family);
    // Sizes are points of 1/72 logical unit: the text comes out as many
    // pixels high as the font.
    spec.size = static_cast<int>(std::lround(std::fabs(font.pixelSize))) * 72;
    spec.styles.bold = font.bold;
    spec.styles.italic = font.italic;
    spec.styles.underline = font.underline;
    // The flags are tested in order, so DT_RIGHT wins over DT_CENTER, and below DT_VCENTER wins
    // over DT_BOTTOM. With none of them set, the spec keeps its own default.
    if (format & DT_RIGHT)
        spec.justification = JustifiesOtherThanLeft() ? 0 : 2;
    else if (format & DT_CENTER)
        spec.justification = 1;
    if (format & DT_VCENTER)
        spec.verticalJustification = 1;
    else if (format & DT_BOTTOM)
        spec.verticalJustification = 2;
    const GXColor color = COLORREFToGXColor(dc->GetTextColor());
    spec.color.red = color.red;
    spec.color.green = color.green;
    spec.color.blue = color.blue;
    spec.mirrored = mirrored;

    GXStTextPen pen(&context, spec);
    GStyledText styled;
    styled.SetTextWithSingleStyle(text, spec);
    const GRealRect area(rect.left, rect.top, rect.right, rect.bottom);
    // Measuring draws nothing. The left and top of the given rectangle stay, and right and bottom
    // move to enclose the text; a drawing call returns the rectangle unchanged.
    if (format & DT_CALCRECT)
    {
        const GRealPoint size = pen.OSGetDrawInRectExtent(styled, area);
        PlatformRect measured = rect;
        measured.right = rect.left + static_cast<int>(size.x);
        measured.bottom = rect.top + static_cast<int>(size.y);
        return measured;
    }
    // DT_WORDBREAK is tested first and wins when both layout flags are set. A format with neither
    // draws nothing and raises the assertion.
    if (format & DT_WORDBREAK)
        pen.OSDrawStyledRunsInRect(styled, area, area);
    else if (format & DT_SINGLELINE)
        pen.OSDrawInRect(text, area, area);
    else
        GUtils::Assert(false, __FILE__, "WUtils::DrawTextW", __LINE__, L"no layout in the format");
    return rect;
}

void WUtils::ResetTextJustificationForTesting()
{
    sJustifiesOtherThanLeft.reset();
}

int MeasureTextsWidth(CDC* dc, int gap, const std::vector<std::wstring>& texts)
{
    if (texts.empty())
        return 0;
    std::wstring joined;
    for (const std::wstring& text : texts)
        joined += text;
    const PlatformRect measured = WUtils::DrawTextW(dc, joined, PlatformRect{0, 0, 1000, 1000},
                                                    WUtils::DT_CALCRECT | WUtils::DT_SINGLELINE, false);
    // The texts are measured as one joined string, and a gap is added between neighbours but not
    // at the ends: three texts that measure 50 together, with a gap of 8, give 50 + 2 * 8 = 66.
    return measured.right - measured.left + gap * static_cast<int>(texts.size() - 1);
}

bool WUtils::HasWideCharacters(const std::wstring& text)
{
    return std::any_of(text.begin(), text.end(), [](wchar_t c) { return static_cast<std::uint32_t>(c) > 256; });
}

// Draws the text upright into an image of its own, then copies it to the device pixel by pixel
// through a rotation. The angle is in degrees and turns anticlockwise on the screen. The point (x,
// y) marks the middle of the text's right-hand end, not its start.
void WUtils::DrawRotatedText(CDC* dc, int x, int y, const std::wstring& text, const GXColor& color, double angle)
{
    if (!GUtils::Assert(dc != nullptr && dc->HasFont(), __FILE__, "WUtils::DrawRotatedText", __LINE__,
                        L"the device context has no font"))
        return;
    double measuredWidth = 0.0;
    double measuredHeight = 0.0;
    dc->MeasureText(dc->GetFont(), text, &measuredWidth, &measuredHeight);
    // Rounded up so that a fraction of a pixel does not cut off the last column or row: 20.2 needs
    // 21 columns. Text without any extent ends the call here.
    const int w = static_cast<int>(std::ceil(measuredWidth));
    const int h = static_cast<int>(std::ceil(measuredHeight));
    if (w <= 0 || h <= 0)
        return;
    // The text black on white, then every pixel that is not white put in
    // its turned place.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painting before the image is read below. The objects go in
        // reverse order, so the device context is gone before the painter it draws through.
        QPainter painter(&image);
        CPainterDC memory(&painter);
        memory.SelectFont(dc->GetFont());
        memory.SetTextColor(PlatformRGB());
        DrawTextW(&memory, text, PlatformRect{0, 0, w, h}, DT_CENTER | DT_VCENTER | DT_SINGLELINE, false);
    }
    const PlatformRGB rgb = GXColorToCOLORREF(color);
    // Screen y grows downwards, so the angle is negated to make positive angles turn
    // anticlockwise: at 90 degrees the text reads from bottom to top.
    const double r = -angle * kPi / 180.0;
    const double c = std::cos(r);
    const double s = std::sin(r);
    // This is where the middle of the right edge, (w - 1, h / 2), lands after the turn;
    // subtracting it moves that point to the anchor. With angle 90, w 20 and h 10, ax is 5 and ay
    // is -19, so image pixel (19, 5) is drawn at (x, y - 1) and pixel (0, 0) at (x - 5, y + 18).
    const int ax = Round(c * (w - 1) - s * h / 2.0);
    const int ay = Round(s * (w - 1) + c * h / 2.0);
    for (int i = 0; i < w; ++i)
        for (int j = 0; j < h; ++j)
        {
            // The grey pixels of smoothed letter edges count as text too and take the full colour,
            // with no blending.
            if ((image.pixel(i, j) & 0x00FFFFFFu) == 0x00FFFFFFu)
                continue;
            const int X = Round(i * c - j * s);
            const int Y = Round(i * s + j * c);
            dc->SetPixel(x + X - ax, y + Y - ay - 1, rgb);
        }
}

// --- Colours and fonts ---

PlatformRGB WUtils::GXColorToCOLORREF(const GXColor& color)
{
    return color.ToPlatformRGB();
}

GXColor WUtils::COLORREFToGXColor(const PlatformRGB& color)
{
    GXColor converted(color);
    // A PlatformRGB has no alpha of its own, so the colour is made fully opaque, and its standard
    // index is set to 0.
    converted.alpha = 0xFFFF;
    converted.standardIndex = 0;
    return converted;
}

// Builds a font from the spec, or from the program's default when the spec is null. The caller
// owns the result, and it is not selected into the device context, which only tells whether this
// is printing. Without a device context the result is null.
std::unique_ptr<CDC::Font> WUtils::CreateFontFromSpec(CDC* dc, const GFontSpec* spec, bool deviceUnits, double)
{
    if (!dc)
        return nullptr;
    const bool printing = dc->IsPrinting();
    GFontSpec font;
    if (spec)
        font = *spec;
    else
    {
        font = GDrawing::GetDefaultFontSpec(false);
        GApplicationBrain* brain = GetAppBrain();
        // The preferred size replaces the default spec's size only when both the brain and its
        // preferences exist.
        if (GPreferences* preferences = brain ? brain->GetPreferences() : nullptr)
            font.size = preferences->GetDefaultFontSize(true);
    }
    auto created = std::make_unique<CDC::Font>();
    created->family = font.GetFontName().empty() ? GDrawing::OSDefaultFontName() : font.GetFontName();
    created->bold = font.styles.bold;
    created->italic = font.styles.italic;
    created->underline = font.styles.underline;
    created->strikeout = font.styles.strikeout;
    // Sizes are points, 72 to the inch: 18 points are 0.25 inch. The screen branch drops the
    // fraction, so at 96 pixels an inch 10 points, or 13.33 pixels, become 13.
    const double inches = font.size / 72.0;
    created->pixelSize = deviceUnits ? GDrawing::PageToDevice(inches, printing)
                                     : static_cast<int>(inches * GDrawing::sScreenPixelsPerInch);
    return created;
}

bool WUtils::EnumTrueTypeFamilyProc(const QString& family, std::vector<std::wstring>* names)
{
    // Families that cannot be scaled smoothly are left out. The result is true for them as well,
    // since it tells the caller to go on, not whether the name was added.
    if (names && QFontDatabase::isSmoothlyScalable(family))
        names->push_back(family.toStdWString());
    return true;
}

void WUtils::FillFontComboBox(QComboBox* combo)
{
    if (!combo)
        return;
    // Emptied first, so filling the same box again does not list the families twice.
    combo->clear();
    std::vector<std::wstring> names;
    for (const QString& family : QFontDatabase::families())
        if (!EnumTrueTypeFamilyProc(family, &names))
            break;
    for (const std::wstring& name : names)
        combo->addItem(QString::fromStdWString(name));
}

// --- Lines and bitmaps ---

void WUtils::DrawLine(CDC* dc, int x1, int y1, int x2, int y2)
{
    if (dc)
        dc->Polyline({GIntPoint{x1, y1}, GIntPoint{x2, y2}});
}

// Sets the pixels at even coordinates, both ends included: from 3 to 9 these are 4, 6 and 8. Dots
// depend on the position and not on where the line starts, so neighbouring lines stay in step. A
// slanted line draws nothing.
void WUtils::DrawDottedLine(CDC* dc, int x1, int y1, int x2, int y2, const PlatformRGB& color)
{
    if (!dc)
        return;
    if (x1 == x2)
    {
        for (int y = y1 % 2 == 1 ? y1 + 1 : y1; y <= y2; y += 2)
            dc->SetPixel(x1, y, color);
    }
    else if (y1 == y2)
    {
        for (int x = x1 % 2 == 1 ? x1 + 1 : x1; x <= x2; x += 2)
            dc->SetPixel(x, y1, color);
    }
}

void WUtils::DrawBitmap(CDC* dc, const QImage& bitmap, int x, int y, int width, int height)
{
    if (!dc || bitmap.isNull() || width <= 0 || height <= 0)
        return;
    // The copy has the size of the target, so the picture is cut and never scaled. Where the
    // target is larger than the picture, QImage::copy() fills the rest with zero pixels.
    dc->DrawImage(Rect(x, y, width, height), bitmap.copy(0, 0, width, height));
}

void WUtils::StretchBitmap(CDC* dc, const QImage& bitmap, int x, int y, int width, int height, int sourceWidth,
                           int sourceHeight)
{
    // The source size must be positive: QImage::copy() takes a 0 by 0 rectangle as a request for
    // the whole picture.
    if (!dc || bitmap.isNull() || sourceWidth <= 0 || sourceHeight <= 0)
        return;
    dc->DrawImage(Rect(x, y, width, height), bitmap.copy(0, 0, sourceWidth, sourceHeight));
}

bool WUtils::StretchBitmapBits(CDC* dc, const QImage& bitmap, int x, int y, int width, int height)
{
    if (width == 0 || height == 0 || !dc)
        return false;
    // Through 24-bit pixels, as a copy of the screen's would be.
    const QImage bits = bitmap.convertToFormat(QImage::Format_RGB888);
    if (bits.isNull())
        return false;
    dc->DrawImage(Rect(x, y, width, height), bits);
    return true;
}

void WUtils::DrawTransparentBitmap(CDC* dc, const QImage& bitmap, std::int16_t x, std::int16_t y,
                                   const PlatformRGB& transparent)
{
    if (!dc || bitmap.isNull())
        return;
    dc->DrawImage(Rect(x, y, bitmap.width(), bitmap.height()), WithoutColor(bitmap, transparent));
    // The device context is left with a white background and black text, so a caller with other
    // colours has to set them again. StretchTransparentBitmap() leaves them alone.
    dc->SetBkColor(PlatformRGB{255, 255, 255});
    dc->SetTextColor(PlatformRGB());
}

void WUtils::StretchTransparentBitmap(CDC* dc, const QImage& bitmap, std::int16_t x, std::int16_t y, int width,
                                      int height, const PlatformRGB& transparent)
{
    if (!dc || bitmap.isNull())
        return;
    dc->DrawImage(Rect(x, y, width, height), WithoutColor(bitmap, transparent));
}

// --- Owner-drawn controls ---

void WUtils::FillSolidRect(CDC* dc, const PlatformRect& rect, const PlatformRGB& color)
{
    if (!dc)
        return;
    CDC::Brush brush;
    brush.color = color;
    brush.empty = false;
    stSetBrush fill(dc, brush);
    dc->FillRect(rect);
}
void WUtils::PrepareControlDC(QWidget* control, CDC* dc)
{
    // QFontInfo describes the font really in use, and its pixel size is valid even when the
    // widget's font was set in points, where QFont::pixelSize() gives -1. Both the control and the
    // device context must be non-null.
    CDC::Font font;
    font.family = QFontInfo(control->font()).family().toStdWString();
    font.pixelSize = QFontInfo(control->font()).pixelSize();
    font.bold = control->font().bold();
    font.italic = control->font().italic();
    font.underline = control->font().underline();
    dc->SelectFont(font);
    const QPalette& palette = control->palette();
    dc->SetBkColor(ToRGB(palette.color(control->backgroundRole())));
    // A disabled control takes its text colour from the palette's disabled group. An enabled one
    // uses the active group even while its window is inactive.
    dc->SetTextColor(ToRGB(palette.color(control->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                         control->foregroundRole())));
}

// --- Sensor pictures ---

QImage WUtils::LoadSensorPicture(const std::wstring& idName)
{
    // Looks in the program's own bitmaps first, then in the sensor bitmap folder, and at last
    // falls back to the "no image" picture. An ID of "AB" is looked up as SENSOR_AB. The result is
    // null when all three fail, so callers still have to check it.
    const std::wstring name = idName.empty() ? L"SENSOR_NULL" : L"SENSOR_" + idName;
    QImage picture = LoadResourceBitmap(name);
    if (picture.isNull())
        picture.load(QString::fromStdWString(
            GUtils::OSGetSupportFolder() + GTextUtils::GetStringByKey(L"ZUZI_SENSOR_BITMAP_FILE_SUBDIR") + L"/" + name +
            GTextUtils::GetStringByKey(L"ZUZI_SENSOR_BITMAP_WINDOWS_FILE_EXTENSION")));
    if (picture.isNull())
        picture = LoadResourceBitmap(L"SENSOR_NOIMAGE");
    return picture;
}

void WUtils::DrawSensorPictureButton(const PlatformDrawItem& item, QWidget* button, const std::wstring& idName)
{
    CDC* dc = item.dc;
    if (!GUtils::Assert(dc != nullptr && button != nullptr, __FILE__, "WUtils::DrawSensorPictureButton",
                        __LINE__))
        return;
    // Pressed and focused together shows no focus.
    const bool focusLook = item.state == PlatformDrawItem::ODS_FOCUS;
    const PlatformRect client{0, 0, button->width(), button->height()};
    const int bx = 1;
    const int by = 1;
    dc->SaveState();
    DrawButtonEdge(dc, item.item, (item.state & PlatformDrawItem::ODS_SELECTED) != 0, button->palette());
    const QImage picture = LoadSensorPicture(idName);
    if (picture.isNull())
    {
        // Without a picture only the button's edge remains, with neither marker nor focus frame.
        // The saved state has to be restored on this path too.
        dc->RestoreState();
        return;
    }
    {
        // The picture is stretched to the button less two pixels on each side, the width of the
        // edge: a button 100 wide gets a picture 96 wide that starts at 2.
        StretchBitmap(dc, picture, 2 * bx, 2 * by, client.right - 4 * bx, client.bottom - 4 * by, picture.width(),
                      picture.height());
        // The menu marker: a white square with a dark grey triangle that
        // points down.
        const int r = client.right;
        const int b = client.bottom;
        // The square ends four pixels short of the right and bottom edges: on a button 100 by 40
        // it starts at (88, 28). It is drawn after the picture, which would otherwise cover it.
        FillSolidRect(dc, Rect(r - 12, b - 12, 8, 8), GXColorToCOLORREF(GXColor::GetStandardColor(41)));
        CDC::Brush grey;
        grey.color = GXColorToCOLORREF(GXColor::GetStandardColor(44));
        grey.empty = false;
        stSetBrush triangle(dc, grey);
        dc->Polygon({GIntPoint{r - 5, b - 10}, GIntPoint{r - 11, b - 10}, GIntPoint{r - 8, b - 4}});
    }
    dc->RestoreState();
    // Drawn after the state is restored, and three pixels in, so the dots lie inside the button's
    // two-pixel edge.
    if (focusLook)
        DrawFocusFrame(dc, PlatformRect{client.left + 3, client.top + 3, client.right - 3, client.bottom - 3});
}

// --- Owner-drawn controls ---

int WUtils::TickStyleToPenStyle(int tickStyle)
{
    // Any value outside 2 to 5, negative ones included, gives a solid line.
    switch (tickStyle)
    {
    case 2:
        return PS_DASH;
    case 3:
        return PS_DOT;
    case 4:
        return PS_DASHDOT;
    case 5:
        return PS_DASHDOTDOT;
    default:
        return PS_SOLID;
    }
}

void WUtils::DrawFocusRect(CDC* dc, const PlatformRect& rect)
{
    // The null check belongs here, as DrawFocusFrame() uses the device context unchecked.
    if (dc)
        DrawFocusFrame(dc, rect);
}

QImage WUtils::LoadBitmap(int bitmapID)
{
    // The number itself is the file name: 128 loads 128.png. The image is null when there is no
    // such file.
    return LoadResourceBitmap(std::to_wstring(bitmapID));
}
