// The base of the device sources of the Solvanta handhelds (the Solvanta and
// the Solvanta Mini). Only the listing of attached units that the menus ask
// for exists so far.
#pragma once

#include "ZIVASource.h"

#include <string>
#include <vector>

class ZIVASolvantaBaseSource : public ZIVASource
{
public:
    using ZIVASource::ZIVASource;

    const char* GetClassName() const override { return "ZIVASolvantaBaseSource"; }

    // The attached units of the kind (0 Solvanta, 1 Solvanta Mini) that no
    // source uses: their names, or their menu texts; with portTypes also
    // each one's port type. The list is emptied first. Finding attached
    // units comes with the handhelds' library: none so far.
    static void GetUnusedPortsOfType(int kind, bool asMenuTexts, std::vector<std::wstring>* names,
                                     std::vector<int>* portTypes);
};
