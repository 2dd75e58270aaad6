// The source of a calculated column: one output column computed from an
// equation over other columns.
#pragma once

#include "GDataFilterSource.h"

#include <string>
#include <vector>

class GCalcColumnSource : public GDataFilterSource
{
public:
    explicit GCalcColumnSource(GStdObject* parent);
    ~GCalcColumnSource() override;

    const char* GetClassName() const override { return "GCalcColumnSource"; }

    std::wstring GetEquation() const { return mEquation; }
    void SetEquation(const std::wstring& equation);
    // The column the equation fills.
    int GetOutputColumnID() const { return mOutputColumnID; }
    void SetOutputColumnID(int id) { mOutputColumnID = id; }
    // How many points a live value of the equation needs; 0 when it cannot give one.
    int GetLiveValueWindow();

    // Appends the columns of the output column's data set that the equation
    // names, and theirs in turn, each once.
    void GetRelativeDependentIDs(std::vector<int>& ids);

    // The columns the equation reads. Until equations are parsed they are
    // whatever was set.
    void GetInputIDs(std::vector<int>& ids) override;
    void SetInputIDs(const std::vector<int>& ids) { mInputIDs = ids; }
    void GetOutputIDs(std::vector<int>& ids) override;
    void FilterData(GColumn* changedColumn) override;
    void DependentObjectDeleted(int id) override;

private:
    std::wstring mEquation;
    int mOutputColumnID = 0;
    std::vector<int> mInputIDs;
};
