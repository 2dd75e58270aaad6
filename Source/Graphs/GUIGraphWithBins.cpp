#include "GUIGraphWithBins.h"

#include "GMessenger.h"

GUIGraphWithBins::GUIGraphWithBins(int type, GStdObject* parent) : GUIGraph2D(type, parent) {}

GUIGraphWithBins::~GUIGraphWithBins() = default;

int GUIGraphWithBins::GetDataSetID() const
{
    int dataSetID = 0;
    GMessenger::SendMessageToObject(mDataSourceID, 513, &dataSetID);
    return dataSetID;
}
