#include "GFontSpec.h"

#include "GDrawing.h"
#include "GTextUtils.h"

namespace
{
// Read once: the text of the configured justification.
int DefaultJustification()
{
    static const int justification = GFontSpec::JustificationFromText(
        GTextUtils::GetStringByKey(L"ZUZI_TEXT_JUSTIFICATION_DEFAULT"));
    return justification;
}
} // namespace

int GFontSpec::JustificationFromText(const std::wstring& text)
{
    if (text == L"center")
        return 1;
    if (text == L"right")
        return 2;
    return 0;
}

void GFontSpec::InitDefaults(GFontSpec& spec, bool forTable)
{
    spec.size = 12;
    spec.justification = DefaultJustification();
    spec.verticalJustification = 0;
    spec.styles = SFontStyle();
    spec.family = forTable ? 1 : 3;
    // The colour's alpha and standard index are not the font's.
    spec.color.red = 0;
    spec.color.green = 0;
    spec.color.blue = 0;
    spec.name = GDrawing::OSDefaultFontName();
    spec.reserved = 0;
    spec.rotation = 0.0;
    spec.mirrored = false;
}
