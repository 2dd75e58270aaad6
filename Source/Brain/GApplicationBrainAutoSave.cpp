// GApplicationBrain: the autosave of the document during collections, and
// the recovery files it leaves behind when the program does not end
// normally.
#include "GApplicationBrain.h"

#include "GDataWorld.h"
#include "GDocument.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cwctype>
#include <string>

namespace
{
const int kBrainID = 2;
const std::int64_t kTimerSeconds = 60;
// The last autosave time while a save is requested and not yet done.
const std::int64_t kSavePending = 1;
const wchar_t kCompanionExtension[] = L".bin";

// The stem and extension (with its period) of a file name.
std::pair<std::wstring, std::wstring> SplitExtension(const std::wstring& name)
{
    const std::size_t dot = name.rfind(L'.');
    if (dot == std::wstring::npos || dot == 0)
        return {name, std::wstring()};
    return {name.substr(0, dot), name.substr(dot)};
}

// Whether the path names an entry below the folder (a path ending with the
// separator), spelled without "." or ".." components that could lead out.
bool IsInsideFolder(const std::wstring& path, const std::wstring& folder)
{
    if (folder.empty() || path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0)
        return false;
    const std::wstring rest = L"/" + path.substr(folder.size()) + L"/";
    return rest.find(L"/../") == std::wstring::npos && rest.find(L"/./") == std::wstring::npos;
}

// The stamp a companion begins with: a mark, then the size of the recovery
// document it belongs to and a hash (64-bit FNV-1a) of its bytes, each as
// eight bytes, lowest first. The two recovery files are replaced one after
// the other: a companion is read only with the document it was made for,
// never with a newer one whose cells it lacks. Empty when the document
// cannot be read.
std::string RecoveryStamp(const std::wstring& documentPath)
{
    static const char kMark[] = "DRRecoveryCells1";
    std::FILE* file = GFileRef::OSFOpen(documentPath, false);
    if (file == nullptr)
        return std::string();
    std::uint64_t size = 0;
    std::uint64_t hash = 14695981039346656037ULL;
    unsigned char block[16384];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
    {
        for (std::size_t i = 0; i < got; ++i)
            hash = (hash ^ block[i]) * 1099511628211ULL;
        size += got;
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return std::string();
    std::string stamp(kMark, sizeof kMark - 1);
    for (const std::uint64_t value : {size, hash})
        for (int i = 0; i < 8; ++i)
            stamp += static_cast<char>((value >> (8 * i)) & 0xFF);
    return stamp;
}

// The interval in seconds: the setting truncated to whole minutes.
std::int64_t AutoSaveIntervalSeconds()
{
    double minutes = GTextUtils::GetNumberByKey(L"ZUZI_AUTOSAVE_INTERVAL_MINUTES", 5);
    if (!std::isfinite(minutes))
        minutes = 5;
    // A year of minutes is as good as never; it keeps the product in range.
    minutes = std::clamp(minutes, 0.0, 525600.0);
    return static_cast<std::int64_t>(std::trunc(minutes)) * 60;
}
} // namespace

std::wstring GApplicationBrain::GetRecoveryFileNameOfProcess(const std::wstring& name, int processID)
{
    const auto [stem, extension] = SplitExtension(name);
    return stem + L"-" + std::to_wstring(processID) + extension;
}

GFileRef GApplicationBrain::GetAutoSaveFileRef()
{
    // Without a private folder the document would have to go where others
    // can read it: autosave stays off instead.
    const std::wstring folder = GUtils::OSGetApplicationTemporaryFolder();
    mAutoSaveFileRef.SetUntitled(true);
    mAutoSaveFileRef.SetIsDirectory(false);
    if (folder.empty())
    {
        if (!mNoAutoSaveFolderTraced)
            GUtils::Trace(L"No private temporary folder: autosave is off for this run", __FILE__,
                          "GApplicationBrain::GetAutoSaveFileRef", __LINE__);
        mNoAutoSaveFolderTraced = true;
        mAutoSaveFileRef.SetPath(std::wstring());
        return mAutoSaveFileRef;
    }
    std::wstring name = GTextUtils::GetStringByKey(L"ZUZI_JQ_AUTOSAVE_FILE_NAME");
    if (mAnotherInstance)
        name = GetRecoveryFileNameOfProcess(name, OSGetProcessID());
    mAutoSaveFileRef.SetPath(folder + name);
    return mAutoSaveFileRef;
}

void GApplicationBrain::StartAutoSaveTimer()
{
    if (!mPreferences || !mPreferences->mAutoSaveEnabled)
        return;
    if (GetAutoSaveFileRef().GetPath().empty())
        return;
    mAutoSaveTimer.Start();
    mLastAutoSaveTime = 0;
}

void GApplicationBrain::StopAutoSaveTimerAndSave()
{
    // A collection that was not autosaved (autosave switched off) gets no
    // last recovery save either.
    const bool wasRunning = mAutoSaveTimer.GetState() == GQZTTimer::kRunning;
    mAutoSaveTimer.Stop();
    mLastAutoSaveTime = 0;
    GDocument* document = GetDocument();
    if (wasRunning && document && document->IsModified())
        GMessenger::PostMessageToObject(kBrainID, Msg::kAutoSave,
                                        "GApplicationBrain::StopAutoSaveTimerAndSave", __FILE__, __LINE__);
}

void GApplicationBrain::CheckForTimeToAutoSave()
{
    if (mLastAutoSaveTime == kSavePending)
        return;
    const std::int64_t interval = AutoSaveIntervalSeconds();
    const std::int64_t now = GTimeUtils::GetSecondsSince1970();
    const bool due = now - mLastAutoSaveTime >= interval;

    if (mAutoSaveFileRef.IsFStreamOpen())
    {
        if (due)
            GUtils::Trace(L"AutoSave Temp file was open when we should be AutoSaving!! How can that happen?",
                          __FILE__, "GApplicationBrain::CheckForTimeToAutoSave", __LINE__);
        return;
    }
    GDocument* document = GetDocument();
    if (document && document->GetFileRef().IsFStreamOpen())
    {
        if (due)
            GUtils::Trace(
                L"Application file was open when we should have been AutoSaving to Temp File... wait "
                L"for next time",
                __FILE__, "GApplicationBrain::CheckForTimeToAutoSave", __LINE__);
        return;
    }
    // The first tick comes one timer period after the start: counting from
    // there less that period puts the first save one interval after the start.
    if (mLastAutoSaveTime == 0)
    {
        mLastAutoSaveTime = now - kTimerSeconds;
        return;
    }
    if (due)
    {
        mLastAutoSaveTime = kSavePending;
        GMessenger::PostMessageToObject(kBrainID, Msg::kAutoSave, "GApplicationBrain::CheckForTimeToAutoSave",
                                        __FILE__, __LINE__);
    }
}

void GApplicationBrain::DoAutoSaveToFile()
{
    GDocument* document = GetDocument();
    if (!GUtils::Assert(document != nullptr, __FILE__, "GApplicationBrain::DoAutoSaveToFile", __LINE__))
        return;
    const GFileRef recovery = GetAutoSaveFileRef();
    if (recovery.GetPath().empty())
    {
        mLastAutoSaveTime = GTimeUtils::GetSecondsSince1970();
        return;
    }

    const GFileRef documentRef = document->GetFileRef();
    const std::wstring documentName = document->GetFileName();
    const bool stationery = document->IsStationery();

    // The recovery file is never one the user opened: no recent-file entry.
    document->SetFileName(recovery.GetPath());
    document->OSSetDocumentTitle(recovery.GetPath(), false);
    document->SetFileRef(recovery);
    const bool saved = document->DoSaveCurrentFile(1, false, nullptr, std::wstring(), false, false);
    // A companion that fails is deleted by the data world: the recovered
    // document then comes without the cells rather than with wrong ones.
    // After a failed document save the previous recovery file and its
    // companion stay together.
    if (saved)
        if (GDataWorld* world = GetDataWorld())
        {
            const std::wstring companionPath = recovery.GetPath() + kCompanionExtension;
            const std::string stamp = RecoveryStamp(recovery.GetPath());
            const GFileRef companion(companionPath, 0);
            if (!stamp.empty())
                world->SaveColumnsAsBinaryFile(companionPath, stamp);
            else if (companion.OSExists() && !companion.OSIsDirectory())
                companion.OSDelete();
        }

    document->SetFileRef(documentRef);
    document->SetFileName(documentName);
    document->OSSetDocumentTitle(documentName, false);
    document->SetStationery(stationery);
    // A recovery save never counts as saving the document.
    document->SetModified(true);

    GMessenger::SendMessage(Msg::kCollectRecoveryFiles, &mExtraRecoveryFiles);
    mLastAutoSaveTime = GTimeUtils::GetSecondsSince1970();
}

std::vector<GFileRef> GApplicationBrain::GetRecoveryFilesToOffer()
{
    std::vector<GFileRef> files;
    const GFileRef own = GetAutoSaveFileRef();
    if (own.GetPath().empty())
        return files;
    if (own.OSExists() && !own.OSIsDirectory())
        files.push_back(own);

    // Second instances that ended without deleting their recovery files.
    const std::wstring folderPath = own.GetFolderPath();
    const auto [stem, extension] = SplitExtension(GTextUtils::GetStringByKey(L"ZUZI_JQ_AUTOSAVE_FILE_NAME"));
    const std::wstring prefix = stem + L"-";
    GFileRef folder(folderPath, 0);
    folder.SetIsDirectory(true);
    std::vector<std::wstring> names = folder.OSListFolder();
    std::sort(names.begin(), names.end());
    for (const std::wstring& name : names)
    {
        if (name.size() <= prefix.size() + extension.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
            continue;
        const std::wstring digits =
            name.substr(prefix.size(), name.size() - prefix.size() - extension.size());
        if (digits.size() > 9 ||
            !std::all_of(digits.begin(), digits.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }))
            continue;
        const int processID = std::stoi(digits);
        if (processID == OSGetProcessID() || OSIsProcessRunning(processID))
            continue;
        GFileRef file(folderPath + name, 0);
        file.SetUntitled(true);
        if (!file.OSIsDirectory())
            files.push_back(file);
    }
    return files;
}

void GApplicationBrain::HandleAutoSaveFileOnInit()
{
    // Another instance may be writing the recovery file right now.
    if (mAnotherInstance)
        return;
    for (GFileRef& file : GetRecoveryFilesToOffer())
    {
        if (file.OSGetFileSize() != 0)
        {
            GUtils::Sleep(200);
            if (OSIsUIBusy())
            {
                GMessenger::PostMessageToObject(kBrainID, Msg::kOfferRecoveredDocument,
                                                "GApplicationBrain::HandleAutoSaveFileOnInit", __FILE__,
                                                __LINE__);
                return;
            }
            GUtils::Trace(L"Auto-Recovery File found during init. Ask user to open it...", __FILE__,
                          "GApplicationBrain::HandleAutoSaveFileOnInit", __LINE__);
            const int answer =
                GUtils::CustomButtonsMessageBox(GTextUtils::GetStringByKey(L"ZUZI_RECOVERED_DATA_TITLE"),
                                                GTextUtils::GetStringByKey(L"ZUZI_RECOVERED_DATA_MSG"),
                                                {GTextUtils::GetStringByKey(L"ZUZI_AUTOSAVE_OPEN"),
                                                 GTextUtils::GetStringByKey(L"ZUZI_AUTOSAVE_DELETE")},
                                                2);
            // A box closed without a choice deletes nothing (its last button
            // would): it is asked again at the next start.
            if (answer != 0 && answer != 1)
                return;
            if (answer == 0)
            {
                GDocument* document = GetDocument();
                if (!GUtils::Assert(document != nullptr, __FILE__,
                                    "GApplicationBrain::HandleAutoSaveFileOnInit", __LINE__))
                    return;
                const std::string stamp = RecoveryStamp(file.GetPath());
                // A file that could not be opened stays for another try.
                if (!document->OpenFile(&file, false, std::wstring(), false))
                    return;
                if (std::FILE* companion = GFileRef::OSFOpen(file.GetPath() + kCompanionExtension, false))
                {
                    std::string header(stamp.size(), '\0');
                    const bool matches =
                        !stamp.empty() &&
                        std::fread(header.data(), 1, header.size(), companion) == header.size() &&
                        header == stamp;
                    if (!matches)
                        GUtils::Trace(L"The recovery companion belongs to another recovery save: its cells "
                                      L"are not read",
                                      __FILE__, "GApplicationBrain::HandleAutoSaveFileOnInit", __LINE__);
                    else if (GDataWorld* world = GetDataWorld())
                        world->ReadColumnsFromBinaryData(companion);
                    std::fclose(companion);
                }
                // The recovered experiment now lives only in memory: leaving
                // it asks to save it. Its media files stay where they are.
                document->SetModified(true);
                DeleteRecoveryFiles(file);
                // Any other recovery file waits for the next start rather than
                // replace the experiment just recovered.
                return;
            }
        }
        DeleteRecoveryFiles(file);
    }
}

bool GApplicationBrain::DeleteAutoSaveFile()
{
    return DeleteRecoveryFiles(GetAutoSaveFileRef());
}

bool GApplicationBrain::DeleteRecoveryFiles(const GFileRef& recovery)
{
    if (recovery.GetPath().empty() || !recovery.OSExists())
        return true;
    if (recovery.IsFStreamOpen())
    {
        GUtils::Sleep(2000);
        if (recovery.IsFStreamOpen())
        {
            GMessenger::PostMessageToObject(kBrainID, Msg::kDeleteAutoSaveFile,
                                            "GApplicationBrain::DeleteAutoSaveFile", __FILE__, __LINE__);
            return false;
        }
    }
    bool result = recovery.OSDelete();
    const GFileRef companion(recovery.GetPath() + kCompanionExtension, 0);
    if (companion.OSExists())
        result = companion.OSDelete() && result;
    // Movie and picture objects list every media file they show: only those
    // the program made in its own folder (captures) are its to delete; the
    // user's own files stay.
    const std::wstring folder = GUtils::OSGetApplicationTemporaryFolder();
    for (const std::wstring& path : mExtraRecoveryFiles)
    {
        const GFileRef extra(path, 0);
        if (IsInsideFolder(path, folder) && extra.OSExists())
            result = extra.OSDelete() && result;
    }
    mExtraRecoveryFiles.clear();
    return result;
}
