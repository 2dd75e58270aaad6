#include "GFunctionModel.h"

#include "GFileIO.h"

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

bool GFunctionModel::CalculateValueAndDerivatives(double, const double*, double*, double*, int)
{
    return true;
}

void GFunctionModel::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagFunctionModel, true);
    GQZTData::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagFunctionModel, true);
}
