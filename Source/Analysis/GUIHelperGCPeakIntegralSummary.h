// The peak-integration summary (page-object type 92): a table of the peak-integral boxes of a graph.
#pragma once

#include "GUIHelper.h"

class GUIHelperGCPeakIntegralSummary : public GUIHelper
{
public:
    explicit GUIHelperGCPeakIntegralSummary(GStdObject* parent);
    ~GUIHelperGCPeakIntegralSummary() override;

    const char* GetClassName() const override { return "GUIHelperGCPeakIntegralSummary"; }

    // Its PageHelperGCPeakIntegralSummary element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
};
