// The curve-fit box (page-object type 89): a fitted function model drawn over a trace.
#pragma once

#include "GUIHelperData.h"

class GFunctionModel;

class GUIHelperDataCurveFit : public GUIHelperData
{
public:
    explicit GUIHelperDataCurveFit(GStdObject* parent);
    ~GUIHelperDataCurveFit() override;

    const char* GetClassName() const override { return "GUIHelperDataCurveFit"; }

    // Its PageHelperDataCurveFit element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;

    // The state of the fit its options dialog opens in (1: the fit is
    // being defined); fitting comes with the curve-fit box.
    virtual int GetFitState() const { return 0; }

    // The box's function model; null when it cannot be found. The box keeps
    // its model with curve fitting: none so far.
    virtual GFunctionModel* GetFunctionModel() const { return nullptr; }
};
