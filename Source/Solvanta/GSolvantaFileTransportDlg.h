// The handheld's file transport dialog: one folder of a connected handheld
// at a time, a combo of its path's components, Up and a file-name field.
// It checks the entry chosen against the flags the handheld reports and
// fills its record; the caller does the transfer.
#pragma once

#include "GXPlatformDlg.h"
#include "SVQFolderEntry.h"

#include <string>
#include <vector>

struct SSolvantaFileTransportDlgData;

class GSolvantaFileTransportDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2985,
        // Several entries may be selected (delete mode).
        kDeleteTemplateID = 2987,
        kOKID = 1,
        kListID = 2244,
        kFileNameID = 2245,
        kFolderComboID = 2246,
        kNewFolderID = 2247,
        kUpID = 2248,
        kHelpTopic = 150
    };
    // The flags the handheld reports for an entry.
    enum : unsigned char
    {
        kFileFlag = 0x02,
        kFolderFlag = 0x04,
        kReadableFlag = 0x10,
        kWritableFlag = 0x20,
        kBrowsableFlag = 0x40
    };

    GSolvantaFileTransportDlg() = default;
    ~GSolvantaFileTransportDlg() override = default;

    // Both must be given; the record is borrowed for the run.
    void Initialize(GXPlatformWindow* window, SSolvantaFileTransportDlgData* data);
    // Whether the dialog may close with OK.
    bool OnOK() override { return CheckOK(); }
    void OnHelp() override;

    void OnFolderComboChange();
    void OnUp();
    void OnNewFolder();
    void OnFileNameChange();
    void OnListSelectionChange();
    void OnListDoubleClick();

    // The OK check: a folder is entered (never closing); otherwise the mode's
    // conditions. OK is disabled afterwards in every case.
    bool CheckOK();
    // The folder could not be listed: the dialog ends as cancelled.
    bool HasListingFailed() const { return mListingFailed; }
    // The entries shown in the list, in order.
    const std::vector<SVQFolderEntry>& GetShownEntries() const { return mShown; }
    const std::vector<std::wstring>& GetFolderComboItems() const { return mComboItems; }

    // The combo's items for a folder: "/" and then each component with its
    // trailing "/".
    static std::vector<std::wstring> SplitFolder(const std::wstring& folder);
    // Folders first, each group in plain character order.
    static void SortEntries(std::vector<SVQFolderEntry>& entries);

private:
    void FillFileList();
    void ReadChosenPath();
    void CollectDeleteList();
    void EnableOK();
    std::wstring NameMessage(const wchar_t* key) const;

    SSolvantaFileTransportDlgData* mData = nullptr;
    std::vector<SVQFolderEntry> mEntries;
    std::vector<SVQFolderEntry> mShown;
    std::vector<std::wstring> mComboItems;
    bool mListingFailed = false;
};
