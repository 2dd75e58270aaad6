// The open dialog for a picture or a movie to place on a page: it refuses,
// and stays open on, a chosen file that cannot be opened for reading, and
// says nothing about it; the user chooses again or cancels.
#pragma once

#include <QFileDialog>

#include <string>

class CWinImageFileDlg : public QFileDialog
{
public:
    // The filter in the "Description|*.ext||" form; no parent, no file name.
    CWinImageFileDlg(bool open, const std::wstring& defaultExtension, const std::wstring& filter,
                     unsigned flags);
    ~CWinImageFileDlg() override;

    // True to refuse the chosen file: it has no name or does not open as a
    // read stream.
    bool OnFileNameOK();
    // The same for a path.
    static bool RefusesPath(const std::wstring& path);

    void accept() override;
};
