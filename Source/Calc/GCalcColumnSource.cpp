#include "GCalcColumnSource.h"

GCalcColumnSource::GCalcColumnSource(GStdObject* parent) : GDataFilterSource(26, parent) {}

GCalcColumnSource::~GCalcColumnSource() = default;

// The expression engine is not built yet: the equation is only kept, and
// nothing is parsed or computed.
void GCalcColumnSource::SetEquation(const std::wstring& equation)
{
    mEquation = equation;
}

int GCalcColumnSource::GetLiveValueWindow()
{
    return 0;
}

void GCalcColumnSource::GetInputIDs(std::vector<int>&) {}

void GCalcColumnSource::GetOutputIDs(std::vector<int>&) {}

void GCalcColumnSource::FilterData(GColumn*) {}

void GCalcColumnSource::DependentObjectDeleted(int) {}
