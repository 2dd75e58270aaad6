// An equation model: a named data object (type code 67) that a data set holds
// beside its columns; curve fits keep theirs in a hidden data set.
#pragma once

#include "GQZTData.h"

#include <string>

class GFunctionModel : public GQZTData
{
public:
    explicit GFunctionModel(GStdObject* parent);
    ~GFunctionModel() override;

    const char* GetClassName() const override { return "GFunctionModel"; }

    // Its FunctionModel element: the data object's elements (the equation
    // and coefficients come with curve fitting); nothing while writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;

    // The model's short equation name.
    std::wstring GetShortName() const;

    // The kind of equation; 1 is the linear model Ax+B. The models and their
    // kinds come with curve fitting: 0 until then.
    int GetModelType() const { return mModelType; }
    void SetModelType(int type) { mModelType = type; }

private:
    int mModelType = 0;
};
