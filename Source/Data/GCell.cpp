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
