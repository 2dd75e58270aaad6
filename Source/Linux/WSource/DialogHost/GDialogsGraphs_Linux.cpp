// Factories of the graph options dialogs.
#include "GDialogs.h"

#include "CWinDoubleYOptionsDlg.h"
#include "CWinGraphCartesianOptionsMultiDlg.h"
#include "CWinGraphFFTOptionsDlg.h"
#include "CWinGraphHistogramOptionsMultiDlg.h"
#include "CWinXOptionsDlg.h"
#include "CWinYOptionsDlg.h"
#include "GDialogsRun_Linux.h"

bool GDialogs::DoGraphCartesianOptionsDlg(SGUIGraphCartesianMultiDlgOptions* options)
{
    if (const auto standIn = GetStandIn(&DoGraphCartesianOptionsDlg))
        return (*standIn)(options);
    // The null test comes first, so no dialog is built for a null record; the result is then plain
    // false.
    return options && Detail::RunModalDialog<CWinGraphCartesianOptionsMultiDlg>(options);
}

bool GDialogs::DoXOptionsDlg(SGUIGraphCartesianMultiDlgOptions* options)
{
    if (const auto standIn = GetStandIn(&DoXOptionsDlg))
        return (*standIn)(options);
    return options && Detail::RunModalDialog<CWinXOptionsDlg>(options);
}

bool GDialogs::DoYOptionsDlg(SGUIGraphCartesianMultiDlgOptions* options)
{
    if (const auto standIn = GetStandIn(&DoYOptionsDlg))
        return (*standIn)(options);
    return options && Detail::RunModalDialog<CWinYOptionsDlg>(options);
}

bool GDialogs::DoDoubleYOptionsDlg(SGUIGraphCartesianMultiDlgOptions* options)
{
    if (const auto standIn = GetStandIn(&DoDoubleYOptionsDlg))
        return (*standIn)(options);
    return options && Detail::RunModalDialog<CWinDoubleYOptionsDlg>(options);
}

bool GDialogs::DoGraphFFTOptionsDlg(SGUIGraphFFTOptions* options)
{
    if (const auto standIn = GetStandIn(&DoGraphFFTOptionsDlg))
        return (*standIn)(options);
    return options && Detail::RunModalDialog<CWinGraphFFTOptionsDlg>(options);
}

bool GDialogs::DoGraphHistogramOptionsDlg(SGUIGraphHistogramMultiDlgOptions* options)
{
    if (const auto standIn = GetStandIn(&DoGraphHistogramOptionsDlg))
        return (*standIn)(options);
    return options && Detail::RunModalDialog<CWinGraphHistogramOptionsMultiDlg>(options);
}
