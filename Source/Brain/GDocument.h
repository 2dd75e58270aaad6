// The open document (object 5): pages, math constants, open, save, import and print.
#pragma once

#include "GStdObject.h"

#include <string>

class GPage;
class GProgressMonitor;

class GDocument : public GStdObject
{
public:
    // The application brain's document; its parent is the brain.
    explicit GDocument(bool createFirstPage);
    ~GDocument() override;

    const char* GetClassName() const override { return "GDocument"; }

    // --- Pages: the document's children, in page order ---
    // The page at the index; the first page for an index at or beyond the
    // page count; null without pages.
    GPage* GetPagePtr(unsigned index) const;
    // The page at the current page index (the first while it is -1).
    GPage* GetCurrentPage() const;
    int GetCurrentPageID() const;
    int GetCurrentPageIndex() const { return mCurrentPageIndex; }

    // --- Modified flag and file name ---
    bool IsModified() const { return mModified; }
    // Nothing when the flag has the value already; otherwise stores it and
    // refreshes the file-name display, and when it clears, the undo records
    // count as modified.
    void SetModified(bool modified);
    // The main frame's caption: the application name and "*" while the
    // document is modified. The main frame must exist.
    void OSUpdateUserFileNameDisplay();

    // Set by message 240 (the autoscale commands).
    bool GetAutoscale() const { return mAutoscale; }
    void SetAutoscale(bool autoscale) { mAutoscale = autoscale; }
    // The Graph Match button is on the toolbar (a file setting); a newly
    // connected motion detector sets it.
    bool GetShowGraphMatchOnToolbar() const { return mShowGraphMatchOnToolbar; }
    void SetShowGraphMatchOnToolbar(bool show) { mShowGraphMatchOnToolbar = show; }

    // The page objects fill the main window's present client area.
    void UseEntireWindow();

    // The program-wide angle unit: radians (the default) or degrees.
    static bool UseRadians();
    static void SetUseRadians(bool useRadians);

    // What the document is being written for, for the length of one write:
    // 0 a user save, 1 the auto-save recovery document, 2 a file for the
    // handheld interface family, 3 an undo snapshot.
    int GetSavePurpose() const { return mSavePurpose; }
    void SetSavePurpose(int purpose) { mSavePurpose = purpose; }
    // The progress monitor of a save that shows one, null otherwise; owned.
    GProgressMonitor* GetSaveProgressMonitor() const { return mSaveProgressMonitor; }
    void SetSaveProgressMonitor(GProgressMonitor* monitor);
    // Set before a document is read; a column that reads its live-readout
    // setting clears it.
    bool GetNoLiveReadoutSettings() const { return mNoLiveReadoutSettings; }
    void SetNoLiveReadoutSettings(bool none) { mNoLiveReadoutSettings = none; }
    // The product version text of the program that wrote the file being
    // read (its Version tag); empty before one is read.
    std::wstring GetFileVersion() const { return mFileVersion; }
    void SetFileVersion(const std::wstring& version) { mFileVersion = version; }
    // Whether the document being read was written by a program older than
    // the version given for the kind of program that wrote it (creator codes
    // 2, 1 and 0, in this order).
    virtual bool IsReadingFileOlderThan(const std::wstring& forCreator2, const std::wstring& forCreator1,
                                        const std::wstring& forCreator0) const;

    // The name the document is shown by: its file's name, or for a document
    // without a file the default name with the native extension.
    std::wstring GetUserFileName() const;
    // The identity text written under FileIDString: made new with the
    // document, replaced by the one of a document read.
    std::wstring GetFileIDString() const { return mFileIDString; }
    void SetFileIDString(const std::wstring& text) { mFileIDString = text; }

    // 145: data points to a wide text that receives GetUserFileName (-1 for
    // a null pointer).
    int Message(int message, void* data) override;

private:
    static bool sUseRadians;

    int mCurrentPageIndex = -1;
    bool mModified = false;
    bool mAutoscale = false;
    bool mShowGraphMatchOnToolbar = false;
    int mSavePurpose = 0;
    GProgressMonitor* mSaveProgressMonitor = nullptr;
    bool mNoLiveReadoutSettings = false;
    std::wstring mFileVersion;
    std::wstring mFileIDString;
};
