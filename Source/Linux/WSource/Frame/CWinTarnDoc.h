// The platform document of the main frame: the path name of the open
// document, whose file name is the title shown in the frame's caption.
#pragma once

#include <string>

class CWinTarnDoc
{
public:
    // Takes the path; the title becomes its file name. With addToRecent the
    // path goes into the preferences' recent-file list (an existing file only).
    void SetPathName(const std::wstring& path, bool addToRecent);
    std::wstring GetPathName() const { return mPathName; }
    // The file name of the path; before any path, the default document name.
    std::wstring GetTitle() const;

private:
    std::wstring mPathName;
    std::wstring mTitle;
    bool mHasPath = false;
};
