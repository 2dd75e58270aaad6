// Helpers of the data-source tests: traces gathered while a scope lives, and a
// filter source whose inputs and outputs the test sets.
#pragma once

#include "GDataFilterSource.h"
#include "GUtils.h"
#include "TraceCapture.h"

#include <sstream>
#include <string>
#include <vector>

// A filter source with given inputs and outputs that records what it is asked
// to do. FilterData records the changed column (null: everything).
class RecordingFilterSource : public GDataFilterSource
{
public:
    explicit RecordingFilterSource(std::vector<int> inputs = {}, std::vector<int> outputs = {})
        : GDataFilterSource(26, nullptr), mInputs(std::move(inputs)), mOutputs(std::move(outputs))
    {
    }
    void GetInputIDs(std::vector<int>& ids) override
    {
        ids.insert(ids.end(), mInputs.begin(), mInputs.end());
    }
    void GetOutputIDs(std::vector<int>& ids) override
    {
        ids.insert(ids.end(), mOutputs.begin(), mOutputs.end());
    }
    void FilterData(GColumn* column) override { mFiltered.push_back(column); }
    void DependentObjectDeleted(int id) override { mDeleted.push_back(id); }

    std::vector<int> mInputs;
    std::vector<int> mOutputs;
    std::vector<GColumn*> mFiltered;
    std::vector<int> mDeleted;
};
