// What a place too narrow for a value's text shows of it: the rule tables,
// meters and live readouts share, so that a shown value is never a
// different number.
#pragma once

#include <functional>
#include <string>

class GColumn;

class GFittedValueText
{
public:
    // Measures a text in the place's font.
    using WidthOf = std::function<double(const std::wstring&)>;

    // The text a place `width` wide shows for a value of the column whose
    // full text is `text`: the text when it fits; a number rounded to fewer
    // significant figures (no more than the text shows), else in the
    // scientific form; else the text's beginning and an ellipsis (cut set).
    // Never the text's tail, which could read as another number. A text
    // column, a non-finite value or no column only cut.
    static std::wstring Fit(GColumn* column, const std::wstring& text, double value, double width,
                            const WidthOf& widthOf, bool* cut = nullptr);

    // The text when it is at most width wide, else its longest beginning
    // that fits with an ellipsis after it (the ellipsis alone when nothing
    // more fits).
    static std::wstring ElideRight(const std::wstring& text, double width, const WidthOf& widthOf);
};
