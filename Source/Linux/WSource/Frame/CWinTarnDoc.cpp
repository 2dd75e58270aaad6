/*
 * The title is derived once, when a path is set; until then each request looks up the default.
 */
#include "CWinTarnDoc.h"

#include "GApplicationBrain.h"
#include "GFileRef.h"
#include "GPreferences.h"
#include "GTextUtils.h"

void CWinTarnDoc::SetPathName(const std::wstring& path, bool addToRecent)
{
    mPathName = path;
    // Never cleared, so even an empty path ends the default title.
    mHasPath = true;
    mTitle = GTextUtils::GetFileNameFromPath(path);
    // Without a brain or preferences, only this step is skipped.
    if (addToRecent)
        if (GApplicationBrain* brain = GetAppBrain(); brain && brain->GetPreferences())
            brain->GetPreferences()->AddRecentFile(GFileRef(path, 0));
}

std::wstring CWinTarnDoc::GetTitle() const
{
    return mHasPath ? mTitle : GTextUtils::GetStringByKey(L"ZUZI_FILE_DEFAULT_NAME");
}
