/*
 * Lets the user pick a path on a connected handheld for opening, saving, deleting, importing or
 * browsing, and leaves the result in the caller's record without moving a file. Initialize stores
 * the window and the record and must run first. FillFileList reads the record's folder into the
 * list and the combo; moving to another folder changes that folder and refills. Typing and list
 * selection meet in the file-name field: CheckOK reads the path from it, then enters a folder or
 * applies the mode's test. Once a listing has failed, the dialog cannot end with OK.
 */
#include "GSolvantaFileTransportDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SSimpleEditDlgData.h"
#include "SSolvantaFileTransportDlgData.h"
#include "StWaitCursor.h"
#include "ZIVASolvantaBaseSource.h"
#include "ZIVASolvantaSource.h"

#include <algorithm>

namespace
{
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// A null source gives an empty text, so the title and the listing-error message can be built
// without one.
std::wstring Description(const ZIVASolvantaSource* source, bool forFileName)
{
    return source ? source->GetSourceDescription(forFileName) : std::wstring();
}

struct SModeTexts
{
    const wchar_t* okKey;
    const wchar_t* titleKey;
};

// The rows are indexed by the record's mode and must stay in the order of its enum: 0 open, 1 save
// as, 2 delete, 3 import, 4 browse.
const SModeTexts kModeTexts[] = {
    {L"ZUZI_VQ_FILE_OPEN", L"ZUZI_VQ_DLG_OPEN_TITLE"},     {L"ZUZI_VQ_FILE_SAVEAS", L"ZUZI_VQ_DLG_SAVEAS_TITLE"},
    {L"ZUZI_VQ_FILE_DELETE", L"ZUZI_VQ_DLG_DELETE_TITLE"}, {L"ZUZI_VQ_FILE_IMPORT", L"ZUZI_VQ_DLG_IMPORT_TITLE"},
    {L"ZUZI_VQ_FILE_BROWSE", L"ZUZI_VQ_DLG_BROWSE_TITLE"},
};

// The part of a handheld path up to and including its last "/".
std::wstring FolderOf(const std::wstring& path)
{
    const std::size_t slash = path.rfind(L'/');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// The counterpart of FolderOf: "/docs/run.txt" gives "run.txt", a path without "/" comes back
// whole, and one ending in "/" gives an empty name.
std::wstring LastComponent(const std::wstring& path)
{
    const std::size_t slash = path.rfind(L'/');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}
} // namespace

void GSolvantaFileTransportDlg::Initialize(GXPlatformWindow* window, SSolvantaFileTransportDlgData* data)
{
    if (!GUtils::Assert(window != nullptr && data != nullptr, __FILE__, "GSolvantaFileTransportDlg::Initialize",
                        __LINE__))
        return;
    mPlatformDialog = window;
    mData = data;
    // Names are later joined straight onto the folder, so it has to be non-empty and end with "/".
    if (mData->folder.empty())
        mData->folder = L"/";
    GDialogs::OSShowControl(mPlatformDialog, kNewFolderID, false);
    FillFileList();

    // A mode outside 0 to 4 takes the texts of the nearest row; CheckOK switches on the unclamped
    // mode and refuses it.
    const int mode = std::clamp(mData->mode, 0, static_cast<int>(std::size(kModeTexts)) - 1);
    GDialogs::OSSetControlText(mPlatformDialog, kOKID, Text(kModeTexts[mode].okKey));
    GDialogs::OSSetDialogTitle(mPlatformDialog, GTextUtils::ReplaceAll(Text(kModeTexts[mode].titleKey),
                                                                       Text(L"ZUZI_VQ_SOURCE_SUB"),
                                                                       Description(mData->source, false)));
    GDialogs::OSSetControlText(mPlatformDialog, kFileNameID, mData->chosenPath);
    // In delete mode the field takes no typing: its text comes from the list selection, or from
    // the path the record arrived with.
    GDialogs::OSEnableControl(mPlatformDialog, kFileNameID, mData->mode != SSolvantaFileTransportDlgData::kDelete);
    EnableOK();
}

void GSolvantaFileTransportDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

void GSolvantaFileTransportDlg::SortEntries(std::vector<SVQFolderEntry>& entries)
{
    // Entry j goes ahead of entry i when i is a file and j is not, or when
    // both are of one kind and j's name is smaller.
    const auto isFolder = [](const SVQFolderEntry& entry) { return (entry.attributes & kFolderFlag) != 0; };
    // Kinds are compared first and names only within one kind, which gives the strict ordering the
    // sort requires. Names compare by character code, so "Zoo" goes ahead of "apple"; equal
    // entries keep the listing's order.
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const SVQFolderEntry& a, const SVQFolderEntry& b)
                     {
                         if (isFolder(a) != isFolder(b))
                             return isFolder(a);
                         return a.name < b.name;
                     });
}

std::vector<std::wstring> GSolvantaFileTransportDlg::SplitFolder(const std::wstring& folder)
{
    // The added slashes let the folder come with or without its own, and doubled ones are then
    // reduced. The search starts over after each erase, so a run of three shrinks to one as well.
    // "/docs/logs/" becomes "//docs/logs//", then "/docs/logs/", and yields "/", "docs/" and
    // "logs/". Both "/" and an empty folder yield "/" alone.
    std::wstring path = L"/" + folder + L"/";
    for (std::size_t at = path.find(L"//"); at != std::wstring::npos; at = path.find(L"//"))
        path.erase(at, 1);
    std::vector<std::wstring> items;
    std::size_t begin = 0;
    for (std::size_t slash = path.find(L'/'); slash != std::wstring::npos; slash = path.find(L'/', begin))
    {
        items.push_back(path.substr(begin, slash + 1 - begin));
        begin = slash + 1;
    }
    return items;
}

void GSolvantaFileTransportDlg::FillFileList()
{
    if (!mData)
        return;
    std::vector<SVQFolderEntry> entries;
    if (!mData->source || !mData->source->VQListFolderContents(mData->folder, entries))
    {
        // Emptying both lists keeps a stale row number from reaching entries of the folder shown
        // before. Nothing in this class clears the flag again, so a refill that fails in the
        // middle of CheckOK still makes it refuse.
        mEntries.clear();
        mShown.clear();
        mListingFailed = true;
        GUtils::MessageBoxW(GTextUtils::ReplaceAll(Text(L"ZUZI_SOLVANTA_FILE_BROWSER_ERROR"),
                                                   Text(L"ZUZI_SOLVANTA_FILE_BROWSER_ERROR_SUB"),
                                                   Description(mData->source, false)));
        GDialogs::OSEndDialog(mPlatformDialog, false);
        return;
    }
    SortEntries(entries);
    mEntries = std::move(entries);
    // Entries with neither the file nor the folder bit drop out here. The list control gets its
    // names from mShown in the same order, so a row number is an index into mShown, not into
    // mEntries.
    mShown = ZIVASolvantaBaseSource::FilterFolderEntries(mEntries, true, true);
    std::vector<std::wstring> names;
    for (const SVQFolderEntry& entry : mShown)
        names.push_back(entry.name);
    GDialogs::OSSetListContents(mPlatformDialog, kListID, names, std::wstring(), -1, false);
    GDialogs::OSSetCurSel(mPlatformDialog, kListID, -1, false);

    // The last component is the folder on show, so it is the one preselected.
    mComboItems = SplitFolder(mData->folder);
    GDialogs::OSSetListContents(mPlatformDialog, kFolderComboID, mComboItems, std::wstring(),
                                static_cast<int>(mComboItems.size()) - 1, true);
    GDialogs::OSEnableControl(mPlatformDialog, kUpID, mData->folder != L"/");
}

void GSolvantaFileTransportDlg::OnFolderComboChange()
{
    if (!mData)
        return;
    int index = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kFolderComboID, &index, true);
    if (index < 0 || index >= static_cast<int>(mComboItems.size()))
        return;
    // The components up to the one chosen: a name that also occurs higher up
    // the path still leads to the folder chosen.
    std::wstring folder;
    // With the items "/", "docs/" and "logs/", index 1 builds "/docs/". The items must be read
    // before the refill, which replaces them.
    for (int i = 0; i <= index; ++i)
        folder += mComboItems[static_cast<std::size_t>(i)];
    mData->folder = folder;
    FillFileList();
}

void GSolvantaFileTransportDlg::OnUp()
{
    if (!mData || mData->folder == L"/" || mData->folder.empty())
        return;
    std::wstring folder = mData->folder;
    // The slash at the end has to go first, or FolderOf would return the same folder.
    // "/docs/logs/" becomes "/docs/logs" and then "/docs/"; "docs/" has no parent part and falls
    // back to "/".
    if (folder.back() == L'/')
        folder.pop_back();
    mData->folder = FolderOf(folder);
    if (mData->folder.empty())
        mData->folder = L"/";
    FillFileList();
}

void GSolvantaFileTransportDlg::OnNewFolder()
{
    if (!mData || !mData->source)
        return;
    SSimpleEditDlgData edit;
    edit.title = Text(L"ZUZI_NEW_FOLDER_TITLE");
    if (!GDialogs::DoSimpleEditDlg(&edit))
        return;
    mData->source->VQCreateFolder(mData->folder, edit.text);
    FillFileList();
}

void GSolvantaFileTransportDlg::EnableOK()
{
    std::wstring name;
    GDialogs::OSGetControlText(mPlatformDialog, kFileNameID, &name);
    GDialogs::OSEnableControl(mPlatformDialog, kOKID, !name.empty());
}

void GSolvantaFileTransportDlg::OnFileNameChange()
{
    EnableOK();
}

void GSolvantaFileTransportDlg::OnListSelectionChange()
{
    std::vector<int> selected;
    GDialogs::OSGetMultiListSelection(mPlatformDialog, kListID, &selected);
    // Only the first selected row reaches the field; further rows matter to CollectDeleteList
    // alone. With no row selected the field is emptied, and EnableOK then turns OK off.
    std::wstring name;
    if (!selected.empty() && selected.front() >= 0 && selected.front() < static_cast<int>(mShown.size()))
        name = mShown[static_cast<std::size_t>(selected.front())].name;
    GDialogs::OSSetControlText(mPlatformDialog, kFileNameID, name);
    EnableOK();
}

void GSolvantaFileTransportDlg::OnListDoubleClick()
{
    // CheckOK works from the file-name field, not from the row clicked, so the selection must have
    // been copied there before. A folder is entered and gives false, which keeps the dialog open.
    if (CheckOK())
        GDialogs::OSEndDialog(mPlatformDialog, true);
}

void GSolvantaFileTransportDlg::ReadChosenPath()
{
    std::wstring text;
    GDialogs::OSGetControlText(mPlatformDialog, kFileNameID, &text);
    // A text containing "/" counts as a whole handheld path. A bare name is joined to the folder
    // shown: "run.txt" in "/docs/" becomes "/docs/run.txt".
    mData->chosenPath = text.find(L'/') != std::wstring::npos ? text : mData->folder + text;
}

std::wstring GSolvantaFileTransportDlg::NameMessage(const wchar_t* key) const
{
    return GTextUtils::ReplaceAll(Text(key), Text(L"ZUZI_SOLVANTA_FILE_BROWSER_NAME_SUB"), mData->chosenPath);
}

void GSolvantaFileTransportDlg::CollectDeleteList()
{
    mData->deleteList.clear();
    // Flags of 0 count as no entry at that path. The list then stays empty while CheckOK still
    // accepts, so the caller must expect an empty list.
    if (mData->source->VQGetFileFlags(mData->chosenPath) == 0)
        return;
    mData->deleteList.push_back(mData->chosenPath);
    std::vector<int> selected;
    GDialogs::OSGetMultiListSelection(mPlatformDialog, kListID, &selected);
    for (const int index : selected)
    {
        if (index < 0 || index >= static_cast<int>(mShown.size()))
            continue;
        const SVQFolderEntry& entry = mShown[static_cast<std::size_t>(index)];
        if (!(entry.attributes & kFileFlag))
            continue;
        const std::wstring path = mData->folder + entry.name;
        // The first selected row is usually the chosen path already at the head of the list, so a
        // path goes in only when it is not there yet.
        if (std::find(mData->deleteList.begin(), mData->deleteList.end(), path) == mData->deleteList.end())
            mData->deleteList.push_back(path);
    }
}

bool GSolvantaFileTransportDlg::CheckOK()
{
    if (!mData || !mData->source)
        return false;
    ReadChosenPath();
    ZIVASolvantaSource* source = mData->source;
    const std::wstring& chosen = mData->chosenPath;

    bool isFolder = false;
    std::vector<SVQFolderEntry> siblings;
    // The kind is looked up in the parent's listing, so a typed path outside the folder shown is
    // recognised too. When that listing fails, the path is handled as a file.
    const std::wstring name = LastComponent(chosen);
    if (source->VQListFolderContents(FolderOf(chosen), siblings))
        isFolder = std::any_of(siblings.begin(), siblings.end(), [&](const SVQFolderEntry& entry)
                               { return entry.name == name && (entry.attributes & kFolderFlag); });

    bool answer = false;
    if (isFolder)
    {
        if (source->VQGetFileFlags(chosen) & kBrowsableFlag)
        {
            mData->folder = chosen.back() == L'/' ? chosen : chosen + L"/";
            FillFileList();
        }
        else
            GUtils::MessageBoxW(NameMessage(L"ZUZI_SOLVANTA_FILE_BROWSER_FOLDER_NOT_BROWSABLE"));
    }
    else
    {
        StWaitCursor wait;
        switch (mData->mode)
        {
        case SSolvantaFileTransportDlgData::kOpen:
        case SSolvantaFileTransportDlgData::kImport:
            // Set before the flags are asked for, so the record carries a local path even when the
            // file turns out not to be readable. Open and import use different names.
            mData->localFile = GFileRef(GUtils::OSGetApplicationTemporaryFolder() + Description(source, true) +
                                            (mData->mode == SSolvantaFileTransportDlgData::kOpen ? L"Open"
                                                                                                 : L"Import"),
                                        0);
            answer = (source->VQGetFileFlags(chosen) & kReadableFlag) != 0;
            if (!answer)
                GUtils::MessageBoxW(NameMessage(L"ZUZI_SOLVANTA_FILE_BROWSER_FILE_NOT_READABLE"));
            break;
        case SSolvantaFileTransportDlgData::kSaveAs:
        {
            // Only the last component is searched, so a dot in a folder's name does not count.
            // "run" gets a dot and the extension, "run." the extension alone, and "run.txt" stays
            // as it is. The extension text must therefore come without a dot.
            const std::wstring last = LastComponent(chosen);
            const std::size_t dot = last.rfind(L'.');
            if (dot == std::wstring::npos || dot + 1 == last.size())
            {
                if (dot == std::wstring::npos)
                    mData->chosenPath += L".";
                mData->chosenPath += Text(L"ZUZI_SOLVANTA_FILE_EXTENSION");
            }
            // Asked for the name with its extension. 0 means the name is free, a writable file
            // needs the user's yes, and the remaining case leaves the answer false after the
            // message.
            const unsigned char flags = source->VQGetFileFlags(mData->chosenPath);
            if (flags == 0)
                answer = true;
            else if (flags & kWritableFlag)
                answer = GUtils::YesNo(NameMessage(L"ZUZI_SOLVANTA_FILE_BROWSER_FILE_EXISTS"));
            else
                GUtils::MessageBoxW(NameMessage(L"ZUZI_SOLVANTA_FILE_BROWSER_FILE_NOT_WRITABLE"));
            FillFileList();
            break;
        }
        case SSolvantaFileTransportDlgData::kDelete:
            CollectDeleteList();
            answer = true;
            break;
        case SSolvantaFileTransportDlgData::kBrowse:
            // The path is handed over without asking for its flags; one recognised as a folder has
            // been entered above instead.
            mData->browseResult = chosen;
            answer = true;
            break;
        default:
            break;
        }
    }
    // The user changes the name or the selection before trying again.
    GDialogs::OSEnableControl(mPlatformDialog, kOKID, false);
    // A refill that failed has ended the dialog as cancelled.
    return answer && !mListingFailed;
}
