/*
 * Holds a path, the flags that go with it and one owned stream, and builds new references by
 * computing or searching for paths. InitFromPath resets a reference for a new path, and the
 * searches below reuse one candidate through it. GetRelativePath and ResolveRelativePath work on
 * the text of the paths and mirror each other, while GetUniqueFileRef and FindLinkedFile probe
 * their candidates with OSExists. The joins rely on a folder's path ending with its separator, so
 * that a name can be appended directly.
 */
#include "GFileRef.h"

#include "GApplicationBrain.h"
#include "GFileIO.h"
#include "GQZTStream.h"
#include "GStreamTokenizer.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "WildcardMatch.h"

#include <algorithm>

GFileRef::GFileRef() = default;

GFileRef::GFileRef(const std::wstring& path, int fileType)
{
    InitFromPath(path, fileType);
}

// The members' default initializers run first, so mStream is already null when the assignment
// deletes it.
GFileRef::GFileRef(const GFileRef& other)
{
    *this = other;
}

GFileRef& GFileRef::operator=(const GFileRef& other)
{
    // Without this check, assigning a reference to itself would drop its own stream and abandon an
    // unfinished write.
    if (this == &other)
        return *this;
    OSRelease();
    mFileType = other.OSGetFileType();
    mPath = other.mPath;
    mReadOnly = other.mReadOnly;
    mIsDirectory = other.mIsDirectory;
    // The stream is not copied: each reference deletes its own, so sharing the pointer would
    // delete it twice. The copy starts with no stream open.
    DeleteStream();
    mTextEncoding = other.mTextEncoding;
    return *this;
}

GFileRef::~GFileRef()
{
    OSRelease();
    DeleteStream();
}

// The text encoding is left as it was, so one set earlier still applies to the new path.
void GFileRef::InitFromPath(const std::wstring& path, int fileType)
{
    mFileType = fileType;
    mReadOnly = false;
    // Callers close a held stream first; forgetting it here must not leak it.
    DeleteStream();
    SetPath(path);
    // Must follow SetPath, since it asks about the path just stored. The flag is a snapshot: a
    // folder made or deleted later does not change it.
    mIsDirectory = OSIsDirectory();
}

void GFileRef::Clear()
{
    OSRelease();
    DeleteStream();
    mPath.clear();
    mFileType = 0;
    mIsDirectory = false;
    mReadOnly = false;
}

// A stream dropped here was not closed on purpose: its write is abandoned.
void GFileRef::DeleteStream()
{
    delete mStream;
    mStream = nullptr;
}

std::wstring GFileRef::GetFileName() const
{
    return GTextUtils::GetFileNameFromPath(mPath);
}

std::wstring GFileRef::GetFolderPath() const
{
    return GTextUtils::GetFolderFromPath(mPath);
}

// --- Path computations ---

namespace
{
const std::wstring kParentStep = std::wstring(L"..") + GFileRef::kSeparator;

std::wstring WithSeparator(std::wstring folder)
{
    if (!folder.empty() && folder.back() != GFileRef::kSeparator)
        folder += GFileRef::kSeparator;
    return folder;
}
} // namespace

// For the base "/a/b/c.txt" and the target "/a/d/e.txt" the common part is "/a/". The rest of the
// base, "b/c.txt", holds one separator, so the result is "../d/e.txt". With nothing in common, the
// whole target follows the steps.
std::wstring GFileRef::GetRelativePath(const std::wstring& basePath, const std::wstring& targetPath)
{
    GUtils::Assert(GetAppBrain() != nullptr, __FILE__, "GFileRef::GetRelativePath", __LINE__);
    // The common part ends after the last separator both paths share. Names
    // differ by case on this file system, so the comparison is exact.
    size_t common = 0;
    for (size_t i = 0; i < basePath.size() && i < targetPath.size() && basePath[i] == targetPath[i]; ++i)
        if (basePath[i] == kSeparator)
            common = i + 1;
    // The base's last component is its file name: each folder left above it is a step up.
    const size_t steps = std::count(basePath.begin() + common, basePath.end(), kSeparator);
    std::wstring result;
    for (size_t i = 0; i < steps; ++i)
        result += kParentStep;
    return result + targetPath.substr(common);
}

// With the base "/a/b/c.txt" and "../d/e.txt", the folder "/a/b/" shrinks to "/a/" and the result
// is "/a/d/e.txt". When a base without a leading separator runs out of folders, the remaining
// "../" steps stay in the result.
std::wstring GFileRef::ResolveRelativePath(const std::wstring& basePath, const std::wstring& relativePath)
{
    std::wstring base = GTextUtils::GetFolderFromPath(basePath);
    std::wstring relative = relativePath;
    while (relative.compare(0, kParentStep.size(), kParentStep) == 0 && !base.empty())
    {
        relative.erase(0, kParentStep.size());
        // The root's parent is the root itself.
        if (base.size() == 1 && base[0] == kSeparator)
            continue;
        // With the final separator gone, rfind finds the one before the last folder's name;
        // otherwise it would find the final one again and nothing would be climbed.
        base.erase(base.size() - 1); // its final separator
        const size_t separator = base.rfind(kSeparator);
        base.erase(separator == std::wstring::npos ? 0 : separator + 1);
    }
    return base + relative;
}

GFileRef GFileRef::GetUniqueFileRef(const std::wstring& path)
{
    const std::wstring folder = GTextUtils::GetFolderFromPath(path);
    const std::wstring fileName = GTextUtils::GetFileNameFromPath(path);
    std::wstring name = GTextUtils::GetFileNameWithoutExtension(path);
    // The extension of the name alone: a "." in a folder's name is none.
    std::wstring extension = GTextUtils::GetFileExtension(fileName);
    if (name.empty())
    {
        // A name that begins with its only "." (".profile") is all name.
        name = fileName;
        extension.clear();
    }
    // Without a folder or a name there is nothing to number, so the path comes back as given, not
    // checked for being free.
    if (!GUtils::Assert(!folder.empty() && !name.empty(), __FILE__, "GFileRef::GetUniqueFileRef", __LINE__))
        return GFileRef(path, 0);

    size_t stemLength = name.size();
    while (stemLength > 0 && name[stemLength - 1] >= L'0' && name[stemLength - 1] <= L'9')
        --stemLength;
    const std::wstring stem = name.substr(0, stemLength);
    std::wstring digits = name.substr(stemLength);
    // The first candidate is the name as given. "Run" has no digits and goes on with Run1; "Run7"
    // starts from 7, so Run7 is tried once more before Run8.
    long long number = digits.empty() ? 1 : GTextUtils::ConvertStringToInteger(digits);
    for (;;)
    {
        GFileRef candidate(folder + stem + digits + extension, 0);
        if (!candidate.OSExists())
            return candidate;
        digits = std::to_wstring(number);
        ++number;
    }
}

std::wstring GFileRef::GetDefaultFileName(unsigned kind)
{
    return GTextUtils::GetStringByKey(L"ZUZI_FILE_DEFAULT_NAME") + L"." + OSGetDefaultExtension(kind);
}

GFileRef GFileRef::FindLinkedFile(const GFileRef& document, const std::wstring& relativePath,
                                  const std::wstring& absolutePath)
{
    const std::wstring documentPath = document.GetPath();
    GFileRef candidate;
    if (!documentPath.empty() && !relativePath.empty())
    {
        candidate.InitFromPath(ResolveRelativePath(documentPath, relativePath), 0);
        if (candidate.OSExists())
            return candidate;
    }
    candidate.InitFromPath(absolutePath, 0);
    if (candidate.OSExists())
        return candidate;
    // Only the file's name counts from here on, taken from the relative path when there is one.
    const std::wstring fileName = GTextUtils::GetFileNameFromPath(relativePath.empty() ? absolutePath : relativePath);
    if (!documentPath.empty())
    {
        candidate.InitFromPath(GTextUtils::GetFolderFromPath(documentPath) + fileName, 0);
        if (candidate.OSExists())
            return candidate;
    }
    // The last resort is returned without a check, so a caller that needs an existing file must
    // test the result itself.
    candidate.InitFromPath(WithSeparator(GUtils::OSGetExecutableFolder()) + fileName, 0);
    return candidate;
}

std::vector<std::wstring> GFileRef::GetQTAbsolutePathsInFile(const std::wstring& path)
{
    std::vector<std::wstring> paths;
    GFileRef file(path, 0);
    file.SetTextEncoding(1);
    if (!file.OSOpenFStream(kIn | kBinary, false))
        return paths;
    const std::wstring startTag = GFileIO::FormatStartTag(GFileIO::kTagQTAbsolutePath);
    const std::wstring endTag = GFileIO::FormatEndTag(GFileIO::kTagQTAbsolutePath);
    // Declared after the file, so it is destroyed before the file deletes the stream it reads.
    GStreamTokenizer lines(*file.GetStream(), L"\n\r");
    for (;;)
    {
        const std::wstring line = lines.GetNextToken(true);
        const size_t start = line.find(startTag);
        if (start != std::wstring::npos)
        {
            const size_t begin = start + startTag.size();
            const size_t end = line.find(endTag, begin);
            // A start tag without its end tag on the same line yields the rest of the line.
            paths.push_back(line.substr(begin, end == std::wstring::npos ? std::wstring::npos : end - begin));
        }
        if (line.empty())
            break;
    }
    return paths;
}

std::vector<std::wstring> GFileRef::GetFolderContents(const std::wstring& pattern, bool withPath) const
{
    std::vector<std::wstring> contents;
    // Asks the file system rather than the stored flag, which may be out of date.
    if (!OSIsDirectory())
        return contents;
    const std::wstring prefix = withPath ? WithSeparator(mPath) : std::wstring();
    for (const std::wstring& name : OSListFolder())
        if (WildcardMatch(pattern.c_str(), name.c_str()))
            contents.push_back(prefix + name);
    return contents;
}

void GFileRef::DeleteFolderContents(std::wstring folderPath)
{
    // An empty path gets no separator from WithSeparator, so entry names would stand alone as
    // relative paths.
    if (folderPath.empty())
        return;
    folderPath = WithSeparator(folderPath);
    // Deleting an entry takes a folder's whole contents with it, and removes a
    // link without following it.
    for (const std::wstring& name : GFileRef(folderPath, 0).OSListFolder())
        GFileRef(folderPath + name, 0).OSDelete();
}
