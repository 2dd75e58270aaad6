// One cell of a data column as the rest of the program sees it: a number or a
// text, and whether the row is valid, blank or struck out. Columns keep their
// cells in a compact form of their own (GCellVector) and hand out GCell copies.
#pragma once

#include "CObject.h"

#include <cstdint>
#include <cstdio>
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

    // A missing number equals itself here: two NaN values compare equal.
    bool operator==(const GCell& other) const;

    // --- The record of the auto-save companion file ---
    // State and kind as signed 32-bit numbers, then for a number its value
    // as an 8-byte IEEE double (NaN as it is), for a text its UTF-16 units
    // and a zero unit, for any other kind nothing; little-endian throughout.
    // A number's text and a text's value are not kept.
    // True when every byte of the record was written.
    bool WriteBinary(std::FILE* file) const;
    // True when every field was read; the text of a text record is read
    // up to its zero unit, one unit at a time.
    bool ReadBinary(std::FILE* file);
    // The record's bytes appended, as WriteBinary writes them.
    static void AppendBinary(std::string& bytes, std::int32_t state, std::int32_t kind, double value,
                             const std::wstring& text);
    // The text's UTF-16 units and a zero unit appended.
    static void AppendBinaryText(std::string& bytes, const std::wstring& text);
    // Little-endian numbers appended and taken from 4 or 8 bytes.
    static void AppendUInt32(std::string& bytes, std::uint32_t value);
    static std::uint32_t UInt32From(const unsigned char* bytes);

    // --- Sort orders ---
    // Whether this cell precedes the other in an ascending (descending) sort.
    // Valid and struck-out cells sort alike; the others (blank) come last.
    // Ascending: texts from the highest to the lowest, then numbers from the
    // smallest; descending: numbers from the largest, then texts from the
    // lowest. A missing number (NaN) follows the other numbers of its class
    // (blank or not) in both orders, so that each order is a strict weak
    // ordering, which sorting relies on.
    bool LessAscending(const GCell& other) const;
    bool LessDescending(const GCell& other) const;
    // The orders taken apart, so that a whole column can be sorted without
    // copying its cells: a lower rank precedes; within a rank cells compare
    // by text (the text rank) or by value (the others; NaN ranks hold only
    // NaN values, which compare equal).
    static constexpr int kSortRanks = 5;
    static int SortRank(double value, std::int32_t state, std::int32_t kind, bool ascending);
    static bool IsTextRank(int rank, bool ascending) { return rank == (ascending ? 0 : 2); }
    static bool PrecedesInRank(double a, double b, bool ascending) { return ascending ? a < b : a > b; }
    static bool PrecedesInRank(const std::wstring& a, const std::wstring& b, bool ascending)
    {
        return ascending ? a > b : a < b;
    }

    // NaN stands for a missing number.
    double value = 0.0;
    std::wstring text;
    std::int32_t state = kBlank;
    std::int32_t kind = kNumber;
};
