#include "GUIHelperDataCurveFit.h"

#include "GFileIO.h"
#include "GFunctionModel.h"
#include "GTextUtils.h"

// Its function model, fit and drawing come with curve fitting.
GUIHelperDataCurveFit::GUIHelperDataCurveFit(GStdObject* parent) : GUIHelperData(89, parent) {}

GUIHelperDataCurveFit::~GUIHelperDataCurveFit() = default;

void GUIHelperDataCurveFit::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageHelperDataCurveFit, true);
    GUIHelperData::WriteToXDUDStream(stream);
    if (mFunctionModelID != 0)
    {
        GFileIO::WriteStartTag(stream, GFileIO::kTagCurveFitFunctionID, false);
        stream << mFunctionModelID;
        GFileIO::WriteEndTag(stream, GFileIO::kTagCurveFitFunctionID, false);
    }
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageHelperDataCurveFit, true);
}

bool GUIHelperDataCurveFit::ProcessTag(GFileIO& reader, int tag)
{
    if (tag != GFileIO::kTagCurveFitFunctionID)
        return GUIHelperData::ProcessTag(reader, tag);
    const int id = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag));
    mFunctionModelID = id > 0 ? id : 0;
    return true;
}

GFunctionModel* GUIHelperDataCurveFit::GetFunctionModel() const
{
    return mFunctionModelID != 0 ? dynamic_cast<GFunctionModel*>(GetObjectPtrFromID(mFunctionModelID))
                                 : nullptr;
}

void GUIHelperDataCurveFit::RemapReferencedID(int oldID, int newID)
{
    GUIHelperData::RemapReferencedID(oldID, newID);
    if (mFunctionModelID == oldID)
        mFunctionModelID = newID;
}

void GUIHelperDataCurveFit::UpdateCalculation() {}
