// GMathEngine: the distances covered along a track of positions: over the
// Earth's surface and in a straight line through it, both on the WGS 84
// ellipsoid that receivers report positions on.
#include "GMathEngine.h"

#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/Geodesic.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMetresPerKilometre = 1000.0;

GTreeValue Number(double value)
{
    return GTreeValue::MakeScalar(value);
}

// The shortest path over the ellipsoid between two positions (degrees), in
// kilometres: exact to nanometres from equal positions (0) to antipodes, so
// that short steps of a track add up to its length.
double GeodesicKilometres(double latitudeP, double longitudeP, double latitudeI, double longitudeI)
{
    double metres = 0;
    GeographicLib::Geodesic::WGS84().Inverse(latitudeP, longitudeP, latitudeI, longitudeI, metres);
    return metres / kMetresPerKilometre;
}

// The straight line between two positions (degrees, metres above the
// ellipsoid) through their Earth-centred coordinates, in kilometres.
double ChordKilometres(double latitudeP, double longitudeP, double altitudeP, double latitudeI, double longitudeI,
                       double altitudeI)
{
    const GeographicLib::Geocentric& earth = GeographicLib::Geocentric::WGS84();
    double xp = 0, yp = 0, zp = 0, xi = 0, yi = 0, zi = 0;
    earth.Forward(latitudeP, longitudeP, altitudeP, xp, yp, zp);
    earth.Forward(latitudeI, longitudeI, altitudeI, xi, yi, zi);
    return std::hypot(xi - xp, yi - yp, zi - zp) / kMetresPerKilometre;
}

// For each row of the longest column: NaN, or the distance from the last
// valid row before it when the row is valid (every column has it, all
// finite). An invalid row leaves the chain unbroken.
template <typename Distance>
GTreeValue Track(std::initializer_list<const std::vector<double>*> columns, Distance distance)
{
    std::size_t rows = 0;
    for (const std::vector<double>* column : columns)
        rows = std::max(rows, column->size());
    std::vector<double> values;
    values.reserve(rows);
    bool havePrevious = false;
    std::size_t previous = 0;
    for (std::size_t i = 0; i < rows; ++i)
    {
        const bool valid = std::all_of(columns.begin(), columns.end(), [i](const std::vector<double>* column)
                                       { return i < column->size() && std::isfinite((*column)[i]); });
        values.push_back(valid && havePrevious ? distance(previous, i) : kNaN);
        if (valid)
        {
            previous = i;
            havePrevious = true;
        }
    }
    return GTreeValue::MakeColumn(std::move(values));
}
} // namespace

GTreeValue GMathEngine::tv_GreatCircleDistance(const GTreeValue& a, const GTreeValue& b)
{
    const wchar_t* const function = L"GreatCircleDistance";
    if (!CheckColumn(a, 1, function) || !CheckColumn(b, 2, function))
        return Number(0);
    const std::vector<double>& latitude = a.Values;
    const std::vector<double>& longitude = b.Values;
    return Track({&latitude, &longitude}, [&](std::size_t p, std::size_t i)
                 { return GeodesicKilometres(latitude[p], longitude[p], latitude[i], longitude[i]); });
}

GTreeValue GMathEngine::tv_StraightLineDistance(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c)
{
    const wchar_t* const function = L"StraightLineDistance";
    if (!CheckColumn(a, 1, function) || !CheckColumn(b, 2, function) || !CheckColumn(c, 3, function))
        return Number(0);
    const std::vector<double>& latitude = a.Values;
    const std::vector<double>& longitude = b.Values;
    const std::vector<double>& altitude = c.Values;
    return Track({&latitude, &longitude, &altitude},
                 [&](std::size_t p, std::size_t i)
                 {
                     return ChordKilometres(latitude[p], longitude[p], altitude[p], latitude[i], longitude[i],
                                            altitude[i]);
                 });
}
