// The statistics box (page-object type 88): statistics of a trace over a range.
#pragma once

#include "GUIHelperData.h"

class GUIHelperDataStatistics : public GUIHelperData
{
public:
    explicit GUIHelperDataStatistics(GStdObject* parent);
    ~GUIHelperDataStatistics() override;

    const char* GetClassName() const override { return "GUIHelperDataStatistics"; }

    // Its PageHelperDataStatistics element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
    // The box's own calculation comes with its kind; until then the lines
    // stay as they are.
    void UpdateCalculation() override;
};
