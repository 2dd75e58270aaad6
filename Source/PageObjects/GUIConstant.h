// The named-constant box (page-object type 94): a math constant of the document with spin buttons.
#pragma once

#include "GUIObject.h"

class GUIConstant : public GUIObject
{
public:
    explicit GUIConstant(GStdObject* parent);
    ~GUIConstant() override;

    const char* GetClassName() const override { return "GUIConstant"; }

    // Its PageConstant element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
};
