#include "GGeoDataUtils.h"

#include "GColumn.h"
#include "GDataWorld.h"
#include "GMessenger.h"
#include "GStdObject.h"
#include "GTextUtils.h"

#include <cmath>

int GGeoDataUtils::sGlobalGeoDisplayType = 0;

void GGeoDataUtils::SetGlobalGeoDisplayType(int displayType, bool reformatColumns, bool notify)
{
    if (displayType == sGlobalGeoDisplayType)
        return;
    sGlobalGeoDisplayType = displayType;
    if (reformatColumns)
        if (auto* world = dynamic_cast<GDataWorld*>(GStdObject::GetObjectPtrFromID(6)))
            for (int id : world->GetColumnIDs())
                if (auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
                    column && column->GetGeoRole() != 0)
                    column->SetGeoDisplay(displayType);
    if (notify)
    {
        // Pages, live readouts and the data browser show the new form.
        GMessenger::PostMessageToObject(2, 573, "GGeoDataUtils::SetGlobalGeoDisplayType", __FILE__, __LINE__);
        GMessenger::PostMessageToObject(2, 337, "GGeoDataUtils::SetGlobalGeoDisplayType", __FILE__, __LINE__);
        GMessenger::PostMessageToObject(8, 174, "GGeoDataUtils::SetGlobalGeoDisplayType", __FILE__, __LINE__);
        GMessenger::PostMessageToObject(2, 186, "GGeoDataUtils::SetGlobalGeoDisplayType", __FILE__, __LINE__);
    }
}

// --- Text forms ---
// Degrees and minutes and UTM are not written yet: every display shows the
// plain number.

std::wstring GGeoDataUtils::FormatGeoValue(double value, int, int, int style, int precision, int, double)
{
    return GTextUtils::ConvertNumberToString(value, precision, style, false);
}

std::wstring GGeoDataUtils::FormatGeoDifference(double a, double b, int, int, int style, int precision)
{
    return GTextUtils::ConvertNumberToString(std::fabs(b - a), precision, style, false);
}

// Only a plain number is read yet.
double GGeoDataUtils::ParseGeoValue(const std::wstring& text, int, int, double, std::wstring*)
{
    return GTextUtils::ConvertStringToNumber(text);
}

// --- Document codes ---

namespace
{
const wchar_t* const kRoleCodes[] = {L"lat", L"lon", L"alt", L"spd", L"dir"};
} // namespace

std::wstring GGeoDataUtils::GetGeoRoleCode(int geoRole)
{
    if (geoRole >= 1 && geoRole <= 5)
        return kRoleCodes[geoRole - 1];
    return L"n-a";
}

int GGeoDataUtils::GetGeoRoleFromCode(const std::wstring& code)
{
    for (int role = 1; role <= 5; ++role)
        if (code == kRoleCodes[role - 1])
            return role;
    return 0;
}

std::wstring GGeoDataUtils::GetGeoDisplayCode(int geoDisplay)
{
    if (geoDisplay == 1)
        return L"DM";
    if (geoDisplay == 2)
        return L"UTM";
    return L"DD";
}

int GGeoDataUtils::GetGeoDisplayFromCode(const std::wstring& code)
{
    if (code == L"DM")
        return 1;
    if (code == L"UTM")
        return 2;
    return 0;
}

// Geographic scales come with the map display; until then every axis makes
// ordinary ticks.
bool GGeoDataUtils::ComputeGeoTicks(int, double, double, double, std::vector<double>*, std::vector<std::wstring>*,
                                    std::wstring*, int*)
{
    return false;
}
