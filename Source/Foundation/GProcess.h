// Another running program, found or started by its signature. This
// platform offers none of it: every platform operation traces and fails.
#pragma once

#include <cstdint>
#include <string>

struct SProcessSignature
{
    std::int32_t mApplicationCode; // four characters
    std::wstring mIdentifier;
    std::wstring mApplicationName;
    std::wstring mThirdText;
};

class GProcess
{
public:
    // The known programs.
    static const SProcessSignature kThisApplication;
    static const SProcessSignature kSiblingEdition;
    static const SProcessSignature kAnalysisApplication;
    static const SProcessSignature kSolvantaUpdater;
    static const SProcessSignature kSolvantaUpdaterWithIdentifier;

    explicit GProcess(const SProcessSignature& signature);
    virtual ~GProcess();
    GProcess(const GProcess&) = delete;
    GProcess& operator=(const GProcess&) = delete;

    // The running program of that signature, or one started with the
    // argument when launch is set; null when there is none (always here).
    static GProcess* FindOrLaunch(const SProcessSignature& signature, bool launch,
                                  const std::wstring& argument);

    const SProcessSignature& GetSignature() const { return mSignature; }

    bool OSIsRunning();
    bool OSSendQuitMessage();
    bool OSKillProcess();
    bool OSLaunchWithFlags(const std::wstring& argument);
    bool OSOpenFile(const std::wstring& path);
    bool OSOrderFront();
    bool OSHide();
    bool OSHideAllOtherProcesses();
    bool OSRefresh();
    bool OSInit();
    bool OSDeInit();

private:
    SProcessSignature mSignature;
    void* mPlatformData = nullptr;
};
