// Paints the program's icons into the folder given as the only argument
// (Support/en-US/Bitmaps): 16-pixel icons of the data browser's buttons
// (new data set, new manual column, new calculated column, expand or
// collapse all, select same-named columns, delete) and the 32-pixel
// application icon the floating windows show (and the same at the desktop's
// icon sizes, 16 to 256 pixels, into Support/en-US/Icons for the main window
// and the desktop entry), and the maker's 120-pixel logo of the About
// Halvorn box. Transparent around the glyph. Built and run by scripts/icon-pictures/make-icons.
#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <cstdio>
#include <functional>

namespace
{
const QColor kInk(40, 40, 48);
const QColor kBlue(36, 100, 176);
const QColor kGreen(40, 140, 60);
const QColor kRed(200, 40, 36);
const QColor kSheet(250, 250, 250);
const QColor kHeader(200, 216, 236);

using Glyph = std::function<void(QPainter&)>;

QImage Icon(int side, const Glyph& glyph)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    glyph(p);
    p.end();
    return image;
}

// A small table: a header row and three columns.
void Table(QPainter& p, const QRect& r)
{
    p.setPen(kInk);
    p.setBrush(kSheet);
    p.drawRect(r);
    p.fillRect(QRect(r.left() + 1, r.top() + 1, r.width() - 1, 3), kHeader);
    for (int i = 1; i < 3; ++i)
        p.drawLine(r.left() + i * r.width() / 3, r.top() + 1, r.left() + i * r.width() / 3, r.bottom());
}

void Plus(QPainter& p, int x, int y, const QColor& colour)
{
    p.fillRect(QRect(x - 3, y - 1, 7, 3), colour);
    p.fillRect(QRect(x - 1, y - 3, 3, 7), colour);
}

// A column with a header, picked out in blue.
void Column(QPainter& p, const QRect& r)
{
    p.setPen(kInk);
    p.setBrush(kSheet);
    p.drawRect(r);
    p.fillRect(QRect(r.left() + 1, r.top() + 1, r.width() - 1, 3), kBlue);
    for (int y = r.top() + 6; y < r.bottom(); y += 3)
        p.drawLine(r.left() + 2, y, r.right() - 2, y);
}

// The sides of the application icon the desktop's icon themes take.
constexpr int kApplicationIconSides[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The application icon, a graph on a page, drawn on a grid of 32 and scaled
// to the side; at 32 pixels the frame and axes are crisp lines, larger and
// smaller sides are drawn smooth.
QImage ApplicationIcon(int side)
{
    return Icon(side, [side](QPainter& p) {
        if (side != 32)
        {
            p.setRenderHint(QPainter::Antialiasing, true);
            p.scale(side / 32.0, side / 32.0);
        }
        const double line = side >= 32 ? 1.0 : 32.0 / side;
        p.setPen(QPen(kInk, side == 32 ? 0.0 : line));
        p.setBrush(kSheet);
        p.drawRect(side == 32 ? QRectF(2, 2, 27, 27) : QRectF(2.5, 2.5, 27, 27));
        p.drawLine(QPointF(6.5, 6), QPointF(6.5, 25.5));
        p.drawLine(QPointF(6.5, 25.5), QPointF(26, 25.5));
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(kBlue, side >= 32 ? 2.0 : 2.0 * 32.0 / side * 0.75));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(7, 22), QPointF(12, 17), QPointF(17, 19), QPointF(25, 8)}));
    });
}

bool Save(const QImage& image, const QDir& folder, int id)
{
    const QString path = folder.filePath(QString::number(id) + QStringLiteral(".png"));
    if (image.save(path))
        return true;
    std::fprintf(stderr, "cannot write %s\n", path.toLocal8Bit().constData());
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_icons <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    // New data set: a table with a green plus.
    ok &= Save(Icon(16, [](QPainter& p) {
                   Table(p, QRect(0, 2, 11, 11));
                   Plus(p, 12, 12, kGreen);
               }),
               folder, 6119);
    // New manual column: a column with a green plus.
    ok &= Save(Icon(16, [](QPainter& p) {
                   Column(p, QRect(2, 1, 7, 13));
                   Plus(p, 12, 12, kGreen);
               }),
               folder, 6121);
    // New calculated column: a column marked "=".
    ok &= Save(Icon(16, [](QPainter& p) {
                   Column(p, QRect(1, 1, 7, 13));
                   p.fillRect(QRect(10, 6, 6, 2), kRed);
                   p.fillRect(QRect(10, 10, 6, 2), kRed);
               }),
               folder, 6120);
    // Expand or collapse all: a tree with a plus and a minus box.
    ok &= Save(Icon(16, [](QPainter& p) {
                   p.setPen(kInk);
                   p.setBrush(kSheet);
                   p.drawRect(QRect(1, 1, 8, 8));
                   p.drawLine(3, 5, 7, 5);
                   p.drawLine(5, 3, 5, 7);
                   p.drawRect(QRect(1, 7 + 1, 8, 7));
                   p.drawLine(3, 12, 7, 12);
                   p.setPen(QColor(128, 128, 128));
                   p.drawLine(11, 5, 15, 5);
                   p.drawLine(11, 12, 15, 12);
               }),
               folder, 6118);
    // Select same-named columns: two columns with blue headers side by side.
    ok &= Save(Icon(16, [](QPainter& p) {
                   Column(p, QRect(0, 1, 6, 13));
                   Column(p, QRect(9, 1, 6, 13));
                   p.setPen(QPen(kBlue, 1, Qt::DotLine));
                   p.drawLine(6, 3, 9, 3);
               }),
               folder, 6122);
    // Delete: a red cross.
    ok &= Save(Icon(16, [](QPainter& p) {
                   p.setRenderHint(QPainter::Antialiasing, true);
                   p.setPen(QPen(kRed, 2.5, Qt::SolidLine, Qt::RoundCap));
                   p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
                   p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
               }),
               folder, 6117);
    // The application icon: a graph on a page, for the floating windows.
    ok &= Save(ApplicationIcon(32), folder, 6056);
    // The same at the sizes of the desktop's icon themes, for the main
    // window and the desktop entry (Icons/dunmar-rozo-<side>.png).
    QDir icons(folder);
    icons.cdUp();
    icons.mkpath(QStringLiteral("Icons"));
    icons.cd(QStringLiteral("Icons"));
    for (int side : kApplicationIconSides)
    {
        const QString path = icons.filePath(QStringLiteral("dunmar-rozo-%1.png").arg(side));
        if (!ApplicationIcon(side).save(path))
        {
            std::fprintf(stderr, "cannot write %s\n", path.toLocal8Bit().constData());
            ok = false;
        }
    }
    // The maker's logo: a flask with a rising trace over it.
    ok &= Save(Icon(120, [](QPainter& p) {
                   p.setRenderHint(QPainter::Antialiasing, true);
                   p.setPen(QPen(kInk, 4));
                   p.setBrush(kHeader);
                   p.drawEllipse(QRectF(6, 6, 108, 108));
                   p.setBrush(kSheet);
                   p.drawPolygon(QPolygonF({QPointF(50, 26), QPointF(70, 26), QPointF(70, 50), QPointF(90, 92),
                                            QPointF(30, 92), QPointF(50, 50)}));
                   p.setPen(Qt::NoPen);
                   p.setBrush(kGreen);
                   p.drawPolygon(QPolygonF({QPointF(39, 74), QPointF(81, 74), QPointF(88, 89), QPointF(32, 89)}));
                   p.setPen(QPen(kBlue, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                   p.setBrush(Qt::NoBrush);
                   p.drawPolyline(QPolygonF({QPointF(20, 60), QPointF(40, 44), QPointF(60, 52), QPointF(98, 18)}));
               }),
               folder, 2629);
    return ok ? 0 : 1;
}
