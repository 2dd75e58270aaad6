/*
 * Passes the symbol-menu requests on to GDialogs along with the platform window, and gives the
 * focus and hosted-graph mouse hooks bodies that do nothing, so a derived dialog overrides just
 * those it needs.
 */
#include "GXPlatformDlg.h"

#include "GDialogs.h"

void GXPlatformDlg::ShowInsertSymbolMenu(int firstCommandID, int x, int y, int unused)
{
    GDialogs::ShowInsertSymbolMenu(mPlatformDialog, firstCommandID, x, y, unused);
}

void GXPlatformDlg::InsertSymbol(int editID, int symbolIndex)
{
    GDialogs::InsertSymbol(mPlatformDialog, editID, symbolIndex);
}

void GXPlatformDlg::OnControlFocusGained(int) {}

void GXPlatformDlg::OnControlFocusLost(int) {}

bool GXPlatformDlg::HandleHostedPageElementMouseEvent(const GXMouseEvent&, GXMouseResponder*)
{
    return false;
}

void GXPlatformDlg::HandleHostedPageElementMouseEventAfter(const GXMouseEvent&, GXMouseResponder*) {}
