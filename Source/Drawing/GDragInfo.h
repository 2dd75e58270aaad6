// The data of an internal drag an element started; owned by that element.
#pragma once

class GDragInfo
{
public:
    GDragInfo() = default;
    virtual ~GDragInfo() = default;
    GDragInfo(const GDragInfo&) = delete;
    GDragInfo& operator=(const GDragInfo&) = delete;
};
