/*
 * Turns a request into a path or a cancel. Run takes the answer from an installed answerer first,
 * then from a rule that needs no screen, and only then from a Qt dialog on the main thread. The
 * helpers in the unnamed namespace each produce one such answer, and both dialog routes end in
 * RunAndTakeChosen. ConvertFilter stands apart, because CWinImageFileDlg uses it as well.
 */
#include "CWinFileDialogs.h"

#include "CWinImageFileDlg.h"
#include "CWinTarn.h"
#include "GUtils.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <mutex>

namespace
{
// Guards sAnswerer, which one thread may replace while another is inside Run.
std::mutex sAnswererMutex;
CWinFileDialogs::Answerer sAnswerer;

QString Q(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

std::wstring WithSeparator(std::wstring folder)
{
    // An empty folder stays empty instead of turning into the root "/".
    if (!folder.empty() && folder.back() != L'/')
        folder += L'/';
    return folder;
}

// Without user interface: OK on the dialog as it opens. Only the save dialog
// has something to accept then, its proposed name.
bool AnswerWithoutUI(const CWinFileDialogs::Request& request, std::wstring* chosen)
{
    if (request.kind != CWinFileDialogs::Kind::Save || request.proposedName.empty())
        return false;
    std::wstring folder = request.initialFolder;
    if (folder.empty())
        folder = QDir::currentPath().toStdWString();
    std::wstring name = request.proposedName;
    // Any dot counts as an extension: with the default "txt", "page" becomes "page.txt" while
    // "v1.2" stays as it is.
    if (name.find(L'.') == std::wstring::npos && !request.defaultExtension.empty())
        name += L"." + request.defaultExtension;
    *chosen = WithSeparator(folder) + name;
    return true;
}

// Shows the dialog; on OK, chosen := its first selected path, cleaned.
bool RunAndTakeChosen(QFileDialog& dialog, std::wstring* chosen)
{
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // An accepted dialog with no usable selection counts as cancelled, and chosen is left
    // untouched.
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.front().isEmpty())
        return false;
    *chosen = QDir::cleanPath(files.front()).toStdWString();
    return true;
}

bool ShowImageDialog(const CWinFileDialogs::Request& request, std::wstring* chosen)
{
    // The constructor sets the modes, the filter and the suffix. Title and folder follow only when
    // given, so that Qt's own defaults hold otherwise.
    CWinImageFileDlg dialog(true, request.defaultExtension, request.filter, 0);
    if (!request.title.empty())
        dialog.setWindowTitle(Q(request.title));
    if (!request.initialFolder.empty())
        dialog.setDirectory(Q(request.initialFolder));
    return RunAndTakeChosen(dialog, chosen);
}

bool ShowDialog(const CWinFileDialogs::Request& request, std::wstring* chosen)
{
    // The flag counts for Open alone; a save or folder request that carries it gets the plain
    // dialog.
    if (request.imageDialog && request.kind == CWinFileDialogs::Kind::Open)
        return ShowImageDialog(request, chosen);
    QFileDialog dialog(nullptr, Q(request.title));
    switch (request.kind)
    {
    case CWinFileDialogs::Kind::Open:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        // Adds to the flags already set, so hidden and system files can be chosen along with the
        // usual ones.
        dialog.setFilter(dialog.filter() | QDir::Hidden | QDir::System);
        break;
    case CWinFileDialogs::Kind::Save:
        // Qt asks before a file is overwritten.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // AnyFile accepts a name that does not exist yet, which ExistingFile would refuse.
        dialog.setFileMode(QFileDialog::AnyFile);
        break;
    case CWinFileDialogs::Kind::Folder:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        break;
    }
    QString folder = Q(request.initialFolder);
    if (folder.isEmpty() && request.kind == CWinFileDialogs::Kind::Folder)
        folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    if (request.kind != CWinFileDialogs::Kind::Folder)
    {
        const QString filter = CWinFileDialogs::ConvertFilter(request.filter);
        if (!filter.isEmpty())
            dialog.setNameFilter(filter);
        dialog.setDefaultSuffix(Q(request.defaultExtension));
    }
    // Comes after setDirectory, so that a bare name is taken within the folder the dialog starts
    // in.
    if (!request.proposedName.empty())
        dialog.selectFile(Q(request.proposedName));

    return RunAndTakeChosen(dialog, chosen);
}
} // namespace

void CWinFileDialogs::SetAnswerer(Answerer answerer)
{
    std::lock_guard<std::mutex> lock(sAnswererMutex);
    sAnswerer = std::move(answerer);
}

bool CWinFileDialogs::Run(const Request& request, std::wstring* chosen)
{
    // The function is copied under the lock and called after its release: an answerer that itself
    // calls Run or SetAnswerer would otherwise block on the mutex.
    Answerer answerer;
    {
        std::lock_guard<std::mutex> lock(sAnswererMutex);
        answerer = sAnswerer;
    }
    std::wstring path;
    bool accepted = false;
    CWinTarn* app = CWinTarn::GetApp();
    // The answerer is asked before the program object is looked at, so it works without one. A
    // null app counts as no user interface. Widgets belong to the main thread, so other threads
    // hand the dialog over and get their result through the captured references.
    if (answerer)
        accepted = answerer(request, &path);
    else if (app == nullptr || !app->IsUIEnabled())
        accepted = AnswerWithoutUI(request, &path);
    else if (CWinTarn::IsMainThread())
        accepted = ShowDialog(request, &path);
    else if (!CWinTarn::RunOnMainThread([&] { accepted = ShowDialog(request, &path); },
                                        CWinTarn::GetHandOffTimeout()))
        GUtils::Trace(L"No file dialog could be shown", __FILE__, "CWinFileDialogs::Run", __LINE__);
    // A null chosen suits a caller that needs only the yes or no; after a cancel the caller's
    // string keeps its value.
    if (accepted && chosen != nullptr)
        *chosen = path;
    return accepted;
}

QString CWinFileDialogs::ConvertFilter(const std::wstring& filter)
{
    // Pairs of description and patterns, separated and ended by "|".
    const QStringList parts = Q(filter).split(QLatin1Char('|'));
    QStringList filters;
    // "A|*.a||" splits into "A", "*.a" and two empty parts; the empty description of the second
    // pair ends the loop. An empty filter gives a single part, so no pair and an empty result,
    // which callers test for.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    {
        QString description = parts[i].trimmed();
        if (description.isEmpty())
            break;
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
        {
            const QString trimmed = pattern.trimmed();
            // "*.*" is every file, names without a dot included.
            patterns << (trimmed == QStringLiteral("*.*") ? QStringLiteral("*") : trimmed);
        }
        // "Notes|" has a description but no pattern, and becomes "Notes (*)".
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        // Qt reads the patterns from the last parentheses: the description's
        // own list gives way to the converted one.
        if (description.endsWith(QLatin1Char(')')))
        {
            // A description that is nothing but parentheses has its bracket at position 0 and is
            // kept, so the entry does not lose its name.
            const qsizetype open = description.lastIndexOf(QLatin1Char('('));
            if (open > 0)
                description = description.left(open).trimmed();
        }
        filters << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}
