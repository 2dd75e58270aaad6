// The document's message handler (object 5): the file, page and settings
// commands the brain forwards, the queries of other objects, and the
// default handling that offers every other id to the pages.
#include "GDocument.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SFileSettingsDlgOptions.h"

#include <algorithm>

// Turns numbered messages into calls on the document and answers queries, often by writing through
// the caller's data pointer. Most cases return at once, so neither the base class nor the pages
// see those ids through this handler. Cases that break, and ids not listed, go on to
// GStdObject::Message and then, if that answers 0, to the pages. The settings and constants
// editors work on copies, so a cancelled dialog leaves the document as it was. They announce a
// change by message only after the members hold the new values.
int GDocument::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kIsDocumentModified:
        return mModified ? -1 : 0;
    case Msg::kSetDocumentModified:
        SetModified(true);
        return 0;
    case Msg::kClearDocumentModified:
        SetModified(false);
        return 0;
    case Msg::kSaveAsStationery:
        SaveAsStationery();
        return 0;
    case Msg::kDropStaleLinks:
        return MessageToAllChildren(message, data, true);
    case Msg::kDebugTrace:
        DebugTrace();
        return 0;
    // An answer of 0 does not prove that the file was loaded: OpenFile also returns true when the
    // user declines to stop a running collection, or when a damaged file was replaced by a new
    // experiment. Null data makes OpenFile ask for a file.
    case Msg::kOpenDocument:
        return OpenFile(static_cast<const GFileRef*>(data), false, std::wstring(), true) ? 0 : -1;
    case Msg::kOpenStartupFile:
        if (!OpenFile(static_cast<const GFileRef*>(data), true, std::wstring(), true))
            return -1;
        // The recovery check runs once the start-up file is shown.
        GMessenger::PostMessageToObject(2, Msg::kOfferRecoveredDocument, __func__, __FILE__, __LINE__);
        return 0;
    // The results of both saves are dropped, so 0 means the command was handled, even if the user
    // cancelled.
    case Msg::kSave:
        // A template is saved under a new name, never over itself.
        if (mFileName.empty() || mStationery)
            SaveAs(0, GFileRef::kNativeFileKind, nullptr, std::wstring(), true);
        else
            DoSaveCurrentFile(0, false, nullptr, std::wstring(), true, true);
        return 0;
    case Msg::kSaveAs:
        SaveAs(0, GFileRef::kNativeFileKind, nullptr, std::wstring(), true);
        return 0;
    case Msg::kPrint:
        OnFilePrint(true);
        return 0;
    case Msg::kPrintFromCommandLine:
        OnFilePrint(false);
        return 0;
    case Msg::kEditFileSettings:
        EditFileSettings();
        return 0;
    case Msg::kSetFileNameText:
        SetFileNameText(static_cast<const std::wstring*>(data));
        return 0;
    case Msg::kGetFilePath:
        if (!data)
            return -1;
        *static_cast<std::wstring*>(data) = mFileRef.GetPath();
        return 0;
    case Msg::kGetUserFileName:
        if (!data)
            return -1;
        *static_cast<std::wstring*>(data) = GetUserFileName();
        return 0;
    case Msg::kGetFileRef:
        // The caller receives the address of the document's own mFileRef, not a copy: it sees
        // later changes, and must not use the pointer after the document is gone.
        if (!data)
            return -1;
        *static_cast<GFileRef**>(data) = &mFileRef;
        return 0;
    case Msg::kPrintOptions:
        OnFilePrintOptions();
        return 0;
    case Msg::kPrintDataTable:
        OnFilePrintTableData();
        return 0;
    case Msg::kPrintGraphs:
        OnFilePrintGraph();
        return 0;
    case Msg::kStartReplay:
    case Msg::kReplayFinished:
    case Msg::kStopReplay:
    case Msg::kReplayTimeOffset:
    case Msg::kPauseReplay:
    case Msg::kResumeReplay: // replay, open, clear, print and movie notifications
        // Without pages there is no current page to ask, so the notification counts as handled.
        if (GetPageCount() == 0)
            return 0;
        return GetCurrentPage()->Message(message, data);
    case Msg::kAutoscale:
        if (const int* value = static_cast<const int*>(data))
        {
            // Only 1 and 0 change the flag. Null data or another value, such as 2, leaves it
            // alone, yet the current page still gets the message below.
            if (*value == 1)
                mAutoscale = true;
            else if (*value == 0)
                mAutoscale = false;
        }
        if (GetPageCount() > 0)
            GetCurrentPage()->Message(message, data);
        return 0;
    case Msg::kToggleGraphMatchButton:
        mShowGraphMatchOnToolbar = !mShowGraphMatchOnToolbar;
        GMessenger::SendMessage(Msg::kToolbarLayoutChanged, nullptr);
        // Sent only when the toggle has just turned the button on, and after the toolbar was told
        // of its new layout.
        if (mShowGraphMatchOnToolbar)
            GMessenger::SendMessage(Msg::kGraphMatch, nullptr);
        return 0;
    case Msg::kGetCurrentPage:
        if (!GUtils::Assert(data != nullptr, __FILE__, "GDocument::Message", __LINE__))
            return 0;
        *static_cast<GPage**>(data) = GetPageCount() > 0 ? GetCurrentPage() : nullptr;
        return 0;
    case Msg::kPreviousPage:
        // A negative index counts as page 0 before the step: from -1, this asks for -1 and
        // kNextPage asks for 1. The result is not limited here, so page 0 also asks for -1.
        SetCurrentPageIndex(std::max(mCurrentPageIndex, 0) - 1, true);
        return 0;
    case Msg::kNextPage:
        SetCurrentPageIndex(std::max(mCurrentPageIndex, 0) + 1, true);
        return 0;
    case Msg::kGoToPage:
        if (data)
            SetCurrentPageIndex(*static_cast<const int*>(data), true);
        return 0;
    case Msg::kNewPage:
        AddNewPage();
        return 0;
    case Msg::kDeletePage:
        DoDeleteCurrentPage();
        return 0;
    case Msg::kWriteBlock: // the undo snapshot and clipboard writers
        if (data)
            WriteToXDUDStream(*static_cast<std::wostream*>(data));
        return 0;
    case Msg::kShowZeroButton:
        SetShowZeroOnToolbar(true, true);
        return 0;
    case Msg::kEditMathConstants:
        EditMathConstants();
        return 0;
    case Msg::kMathConstantsChanged:
        // EditMathConstants sends this message without setting the modified mark itself. The
        // break, rather than a return, lets the pages hear of the change too.
        SetModified(true);
        break;
    case Msg::kDataSetDeleted:
        if (!GUtils::Assert(data != nullptr, __FILE__, "GDocument::Message", __LINE__))
            return 0;
        DeleteMoviesOfDataSet(*static_cast<const int*>(data));
        return 0;
    default:
        break;
    }

    // A nonzero answer from the base class ends the search; the pages are offered the message only
    // after a 0.
    const int answer = GStdObject::Message(message, data);
    if (answer != 0 || GetPageCount() == 0)
        return answer;
    return MessageToAllChildren(message, data, false);
}

// The command is hidden and its texts are fixed, not translated.
void GDocument::SaveAsStationery()
{
    if (mFileName.empty())
    {
        GUtils::MessageBoxW(
            L"Saving current file with Stationery set.  You must specify a file name to save to.");
        SaveAs(0, GFileRef::kNativeFileKind, nullptr, std::wstring(), true);
    }
    // Still empty when SaveAs gave the document no name, for instance after a cancel; nothing is
    // then written as stationery.
    if (mFileName.empty())
        return;
    GUtils::MessageBoxW(L"Saving current file with Stationery set.  The file will no longer be writable from "
                        L"inside this application.");
    DoSaveCurrentFile(0, true, nullptr, std::wstring(), true, true);
}

void GDocument::SetFileNameText(const std::wstring* name)
{
    // Null and empty text both reset the name, and mFileRef is rebuilt from the placeholder. A
    // real name, by contrast, changes only mFileName and the title, leaving mFileRef on its former
    // path.
    if (name == nullptr || name->empty())
    {
        mFileName = GTextUtils::GetStringByKey(L"ZUZI_BLANK");
        OSSetDocumentTitle(mFileName);
        mFileRef.InitFromPath(mFileName, GFileRef::kNativeFileKind);
        return;
    }
    mFileName = *name;
    OSSetDocumentTitle(mFileName);
}

void GDocument::EditFileSettings()
{
    SFileSettingsDlgOptions options;
    options.useRadians = UseRadians();
    options.derivativePoints = mNumDerivativePoints;
    options.smoothingPoints = mNumSmoothingPoints;
    options.showZeroOnToolbar = mShowZeroOnToolbar;
    options.sensorConflictEnabled = mSensorConflictEnabled;
    options.showGraphMatchOnToolbar = mShowGraphMatchOnToolbar;
    options.graphMatchUseConstant = mGraphMatchUseConstant;
    options.graphMatchUseLinear = mGraphMatchUseLinear;
    options.graphMatchUseQuadratic = mGraphMatchUseQuadratic;
    options.graphMatchNumSections = mGraphMatchNumSections;
    // Kept to tell an accepted dialog with changes from one accepted unchanged, which does not
    // reach the SetModified call below.
    const SFileSettingsDlgOptions before = options;
    if (!GDialogs::DoFileSettingsDlg(&options))
        return;

    if (!(options == before))
        SetModified(true);
    SetUseRadians(options.useRadians);
    SetNumDerivativePoints(options.derivativePoints);
    SetNumSmoothingPoints(options.smoothingPoints);
    SetShowZeroOnToolbar(options.showZeroOnToolbar, false);
    mSensorConflictEnabled = options.sensorConflictEnabled;
    mShowGraphMatchOnToolbar = options.showGraphMatchOnToolbar;
    mGraphMatchUseConstant = options.graphMatchUseConstant;
    mGraphMatchUseLinear = options.graphMatchUseLinear;
    mGraphMatchUseQuadratic = options.graphMatchUseQuadratic;
    mGraphMatchNumSections = options.graphMatchNumSections;
    // Both messages wait until every setting is stored, so that receivers reading the document
    // find the new values. The options are a local variable: a receiver may use the pointer only
    // during the call.
    GMessenger::SendMessage(Msg::kUpdateMainWindow, nullptr);
    GMessenger::SendMessage(Msg::kFileSettingsChanged, &options);
}

void GDocument::EditMathConstants()
{
    std::vector<SMathConstant> edited = mMathConstants;
    if (!GDialogs::DoEditMathConstantsDlg(&edited))
        return;
    // Recorded while mMathConstants still holds the old list; after the assignment below, the
    // state to return to would be lost. There is no comparison, so accepting an unchanged list
    // records an undo step too.
    if (GApplicationBrain* brain = GetAppBrain())
        brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_MATH_CONSTANTS_CHANGED"), false, false);
    // The message carries the old list, while the document already holds the new one, so a
    // receiver can compare the two. The copy lives only until this method returns.
    std::vector<SMathConstant> former = mMathConstants;
    mMathConstants = edited;
    GMessenger::SendMessage(Msg::kMathConstantsChanged, &former);
}
