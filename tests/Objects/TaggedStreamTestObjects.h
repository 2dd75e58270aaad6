// Test doubles of persisted objects: they read a tagged stream the way every
// persisted object does (value tags by one GetTagContent, blocks by a child's
// ReadFromFile, end tags accepted, everything else declined) and record what
// they read, so that a test can compare a read with what was written.
#pragma once

#include "GFileIO.h"
#include "GFileIOObject.h"
#include "GTextUtils.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The tags that documents write as blocks.
inline bool IsBlockTag(int tag)
{
    return tag == 5 || tag == 6 || tag == 11 || tag == 42 || tag == 60 || tag == 116 || tag == 144 ||
           tag == 155 || (tag >= 159 && tag <= 171) || (tag >= 174 && tag <= 178) || tag == 183 ||
           tag == 184 || tag == 193 || (tag >= 244 && tag <= 268) || tag == 446 || tag == 459;
}

class RecordingObject : public GFileIOObject
{
public:
    explicit RecordingObject(std::wstring name = std::wstring()) : mName(std::move(name)) {}

    bool ProcessTag(GFileIO& reader, int tag) override
    {
        mTags.push_back(tag);
        if (tag == GFileIO::kEndTag)
        {
            mEndTagName = reader.GetCurrentTagName();
            return true;
        }
        if (tag < 0 || tag == GFileIO::kTagStop)
            return false;
        if (IsBlockTag(tag))
        {
            auto child = std::make_unique<RecordingObject>(reader.GetCurrentTagName());
            child->ReadFromFile(reader);
            mEntries.push_back(L"{" + child->mName + L":" + child->Dump() + L"}");
            mChildren.push_back(std::move(child));
            return true;
        }
        mEntries.push_back(reader.GetCurrentTagName() + L"=" + reader.GetTagContent(tag));
        return true;
    }
    void PrepareToReadFromFile() override { ++mPrepared; }

    // The entries read, in order: "Name=content" for values, "{Name:...}" for blocks.
    std::wstring Dump() const
    {
        std::wstring text;
        for (const std::wstring& entry : mEntries)
            text += entry + L";";
        return text;
    }

    std::wstring mName;
    std::vector<std::wstring> mEntries;
    std::vector<int> mTags; // every number offered to ProcessTag
    std::vector<std::unique_ptr<RecordingObject>> mChildren;
    std::wstring mEndTagName;
    int mPrepared = 0;
};

// Reads the whole text through a reader into a recording object.
struct TextRead
{
    explicit TextRead(const std::wstring& text) : stream(text), reader(stream, 0, std::wstring())
    {
        root.ReadFromFile(reader);
    }
    std::wistringstream stream;
    GFileIO reader;
    RecordingObject root;
};

// The string table supplies the texts that decide written bytes; the cases
// that need them wait until it loads.
inline bool HasStringTable()
{
    return !GTextUtils::GetStringByKey(L"ZUZI_0X").empty();
}
