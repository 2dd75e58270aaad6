/*
 * Answers whether tones can play by asking the PlatformTonePlayer instance.
 */
#include "GUIMeter.h"

#include "PlatformTonePlayer.h"

bool GUIMeter::OSCanPlayTones()
{
    return PlatformTonePlayer::Get().CanPlayTones();
}
