#include "GUIText.h"

GUIText::GUIText(int type, GStdObject* parent) : GUIObject(type, parent) {}

GUIText::~GUIText() = default;

void GUIText::SetText(const std::wstring& text)
{
    mText = text;
    InvalidateAndRedraw();
}

void GUIText::GetSTextOptions(STextOptions& options) const
{
    options.applyBackground = true;
    options.backgroundColor = mBackgroundColor;
    options.backgroundTransparent = mBackgroundTransparent;
}

void GUIText::SetSTextOptions(const STextOptions& options)
{
    if (options.applyBackground)
    {
        mBackgroundColor = options.backgroundColor;
        SetBackgroundTransparent(options.backgroundTransparent);
    }
    InvalidateAndRedraw();
}
