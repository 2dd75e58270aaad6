#include "GUIQuickTime.h"

#include <algorithm>

// Files, frames and video analysis come with the movies and pictures.
GUIQuickTime::GUIQuickTime(int type, GStdObject* parent) : GUIObject(type, parent) {}

GUIQuickTime::~GUIQuickTime() = default;

void GUIQuickTime::AddLinkedMeter(int meterID)
{
    if (std::find(mLinkedMeterIDs.begin(), mLinkedMeterIDs.end(), meterID) == mLinkedMeterIDs.end())
        mLinkedMeterIDs.push_back(meterID);
}

void GUIQuickTime::RemoveLinkedMeter(int meterID)
{
    mLinkedMeterIDs.erase(std::remove(mLinkedMeterIDs.begin(), mLinkedMeterIDs.end(), meterID),
                          mLinkedMeterIDs.end());
}
