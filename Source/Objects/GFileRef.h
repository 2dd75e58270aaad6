// A reference to a file or folder: its path, a few flags, the operations on
// what the path names, and at most one open stream.
#pragma once

#include <string>

class GQZTStream;

class GFileRef
{
public:
    // Open-mode bits of OSOpenFStream.
    enum : int
    {
        kIn = 1,
        kOut = 2,
        kAtEnd = 4,
        kAppend = 8,
        kTruncate = 16,
        kBinary = 32
    };

    GFileRef();
    GFileRef(const std::wstring& path, int fileType);
    GFileRef(const GFileRef& other);
    GFileRef& operator=(const GFileRef& other);
    virtual ~GFileRef();

    void InitFromPath(const std::wstring& path, int fileType);
    void Clear();
    std::wstring GetPath() const { return mPath; }
    virtual void SetPath(const std::wstring& path) { mPath = path; }
    // The path up to and including its last separator.
    std::wstring GetFolderPath() const;

    int GetFileType() const { return mFileType; }
    int GetTextEncoding() const { return mTextEncoding; }
    void SetTextEncoding(int encoding) { mTextEncoding = encoding; }
    bool IsDirectory() const { return mIsDirectory; }
    void SetIsDirectory(bool isDirectory) { mIsDirectory = isDirectory; }
    bool IsReadOnly() const { return mReadOnly; }
    void SetReadOnly(bool readOnly) { mReadOnly = readOnly; }

    // --- Streams ---
    // A truncating write goes to a temporary file in the same folder that
    // replaces the file only when the stream closes without error.
    bool OSOpenFStream(int mode, bool compress);
    // False when the file could not be completed (a write or the close failed).
    bool CloseFStream();
    bool IsFStreamOpen() const;
    GQZTStream* GetStream() const { return mStream; }

    // --- Platform operations ---
    // True when the path is not empty and names an entry (a dangling link too).
    bool OSExists() const;
    bool OSIsDirectory() const;
    int OSGetFileType() const { return 0; }

protected:
    // Release hook of a platform that attaches resources to a reference.
    virtual void OSRelease() {}

private:
    void DeleteStream();

    int mFileType = 0;
    int mTextEncoding = 1;
    GQZTStream* mStream = nullptr;
    std::wstring mPath;
    bool mIsDirectory = false;
    bool mReadOnly = false;
};
