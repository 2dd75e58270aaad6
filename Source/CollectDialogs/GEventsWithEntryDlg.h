// The events-with-entry prompt: on each Keep the user types the values of up
// to three entry columns. A column that must hold numbers refuses any other
// text, yet every typed text is kept in the record.
#pragma once

#include "GXPlatformDlg.h"

#include <array>

struct SEventsWithEntryDlgData;

class GEventsWithEntryDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2946,
        kInfoID = 1944,
        kHelpTopic = 77,
        kGelAnalysisHelpTopic = 147
    };
    static constexpr std::array<int, 3> kNameIDs{1935, 1936, 1937};
    static constexpr std::array<int, 3> kValueIDs{1941, 1942, 1943};
    static constexpr std::array<int, 3> kUnitIDs{1938, 1939, 1940};

    GEventsWithEntryDlg() = default;
    ~GEventsWithEntryDlg() override = default;

    // Both are borrowed. Rows past the record's columns are hidden.
    void Initialize(GXPlatformWindow* window, SEventsWithEntryDlgData* data);
    bool OnOK() override;
    void OnHelp() override;

    // The rows in use: the record's count held to 1..3, so that a count
    // read from a document never reaches past the three rows.
    int GetRowCount() const;

private:
    SEventsWithEntryDlgData* mData = nullptr;
};
