// GDataWorld: editing columns and data sets, and the New Data Set command.
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GMessenger.h"

// Until the command exists a new data set takes the default name.
GDataSet* GDataWorld::NewDataSet()
{
    return CreateDataSet(std::wstring());
}

void GDataWorld::EditColumn(const int*) {}

void GDataWorld::EditColumns(const std::vector<int>*) {}

void GDataWorld::EditDataSet(const int*) {}

void GDataWorld::NotifyDataSetChanged(int dataSetID)
{
    GMessenger::SendMessage(102, &dataSetID);
    GMessenger::SendMessage(261, nullptr);
    GMessenger::SendMessage(573, nullptr);
    GMessenger::SendMessage(174, nullptr);
}
