#include "GCell.h"

#include <cmath>

GCell::~GCell() = default;

void GCell::ClearNumberText()
{
    if (kind != kText)
        text.clear();
}

bool GCell::operator==(const GCell& other) const
{
    const bool sameValue = value == other.value || (std::isnan(value) && std::isnan(other.value));
    return sameValue && text == other.text && state == other.state && kind == other.kind;
}

int GCell::SortRank(double value, std::int32_t state, std::int32_t kind, bool ascending)
{
    const bool nan = std::isnan(value);
    if (state != kValid && state != kStruckOut)
        return nan ? 4 : 3;
    // Only a damaged file brings a kind that is neither: it sorts as a number.
    if (kind == kText)
        return ascending ? 0 : 2;
    const int number = ascending ? 1 : 0;
    return nan ? number + 1 : number;
}

namespace
{
bool Precedes(const GCell& a, const GCell& b, bool ascending)
{
    const int rankA = GCell::SortRank(a.value, a.state, a.kind, ascending);
    const int rankB = GCell::SortRank(b.value, b.state, b.kind, ascending);
    if (rankA != rankB)
        return rankA < rankB;
    if (GCell::IsTextRank(rankA, ascending))
        return GCell::PrecedesInRank(a.text, b.text, ascending);
    return GCell::PrecedesInRank(a.value, b.value, ascending);
}
} // namespace

bool GCell::LessAscending(const GCell& other) const
{
    return Precedes(*this, other, true);
}

bool GCell::LessDescending(const GCell& other) const
{
    return Precedes(*this, other, false);
}
