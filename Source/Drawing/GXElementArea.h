// One named hit area of a page element: where it lies (element-local page
// units), which area wins where several overlap, the cursor it shows and what
// a drag starting in it does. Copied by value.
#pragma once

#include "GRealRect.h"

#include <cstdint>
#include <string>
#include <vector>

class GXElementArea
{
public:
    GXElementArea() = default;
    GXElementArea(std::int32_t priority, std::int32_t cursor, std::int32_t kind)
        : priority(priority), cursor(cursor), kind(kind)
    {
    }
    virtual ~GXElementArea() = default;
    GXElementArea(const GXElementArea&) = default;
    GXElementArea& operator=(const GXElementArea&) = default;

    // (0, 0) is the element's top-left corner.
    GRealRect rect;
    // Hit-test order: the lower number wins.
    std::int32_t priority = 2;
    // Cursor id shown over the area; 0 the ordinary arrow.
    std::int32_t cursor = 0;
    // What a drag starting here does (see GXMouseEvent::areaKind).
    std::int32_t kind = -2;
    // False limits the click count of events in the area to 1.
    bool multiClick = true;
    // Carried and copied with the area.
    std::vector<std::int32_t> shapes;
    // The kind of dragged data the area accepts; 0 none.
    std::int32_t acceptDropKind = 0;
    std::wstring toolTip;
};
