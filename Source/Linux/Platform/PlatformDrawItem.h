// What an owner-drawn control is given to draw one item: the device context,
// the item's rectangle and its state, and for lists and buttons the kind of
// control, the entry and what the drawing is for.
#pragma once

#include "PlatformRect.h"

#include <cstdint>

class CDC;

struct PlatformDrawItem
{
    // State bits.
    enum : unsigned
    {
        ODS_SELECTED = 0x0001,
        ODS_GRAYED = 0x0002,
        ODS_DISABLED = 0x0004,
        ODS_CHECKED = 0x0008,
        ODS_FOCUS = 0x0010
    };

    // Borrowed.
    CDC* dc = nullptr;
    PlatformRect item;
    unsigned state = 0;
    // What the item's owner gave as its data (an owner-drawn menu item's id).
    std::uintptr_t itemData = 0;

    // Kinds of control.
    enum : unsigned
    {
        ODT_MENU = 1,
        ODT_LISTBOX = 2,
        ODT_COMBOBOX = 3,
        ODT_BUTTON = 4
    };
    // Action bits: the whole item, its selection or its focus changed.
    enum : unsigned
    {
        ODA_DRAWENTIRE = 0x0001,
        ODA_SELECT = 0x0002,
        ODA_FOCUS = 0x0004
    };
    unsigned ctlType = 0;
    // The entry of a list; -1 (as unsigned) for a combo box's empty field.
    unsigned itemID = 0;
    unsigned itemAction = ODA_DRAWENTIRE;
};
