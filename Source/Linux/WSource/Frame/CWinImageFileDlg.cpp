/*
 * Adds one test to Qt's file dialog: accept asks OnFileNameOK, which asks RefusesPath whether the
 * file opens for reading. In both, true means refuse, whatever the name OnFileNameOK suggests.
 */
#include "CWinImageFileDlg.h"

#include "CWinFileDialogs.h"
#include "GFileRef.h"

CWinImageFileDlg::CWinImageFileDlg(bool open, const std::wstring& defaultExtension,
                                   const std::wstring& filter, unsigned)
    : QFileDialog(nullptr)
{
    // Qt's own dialog, so that the check runs before it closes.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QString filters = CWinFileDialogs::ConvertFilter(filter);
    if (!filters.isEmpty())
        setNameFilter(filters);
    setDefaultSuffix(QString::fromStdWString(defaultExtension));
}

CWinImageFileDlg::~CWinImageFileDlg() = default;

bool CWinImageFileDlg::RefusesPath(const std::wstring& path)
{
    GFileRef file(path, GFileRef::kNativeFileKind);
    // Opening is the whole test; no content is read, and the stream is closed again at once.
    if (file.GetFileName().empty() || !file.OSOpenFStream(GFileRef::kIn | GFileRef::kBinary, false))
        return true;
    file.CloseFStream();
    return false;
}

bool CWinImageFileDlg::OnFileNameOK()
{
    const QStringList files = selectedFiles();
    return RefusesPath(files.isEmpty() ? std::wstring() : files.front().toStdWString());
}

void CWinImageFileDlg::accept()
{
    // Returning without the base call keeps the dialog open and its exec() running.
    if (OnFileNameOK())
        return;
    QFileDialog::accept();
}
