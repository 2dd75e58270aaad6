// GColumn: row queries and error values.
#include "GColumn.h"

#include "GUtils.h"

bool GColumn::ParsesFormattedText() const
{
    return mGeoRole == 1 || mGeoRole == 2 || (IsTimeOfDay() && mStartTime > 0);
}

// Error bars have no size yet.
double GColumn::GetCalculatedErrorValue(std::uint32_t, GColumn*)
{
    return 0.0;
}

bool GColumn::BroadcastToDuplicateObjects(int oldID)
{
    GStdObject* object = GetObjectPtrFromID(oldID);
    if (!GUtils::Assert(object != nullptr, __FILE__, "GColumn::BroadcastToDuplicateObjects", __LINE__))
        return false;
    return object->GetType() != 71 && object->GetType() != 72;
}
