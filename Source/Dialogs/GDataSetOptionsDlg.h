// The "Data Set Options" dialog of one data set: its name and comments, with
// the collection time as a read-only line. The hidden flag passes through
// unchanged: the dialog never offers hiding or shows the source.
#pragma once

#include "GXPlatformDlg.h"

struct SDataSetOptions;

class GDataSetOptionsDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2933,
        kCollectionTimeID = 1854,
        kCollectionTimeLabelID = 1855,
        kCommentsID = 1856,
        kHiddenID = 1857,
        kNameID = 1858,
        kSourceID = 1859,
        kSourceLabelID = 1860,
        kHelpTopic = 30
    };

    GDataSetOptionsDlg() = default;
    ~GDataSetOptionsDlg() override = default;

    // The record is borrowed and edited in place.
    void Initialize(GXPlatformWindow* window, SDataSetOptions* options);
    // An empty name is refused; another data set's name is asked about.
    bool OnOK() override;
    void OnHelp() override;

private:
    SDataSetOptions* mOptions = nullptr;
};
