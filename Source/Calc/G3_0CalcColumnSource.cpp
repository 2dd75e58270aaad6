#include "G3_0CalcColumnSource.h"

#include "GApplicationBrain.h"
#include "GBulkSource.h"
#include "GCalcColumnOrder.h"
#include "GCalcColumnSource.h"
#include "GColumn.h"
#include "GFFTSource.h"
#include "GFileIO.h"
#include "GHistogramSource.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GUIGraphWithBins.h"
#include "GUtils.h"
#include "SPendingMessage.h"

#include <list>
#include <sstream>
#include <utility>

namespace
{
// The source server, object 13; null without a brain or when that object
// is something else.
GSourceServer* FindSourceServer()
{
    if (!GetAppBrain())
        return nullptr;
    return dynamic_cast<GSourceServer*>(GStdObject::GetObjectPtrFromID(13));
}

// The new source takes the old one's listeners in place of its own.
void CopyBroadcastTargets(const GStdObject& from, GStdObject& to)
{
    for (int id : to.GetBroadcastToList())
        to.RemoveBroadcastTarget(id);
    for (int id : from.GetBroadcastToList())
        to.AddBroadcastTarget(id);
}

GColumn* ColumnFromID(int id)
{
    return dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
}
} // namespace

// A calculated-column source's type, whose IDs come from the common counter
// like any object's of a type from 16 on.
G3_0CalcColumnSource::G3_0CalcColumnSource() : GStdObject(26, nullptr) {}

G3_0CalcColumnSource::~G3_0CalcColumnSource() = default;

bool G3_0CalcColumnSource::ProcessTag(GFileIO& reader, int tag)
{
    switch (tag)
    {
    case GFileIO::kTagFilterPipeFitterType:
        mFitterType = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag));
        return true;
    case GFileIO::kTagDataPipe:
    {
        // Line 1 names the pipe; line 2 lists the inputs and line 3 the
        // outputs, each as a count and the IDs.
        std::wistringstream lines(GTextUtils::OSConvertLineEndings(reader.GetTagContent(tag)));
        std::wstring line;
        SDataPipe pipe;
        if (GTextUtils::OSGetLine(lines, line) && GTextUtils::OSGetLine(lines, line))
        {
            pipe.inputIDs = GUtils::ConvertStringToIntVector(line);
            if (GTextUtils::OSGetLine(lines, line))
                pipe.outputIDs = GUtils::ConvertStringToIntVector(line);
        }
        mDataPipes.push_back(std::move(pipe));
        return true;
    }
    case GFileIO::kTagCalcExpression:
        mExpression = reader.GetTagContent(tag);
        return true;
    case GFileIO::kTagFilterOutputDataSetID:
        mOutputDataSetID = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag));
        return true;
    default:
        return GStdObject::ProcessTag(reader, tag);
    }
}

void G3_0CalcColumnSource::CreateNewObjects()
{
    if (!FindSourceServer())
        return;
    switch (mFitterType)
    {
    case 1:
        CreateCalcColumnSources();
        break;
    case 2:
    case 3:
        CreateBulkSource();
        break;
    default:
        // A damaged or unknown block: the rest of the document still opens.
        GUtils::Trace(L"CalcColumnSource block of fitter type " + GTextUtils::ConvertIntToString(mFitterType) +
                          L" left out",
                      __FILE__, "G3_0CalcColumnSource::CreateNewObjects", __LINE__);
        break;
    }
}

void G3_0CalcColumnSource::CreateCalcColumnSources()
{
    GSourceServer* server = FindSourceServer();
    for (const SDataPipe& pipe : mDataPipes)
    {
        // The equation decides the inputs; the pipe only names the output.
        if (pipe.outputIDs.empty())
            continue;
        auto* source = new GCalcColumnSource(this);
        source->SetEquation(mExpression);
        source->SetOutputColumnID(pipe.outputIDs.front());
        CopyBroadcastTargets(*this, *source);
        if (GColumn* output = ColumnFromID(pipe.outputIDs.front()))
            output->SetDataSourceID(source->GetID());
        for (int id : GCalcColumnSource::GetColumnIDsForDataSet(source->GetEquation(), source->GetOutputDataSetID()))
            if (GColumn* input = ColumnFromID(id))
                input->AddBroadcastTarget(source->GetID());
        server->AddSource(source);
        GCalcColumnOrder::ComputeAfterReading(source->GetID(), Msg::kGenerateData,
                                              "G3_0CalcColumnSource::CreateNewObjects", __FILE__, __LINE__);
    }
}

void G3_0CalcColumnSource::CreateBulkSource()
{
    if (mDataPipes.empty())
        return;
    GSourceServer* server = FindSourceServer();
    const SDataPipe& pipe = mDataPipes.front();
    GBulkSource* source = mFitterType == 2 ? static_cast<GBulkSource*>(new GFFTSource(this))
                                           : static_cast<GBulkSource*>(new GHistogramSource(this));
    CopyBroadcastTargets(*this, *source);
    for (int id : pipe.inputIDs)
        if (GColumn* input = ColumnFromID(id))
            input->AddBroadcastTarget(source->GetID());
    for (int id : pipe.outputIDs)
        if (GColumn* output = ColumnFromID(id))
        {
            output->SetDataSourceID(source->GetID());
            output->SetUserEditable(false);
        }
    source->SetInputAndOutputIDs(pipe.inputIDs, pipe.outputIDs);
    source->SetOutputDataSetID(mOutputDataSetID);
    server->AddSource(source);

    // The graph still knows the source by the block's ID until the
    // renumbering below reaches it, so it is found by that ID.
    int graphID = source->GetGraphID();
    for (int id : GetBroadcastToVector())
        if (auto* graph = dynamic_cast<GUIGraphWithBins*>(GetObjectPtrFromID(id));
            graphID == 0 && graph && graph->GetDataSourceID() == GetID())
            graphID = id;
    SPendingMessage renumber;
    renumber.target = graphID;
    renumber.message = Msg::kObjectRenumbered;
    renumber.data = new IDPair(GetID(), source->GetID());
    renumber.ownsData = true;
    GMessenger::PostAsyncMessage(std::move(renumber), "G3_0CalcColumnSource::CreateNewObjects", __FILE__, __LINE__);
    GMessenger::PostMessageToObject(source->GetID(), Msg::kGenerateData,
                                    "G3_0CalcColumnSource::CreateNewObjects", __FILE__, __LINE__);
    GMessenger::PostMessageToObject(graphID, Msg::kRecalculateHelpers,
                                    "G3_0CalcColumnSource::CreateNewObjects", __FILE__, __LINE__);
}
