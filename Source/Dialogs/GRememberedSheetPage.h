// The page an options sheet opens at: one index per kind of sheet for the
// whole run of the program, 0 at first. Only a sheet accepted with OK
// writes it (the page that was active), so Cancel keeps the old one.
#pragma once

#include "GXPlatformWindow.h"

class GRememberedSheetPage
{
public:
    enum class Kind
    {
        ManualColumn,
        CalculatedColumn,
        GraphCartesian,
        GraphHistogram,
        Count
    };

    // The index the next sheet of the kind opens at.
    static int Get(Kind kind);
    // From the sheet logic's accepting OnOK: the sheet's active page is
    // remembered (nothing when the window is no sheet).
    static void StoreActivePage(Kind kind, GXPlatformWindow* sheet);
    // Back to the first page, for every kind.
    static void Reset();
};
