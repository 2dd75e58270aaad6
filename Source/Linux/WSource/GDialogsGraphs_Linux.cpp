// Factories of the graph options dialogs.
#include "GDialogs.h"

// The graph options dialogs come with the dialogs of graphs. Until then each
// closes as it does without user interface: with OK and the record as given.
bool GDialogs::DoGraphCartesianOptionsDlg(SGUIGraphCartesianMultiDlgOptions* options)
{
    if (const auto standIn = GetStandIn(&DoGraphCartesianOptionsDlg))
        return (*standIn)(options);
    return options != nullptr;
}

bool GDialogs::DoXOptionsDlg(SGraphXAxisOptions* options)
{
    if (const auto standIn = GetStandIn(&DoXOptionsDlg))
        return (*standIn)(options);
    return options != nullptr;
}

bool GDialogs::DoYOptionsDlg(SGraphYAxisOptions* options)
{
    if (const auto standIn = GetStandIn(&DoYOptionsDlg))
        return (*standIn)(options);
    return options != nullptr;
}

bool GDialogs::DoDoubleYOptionsDlg(SGraphYAxisOptions* right, SGraphYAxisOptions* left)
{
    if (const auto standIn = GetStandIn(&DoDoubleYOptionsDlg))
        return (*standIn)(right, left);
    return right != nullptr && left != nullptr;
}
