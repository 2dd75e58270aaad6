// Receives a timer's message on behalf of a portable dialog or panel and
// turns it into a call of the owner's timer operation.
#pragma once

#include "GStdObject.h"

class GXPlatformDlg;

class GQZTTimerMessageObj : public GStdObject
{
public:
    explicit GQZTTimerMessageObj(GXPlatformDlg* owner, int type = 96);

    const char* GetClassName() const override { return "GQZTTimerMessageObj"; }
    // Whatever the message: the owner's timer operation; answers 0.
    int Message(int message, void* data) override;

private:
    GXPlatformDlg* mOwner;
};
