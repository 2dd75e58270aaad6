// One cell of a data column as the rest of the program sees it: a number or a
// text, and whether the row is valid, blank or struck out. Columns keep their
// cells in a compact form of their own (GCellVector) and hand out GCell copies.
#pragma once

#include "CObject.h"

#include <cstdint>
#include <string>

class GCell : public CObject
{
public:
    enum : std::int32_t
    {
        kValid = 1,
        kBlank = 2,
        kStruckOut = 3
    };
    enum : std::int32_t
    {
        kNumber = 1,
        kText = 2
    };

    GCell() = default;
    GCell(double v, std::int32_t s, std::int32_t k, std::wstring t = std::wstring())
        : value(v), text(std::move(t)), state(s), kind(k)
    {
    }
    GCell(const GCell&) = default;
    GCell& operator=(const GCell&) = default;
    ~GCell() override;

    std::wstring GetText() const { return text; }
    // The text of a number cell is only a cached rendering of its value.
    void ClearNumberText();

    bool operator==(const GCell& other) const;

    // NaN stands for a missing number.
    double value = 0.0;
    std::wstring text;
    std::int32_t state = kBlank;
    std::int32_t kind = kNumber;
};
