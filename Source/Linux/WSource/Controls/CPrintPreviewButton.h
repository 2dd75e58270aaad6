// The page thumbnail of the print preview: a document page drawn as it is
// printed, footer included, on white inside a black frame.
#pragma once

#include "CButton.h"

#include <cstdint>

class CPrintPreviewButton : public CButton
{
public:
    explicit CPrintPreviewButton(QWidget* parent = nullptr);
    ~CPrintPreviewButton() override;

    // The page of the index, which the document must have (an internal
    // error otherwise), through an off-screen image.
    void DrawItem(const PlatformDrawItem& item) override;

    // The document page shown; the print preview sets it.
    void SetPageIndex(std::int32_t index) { mPageIndex = index; }
    std::int32_t GetPageIndex() const { return mPageIndex; }
    std::int32_t mPageIndex = 0;
};
