// ZIVASolvantaSource: this computer's time zone for the unit's clock, from
// the C library's zone state, re-read from the environment.
#include "ZIVASolvantaSource.h"

#include <ctime>

void ZIVASolvantaSource::OSGetClockZone(SClockZone* zone)
{
    if (!zone)
        return;
    tzset();
    zone->westSeconds = timezone;
    zone->daylight = daylight != 0;
    zone->standardName = tzname[0] ? tzname[0] : "";
    zone->daylightName = tzname[1] ? tzname[1] : "";
}
