// The integral box (page-object type 85): the area under a trace over a range.
#pragma once

#include "GUIHelperData.h"

class GUIHelperDataIntegral : public GUIHelperData
{
public:
    explicit GUIHelperDataIntegral(GStdObject* parent);
    ~GUIHelperDataIntegral() override;

    const char* GetClassName() const override { return "GUIHelperDataIntegral"; }

    // Its PageHelperDataIntegral element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;

protected:
    // For the kinds derived from it.
    GUIHelperDataIntegral(int type, GStdObject* parent);
};
