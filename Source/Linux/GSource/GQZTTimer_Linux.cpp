/*
 * Timers run through the child view, keyed by mTimerID.
 */
#include "GQZTTimer.h"

#include "CWinChildView.h"

void GQZTTimer::OSStartTimer()
{
    CWinChildView::AddTimer(this, mTimerID);
    // Armed only after the view holds this object.
    CWinChildView::SetTimer(mTimerID, mInterval);
}

void GQZTTimer::OSStopTimer()
{
    CWinChildView::RemoveTimer(mTimerID);
}
