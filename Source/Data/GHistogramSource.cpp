/*
 * Turns each input column into a column of bin centres and a column of counts, using the bin
 * settings of the graph this source belongs to. NewInputs creates the two outputs and listens to
 * the input; FilterData recomputes them when the input changes and then has the graph redraw. The
 * output list is twice as long as the input list, input i owning outputs 2i and 2i + 1. Methods
 * that index by this rule check it beforehand, and reading from a file cuts the lists until it
 * holds.
 */
#include "GHistogramSource.h"

#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFileIO.h"
#include "GMathEngine.h"
#include "GMessageIds.h"
#include "GTextUtils.h"
#include "GUIGraphHistogram.h"
#include "GUtils.h"

#include <algorithm>
#include <limits>
#include <string>

namespace
{
const int kDataWorldID = 6;

// Null when the ID has no object or the object is not a column. IDs are looked up at each use
// because a column can be deleted between two calls.
GColumn* LiveColumn(int id)
{
    return dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
}

// The column's rows become the values, announced as a change of its data.
void Refill(GColumn& column, const std::vector<double>& values)
{
    // Clearing first keeps rows of a longer earlier result from remaining below the new ones;
    // listeners are told only once the new values are in.
    column.ClearData(true);
    column.SetValues(0, values);
    column.Broadcast(Msg::kColumnChanged, &column);
}
} // namespace

GHistogramSource::GHistogramSource(GStdObject* parent) : GBulkSource(27, parent)
{
    // With the bulk part's raise the count stands at 2: the source itself
    // never broadcasts; its output columns announce its results.
    ++mBroadcastCount;
}

GHistogramSource::~GHistogramSource() = default;

// Null when the graph is gone or is of another kind, which both bin getters turn into NaN.
GUIGraphHistogram* GHistogramSource::GetHistogramGraph() const
{
    return dynamic_cast<GUIGraphHistogram*>(GetObjectPtrFromID(GetGraphID()));
}

double GHistogramSource::GetBinSize() const
{
    GUIGraphHistogram* graph = GetHistogramGraph();
    return graph ? graph->GetBinSize() : std::numeric_limits<double>::quiet_NaN();
}

double GHistogramSource::GetBinDivide() const
{
    GUIGraphHistogram* graph = GetHistogramGraph();
    return graph ? graph->GetBinDivide() : std::numeric_limits<double>::quiet_NaN();
}

// Three inputs need six outputs, for example. The calling method's name is passed through to the
// assertion.
bool GHistogramSource::ListsPairUp(const char* function) const
{
    return GUtils::Assert(mOutputIDs.size() == 2 * mInputIDs.size(), __FILE__, function, __LINE__);
}

void GHistogramSource::FilterData(GColumn* changedColumn)
{
    if (!ListsPairUp("GHistogramSource::FilterData"))
        return;
    // Both settings are read once before the loop, so all inputs of one pass are binned alike.
    const double size = GetBinSize();
    const double divide = GetBinDivide();
    for (std::size_t i = 0; i < mInputIDs.size(); ++i)
    {
        // A null column recomputes every input; otherwise only the one with the same ID is done.
        if (changedColumn && changedColumn->GetID() != mInputIDs[i])
            continue;
        GColumn* input = LiveColumn(mInputIDs[i]);
        GColumn* binColumn = LiveColumn(mOutputIDs[2 * i]);
        GColumn* countColumn = LiveColumn(mOutputIDs[2 * i + 1]);
        // An input with a missing column is skipped without disturbing the others, whose positions
        // do not depend on it.
        if (!input || !binColumn || !countColumn)
            continue;
        // Only valid values are counted, so gaps in the input fall into no bin. Row r of both
        // outputs describes the same bin.
        const auto [centres, counts] = GMathEngine::histogram(size, divide, input->GetValidValues());
        Refill(*binColumn, centres);
        Refill(*countColumn, counts);
    }
    // One rescale and redraw serves the whole pass.
    if (auto* graph = dynamic_cast<GUIGraphWithBins*>(GetObjectPtrFromID(GetGraphID())))
    {
        graph->DoAutoscale(5, nullptr);
        graph->InvalidateAndRedraw();
    }
}

// What is kept is collected in new lists and put in place at the end. With inputs 7, 8, 9,
// deleting 8 removes outputs 2 and 3, and input 9 moves to position 1 with its outputs at 2 and 3.
void GHistogramSource::DependentObjectDeleted(int id)
{
    if (!ListsPairUp("GHistogramSource::DependentObjectDeleted"))
        return;
    std::vector<int> inputs;
    std::vector<int> outputs;
    // Copies: deleting outputs reaches other objects before the lists change.
    const std::vector<int> oldInputs = mInputIDs;
    const std::vector<int> oldOutputs = mOutputIDs;
    for (std::size_t i = 0; i < oldInputs.size(); ++i)
    {
        if (oldInputs[i] == id)
        {
            DeleteOutputColumns(oldOutputs[2 * i], oldOutputs[2 * i + 1]);
            continue;
        }
        inputs.push_back(oldInputs[i]);
        outputs.insert(outputs.end(), {oldOutputs[2 * i], oldOutputs[2 * i + 1]});
    }
    mInputIDs = std::move(inputs);
    mOutputIDs = std::move(outputs);
}

// Accepted inputs and created outputs are handed back through the caller's lists; the source's own
// lists are only read here, to recognise inputs already present. Two output IDs are added for each
// accepted input.
void GHistogramSource::NewInputs(const std::vector<int>& newInputIDs, GDataSet* outputDataSet,
                                 std::vector<int>& acceptedInputIDs, std::vector<int>& createdOutputIDs)
{
    if (!outputDataSet)
        return;
    auto contains = [](const std::vector<int>& ids, int id)
    { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    for (int id : newInputIDs)
    {
        // One column given twice makes one pair.
        if (contains(mInputIDs, id) || contains(acceptedInputIDs, id))
            continue;
        GColumn* input = LiveColumn(id);
        // An input without its columns would have no outputs, and the lists
        // must pair up.
        if (!input)
            continue;
        // Makes this source a listener of the input, so that a change of its data can lead to a
        // recomputation.
        input->AddBroadcastTarget(GetID());
        const std::wstring units = input->GetUnits();
        // Both start as null, so a column that could not be created is recognised after the loop.
        GColumn* outputs[2] = {};
        const wchar_t* const suffixes[2] = {L"ZUZI_BIN", L"ZUZI_HIST"};
        // The bin column comes first and the count column second, the order in which FilterData
        // reads them back.
        for (int k = 0; k < 2; ++k)
        {
            const std::wstring suffix = GTextUtils::GetStringByKey(suffixes[k]);
            GColumn* output = outputDataSet->CreateColumn(input->GetName() + L" - " + suffix);
            if (!output)
                continue;
            output->SetShortName(input->GetShortName() + L"-" + suffix);
            output->SetUnits(units);
            output->SetLocked(true);
            output->SetUserEditable(false);
            output->SetDataSourceID(GetID());
            outputs[k] = output;
        }
        if (!outputs[0] || !outputs[1])
            continue;
        // IDs are handed out only when both columns exist, so the created list grows by two or not
        // at all and matches the accepted list.
        for (GColumn* output : outputs)
        {
            createdOutputIDs.push_back(output->GetID());
            AddBroadcastTarget(output->GetID());
        }
        acceptedInputIDs.push_back(id);
    }
}

GDataSet* GHistogramSource::MakeOutputDataSet()
{
    // Without the data world, found by its fixed ID, the result is null.
    auto* world = dynamic_cast<GDataWorld*>(GetObjectPtrFromID(kDataWorldID));
    if (!world)
        return nullptr;
    GDataSet* dataSet = world->CreateDataSet(GTextUtils::GetStringByKey(L"ZUZI_HISTOGRAM_TITLE"));
    dataSet->SetHistogram(true);
    dataSet->SetSourceName(GTextUtils::GetStringByKey(L"ZUZI_HISTOGRAM_SOURCE"));
    return dataSet;
}

// The result follows the order of the given IDs, not that of the source's list, and IDs that are
// not inputs add nothing. If the lists do not match in length, the result is empty.
std::vector<int> GHistogramSource::GetOutputIDsForInputs(const std::vector<int>& inputIDs)
{
    std::vector<int> outputs;
    if (mOutputIDs.size() != 2 * mInputIDs.size())
        return outputs;
    for (int id : inputIDs)
        for (std::size_t j = 0; j < mInputIDs.size(); ++j)
            if (mInputIDs[j] == id)
                outputs.insert(outputs.end(), {mOutputIDs[2 * j], mOutputIDs[2 * j + 1]});
    return outputs;
}

// The data pointer is read as a vector of column IDs for this one message, so a sender must pass
// exactly that type.
int GHistogramSource::Message(int message, void* data)
{
    if (message == Msg::kAddBulkInputs)
    {
        AddDataObjectInputs(static_cast<const std::vector<int>*>(data));
        return 0;
    }
    return GBulkSource::Message(message, data);
}

void GHistogramSource::DebugTrace()
{
    GBulkSource::DebugTrace();
}

void GHistogramSource::WriteToXDUDStream(std::wostream& stream)
{
    // With writing off, not even the empty tags are written.
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagHistogramSource, true);
    GBulkSource::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagHistogramSource, true);
}

bool GHistogramSource::ProcessTag(GFileIO& reader, int tag)
{
    return GBulkSource::ProcessTag(reader, tag);
}

void GHistogramSource::ReadFromFile(GFileIO& reader)
{
    // The bulk part fills the lists, so the cut has to follow it.
    GBulkSource::ReadFromFile(reader);
    KeepPairedLists();
}

// An input needs two outputs to be kept: with 3 inputs and 5 outputs, the smaller of 3 and 2 is 2,
// leaving 2 inputs and 4 outputs. The surplus is taken from the end.
void GHistogramSource::KeepPairedLists()
{
    // Only the inputs that have both their outputs.
    const std::size_t inputs = std::min(mInputIDs.size(), mOutputIDs.size() / 2);
    if (mInputIDs.size() == inputs && mOutputIDs.size() == 2 * inputs)
        return;
    GUtils::Trace(L"HistogramSource: " + std::to_wstring(mInputIDs.size()) + L" inputs and " +
                      std::to_wstring(mOutputIDs.size()) + L" outputs do not pair up; keeping " +
                      std::to_wstring(inputs) + L" inputs\n",
                  __FILE__, "GHistogramSource::KeepPairedLists", __LINE__);
    mInputIDs.resize(inputs);
    mOutputIDs.resize(2 * inputs);
}
