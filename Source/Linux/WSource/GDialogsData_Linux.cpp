// Factories of the dialogs of the data commands.
#include "GDialogs.h"

#include "SSortDataSetOptions.h"

// The sort dialog comes with the window layer's dialog templates; until then
// the command ends as if it was cancelled.
bool GDialogs::DoSortDataSetDlg(SSortDataSetOptions&)
{
    return false;
}
