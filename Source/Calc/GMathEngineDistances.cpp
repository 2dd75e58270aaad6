// GMathEngine: the distances covered along a track of positions: over the
// Earth's surface and in a straight line through it.
#include "GMathEngine.h"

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
constexpr double kEarthRadius = 6378.135; // km
constexpr double kMetresPerKilometre = 1000.0;
constexpr double kNearZero = 1.1e-99;

GTreeValue Number(double value)
{
    return GTreeValue::MakeScalar(value);
}

double Radians(double degrees)
{
    return degrees * GMathEngine::kPi / GMathEngine::kHalfTurnDegrees;
}

// The cosine of the angle at the Earth's centre between two positions
// (degrees). Rounding puts it a hair off 1 for equal or nearly equal
// positions, where acos turns a hair above 1 into NaN and one below into
// centimetres that add up while a receiver stands still: equal positions
// give exactly 1, and the rest is held to [-1, 1].
double CosineOfCentralAngle(double latitudeP, double longitudeP, double latitudeI, double longitudeI)
{
    if (latitudeP == latitudeI && longitudeP == longitudeI)
        return 1;
    const double phiP = Radians(latitudeP);
    const double phiI = Radians(latitudeI);
    const double c = std::cos(phiP) * std::cos(phiI) * std::cos(Radians(longitudeI) - Radians(longitudeP)) +
                     std::sin(phiP) * std::sin(phiI);
    return std::clamp(c, -1.0, 1.0);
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
    return Track({&latitude, &longitude},
                 [&](std::size_t p, std::size_t i)
                 {
                     return kEarthRadius *
                            std::acos(CosineOfCentralAngle(latitude[p], longitude[p], latitude[i], longitude[i]));
                 });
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
                     // The chord between the two positions, each at its own
                     // distance from the centre.
                     const double cosine =
                         CosineOfCentralAngle(latitude[p], longitude[p], latitude[i], longitude[i]);
                     const double rp = kEarthRadius + altitude[p] / kMetresPerKilometre;
                     const double ri = kEarthRadius + altitude[i] / kMetresPerKilometre;
                     if (std::fabs(cosine - 1) < kNearZero)
                         return std::fabs(altitude[p] - altitude[i]) / kMetresPerKilometre;
                     if (std::fabs(cosine + 1) < kNearZero)
                         return rp + ri;
                     if (std::fabs(cosine) < kNearZero)
                         return std::sqrt(rp * rp + ri * ri);
                     const double along = rp - cosine * ri;
                     return std::sqrt(along * along + ri * ri - (cosine * ri) * (cosine * ri));
                 });
}
