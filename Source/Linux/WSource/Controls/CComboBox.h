// The framework's owner-drawn drop-down list (fixed item height) as the
// window layer's sample lists take it: a QComboBox whose entries, in the
// open list and in the closed box's field, are drawn by DrawItem and whose
// entry height MeasureItem may set. The entry drawn is the item's itemID,
// -1 (as unsigned) for the field of a box without a selection; the device
// context comes with the list's font selected, its text colour and its
// ground as background colour.
#pragma once

#include "PlatformDrawItem.h"
#include "PlatformMeasureItem.h"
#include "PlatformRGB.h"

#include <QComboBox>

#include <string>

class CComboBox : public QComboBox
{
public:
    // The field's state bit.
    static constexpr unsigned ODS_COMBOBOXEDIT = 0x1000;

    explicit CComboBox(QWidget* parent = nullptr);
    ~CComboBox() override;

    // Draws one entry; nothing here.
    virtual void DrawItem(const PlatformDrawItem& item);
    // Asked for the entries' height, preset to one line of the list's font;
    // leaves it here.
    virtual void MeasureItem(PlatformMeasureItem* measure);
    // The entries' height in pixels: what MeasureItem gives.
    int GetItemHeight();

    // The sample lists read ZUZI_TEXT_JUSTIFICATION_DEFAULT again (each
    // reads it once otherwise).
    static void ResetTextPlacementsForTesting() { ++sPlacementGeneration; }

protected:
    void paintEvent(QPaintEvent* event) override;

    // --- The drawing scheme the sample lists share ---
    // A list class's text placement, read once: true (names at the right)
    // when the default justification is exactly "left".
    struct PlacementChoice
    {
        bool right = false;
        int generation = -1;
    };
    static bool IsRightPlacement(PlacementChoice& choice);
    // One entry: the ground (highlighted when selected, greyed text when
    // disabled), the text in the whole item rectangle (at the right or the
    // left, vertically centred on one line), then the sample; the device
    // context's text and background colours are put back after.
    template <typename Sample>
    void DrawSampleEntry(const PlatformDrawItem& item, const std::wstring& text, bool right, Sample sample)
    {
        PlatformRGB savedText;
        PlatformRGB savedBack;
        BeginSampleEntry(item, text, right, &savedText, &savedBack);
        sample();
        EndSampleEntry(item, savedText, savedBack);
    }
    void BeginSampleEntry(const PlatformDrawItem& item, const std::wstring& text, bool right, PlatformRGB* savedText,
                          PlatformRGB* savedBack);
    void EndSampleEntry(const PlatformDrawItem& item, const PlatformRGB& savedText, const PlatformRGB& savedBack);
    // The record is a list's (an internal error otherwise) and has a device
    // context.
    static bool CheckItem(const PlatformDrawItem& item, const char* function);

private:
    inline static int sPlacementGeneration = 0;
};
