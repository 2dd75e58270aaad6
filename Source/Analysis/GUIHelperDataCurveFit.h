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
    // The box's own calculation comes with its kind; until then the lines
    // stay as they are.
    void UpdateCalculation() override;
    // CurveFitFunctionID; the rest as every page object.
    bool ProcessTag(GFileIO& reader, int tag) override;

    // The function model the box shows, a child of the curve-fit data set;
    // 0 (null) while it has none.
    int GetFunctionModelID() const { return mFunctionModelID; }
    void SetFunctionModelID(int id) { mFunctionModelID = id; }
    // Null when the model cannot be found.
    virtual GFunctionModel* GetFunctionModel() const;

    // The state of the fit its options dialog opens in (1: the fit is
    // being defined); fitting comes with the curve-fit box.
    virtual int GetFitState() const { return 0; }

protected:
    void RemapReferencedID(int oldID, int newID) override;

private:
    int mFunctionModelID = 0;
};
