// The base of the text boxes and text annotations.
#pragma once

#include "GUIObject.h"
#include "STextOptions.h"

#include <string>

class GUIText : public GUIObject
{
public:
    GUIText(int type, GStdObject* parent);
    ~GUIText() override;

    const char* GetClassName() const override { return "GUIText"; }

    std::wstring GetText() const { return mText; }
    // Text boxes copy as their text, never as a picture.
    bool CopiesAsText(int) const override { return true; }
    bool CopiesAsPicture(int) const override { return false; }
    std::wstring GetSelectedTabText() const override { return mText; }
    // A text box without text shows nothing yet.
    bool IsEmpty() const override { return mText.empty(); }
    void SetText(const std::wstring& text);

    // Fills the record from the text, every mark set.
    void GetSTextOptions(STextOptions& options) const;
    // Applies the marked options.
    void SetSTextOptions(const STextOptions& options);

protected:
    std::wstring mText;
};
