/*
 * Runs the handheld commands as one repeated sequence: choose a source, fill a dialog record for
 * it, run the dialog, then act on the paths the dialog returned. Open, save and import stage the
 * document as a local file whose name comes from the source and the command, and delete that file
 * once it has been used. Open and save also read the movie paths out of the staged file and move
 * each movie separately, so one failed movie is reported without stopping the rest. The source's
 * browser folder is the state carried from one command to the next. A source connected just for a
 * command must be released on the way out, so every path after a successful choice has to reach
 * that cleanup.
 */
#include "GSolvantaBrowser.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GFileRef.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SSelectNamesDlgData.h"
#include "SSolvantaFileTransportDlgData.h"
#include "StWaitCursor.h"
#include "ZIVABrain.h"
#include "ZIVASolvantaBaseSource.h"
#include "ZIVASolvantaSource.h"

#include <algorithm>

namespace
{
constexpr int kHandheldType = 43;
constexpr int kMiniType = 44;
constexpr unsigned char kDeletableFlag = 0x20;

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The part of a handheld path up to and including its last "/".
std::wstring HandheldFolderOf(const std::wstring& path)
{
    // The slash is kept so that a file name can be appended directly: "/data/run1" gives "/data/",
    // and a bare "run1" gives "/".
    const std::size_t slash = path.rfind(L'/');
    return slash == std::wstring::npos ? std::wstring(L"/") : path.substr(0, slash + 1);
}

// The computer's copy of a handheld file for the command.
GFileRef LocalFile(const ZIVASolvantaSource* source, const wchar_t* suffix)
{
    // The suffix keeps the commands' staged files apart, but the same command on the same source
    // reuses one path. Callers delete the file when they are done with it.
    return GFileRef(GUtils::OSGetApplicationTemporaryFolder() + source->GetSourceDescription(true) + suffix, 0);
}

// The dialog's record for the source, in the folder it used last.
SSolvantaFileTransportDlgData MakeRecord(ZIVASolvantaSource* source, int mode)
{
    SSolvantaFileTransportDlgData data;
    data.mode = mode;
    data.source = source;
    // A source with no remembered folder leaves the record's own default folder in place.
    if (!source->GetBrowserFolder().empty())
        data.folder = source->GetBrowserFolder();
    return data;
}

GDocument* Document()
{
    // Null when there is no application brain as well as when it has no document, so callers need
    // a single test.
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetDocument() : nullptr;
}
} // namespace

// --- Choosing the handheld ---

ZIVASolvantaBaseSource* GSolvantaBrowser::ChooseSingleSolvanta(const std::wstring& title, const std::wstring& prompt,
                                                               bool handhelds, bool minis)
{
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return nullptr;
    std::vector<ZIVASolvantaBaseSource*> sources;
    // Handhelds are gathered before minis, which fixes the order of the list shown to the user
    // when both kinds are wanted.
    for (const auto& [wanted, type] : {std::pair{handhelds, kHandheldType}, std::pair{minis, kMiniType}})
    {
        if (!wanted)
            continue;
        std::vector<int> ids;
        controller->GetOnlineDUDSourceIDs(ids, type);
        for (const int id : ids)
        {
            auto* source = dynamic_cast<ZIVASolvantaBaseSource*>(controller->GetSourceByID(id, false));
            // A source that is missing or of another class is left out, so the pointers in the
            // list can be used below without a null check.
            if (GUtils::Assert(source != nullptr, __FILE__, "GSolvantaBrowser::ChooseSingleSolvanta", __LINE__))
                sources.push_back(source);
        }
    }
    if (sources.size() == 1)
        return sources.front();
    // A request that includes minis never connects anything; it just returns null.
    if (sources.empty())
        return handhelds && !minis ? ConnectTemporarySolvanta() : nullptr;

    // Names are added in the order of the sources, so an index from the dialog is also an index
    // into the sources. Both lists must stay in step.
    SSelectNamesDlgData names;
    for (const ZIVASolvantaBaseSource* source : sources)
        names.names.push_back(source->GetSourceDescription(false));
    names.title = title;
    names.prompt = prompt;
    names.allowSeveral = false;
    // The dialog hands its result back in the preselected list; an accepted dialog with nothing
    // selected counts as a cancel.
    if (!GDialogs::DoSelectNamesDlg(&names) || names.preselected.empty())
        return nullptr;
    const int chosen = names.preselected.front();
    // The index is checked against the list before the cast to an unsigned type: with three
    // sources 0 to 2 are accepted, while -1 or 3 gives null.
    return chosen >= 0 && chosen < static_cast<int>(sources.size()) ? sources[static_cast<std::size_t>(chosen)]
                                                                    : nullptr;
}

ZIVASolvantaSource* GSolvantaBrowser::ConnectTemporarySolvanta()
{
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return nullptr;
    std::vector<std::wstring> names;
    ZIVASolvantaBaseSource::GetUnusedPortsOfType(0, false, &names, nullptr);
    if (names.empty())
        return nullptr;
    const int id = controller->AddOnlineSource(names.front(), ZIVASolvantaBaseSource::kSolvantaPortType);
    // An id of 0 means the source could not be added, so it is not looked up.
    auto* source = id != 0 ? dynamic_cast<ZIVASolvantaSource*>(controller->GetSourceByID(id, false)) : nullptr;
    if (source)
        source->SetTemporarySource(true);
    return source;
}

ZIVASolvantaSource* GSolvantaBrowser::ChooseHandheld()
{
    // Asking for handhelds without minis is what lets the chooser fall back to connecting a free
    // unit.
    return dynamic_cast<ZIVASolvantaSource*>(ChooseSingleSolvanta(
        Text(L"ZUZI_VQ_BROWSER_OPEN_TITLE"), Text(L"ZUZI_VQ_BROWSER_INSTRUCTIONS"), true, false));
}

void GSolvantaBrowser::DestroyTemporarySources()
{
    if (ZIVABrain* controller = GetDUDBrain(false))
        controller->DestroyTemporarySources();
}

// --- Messages and movie files ---

std::wstring GSolvantaBrowser::CopyMessage(const wchar_t* key, const std::wstring& path,
                                           const ZIVASolvantaSource* source)
{
    const std::wstring text = GTextUtils::ReplaceAll(Text(key), Text(L"ZUZI_VQ_FILE_SUB"), path);
    return GTextUtils::ReplaceAll(text, Text(L"ZUZI_VQ_SOURCE_SUB"), source->GetSourceDescription(false));
}

std::vector<std::wstring> GSolvantaBrowser::GetReferencedMoviePaths(const std::wstring& documentPath)
{
    return GFileRef::GetQTAbsolutePathsInFile(documentPath);
}

std::wstring GSolvantaBrowser::GetSafeMovieFileName(const std::wstring& moviePath)
{
    // Documents written on another system separate with "\".
    const std::size_t cut = moviePath.find_last_of(L"/\\");
    // Either separator ends the folder part: "C:\clips\cart.mov" and "clips/cart.mov" both give
    // "cart.mov", while "clips/" leaves an empty name and is refused.
    const std::wstring name = cut == std::wstring::npos ? moviePath : moviePath.substr(cut + 1);
    if (name.empty() || name == L"." || name == L"..")
        return std::wstring();
    if (std::any_of(name.begin(), name.end(), [](wchar_t c) { return c < 0x20 || c == 0x7F; }))
        return std::wstring();
    return name;
}

bool GSolvantaBrowser::LocalMovieFile(const std::wstring& moviePath, const wchar_t* failureKey,
                                      const ZIVASolvantaSource* source, GFileRef* local)
{
    const std::wstring folder = GUtils::OSGetApplicationTemporaryFolder();
    const std::wstring name = GetSafeMovieFileName(moviePath);
    *local = GFileRef(folder + name, 0);
    // The reference is read back after it is built: unless it reports exactly the temporary folder
    // and the name asked for, the movie is refused. The output reference has been assigned even
    // then, so callers must use it only when the result is true.
    if (folder.empty() || name.empty() || local->GetFolderPath() != folder || local->GetFileName() != name)
    {
        GUtils::MessageBoxW(CopyMessage(failureKey, moviePath, source));
        return false;
    }
    return true;
}

// --- The commands ---

void GSolvantaBrowser::OpenFromSolvanta()
{
    ZIVASolvantaSource* source = ChooseHandheld();
    if (!source)
        return;
    SSolvantaFileTransportDlgData data = MakeRecord(source, SSolvantaFileTransportDlgData::kOpen);
    if (GDialogs::DoSolvantaFileTransportDlg(&data))
    {
        GFileRef local = LocalFile(source, L"Open");
        // Declared outside the block so that the wait cursor is gone before the document is
        // opened, while the result of the copy is still known.
        bool copied = false;
        {
            StWaitCursor wait;
            copied = source->VQCopyFileFromSolvanta(data.chosenPath, local, false);
            if (!copied)
                GUtils::MessageBoxW(CopyMessage(L"ZUZI_CANT_COPY_FROM_VQ", data.chosenPath, source));
            else
            {
                // Movies are looked for beside the document on the handheld, whatever folder their
                // stored path names: for "/data/run1", a movie path "C:\clips\cart.mov" is fetched
                // from "/data/cart.mov".
                const std::wstring handheldFolder = HandheldFolderOf(data.chosenPath);
                for (const std::wstring& moviePath : GetReferencedMoviePaths(local.GetPath()))
                {
                    GFileRef movie;
                    if (!LocalMovieFile(moviePath, L"ZUZI_CANT_COPY_FROM_VQ", source, &movie))
                        continue;
                    const std::wstring remote = handheldFolder + movie.GetFileName();
                    // A movie that cannot be copied is reported, and the document still opens
                    // without it.
                    if (!source->VQCopyFileFromSolvanta(remote, movie, false))
                        GUtils::MessageBoxW(CopyMessage(L"ZUZI_CANT_COPY_FROM_VQ", remote, source));
                }
                source->SetBrowserFolder(data.folder);
            }
        }
        GDocument* document = Document();
        if (copied && document && document->OpenFile(&local, false, std::wstring(), false))
        {
            // The document has no place on the computer yet: saving asks
            // for one.
            document->SetFileRef(GFileRef());
            document->SetFileName(std::wstring());
            document->OSSetDocumentTitle(std::wstring(), false);
            document->SetModified(true);
        }
        // Only the staged document goes, whether or not it opened. The movie copies stay, since
        // the open document refers to them.
        local.OSDelete();
    }
    DestroyTemporarySources();
}

void GSolvantaBrowser::SaveToSolvanta()
{
    ZIVASolvantaSource* source = ChooseHandheld();
    GDocument* document = Document();
    if (!source || !document)
    {
        // The handheld was chosen before the document was tested, so one may have been connected
        // already and has to be released here.
        DestroyTemporarySources();
        return;
    }
    SSolvantaFileTransportDlgData data = MakeRecord(source, SSolvantaFileTransportDlgData::kSaveAs);
    const std::wstring name = document->GetUserFileName();
    // The last extension is replaced: "run.1.abc" becomes "run.1" plus the handheld extension. A
    // name without a dot is kept whole, because the failed search makes substr take everything.
    data.chosenPath = name.substr(0, name.rfind(L'.')) + L"." + Text(L"ZUZI_SOLVANTA_FILE_EXTENSION");
    if (GDialogs::DoSolvantaFileTransportDlg(&data))
    {
        GFileRef local = LocalFile(source, L"Save");
        // The document keeps its own file; a write that fails is reported.
        if (document->DoSaveCurrentFile(2, false, &local, std::wstring(), false, false))
        {
            StWaitCursor wait;
            // The document goes first; if it cannot be copied, no movie is sent and the folder is
            // not remembered.
            if (!source->VQCopyFileToSolvanta(local, data.chosenPath))
                GUtils::MessageBoxW(CopyMessage(L"ZUZI_CANT_COPY_TO_VQ", data.chosenPath, source));
            else
            {
                const std::wstring handheldFolder = HandheldFolderOf(data.chosenPath);
                // The paths are read from the staged copy just written, so they are the ones the
                // handheld's document will contain.
                for (const std::wstring& moviePath : GetReferencedMoviePaths(local.GetPath()))
                {
                    GFileRef movie;
                    if (!LocalMovieFile(moviePath, L"ZUZI_CANT_COPY_TO_VQ", source, &movie))
                        continue;
                    const std::wstring remote = handheldFolder + movie.GetFileName();
                    if (!source->VQCopyFileToSolvanta(movie, remote))
                        GUtils::MessageBoxW(CopyMessage(L"ZUZI_CANT_COPY_TO_VQ", remote, source));
                    // Only the copy the save made goes: a movie opened from
                    // a handheld lives in that folder, and the open
                    // document still shows it.
                    if (movie.GetPath() != GFileRef(GTextUtils::TranslatePathFromFile(moviePath), 0).GetPath())
                        movie.OSDelete();
                }
                source->SetBrowserFolder(data.folder);
            }
        }
        // Runs even when the save failed, so a partly written file does not stay behind.
        local.OSDelete();
    }
    DestroyTemporarySources();
}

void GSolvantaBrowser::DeleteFromSolvanta()
{
    ZIVASolvantaSource* source = ChooseHandheld();
    if (!source)
        return;
    SSolvantaFileTransportDlgData data = MakeRecord(source, SSolvantaFileTransportDlgData::kDelete);
    if (GDialogs::DoSolvantaFileTransportDlg(&data))
    {
        std::wstring errors;
        {
            StWaitCursor wait;
            for (const std::wstring& path : data.deleteList)
            {
                std::wstring error;
                // The flags are asked for each path just before its deletion. Flags of 0x21
                // contain the 0x20 bit and go on to the delete; flags of 0x01 give the
                // not-deletable message instead.
                if (source->VQGetFileFlags(path) & kDeletableFlag)
                {
                    if (!source->VQDeleteFolderOrFile(0, path))
                        error = CopyMessage(L"ZUZI_VQ_CANT_DELETE", path, source);
                }
                else
                    error = GTextUtils::ReplaceAll(Text(L"ZUZI_SOLVANTA_FILE_BROWSER_FILE_NOT_DELETABLE"),
                                                   Text(L"ZUZI_SOLVANTA_FILE_BROWSER_NAME_SUB"), path);
                // Failures are collected and the loop goes on, so the user sees one message with a
                // line for each failed path, and no newline before the first.
                if (!error.empty())
                    errors += (errors.empty() ? L"" : L"\n") + error;
            }
        }
        // The folder is remembered only when every path was deleted.
        if (!errors.empty())
            GUtils::MessageBoxW(errors);
        else
            source->SetBrowserFolder(data.folder);
    }
    DestroyTemporarySources();
}

void GSolvantaBrowser::ImportFromSolvanta()
{
    ZIVASolvantaSource* source = ChooseHandheld();
    if (!source)
        return;
    SSolvantaFileTransportDlgData data = MakeRecord(source, SSolvantaFileTransportDlgData::kImport);
    if (GDialogs::DoSolvantaFileTransportDlg(&data))
    {
        GFileRef local = LocalFile(source, L"Import");
        bool copied = false;
        {
            StWaitCursor wait;
            copied = source->VQCopyFileFromSolvanta(data.chosenPath, local, false);
        }
        // The copy's wait cursor has ended by now, so the import or the error message runs without
        // it.
        if (copied)
        {
            source->SetBrowserFolder(data.folder);
            // With no document open nothing is imported, but the staged file is still deleted
            // below.
            if (GDocument* document = Document())
                document->OnFileImportDunmarPro(GFileRef::kNativeFileKind, &local);
        }
        else
            GUtils::MessageBoxW(CopyMessage(L"ZUZI_CANT_COPY_FROM_VQ", data.chosenPath, source));
        local.OSDelete();
    }
    DestroyTemporarySources();
}

void GSolvantaBrowser::RunTerminal()
{
    ZIVASolvantaSource* source = ChooseHandheld();
    if (!source)
        return;
    // Both values are taken before the dialog runs, so the source pointer is not used after it.
    // Removal goes by id and touches this one source, where the other commands end with the
    // general cleanup.
    const bool temporary = source->IsTemporarySource();
    const int id = source->GetID();
    GDialogs::DoVQTerminalDlg(source);
    if (temporary)
        if (ZIVABrain* controller = GetDUDBrain(false))
            controller->RemoveInterface(id);
}
