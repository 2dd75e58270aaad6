// The histogram graph (page-object type 71): bars of the bin and count
// columns of its histogram source, whose bin size and division it keeps.
#pragma once

#include "GUIGraphWithBins.h"

class GUIGraphHistogram : public GUIGraphWithBins
{
public:
    explicit GUIGraphHistogram(GStdObject* parent);
    ~GUIGraphHistogram() override;

    const char* GetClassName() const override { return "GUIGraphHistogram"; }

    // Its PageGraphHistogram element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
};
