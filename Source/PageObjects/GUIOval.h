// The oval (page-object type 83).
#pragma once

#include "GUIObject.h"

class GUIOval : public GUIObject
{
public:
    explicit GUIOval(GStdObject* parent);
    ~GUIOval() override;

    const char* GetClassName() const override { return "GUIOval"; }

    // Its PageOval element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
};
