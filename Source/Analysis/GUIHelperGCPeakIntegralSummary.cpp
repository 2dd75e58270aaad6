#include "GUIHelperGCPeakIntegralSummary.h"

#include "GFileIO.h"

// Its list of peaks and its table come with the analysis helpers.
GUIHelperGCPeakIntegralSummary::GUIHelperGCPeakIntegralSummary(GStdObject* parent) : GUIHelper(92, parent) {}

GUIHelperGCPeakIntegralSummary::~GUIHelperGCPeakIntegralSummary() = default;

void GUIHelperGCPeakIntegralSummary::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageHelperGCPeakIntegralSummary, true);
    GUIHelper::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageHelperGCPeakIntegralSummary, true);
}
