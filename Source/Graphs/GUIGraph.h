// The base of every graph on a page.
#pragma once

#include "GUIObject.h"

class GUIGraph : public GUIObject
{
public:
    GUIGraph(int type, GStdObject* parent);
    ~GUIGraph() override;

    const char* GetClassName() const override { return "GUIGraph"; }
};
