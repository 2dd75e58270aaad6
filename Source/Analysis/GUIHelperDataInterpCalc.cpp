#include "GUIHelperDataInterpCalc.h"

#include "GFileIO.h"
#include "GUIHelperDataCurveFit.h"

// Its calculation and options come with the analysis helpers.
GUIHelperDataInterpCalc::GUIHelperDataInterpCalc(GStdObject* parent) : GUIHelperData(87, parent) {}

GUIHelperDataInterpCalc::~GUIHelperDataInterpCalc() = default;

void GUIHelperDataInterpCalc::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageHelperDataInterpCalc, true);
    GUIHelperData::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageHelperDataInterpCalc, true);
}

void GUIHelperDataInterpCalc::UpdateCalculation() {}

void GUIHelperDataInterpCalc::SetCurveFitHelperID(int id)
{
    mCurveFitHelperID = id;
    if (auto* fit = dynamic_cast<GUIHelperDataCurveFit*>(GetObjectPtrFromID(id)))
        fit->AddBroadcastTarget(GetID());
}
