#include "GUIHelperDataCurveFit.h"

#include "GFileIO.h"

// Its function model, fit and drawing come with curve fitting.
GUIHelperDataCurveFit::GUIHelperDataCurveFit(GStdObject* parent) : GUIHelperData(89, parent) {}

GUIHelperDataCurveFit::~GUIHelperDataCurveFit() = default;

void GUIHelperDataCurveFit::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageHelperDataCurveFit, true);
    GUIHelperData::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageHelperDataCurveFit, true);
}
