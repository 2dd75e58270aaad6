// The things an animated meter draws, which a movie's video analysis also
// overlays: GMob, something whose x and y are fixed numbers or the values of
// two columns; GPoint, the moving point; GArrow, a vector drawn from the
// point whose components are scaled. Plain records, copied by value, that
// read and write themselves as document elements.
#pragma once

#include "GXColor.h"

#include <ostream>
#include <string>

class GFileIO;

class GMob
{
public:
    // No columns, no name, opaque black, both coordinates fixed at 0, shown.
    GMob() = default;
    GMob(const GMob&) = default;
    GMob& operator=(const GMob&) = default;
    virtual ~GMob();

    // Same drive (fixed flags, values, columns), same colour channels and
    // name; whether it is hidden does not count.
    bool operator==(const GMob& other) const;
    bool operator!=(const GMob& other) const { return !(*this == other); }

    // The cell count of the column that drives it: the y column's when only
    // x is fixed, else the x column's; -1 when both are fixed or that ID
    // names no column.
    int GetNumberOfValues() const;

    // The common elements (components, colour, name, fixed flags, values,
    // hidden); nothing without a stream.
    void WriteToXDUDStream(std::wostream* stream) const;
    // Takes the common elements up to the end of the element; the reader is
    // required.
    void ReadFromFile(GFileIO* reader);
    // One common element; the end of the element counts as handled.
    bool ProcessTag(GFileIO& reader, int tag);

    // The column that supplies x (y) when x (y) is not fixed; 0 for none.
    int xColumnID = 0;
    int yColumnID = 0;
    std::wstring name;
    GXColor color{0, 0, 0, 0xFFFF, 0};
    bool fixedX = true;
    bool fixedY = true;
    // The stored number, or the last value taken from the column.
    double x = 0.0;
    double y = 0.0;
    bool hidden = false;
};

class GPoint : public GMob
{
public:
    // Named "P0", standard colour 46.
    GPoint();
    GPoint(const GPoint&) = default;
    GPoint& operator=(const GPoint&) = default;
    ~GPoint() override;

    // An AnimatedMeterPoint element around the common elements.
    virtual void WriteToXDUDStream(std::wostream* stream) const;
    virtual bool ProcessTag(GFileIO& reader, int tag);
};

class GArrow : public GMob
{
public:
    // Named "A", standard colour 2, scale 1, not yet defined by the user.
    GArrow();
    GArrow(const GArrow&) = default;
    GArrow& operator=(const GArrow&) = default;
    ~GArrow() override;

    // An AnimatedMeterArrow element: the common elements, the scale and the
    // defined flag.
    virtual void WriteToXDUDStream(std::wostream* stream) const;
    virtual bool ProcessTag(GFileIO& reader, int tag);
    // Takes the arrow's elements up to the end of the element; the reader is
    // required.
    void ReadFromFile(GFileIO* reader);

    // Applied to both components when the arrow is drawn.
    double scale = 1.0;
    // Set up by the user: the arrow takes part in the meter.
    bool vectorDefined = false;
};
