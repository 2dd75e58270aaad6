// The tagged stream under every document, undo snapshot and clipboard text:
// any bytes, as text and as a file (plain or gzip, through the file layer),
// read to an end without a crash and with a known error; a read that found
// no error writes back, tag by tag, to a text that reads the same and
// writes the same bytes again.
#include "FuzzSupport.h"
#include "GFileIO.h"
#include "GFileIOObject.h"
#include "GFileRef.h"
#include "GQZTStream.h"
#include "GTextUtils.h"

#include "../Objects/TaggedStreamTestObjects.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// What one read loop took: values with their raw content, blocks with what
// their own loops took.
class Recorder : public GFileIOObject
{
public:
    bool ProcessTag(GFileIO& reader, int tag) override
    {
        if (tag == GFileIO::kEndTag)
            return true;
        if (tag < 0 || tag == GFileIO::kTagStop)
            return false;
        Entry entry;
        entry.tag = tag;
        if (IsBlockTag(tag))
        {
            entry.block = std::make_unique<Recorder>();
            entry.block->ReadFromFile(reader);
        }
        else
            entry.content = reader.GetTagContent(tag);
        mEntries.push_back(std::move(entry));
        return true;
    }

    void Write(std::wostream& out) const
    {
        for (const Entry& entry : mEntries)
        {
            GFileIO::WriteStartTag(out, entry.tag, entry.block != nullptr);
            if (entry.block)
                entry.block->Write(out);
            else
                out << entry.content;
            GFileIO::WriteEndTag(out, entry.tag, entry.block != nullptr);
        }
    }

private:
    struct Entry
    {
        int tag = 0;
        std::wstring content;
        std::unique_ptr<Recorder> block;
    };
    std::vector<Entry> mEntries;
};

struct Read
{
    GFileIO::EReadError error = GFileIO::kReadOK;
    std::wstring written; // what the recorder writes back
};

Read ReadAll(std::wistream& stream, const std::string& input)
{
    Read read;
    GFileIO reader(stream, 0, std::wstring());
    Recorder root;
    root.ReadFromFile(reader);
    // Whatever the loops left over reads to the end, in a bounded number of steps.
    int steps = 0;
    while (reader.GetNextTag() != GFileIO::kEndOfStream)
    {
        reader.FlushTag(GFileIO::kUnrecognizedTag);
        FUZZ_CHECK(++steps < 1000000, "no end of stream: " + Fuzz::Show(input));
    }
    read.error = reader.GetReadError();
    FUZZ_CHECK(read.error >= GFileIO::kReadOK && read.error <= GFileIO::kReadTooDeep, Fuzz::Show(input));
    std::wostringstream out;
    GFileIO::sNestingDepth = 0;
    root.Write(out);
    read.written = out.str();
    return read;
}

void CheckRewrite(const Read& first, const std::string& input)
{
    if (first.error != GFileIO::kReadOK)
        return;
    std::wistringstream stream(first.written);
    const Read second = ReadAll(stream, input);
    FUZZ_CHECK(second.error == GFileIO::kReadOK,
               "written back reads with error " + std::to_string(second.error) +
                   "\ninput: " + Fuzz::Show(input) + "\nwritten: " + Fuzz::Show(first.written));
    FUZZ_CHECK(second.written == first.written, "written twice differs\ninput: " + Fuzz::Show(input) + "\n" +
                                                    Fuzz::ShowDifference(first.written, second.written));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);

    // As text already decoded (a clipboard text, an undo snapshot).
    {
        std::wistringstream stream(GTextUtils::ConvertNarrowToWide(input));
        CheckRewrite(ReadAll(stream, input), input);
    }
    // As a file: the file layer sniffs gzip data and decodes UTF-8.
    const std::string path = Fuzz::ScratchFolder() + "tagged.tvrk";
    Fuzz::WriteBytes(path, input);
    GFileRef ref(GTextUtils::ConvertNarrowToWide(path), 0);
    if (ref.OSOpenFStream(GFileRef::kIn, false))
    {
        CheckRewrite(ReadAll(*ref.GetStream(), input), input);
        ref.CloseFStream();
    }
    return 0;
}
