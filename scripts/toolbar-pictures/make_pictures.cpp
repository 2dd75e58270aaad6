// Paints the program's toolbar pictures, one PNG per picture number, into the
// folder given as the only argument (Support/en-US/Bitmaps). Each picture is
// a simple glyph on light grey RGB(192, 192, 192), the colour the toolbars
// make see-through. The hot picture of a button is its glyph in lighter
// colours. Built and run by scripts/toolbar-pictures/make-pictures.
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{
// Paints toolbar glyphs in two colourings, normal and hot, and saves them as separately numbered
// PNG files. The table in main gives the two numbers, the size and the glyph; Write prepares a
// grey image, finds the centred square and calls the glyph with a painter, that square and an Ink.
// Glyphs place points through At as fractions of the square and take stroke widths from Line, so
// one function serves several sizes. Colours passed through Ink brighten in the hot picture, while
// bare kDark stays the same in both. Later strokes cover earlier ones, so the drawing order within
// a glyph matters.
const QColor kMask(192, 192, 192);

struct Ink
{
    bool hot = false;
    // lighter(135) multiplies the HSV value by 1.35: kBlue (36, 100, 176) turns into about (49,
    // 135, 238). A value that would pass the maximum is capped and the excess taken from the
    // saturation, so kPaper becomes plain white.
    QColor operator()(const QColor& colour) const { return hot ? colour.lighter(135) : colour; }
};

using Glyph = std::function<void(QPainter&, const QRectF&, const Ink&)>;

const QColor kDark(40, 40, 48);
const QColor kBlue(36, 100, 176);
const QColor kGreen(30, 140, 60);
const QColor kRed(200, 40, 36);
const QColor kPaper(250, 250, 246);
const QColor kYellow(236, 190, 40);

// The round cap matters for drawPoint too: it makes a round dot as wide as the pen, which Print
// and Predict use.
QPen Pen(const QColor& colour, double width)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// A unit square of the glyph mapped into r: x and y from 0 to 1.
QPointF At(const QRectF& r, double x, double y)
{
    // In a 32-pixel picture the square starts at (1, 1) with side 30, so (0.5, 0.2) lands on (16,
    // 7). Fractions outside 0..1 are not clamped and would fall outside the square.
    return QPointF(r.left() + x * r.width(), r.top() + y * r.height());
}

double Line(const QRectF& r)
{
    // A side of 30 gives about 2.14 and a side of 18 about 1.29; the floor of 1.2 takes over below
    // 16.8. Callers scale the result afterwards, so a factor such as 0.5 can still go under the
    // floor.
    return std::max(1.2, r.width() / 14.0);
}

void Page(QPainter& p, const QRectF& r, const Ink& ink)
{
    QPolygonF sheet;
    sheet << At(r, 0.2, 0.08) << At(r, 0.62, 0.08) << At(r, 0.82, 0.28) << At(r, 0.82, 0.92) << At(r, 0.2, 0.92);
    p.setPen(Pen(kDark, Line(r) * 0.8));
    p.setBrush(ink(kPaper));
    p.drawPolygon(sheet);
    // The outline already cuts the corner diagonally; these two strokes add the folded flap's
    // inner edges.
    p.drawPolyline(QPolygonF() << At(r, 0.62, 0.08) << At(r, 0.62, 0.28) << At(r, 0.82, 0.28));
}

void New(QPainter& p, const QRectF& r, const Ink& ink)
{
    Page(p, r, ink);
    // Darkened first and tinted second, so the hot star is a brighter form of the same darker
    // yellow.
    p.setPen(Pen(ink(kYellow.darker(120)), Line(r)));
    const QPointF c = At(r, 0.3, 0.3);
    // At side 30 the straight arms are 4.2 long. The diagonal ones use 0.7 of that in both
    // directions, which is about 4.16, so all eight look equal.
    const double s = r.width() * 0.14;
    p.drawLine(c + QPointF(-s, 0), c + QPointF(s, 0));
    p.drawLine(c + QPointF(0, -s), c + QPointF(0, s));
    p.drawLine(c + QPointF(-s * 0.7, -s * 0.7), c + QPointF(s * 0.7, s * 0.7));
    p.drawLine(c + QPointF(-s * 0.7, s * 0.7), c + QPointF(s * 0.7, -s * 0.7));
}

void Open(QPainter& p, const QRectF& r, const Ink& ink)
{
    p.setPen(Pen(kDark, Line(r) * 0.8));
    p.setBrush(ink(kYellow.darker(110)));
    QPolygonF back;
    back << At(r, 0.08, 0.22) << At(r, 0.38, 0.22) << At(r, 0.46, 0.32) << At(r, 0.88, 0.32) << At(r, 0.88, 0.84)
         << At(r, 0.08, 0.84);
    p.drawPolygon(back);
    p.setBrush(ink(kYellow));
    // The front shares its lower corners with the back and is drawn over it. Only its upper edge
    // is shifted to the right, which gives the slant of an open folder.
    QPolygonF front;
    front << At(r, 0.08, 0.84) << At(r, 0.22, 0.46) << At(r, 0.98, 0.46) << At(r, 0.88, 0.84);
    p.drawPolygon(front);
}

// The upper panel starts at the body's top edge, 0.12, and the lower one ends at its bottom edge,
// 0.88, so both must move with the body. The slot lies on the lower panel and is drawn after it.
void Save(QPainter& p, const QRectF& r, const Ink& ink)
{
    p.setPen(Pen(kDark, Line(r) * 0.8));
    p.setBrush(ink(kBlue));
    p.drawRoundedRect(QRectF(At(r, 0.12, 0.12), At(r, 0.88, 0.88)), r.width() * 0.06, r.width() * 0.06);
    p.setBrush(ink(kPaper));
    p.drawRect(QRectF(At(r, 0.26, 0.12), At(r, 0.74, 0.44)));
    p.setBrush(ink(QColor(210, 210, 220)));
    p.drawRect(QRectF(At(r, 0.3, 0.6), At(r, 0.7, 0.88)));
    p.setBrush(kDark);
    p.drawRect(QRectF(At(r, 0.56, 0.64), At(r, 0.64, 0.82)));
}

void Print(QPainter& p, const QRectF& r, const Ink& ink)
{
    p.setPen(Pen(kDark, Line(r) * 0.8));
    p.setBrush(ink(kPaper));
    p.drawRect(QRectF(At(r, 0.28, 0.1), At(r, 0.72, 0.4)));
    p.setBrush(ink(QColor(120, 124, 136)));
    p.drawRoundedRect(QRectF(At(r, 0.1, 0.38), At(r, 0.9, 0.74)), r.width() * 0.05, r.width() * 0.05);
    p.setBrush(ink(kPaper));
    p.drawRect(QRectF(At(r, 0.28, 0.62), At(r, 0.72, 0.92)));
    p.setPen(Pen(ink(kGreen), Line(r)));
    p.drawPoint(At(r, 0.8, 0.48));
}

void Pages(QPainter& p, const QRectF& r, const Ink& ink)
{
    p.setPen(Pen(kDark, Line(r) * 0.8));
    // Counts down so that the rearmost sheet is painted first. k = 2 spans x 0.36..0.8 and y
    // 0.1..0.7, and k = 0, the front sheet, spans x 0.16..0.6 and y 0.3..0.9, where the text lines
    // then go.
    for (int k = 2; k >= 0; --k)
    {
        p.setBrush(ink(k == 0 ? kPaper : QColor(220, 220, 214)));
        const double d = 0.1 * k;
        p.drawRect(QRectF(At(r, 0.16 + d, 0.3 - d), At(r, 0.6 + d, 0.9 - d)));
    }
    p.setPen(Pen(ink(kBlue), Line(r) * 0.7));
    for (double y : {0.45, 0.58, 0.71})
        p.drawLine(At(r, 0.22, y), At(r, 0.52, y));
}

// Takes no Ink because the axes look the same in both pictures. It leaves its dark pen set, so
// callers choose their own before the curve.
void Axes(QPainter& p, const QRectF& r)
{
    p.setPen(Pen(kDark, Line(r) * 0.8));
    p.drawLine(At(r, 0.12, 0.08), At(r, 0.12, 0.88));
    p.drawLine(At(r, 0.12, 0.88), At(r, 0.94, 0.88));
}

// The control points are level with the ends, so the curve starts and finishes flat, at heights
// 0.8 and 0.2, and is steepest in between, passing (0.47, 0.5) halfway. The path is open: callers
// must clear the brush before drawing it, or the area under the chord would be filled.
QPainterPath Curve(const QRectF& r)
{
    QPainterPath path(At(r, 0.16, 0.8));
    path.cubicTo(At(r, 0.4, 0.8), At(r, 0.5, 0.2), At(r, 0.9, 0.2));
    return path;
}

void Autoscale(QPainter& p, const QRectF& r, const Ink& ink)
{
    Axes(p, r);
    p.setBrush(Qt::NoBrush);
    p.setPen(Pen(ink(kBlue), Line(r)));
    p.drawPath(Curve(r));
    p.setPen(Pen(ink(kRed), Line(r) * 0.8));
    // The shaft runs to the tip at (0.92, 0.1), and both strokes of the head start from that same
    // point.
    p.drawLine(At(r, 0.55, 0.52), At(r, 0.92, 0.1));
    p.drawLine(At(r, 0.92, 0.1), At(r, 0.76, 0.12));
    p.drawLine(At(r, 0.92, 0.1), At(r, 0.9, 0.26));
}

void Magnifier(QPainter& p, const QRectF& r, const Ink& ink, bool plus)
{
    p.setPen(Pen(kDark, Line(r) * 1.5));
    p.drawLine(At(r, 0.6, 0.6), At(r, 0.9, 0.9));
    p.setPen(Pen(kDark, Line(r)));
    p.setBrush(ink(QColor(210, 232, 250)));
    p.drawEllipse(QRectF(At(r, 0.1, 0.1), At(r, 0.66, 0.66)));
    // The bars cross at (0.38, 0.38), the centre of the lens. Without the upright one the glyph
    // reads as a minus.
    p.setPen(Pen(ink(kBlue), Line(r) * 1.1));
    p.drawLine(At(r, 0.24, 0.38), At(r, 0.52, 0.38));
    if (plus)
        p.drawLine(At(r, 0.38, 0.24), At(r, 0.38, 0.52));
}

void Examine(QPainter& p, const QRectF& r, const Ink& ink)
{
    Axes(p, r);
    p.setBrush(Qt::NoBrush);
    p.setPen(Pen(ink(kBlue), Line(r)));
    p.drawPath(Curve(r));
    p.setPen(Pen(ink(kRed), Line(r) * 0.8));
    p.drawLine(At(r, 0.5, 0.06), At(r, 0.5, 0.86));
    // The dot's centre is slightly off the curve, which at x = 0.5 is near y = 0.46, but its
    // radius of 0.06 is enough to cover it.
    p.setBrush(ink(kRed));
    p.drawEllipse(At(r, 0.5, 0.5), r.width() * 0.06, r.width() * 0.06);
}

void Tangent(QPainter& p, const QRectF& r, const Ink& ink)
{
    Axes(p, r);
    p.setBrush(Qt::NoBrush);
    p.setPen(Pen(ink(kBlue), Line(r)));
    p.drawPath(Curve(r));
    p.setPen(Pen(ink(kRed), Line(r) * 0.8));
    // The line climbs 0.74 over a run of 0.52, a slope of about 1.42, which matches the curve's
    // slope of about 1.43 at its middle. A change to Curve needs this line adjusted as well.
    p.drawLine(At(r, 0.26, 0.86), At(r, 0.78, 0.12));
}

void Statistics(QPainter& p, const QRectF& r, const Ink& ink)
{
    Axes(p, r);
    p.setPen(Pen(kDark, Line(r) * 0.5));
    p.setBrush(ink(kBlue));
    const double heights[] = {0.3, 0.55, 0.7, 0.45, 0.25};
    // Bars are 0.12 wide at steps of 0.14, leaving a gap of 0.02, and stand on 0.86, just above
    // the axis at 0.88. The third, 0.7 high, reaches up to 0.16. The count must match the heights
    // array.
    for (int k = 0; k < 5; ++k)
        p.drawRect(QRectF(At(r, 0.2 + k * 0.14, 0.86 - heights[k]), At(r, 0.32 + k * 0.14, 0.86)));
    p.setPen(Pen(ink(kRed), Line(r) * 0.8));
    // Drawn after the bars so that the level line stays visible across them.
    p.drawLine(At(r, 0.16, 0.4), At(r, 0.94, 0.4));
}

void Clock(QPainter& p, const QRectF& r, const Ink& ink)
{
    p.setPen(Pen(kDark, Line(r)));
    p.setBrush(ink(kPaper));
    p.drawEllipse(QRectF(At(r, 0.1, 0.1), At(r, 0.9, 0.9)));
    p.setPen(Pen(ink(kBlue), Line(r)));
    // Both hands start at the centre, and the one pointing up is the longer: 0.28 against about
    // 0.22.
    p.drawLine(At(r, 0.5, 0.5), At(r, 0.5, 0.22));
    p.drawLine(At(r, 0.5, 0.5), At(r, 0.7, 0.6));
}

void Predict(QPainter& p, const QRectF& r, const Ink& ink)
{
    Axes(p, r);
    QPen pen = Pen(ink(kBlue), Line(r));
    // Set after Pen has built the solid pen. Dash lengths are measured in pen widths, so the
    // pattern scales with the picture.
    pen.setStyle(Qt::DashLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(Curve(r));
    p.setPen(Pen(ink(kYellow.darker(130)), Line(r) * 1.6));
    p.drawLine(At(r, 0.62, 0.62), At(r, 0.86, 0.38));
    p.setPen(Pen(kDark, Line(r)));
    // The dark dot continues the thick stroke's diagonal past its lower end, as the tip of a
    // pencil.
    p.drawPoint(At(r, 0.58, 0.66));
}

void StoreRun(QPainter& p, const QRectF& r, const Ink& ink)
{
    p.setPen(Pen(kDark, Line(r) * 0.7));
    // The rear table, shifted by 0.14 to the right and upwards, is painted first so that the front
    // one covers most of it.
    for (int k = 1; k >= 0; --k)
    {
        const double d = 0.14 * k;
        p.setBrush(ink(k == 0 ? kPaper : QColor(214, 224, 236)));
        const QRectF table(At(r, 0.12 + d, 0.26 - d), At(r, 0.74 + d, 0.9 - d));
        p.drawRect(table);
        p.drawLine(QPointF(table.center().x(), table.top()), QPointF(table.center().x(), table.bottom()));
        // Three lines make four equal rows; at side 30 the table is 19.2 high, so they lie 4.8
        // apart.
        for (int row = 1; row < 4; ++row)
        {
            const double y = table.top() + row * table.height() / 4;
            p.drawLine(QPointF(table.left(), y), QPointF(table.right(), y));
        }
    }
}

// The bulb is painted over the tube's lower end, and the column then runs from inside the bulb up
// the tube, covering the outline between them.
void Thermometer(QPainter& p, const QRectF& r, const Ink& ink, const QString& units)
{
    p.setPen(Pen(kDark, Line(r) * 0.8));
    p.setBrush(ink(kPaper));
    p.drawRoundedRect(QRectF(At(r, 0.18, 0.08), At(r, 0.36, 0.7)), r.width() * 0.09, r.width() * 0.09);
    p.setBrush(ink(kRed));
    p.drawEllipse(QRectF(At(r, 0.12, 0.64), At(r, 0.42, 0.94)));
    p.setPen(Pen(ink(kRed), Line(r) * 1.2));
    p.drawLine(At(r, 0.27, 0.68), At(r, 0.27, 0.32));
    // Without a units text, two arrows pointing opposite ways take the place of the letters, each
    // with a single barb, and the font is left alone.
    if (units.isEmpty())
    {
        p.setPen(Pen(ink(kBlue), Line(r)));
        p.drawLine(At(r, 0.52, 0.36), At(r, 0.9, 0.36));
        p.drawLine(At(r, 0.8, 0.26), At(r, 0.9, 0.36));
        p.drawLine(At(r, 0.52, 0.58), At(r, 0.9, 0.58));
        p.drawLine(At(r, 0.52, 0.58), At(r, 0.62, 0.68));
        return;
    }
    QFont font = p.font();
    // Truncated to whole pixels: a square of 30 gives 12.6, so 12. The minimum of 8 applies to
    // squares under about 19.
    font.setPixelSize(std::max(8, static_cast<int>(r.height() * 0.42)));
    font.setBold(true);
    p.setFont(font);
    p.setPen(ink(kBlue));
    p.drawText(QRectF(At(r, 0.4, 0.2), At(r, 1.0, 0.8)), Qt::AlignCenter, units);
}

void Zero(QPainter& p, const QRectF& r, const Ink& ink)
{
    QFont font = p.font();
    // A square of 18 gives 12.6, so 12 pixels; one of 30 gives 21.
    font.setPixelSize(std::max(9, static_cast<int>(r.height() * 0.7)));
    font.setBold(true);
    p.setFont(font);
    p.setPen(ink(kBlue));
    p.drawText(r, Qt::AlignCenter, QStringLiteral("0"));
    p.setPen(Pen(ink(kRed), Line(r) * 0.8));
    // The two strokes mirror each other about the middle and leave 0.24..0.76 free for the digit.
    p.drawLine(At(r, 0.04, 0.5), At(r, 0.24, 0.5));
    p.drawLine(At(r, 0.76, 0.5), At(r, 0.96, 0.5));
}

void GraphMatch(QPainter& p, const QRectF& r, const Ink& ink)
{
    Axes(p, r);
    p.setBrush(Qt::NoBrush);
    // The broad green curve goes first and the thinner blue one over it, so both remain visible
    // where they cross. The blue one starts at 0.74 and ends at 0.26 instead of 0.8 and 0.2, so it
    // follows without coinciding.
    p.setPen(Pen(ink(kGreen), Line(r) * 1.6));
    p.drawPath(Curve(r));
    p.setPen(Pen(ink(kBlue), Line(r) * 0.8));
    QPainterPath close(At(r, 0.16, 0.74));
    close.cubicTo(At(r, 0.42, 0.86), At(r, 0.46, 0.24), At(r, 0.9, 0.26));
    p.drawPath(close);
}

void Heat(QPainter& p, const QRectF& r, const Ink& ink)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(Pen(ink(kRed), Line(r)));
    for (double x : {0.3, 0.5, 0.7})
    {
        // A wave is two curves joined at height 0.3, bending left and then right in both. The
        // empty brush set above keeps these open paths from being filled.
        QPainterPath wave(At(r, x, 0.86));
        wave.cubicTo(At(r, x - 0.12, 0.66), At(r, x + 0.12, 0.5), At(r, x, 0.3));
        wave.cubicTo(At(r, x - 0.08, 0.22), At(r, x + 0.04, 0.14), At(r, x, 0.1));
        p.drawPath(wave);
    }
}

void Spectrometer(QPainter& p, const QRectF& r, const Ink& ink)
{
    const QColor colours[] = {QColor(120, 40, 200), QColor(40, 80, 220), QColor(30, 170, 80), QColor(240, 210, 30),
                              QColor(240, 130, 20), QColor(210, 30, 30)};
    p.setPen(Qt::NoPen);
    for (int k = 0; k < 6; ++k)
    {
        p.setBrush(ink(colours[k]));
        // Six bands of 0.135 cover 0.81, from 0.1 to 0.91, which is exactly the width of the frame
        // below; changing the band width or count means changing the frame. The frame comes last,
        // over the bands' outer edges.
        p.drawRect(QRectF(At(r, 0.1 + k * 0.135, 0.3), At(r, 0.1 + (k + 1) * 0.135, 0.7)));
    }
    p.setPen(Pen(kDark, Line(r) * 0.6));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(At(r, 0.1, 0.3), At(r, 0.91, 0.7)));
}

void Keep(QPainter& p, const QRectF& r, const Ink& ink)
{
    p.setPen(Pen(kDark, Line(r) * 0.7));
    p.setBrush(ink(kPaper));
    p.drawRect(QRectF(At(r, 0.14, 0.14), At(r, 0.86, 0.86)));
    p.setPen(Pen(ink(kGreen), Line(r) * 1.6));
    // The tick is drawn after the box, with a pen more than twice as wide as the box's outline.
    p.drawPolyline(QPolygonF() << At(r, 0.28, 0.52) << At(r, 0.44, 0.7) << At(r, 0.74, 0.3));
}

void Collect(QPainter& p, const QRectF& r, const Ink& ink)
{
    // Tinted first and darkened second, so the edge is a darker form of the fill actually used,
    // normal or hot. Stop does the same.
    p.setPen(Pen(ink(kGreen).darker(130), Line(r) * 0.6));
    p.setBrush(ink(kGreen));
    p.drawPolygon(QPolygonF() << At(r, 0.24, 0.12) << At(r, 0.86, 0.5) << At(r, 0.24, 0.88));
}

void Stop(QPainter& p, const QRectF& r, const Ink& ink)
{
    p.setPen(Pen(ink(kRed).darker(130), Line(r) * 0.6));
    p.setBrush(ink(kRed));
    p.drawRect(QRectF(At(r, 0.18, 0.18), At(r, 0.82, 0.82)));
}

// One button's pictures: the normal and hot numbers and the glyph, at a size.
struct Picture
{
    // The two numbers name the output files and must both be given, as neither follows from the
    // other: the hot number is one lower in 1196 and 1195 but one higher in 1162 and 1163.
    int normal;
    int hot;
    int width;
    int height;
    Glyph glyph;
};

// Paints and saves one picture. On a failed save it prints the path and returns false, leaving the
// caller to decide whether to go on.
bool Write(const QDir& folder, int number, int width, int height, const Glyph& glyph, bool hot)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Sets all pixels of the new image, whose contents are undefined until then; whatever the
    // glyph leaves untouched keeps exactly the mask grey.
    image.fill(kMask);
    {
        // The enclosing block ends the painter before the image is saved.
        QPainter painter(&image);
        // Smooth edges blend into the see-through grey, as masked pictures do.
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The glyph fills a square in the middle, a pixel inside.
        const int side = std::min(width, height) - 2;
        // A 64 x 32 picture gets a square of side 30 at (17, 1), and a 20 x 20 one a square of
        // side 18 at (1, 1). Dividing by 2.0 keeps the half pixel when the difference is odd.
        const QRectF square((width - side) / 2.0, (height - side) / 2.0, side, side);
        Ink ink;
        ink.hot = hot;
        glyph(painter, square, ink);
    }
    const QString path = folder.filePath(QString::number(number) + QStringLiteral(".png"));
    if (!image.save(path))
    {
        std::fprintf(stderr, "cannot write %s\n", path.toLocal8Bit().constData());
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    // Needed before Thermometer and Zero paint text with a font.
    QGuiApplication app(argc, argv);
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_pictures <output folder>\n");
        return 2;
    }
    // The folder must already exist: nothing here creates it, and saving into a missing folder
    // fails.
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // A Glyph takes three arguments, so functions with a fourth, here and in the thermometers
    // below, are wrapped with that value fixed.
    auto magnifierIn = [](QPainter& p, const QRectF& r, const Ink& ink) { Magnifier(p, r, ink, true); };
    auto magnifierOut = [](QPainter& p, const QRectF& r, const Ink& ink) { Magnifier(p, r, ink, false); };
    auto neutral = [](QPainter& p, const QRectF& r, const Ink& ink) { Thermometer(p, r, ink, QString()); };
    // The literal is split because a hex escape takes in all the hex digits that follow it:
    // joined, "\xB0C" would be read as one escape. The same holds for the F below.
    auto celsius = [](QPainter& p, const QRectF& r, const Ink& ink)
    { Thermometer(p, r, ink, QString::fromUtf8("\xC2\xB0" "C")); };
    auto fahrenheit = [](QPainter& p, const QRectF& r, const Ink& ink)
    { Thermometer(p, r, ink, QString::fromUtf8("\xC2\xB0" "F")); };
    // Numbers should not repeat, since a later picture would overwrite the earlier file of that
    // number. A glyph listed at two sizes is drawn anew for each, not scaled from a finished
    // image.
    const std::vector<Picture> pictures = {
        // The standard toolbar: 32-pixel pictures, and 20-pixel ones where the
        // button has them.
        {1196, 1195, 32, 32, New},
        {1200, 1199, 32, 32, Open},
        {1208, 1207, 32, 32, Save},
        {1204, 1203, 32, 32, Print},
        {1160, 1159, 32, 32, Pages},
        {1162, 1163, 20, 20, Autoscale},
        {1166, 1164, 32, 32, Autoscale},
        {1267, 1268, 20, 20, magnifierIn},
        {1271, 1269, 32, 32, magnifierIn},
        {1272, 1273, 20, 20, magnifierOut},
        {1276, 1274, 32, 32, magnifierOut},
        {1187, 1188, 20, 20, Examine},
        {1190, 1189, 32, 32, Examine},
        {1255, 1256, 20, 20, Tangent},
        {1258, 1257, 32, 32, Tangent},
        {1245, 1246, 20, 20, Statistics},
        {1248, 1247, 32, 32, Statistics},
        {1181, 1182, 20, 20, Clock},
        {1184, 1183, 32, 32, Clock},
        {1230, 1229, 32, 32, Predict},
        {1254, 1253, 32, 32, StoreRun},
        {1186, 1185, 32, 32, neutral},
        {1168, 1167, 32, 32, celsius},
        {1192, 1191, 32, 32, fahrenheit},
        {1263, 1264, 20, 20, Zero},
        {1266, 1265, 32, 32, Zero},
        {1209, 1210, 20, 20, GraphMatch},
        {1212, 1211, 32, 32, GraphMatch},
        {1235, 1237, 20, 20, Heat},
        {1239, 1238, 32, 32, Heat},
        {1241, 1242, 20, 20, Spectrometer},
        {1244, 1243, 32, 32, Spectrometer},
        // The collection toolbar's wide pictures; Keep's glyph sits in the
        // middle square, which the standard toolbar takes of it.
        {1217, 1218, 40, 20, Keep},
        {1220, 1219, 64, 32, Keep},
        {1169, 1170, 40, 20, Collect},
        {1172, 1171, 64, 32, Collect},
        {1249, 1250, 40, 20, Stop},
        {1252, 1251, 64, 32, Stop},
    };
    // The normal picture is written before the hot one, and the first failure skips everything
    // after it and ends the run with 1; files already written stay.
    for (const Picture& picture : pictures)
        if (!Write(folder, picture.normal, picture.width, picture.height, picture.glyph, false) ||
            !Write(folder, picture.hot, picture.width, picture.height, picture.glyph, true))
            return 1;
    return 0;
}
