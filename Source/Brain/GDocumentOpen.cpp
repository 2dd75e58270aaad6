// Opening a native document file: the questions before it, the choice of
// the file, the read with colliding object IDs renumbered, and what follows
// a good or a bad read.
#include "GDocument.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDialogs.h"
#include "GDrawing.h"
#include "GMessageIds.h"
#include "GXDrawingContext.h"
#include "GFileIO.h"
#include "GMainWindow.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GPreferences.h"
#include "GQZTStream.h"
#include "GTextUtils.h"
#include "GUITable.h"
#include "GUIQuickTime.h"
#include "GUtils.h"
#include "SGAppErrorDlgOptions.h"
#include "STextImportRequest.h"
#include "StStopDUDActivity.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <new>
#include <string>
#include <string_view>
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

// Whether a page rectangle read from a file is one to keep: numbers, an
// area, and within the largest page the program shows.
bool IsStoredPageSize(const GRealRect& page)
{
    constexpr double extent = GDrawing::kLargestPageExtent;
    for (const double edge : {page.left, page.top, page.right, page.bottom})
        if (!std::isfinite(edge) || std::fabs(edge) > extent)
            return false;
    return page.right > page.left && page.bottom > page.top;
}
} // namespace


namespace
{
// The extension of the path's file name from its last dot; empty without one.
std::wstring ExtensionOf(const GFileRef& file)
{
    const std::wstring name = file.GetFileName();
    const size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? std::wstring() : name.substr(dot);
}

// The report of a file that could not be parsed: the fatal-error report with
// the file's contents in place of the trace.
std::wstring BuildBadFileReport(const GFileRef& file, const std::wstring& message)
{
    std::wstring contents;
    const double cutoff = GTextUtils::GetNumberByKey(L"ZUZI_FILESIZE_CUTOFF_FOR_ERROR_FILE", 50000);
    if (static_cast<double>(file.OSGetFileSize()) > cutoff)
        contents = L"File too large to load in webpage.";
    else if (!GUtils::ReadFileIntoString(file.GetPath(), &contents))
        contents = L"Can't read file for error string.";
    return GUtils::BuildAssertReport(L"GDocument", L"OpenFile", 0, message, std::wstring(), contents);
}

// Whether the file is text that holds no tag to read, from its first 64 KiB
// (or the whole of a shorter file): no "<" at all, no zero byte, no gzip or
// UTF-16 mark. A document of any writer (plain or compressed) starts with
// its first tag, so such a file is no document, and reading it as one would
// only pass over every byte in search of a tag.
bool StartsAsText(const GFileRef& file)
{
    std::string head(std::size_t{64} << 10, '\0');
    std::FILE* stream = GFileRef::OSFOpen(file.GetPath(), false);
    if (!stream)
        return false;
    head.resize(std::fread(head.data(), 1, head.size(), stream));
    std::fclose(stream);
    if (head.empty())
        return false;
    // Gzip's magic bytes, and either UTF-16 byte-order mark.
    const std::string_view mark = std::string_view(head).substr(0, 2);
    if (mark == "\x1F\x8B" || mark == "\xFF\xFE" || mark == "\xFE\xFF")
        return false;
    return head.find('<') == std::string::npos && head.find('\0') == std::string::npos;
}

// Where the Open dialog starts: the last folder a document was opened from
// or saved to; the first time the experiments folder, but only where it
// exists (a fresh installation has none, and a dialog asked for a missing
// folder starts anywhere), else the user's documents folder.
std::wstring OpenStartFolder(const std::wstring& lastOpenFolder, const GPreferences* prefs)
{
    if (!lastOpenFolder.empty() || !prefs)
        return lastOpenFolder;
    GFileRef experiments(prefs->GetDefaultFolderRef().GetFolderPath(), 0);
    experiments.SetIsDirectory(true);
    if (!experiments.GetPath().empty() && experiments.OSExists() && experiments.OSIsDirectory())
        return experiments.GetPath();
    return prefs->GetDocumentsFolder().GetPath();
}
} // namespace

void GDocument::TakeFilePageSize()
{
    // The pages keep the size they were saved with, and their objects their
    // bounds: whatever the window's size, a save writes back what was read.
    GRealRect size = mFilePageBounds;
    if (IsStoredPageSize(size))
        gWindowPageRect = size;
    else
        size = GetEntireWindowPageShape();
    if (size.IsEmpty())
        return;
    for (int i = 0; i < GetChildCount(); ++i)
        if (auto* page = dynamic_cast<GPage*>(GetChildPtrFromIndex(i)))
            page->SetXBounds(size);
}

bool GDocument::OpenFile(const GFileRef* ref, bool startupFile, std::wstring displayName,
                         bool rememberAsRecent)
{
    GApplicationBrain* brain = GetAppBrain();
    if (!GUtils::Assert(brain != nullptr, __FILE__, "GDocument::OpenFile", __LINE__))
        return false;
    GPreferences* prefs = brain->GetPreferences();

    // --- Preparation ---
    GMessenger::SendMessage(Msg::kStopReplay, nullptr);
    if (!startupFile)
        GMessenger::SendMessageToObject(4, Msg::kStopAutoIDFileTimer, nullptr);
    bool collecting = false;
    GMessenger::SendMessageToObject(4, Msg::kIsCollecting, &collecting);
    if (collecting)
    {
        if (!GUtils::YesNo(GTextUtils::GetStringByKey(L"ZUZI_STOP_COLLECTION_FILENEW")))
            return true;
        GMessenger::SendMessageToObject(4, Msg::kStopCollection, nullptr);
    }
    brain->SetSensorSetupMode(0);
    GFileRef file = ref ? *ref : GFileRef();

    // Reported when the file was not chosen, could not be opened or was refused.
    const auto notOpened = [&file]
    {
        if (!file.GetPath().empty() && !file.IsDirectory() && !file.OSIsDirectory())
            GUtils::MessageBoxW(GTextUtils::ReplaceAll(
                GTextUtils::GetStringByKey(L"ZUZI_FILE_OPEN_FAILED"),
                GTextUtils::GetStringByKey(L"ZUZI_FILE_OPEN_FAILED_NAME"), file.GetPath()));
        return false;
    };

    // --- Choosing the file ---
    if (file.GetPath().empty() || file.IsDirectory() || file.OSIsDirectory())
    {
        StStopDUDActivity pauseReadouts;
        std::wstring folder = file.GetPath();
        if (folder.empty())
            folder = OpenStartFolder(mLastOpenFolder, prefs);
        if (!GFileRef::OSUserSelectFile(folder, &file, std::wstring(), GFileRef::kNativeFileKind) ||
            file.GetPath().empty())
            return notOpened();
        // The next Open starts where the user was, wherever that is.
        mLastOpenFolder = file.GetFolderPath();
    }

    // --- Refusing older files ---
    if (ExtensionOf(file) == L".vrk")
    {
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_ERROR_IMPORTING_DUD"));
        return notOpened();
    }

    // --- Unsaved changes ---
    bool dropUnsaved = false;
    if (mModified)
    {
        int answer = GDialogs::DoSaveChangesDlg(TitleName(GetFileName()));
        if (answer == 0)
        {
            // A save that failed or was cancelled keeps the experiment.
            const bool saved = mFileName.empty() || mStationery
                                   ? SaveAs(0, GFileRef::kNativeFileKind, nullptr, std::wstring(), true)
                                   : DoSaveCurrentFile(0, false, nullptr, std::wstring(), true, true);
            if (!saved)
                answer = 2;
        }
        if (answer != 0 && answer != 1)
            return false;
        // The unsaved work is dropped only once the new file is open: an
        // open that fails leaves it modified, with its recovery files.
        dropUnsaved = true;
    }

    // --- Reading ---
    file.SetTextEncoding(1);
    if (file.GetPath().empty() || !file.OSOpenFStream(GFileRef::kIn, true))
        return notOpened();
    if (dropUnsaved)
        SetModified(false);
    mReadErrorText.clear();

    GMainWindow* mainWindow = brain->GetMainWindow();
    bool damaged = false;
    // The reader itself found the file cut short or damaged (rather than
    // the read throwing): what it read before is sound.
    bool readerDamaged = false;
    // Malformed text alone in a plain file: a text file in another encoding,
    // which may still be imported, rather than a damaged document.
    bool otherEncoding = false;
    // The read ran out of memory: the open is refused, the program goes on.
    bool outOfMemory = false;
    {
        StStopDUDActivity pauseReadouts;
        if (ZIVABrain* controller = GetDUDBrain(false))
            controller->CancelStartupTimer();
        GMessenger::SendMessage(Msg::kReplayFinished, nullptr);
        if (rememberAsRecent && prefs)
            prefs->AddRecentFile(file);
        mCoherent = true;
        mMathConstants.clear();
        mAbsoluteVersion = L"0";

        GApplicationBrain::OSSetCursorType(49);
        GUtils::Assert(mainWindow != nullptr, __FILE__, "GDocument::OpenFile", __LINE__);
        if (mainWindow)
            mainWindow->OSBeginDocumentRead();

        ClearCurrentFile();
        SetTableSelectionToRestore(0, -1, 0);
        GStdObject::BeginIDRemapping();
        if (!startupFile)
            GMessenger::SendMessageToObject(4, Msg::kReadingDocument, nullptr);

        // Native files are normally compressed: their text is about eight
        // times their size.
        std::uint64_t expected = file.OSGetFileSize();
        const std::wstring extension = ExtensionOf(file);
        if (extension == L".tvrk" || extension == L".tvrg")
            expected *= 8;
        if (displayName.empty())
            displayName = file.GetFileName();
        // A text file (a CSV) holds no tag: read as a document it would be
        // passed over byte by byte before its import reads it again.
        const bool text = StartsAsText(file);
        try
        {
            if (!text)
            {
                GFileIO reader(*file.GetStream(),
                               static_cast<std::uint32_t>(
                                   std::min<std::uint64_t>(expected, std::numeric_limits<std::uint32_t>::max())),
                               displayName);
                brain->ReadFromFile(reader);
                // Damaged bytes (a gzip check that fails, malformed text) and a
                // stream cut short can still leave well-formed tags behind.
                damaged = readerDamaged = reader.HasReadError();
                if (damaged && reader.GetReadError() == GFileIO::kReadDamaged && !file.GetStream()->bad())
                    if (auto* stream = dynamic_cast<const GQZTStream*>(file.GetStream()))
                        otherEncoding = stream->HasOnlyMalformedText();
            }
        }
        catch (const std::bad_alloc&)
        {
            // Told once what was read has been freed.
            brain->ReleaseEmergencyReserve();
            outOfMemory = true;
        }
        catch (...)
        {
            ReportReadFailure(brain);
            damaged = true;
        }
        file.CloseFStream();
        // Unsaved work dropped for a file that could not be opened keeps its
        // recovery files.
        if (dropUnsaved && !outOfMemory)
            brain->DeleteAutoSaveFile();
    }

    bool untitled = false;
    bool partlyRead = false;
    // A file cut short never reaches its closing coherence tag: its pages
    // and the data read before the cut are kept all the same, as those of
    // a file damaged further on are.
    if (outOfMemory)
        untitled = RecoverFromBadRead(file, startupFile, true, true);
    else if ((mCoherent || (readerDamaged && !otherEncoding)) && GetPageCount() > 0)
    {
        // --- After a good read ---
        GStdObject::EndIDRemapping();
        AddPiConstant();
        if (mCreatorApp == 3)
            CleanupSolvantaDifferences(displayName);
        mFileRef = file;
        GMessenger::SendMessage(Msg::kDocumentOpened, nullptr);
        // A template opens as stationery: saving it asks for a new name.
        if (file.IsUntitled())
        {
            mStationery = true;
            file.SetUntitled(false);
            mFileRef = file;
        }
        SetModified(false);
        // A document opened from the recent files or the command line counts
        // as one opened from its folder; the start-up file does not.
        if (!startupFile)
            mLastOpenFolder = file.GetFolderPath();
        mOpenedAsStartupFile = startupFile;
        mCountsAsNewFile = startupFile && prefs && prefs->mStartupFileReadOnly;
        mOpenedByUser = !startupFile;

        SetCurrentPageIndex(0, false);
        TakeFilePageSize();
        GPage* first = GetPagePtr(0);
        if (first->GetReplayWindowRect().bottom == 0 && brain->IsUtilityWindowVisible(9))
            first->SetReplayWindowShown(true);
        SetCurrentPageIndex(0, true);
        if (GMainWindow* window = brain->GetMainWindow())
            window->OSResizePage();
        GetCurrentPage()->OS_XInvalidateAll();
        // The movies and pictures that could not be shown, in one message.
        GUIQuickTime::TellRefusedMedia();

        int tableID = 0;
        int columnID = 0;
        int row = 0;
        GetTableSelectionToRestore(tableID, columnID, row);
        if (tableID != 0 && GetCurrentPage()->IsDeepChildID(tableID))
            if (auto* table = dynamic_cast<GUITable*>(GetObjectPtrFromID(tableID)))
            {
                table->SelectCell(columnID, row);
                table->SetSelected(true);
                table->ActivateLocalEditInArea(std::wstring());
            }

        if (ZIVABrain* controller = GetDUDBrain(false))
        {
            std::vector<ZIVASensor*> sensors;
            controller->GetSensorPtrVector(sensors, std::wstring(), 0);
            for (ZIVASensor* sensor : sensors)
                if (sensor->ShouldUseSmartSensorCalibration())
                    if (auto* column =
                            dynamic_cast<GColumn*>(GetObjectPtrFromID(sensor->GetPrimaryColumnID())))
                        column->SetShowLiveReadout(true);
        }

        // What was read before the damage is kept, but never as the file:
        // a later Save must not put it over the damaged original.
        if (damaged)
        {
            ReportDamagedRead(GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_FILE_PARTLY_READ"),
                                                     GTextUtils::GetStringByKey(L"ZUZI_FILE_PARTLY_READ_SUB"),
                                                     file.GetPath()));
            untitled = partlyRead = true;
        }
        else
            // Sound as a file, but part of it was not taken (an equation
            // that cannot be read): the user hears why.
            ReportDamagedRead(std::wstring());
    }
    else
        untitled = RecoverFromBadRead(file, startupFile, damaged && !otherEncoding);

    // --- End of a read, good or bad ---
    if (mainWindow)
        mainWindow->OSEndDocumentRead();
    GMessenger::PostMessageToObject(4, Msg::kDocumentRead, __func__, __FILE__, __LINE__);

    // --- Naming ---
    if (startupFile && prefs && prefs->mStartupFileReadOnly)
    {
        mFileName = GFileRef::GetDefaultFileName(GFileRef::kNativeFileKind);
        OSSetDocumentTitle(mFileName);
    }
    else if (untitled)
    {
        mFileName = GTextUtils::GetStringByKey(L"ZUZI_BLANK");
        OSSetDocumentTitle(mFileName);
        mFileRef.Clear();
    }
    else
    {
        mFileName = displayName;
        OSSetDocumentTitle(mFileName);
    }
    if (partlyRead)
    {
        // The data shown exist nowhere else: leaving them asks to save them.
        mFileRef.Clear();
        SetModified(true);
    }
    OSUpdateUserFileNameDisplay();
    // A recovery file that could not be opened stays for another try.
    return !outOfMemory;
}

void GDocument::ReportDamagedRead(const std::wstring& message) const
{
    std::wstring text = message;
    if (!mReadErrorText.empty())
        text += (text.empty() ? L"" : L"\n\n") + mReadErrorText;
    if (!text.empty())
        GUtils::MessageBoxW(text);
}

void GDocument::ReportReadFailure(GApplicationBrain* brain)
{
    try
    {
        throw;
    }
    catch (const std::system_error& failure)
    {
        GUtils::MessageBoxW(GTextUtils::ConvertNarrowToWide(failure.what()));
    }
    catch (const std::bad_alloc&)
    {
        if (brain)
            brain->ReleaseEmergencyReserve();
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_NOT_ENOUGH_MEMORY"));
        if (brain)
            brain->AllocateEmergencyReserve();
    }
}

bool GDocument::RecoverFromBadRead(GFileRef& file, bool startupFile, bool damaged, bool outOfMemory)
{
    // The objects read so far stop being renumbered, and what a damaged file
    // left behind goes before the new experiment is made.
    GStdObject::EndIDRemapping();
    ClearCurrentFile();
    // The new experiment has no file: a save must never go over the
    // previous experiment's.
    mFileRef.Clear();
    GMessenger::SendMessageToObject(4, Msg::kDocumentRead, nullptr);
    CreateInitialPage();
    SetModified(false);
    const int newExperiment = startupFile ? 142 : 126;

    if (outOfMemory)
    {
        // The memory of what was read is free again: the message can be
        // shown, and the reserve taken again for the next time.
        if (GApplicationBrain* brain = GetAppBrain())
            brain->AllocateEmergencyReserve();
        GUtils::MessageBoxW(GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_FILE_NOT_ENOUGH_MEMORY"),
                                                   GTextUtils::GetStringByKey(L"ZUZI_FILE_OPEN_FAILED_NAME"),
                                                   file.GetPath()));
        GMessenger::SendMessage(newExperiment, nullptr);
        return true;
    }

    // A damaged file (a cut or corrupt gzip document) is never offered as
    // text: its import would make a data set of garbage.
    if (mCoherent && !damaged)
    {
        // A well-formed file that holds no experiment may be text.
        if (!GUtils::YesNo(GTextUtils::GetStringByKey(L"ZUZI_FILE_ERROR")))
        {
            GMessenger::SendMessage(newExperiment, nullptr);
            return true;
        }
        GMessenger::SendMessage(newExperiment, nullptr);
        STextImportRequest request;
        request.filePath = file.GetPath();
        file.SetPath(std::wstring());
        // A CSV file goes the way File > Import From > CSV File takes it, its
        // header line naming the columns.
        const bool csv = GTextUtils::ConvertToUppercase(GTextUtils::GetFileExtension(request.filePath)) == L".CSV";
        if (GMessenger::SendMessage(csv ? Msg::kImportCSV : Msg::kImportText, &request) == 0)
            return false;
        if (startupFile)
        {
            ClearCurrentFile();
            CreateInitialPage();
            GMessenger::SendMessage(Msg::kNewDefaultExperiment, nullptr);
            SetModified(false);
        }
        else
            GMessenger::SendMessage(Msg::kFileNew, nullptr);
        return true;
    }

    SGAppErrorDlgOptions options;
    options.message =
        GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_BAD_FILE_PARSING"),
                               GTextUtils::GetStringByKey(L"ZUZI_BAD_FILE_PARSING_FILE_SUB"), file.GetPath());
    if (!mReadErrorText.empty())
        options.message += L"\n\n" + mReadErrorText;
    options.report = BuildBadFileReport(file, options.message);
    GDialogs::DoAppErrorDlg(&options);
    GMessenger::SendMessage(newExperiment, nullptr);
    return true;
}
