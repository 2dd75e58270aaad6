/*
 * Turns pairs of x and y columns into frequency and amplitude columns and keeps them in step with
 * their inputs. NewInputs registers this source as a listener of each accepted input and creates
 * its two outputs; FilterData later refills those outputs through the maths engine and then has
 * the graph redraw. Inputs and outputs are held as two flat ID lists in which positions p and p +
 * 1 belong together, so both lists must stay even and equally long. The methods that depend on
 * this check it first, and reading from a file restores it by cutting.
 */
#include "GFFTSource.h"

#include "GCellVector.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFileIO.h"
#include "GMathEngine.h"
#include "GMessageIds.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUIGraphFFT.h"
#include "GUtils.h"

#include <algorithm>
#include <string>

namespace
{
const int kDataWorldID = 6;

// Columns are held by ID, not by pointer, so each use looks them up anew. The result is null when
// the ID has no object or names something other than a column, and callers test for that.
GColumn* LiveColumn(int id)
{
    return dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
}

// The x and y of the rows from first to last (-1: to the end) where both
// are valid numbers, in row order: a gap in one column drops that row from
// both, so that every y stays with its x.
void ValidPairs(const GColumn& xColumn, const GColumn& yColumn, std::int32_t first, std::int32_t last,
                std::vector<double>& x, std::vector<double>& y)
{
    const GCellVector& xCells = xColumn.GetCellStore();
    const GCellVector& yCells = yColumn.GetCellStore();
    // Columns may differ in length; rows beyond the shorter one have no partner and are left out.
    std::size_t end = std::min(xCells.Size(), yCells.Size());
    // The last row is included, hence the added one: first 2 and last 5 take rows 2, 3, 4 and 5,
    // with end at 6. A last row beyond the data is held to the shorter column's size.
    if (last >= 0)
        end = std::min(end, static_cast<std::size_t>(last) + 1);
    const auto begin = static_cast<std::size_t>(std::max(first, 0));
    for (std::size_t row = begin; row < end; ++row)
        if (xCells.IsValidNumber(row) && yCells.IsValidNumber(row))
        {
            x.push_back(xCells.GetValue(row));
            y.push_back(yCells.GetValue(row));
        }
}

// The column's rows become the values, announced as a change of its data.
void Refill(GColumn& column, const std::vector<double>& values)
{
    // The old rows go first because the new result may be shorter, and the broadcast comes last so
    // that listeners find the new values in place.
    column.ClearData(true);
    column.SetValues(0, values);
    column.Broadcast(Msg::kColumnChanged, &column);
}
} // namespace

GFFTSource::GFFTSource(GStdObject* parent) : GBulkSource(28, parent)
{
    // With the bulk part's raise the count stands at 2: the source itself
    // never broadcasts; its output columns announce its results.
    ++mBroadcastCount;
}

GFFTSource::~GFFTSource() = default;

// Two pairs mean four input IDs and four output IDs, which lets one index p address the x, y,
// frequency and amplitude columns alike. The caller passes its own name so that the assertion
// reports the method concerned.
bool GFFTSource::ListsPairUp(const char* function) const
{
    return GUtils::Assert(mInputIDs.size() % 2 == 0 && mInputIDs.size() == mOutputIDs.size(), __FILE__,
                          function, __LINE__);
}

void GFFTSource::FilterData(GColumn* changedColumn)
{
    if (!ListsPairUp("GFFTSource::FilterData"))
        return;
    // The graph is looked up in two roles: as a graph with bins for the redraw at the end, and as
    // an FFT graph for region, filter and window. Without the second, whole columns are used and
    // no flag is set.
    auto* graph = dynamic_cast<GUIGraphWithBins*>(GetObjectPtrFromID(GetGraphID()));
    const auto* fftGraph = dynamic_cast<GUIGraphFFT*>(graph);
    for (std::size_t p = 0; p < mInputIDs.size(); p += 2)
    {
        // A column can serve in several pairs, for instance one x with many y columns, so the loop
        // goes on after a match. A null column matches every pair.
        if (changedColumn && changedColumn->GetID() != mInputIDs[p] &&
            changedColumn->GetID() != mInputIDs[p + 1])
            continue;
        GColumn* xColumn = LiveColumn(mInputIDs[p]);
        GColumn* yColumn = LiveColumn(mInputIDs[p + 1]);
        GColumn* frequencyColumn = LiveColumn(mOutputIDs[p]);
        GColumn* amplitudeColumn = LiveColumn(mOutputIDs[p + 1]);
        // A pair with a missing column is passed over, and those of its outputs that still exist
        // keep their former values.
        if (!xColumn || !yColumn || !frequencyColumn || !amplitudeColumn)
            continue;

        std::vector<double> x;
        std::vector<double> y;
        // If either end of the region finds no row, x and y stay empty and the outputs are
        // refilled from a transform of no points, instead of falling back to the whole column.
        if (fftGraph && fftGraph->GetSelectedRegion())
        {
            // The x values rise with the row.
            const std::int32_t first = xColumn->FindRowAtOrAbove(fftGraph->GetSelectedRegionFrom(), false);
            const std::int32_t last = xColumn->FindRowAtOrAbove(fftGraph->GetSelectedRegionTo(), true);
            if (first >= 0 && last >= 0)
                ValidPairs(*xColumn, *yColumn, first, last, x, y);
        }
        else
            ValidPairs(*xColumn, *yColumn, 0, -1, x, y);
        // Frequencies are in hertz whatever time unit x is in.
        const int unit = GTimeUtils::GetTimeUnitFromString(xColumn->GetUnits());
        // Only the local copy is converted; the input column keeps its own unit. Samples 2 ms
        // apart become 0.002 s apart here.
        for (double& value : x)
            value = GTimeUtils::ConvertUnitsToSeconds(value, unit);

        // The options are separate bits: 1 for the high-pass filter, 2 for the window, 3 for both.
        unsigned flags = 0;
        if (fftGraph && fftGraph->GetHighPassFilter())
            flags |= 1;
        if (fftGraph && fftGraph->GetWindow())
            flags |= 2;
        // The workspace is shared by all pairs and later calls, so pairs have to be computed one
        // after another.
        const auto [frequencies, amplitudes] = GMathEngine::fft(x, y, flags, &mFourierWorkspace);
        Refill(*frequencyColumn, frequencies);
        Refill(*amplitudeColumn, amplitudes);
    }
    // Scaling and redrawing wait until the loop is done, so the graph is updated once however many
    // pairs changed.
    if (graph)
    {
        graph->DoAutoscale(5, nullptr);
        graph->InvalidateAndRedraw();
    }
}

// The pairs to keep are gathered in new lists that replace the old ones at the end. With inputs 1,
// 2, 1, 3, deleting 2 leaves 1, 3, while deleting 1 leaves nothing. Only inputs are compared, so
// the ID of an output drops no pair here.
void GFFTSource::DependentObjectDeleted(int id)
{
    if (!ListsPairUp("GFFTSource::DependentObjectDeleted"))
        return;
    std::vector<int> inputs;
    std::vector<int> outputs;
    // Copies: deleting outputs reaches other objects before the lists change.
    const std::vector<int> oldInputs = mInputIDs;
    const std::vector<int> oldOutputs = mOutputIDs;
    for (std::size_t p = 0; p < oldInputs.size(); p += 2)
    {
        if (id == oldInputs[p] || id == oldInputs[p + 1])
        {
            DeleteOutputColumns(oldOutputs[p], oldOutputs[p + 1]);
            continue;
        }
        inputs.insert(inputs.end(), {oldInputs[p], oldInputs[p + 1]});
        outputs.insert(outputs.end(), {oldOutputs[p], oldOutputs[p + 1]});
    }
    mInputIDs = std::move(inputs);
    mOutputIDs = std::move(outputs);
}

// Results go to the caller's two lists and the source's own lists are left alone. Each accepted
// pair adds x and y to one list and frequency and amplitude to the other, in the order FilterData
// relies on.
void GFFTSource::NewInputs(const std::vector<int>& newInputIDs, GDataSet* outputDataSet,
                           std::vector<int>& acceptedInputIDs, std::vector<int>& createdOutputIDs)
{
    if (!GUtils::Assert(newInputIDs.size() % 2 == 0 && mInputIDs.size() % 2 == 0, __FILE__,
                        "GFFTSource::NewInputs", __LINE__) ||
        !outputDataSet)
        return;
    auto present = [](const std::vector<int>& pairs, int x, int y)
    {
        for (std::size_t p = 0; p + 1 < pairs.size(); p += 2)
            if (pairs[p] == x && pairs[p + 1] == y)
                return true;
        return false;
    };
    const std::wstring separator = L" - ";
    for (std::size_t i = 0; i < newInputIDs.size(); i += 2)
    {
        const int xID = newInputIDs[i];
        const int yID = newInputIDs[i + 1];
        // (y, x) is another pair; one given twice makes one pair.
        if (present(mInputIDs, xID, yID) || present(acceptedInputIDs, xID, yID))
            continue;
        GColumn* xColumn = LiveColumn(xID);
        GColumn* yColumn = LiveColumn(yID);
        // A pair without its columns would have no outputs, and the lists
        // must pair up.
        if (!xColumn || !yColumn)
            continue;

        // Registering this source with both inputs lets a change of either one reach it.
        xColumn->AddBroadcastTarget(GetID());
        GColumn* frequency = outputDataSet->CreateColumn(xColumn->GetName() + separator +
                                                         GTextUtils::GetStringByKey(L"ZUZI_FREQUENCY"));
        yColumn->AddBroadcastTarget(GetID());
        GColumn* amplitude = outputDataSet->CreateColumn(yColumn->GetName() + separator +
                                                         GTextUtils::GetStringByKey(L"ZUZI_FFT"));
        if (!frequency || !amplitude)
            continue;
        frequency->SetShortName(GTextUtils::GetStringByKey(L"ZUZI_FREQ"));
        frequency->SetUnits(GTextUtils::GetStringByKey(L"ZUZI_HZ"));
        // Two decimal places.
        frequency->SetUseDecimalPlaces(true);
        frequency->SetAutomaticDecimal(false);
        frequency->SetPrecision(2);
        amplitude->SetShortName(GTextUtils::GetStringByKey(L"ZUZI_FFT"));
        // Three significant figures.
        amplitude->SetUseDecimalPlaces(false);
        amplitude->SetAutomaticDecimal(false);
        amplitude->SetPrecision(3);
        // Frequency must come before amplitude, since FilterData takes the first output of a pair
        // for frequencies. Both are locked against editing because each recomputation replaces
        // their rows.
        for (GColumn* output : {frequency, amplitude})
        {
            output->SetLocked(true);
            output->SetUserEditable(false);
            output->SetDataSourceID(GetID());
            createdOutputIDs.push_back(output->GetID());
            AddBroadcastTarget(output->GetID());
        }
        acceptedInputIDs.insert(acceptedInputIDs.end(), {xID, yID});
    }
}

GDataSet* GFFTSource::MakeOutputDataSet()
{
    // The data world is found by its fixed ID; without it no data set is made and the caller gets
    // null.
    auto* world = dynamic_cast<GDataWorld*>(GetObjectPtrFromID(kDataWorldID));
    if (!world)
        return nullptr;
    GDataSet* dataSet = world->CreateDataSet(GTextUtils::GetStringByKey(L"ZUZI_FFT"));
    dataSet->SetFFT(true);
    dataSet->SetSourceName(GTextUtils::GetStringByKey(L"ZUZI_FFT_SOURCE"));
    return dataSet;
}

// Pairs are listed once per matching input, so asking for both the x and the y of one pair returns
// its outputs twice. Lists of unequal length give an empty result.
std::vector<int> GFFTSource::GetOutputIDsForInputs(const std::vector<int>& inputIDs)
{
    std::vector<int> outputs;
    if (mInputIDs.size() != mOutputIDs.size())
        return outputs;
    for (int id : inputIDs)
        for (std::size_t j = 0; j < mInputIDs.size(); ++j)
            if (mInputIDs[j] == id)
            {
                // Rounds down to the start of the pair: a match at position 3 gives 2, so outputs
                // 2 and 3 are returned, as they are for a match at 2.
                const std::size_t k = j - j % 2;
                if (k + 1 < mOutputIDs.size())
                    outputs.insert(outputs.end(), {mOutputIDs[k], mOutputIDs[k + 1]});
            }
    return outputs;
}

void GFFTSource::DebugTrace()
{
    GBulkSource::DebugTrace();
}

void GFFTSource::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagFFTSource, true);
    GBulkSource::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagFFTSource, true);
}

bool GFFTSource::ProcessTag(GFileIO& reader, int tag)
{
    return GBulkSource::ProcessTag(reader, tag);
}

void GFFTSource::ReadFromFile(GFileIO& reader)
{
    // The lists can be checked only after the bulk part has read them.
    GBulkSource::ReadFromFile(reader);
    KeepPairedLists();
}

// Integer division drops a half pair: 5 inputs and 6 outputs give 2 pairs, and both lists are cut
// to 4 IDs. The cut is made at the end, so the leading pairs keep their positions.
void GFFTSource::KeepPairedLists()
{
    // Only the pairs that have both their inputs and their outputs.
    const std::size_t pairs = std::min(mInputIDs.size(), mOutputIDs.size()) / 2;
    if (mInputIDs.size() == 2 * pairs && mOutputIDs.size() == 2 * pairs)
        return;
    // Traced before the cut, while the sizes still show what was read.
    GUtils::Trace(L"FFTSource: " + std::to_wstring(mInputIDs.size()) + L" inputs and " +
                      std::to_wstring(mOutputIDs.size()) + L" outputs do not pair up; keeping " +
                      std::to_wstring(pairs) + L" pairs\n",
                  __FILE__, "GFFTSource::KeepPairedLists", __LINE__);
    mInputIDs.resize(2 * pairs);
    mOutputIDs.resize(2 * pairs);
}
