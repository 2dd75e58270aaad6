#include "GFunctionModel.h"

GFunctionModel::GFunctionModel(GStdObject* parent) : GQZTData(67, parent)
{
    ++mBroadcastCount; // broadcasts from now on
}

GFunctionModel::~GFunctionModel() = default;

// Models have no equations yet: the short name is the data object's own.
std::wstring GFunctionModel::GetShortName() const
{
    return GQZTData::GetShortName();
}
