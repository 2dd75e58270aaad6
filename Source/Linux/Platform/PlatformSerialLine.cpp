/*
 * Rewrites only the parity, size and stop bits in the caller's flags, so other settings survive.
 */
#include "PlatformSerialLine.h"

void PlatformApplyLineCodes(tcflag_t& flags, int parity, int dataBits, int stopBits)
{
    switch (parity)
    {
    case 0:
        flags &= ~static_cast<tcflag_t>(PARENB | PARODD);
        break;
    case 1:
        flags |= PARENB | PARODD;
        break;
    case 2:
        flags = (flags | PARENB) & ~static_cast<tcflag_t>(PARODD);
        break;
    default:
        break;
    }
    static const tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    // CSIZE is a multi-bit field, so the old size is cleared first; code 3 then gives CS8.
    if (dataBits >= 0 && dataBits <= 3)
        flags = (flags & ~static_cast<tcflag_t>(CSIZE)) | kSizes[dataBits];
    if (stopBits == 0)
        flags &= ~static_cast<tcflag_t>(CSTOPB);
    else if (stopBits == 1 || stopBits == 2)
        flags |= CSTOPB;
}
