// The common part of the FFT and histogram sources: whole input columns turn
// into whole output columns in a data set of the source's own, shown by one
// bin graph. Keeps the input and output lists and the output data set, adds
// and removes inputs, deletes outputs, relays visibility, finds its graph and
// writes its lists into the document; the derived source computes.
#pragma once

#include "GDataFilterSource.h"

#include <vector>

class GDataSet;

class GBulkSource : public GDataFilterSource
{
public:
    GBulkSource(int type, GStdObject* parent);
    // Forgets the lists; the output columns and their data set stay.
    ~GBulkSource() override;

    const char* GetClassName() const override { return "GBulkSource"; }

    void GetInputIDs(std::vector<int>& ids) override;
    void GetOutputIDs(std::vector<int>& ids) override;
    int GetOutputDataSetID() const { return mOutputDataSetID; }
    // Takes the lists a converted older document gives, trimmed as a read
    // block's are so that they pair up.
    void SetInputAndOutputIDs(std::vector<int> inputIDs, std::vector<int> outputIDs);
    void SetOutputDataSetID(int id) { mOutputDataSetID = id; }

    // --- What the derived source supplies ---
    // Makes the output columns in the data set for those of the new inputs
    // that it takes; reports the inputs taken and the columns made.
    virtual void NewInputs(const std::vector<int>& newInputIDs, GDataSet* outputDataSet,
                           std::vector<int>& acceptedInputIDs, std::vector<int>& createdOutputIDs) = 0;
    // A new data set for the outputs, or null.
    virtual GDataSet* MakeOutputDataSet() = 0;
    virtual std::vector<int> GetOutputIDsForInputs(const std::vector<int>& inputIDs) = 0;
    // Replaces the old ID by the new one in the lists and as the output data
    // set; nothing without a pair or for old ID 0.
    virtual void RemapID(const IDPair* pair);

    // --- Inputs and outputs ---
    // Takes the columns as inputs: finds or makes the output data set, lets
    // the derived source make the outputs, announces new outputs (85) and
    // queues their computation (489).
    void AddDataObjectInputs(const std::vector<int>* columnIDs);
    // Forgets every input and output and deletes the output data set at once.
    void RemoveAllInputs();
    // Deletes one output pair; the data set and the graph go too when nothing
    // else remains in them, else the graph is asked to redraw.
    void DeleteOutputColumns(int firstID, int secondID);
    // The bin graph whose source this is, among the broadcast targets; 0 when none.
    int GetGraphID() const;
    std::vector<int> GetOutputIDsForInput(int inputID);

    // 54, 141 recompute everything; 92, 94 recompute for the column given;
    // 95 for the column the row range names; 57 the trace; 102 relays a
    // data set's visibility to the outputs of its columns; 500 adds the
    // columns of the ID vector as inputs; 513 answers the output data set;
    // 557 remaps IDs. Others go to the filter source.
    int Message(int message, void* data) override;
    void DebugTrace() override;

    // The bulk part of the derived source's block: the object tags and the
    // two ID lists and the output data set.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;

protected:
    // Drops the list entries that do not pair up the way the derived source
    // computes them, with a trace: lists that do not pair up would stop
    // every recomputation.
    virtual void KeepPairedLists() {}
    // The data set of the outputs, while it lives.
    GDataSet* GetOutputDataSet() const;
    // For every column of the data set that is an input: its outputs and
    // their data sets take the data set's visibility.
    void RelayVisibility(int dataSetID);

    std::vector<int> mInputIDs;
    std::vector<int> mOutputIDs;
    int mOutputDataSetID = 0;
};
