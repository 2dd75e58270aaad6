// A reference to a file or folder: its path, a few flags, the operations on
// what the path names, and at most one open stream.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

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

    // File kinds of the dialogs and default names.
    enum : unsigned
    {
        kNativeFileKind = 0,
        kTextFileKind = 1,
        kHandheldFileKind = 2,
        kCSVFileKind = 5
    };

    // This platform's path separator; a folder's path ends with it.
    static constexpr wchar_t kSeparator = L'/';

    // The path as the media code takes it: a narrow name with a length byte.
    struct NarrowPath
    {
        std::int16_t volume = 0;
        std::int32_t parentFolder = 0;
        // Length byte, then the name; the length is 0 when the name does not fit.
        unsigned char name[256] = {};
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
    // The last path component.
    std::wstring GetFileName() const;
    // The path up to and including its last separator.
    std::wstring GetFolderPath() const;

    int GetFileType() const { return mFileType; }
    int GetTextEncoding() const { return mTextEncoding; }
    void SetTextEncoding(int encoding) { mTextEncoding = encoding; }
    bool IsDirectory() const { return mIsDirectory; }
    void SetIsDirectory(bool isDirectory) { mIsDirectory = isDirectory; }
    // The untitled mark of a template's reference: the save dialog then
    // proposes the default name, and opening the file makes the document
    // stationery. Choosing a file in a dialog clears it.
    bool IsReadOnly() const { return mReadOnly; }
    void SetReadOnly(bool readOnly) { mReadOnly = readOnly; }
    // The same mark under the document's name for it.
    bool IsUntitled() const { return mReadOnly; }
    void SetUntitled(bool untitled) { mReadOnly = untitled; }

    // --- Path computations ---
    // The target relative to the base file's folder ("../" for each folder of
    // the base below the common part). Needs the application brain.
    static std::wstring GetRelativePath(const std::wstring& basePath, const std::wstring& targetPath);
    // The relative path taken from the base file's folder. Only leading "../"
    // climb, and never above the root.
    static std::wstring ResolveRelativePath(const std::wstring& basePath, const std::wstring& relativePath);
    // The path itself when nothing has its name, else the first free name
    // numbered on from the name's trailing digits (Run, Run1, Run2...).
    static GFileRef GetUniqueFileRef(const std::wstring& path);
    static std::wstring GetDefaultFileName(unsigned kind);
    // The first that exists of: the relative path from the document (when
    // both are given), the absolute path, the file's name in the document's
    // folder and in the program's folder. Holds the last one tried when none
    // exists. The relative path comes first: it was written for where the
    // document was saved, so a document that has been moved with its files
    // (a copied folder) finds its own copies, not the originals.
    static GFileRef FindLinkedFile(const GFileRef& document, const std::wstring& relativePath,
                                   const std::wstring& absolutePath);
    // The movie paths a document names, one per start tag of the kind found
    // on a line, read up to the first empty line.
    static std::vector<std::wstring> GetQTAbsolutePathsInFile(const std::wstring& path);
    // The names (or full paths) of the folder's entries that match the
    // wildcard pattern; empty when this reference names no folder.
    std::vector<std::wstring> GetFolderContents(const std::wstring& pattern, bool withPath) const;
    // Deletes everything inside the folder; the folder stays. Symbolic links
    // are removed, never followed.
    static void DeleteFolderContents(std::wstring folderPath);

    // --- Streams ---
    // A truncating write goes to a temporary file in the same folder that
    // replaces the file only when CloseFStream succeeds. Dropping the stream
    // any other way (destruction, Clear, assignment, a new open, an exception
    // unwinding) removes the temporary file and leaves the file as it was.
    // The new file keeps the old one's mode bits, and its owner and group as
    // far as the process may set them. When no file can be made in the
    // folder, an existing writable file is written in place instead.
    bool OSOpenFStream(int mode, bool compress);
    // Commits what was written; false when the file could not be completed
    // (a write or the close failed), and the file keeps its old content.
    bool CloseFStream();
    bool IsFStreamOpen() const;
    GQZTStream* GetStream() const { return mStream; }

    // --- Platform operations ---
    // True when the path is not empty and names an entry (a dangling link too).
    bool OSExists() const;
    bool OSIsDirectory() const;
    // True when the entry cannot be written.
    bool OSIsReadOnly() const;
    // Size in bytes (of a link's target); 0 when there is no such entry.
    std::uint64_t OSGetFileSize() const;
    int OSGetFileType() const { return 0; }
    NarrowPath OSGetNarrowPath() const;
    // Creates the folder the path names (not its parents).
    bool OSCreateFolder() const;
    // Nothing to do: opening for writing creates files.
    bool OSCreate(int fileType) const;
    // Deletes the file, or the folder with all it holds; false when anything
    // could not be deleted, or for an empty path.
    bool OSDelete() const;
    // Renames within the folder; an existing name is never replaced. A failure
    // shows the file-error message.
    bool OSRename(const std::wstring& newName);
    // Moves into the destination's folder under the same name; an existing
    // file is never replaced. Onto another file system the file is copied,
    // keeping its mode bits and modification time, and then removed. A
    // failure shows the file-error message.
    bool OSMoveTo(const GFileRef& destination);
    // Copies to the destination, or to the first free numbered name beside it;
    // the destination reference gets the name used. A failure shows the
    // file-error message and leaves no partial copy.
    bool OSCopyTo(GFileRef& destination) const;
    // Entry names except "." and "..", in the file system's order; empty when
    // this reference names no folder.
    std::vector<std::wstring> OSListFolder() const;
    // An open buffered file ("wb" or "rb") or null; the caller closes it.
    static std::FILE* OSFOpen(const std::wstring& path, bool write);

    // --- Dialogs (modal; the heartbeat waits while one is open) ---
    // The open dialog of the kind; shown again until an existing file is
    // chosen or it is cancelled. The reference changes only when a file was chosen.
    static bool OSUserSelectFile(const std::wstring& initialFolder, GFileRef* file, const std::wstring& title,
                                 unsigned kind);
    // The save dialog of the kind, proposing the reference's name (or the
    // kind's default name). The reference changes only when a name was chosen.
    static bool OSUserSelectSaveFile(const std::wstring& initialFolder, unsigned kind, GFileRef* file,
                                     const std::wstring& unusedPrompt = std::wstring());
    // The folder browser; fills this reference with the chosen folder.
    bool OSUserSelectDirectory();
    static std::wstring OSGetDefaultExtension(unsigned kind);
    // The filter text of the kind's dialogs, in the form
    // "Description (*.ext)|*.ext;*.other|...||".
    static std::wstring OSGetFileFilter(unsigned kind, bool opening);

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
