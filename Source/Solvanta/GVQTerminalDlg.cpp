/*
 * Moves single files between the computer and a handheld and runs commands on it, with the
 * dialog's controls as the only store for paths and output. A changed or browsed path leads to
 * UpdateCopyButtons, which enables a copy button only for a fitting pair of file and folder. The
 * copy methods read the controls and test the pair again before they ask the source to copy.
 * Initialize must supply the source first: the methods that talk to the handheld return at once
 * without it.
 */
#include "GVQTerminalDlg.h"

#include "GDialogs.h"
#include "GFileRef.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SSolvantaFileTransportDlgData.h"
#include "ZIVASolvantaSource.h"

namespace
{
// The computer's open dialog offers every file.
constexpr unsigned kAnyFileKind = 0xFFFFu;

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

struct SComputerPath
{
    bool isFolder = false;
    bool isFile = false;
};

// At most one of the two flags is set, since a directory is never counted as a file; for a path
// where nothing exists both stay false.
SComputerPath Classify(const std::wstring& path)
{
    const GFileRef ref(path, 0);
    SComputerPath kind;
    kind.isFolder = ref.OSIsDirectory();
    kind.isFile = !kind.isFolder && ref.OSExists();
    return kind;
}
} // namespace

void GVQTerminalDlg::Initialize(GXPlatformWindow* window, ZIVASolvantaSource* source)
{
    if (!GUtils::Assert(window != nullptr && source != nullptr, __FILE__, "GVQTerminalDlg::Initialize", __LINE__))
        return;
    mPlatformDialog = window;
    mSource = source;
    // The copy buttons and Send start disabled; the change handlers enable them once the fields
    // hold something usable.
    GDialogs::OSEnableControl(mPlatformDialog, kCopyToComputerID, false);
    GDialogs::OSEnableControl(mPlatformDialog, kCopyToSolvantaID, false);
    GDialogs::OSEnableControl(mPlatformDialog, kSendID, false);
    GDialogs::OSSetControlText(mPlatformDialog, kStatusID, std::wstring());
}

std::wstring GVQTerminalDlg::GetText(int controlID) const
{
    std::wstring text;
    GDialogs::OSGetControlText(mPlatformDialog, controlID, &text);
    return text;
}

// Fills in the path first and the source's description second. It uses mSource unchecked, so
// callers must have tested it, as both copy methods do.
std::wstring GVQTerminalDlg::CopyMessage(const wchar_t* key, const std::wstring& path) const
{
    std::wstring text = GTextUtils::ReplaceAll(Text(key), Text(L"ZUZI_VQ_FILE_SUB"), path);
    return GTextUtils::ReplaceAll(text, Text(L"ZUZI_VQ_SOURCE_SUB"), mSource->GetSourceDescription(false));
}

void GVQTerminalDlg::OnCommandChange()
{
    GDialogs::OSEnableControl(mPlatformDialog, kSendID, !GetText(kCommandID).empty());
}

void GVQTerminalDlg::SplitCommandLine(const std::wstring& line, std::wstring* command, std::wstring* arguments)
{
    // "ls -l /docs" gives "ls" and " -l /docs". Without a blank the whole line is the command and
    // the arguments are empty; a line that starts with a blank gives an empty command.
    const std::size_t blank = line.find(L' ');
    *command = line.substr(0, blank);
    *arguments = blank == std::wstring::npos ? std::wstring() : line.substr(blank);
}

void GVQTerminalDlg::OnSend()
{
    if (!mSource)
        return;
    const std::wstring line = GetText(kCommandID);
    std::wstring output;
    if (!line.empty())
    {
        std::wstring command;
        std::wstring arguments;
        SplitCommandLine(line, &command, &arguments);
        int exitCode = 0;
        // Both error texts are appended, so what the command printed before failing stays visible.
        // An exit code is reported only when the call itself succeeded. An empty line skips all
        // this and just clears the result.
        if (!mSource->VQExecute(command, arguments, &exitCode, &output, false, true, kCommandTimeoutMs))
            output += Text(L"ZUZI_VQEXECUTE_RETURNED_FALSE");
        else if (exitCode != 0)
            output += GTextUtils::ReplaceAll(Text(L"ZUZI_VQEXECUTE_CMD_ERROR"), Text(L"ZUZI_VQEXECUTE_CMD_ERROR_SUB"),
                                             std::to_wstring(exitCode));
    }
    // The multi-line field breaks lines at line feeds on this platform.
    GDialogs::OSSetControlText(mPlatformDialog, kResultID, output);
    GDialogs::OSSetControlText(mPlatformDialog, kStatusID, std::wstring());
}

void GVQTerminalDlg::UpdateCopyButtons()
{
    if (!mSource)
        return;
    const SComputerPath computer = Classify(GetText(kComputerPathID));
    const std::wstring handheld = GetText(kHandheldPathID);
    // An empty path counts as flags 0 without asking the handheld. Bit 0x02 marks a file and 0x04
    // a folder, so a handheld file with a computer folder enables one button and the reverse pair
    // the other, never both.
    const unsigned char flags = handheld.empty() ? 0 : mSource->VQGetFileFlags(handheld);
    GDialogs::OSEnableControl(mPlatformDialog, kCopyToComputerID, (flags & 0x02) && computer.isFolder);
    GDialogs::OSEnableControl(mPlatformDialog, kCopyToSolvantaID, (flags & 0x04) && computer.isFile);
}

void GVQTerminalDlg::OnComputerPathChange()
{
    UpdateCopyButtons();
    // A "copied" note belongs to the previous paths, so it goes as soon as one of them changes.
    GDialogs::OSSetControlText(mPlatformDialog, kStatusID, std::wstring());
}

void GVQTerminalDlg::OnHandheldPathChange()
{
    OnComputerPathChange();
}

void GVQTerminalDlg::OnCopyToSolvanta()
{
    if (!mSource)
        return;
    const std::wstring computerPath = GetText(kComputerPathID);
    const std::wstring handheld = GetText(kHandheldPathID);
    const unsigned char flags = handheld.empty() ? 0 : mSource->VQGetFileFlags(handheld);
    // Tested anew, because either side may have changed since the button was enabled. The target
    // must be a folder and nothing else; flags with both bits are refused.
    if (!Classify(computerPath).isFile || !(flags & 0x04) || (flags & 0x02))
        return;
    const GFileRef file(computerPath, 0);
    // "/docs" and "/docs/" both give "/docs/run.txt" for a file run.txt. The path cannot be empty
    // here, as that gave flags 0 above, so back() is defined.
    const std::wstring target = handheld + (handheld.back() == L'/' ? L"" : L"/") + file.GetFileName();
    if (mSource->VQCopyFileToSolvanta(file, target))
    {
        // The button stays off until the paths are looked at again, so a second click does not
        // repeat the copy.
        GDialogs::OSEnableControl(mPlatformDialog, kCopyToSolvantaID, false);
        GDialogs::OSSetControlText(mPlatformDialog, kStatusID, Text(L"ZUZI_VQ_FILE_COPIED_OK"));
    }
    else
        GUtils::MessageBoxW(CopyMessage(L"ZUZI_CANT_COPY_TO_VQ", computerPath));
}

void GVQTerminalDlg::OnCopyToComputer()
{
    if (!mSource)
        return;
    const std::wstring computerPath = GetText(kComputerPathID);
    const std::wstring handheld = GetText(kHandheldPathID);
    const unsigned char flags = handheld.empty() ? 0 : mSource->VQGetFileFlags(handheld);
    if (!Classify(computerPath).isFolder || !(flags & 0x02) || (flags & 0x04))
        return;
    // The folder may be typed with either separator at its end; this
    // system joins with its own.
    const wchar_t end = computerPath.back();
    // Cuts at the last separator of either kind: "/docs/run.txt" gives "run.txt", and a path
    // without one is used whole.
    const std::size_t cut = handheld.find_last_of(L"/\\");
    const std::wstring name = cut == std::wstring::npos ? handheld : handheld.substr(cut + 1);
    const std::wstring target = computerPath + (end == L'/' || end == L'\\' ? L"" : L"/") + name;
    if (mSource->VQCopyFileFromSolvanta(handheld, GFileRef(target, 0), false))
    {
        GDialogs::OSEnableControl(mPlatformDialog, kCopyToComputerID, false);
        GDialogs::OSSetControlText(mPlatformDialog, kStatusID, Text(L"ZUZI_VQ_FILE_COPIED_OK"));
    }
    else
        GUtils::MessageBoxW(CopyMessage(L"ZUZI_CANT_COPY_FROM_VQ", target));
}

void GVQTerminalDlg::OnBrowseComputer()
{
    GFileRef chosen;
    if (!GFileRef::OSUserSelectFile(std::wstring(), &chosen, Text(L"ZUZI_VQ_BROWSE_COMPUTER"), kAnyFileKind))
        return;
    GDialogs::OSSetControlText(mPlatformDialog, kComputerPathID, chosen.GetPath());
    UpdateCopyButtons();
}

void GVQTerminalDlg::OnBrowseHandheld()
{
    if (!mSource)
        return;
    SSolvantaFileTransportDlgData data;
    data.mode = SSolvantaFileTransportDlgData::kBrowse;
    data.source = mSource;
    // An unset browser folder leaves the record's default "/" in place. The record is local, so
    // the dialog has to be finished with it when the call returns.
    if (!mSource->GetBrowserFolder().empty())
        data.folder = mSource->GetBrowserFolder();
    if (!GDialogs::DoSolvantaFileTransportDlg(&data))
        return;
    GDialogs::OSSetControlText(mPlatformDialog, kHandheldPathID, data.browseResult);
    UpdateCopyButtons();
}

void GVQTerminalDlg::OnExit()
{
    GDialogs::OSEndDialog(mPlatformDialog, false);
}
