/*
 * Relays a timer's message to the owner's OnTimer; a null owner drops it.
 */
#include "GQZTTimerMessageObj.h"

#include "GXPlatformDlg.h"

GQZTTimerMessageObj::GQZTTimerMessageObj(GXPlatformDlg* owner, int type)
    : GStdObject(type, nullptr), mOwner(owner)
{
}

int GQZTTimerMessageObj::Message(int, void*)
{
    if (mOwner)
        mOwner->OnTimer();
    return 0;
}
