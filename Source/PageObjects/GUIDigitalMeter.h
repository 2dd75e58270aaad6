// The digital meter (page-object type 76): the latest value of a column in large digits.
#pragma once

#include "GUIMeter.h"

class GUIDigitalMeter : public GUIMeter
{
public:
    explicit GUIDigitalMeter(GStdObject* parent);
    ~GUIDigitalMeter() override;

    const char* GetClassName() const override { return "GUIDigitalMeter"; }

    // Its PageMeter element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
};
