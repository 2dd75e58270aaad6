#include "GUIHelperLegend.h"

#include "GFileIO.h"

// Its entries and layout come with the analysis helpers.
GUIHelperLegend::GUIHelperLegend(GStdObject* parent) : GUIHelper(90, parent) {}

GUIHelperLegend::~GUIHelperLegend() = default;

void GUIHelperLegend::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageHelperLegend, true);
    GUIHelper::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageHelperLegend, true);
}
