#include "GTextImportSource.h"

#include "GApplicationBrain.h"
#include "GCodecvtUTF8.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFileRef.h"
#include "GLargeBlock.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GWorkerThreads.h"
#include "GXColor.h"
#include "SDataBrowserSelection.h"
#include "STextImportRequest.h"
#include "StWaitCursor.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

namespace
{
struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
} // namespace

GTextImportSource::GTextImportSource(GStdObject* parent) : GDataSource(25, parent) {}

GTextImportSource::~GTextImportSource() = default;

// --- Reading the file ---

namespace
{
// Appends the character as UTF-8. Surrogates (a file may hold lone ones)
// take three bytes, as the decoder reads them back.
void AppendUTF8(STextImportRequest::Text& text, wchar_t c)
{
    const auto u = static_cast<std::uint32_t>(c);
    if (u < 0x80)
        text.push_back(static_cast<char>(u));
    else if (u < 0x800)
    {
        text.push_back(static_cast<char>(0xC0 | (u >> 6)));
        text.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
    else if (u < 0x10000)
    {
        text.push_back(static_cast<char>(0xE0 | (u >> 12)));
        text.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
    else
    {
        text.push_back(static_cast<char>(0xF0 | ((u >> 18) & 0x07)));
        text.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
}

// The end of the run of ASCII bytes from p.
const char* SkipASCII(const char* p, const char* end)
{
    while (end - p >= 8)
    {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if (word & 0x8080808080808080u)
            break;
        p += 8;
    }
    while (p < end && static_cast<unsigned char>(*p) < 0x80)
        ++p;
    return p;
}

const char* SkipNonASCII(const char* p, const char* end)
{
    while (p < end && static_cast<unsigned char>(*p) >= 0x80)
        ++p;
    return p;
}

// Decodes the bytes by runs: ASCII bytes stand for themselves in every
// encoding read here, and no UTF-8 sequence holds one, so a run of other
// bytes decodes as it would within the whole text. Gives each run's
// characters to the sink; false when a sequence is malformed and stopAtError.
template <typename Sink> bool DecodeRuns(int mode, std::string_view bytes, bool stopAtError, Sink&& sink)
{
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    wchar_t decoded[1024];
    while (p < end)
    {
        const char* ascii = p;
        p = SkipASCII(p, end);
        sink(std::string_view(ascii, static_cast<std::size_t>(p - ascii)), decoded, decoded);
        const char* runEnd = SkipNonASCII(p, end);
        while (p < runEnd)
        {
            const char* next = p;
            wchar_t* produced = decoded;
            bool bad = false;
            GCodecvtUTF8::Decode(mode, p, runEnd, next, decoded, decoded + std::size(decoded), produced, true,
                                 bad);
            if (bad && stopAtError)
                return false;
            sink(std::string_view(), decoded, produced);
            p = next;
        }
    }
    return true;
}
} // namespace

namespace
{
// Whether the bytes are UTF-8, in parts side by side: each part starts at
// an ASCII byte, and no UTF-8 sequence holds one, so each decodes as it
// would within the whole.
bool IsUTF8(std::string_view bytes)
{
    const std::size_t parts = GTextImportSource::PartsOf(bytes.size());
    std::vector<std::size_t> starts{0};
    for (std::size_t k = 1; k < parts; ++k)
    {
        std::size_t at = std::max(starts.back(), bytes.size() * k / parts);
        while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) >= 0x80)
            ++at;
        starts.push_back(at);
    }
    starts.push_back(bytes.size());
    std::vector<char> valid(parts, 0);
    GWorkerThreads::RunSideBySide(parts, GWorkerThreads::kNoHold,
                  [&](std::size_t k)
                  {
                      valid[k] = DecodeRuns(GCodecvtUTF8::kUTF8, bytes.substr(starts[k], starts[k + 1] - starts[k]),
                                            true, [](std::string_view, const wchar_t*, const wchar_t*) {})
                                     ? 1
                                     : 0;
                  });
    return std::all_of(valid.begin(), valid.end(), [](char v) { return v != 0; });
}

// The bytes after a UTF-16 byte-order mark as UTF-8: pairs of surrogates
// join into one character, a lone one stays as it is, and an odd last byte
// becomes a replacement character.
STextImportRequest::Text UTF16ToText(std::string_view bytes, bool bigEndian)
{
    STextImportRequest::Text text;
    text.reserve(bytes.size() / 2 + bytes.size() / 8 + 1);
    auto unit = [&](std::size_t at)
    {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return bigEndian ? static_cast<std::uint32_t>(first << 8 | second)
                         : static_cast<std::uint32_t>(second << 8 | first);
    };
    std::size_t at = 0;
    for (; at + 1 < bytes.size(); at += 2)
    {
        std::uint32_t c = unit(at);
        if (c >= 0xD800 && c < 0xDC00 && at + 3 < bytes.size())
            if (const std::uint32_t low = unit(at + 2); low >= 0xDC00 && low < 0xE000)
            {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                at += 2;
            }
        if (c < 0x80)
            text.push_back(static_cast<char>(c));
        else
            AppendUTF8(text, static_cast<wchar_t>(c));
    }
    if (at < bytes.size())
        AppendUTF8(text, L'\uFFFD');
    return text;
}
} // namespace

namespace
{
std::atomic<std::size_t> sPartsFrom{GTextImportSource::kPartsFrom};
} // namespace

std::size_t GTextImportSource::PartsOf(std::size_t bytes)
{
    const std::size_t partsFrom = std::max<std::size_t>(sPartsFrom.load(std::memory_order_relaxed), 4);
    if (bytes < partsFrom)
        return 1;
    const unsigned hardware = std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(std::min<std::size_t>(bytes / (partsFrom / 4), 8), 1,
                                   hardware > 1 ? hardware : 1);
}

void GTextImportSource::SetPartsFrom(std::size_t bytes)
{
    sPartsFrom.store(bytes, std::memory_order_relaxed);
}

void GTextImportSource::ConvertFileBytesToText(STextImportRequest::Text& bytes)
{
    // Several Windows tools write UTF-16, always with its byte-order mark.
    if (bytes.size() >= 2 && (std::string_view(bytes).substr(0, 2) == "\xFF\xFE" ||
                              std::string_view(bytes).substr(0, 2) == "\xFE\xFF"))
    {
        bytes = UTF16ToText(std::string_view(bytes).substr(2), bytes[0] == '\xFE');
        return;
    }
    const bool marked = bytes.size() >= 3 && std::string_view(bytes).substr(0, 3) == "\xEF\xBB\xBF";
    const std::string_view body = std::string_view(bytes).substr(marked ? 3 : 0);
    // Most files are UTF-8, and they stay as they are.
    if (IsUTF8(body))
    {
        if (marked)
            bytes.erase(0, 3);
        return;
    }
    // A marked file keeps its malformed bytes as replacement characters.
    // Our own export writes UTF-8; a file that is not UTF-8 comes from an
    // older program or another one, which wrote the Windows code page.
    STextImportRequest::Text text;
    text.reserve(body.size() + body.size() / 4 + 1);
    DecodeRuns(marked ? GCodecvtUTF8::kUTF8 : GCodecvtUTF8::kWindows1252, body, false,
               [&](std::string_view ascii, const wchar_t* from, const wchar_t* to)
               {
                   text.append(ascii);
                   for (; from < to; ++from)
                       AppendUTF8(text, *from);
               });
    bytes = std::move(text);
}

std::wstring GTextImportSource::DecodeFileBytes(std::string_view bytes)
{
    STextImportRequest::Text text(bytes);
    ConvertFileBytesToText(text);
    return GCodecvtUTF8::UTF8ToWide(std::string(text));
}

namespace
{
// The first size bytes of the file into bytes, whose room holds them, in
// parts side by side. False when a part could not be read whole (the file
// changed, or cannot be opened again).
bool ReadFileInParts(const std::wstring& path, std::size_t size, std::size_t parts,
                     STextImportRequest::Text& bytes)
{
    auto from = [&](std::size_t k) { return size * k / parts; };
    void* const block = bytes.data();
    const std::size_t blockBytes = bytes.capacity() + 1;
    GWorkerThreads::RunSideBySide(parts, GWorkerThreads::kNoHold,
                                  [&](std::size_t k)
                                  { GLargeBlock::Prefault(block, blockBytes, from(k), from(k + 1) - from(k)); });
    bytes.resize(size);
    std::vector<char> whole(parts, 0);
    GWorkerThreads::RunSideBySide(parts, GWorkerThreads::kNoHold,
                                  [&](std::size_t k)
                                  {
                                      std::unique_ptr<std::FILE, FileCloser> part(GFileRef::OSFOpen(path, false));
                                      const std::size_t length = from(k + 1) - from(k);
                                      whole[k] = part && std::fseek(part.get(), static_cast<long>(from(k)), SEEK_SET) == 0 &&
                                                         std::fread(bytes.data() + from(k), 1, length, part.get()) == length
                                                     ? 1
                                                     : 0;
                                  });
    return std::all_of(whole.begin(), whole.end(), [](char w) { return w != 0; });
}
} // namespace

bool GTextImportSource::AppendFileText(const std::wstring& path, STextImportRequest& request)
{
    std::unique_ptr<std::FILE, FileCloser> file(GFileRef::OSFOpen(path, false));
    if (!file)
        return false;
    // Room for the whole file and the LF that follows, so that the bytes
    // are copied once.
    STextImportRequest::Text bytes;
    const auto size = static_cast<std::size_t>(GFileRef(path, 0).OSGetFileSize());
    bytes.reserve(size + 1);
    // A file of hundreds of megabytes is read side by side: its room backed,
    // then its parts read, each on a thread of its own (the system's work
    // of finding and clearing pages and of copying the bytes is most of the
    // read). What it holds past the size it had is read after them.
    if (const std::size_t parts = PartsOf(size); parts > 1 && !ReadFileInParts(path, size, parts, bytes))
    {
        bytes.clear();
        std::rewind(file.get());
    }
    else if (!bytes.empty() && std::fseek(file.get(), static_cast<long>(bytes.size()), SEEK_SET) != 0)
        return false;
    char chunk[65536];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
        bytes.append(chunk, got);
    if (std::ferror(file.get()))
        return false;
    file.reset();

    ConvertFileBytesToText(bytes);
    // Files of millions of rows are common: the text is moved, not copied.
    if (request.text.empty())
        request.text = std::move(bytes);
    else
        request.text += bytes;
    request.text += '\n';
    return true;
}

void GTextImportSource::ReleaseReadTextNow(std::size_t position)
{
    if (!mReleasable)
        return;
    // Whole steps only: the block starts on a large page's boundary, and
    // each step gives back whole large pages.
    const std::size_t upTo = std::min(position, mReleaseLimit) / kReleaseStep * kReleaseStep;
    if (upTo <= mReleased)
        return;
    GLargeBlock::Discard(mReleasable->data(), mReleasable->capacity() + 1, mReleased, upTo - mReleased);
    mReleased = upTo;
}

bool GTextImportSource::UserConfigure(void* data)
{
    auto* request = static_cast<STextImportRequest*>(data);
    if (!GUtils::Assert(request != nullptr, __FILE__, "GTextImportSource::UserConfigure", __LINE__))
        return false;
    std::wstring path = request->filePath;
    if (path.empty())
    {
        GFileRef chosen;
        if (GFileRef::OSUserSelectFile(std::wstring(), &chosen,
                                       GTextUtils::GetStringByKey(L"ZUZI_CHOOSE_TEXTFILE_TO_IMPORT"),
                                       static_cast<unsigned>(request->fileKind)))
            path = chosen.GetPath();
    }
    if (path.empty())
        return false;
    if (GTextUtils::GetFileExtension(path) == L".vrk")
    {
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_ERROR_IMPORTING_DUD"));
        return false;
    }
    mFilePath = path;
    if (GFileRef(path, 0).OSExists() && !AppendFileText(path, *request))
        GUtils::Trace(L"The text file could not be read: " + path, __FILE__,
                      "GTextImportSource::UserConfigure", __LINE__);
    return true;
}

// --- Creating the data sets ---

bool GTextImportSource::UserGenerateData(void* data)
{
    auto* request = static_cast<STextImportRequest*>(data);
    if (!GUtils::Assert(request != nullptr, __FILE__, "GTextImportSource::UserGenerateData", __LINE__))
        return false;
    StWaitCursor wait;
    SDataBrowserSelection selection;
    GMessenger::SendMessage(Msg::kGetBrowserSelection, &selection);
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    if (!GUtils::Assert(world != nullptr, __FILE__, "GTextImportSource::UserGenerateData", __LINE__))
        return false;
    if (request->recordUndo)
        brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_FILEIMPORTTEXT"), true, false);
    world->DeleteEmptyAutoCreatedDataSet();

    const std::string_view text = request->text;
    // The text is given back as the rows are read: a file of millions of
    // rows is never held whole beside all of its cells.
    mReleasable = &request->text;
    mReleased = 0;
    mRowsRefusal = nullptr;
    std::vector<int> made;
    for (std::size_t d = 0; d < mDescriptions.size() && !mRowsRefusal; ++d)
    {
        const STextImportDataSet& description = mDescriptions[d];
        mReleaseLimit = text.size();
        for (std::size_t later = d + 1; later < mDescriptions.size(); ++later)
            mReleaseLimit = std::min(mReleaseLimit, mDescriptions[later].start);
        GDataSet* dataSet = world->CreateDataSet(description.name);
        if (!dataSet)
            continue;
        made.push_back(dataSet->GetID());
        selection.expanded.push_back(dataSet->GetID());
        dataSet->SetSourceName(mFilePath);

        std::vector<GXColor> colorsInUse;
        for (int id : world->GetColumnIDs())
        {
            GColumn* column = world->GetColumn(id);
            if (GUtils::Assert(column != nullptr, __FILE__, "GTextImportSource::UserGenerateData", __LINE__))
                colorsInUse.push_back(column->GetColor());
        }

        std::vector<GColumn*> columns;
        for (int j = 0; j < description.columnCount; ++j)
        {
            const auto at = static_cast<std::size_t>(j);
            GColumn* column = nullptr;
            if (mLayout == 4)
                column = dataSet->AddNewDefaultColumn();
            else
            {
                column = at < description.names.size() ? dataSet->CreateColumn(description.names[at])
                                                       : dataSet->AddNewDefaultColumn();
                if (column && at < description.units.size())
                    column->SetUnits(description.units[at]);
                // An empty short name stays empty rather than becoming the blank name.
                if (column && at < description.shortNames.size())
                    column->SetShortName(
                        description.shortNames[at].empty()
                            ? std::wstring()
                            : GTextUtils::RemoveSeparatorsFromName(description.shortNames[at]));
            }
            if (!column)
                continue;
            column->ClearData(true);
            column->SetPrecision(0);
            columns.push_back(column);
        }

        // Two columns are an x and a y: the y column takes a colour no
        // column of the document has yet.
        if (columns.size() == 2)
            for (unsigned i = 0; i < 15; ++i)
            {
                const GXColor color = GXColor::GetPaletteColor(i);
                if (std::find(colorsInUse.begin(), colorsInUse.end(), color) == colorsInUse.end())
                {
                    columns[1]->SetColor(color);
                    break;
                }
            }

        {
            // The cells arrive as one block per column, whose statistics are
            // renewed once at its end, however the filling ends.
            struct EndBlocks
            {
                const std::vector<GColumn*>& columns;
                ~EndBlocks()
                {
                    for (GColumn* column : columns)
                        column->EndAppendBlock();
                }
            } endBlocks{columns};
            if (mLayout == 5 || mLayout == 6)
                FillColumnsFromCSV(description, text, columns);
            else
                FillColumns(description, text, columns);
        }
        if (mRowsRefusal)
            break;
        std::vector<int> ids{dataSet->GetID()};
        GMessenger::SendMessage(Msg::kNewDataObjects, &ids);
    }
    mReleasable = nullptr;
    STextImportRequest::Text().swap(request->text);
    if (mRowsRefusal)
    {
        // Refused before a row was taken: the data sets made go again.
        world->DeleteDataObjects(&made);
        ShowRefusal(mRowsRefusal, mRowsRefusalLimit, mFilePath);
        return false;
    }
    GMessenger::SendMessage(Msg::kDataSetsChanged, nullptr);
    GMessenger::SendMessage(Msg::kSetBrowserSelection, &selection);
    GMessenger::SendMessage(Msg::kSetDocumentModified, nullptr);
    return true;
}
