#include "GUIHelperDataIntegral.h"

#include "GFileIO.h"

// The integral, its range and drawing come with the analysis helpers.
GUIHelperDataIntegral::GUIHelperDataIntegral(GStdObject* parent) : GUIHelperData(85, parent) {}

GUIHelperDataIntegral::GUIHelperDataIntegral(int type, GStdObject* parent) : GUIHelperData(type, parent) {}

GUIHelperDataIntegral::~GUIHelperDataIntegral() = default;

void GUIHelperDataIntegral::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageHelperDataIntegral, true);
    GUIHelperData::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageHelperDataIntegral, true);
}

void GUIHelperDataIntegral::UpdateCalculation() {}
