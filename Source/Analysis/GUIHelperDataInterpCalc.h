// The interpolation calculator (page-object type 87) of a graph.
#pragma once

#include "GUIHelperData.h"

class GUIHelperDataInterpCalc : public GUIHelperData
{
public:
    explicit GUIHelperDataInterpCalc(GStdObject* parent);
    ~GUIHelperDataInterpCalc() override;

    const char* GetClassName() const override { return "GUIHelperDataInterpCalc"; }

    // Its PageHelperDataInterpCalc element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
    // The box's own calculation comes with its kind; until then the lines
    // stay as they are.
    void UpdateCalculation() override;
};
