#include "GFileRef.h"

#include "GQZTStream.h"

GFileRef::GFileRef() = default;

GFileRef::GFileRef(const std::wstring& path, int fileType)
{
    InitFromPath(path, fileType);
}

GFileRef::GFileRef(const GFileRef& other)
{
    *this = other;
}

GFileRef& GFileRef::operator=(const GFileRef& other)
{
    if (this == &other)
        return *this;
    OSRelease();
    mFileType = other.OSGetFileType();
    mPath = other.mPath;
    mReadOnly = other.mReadOnly;
    mIsDirectory = other.mIsDirectory;
    DeleteStream();
    mTextEncoding = other.mTextEncoding;
    return *this;
}

GFileRef::~GFileRef()
{
    OSRelease();
    DeleteStream();
}

void GFileRef::InitFromPath(const std::wstring& path, int fileType)
{
    mFileType = fileType;
    mReadOnly = false;
    // Callers close a held stream first; forgetting it here must not leak it.
    DeleteStream();
    SetPath(path);
    mIsDirectory = OSIsDirectory();
}

std::wstring GFileRef::GetFolderPath() const
{
    const size_t separator = mPath.rfind(L'/');
    return separator == std::wstring::npos ? std::wstring() : mPath.substr(0, separator + 1);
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

void GFileRef::DeleteStream()
{
    delete mStream;
    mStream = nullptr;
}
