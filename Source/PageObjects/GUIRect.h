// The rectangle (page-object type 82).
#pragma once

#include "GUIObject.h"

class GUIRect : public GUIObject
{
public:
    explicit GUIRect(GStdObject* parent);
    ~GUIRect() override;

    const char* GetClassName() const override { return "GUIRect"; }

    // Its PageRectangle element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
};
