// The command line as the program reads it: flags start with "-", or with
// "/" when no other "/" follows (an absolute path is a document); the first
// parameter that is not a flag is the document to open ("/p" before
// or after it asks to print it instead). "Lang=" anywhere in a parameter
// requests an interface language, and the parameter is read as usual
// besides: "/Lang=DEU" is an unknown flag, "Lang=de" also a file name.
#pragma once

#include <string>
#include <vector>

class CTarnCommandLineInfo
{
public:
    enum ShellCommand
    {
        FileNew,
        FileOpen,
        FilePrint
    };

    virtual ~CTarnCommandLineInfo() = default;

    // Every argument after the program's name, in order.
    void ParseCommandLine(const std::vector<std::wstring>& arguments);
    // One parameter: its text without the flag's leading character.
    virtual void ParseParam(const std::wstring& parameter, bool isFlag, bool isLast);

    ShellCommand mShellCommand = FileNew;
    std::wstring mFileName;
    // The language after the first "Lang=", empty when none was asked for.
    std::wstring mRequestedLanguage;

private:
    // The framework's reading of a parameter.
    void ParseBaseParam(const std::wstring& parameter, bool isFlag);
    bool mPrintRequested = false;
};
