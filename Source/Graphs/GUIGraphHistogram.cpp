#include "GUIGraphHistogram.h"

#include "GFileIO.h"
#include "GHistogramSource.h"
#include "GTextUtils.h"
#include "SDisplayString.h"

GUIGraphHistogram::GUIGraphHistogram(GStdObject* parent) : GUIGraphWithBins(71, parent)
{
    SetBroadcastCount(GetBroadcastCount() + 1);
}

GUIGraphHistogram::~GUIGraphHistogram()
{
    DeactivateLocalEditIfActive(true);
}

void GUIGraphHistogram::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageGraphHistogram, true);
    GUIGraphWithBins::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageGraphHistogram, true);
}

bool GUIGraphHistogram::ProcessTag(GFileIO& reader, int tag)
{
    return GUIGraphWithBins::ProcessTag(reader, tag);
}

int GUIGraphHistogram::Message(int message, void* data)
{
    return GUIGraphWithBins::Message(message, data);
}

void GUIGraphHistogram::DebugTrace()
{
    GUIGraphWithBins::DebugTrace();
}

void GUIGraphHistogram::CopyFromMostRecentlyCreated(GUIObject*) {}

std::wstring GUIGraphHistogram::GetContextualMenuKey() const
{
    return GTextUtils::GetStringByKey(L"ZUZI_RMB_GRAPH_HISTOGRAM");
}

double GUIGraphHistogram::GetDefaultBarWidth() const
{
    return GetBinSize();
}

std::wstring GUIGraphHistogram::MakeNewBinGraphName()
{
    return FirstFreeName(GTextUtils::GetStringByKey(L"ZUZI_HISTOGRAM_TITLE"));
}

GBulkSource* GUIGraphHistogram::CreateBinDataSource()
{
    return new GHistogramSource(this);
}

SGUIGraphHistogramMultiDlgOptions GUIGraphHistogram::GetDefaultSGUIGraphHistogramMultiDlgOptions()
{
    return {};
}

SGUIGraphHistogramMultiDlgOptions GUIGraphHistogram::GetSGUIGraphHistogramMultiDlgOptions()
{
    return {};
}

void GUIGraphHistogram::SetSGUIGraphHistogramMultiDlgOptions(const SGUIGraphHistogramMultiDlgOptions&, bool) {}

int GUIGraphHistogram::ValidateSGUIGraphHistogramMultiDlgOptions(const SGUIGraphHistogramMultiDlgOptions&)
{
    return 9;
}

std::vector<SDisplayString> GUIGraphHistogram::GetXAxisDisplayStrings(GXDrawingContext* context, double width,
                                                                      const GFontSpec& font)
{
    return GUIGraphWithBins::GetXAxisDisplayStrings(context, width, font);
}

std::vector<SDisplayString> GUIGraphHistogram::GetYAxisDisplayStrings(GXDrawingContext* context, double height,
                                                                      const GFontSpec& font)
{
    return GUIGraphWithBins::GetYAxisDisplayStrings(context, height, font);
}
