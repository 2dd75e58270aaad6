// The peak-integration summary (page-object type 92): a table of the peak-integral boxes of a graph.
#pragma once

#include "GUIHelper.h"

#include <vector>

class GUIHelperGCPeakIntegralSummary : public GUIHelper
{
public:
    explicit GUIHelperGCPeakIntegralSummary(GStdObject* parent);
    ~GUIHelperGCPeakIntegralSummary() override;

    const char* GetClassName() const override { return "GUIHelperGCPeakIntegralSummary"; }

    // Its PageHelperGCPeakIntegralSummary element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;

    // The peak-integral boxes the summary lists.
    std::vector<int> GetPeakIntegralIDs() const { return mPeakIntegralIDs; }
    void SetPeakIntegralIDs(const std::vector<int>& ids) { mPeakIntegralIDs = ids; }
    // The summary places itself afresh at its next layout.
    void SetInitialBounds() override { mInitialBoundsPending = true; }
    bool IsInitialBoundsPending() const { return mInitialBoundsPending; }

private:
    std::vector<int> mPeakIntegralIDs;
    bool mInitialBoundsPending = false;
};
