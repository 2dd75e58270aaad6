// The integral box (page-object type 85): the area under a trace over a range.
#pragma once

#include "GRealPoint.h"
#include "GUIHelperData.h"

#include <vector>

class GUIHelperDataIntegral : public GUIHelperData
{
public:
    explicit GUIHelperDataIntegral(GStdObject* parent);
    ~GUIHelperDataIntegral() override;

    const char* GetClassName() const override { return "GUIHelperDataIntegral"; }

    // Its PageHelperDataIntegral element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
    // The area's outline in data values, drawn filled on the graph; empty
    // until the box has integrated its range.
    virtual std::vector<GRealPoint> GetIntegralPolygon() const { return {}; }

protected:
    // For the kinds derived from it.
    GUIHelperDataIntegral(int type, GStdObject* parent);
};
