// GColumn: data types, geographic roles, live readouts and name labels.
#include "GColumn.h"

#include "GTextUtils.h"

std::wstring GColumn::ComposeNameWithUnits(const std::wstring& name, const std::wstring& units)
{
    if (units.empty())
        return name;
    std::wstring text = GTextUtils::GetStringByKey(L"ZUZI_COLUMNNAME_WITH_UNITS");
    text = GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(L"ZUZI_COLUMNNAME_WITH_UNITS_NAME_SUB"),
                                  name);
    return GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(L"ZUZI_COLUMNNAME_WITH_UNITS_UNITS_SUB"),
                                  units);
}
// Only the type is stored: converting the cells comes with the type switching.
bool GColumn::SetDataType(int type)
{
    return SetIntIfChanged(type, mDataType);
}

// Only the role and display are stored: renaming latitude and longitude
// columns comes with the geographic display.
void GColumn::SetGeoRole(int role, int display)
{
    mGeoRole = role;
    SetGeoDisplay(display);
}

void GColumn::SetGeoDisplay(int display)
{
    mGeoDisplay = display;
}

// Geographic roles are not inferred from names yet.
void GColumn::UpdateGeoRoleAfterOpen() {}

// Motion-detector columns do not share the preference yet.
bool GColumn::GetShowLiveReadout()
{
    return mShowLiveReadout;
}

void GColumn::SetShowLiveReadout(bool show)
{
    mShowLiveReadout = show;
}
