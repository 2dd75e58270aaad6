#include "GUIHelperDataStatistics.h"

#include "GFileIO.h"

// The statistics, their range and precision come with the analysis helpers.
GUIHelperDataStatistics::GUIHelperDataStatistics(GStdObject* parent) : GUIHelperData(88, parent) {}

GUIHelperDataStatistics::~GUIHelperDataStatistics() = default;

void GUIHelperDataStatistics::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageHelperDataStatistics, true);
    GUIHelperData::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageHelperDataStatistics, true);
}

void GUIHelperDataStatistics::UpdateCalculation() {}
