// The record of the handheld's file transport dialog: what it is for, the
// handheld and folder shown, and what the user chose. It outlives the
// dialog; the caller acts on it after OK.
#pragma once

#include "GFileRef.h"

#include <string>
#include <vector>

class ZIVASolvantaSource;

struct SSolvantaFileTransportDlgData
{
    enum : int
    {
        kOpen = 0,
        kSaveAs = 1,
        kDelete = 2,
        kImport = 3,
        kBrowse = 4
    };

    int mode = kOpen;
    // Borrowed.
    ZIVASolvantaSource* source = nullptr;
    // A browser path of the handheld, ending with "/".
    std::wstring folder = L"/";
    // The handheld path the OK check worked on.
    std::wstring chosenPath;
    // The computer's copy an open or import goes through.
    GFileRef localFile;
    // Handheld paths to delete, in order.
    std::vector<std::wstring> deleteList;
    std::wstring browseResult;
};
