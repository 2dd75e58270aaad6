#include "GFileRef.h"

#include "GCodecvtUTF8.h"
#include "GQZTStream.h"
#include "GUtils.h"

#include <sys/stat.h>

bool GFileRef::OSOpenFStream(int mode, bool compress)
{
    if (compress && ((mode & (kAtEnd | kAppend)) || ((mode & kIn) && (mode & kOut))))
    {
        GUtils::Trace(L"zlib can not be used with append or read/write modes", __FILE__,
                      "GFileRef::OSOpenFStream", __LINE__);
        return false;
    }
    DeleteStream();
    mStream = new GQZTStream;
    GQZTStreambuf* buf = mStream->GetStreambuf();
    buf->SetTextEncoding(mTextEncoding);
    // Reading always goes through the gzip reader, which passes plain files through.
    buf->SetCompress((mode & kOut) ? compress : true);
    bool truncating = (mode & kOut) && !(mode & (kIn | kAtEnd | kAppend));
    buf->SetReplaceViaTemp(truncating);
    if (mPath.empty() || !buf->Open(mPath, mode))
    {
        DeleteStream();
        return false;
    }
    return true;
}

bool GFileRef::CloseFStream()
{
    bool ok = true;
    if (mStream)
    {
        mStream->flush();
        ok = mStream->GetStreambuf()->Close() && !mStream->bad();
    }
    DeleteStream();
    return ok;
}

bool GFileRef::IsFStreamOpen() const
{
    return mStream != nullptr && mStream->IsOpen();
}

bool GFileRef::OSExists() const
{
    struct stat st;
    return !mPath.empty() && ::lstat(GCodecvtUTF8::WideToUTF8(mPath).c_str(), &st) == 0;
}

bool GFileRef::OSIsDirectory() const
{
    if (mPath.empty())
        return false;
    struct stat st;
    return ::stat(GCodecvtUTF8::WideToUTF8(mPath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
