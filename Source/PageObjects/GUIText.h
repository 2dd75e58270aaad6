// The base of the text boxes and text annotations.
#pragma once

#include "GUIObject.h"

class GUIText : public GUIObject
{
public:
    GUIText(int type, GStdObject* parent);
    ~GUIText() override;

    const char* GetClassName() const override { return "GUIText"; }
};
