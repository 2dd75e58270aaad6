// Paints the sensor pictures into the folder given as the only argument
// (Support/en-US/Bitmaps): for each sensor of the catalogue a small drawing
// of its kind (a probe and its cable with the kind's sign) on a light face,
// 48 x 36 pixels like the "no image" picture. Built and run by
// scripts/sensor-pictures/make-pictures.
#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Builds a table that pairs a sensor id with a drawing function and a cable flag, then turns its
// rows into PNG files one after another. For a row, main fills a fresh 48 x 36 image with the face
// colour, draws the cable if asked, lets the sign paint over it and saves the result under the id.
// Signs that vary by colour or text come from functions returning closures; the rest are plain
// drawing functions wrapped in lambdas. Coordinates are picture pixels with y growing downwards.
// Pen, brush and font stay set on the painter within one picture, so a sign must set what it
// needs.
const QColor kFace(236, 236, 232);
const QColor kInk(40, 40, 48);
const QColor kBody(90, 96, 110);
const QColor kBlue(36, 100, 176);
const QColor kRed(200, 40, 36);
const QColor kGreen(40, 140, 60);
const QColor kYellow(236, 180, 20);
const QColor kGlass(200, 226, 248);

// Round caps reach half the pen width past both ends of a line: the 6-wide leg in Magnet that
// starts at y = 6 shows from y = 3.
QPen Pen(const QColor& colour, double width)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

using Sign = std::function<void(QPainter&)>;

// The sign sits in the square 22..46 x 4..28; a cable runs from the left.
void Cable(QPainter& p)
{
    // Relies on the new painter's empty brush, as drawPath would otherwise fill the open curve.
    // The cable ends at (20, 18), inside the body that Probe draws at 18..32 x 14..22, so a probe
    // painted afterwards hides the cable's end.
    p.setPen(Pen(kInk, 1.5));
    QPainterPath cable(QPointF(1, 31));
    cable.cubicTo(QPointF(8, 34), QPointF(12, 20), QPointF(20, 18));
    p.drawPath(cable);
}

// The tip starts where the body ends, at x = 32, and is centred on the body's middle line: 14 + 8
// / 2 = 18 and 16.5 + 3 / 2 = 18.
void Probe(QPainter& p, const QColor& tip)
{
    p.setPen(Pen(kInk, 1));
    p.setBrush(kBody);
    p.drawRoundedRect(QRectF(18, 14, 14, 8), 2, 2);
    p.setBrush(tip);
    p.drawRect(QRectF(32, 16.5, 13, 3));
}

// The text is centred on (34, 18). Its length is counted in UTF-16 units, so "CO₂" counts 3 and
// gets 9 pixels, while "GC" counts 2 and gets 12; longer texts are not shrunk further. Font, pen
// and colour are set here, so it can follow any sign, even one that left the pen off.
void Letters(QPainter& p, const QString& text, const QColor& colour)
{
    QFont font("DejaVu Sans");
    font.setPixelSize(text.size() > 2 ? 9 : 12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRectF(20, 2, 28, 32), Qt::AlignCenter, text);
}

// The closure holds its own copy of the colour, since it runs long after this call has returned.
Sign Thermometer(const QColor& bulb)
{
    return [bulb](QPainter& p)
    {
        Probe(p, QColor(190, 190, 196));
        p.setPen(Pen(kInk, 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(36, 2, 6, 18), 3, 3);
        p.setBrush(bulb);
        p.drawEllipse(QRectF(34, 17, 10, 10));
        // Drawn last so that the coloured column, reaching y = 18 and a little beyond through its
        // round cap, covers the bulb's outline at y = 17 and joins the two.
        p.setPen(Pen(bulb, 2.5));
        p.drawLine(QPointF(39, 7), QPointF(39, 18));
    };
}

// The disc is centred on (34, 17) and Letters centres on (34, 18), so the text sits one pixel
// below the middle.
Sign Badge(const QString& text, const QColor& colour)
{
    return [text, colour](QPainter& p)
    {
        p.setPen(Pen(kInk, 1));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(21, 4, 26, 26));
        Letters(p, text, colour);
    };
}

// The liquid goes down first, then the glass as an open line with a lip at the upper left, then
// the rod dipping to y = 24. The label's box ends at x = 35, beside the rod, whose 3-pixel stroke
// is centred on x = 36.
Sign Beaker(const QString& text, const QColor& liquid)
{
    return [text, liquid](QPainter& p)
    {
        p.setPen(Pen(kInk, 1));
        p.setBrush(liquid);
        p.drawRect(QRectF(24, 16, 20, 14));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(23, 4), QPointF(24, 5), QPointF(24, 30), QPointF(44, 30), QPointF(44, 4)}));
        p.setPen(Pen(kBody, 3));
        p.drawLine(QPointF(36, 1), QPointF(36, 24));
        QFont font("DejaVu Sans");
        font.setPixelSize(8);
        font.setBold(true);
        p.setFont(font);
        p.setPen(kInk);
        p.drawText(QRectF(24, 5, 11, 11), Qt::AlignCenter, text);
    };
}

void Gauge(QPainter& p)
{
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(22, 4, 24, 24));
    for (int i = 0; i <= 6; ++i)
    {
        // Seven ticks run clockwise in steps of 40 degrees: i = 0 gives 210 (lower left), i = 3
        // gives 90 (straight up) and i = 6 gives -30 (lower right), leaving the bottom 120 degrees
        // open. The sine is subtracted below because y grows downwards.
        const double a = (210.0 - i * 40.0) * M_PI / 180.0;
        p.drawLine(QPointF(34 + 10 * std::cos(a), 16 - 10 * std::sin(a)),
                   QPointF(34 + 8 * std::cos(a), 16 - 8 * std::sin(a)));
    }
    p.setPen(Pen(kRed, 1.6));
    p.drawLine(QPointF(34, 16), QPointF(41, 10));
}

// Eight rays, 45 degrees apart, run from radius 8 to 12 around (34, 16). The disc has radius 6, so
// a gap remains between it and the rays.
void Sun(QPainter& p)
{
    p.setPen(Pen(kYellow, 1.6));
    for (int i = 0; i < 8; ++i)
    {
        const double a = i * M_PI / 4.0;
        p.drawLine(QPointF(34 + 8 * std::cos(a), 16 + 8 * std::sin(a)),
                   QPointF(34 + 12 * std::cos(a), 16 + 12 * std::sin(a)));
    }
    p.setBrush(kYellow);
    p.setPen(Pen(kInk, 1));
    p.drawEllipse(QRectF(28, 10, 12, 12));
}

void Waves(QPainter& p, const QColor& colour, bool box)
{
    if (box)
    {
        p.setPen(Pen(kInk, 1));
        p.setBrush(kBody);
        p.drawRect(QRectF(18, 8, 8, 18));
    }
    // The brush may still hold the box's colour. The arcs are strokes, with angles in sixteenths
    // of a degree: they start at -50 degrees and span 100, so they open evenly about the
    // horizontal. Their rectangles share the middle height 17, for i = 0 from 5 + 24 / 2 and for i
    // = 1 from 1 + 32 / 2.
    p.setBrush(Qt::NoBrush);
    p.setPen(Pen(colour, 1.5));
    for (int i = 0; i < 3; ++i)
        p.drawArc(QRectF(20 - 2 * i, 5 - 4 * i, 12 + 10 * i, 24 + 8 * i).translated(8, 0), -50 * 16, 100 * 16);
}

// Two curves mirrored about x = 34: up the left side from the point to the notch at (34, 10), then
// back down the right. Moving a control point on one side needs the same move on the other, as 18
// and 50 both lie 16 away from 34.
void Heart(QPainter& p)
{
    QPainterPath heart(QPointF(34, 28));
    heart.cubicTo(QPointF(18, 18), QPointF(24, 2), QPointF(34, 10));
    heart.cubicTo(QPointF(44, 2), QPointF(50, 18), QPointF(34, 28));
    p.setPen(Pen(kInk, 1));
    p.setBrush(kRed);
    p.drawPath(heart);
}

void Gate(QPainter& p)
{
    p.setPen(Pen(kInk, 1));
    p.setBrush(kBody);
    // One U-shaped outline with arms at 22..28 and 40..46. The red line then spans exactly the gap
    // between them, 28 to 40.
    p.drawPolygon(QPolygonF({QPointF(22, 4), QPointF(28, 4), QPointF(28, 24), QPointF(40, 24), QPointF(40, 4),
                             QPointF(46, 4), QPointF(46, 30), QPointF(22, 30)}));
    p.setPen(Pen(kRed, 1.2));
    p.drawLine(QPointF(28, 12), QPointF(40, 12));
}

void Wheel(QPainter& p)
{
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(QColor(210, 210, 214));
    p.drawEllipse(QRectF(22, 4, 24, 24));
    p.setBrush(kBody);
    p.drawEllipse(QRectF(31, 13, 6, 6));
    // Spokes at 0, 120 and 240 degrees run from the hub's edge at radius 3 to radius 11, one short
    // of the rim's 12.
    for (int i = 0; i < 3; ++i)
    {
        const double a = i * 2.0 * M_PI / 3.0;
        p.drawLine(QPointF(34 + 3 * std::cos(a), 16 + 3 * std::sin(a)),
                   QPointF(34 + 11 * std::cos(a), 16 + 11 * std::sin(a)));
    }
}

// The second curve retraces the first in reverse, with its control points mirrored about x = 34,
// and so closes the shape for filling.
void Drop(QPainter& p)
{
    QPainterPath drop(QPointF(34, 3));
    drop.cubicTo(QPointF(40, 14), QPointF(44, 20), QPointF(34, 29));
    drop.cubicTo(QPointF(24, 20), QPointF(28, 14), QPointF(34, 3));
    p.setPen(Pen(kInk, 1));
    p.setBrush(kBlue);
    p.drawPath(drop);
}

void Trefoil(QPainter& p)
{
    p.setPen(Pen(kInk, 1));
    p.setBrush(kYellow);
    p.drawEllipse(QRectF(21, 3, 26, 26));
    p.setBrush(kInk);
    // Pie angles are in sixteenths of a degree, counter-clockwise from three o'clock. The blades
    // cover 30..90, 150..210 and 270..330 degrees, so blades and gaps are 60 degrees wide.
    for (int i = 0; i < 3; ++i)
        p.drawPie(QRectF(24, 6, 20, 20), (30 + i * 120) * 16, 60 * 16);
    p.setBrush(kYellow);
    p.drawEllipse(QRectF(31.5, 13.5, 5, 5));
    p.setBrush(kInk);
    p.drawEllipse(QRectF(32.5, 14.5, 3, 3));
}

void Flame(QPainter& p)
{
    p.setPen(Pen(kRed, 1.6));
    // The path stays open; with a brush set, drawPath would fill the zigzag. The points alternate
    // between top and bottom: (25, 6), (29.5, 28), (34, 6), (38.5, 28), (43, 6).
    p.setBrush(Qt::NoBrush);
    QPainterPath coil(QPointF(22, 28));
    for (int i = 0; i < 5; ++i)
        coil.lineTo(QPointF(25 + i * 4.5, i % 2 ? 28 : 6));
    p.drawPath(coil);
}

void Magnet(QPainter& p)
{
    p.setPen(Pen(kRed, 6));
    p.setBrush(Qt::NoBrush);
    // Starting at 180 degrees (left) and turning 180 counter-clockwise passes through the bottom,
    // so this is the lower half of the ring, meeting the legs at y = 17. The blue leg comes last
    // and its cap covers the red arc's right end.
    p.drawArc(QRectF(25, 8, 18, 18), 180 * 16, 180 * 16);
    p.drawLine(QPointF(25, 6), QPointF(25, 17));
    p.setPen(Pen(kBlue, 6));
    p.drawLine(QPointF(43, 6), QPointF(43, 17));
}

// The head is filled over the shaft's end, and the text is drawn last, in ink whatever the arrow's
// colour.
void Arrow(QPainter& p, const QColor& colour, const QString& text)
{
    p.setPen(Pen(colour, 2));
    p.drawLine(QPointF(22, 24), QPointF(44, 24));
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({QPointF(46, 24), QPointF(40, 20), QPointF(40, 28)}));
    Letters(p, text, kInk);
}

void Spectrum(QPainter& p)
{
    const QColor bands[] = {QColor(120, 40, 160), kBlue, kGreen, kYellow, QColor(240, 120, 20), kRed};
    for (int i = 0; i < 6; ++i)
    {
        // Without a pen the 4-pixel bands touch and fill 22..46 with no lines between them. The
        // pen remains off afterwards, so whatever follows has to set one.
        p.setPen(Qt::NoPen);
        p.setBrush(bands[i]);
        p.drawRect(QRectF(22 + i * 4, 6, 4, 22));
    }
}

// Starts at the lower point, climbs the left side to the top and returns by the mirrored right
// side; the white hole is centred on the same axis, x = 34.
void Pin(QPainter& p)
{
    QPainterPath pin(QPointF(34, 30));
    pin.cubicTo(QPointF(24, 18), QPointF(24, 4), QPointF(34, 4));
    pin.cubicTo(QPointF(44, 4), QPointF(44, 18), QPointF(34, 30));
    p.setPen(Pen(kInk, 1));
    p.setBrush(kRed);
    p.drawPath(pin);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(31, 9, 6, 6));
}

void Scale(QPainter& p)
{
    p.setPen(Pen(kInk, 1));
    p.setBrush(kBody);
    p.drawRect(QRectF(22, 22, 24, 8));
    p.setBrush(QColor(200, 200, 204));
    p.drawRect(QRectF(25, 14, 18, 3));
    // The post bridges the space between the pan's lower edge at y = 17 and the base's top at y =
    // 22.
    p.drawLine(QPointF(34, 17), QPointF(34, 22));
}

void Switch(QPainter& p)
{
    p.setPen(Pen(kInk, 1));
    p.setBrush(kBody);
    p.drawRect(QRectF(22, 6, 24, 22));
    for (int i = 0; i < 4; ++i)
    {
        // Odd lamps are green and even ones dark, giving dark, green, dark, green at x = 25, 30,
        // 35 and 40.
        p.setBrush(i % 2 ? kGreen : QColor(60, 60, 60));
        p.drawEllipse(QRectF(25 + i * 5, 14, 4, 4));
    }
}

// One row of the table in main. The id becomes part of a file name and is read as Latin-1, so it
// must suit both. The sign must hold a function, since calling an empty std::function throws.
struct Picture
{
    const char* id;
    Sign sign;
    bool cable;
};
} // namespace

int main(int argc, char** argv)
{
    // Must exist before text is painted. It also takes Qt's own options out of argc and argv,
    // which is why the count is checked afterwards: a folder plus "-platform offscreen" still
    // leaves argc at 2.
    QGuiApplication app(argc, argv);
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_pictures <folder>\n");
        return 2;
    }
    // Pairs Probe with a label in the tip's colour. The label's strip ends at y = 13, just above
    // the body's top at y = 14.
    auto probe = [](const QString& text, const QColor& colour)
    {
        return [text, colour](QPainter& p)
        {
            Probe(p, colour);
            QFont font("DejaVu Sans");
            font.setPixelSize(9);
            font.setBold(true);
            p.setFont(font);
            p.setPen(colour);
            p.drawText(QRectF(20, 1, 28, 12), Qt::AlignCenter, text);
        };
    };
    // Rows may share a drawing, but an id should appear once, as a later row with the same id
    // would overwrite the earlier file. The signs and subscripts in the texts are read as UTF-8.
    const std::vector<Picture> pictures = {
        {"TMP", Thermometer(kRed), true},
        {"STS", Thermometer(kRed), true},
        {"SFT", Thermometer(QColor(240, 120, 20)), true},
        {"TCPL", Thermometer(QColor(160, 40, 160)), true},
        {"USB_TMP", Thermometer(kRed), true},
        {"ZJQTMP", Thermometer(kRed), false},
        {"VP5", probe("V", kRed), true},
        {"Voltage10V", probe("±V", kRed), true},
        {"CUR", probe("A", kBlue), true},
        {"CUR10", probe("A", kBlue), true},
        {"PRS", [](QPainter& p) { Gauge(p); }, true},
        {"FRC", [](QPainter& p) { Arrow(p, kBlue, "N"); }, true},
        {"LGT", [](QPainter& p) { Sun(p); }, true},
        {"SND", [](QPainter& p) { Waves(p, kBlue, true); }, true},
        {"ZJQMIC", [](QPainter& p) { Waves(p, kBlue, true); }, false},
        {"MAG", [](QPainter& p) { Magnet(p); }, true},
        {"ACC", [](QPainter& p) { Arrow(p, kGreen, "a"); }, true},
        {"ACC25", [](QPainter& p) { Arrow(p, kGreen, "25g"); }, true},
        {"PH", Beaker("pH", QColor(230, 200, 120)), true},
        {"CON", Beaker("µS", kGlass), true},
        {"DO", Beaker("O₂", kGlass), true},
        {"CO2", Badge("CO₂", kInk), true},
        {"O2", Badge("O₂", kBlue), true},
        {"HRM", [](QPainter& p) { Heart(p); }, true},
        {"EHR", [](QPainter& p) { Heart(p); }, true},
        {"GC", [](QPainter& p) { Spectrum(p); Letters(p, "GC", Qt::white); }, true},
        {"MD", [](QPainter& p) { Waves(p, kGreen, true); }, true},
        {"USB_MD", [](QPainter& p) { Waves(p, kGreen, true); }, true},
        {"QPG", [](QPainter& p) { Gate(p); }, true},
        {"RMS", [](QPainter& p) { Wheel(p); }, true},
        {"RM", [](QPainter& p) { Wheel(p); }, true},
        {"SRM", [](QPainter& p) { Wheel(p); }, true},
        {"QDC", [](QPainter& p) { Drop(p); }, true},
        {"RAD", [](QPainter& p) { Trefoil(p); }, true},
        {"HP", [](QPainter& p) { Flame(p); }, true},
        {"DCU", [](QPainter& p) { Switch(p); }, true},
        {"OO_FULL", [](QPainter& p) { Spectrum(p); }, true},
        {"OO_WAVE", [](QPainter& p) { Spectrum(p); }, true},
        {"GPS_LAT", [](QPainter& p) { Pin(p); }, false},
        {"GPS_LONG", [](QPainter& p) { Pin(p); }, false},
        {"GPS_ALT", [](QPainter& p) { Pin(p); }, false},
        {"GPS_SPEED", [](QPainter& p) { Pin(p); }, false},
        {"GPS_DIRECTION", [](QPainter& p) { Pin(p); }, false},
        {"QJX-FS", [](QPainter& p) { Arrow(p, kBlue, "N"); }, false},
        {"QJX-3DX", [](QPainter& p) { Arrow(p, kGreen, "x"); }, false},
        {"QJX-3DY", [](QPainter& p) { Arrow(p, kGreen, "y"); }, false},
        {"QJX-3DZ", [](QPainter& p) { Arrow(p, kGreen, "z"); }, false},
        {"QJX-ALT", [](QPainter& p) { Pin(p); }, false},
        {"OHAUS", [](QPainter& p) { Scale(p); }, true},
        {"OHAUS120", [](QPainter& p) { Scale(p); }, true},
        {"WU_W", probe("W", kYellow), true},
        {"WU_V", probe("V", kRed), true},
        {"WU_A", probe("A", kBlue), true},
    };
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Creates missing parent folders too and accepts an existing folder. Its result is not looked
    // at; a folder that could not be made shows up as a failed save below.
    QDir().mkpath(folder);
    for (const Picture& picture : pictures)
    {
        QImage image(48, 36, QImage::Format_RGB32);
        // A new QImage has undefined contents, so it must be filled before drawing.
        image.fill(kFace);
        {
            // The inner block ends the painter before the image is saved.
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            // The cable goes first so that the sign covers it where they overlap.
            if (picture.cable)
                Cable(p);
            picture.sign(p);
        }
        // The id "TMP" gives SENSOR_TMP.png; the suffix also tells QImage which format to write.
        const QString path = folder + "/SENSOR_" + QString::fromLatin1(picture.id) + ".png";
        if (!image.save(path))
        {
            std::fprintf(stderr, "cannot write %s\n", path.toLocal8Bit().constData());
            // The first failure ends the run, leaving the pictures already written in place.
            return 1;
        }
    }
    return 0;
}
