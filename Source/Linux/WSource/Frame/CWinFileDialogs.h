// The open, save and folder dialogs of file references, as Qt file dialogs.
// Filters arrive in the form "Description (*.ext)|*.ext;*.other|...||" and
// are shown in Qt's form. Without user interface the save dialog accepts the
// proposed name at once; the open dialog and the folder browser, which have
// nothing to accept, answer as cancelled. Tests and automation can answer in
// the dialogs' place.
#pragma once

#include <QString>

#include <functional>
#include <string>

class CWinFileDialogs
{
public:
    enum class Kind
    {
        Open,
        Save,
        Folder
    };

    struct Request
    {
        Kind kind = Kind::Open;
        // Empty: the dialog's own title.
        std::wstring title;
        // Empty: the current folder (the desktop for the folder browser).
        std::wstring initialFolder;
        // The save dialog's proposed name, without extension.
        std::wstring proposedName;
        // Added to a typed name without extension; without its dot.
        std::wstring defaultExtension;
        std::wstring filter;
        // An open dialog for a picture or movie: it keeps itself open on a
        // file that cannot be read.
        bool imageDialog = false;
    };

    // Answers in place of the dialogs: true with the chosen path, or false for
    // Cancel. An empty function brings the dialogs back.
    using Answerer = std::function<bool(const Request& request, std::wstring* chosen)>;
    static void SetAnswerer(Answerer answerer);

    // Shows the dialog modally on the main thread; true with the chosen path
    // when the user accepted.
    static bool Run(const Request& request, std::wstring* chosen);

    // "Text (*.txt)|*.txt;*.csv|All (*.*)|*.*||" gives
    // "Text (*.txt *.csv);;All (*)".
    static QString ConvertFilter(const std::wstring& filter);
};
