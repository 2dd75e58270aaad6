#include "CTarnCommandLineInfo.h"

#include <cwctype>

void CTarnCommandLineInfo::ParseCommandLine(const std::vector<std::wstring>& arguments)
{
    for (std::size_t i = 0; i < arguments.size(); ++i)
    {
        const std::wstring& argument = arguments[i];
        // A slash starts a flag only when no other slash follows: an
        // absolute path ("/srv/lab/a.tvrk") is a document.
        const bool isFlag = !argument.empty() &&
                            (argument[0] == L'-' ||
                             (argument[0] == L'/' && argument.find(L'/', 1) == std::wstring::npos));
        ParseParam(isFlag ? argument.substr(1) : argument, isFlag, i + 1 == arguments.size());
    }
}

void CTarnCommandLineInfo::ParseParam(const std::wstring& parameter, bool isFlag, bool)
{
    const std::wstring option = L"Lang=";
    if (const std::size_t at = parameter.find(option); at != std::wstring::npos)
        mRequestedLanguage = parameter.substr(at + option.size());
    ParseBaseParam(parameter, isFlag);
}

void CTarnCommandLineInfo::ParseBaseParam(const std::wstring& parameter, bool isFlag)
{
    if (isFlag)
    {
        // Flags are read without regard to case; unknown ones are passed over.
        std::wstring flag = parameter;
        for (wchar_t& c : flag)
            c = static_cast<wchar_t>(std::towlower(c));
        if (flag == L"p")
        {
            mPrintRequested = true;
            if (!mFileName.empty())
                mShellCommand = FilePrint;
        }
        return;
    }
    // An empty argument (a launcher's unset "$1") names no document: it
    // would open nothing in place of the start-up file.
    if (!mFileName.empty() || parameter.empty())
        return;
    mFileName = parameter;
    mShellCommand = mPrintRequested ? FilePrint : FileOpen;
}
