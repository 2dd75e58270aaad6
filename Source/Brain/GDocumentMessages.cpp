// The document's message handler (object 5): the file, page and settings
// commands the brain forwards, the queries of other objects, and the
// default handling that offers every other id to the pages.
#include "GDocument.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SFileSettingsDlgOptions.h"

#include <algorithm>

int GDocument::Message(int message, void* data)
{
    switch (message)
    {
    case 10:
        return mModified ? -1 : 0;
    case 11:
        SetModified(true);
        return 0;
    case 12:
        SetModified(false);
        return 0;
    case 17:
        SaveAsStationery();
        return 0;
    case 52:
        return MessageToAllChildren(message, data, true);
    case 57:
        DebugTrace();
        return 0;
    case 127:
        return OpenFile(static_cast<const GFileRef*>(data), false, std::wstring(), true) ? 0 : -1;
    case 128:
        if (!OpenFile(static_cast<const GFileRef*>(data), true, std::wstring(), true))
            return -1;
        // The recovery check runs once the start-up file is shown.
        GMessenger::PostMessageToObject(2, 370, __func__, __FILE__, __LINE__);
        return 0;
    case 130:
        // A template is saved under a new name, never over itself.
        if (mFileName.empty() || mStationery)
            SaveAs(0, GFileRef::kNativeFileKind, nullptr, std::wstring(), true);
        else
            DoSaveCurrentFile(0, false, nullptr, std::wstring(), true, true);
        return 0;
    case 131:
        SaveAs(0, GFileRef::kNativeFileKind, nullptr, std::wstring(), true);
        return 0;
    case 136:
        OnFilePrint(true);
        return 0;
    case 137:
        OnFilePrint(false);
        return 0;
    case 140:
        EditFileSettings();
        return 0;
    case 143:
        SetFileNameText(static_cast<const std::wstring*>(data));
        return 0;
    case 144:
        if (!data)
            return -1;
        *static_cast<std::wstring*>(data) = mFileRef.GetPath();
        return 0;
    case 145:
        if (!data)
            return -1;
        *static_cast<std::wstring*>(data) = GetUserFileName();
        return 0;
    case 146:
        if (!data)
            return -1;
        *static_cast<GFileRef**>(data) = &mFileRef;
        return 0;
    case 160:
        OnFilePrintOptions();
        return 0;
    case 162:
        OnFilePrintTableData();
        return 0;
    case 163:
        OnFilePrintGraph();
        return 0;
    case 175:
    case 177:
    case 178:
    case 180:
    case 181:
    case 182: // replay, open, clear, print and movie notifications
        if (GetPageCount() == 0)
            return 0;
        return GetCurrentPage()->Message(message, data);
    case 240:
        if (const int* value = static_cast<const int*>(data))
        {
            if (*value == 1)
                mAutoscale = true;
            else if (*value == 0)
                mAutoscale = false;
        }
        if (GetPageCount() > 0)
            GetCurrentPage()->Message(message, data);
        return 0;
    case 364:
        mShowGraphMatchOnToolbar = !mShowGraphMatchOnToolbar;
        GMessenger::SendMessage(187, nullptr);
        if (mShowGraphMatchOnToolbar)
            GMessenger::SendMessage(365, nullptr);
        return 0;
    case 373:
        if (!GUtils::Assert(data != nullptr, __FILE__, "GDocument::Message", __LINE__))
            return 0;
        *static_cast<GPage**>(data) = GetPageCount() > 0 ? GetCurrentPage() : nullptr;
        return 0;
    case 414:
        SetCurrentPageIndex(std::max(mCurrentPageIndex, 0) - 1, true);
        return 0;
    case 415:
        SetCurrentPageIndex(std::max(mCurrentPageIndex, 0) + 1, true);
        return 0;
    case 416:
        if (data)
            SetCurrentPageIndex(*static_cast<const int*>(data), true);
        return 0;
    case 417:
        AddNewPage();
        return 0;
    case 418:
        DoDeleteCurrentPage();
        return 0;
    case 551: // the undo snapshot and clipboard writers
        if (data)
            WriteToXDUDStream(*static_cast<std::wostream*>(data));
        return 0;
    case 605:
        SetShowZeroOnToolbar(true, true);
        return 0;
    case 612:
        EditMathConstants();
        return 0;
    case 613:
        SetModified(true);
        break;
    case 615:
        if (!GUtils::Assert(data != nullptr, __FILE__, "GDocument::Message", __LINE__))
            return 0;
        DeleteMoviesOfDataSet(*static_cast<const int*>(data));
        return 0;
    default:
        break;
    }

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
    if (mFileName.empty())
        return;
    GUtils::MessageBoxW(L"Saving current file with Stationery set.  The file will no longer be writable from "
                        L"inside this application.");
    DoSaveCurrentFile(0, true, nullptr, std::wstring(), true, true);
}

void GDocument::SetFileNameText(const std::wstring* name)
{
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
    GMessenger::SendMessage(186, nullptr);
    GMessenger::SendMessage(141, &options);
}

void GDocument::EditMathConstants()
{
    std::vector<SMathConstant> edited = mMathConstants;
    if (!GDialogs::DoEditMathConstantsDlg(&edited))
        return;
    if (GApplicationBrain* brain = GetAppBrain())
        brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_MATH_CONSTANTS_CHANGED"), false, false);
    std::vector<SMathConstant> former = mMathConstants;
    mMathConstants = edited;
    GMessenger::SendMessage(613, &former);
}
