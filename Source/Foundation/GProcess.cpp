/*
 * Defines the signatures of the known programs and ties a GProcess to one of them. The platform
 * state is set up by OSInit in the constructor and taken down by OSDeInit in the destructor.
 */
#include "GProcess.h"

namespace
{
constexpr std::int32_t FourCharacters(const char (&code)[5])
{
    // The first character lands in the highest byte: "SvUp" gives 0x53765570. The array type of 5
    // admits four characters and the terminator.
    return (code[0] << 24) | (code[1] << 16) | (code[2] << 8) | code[3];
}
} // namespace

const SProcessSignature GProcess::kThisApplication = {FourCharacters("DRoz"), L"", L"Dunmar Rozo", L""};
const SProcessSignature GProcess::kSiblingEdition = {FourCharacters("DRpr"), L"", L"Dunmar Rozo Pro", L""};
const SProcessSignature GProcess::kAnalysisApplication = {FourCharacters("DAna"), L"", L"Dunmar Analysis",
                                                          L""};
const SProcessSignature GProcess::kSolvantaUpdater = {FourCharacters("SvUp"), L"", L"Solvanta Updater", L""};
const SProcessSignature GProcess::kSolvantaUpdaterWithIdentifier = {
    FourCharacters("SvUp"), L"com.halvorn.solvanta.updater", L"Solvanta Updater", L""};

GProcess::GProcess(const SProcessSignature& signature) : mSignature(signature)
{
    mPlatformData = nullptr;
    OSInit();
}

GProcess::~GProcess()
{
    OSDeInit();
}

GProcess* GProcess::FindOrLaunch(const SProcessSignature& signature, bool launch,
                                 const std::wstring& argument)
{
    auto* process = new GProcess(signature);
    // Launching is tried only when the program is not running already. The caller owns the
    // returned object and must delete it.
    if (process->OSIsRunning() || (launch && process->OSLaunchWithFlags(argument)))
        return process;
    delete process;
    return nullptr;
}
