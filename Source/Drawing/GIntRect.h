// A rectangle of whole numbers (screen and window pixels), the integer twin
// of GRealRect: stored top, left, bottom, right, given as (left, top, right,
// bottom). Touching edges count as intersecting here, unlike GRealRect.
#pragma once

#include <istream>
#include <ostream>

// A point of whole pixels.
struct GIntPoint
{
    int x = 0;
    int y = 0;
};

class GIntRect
{
public:
    GIntRect() = default;
    GIntRect(int l, int t, int r, int b) : top(t), left(l), bottom(b), right(r) {}

    GIntRect& Set(int l, int t, int r, int b);

    int Width() const;
    int Height() const;
    bool IsEmpty() const { return top == bottom || left == right; }
    // False when either is empty; otherwise true unless one lies wholly
    // beyond the other (shared edges intersect).
    bool Intersects(const GIntRect& other) const;
    void Normalize();
    void Offset(int dx, int dy);
    // These compare normalised copies; edges count as inside.
    GIntRect Union(const GIntRect& other) const;
    bool IsInside(const GIntRect& container) const;
    bool Contains(int x, int y) const;
    // Scales the half-width and half-height about the integer middle,
    // truncating towards zero.
    void ScaleAboutCenter(double xFactor, double yFactor);
    // Moves the edges the handle drags (the handle numbers of GRealRect) by
    // the delta, handle 1 half of it on every side; no minimum size, no aspect.
    void ResizeByHandle(int dx, int dy, int handle);

    GIntPoint TopLeft() const { return GIntPoint{left, top}; }
    GIntPoint BottomRight() const { return GIntPoint{right, bottom}; }

    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

bool operator==(const GIntRect& a, const GIntRect& b);
bool operator!=(const GIntRect& a, const GIntRect& b);

// The text form the preferences keep: left, top, right and bottom as decimal
// integers separated by the ZUZI_SPACE text. The stream's locale formats the
// numbers: writers of files imbue the classic one.
std::wostream& operator<<(std::wostream& stream, const GIntRect& rect);
// Four integers in the same order, white space between them passed over.
std::wistream& operator>>(std::wistream& stream, GIntRect& rect);

// Passes over every white-space character and every "?" at the stream's
// position, stopping at the first other character or at the end; the XML
// reader of the support files calls it after each element. Usable as a
// manipulator: stream >> SkipBlanksAndQuestionMarks.
std::wistream& SkipBlanksAndQuestionMarks(std::wistream& stream);
