#include "PlatformCursors.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace
{
// One drawing: lines (stroked black over a white rim), solid shapes
// (arrowheads, filled black), hollow shapes (filled white, outlined black)
// and coloured cells.
class Sketch
{
public:
    void Line(QPointF from, QPointF to)
    {
        mLines.moveTo(from);
        mLines.lineTo(to);
    }
    void Polyline(const std::vector<QPointF>& points)
    {
        mLines.moveTo(points.front());
        for (const QPointF& point : points)
            mLines.lineTo(point);
    }
    // A filled head whose tip is at the point, pointing along (dx, dy).
    void Head(QPointF tip, double dx, double dy, double size = 5)
    {
        const double length = std::hypot(dx, dy);
        dx /= length;
        dy /= length;
        const QPointF back(tip.x() - dx * size, tip.y() - dy * size);
        const QPointF side(-dy * size * 0.7, dx * size * 0.7);
        mSolids.push_back(QPolygonF({tip, back + side, back - side}));
    }
    // A straight arrow from the tail to the tip.
    void Arrow(QPointF tail, QPointF tip, double size = 5)
    {
        const double dx = tip.x() - tail.x();
        const double dy = tip.y() - tail.y();
        const double length = std::hypot(dx, dy);
        Line(tail, QPointF(tip.x() - dx / length * (size - 1), tip.y() - dy / length * (size - 1)));
        Head(tip, dx, dy, size);
    }
    // A wave along the straight line between the points, two periods.
    void Wave(QPointF from, QPointF to)
    {
        const double dx = to.x() - from.x();
        const double dy = to.y() - from.y();
        const double length = std::hypot(dx, dy);
        const QPointF across(-dy / length * 2.0, dx / length * 2.0);
        std::vector<QPointF> points;
        const int steps = 16;
        for (int i = 0; i <= steps; ++i)
        {
            const double t = static_cast<double>(i) / steps;
            const double s = std::sin(t * 4.0 * M_PI);
            points.emplace_back(from.x() + dx * t + across.x() * s, from.y() + dy * t + across.y() * s);
        }
        Polyline(points);
    }
    void Hollow(const QPolygonF& outline) { mHollows.push_back(outline); }
    void Cell(const QRectF& cell, QColor colour) { mCells.emplace_back(cell, colour); }

    // A column glyph: a striped vertical bar, its cells in the colour when given.
    void Column(double x, double y, double height, QColor colour = QColor())
    {
        const double width = 6;
        if (colour.isValid())
            Cell(QRectF(x, y, width, height), colour);
        else
            Hollow(QPolygonF(QRectF(x, y, width, height)));
        for (double stripe = y + 3; stripe < y + height; stripe += 3)
            Line(QPointF(x, stripe), QPointF(x + width, stripe));
    }
    // A letter of five by seven pixels with its top left at the point.
    void Letter(char letter, double x, double y)
    {
        auto at = [x, y](double u, double v) { return QPointF(x + u, y + v); };
        switch (letter)
        {
        case 'X':
            Line(at(0, 0), at(5, 7));
            Line(at(5, 0), at(0, 7));
            break;
        case 'Y':
            Line(at(0, 0), at(2.5, 3.5));
            Line(at(5, 0), at(2.5, 3.5));
            Line(at(2.5, 3.5), at(2.5, 7));
            break;
        case 'T':
            Line(at(0, 0), at(5, 0));
            Line(at(2.5, 0), at(2.5, 7));
            break;
        case 'R':
            Polyline({at(0, 7), at(0, 0), at(4, 0), at(5, 1), at(5, 3), at(4, 4), at(0, 4)});
            Line(at(2, 4), at(5, 7));
            break;
        default:
            break;
        }
    }

    QPixmap Render() const
    {
        QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // Pixel centres, so that one-pixel lines stay one pixel wide.
        painter.translate(0.5, 0.5);
        const QPen rim(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        const QPen ink(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);

        painter.setPen(rim);
        painter.setBrush(Qt::white);
        for (const QPolygonF& shape : mHollows)
            painter.drawPolygon(shape);
        for (const QPolygonF& shape : mSolids)
            painter.drawPolygon(shape);
        for (const auto& [cell, colour] : mCells)
            painter.drawRect(cell);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(mLines);

        painter.setPen(ink);
        painter.setBrush(Qt::white);
        for (const QPolygonF& shape : mHollows)
            painter.drawPolygon(shape);
        for (const auto& [cell, colour] : mCells)
        {
            painter.setBrush(colour);
            painter.drawRect(cell);
        }
        painter.setBrush(Qt::black);
        for (const QPolygonF& shape : mSolids)
            painter.drawPolygon(shape);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(mLines);
        painter.end();
        return QPixmap::fromImage(image);
    }

private:
    QPainterPath mLines;
    std::vector<QPolygonF> mSolids;
    std::vector<QPolygonF> mHollows;
    std::vector<std::pair<QRectF, QColor>> mCells;
};

// Three column glyphs side by side from the point.
void Columns(Sketch& sketch, double x, double y, bool coloured = false)
{
    const QColor colours[] = {QColor(220, 40, 40), QColor(40, 160, 40), QColor(40, 80, 220)};
    for (int i = 0; i < 3; ++i)
        sketch.Column(x + i * 8, y, 14, coloured ? colours[i] : QColor());
}

// The standard arrow pointer with its tip at the point.
void Pointer(Sketch& sketch, double x, double y)
{
    auto at = [x, y](double u, double v) { return QPointF(x + u, y + v); };
    sketch.Hollow(QPolygonF({at(0, 0), at(0, 16), at(4, 12), at(7, 19), at(9, 18), at(6, 11), at(11, 11)}));
}

QCursor Draw(int resource)
{
    Sketch s;
    int hotX = 0;
    int hotY = 0;
    switch (resource)
    {
    case 1672: // a bar at the left with a wavy arrow pointing right
        hotX = 15, hotY = 16;
        s.Line({6, 9}, {6, 23});
        s.Wave({8, 16}, {23, 16});
        s.Head({28, 16}, 1, 0);
        break;
    case 1671: // horizontal wavy double arrow
        hotX = 15, hotY = 16;
        s.Wave({8, 16}, {23, 16});
        s.Head({3, 16}, -1, 0);
        s.Head({28, 16}, 1, 0);
        break;
    case 1670: // a wavy arrow pointing left from a bar at the right
        hotX = 6, hotY = 15;
        s.Head({6, 15}, -1, 0);
        s.Wave({10, 15}, {24, 15});
        s.Line({26, 8}, {26, 22});
        break;
    case 1667: // a wavy arrow pointing up from a bar at the bottom
        hotX = 15, hotY = 16;
        s.Head({15, 3}, 0, -1);
        s.Wave({15, 8}, {15, 24});
        s.Line({9, 26}, {21, 26});
        break;
    case 1666: // vertical wavy double arrow
        hotX = 15, hotY = 16;
        s.Head({15, 3}, 0, -1);
        s.Wave({15, 8}, {15, 24});
        s.Head({15, 29}, 0, 1);
        break;
    case 1665: // a bar at the top with a wavy arrow pointing down
        hotX = 15, hotY = 16;
        s.Line({9, 6}, {21, 6});
        s.Wave({15, 8}, {15, 24});
        s.Head({15, 29}, 0, 1);
        break;
    case 1658: // outlined plus sign
        hotX = 9, hotY = 9;
        s.Hollow(QPolygonF({QPointF(7, 2), QPointF(11, 2), QPointF(11, 7), QPointF(16, 7), QPointF(16, 11),
                            QPointF(11, 11), QPointF(11, 16), QPointF(7, 16), QPointF(7, 11), QPointF(2, 11),
                            QPointF(2, 7), QPointF(7, 7)}));
        break;
    case 1646: // one column glyph
        s.Column(1, 1, 14);
        break;
    case 1685: // one column glyph marked X
        s.Column(1, 1, 14);
        s.Letter('X', 10, 10);
        break;
    case 1688: // one column glyph marked Y
        s.Column(1, 1, 14);
        s.Letter('Y', 10, 10);
        break;
    case 1645: // several column glyphs
        Columns(s, 1, 1);
        break;
    case 1684: // several column glyphs marked X
        Columns(s, 1, 1);
        s.Letter('X', 25, 12);
        break;
    case 1687: // several column glyphs marked Y, in colour
        hotX = 6, hotY = 3;
        Columns(s, 1, 3, true);
        s.Letter('Y', 25, 14);
        break;
    case 1659: // several column glyphs marked R
        hotX = 6, hotY = 3;
        Columns(s, 1, 3);
        s.Letter('R', 25, 14);
        break;
    case 1681: // several column glyphs marked T
        hotX = 6, hotY = 3;
        Columns(s, 1, 3);
        s.Letter('T', 25, 14);
        break;
    case 1648: // left-right double arrow with an opening bracket between the heads
        hotX = 13, hotY = 15;
        s.Polyline({{16, 8}, {13, 8}, {13, 22}, {16, 22}});
        s.Arrow({13, 15}, {2, 15});
        s.Arrow({13, 15}, {28, 15});
        break;
    case 1649: // left-right double arrow with a closing bracket between the heads
        hotX = 17, hotY = 14;
        s.Polyline({{14, 7}, {17, 7}, {17, 21}, {14, 21}});
        s.Arrow({17, 14}, {3, 14});
        s.Arrow({17, 14}, {29, 14});
        break;
    case 1686: // arrow pointer marked X
        hotX = 2, hotY = 2;
        Pointer(s, 2, 2);
        s.Letter('X', 16, 17);
        break;
    case 1689: // arrow pointer marked Y
        hotX = 2, hotY = 2;
        Pointer(s, 2, 2);
        s.Letter('Y', 16, 17);
        break;
    case 1662: // diagonal double arrow, upper left to lower right
        hotX = 14, hotY = 16;
        s.Arrow({14, 16}, {5, 7});
        s.Arrow({14, 16}, {23, 25});
        break;
    case 1674: // arrow pointing left
        hotX = 9, hotY = 15;
        s.Arrow({28, 15}, {9, 15}, 7);
        break;
    case 1675: // arrow pointing right
        hotX = 22, hotY = 15;
        s.Arrow({3, 15}, {22, 15}, 7);
        break;
    case 1676: // arrow pointing up
        hotX = 16, hotY = 9;
        s.Arrow({16, 28}, {16, 9}, 7);
        break;
    case 1673: // arrow pointing down
        hotX = 16, hotY = 22;
        s.Arrow({16, 3}, {16, 22}, 7);
        break;
    case 1661: // small horizontal double arrow at the top left
        hotX = 8, hotY = 4;
        s.Arrow({8, 4}, {1, 4}, 3);
        s.Arrow({8, 4}, {15, 4}, 3);
        break;
    case 1642: // thin diagonal cross
        hotX = 14, hotY = 14;
        s.Line({7, 7}, {21, 21});
        s.Line({21, 7}, {7, 21});
        break;
    case 1654: // two overlapping window frames
        hotX = 16, hotY = 14;
        s.Hollow(QPolygonF(QRectF(5, 5, 15, 11)));
        s.Line({5, 8}, {20, 8});
        s.Hollow(QPolygonF(QRectF(12, 12, 15, 11)));
        s.Line({12, 15}, {27, 15});
        break;
    case 1644: // pencil, tip at the lower left
        hotX = 0, hotY = 31;
        s.Hollow(QPolygonF({QPointF(0, 31), QPointF(3, 24), QPointF(24, 3), QPointF(28, 7), QPointF(7, 28)}));
        s.Line({3, 24}, {7, 28});
        s.Line({21, 6}, {25, 10});
        break;
    case 1647: // a hand holding a column glyph on a post
        hotX = 15, hotY = 9;
        s.Column(12, 2, 10);
        s.Line({15, 12}, {15, 21});
        s.Hollow(QPolygonF(QRectF(10, 21, 11, 8)));
        s.Line({13, 21}, {13, 25});
        s.Line({16, 21}, {16, 25});
        s.Line({19, 21}, {19, 25});
        break;
    default:
        return QCursor();
    }
    return QCursor(s.Render(), hotX, hotY);
}

// Resources that the desktop's own cursors stand for.
const std::map<int, Qt::CursorShape>& StandardShapes()
{
    static const std::map<int, Qt::CursorShape> shapes = {
        {1678, Qt::ArrowCursor},      {1668, Qt::SizeFDiagCursor}, {1663, Qt::SizeBDiagCursor},
        {1669, Qt::SizeHorCursor},    {1664, Qt::SizeVerCursor},   {1656, Qt::PointingHandCursor},
        {1657, Qt::ClosedHandCursor}, {1643, Qt::CrossCursor},     {1653, Qt::IBeamCursor},
        {1655, Qt::SizeAllCursor},    {1652, Qt::ForbiddenCursor}, {1651, Qt::ForbiddenCursor},
        {1683, Qt::CrossCursor},
    };
    return shapes;
}

const int kDrawnResources[] = {1672, 1671, 1670, 1667, 1666, 1665, 1658, 1646, 1685, 1688,
                               1645, 1684, 1687, 1659, 1681, 1648, 1649, 1686, 1689, 1662,
                               1674, 1675, 1676, 1673, 1661, 1642, 1654, 1644, 1647};
} // namespace

bool PlatformCursors::IsResource(int resource)
{
    if (StandardShapes().count(resource))
        return true;
    for (int drawn : kDrawnResources)
        if (drawn == resource)
            return true;
    return false;
}

const QCursor* PlatformCursors::Load(int resource)
{
    // Never destroyed: pixmaps must not outlive the application object.
    static auto* const made = new std::map<int, std::unique_ptr<QCursor>>;
    if (const auto found = made->find(resource); found != made->end())
        return found->second.get();
    if (!IsResource(resource))
        return nullptr;
    const auto standard = StandardShapes().find(resource);
    auto cursor = std::make_unique<QCursor>(standard != StandardShapes().end() ? QCursor(standard->second)
                                                                               : Draw(resource));
    return made->emplace(resource, std::move(cursor)).first->second.get();
}
