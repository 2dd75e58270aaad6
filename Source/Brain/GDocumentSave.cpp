// Saving the document: the write to its own or a given file, Save As, and the
// question before the experiment is closed or replaced. The file layer writes
// a temporary file that replaces the old one only once it is complete, so a
// failed save keeps the previous file as it was.
#include "GDocument.h"

#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GFileNumberFacet.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GPreferences.h"
#include "GProgressMonitor.h"
#include "GQZTStream.h"
#include "GReplayWindow.h"
#include "GTextUtils.h"
#include "GUIObject.h"
#include "GUtils.h"
#include "StFileNumberLocale.h"
#include "ZIVABrain.h"

#include <system_error>
#include <vector>

namespace
{
// The name the window's title shows (the file name alone, "Untitled"
// without one): the save-changes question names the document so too.
std::wstring TitleName(const std::wstring& fileName)
{
    return fileName.empty() ? GTextUtils::GetStringByKey(L"ZUZI_FILE_DEFAULT_NAME")
                            : GTextUtils::GetFileNameFromPath(fileName);
}
} // namespace


namespace
{
GPreferences* Prefs()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetPreferences() : nullptr;
}

// The replay window's present rectangle goes into the current page.
void StoreReplayWindowRect(GDocument& document)
{
    GApplicationBrain* brain = GetAppBrain();
    GReplayWindow* replay = brain ? brain->GetReplayWindow() : nullptr;
    if (!replay || document.GetPageCount() == 0)
        return;
    GPage* page = document.GetCurrentPage();
    page->SetReplayWindowPosition(page->IsReplayWindowShown(), replay->GetBounds());
}
} // namespace

bool GDocument::DoSaveCurrentFile(int purpose, bool stationery, const GFileRef* target,
                                  std::wstring displayName, bool showProgress, bool clearModified)
{
    const EWriteOutcome outcome =
        WriteDocumentFile(purpose, stationery, target, displayName, showProgress, clearModified);
    // Only the user can choose another name; the recovery document and the
    // handheld's file report and give up.
    if (outcome == EWriteOutcome::kNotOpened && purpose == 0)
        return SaveAs(0, GFileRef::kNativeFileKind, nullptr, std::wstring(), true);
    return outcome == EWriteOutcome::kWritten;
}

GDocument::EWriteOutcome GDocument::WriteDocumentFile(int purpose, bool stationery, const GFileRef* target,
                                                      const std::wstring& displayName, bool showProgress,
                                                      bool clearModified)
{
    GApplicationBrain* brain = GetAppBrain();
    mSavePurpose = purpose;
    mStationery = stationery;
    GFileRef file = target ? *target : mFileRef;
    // Paths relative to the document are written relative to where it is
    // going; the recovery document stands in for the document's own file.
    struct WritingPath
    {
        std::wstring& path;
        ~WritingPath() { path.clear(); }
    } writing{mWritingPath};
    if (purpose != 1)
        mWritingPath = file.GetPath();

    // Movies are copied beside a document the user saves, never beside the
    // recovery document.
    if (purpose != 1)
        GMessenger::SendMessage(Msg::kDocumentSaving, &file);

    // Edits in progress end and keep their text, so that the file holds it.
    std::vector<int> editing;
    if (GPage* page = GetPageCount() > 0 ? GetCurrentPage() : nullptr)
        for (int i = 0; i < page->GetChildCount(); ++i)
            if (auto* object = dynamic_cast<GUIObject*>(page->GetChildPtrFromIndex(i));
                object && object->IsLocalEditActive())
            {
                editing.push_back(object->GetID());
                object->DeactivateLocalEditIfActive(true);
            }

    if (file.GetPath().empty())
    {
        mSavePurpose = 0;
        if (!GUtils::Assert(purpose == 0, __FILE__, "GDocument::DoSaveCurrentFile", __LINE__))
            return EWriteOutcome::kFailed;
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_SAVE_FILE_UNMOUNTED_SERVER_ERROR"));
        mFileRef.Clear();
        OSUpdateUserFileNameDisplay();
        mFileName = GTextUtils::GetStringByKey(L"ZUZI_BLANK");
        OSSetDocumentTitle(mFileName);
        return EWriteOutcome::kFailed;
    }

    RestoreMaximizedTables();
    StoreReplayWindowRect(*this);

    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    const std::uint32_t cells = world ? world->GetTotalColumnPoints() : 0;
    const int compression = GCheckedNumbers::GetIntegerByKey(L"ZUZI_FILE_USE_COMPRESSION", 1);
    const double threshold = GTextUtils::GetNumberByKey(L"ZUZI_FILE_USE_COMPRESSION_THRESHHOLD", 25000);
    const bool compress = compression == 1 || (compression != 0 && cells >= threshold);

    EWriteOutcome outcome = EWriteOutcome::kFailed;
    try
    {
        file.SetTextEncoding(1);
        if (!file.OSOpenFStream(GFileRef::kOut, compress))
            outcome = EWriteOutcome::kNotOpened;
        else
        {
            GQZTStream& stream = *file.GetStream();
            {
                StFileNumberLocale fileNumbers(Prefs(), *this);
                stream.imbue(GFileNumberFacet::GetFileLocale());
                stream.precision(GFileNumberFacet::GetFileIOPrecision());

                if (showProgress &&
                    cells >= GTextUtils::GetNumberByKey(L"ZUZI_NUM_POINTS_TO_DISPLAY_FILESAVE_MONITOR", 1000))
                {
                    auto* monitor = new GProgressMonitor(false);
                    SetSaveProgressMonitor(monitor);
                    monitor->mHeading =
                        GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_SAVING_FILE_PROGRESS"),
                                               GTextUtils::GetStringByKey(L"ZUZI_SAVING_FILE_PROGRESS_SUB"),
                                               displayName.empty() ? file.GetFileName() : displayName);
                    monitor->Show();
                    monitor->mMaximum = static_cast<int>(std::min<std::uint32_t>(cells, INT32_MAX));
                    monitor->OSSetMaximum();
                    monitor->Update();
                }

                WriteToXDUDStream(stream);
            }
            GMessenger::SendMessageToObject(4, Msg::kKeepCalibrations, nullptr);

            // Only a file completed by its close counts as saved; a stream
            // that failed is dropped, which leaves the old file in place.
            const bool written = !stream.fail() && file.CloseFStream();
            file.Clear();
            if (!written)
            {
                GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_FILE_WRITE_FAILURE"));
            }
            else
            {
                outcome = EWriteOutcome::kWritten;
                if (purpose == 0 && brain)
                    brain->DeleteAutoSaveFile();
                if (clearModified)
                    SetModified(false);
            }
        }
    }
    catch (const std::system_error& failure)
    {
        file.Clear();
        SetSaveProgressMonitor(nullptr);
        outcome = EWriteOutcome::kFailed;
        GUtils::MessageBoxW(GTextUtils::ConvertNarrowToWide(failure.what()));
    }

    RemaximizeTables();
    for (int id : editing)
        GMessenger::SendMessageToObject(id, Msg::kRestartLocalEdit, nullptr);
    SetSaveProgressMonitor(nullptr);
    mSavePurpose = 0;

    if (outcome == EWriteOutcome::kNotOpened)
        GUtils::MessageBoxW(GTextUtils::ReplaceAll(
            GTextUtils::GetStringByKey(L"ZUZI_ERROR_FILE_COULD_NOT_BE_WRITTEN"),
            GTextUtils::GetStringByKey(L"ZUZI_ERROR_FILE_COULD_NOT_BE_WRITTEN_SUB"), file.GetFileName()));
    return outcome;
}

bool GDocument::SaveAs(int purpose, unsigned fileKind, const GFileRef* target, std::wstring displayName,
                       bool rememberAsRecent)
{
    GPreferences* prefs = Prefs();
    GFileRef chosen;
    if (!target)
    {
        chosen = mFileRef;
        // A template's own name is never proposed.
        if (mStationery)
            chosen.SetUntitled(true);
        std::wstring folder = chosen.GetFolderPath();
        if (folder.empty() || mStationery)
            folder = mLastSaveFolder;
        if (folder.empty() && prefs)
            folder = prefs->GetDocumentsFolder().GetPath();
        if (!GFileRef::OSUserSelectSaveFile(folder, fileKind, &chosen))
            return false;
        mLastSaveFolder = chosen.GetFolderPath();
        // A document saved somewhere is looked for there next.
        if (fileKind == GFileRef::kNativeFileKind)
            mLastOpenFolder = mLastSaveFolder;
    }
    else
        chosen = *target;

    // A copy written to a given target leaves the document's own name as it
    // is; a failed write gives the document its old name back.
    const std::wstring formerName = mFileName;
    if (displayName.empty())
    {
        displayName = chosen.GetFileName();
        if (!target)
        {
            mFileName = displayName;
            OSSetDocumentTitle(mFileName);
        }
    }
    mCountsAsNewFile = false;

    const EWriteOutcome outcome = WriteDocumentFile(purpose, false, &chosen, displayName, true, true);
    const bool written = outcome == EWriteOutcome::kWritten;
    if (written && !target && !mModified)
    {
        chosen.SetUntitled(false);
        mFileRef = chosen;
        OSUpdateUserFileNameDisplay();
    }
    else if (!written && mFileName != formerName)
    {
        mFileName = formerName;
        OSSetDocumentTitle(mFileName);
    }
    mZeroShownAutomatically = false;
    if (rememberAsRecent && prefs)
        prefs->AddRecentFile(chosen);
    // A file that cannot be made: the user may choose another name.
    if (outcome == EWriteOutcome::kNotOpened && purpose == 0)
        return SaveAs(0, GFileRef::kNativeFileKind, nullptr, std::wstring(), true);
    return written;
}

bool GDocument::SaveModified()
{
    bool updatingFirmware = false;
    GMessenger::SendMessageToObject(4, Msg::kIsUpdatingFirmware, &updatingFirmware);
    if (updatingFirmware)
        return false;

    ZIVABrain* controller = GetDUDBrain(false);
    bool mayClose = !controller || controller->ConfirmQuitWhileCollecting();
    StoreReplayWindowRect(*this);

    if (mayClose && mModified)
    {
        const int answer = GDialogs::DoSaveChangesDlg(TitleName(GetFileName()));
        if (answer == 0)
        {
            if (controller)
                controller->ResetForNewExperiment();
            // A save that failed keeps the experiment open.
            if (mFileName.empty() || mStationery)
                mayClose = SaveAs(0, GFileRef::kNativeFileKind, nullptr, std::wstring(), true);
            else
                mayClose = DoSaveCurrentFile(0, false, nullptr, std::wstring(), true, true);
        }
        else if (answer != 1)
            mayClose = false;
    }
    if (mayClose && controller)
        controller->ResetForNewExperiment();
    return mayClose;
}
