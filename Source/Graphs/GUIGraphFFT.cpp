#include "GUIGraphFFT.h"

#include "GFFTSource.h"
#include "GFileIO.h"
#include "GTextUtils.h"
#include "SDisplayString.h"

GUIGraphFFT::GUIGraphFFT(GStdObject* parent) : GUIGraphWithBins(72, parent)
{
    SetBroadcastCount(GetBroadcastCount() + 1);
}

GUIGraphFFT::~GUIGraphFFT()
{
    DeactivateLocalEditIfActive(true);
}

void GUIGraphFFT::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageGraphFFT, true);
    GUIGraphWithBins::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageGraphFFT, true);
}

bool GUIGraphFFT::ProcessTag(GFileIO& reader, int tag)
{
    return GUIGraphWithBins::ProcessTag(reader, tag);
}

int GUIGraphFFT::Message(int message, void* data)
{
    return GUIGraphWithBins::Message(message, data);
}

void GUIGraphFFT::DebugTrace()
{
    GUIGraphWithBins::DebugTrace();
}

void GUIGraphFFT::Copy(GStdObject* other)
{
    GUIGraphWithBins::Copy(other);
}

std::wstring GUIGraphFFT::GetContextualMenuKey() const
{
    return GTextUtils::GetStringByKey(L"ZUZI_RMB_GRAPH_FFT");
}

std::wstring GUIGraphFFT::GetXAxisLabelText() const
{
    return mXLabel;
}

std::wstring GUIGraphFFT::GetYAxisLabelText() const
{
    return mYLabel;
}

double GUIGraphFFT::GetBinSize() const
{
    return 1.0;
}

double GUIGraphFFT::GetBinDivide() const
{
    return 0.0;
}

void GUIGraphFFT::SyncOutputColumnColours(int) {}

std::vector<int> GUIGraphFFT::PreProcessDropppedColumns(const std::vector<int>&)
{
    return {};
}

void GUIGraphFFT::AddDataObjects(const std::vector<int>&) {}

std::wstring GUIGraphFFT::MakeNewBinGraphName()
{
    return FirstFreeName(GTextUtils::GetStringByKey(L"ZUZI_FFT"));
}

GBulkSource* GUIGraphFFT::CreateBinDataSource()
{
    return new GFFTSource(this);
}

void GUIGraphFFT::AddDefaultColumns() {}

SGUIGraphFFTOptions GUIGraphFFT::GetDefaultSGUIGraphFFTOptions()
{
    return {};
}

SGUIGraphFFTOptions GUIGraphFFT::GetSGUIGraphFFTOptions()
{
    return {};
}

void GUIGraphFFT::SetSGUIGraphFFTOptions(const SGUIGraphFFTOptions&) {}

void GUIGraphFFT::ChangeColumnInputs(const std::wstring& name, const std::vector<int>&)
{
    mFFTBaseColumnName = name;
}

std::vector<int> GUIGraphFFT::GetAnalysedColumnIDs() const
{
    return {};
}

std::vector<SDisplayString> GUIGraphFFT::GetXAxisDisplayStrings(GXDrawingContext* context, double width,
                                                                const GFontSpec& font)
{
    return GUIGraphWithBins::GetXAxisDisplayStrings(context, width, font);
}

std::vector<SDisplayString> GUIGraphFFT::GetYAxisDisplayStrings(GXDrawingContext* context, double height,
                                                                const GFontSpec& font)
{
    return GUIGraphWithBins::GetYAxisDisplayStrings(context, height, font);
}
