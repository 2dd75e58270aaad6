// The handheld's command terminal: copies single files between a folder of
// the computer and one of the handheld, and runs a command or script on the
// handheld, showing what it printed. All it keeps besides the source lives
// in its controls.
#pragma once

#include "GXPlatformDlg.h"

#include <string>

class ZIVASolvantaSource;

class GVQTerminalDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2984,
        kBrowseComputerID = 2205,
        kBrowseHandheldID = 2206,
        kCommandID = 2207,
        kResultID = 2208,
        kComputerPathID = 2209,
        kCopyToComputerID = 2210,
        kCopyToSolvantaID = 2211,
        kExitID = 2212,
        kHandheldPathID = 2213,
        kSendID = 2214,
        kStatusID = 2215
    };
    // How long a command may run.
    static constexpr int kCommandTimeoutMs = 10000;

    GVQTerminalDlg() = default;
    ~GVQTerminalDlg() override = default;

    // Both must be given; the source is borrowed for the run.
    void Initialize(GXPlatformWindow* window, ZIVASolvantaSource* source);
    // The dialog may always close.
    bool OnOK() override { return true; }

    void OnCommandChange();
    void OnSend();
    void OnComputerPathChange();
    void OnHandheldPathChange();
    void OnCopyToSolvanta();
    void OnCopyToComputer();
    void OnBrowseComputer();
    void OnBrowseHandheld();
    // Exit ends the dialog as its close box does.
    void OnExit();

    // The command line cut at its first blank: the command, and the
    // arguments starting with that blank.
    static void SplitCommandLine(const std::wstring& line, std::wstring* command, std::wstring* arguments);

private:
    void UpdateCopyButtons();
    std::wstring GetText(int controlID) const;
    std::wstring CopyMessage(const wchar_t* key, const std::wstring& path) const;

    ZIVASolvantaSource* mSource = nullptr;
};
