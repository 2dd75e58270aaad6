// Paints the faces of the picture buttons into the folder given as the only
// argument (Support/en-US/Bitmaps): for each button a normal face (raised),
// a pressed one (sunken, the glyph a pixel lower right) and a disabled one
// (raised, the glyph in grey). The pictures carry the whole face; the
// buttons stretch them over their size. Also the device pictures the
// interface windows draw on their background: 256-colour bitmaps whose black
// pixels let the window show through. Built and run by
// scripts/button-pictures/make-pictures.
#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{
// The bevel colours assume light from the upper left: a raised face has kLight on its top and left
// edges and kDarkShadow opposite, and a pressed one swaps them. kFace is also one of the inner
// bevel colours, so on that side the inner line merges with the face.
const QColor kFace(224, 224, 224);
const QColor kLight(255, 255, 255);
const QColor kShadow(128, 128, 128);
const QColor kDarkShadow(64, 64, 64);
const QColor kInk(32, 32, 40);
const QColor kBlue(36, 100, 176);
const QColor kRed(200, 40, 36);
const QColor kGrey(160, 160, 160);
const QColor kGlass(210, 232, 250);

// Pressed changes the bevel and moves the glyph or word by a pixel. Disabled keeps the raised
// bevel and changes colours instead, since the face painters test only for Pressed when they
// choose the edges.
enum class State
{
    Normal,
    Pressed,
    Disabled
};

// Handed to each glyph so that one drawing function serves the three states. A glyph has to pass
// its colours through it: a colour used directly stays the same on the disabled picture.
struct Ink
{
    State state;
    // Disabled replaces the whole colour, alpha included, so a translucent colour comes back as
    // opaque kGrey.
    QColor operator()(const QColor& colour) const { return state == State::Disabled ? kGrey : colour; }
};

using Glyph = std::function<void(QPainter&, const QRectF&, const Ink&)>;

// Round caps and joins keep short strokes and sharp corners from ending in square stubs or long
// spikes at these few pixels. The caps reach half the width beyond each end point, which glyph
// coordinates near 0 or 1 must leave room for.
QPen Pen(const QColor& colour, double width)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Turns fractions of the area into picture coordinates, x to the right and y downwards, so that
// one glyph fits differently sized buttons. In an area at (6, 4) of 16 x 16, (0.5, 0.1) becomes
// (14, 5.6). Fractions are not clamped: values outside 0 to 1 land outside the area.
QPointF At(const QRectF& r, double x, double y)
{
    return QPointF(r.left() + x * r.width(), r.top() + y * r.height());
}

// Stroke width in proportion to the glyph, with a floor so that small glyphs stay visible. A 16
// pixel area gives 16 / 11 = 1.45; a 12 pixel one would give 1.09 and is held at 1.2.
double Line(const QRectF& r)
{
    return std::max(1.2, r.height() / 11.0);
}

void Autoscale(QPainter& p, const QRectF& r, const Ink& ink)
{
    p.setPen(Pen(ink(kInk), Line(r) * 0.8));
    p.drawLine(At(r, 0.1, 0.05), At(r, 0.1, 0.95));
    p.drawLine(At(r, 0.1, 0.95), At(r, 0.95, 0.95));
    QPainterPath curve(At(r, 0.18, 0.85));
    curve.cubicTo(At(r, 0.45, 0.85), At(r, 0.55, 0.2), At(r, 0.9, 0.15));
    // drawPath fills with the current brush, which would close the open curve along its chord;
    // without a brush only the stroke is painted.
    p.setBrush(Qt::NoBrush);
    p.setPen(Pen(ink(kBlue), Line(r)));
    p.drawPath(curve);
    p.setPen(Pen(ink(kRed), Line(r) * 0.7));
    // Each pair is the centre of a red cross standing for a data point; the first one's arms run
    // from x 0.2 to 0.4 and from y 0.33 to 0.57.
    for (const auto& [x, y] : {std::pair{0.3, 0.45}, std::pair{0.78, 0.6}})
    {
        p.drawLine(At(r, x - 0.1, y), At(r, x + 0.1, y));
        p.drawLine(At(r, x, y - 0.12), At(r, x, y + 0.12));
    }
}

// The handle goes first because its round cap reaches into the lens; the lens, filled afterwards,
// covers that end. The bar in the glass is a minus sign, and plus adds the upright that crosses it
// at the lens's centre (0.38, 0.38).
void Magnifier(QPainter& p, const QRectF& r, const Ink& ink, bool plus)
{
    p.setPen(Pen(ink(kInk), Line(r) * 1.6));
    p.drawLine(At(r, 0.62, 0.62), At(r, 0.92, 0.92));
    p.setPen(Pen(ink(kInk), Line(r)));
    // The disabled lens takes its own light grey instead of ink's colour: ink would return the
    // same kGrey for the lens and for the sign in it, and the sign would vanish.
    p.setBrush(ink.state == State::Disabled ? QColor(236, 236, 236) : kGlass);
    p.drawEllipse(QRectF(At(r, 0.08, 0.08), At(r, 0.68, 0.68)));
    p.setPen(Pen(ink(kBlue), Line(r) * 1.1));
    p.drawLine(At(r, 0.22, 0.38), At(r, 0.54, 0.38));
    if (plus)
        p.drawLine(At(r, 0.38, 0.22), At(r, 0.38, 0.54));
}

// A filled triangle without an outline, so that its size is set by the corners alone and not
// widened by a pen.
void Arrow(QPainter& p, const QRectF& r, const Ink& ink, bool up)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink(kInk));
    QPolygonF triangle;
    if (up)
        triangle << At(r, 0.5, 0.15) << At(r, 0.9, 0.8) << At(r, 0.1, 0.8);
    else
        triangle << At(r, 0.1, 0.2) << At(r, 0.9, 0.2) << At(r, 0.5, 0.85);
    p.drawPolygon(triangle);
}

// Only the outline is drawn; the brush is cleared so that the face shows through the middle.
void Delta(QPainter& p, const QRectF& r, const Ink& ink)
{
    p.setPen(Pen(ink(kBlue), Line(r)));
    p.setBrush(Qt::NoBrush);
    QPolygonF triangle;
    triangle << At(r, 0.5, 0.1) << At(r, 0.92, 0.88) << At(r, 0.08, 0.88);
    p.drawPolygon(triangle);
}

void InsertSymbol(QPainter& p, const QRectF& r, const Ink& ink)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // The pixel size follows the area, so a 12 pixel glyph area gives int(11.4) = 11. A pixel
    // size, unlike a point size, does not depend on the screen's resolution, which keeps the
    // pictures the same between machines with the same font.
    font.setPixelSize(static_cast<int>(r.height() * 0.95));
    font.setBold(true);
    p.setFont(font);
    p.setPen(ink(kInk));
    p.drawText(r, Qt::AlignCenter, QString::fromUtf8("\xCE\xA9"));
}

// The face raised, or sunken when pressed; the glyph inside the bevel.
QImage Face(int width, int height, const Glyph& glyph, State state)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the fill must come before any drawing that leaves
    // part of the face uncovered.
    image.fill(kFace);
    QPainter p(&image);
    const bool sunken = state == State::Pressed;
    // The bottom and right lines are drawn second, so the two corners shared with the top and left
    // lines take the bottomRight colour.
    auto frame = [&](const QRect& r, const QColor& topLeft, const QColor& bottomRight)
    {
        p.setPen(topLeft);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    };
    // Two nested frames make the bevel, the outer one with the stronger contrast. Both are drawn
    // before antialiasing is switched on, so that their one-pixel lines stay sharp and are not
    // spread over two pixel rows.
    frame(QRect(0, 0, width, height).adjusted(0, 0, -1, -1), sunken ? kDarkShadow : kLight,
          sunken ? kLight : kDarkShadow);
    frame(QRect(1, 1, width - 2, height - 2).adjusted(0, 0, -1, -1), sunken ? kShadow : kFace,
          sunken ? kFace : kShadow);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double inset = 4.0;
    // The inset keeps the glyph clear of the two bevel lines. For a 28 x 24 button the area is 20
    // x 16; the shorter side, 16, then gives a square from (6, 4) to (22, 20). A button of 8
    // pixels or less in either direction would leave no area.
    QRectF area(inset, inset, width - 2 * inset, height - 2 * inset);
    // A square glyph in the middle of the face.
    const double side = std::min(area.width(), area.height());
    area = QRectF(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    // The shift comes after the centring, so the pressed glyph keeps its size and only moves with
    // the sunken face.
    if (sunken)
        area.translate(1, 1);
    glyph(p, area, Ink{state});
    return image;
}

// The device pictures: an interface seen from above, its body with the
// sockets of its sites along the top edge, on black.
const QColor kBody(70, 96, 128);
// The edge is dark but not black, since black pixels are the see-through ones: a black outline
// would let the window's background show in a line round the body.
const QColor kBodyEdge(40, 56, 80);
const QColor kSocket(230, 230, 220);
const QColor kLabel(250, 250, 250);

// Paints in 32-bit colour and converts at the end, as QPainter cannot draw on an indexed image.
// The order is body, screen, sockets and label, each over the one before.
QImage DevicePicture(int width, int height, int sockets, bool handheld, const QString& label)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    // Smoothed edges would mix the body's colour with the black around it into near-black pixels,
    // which are not black and would stay as a dark fringe. The hint does not govern text, but the
    // label lies inside the body and so does not blend with the background.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRectF body(4, 4, width - 8, height - 8);
    p.setPen(QPen(kBodyEdge, 2));
    p.setBrush(kBody);
    p.drawRoundedRect(body, handheld ? 14 : 8, handheld ? 14 : 8);
    if (handheld)
    {
        // The screen of a hand-held interface.
        const QRectF screen(body.left() + body.width() * 0.18, body.top() + body.height() * 0.34,
                            body.width() * 0.64, body.height() * 0.36);
        p.setPen(QPen(kBodyEdge, 1));
        p.setBrush(kGlass);
        p.drawRect(screen);
    }
    // Dividing by one more than the sockets leaves an equal gap at both ends. With a width of 300
    // and 6 sockets the body is 292 wide, the gap 41.7, and the first socket's centre 45.7 from
    // the picture's left; the 6 taken off below centres the 12 pixel socket there. A count of 0
    // draws none.
    const double gap = body.width() / (sockets + 1);
    p.setPen(QPen(kBodyEdge, 1));
    for (int i = 1; i <= sockets; ++i)
    {
        p.setBrush(kSocket);
        p.drawRect(QRectF(body.left() + gap * i - 6, body.top() + 6, 12, 9));
    }
    QFont font;
    // Integer division: a height of 70 gives 11 pixels and 110 gives 18. The floor of 9 takes
    // effect below a height of 60.
    font.setPixelSize(std::max(9, height / 6));
    font.setBold(true);
    p.setFont(font);
    p.setPen(kLabel);
    p.drawText(QRectF(body.left(), body.bottom() - height / 3.0, body.width(), height / 3.5), Qt::AlignCenter,
               label);
    // Painting is ended before the conversion, so that no painter is still active on the image
    // being read.
    p.end();
    // Threshold dithering gives each pixel its closest colour without spreading the error to its
    // neighbours, so flat areas, the black surround among them, do not get a speckle of other
    // colours.
    return image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
}

// The mini gas chromatograph's picture beside its window's texts: the
// instrument's case with the injection port on top, its display showing a
// chromatogram's peaks, and its name, on the button face.
QImage MiniGCPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kFace);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF body(3, 9, width - 6, height - 12);
    // The injection port and its septum nut.
    p.setPen(QPen(kBodyEdge, 1));
    p.setBrush(kShadow);
    // The port reaches down to y 10 while the case starts at y 9; it is drawn first so that the
    // case covers its lower end and it seems to stand behind the edge.
    p.drawRect(QRectF(body.left() + body.width() * 0.72, 3, 7, 7));
    p.setBrush(kSocket);
    p.drawRect(QRectF(body.left() + body.width() * 0.72 - 2, 2, 11, 3));
    p.setPen(QPen(kBodyEdge, 1.5));
    p.setBrush(kBody);
    p.drawRoundedRect(body, 5, 5);
    const QRectF screen(body.left() + 5, body.top() + 5, body.width() * 0.62, body.height() * 0.52);
    p.setPen(QPen(kBodyEdge, 1));
    p.setBrush(kGlass);
    p.drawRect(screen);
    // Two peaks over a flat base line.
    QPainterPath trace;
    // The base line lies 3 pixels above the screen's lower edge, and the peaks below are scaled to
    // the screen's height less 6, so the trace stays inside the glass.
    const double base = screen.bottom() - 3;
    trace.moveTo(screen.left() + 2, base);
    for (int x = 0; x <= 60; ++x)
    {
        const double t = x / 60.0;
        // The sum of two bell curves, centred at 0.3 and 0.68 of the width with heights 0.9 and
        // 0.55. At x = 18, t is 0.3 and the first term is 0.9; on a picture 52 high the screen is
        // 20.8 high, so the trace rises 0.9 x 14.8 = 13.3 pixels there.
        const double peaks = 0.9 * std::exp(-std::pow((t - 0.3) / 0.06, 2)) +
                             0.55 * std::exp(-std::pow((t - 0.68) / 0.09, 2));
        trace.lineTo(screen.left() + 2 + (screen.width() - 4) * t, base - (screen.height() - 6) * peaks);
    }
    p.setPen(Pen(kRed, 1.2));
    // The brush still holds the screen's colour here and would fill the area under the peaks, over
    // whatever it crosses.
    p.setBrush(Qt::NoBrush);
    p.drawPath(trace);
    // The two keys right of the display.
    p.setPen(QPen(kBodyEdge, 1));
    p.setBrush(kSocket);
    for (int key = 0; key < 2; ++key)
        p.drawEllipse(QPointF(screen.right() + (body.right() - screen.right()) / 2, screen.top() + 4 + key * 9),
                      3, 3);
    QFont font;
    // A height of 52 gives 52 / 6 = 8, just at the floor; the text's box is what remains of the
    // case below the screen.
    font.setPixelSize(std::max(8, height / 6));
    font.setBold(true);
    p.setFont(font);
    p.setPen(kLabel);
    p.drawText(QRectF(body.left(), screen.bottom() + 1, body.width(), body.bottom() - screen.bottom() - 2),
               Qt::AlignCenter, QStringLiteral("MINI GC"));
    p.end();
    return image;
}

// The analog-output waveform pictures: one period of the wave in blue on
// the button face, over a grey zero line.
QImage WavePicture(int kind)
{
    const int width = 36;
    const int height = 18;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kFace);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double left = 3;
    const double right = width - 3;
    const double top = 3;
    const double bottom = height - 3;
    const double middle = (top + bottom) / 2;
    p.setPen(Pen(kGrey, 1));
    p.drawLine(QPointF(left, middle), QPointF(right, middle));
    QPainterPath wave;
    // The kinds are numbered from 1 and must keep the order of the names in main, which takes the
    // file name from entry kind - 1. The paths run from x 3 to 33 and y 3 to 15, with the zero
    // line at 9.
    switch (kind)
    {
    // The constant level is drawn at y 6, above the zero line at 9; on the line itself it would
    // hide it.
    case 1:
        wave.moveTo(left, top + 3);
        wave.lineTo(right, top + 3);
        break;
    case 2:
        wave.moveTo(left, bottom);
        wave.lineTo(right, top);
        break;
    case 3:
        wave.moveTo(left, top);
        wave.lineTo(right, bottom);
        break;
    case 4:
        wave.moveTo(left, bottom);
        wave.lineTo((left + right) / 2, top);
        wave.lineTo(right, bottom);
        break;
    case 5:
        // Starts with an upright edge at the left, falls in the middle (x 18) and ends with the
        // next rise at the right, so that one period shows its edges at both ends.
        wave.moveTo(left, bottom);
        wave.lineTo(left, top);
        wave.lineTo((left + right) / 2, top);
        wave.lineTo((left + right) / 2, bottom);
        wave.lineTo(right, bottom);
        wave.lineTo(right, top);
        break;
    // The sine, which main asks for as kind 6; any other unlisted number gives it too. It is made
    // of 60 straight pieces of half a pixel each. The sine is subtracted because y grows
    // downwards: at x = 15 it is 1 and the curve is at its top, y 3.
    default:
        wave.moveTo(left, middle);
        for (int x = 1; x <= 60; ++x)
            wave.lineTo(left + (right - left) * x / 60.0,
                        middle - (bottom - top) / 2 * std::sin(x / 60.0 * 2 * 3.14159265358979));
        break;
    }
    p.setPen(Pen(kBlue, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(wave);
    p.end();
    return image;
}

// The movie bar's glyphs: a square for the symmetric ones, the whole face
// inside the bevel for the wide ones.
void Triangle(QPainter& p, const QRectF& r, const Ink& ink, double left, double right)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink(kInk));
    // left is the x of the upright base and right that of the tip, so their order sets the
    // direction: 0.15 and 0.95 point right, 0.8 and 0.1 point left.
    QPolygonF triangle;
    if (right > left)
        triangle << At(r, left, 0.1) << At(r, right, 0.5) << At(r, left, 0.9);
    else
        triangle << At(r, left, 0.1) << At(r, right, 0.5) << At(r, left, 0.9);
    p.drawPolygon(triangle);
}

// x is the bar's left edge as a fraction, and the bar is 0.18 wide, so x must not exceed 0.82 if
// it is to stay inside the area. Its height matches that of Triangle, from 0.1 to 0.9.
void Bar(QPainter& p, const QRectF& r, const Ink& ink, double x)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink(kInk));
    p.drawRect(QRectF(At(r, x, 0.1), At(r, x + 0.18, 0.9)));
}

void MoviePlay(QPainter& p, const QRectF& r, const Ink& ink)
{
    Triangle(p, r, ink, 0.15, 0.95);
}

void MovieStop(QPainter& p, const QRectF& r, const Ink& ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink(kInk));
    p.drawRect(QRectF(At(r, 0.12, 0.12), At(r, 0.88, 0.88)));
}

// The bar ends at 0.18, where the first tip touches it; the second tip at 0.58 overlaps the first
// base at 0.6 a little, so no gap is left between the two triangles.
void MovieRewind(QPainter& p, const QRectF& r, const Ink& ink)
{
    Bar(p, r, ink, 0.0);
    Triangle(p, r, ink, 0.6, 0.18);
    Triangle(p, r, ink, 1.0, 0.58);
}

// Triangle's base at 0.8 and the bar from 0.82 to 1.0 leave a narrow gap; MovieStepForward has the
// same parts the other way round.
void MovieStepBack(QPainter& p, const QRectF& r, const Ink& ink)
{
    Triangle(p, r, ink, 0.8, 0.1);
    Bar(p, r, ink, 0.82);
}

void MovieStepForward(QPainter& p, const QRectF& r, const Ink& ink)
{
    Bar(p, r, ink, 0.0);
    Triangle(p, r, ink, 0.2, 0.9);
}

// A clock beside a graph line: the movie's time meets the data's.
void MovieSync(QPainter& p, const QRectF& r, const Ink& ink)
{
    // The clock is a square of the area's height at its left end and the graph takes the rest
    // after a gap of 3, so this glyph needs the wide area. On a 37 x 16 face the area is 30 x 9,
    // which leaves 30 - 9 - 3 = 18 pixels for the graph; a square area would leave a negative
    // width.
    const QRectF clock(r.left(), r.top(), r.height(), r.height());
    p.setPen(Pen(ink(kInk), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(clock.adjusted(0.5, 0.5, -0.5, -0.5));
    p.drawLine(clock.center(), QPointF(clock.center().x(), clock.top() + 2));
    p.drawLine(clock.center(), QPointF(clock.right() - 2.5, clock.center().y()));
    const QRectF graph(clock.right() + 3, r.top(), r.right() - clock.right() - 3, r.height());
    p.setPen(Pen(ink(kBlue), 1.2));
    QPainterPath line(At(graph, 0.0, 0.9));
    line.cubicTo(At(graph, 0.4, 0.9), At(graph, 0.6, 0.1), At(graph, 1.0, 0.1));
    p.drawPath(line);
}

// Axes with a row of marked points: video analysis.
void MovieAnalysis(QPainter& p, const QRectF& r, const Ink& ink)
{
    p.setPen(Pen(ink(kInk), 1.0));
    p.drawLine(At(r, 0.05, 0.0), At(r, 0.05, 1.0));
    p.drawLine(At(r, 0.05, 1.0), At(r, 1.0, 1.0));
    p.setPen(Qt::NoPen);
    p.setBrush(ink(kRed));
    // The marks rise in a straight line from (0.2, 0.8) to (0.92, 0.2). Their radius is in pixels,
    // not fractions, so that they stay round on the wide area.
    for (int i = 0; i < 5; ++i)
        p.drawEllipse(At(r, 0.2 + 0.18 * i, 0.8 - 0.15 * i), 1.4, 1.4);
}

// --- The video-analysis column ---

// An arrow pointer: choose and move marked points.
void VASelect(QPainter& p, const QRectF& r, const Ink& ink)
{
    QPolygonF arrow;
    // The outline starts at the tip and goes round the pointer; the notches at (0.4, 0.65) and
    // (0.53, 0.6) are where the tail leaves the head.
    arrow << At(r, 0.2, 0.0) << At(r, 0.2, 0.85) << At(r, 0.4, 0.65) << At(r, 0.55, 1.0) << At(r, 0.68, 0.94)
          << At(r, 0.53, 0.6) << At(r, 0.8, 0.6);
    p.setPen(Pen(ink(kInk), 0.8));
    p.setBrush(ink(kLight));
    p.drawPolygon(arrow);
}

// Cross hairs on a red dot: mark a point.
void VAAddPoint(QPainter& p, const QRectF& r, const Ink& ink)
{
    p.setPen(Pen(ink(kInk), 1.0));
    p.drawLine(At(r, 0.5, 0.0), At(r, 0.5, 1.0));
    p.drawLine(At(r, 0.0, 0.5), At(r, 1.0, 0.5));
    p.setPen(Qt::NoPen);
    p.setBrush(ink(kRed));
    // The dot is drawn last so that it covers the crossing of the two lines.
    p.drawEllipse(At(r, 0.5, 0.5), 2.2, 2.2);
}

// Two axes meeting at a dot: the origin.
void VASetOrigin(QPainter& p, const QRectF& r, const Ink& ink)
{
    p.setPen(Pen(ink(kBlue), 1.2));
    p.drawLine(At(r, 0.25, 0.0), At(r, 0.25, 0.75));
    p.drawLine(At(r, 0.25, 0.75), At(r, 1.0, 0.75));
    p.setPen(Qt::NoPen);
    p.setBrush(ink(kRed));
    p.drawEllipse(At(r, 0.25, 0.75), 2.0, 2.0);
}

// A measured bar with end ticks: the scale.
void VASetScale(QPainter& p, const QRectF& r, const Ink& ink)
{
    p.setPen(Pen(ink(kInk), 1.2));
    p.drawLine(At(r, 0.05, 0.55), At(r, 0.95, 0.55));
    p.drawLine(At(r, 0.05, 0.3), At(r, 0.05, 0.8));
    p.drawLine(At(r, 0.95, 0.3), At(r, 0.95, 0.8));
    p.setPen(Pen(ink(kInk), 0.8));
    // The ticks divide the bar, which runs from 0.05 to 0.95, into quarters of 0.225; they stand
    // only above it, so they differ from the end ticks that cross it.
    for (double x : {0.275, 0.5, 0.725})
        p.drawLine(At(r, x, 0.42), At(r, x, 0.55));
}

// A slanted line between two dots: a distance on the photo.
void VAPhotoDistance(QPainter& p, const QRectF& r, const Ink& ink)
{
    p.setPen(Pen(ink(kBlue), 1.2));
    p.drawLine(At(r, 0.12, 0.85), At(r, 0.88, 0.15));
    p.setPen(Qt::NoPen);
    p.setBrush(ink(kRed));
    p.drawEllipse(At(r, 0.12, 0.85), 1.8, 1.8);
    p.drawEllipse(At(r, 0.88, 0.15), 1.8, 1.8);
}

// Two rows of dots and a menu arrow: the point series.
void VAPointSeries(QPainter& p, const QRectF& r, const Ink& ink)
{
    p.setPen(Qt::NoPen);
    // The columns stand at 0.1, 0.35 and 0.6, which keeps the lower right corner free for the menu
    // arrow that starts at 0.78.
    for (int i = 0; i < 3; ++i)
    {
        p.setBrush(ink(kRed));
        p.drawEllipse(At(r, 0.1 + 0.25 * i, 0.25), 1.4, 1.4);
        p.setBrush(ink(kBlue));
        p.drawEllipse(At(r, 0.1 + 0.25 * i, 0.6), 1.4, 1.4);
    }
    p.setBrush(ink(kInk));
    QPolygonF arrow;
    arrow << At(r, 0.78, 0.75) << At(r, 1.0, 0.75) << At(r, 0.89, 0.95);
    p.drawPolygon(arrow);
}

// A fading curve of dots: the trails.
void VAShowTrails(QPainter& p, const QRectF& r, const Ink& ink)
{
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i)
    {
        QColor dot = kRed;
        // The alpha grows from 80 at the first dot to 240 at the last, so the trail is faintest
        // where it begins. On the disabled picture ink drops the alpha and the dots are equally
        // grey.
        dot.setAlpha(80 + 40 * i);
        p.setBrush(ink(dot));
        const double x = 0.1 + 0.2 * i;
        // A parabola: x = 0.1 and 0.9 give y 0.612, and x = 0.5 gives 0.9 - 0.8 = 0.1, the top of
        // the arc.
        p.drawEllipse(At(r, x, 0.9 - 3.2 * x * (1.0 - x)), 1.6, 1.6);
    }
}

// Crossed axes with arrows.
void VAShowAxes(QPainter& p, const QRectF& r, const Ink& ink)
{
    p.setPen(Pen(ink(kBlue), 1.2));
    // The lines stop short of the edge, at 0.05 and 0.95, and the arrowheads drawn afterwards
    // cover their ends and reach the edge itself.
    p.drawLine(At(r, 0.3, 1.0), At(r, 0.3, 0.05));
    p.drawLine(At(r, 0.0, 0.7), At(r, 0.95, 0.7));
    p.setPen(Qt::NoPen);
    p.setBrush(ink(kBlue));
    QPolygonF up;
    up << At(r, 0.3, 0.0) << At(r, 0.18, 0.18) << At(r, 0.42, 0.18);
    p.drawPolygon(up);
    QPolygonF right;
    right << At(r, 1.0, 0.7) << At(r, 0.82, 0.58) << At(r, 0.82, 0.82);
    p.drawPolygon(right);
}

// A ruler: the scale line shown.
void VAShowScale(QPainter& p, const QRectF& r, const Ink& ink)
{
    p.setPen(Pen(ink(kInk), 0.8));
    p.setBrush(ink(QColor(240, 210, 110)));
    p.drawRect(QRectF(At(r, 0.0, 0.3), At(r, 1.0, 0.7)));
    // Five ticks at sixths of the length hang from the upper edge: the odd ones are short, to
    // 0.45, and the even ones long, to 0.55.
    for (int i = 1; i < 6; ++i)
        p.drawLine(At(r, i / 6.0, 0.3), At(r, i / 6.0, i % 2 ? 0.45 : 0.55));
}

// The same on a still picture: framed, as a photo is.
void VAShowAxesPicture(QPainter& p, const QRectF& r, const Ink& ink)
{
    p.setPen(Pen(ink(kGrey), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    // The area shrinks by 1.5 pixels on each side so that the arrowheads, which reach the edge of
    // what they are given, stay clear of the frame. VAShowAxes sets its own pens and brushes, so
    // nothing of the frame's carries over.
    VAShowAxes(p, r.adjusted(1.5, 1.5, -1.5, -1.5), ink);
}

void VAShowScalePicture(QPainter& p, const QRectF& r, const Ink& ink)
{
    p.setPen(Pen(ink(kGrey), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    VAShowScale(p, r.adjusted(1.5, 1.5, -1.5, -1.5), ink);
}

// A lane of bands with one marked: the standard.
void GelStandard(QPainter& p, const QRectF& r, const Ink& ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink(kInk));
    p.drawRect(QRectF(At(r, 0.2, 0.0), At(r, 0.8, 1.0)));
    p.setBrush(ink(QColor(250, 250, 200)));
    for (double y : {0.12, 0.3, 0.52, 0.8})
        p.drawRect(QRectF(At(r, 0.25, y), At(r, 0.75, y + 0.08)));
    p.setBrush(ink(kRed));
    // The mark stands beside the second band: that band runs from 0.3 to 0.38, and 0.34 is its
    // middle.
    p.drawEllipse(At(r, 0.9, 0.34), 1.6, 1.6);
}

// A lane beside a menu arrow: add or choose a lane.
void GelLane(QPainter& p, const QRectF& r, const Ink& ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink(kInk));
    p.drawRect(QRectF(At(r, 0.05, 0.0), At(r, 0.55, 1.0)));
    p.setBrush(ink(QColor(250, 250, 200)));
    for (double y : {0.2, 0.45, 0.7})
        p.drawRect(QRectF(At(r, 0.1, y), At(r, 0.5, y + 0.08)));
    p.setBrush(ink(kInk));
    QPolygonF arrow;
    arrow << At(r, 0.7, 0.75) << At(r, 1.0, 0.75) << At(r, 0.85, 0.95);
    p.drawPolygon(arrow);
}

// A movie-bar face: raised or sunken, the glyph over the whole inside.
QImage MovieFace(int width, int height, const Glyph& glyph, State state, bool wide)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kFace);
    QPainter p(&image);
    const bool sunken = state == State::Pressed;
    // A single-line bevel, drawn before antialiasing is switched on so that it stays sharp. As in
    // Face, the second pair of lines takes the shared corners.
    p.setPen(sunken ? kShadow : kLight);
    p.drawLine(0, 0, width - 1, 0);
    p.drawLine(0, 0, 0, height - 1);
    p.setPen(sunken ? kLight : kShadow);
    p.drawLine(0, height - 1, width - 1, height - 1);
    p.drawLine(width - 1, 0, width - 1, height - 1);
    p.setRenderHint(QPainter::Antialiasing, true);
    // A 16 x 16 face leaves an area of 9 x 9 and a 22 x 22 one 15 x 15. When wide is set the area
    // keeps its full width, and the glyph has to cope with the unequal sides.
    QRectF area(3.5, 3.5, width - 7.0, height - 7.0);
    if (!wide)
    {
        const double side = std::min(area.width(), area.height());
        area = QRectF(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    }
    if (sunken)
        area.translate(1, 1);
    glyph(p, area, Ink{state});
    return image;
}

// One row of main's table: the numbers of the three picture files, the size they share and the
// drawing. The numbers are in the order normal, pressed, disabled, which is not the numeric order
// of the files.
struct Button
{
    int normal;
    int pressed;
    int disabled;
    int width;
    int height;
    Glyph glyph;
};

// The calibration tools' row marks, 20 x 20: a green tick, a red cross and
// an empty grey square; and the new-master button's face, two black hash
// signs on red.
QImage ToolMark(int kind)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(kind == 3 ? kRed : QColor(236, 236, 236));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kShadow, 1));
    p.drawRect(QRectF(0.5, 0.5, 19, 19));
    // Only the kinds with a drawing of their own are listed; kind 2 falls to default and stays the
    // framed empty square. The numbers are the positions in main's list of names, so the two must
    // change together.
    switch (kind)
    {
    case 0:
        p.setPen(Pen(QColor(30, 150, 50), 3));
        p.drawPolyline(QPolygonF({QPointF(4, 10), QPointF(8, 15), QPointF(16, 5)}));
        break;
    case 1:
        p.setPen(Pen(kRed, 3));
        p.drawLine(QPointF(5, 5), QPointF(15, 15));
        p.drawLine(QPointF(15, 5), QPointF(5, 15));
        break;
    case 3:
    {
        p.setPen(Pen(Qt::black, 1.3));
        // left is the x where each sign begins; a sign is 7 wide, so they cover 2 to 9 and 11 to
        // 18 of the 20 pixels. The uprights lean by one pixel from top to bottom.
        for (const double left : {2.0, 11.0})
        {
            p.drawLine(QPointF(left + 2.5, 5), QPointF(left + 1.5, 15));
            p.drawLine(QPointF(left + 5.5, 5), QPointF(left + 4.5, 15));
            p.drawLine(QPointF(left + 0.5, 8), QPointF(left + 7, 8));
            p.drawLine(QPointF(left, 12), QPointF(left + 6.5, 12));
        }
        break;
    }
    default:
        break;
    }
    return image;
}

// The temperature-probe tool's big buttons, 110 x 90: a word on a coloured
// face, raised, sunken (the word a pixel lower right) or disabled (a dark
// face, grey word).
QImage WordButton(const QString& word, const QColor& face, const QColor& disabledFace, State state)
{
    QImage image(110, 90, QImage::Format_RGB32);
    // The disabled face has a colour of its own, passed by the caller, while the bevel remains the
    // raised one.
    image.fill(state == State::Disabled ? disabledFace : face);
    QPainter p(&image);
    const bool sunken = state == State::Pressed;
    const QRect outer(0, 0, 109, 89);
    p.setPen(sunken ? kDarkShadow : kLight);
    p.drawLine(outer.topLeft(), outer.topRight());
    p.drawLine(outer.topLeft(), outer.bottomLeft());
    p.setPen(sunken ? kLight : kDarkShadow);
    p.drawLine(outer.bottomLeft(), outer.bottomRight());
    p.drawLine(outer.topRight(), outer.bottomRight());
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(18);
    font.setBold(true);
    p.setFont(font);
    p.setPen(state == State::Disabled ? kGrey : QColor(Qt::black));
    QRect text = outer.adjusted(4, 4, -4, -4);
    if (sunken)
        text.translate(1, 1);
    // The word is wrapped at spaces within the box, so a longer text takes several centred lines.
    p.drawText(text, Qt::AlignCenter | Qt::TextWordWrap, word);
    return image;
}
} // namespace

int main(int argc, char** argv)
{
    // Must exist before the first text is drawn, as Qt's fonts need the application object. It
    // also takes the options meant for Qt out of argc, which is why the arguments are counted
    // after it.
    QGuiApplication app(argc, argv);
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_pictures <output folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // A Glyph has no parameter for a variant, so these wrap the functions that take an extra flag
    // and fix its value.
    auto in = [](QPainter& p, const QRectF& r, const Ink& ink) { Magnifier(p, r, ink, true); };
    auto out = [](QPainter& p, const QRectF& r, const Ink& ink) { Magnifier(p, r, ink, false); };
    auto up = [](QPainter& p, const QRectF& r, const Ink& ink) { Arrow(p, r, ink, true); };
    auto down = [](QPainter& p, const QRectF& r, const Ink& ink) { Arrow(p, r, ink, false); };
    const std::vector<Button> buttons = {
        // The curve-fit dialog's view buttons and coefficient steppers.
        {1028, 1030, 1029, 28, 24, Autoscale},
        {1031, 1033, 1032, 28, 24, in},
        {1034, 1036, 1035, 28, 24, out},
        {1120, 1118, 1119, 24, 20, up},
        {1099, 1097, 1098, 24, 20, down},
        {1047, 1045, 1046, 24, 20, Delta},
        // The insert-symbol buttons beside text fields.
        {1074, 1073, 1072, 24, 20, InsertSymbol},
    };
    // Saves three pictures for each row, named by number, such as 1028.png. A failed save, for
    // instance because the folder does not exist, ends the run with 1 and leaves the pictures
    // already written in place.
    for (const Button& b : buttons)
        for (const auto& [id, state] : {std::pair{b.normal, State::Normal}, std::pair{b.pressed, State::Pressed},
                                        std::pair{b.disabled, State::Disabled}})
            if (!Face(b.width, b.height, b.glyph, state).save(folder.filePath(QString::number(id) + ".png")))
            {
                std::fprintf(stderr, "cannot write picture %d\n", id);
                return 1;
            }
    const struct
    {
        int id;
        int width;
        int height;
        int sockets;
        bool handheld;
        const char* label;
    } devices[] = {
        // The six-site interface, the hand-held one and its small sibling.
        {1080, 300, 70, 6, false, "TARVIK"},
        {1083, 200, 110, 6, true, "SOLVANTA"},
        {6130, 160, 96, 4, true, "SOLVANTA MINI"},
    };
    for (const auto& d : devices)
        if (!DevicePicture(d.width, d.height, d.sockets, d.handheld, QString::fromLatin1(d.label))
                 .save(folder.filePath(QString::number(d.id) + ".bmp"), "BMP"))
        {
            std::fprintf(stderr, "cannot write picture %d\n", d.id);
            return 1;
        }
    if (!MiniGCPicture(72, 52).save(folder.filePath(QStringLiteral("1095.png"))))
    {
        std::fprintf(stderr, "cannot write picture 1095\n");
        return 1;
    }
    // The movie bar's buttons, by the names of the string table, into the
    // button-picture folder beside this one.
    const QDir buttonFolder(folder.filePath(QStringLiteral("../Buttons")));
    // The names become file names with the state's suffix, as in MoviePlay_up.png. The width also
    // selects the drawing area: above 16 pixels, MovieFace is told to keep it wide.
    const struct
    {
        const char* name;
        int width;
        Glyph glyph;
    } movieButtons[] = {
        {"MoviePlay", 16, MoviePlay},         {"MovieStop", 16, MovieStop},
        {"MovieRewind", 16, MovieRewind},     {"MovieStepBack", 16, MovieStepBack},
        {"MovieStepForward", 16, MovieStepForward}, {"MovieSync", 37, MovieSync},
        {"MovieAnalysis", 37, MovieAnalysis},
    };
    for (const auto& b : movieButtons)
        for (const auto& [suffix, state] : {std::pair{"_up", State::Normal}, std::pair{"_down", State::Pressed},
                                            std::pair{"_disabled", State::Disabled}})
            if (!MovieFace(b.width, 16, b.glyph, state, b.width > 16)
                     .save(buttonFolder.filePath(QString::fromLatin1(b.name) + QString::fromLatin1(suffix) + ".png")))
            {
                std::fprintf(stderr, "cannot write picture %s\n", b.name);
                return 1;
            }
    // The video-analysis column's buttons; its spacer has no picture.
    const struct
    {
        const char* name;
        Glyph glyph;
    } analysisButtons[] = {
        {"VASelect", VASelect},
        {"VAAddPoint", VAAddPoint},
        {"VASetOrigin", VASetOrigin},
        {"VASetScale", VASetScale},
        {"VAPhotoDistance", VAPhotoDistance},
        {"VAPointSeries", VAPointSeries},
        {"VAShowTrails", VAShowTrails},
        {"VAShowAxes", VAShowAxes},
        {"VAShowScale", VAShowScale},
        {"VAShowAxesPicture", VAShowAxesPicture},
        {"VAShowScalePicture", VAShowScalePicture},
        {"GelStandard", GelStandard},
        {"GelLane", GelLane},
    };
    // These faces are all 22 x 22 with a square glyph area, so the table needs no sizes.
    for (const auto& b : analysisButtons)
        for (const auto& [suffix, state] : {std::pair{"_up", State::Normal}, std::pair{"_down", State::Pressed},
                                            std::pair{"_disabled", State::Disabled}})
            if (!MovieFace(22, 22, b.glyph, state, false)
                     .save(buttonFolder.filePath(QString::fromLatin1(b.name) + QString::fromLatin1(suffix) + ".png")))
            {
                std::fprintf(stderr, "cannot write picture %s\n", b.name);
                return 1;
            }
    const char* waves[] = {"ANALOG_OUT1_DC",     "ANALOG_OUT2_RAMP_UP", "ANALOG_OUT3_RAMP_DOWN",
                           "ANALOG_OUT4_TRIANGLE", "ANALOG_OUT5_SQUARE",  "ANALOG_OUT6_SINE"};
    // Counts from 1 because WavePicture does; the list of names starts at 0, hence kind - 1
    // wherever a name is taken.
    for (int kind = 1; kind <= 6; ++kind)
        if (!WavePicture(kind).save(folder.filePath(QString::fromLatin1(waves[kind - 1]) + ".png")))
        {
            std::fprintf(stderr, "cannot write picture %s\n", waves[kind - 1]);
            return 1;
        }
    const char* marks[] = {"CalibrateToolGood", "CalibrateToolFail", "CalibrateToolEmpty", "CalibrateToolNewMaster"};
    for (int kind = 0; kind < 4; ++kind)
        if (!ToolMark(kind).save(folder.filePath(QString::fromLatin1(marks[kind]) + ".png")))
        {
            std::fprintf(stderr, "cannot write picture %s\n", marks[kind]);
            return 1;
        }
    // Here each row is one picture with its state, unlike the button table above, so a button
    // takes three rows whose word and colours must agree.
    const struct
    {
        int id;
        const char* word;
        QColor face;
        QColor disabledFace;
        State state;
    } words[] = {
        {1015, "Reset", QColor(96, 216, 224), QColor(40, 110, 116), State::Normal},
        {1014, "Reset", QColor(96, 216, 224), QColor(40, 110, 116), State::Pressed},
        {1013, "Reset", QColor(96, 216, 224), QColor(40, 110, 116), State::Disabled},
        {1018, "Calibrate Jot! Temp", QColor(96, 200, 96), QColor(24, 90, 32), State::Normal},
        {1017, "Calibrate Jot! Temp", QColor(96, 200, 96), QColor(24, 90, 32), State::Pressed},
        {1016, "Calibrate Jot! Temp", QColor(96, 200, 96), QColor(24, 90, 32), State::Disabled},
    };
    for (const auto& w : words)
        if (!WordButton(QString::fromLatin1(w.word), w.face, w.disabledFace, w.state)
                 .save(folder.filePath(QString::number(w.id) + ".png")))
        {
            std::fprintf(stderr, "cannot write picture %d\n", w.id);
            return 1;
        }
    return 0;
}
