#include "GCalcColumnSource.h"

#include <algorithm>

GCalcColumnSource::GCalcColumnSource(GStdObject* parent) : GDataFilterSource(26, parent) {}

GCalcColumnSource::~GCalcColumnSource() = default;

// The expression engine is not built yet: the equation is only kept, and
// nothing is parsed or computed. The inputs and the live-value window are
// the ones set from outside.
void GCalcColumnSource::SetEquation(const std::wstring& equation)
{
    mEquation = equation;
}

int GCalcColumnSource::GetLiveValueWindow()
{
    return mLiveValueWindow;
}

void GCalcColumnSource::GetRelativeDependentIDs(std::vector<int>& ids)
{
    for (int id : mInputIDs)
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
}

void GCalcColumnSource::GetInputIDs(std::vector<int>& ids)
{
    ids = mInputIDs;
}

void GCalcColumnSource::GetOutputIDs(std::vector<int>&) {}

void GCalcColumnSource::FilterData(GColumn*) {}

void GCalcColumnSource::DependentObjectDeleted(int) {}
