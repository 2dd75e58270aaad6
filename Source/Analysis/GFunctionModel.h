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

    // The model's value at x and its partial derivative by each coefficient
    // (dyda[k] for a[k]) for the trial coefficients a; ma is the caller's
    // array length. False when the model cannot be evaluated at x, which ends
    // a fit. The values come with the models: until then nothing is written
    // and the answer is true.
    virtual bool CalculateValueAndDerivatives(double x, const double* a, double* y, double* dyda, int ma);

private:
    int mModelType = 0;
};
