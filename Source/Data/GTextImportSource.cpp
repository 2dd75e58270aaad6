#include "GTextImportSource.h"

#include "GApplicationBrain.h"
#include "GCodecvtUTF8.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFileRef.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GXColor.h"
#include "SDataBrowserSelection.h"
#include "STextImportRequest.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace
{
class StWaitCursor
{
public:
    StWaitCursor() { GApplicationBrain::OSSetCursorType(49); }
    ~StWaitCursor() { GApplicationBrain::OSSetCursorType(0); }
    StWaitCursor(const StWaitCursor&) = delete;
    StWaitCursor& operator=(const StWaitCursor&) = delete;
};

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
} // namespace

GTextImportSource::GTextImportSource(GStdObject* parent) : GDataSource(25, parent) {}

GTextImportSource::~GTextImportSource() = default;

// --- Reading the file ---

std::wstring GTextImportSource::DecodeFileBytes(std::string_view bytes)
{
    const bool marked = bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF";
    if (marked)
        bytes.remove_prefix(3);
    auto decode = [&](int mode, bool* bad)
    {
        // A character takes at least one byte, a malformed byte becomes one character.
        std::wstring text(bytes.size(), L'\0');
        const char* next = nullptr;
        wchar_t* produced = nullptr;
        *bad = false;
        GCodecvtUTF8::Decode(mode, bytes.data(), bytes.data() + bytes.size(), next, text.data(),
                             text.data() + text.size(), produced, true, *bad);
        text.resize(static_cast<std::size_t>(produced - text.data()));
        return text;
    };
    bool bad = false;
    std::wstring text = decode(GCodecvtUTF8::kUTF8, &bad);
    // Our own export writes UTF-8; a file that is not UTF-8 comes from an
    // older program or another one, which wrote the Windows code page.
    if (bad && !marked)
        text = decode(GCodecvtUTF8::kWindows1252, &bad);
    return text;
}

bool GTextImportSource::AppendFileText(const std::wstring& path, STextImportRequest& request)
{
    std::unique_ptr<std::FILE, FileCloser> file(GFileRef::OSFOpen(path, false));
    if (!file)
        return false;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(GFileRef(path, 0).OSGetFileSize()));
    char chunk[65536];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
        bytes.append(chunk, got);
    if (std::ferror(file.get()))
        return false;
    file.reset();

    std::wstring decoded = DecodeFileBytes(bytes);
    std::string().swap(bytes);
    // The text is moved into the stream, not copied: files of millions of
    // rows are common.
    std::wstring text = std::move(request.text).str();
    if (text.empty())
        text = std::move(decoded);
    else
        text += decoded;
    text += L'\n';
    request.text.str(std::move(text));
    request.text.clear();
    request.text.seekp(0, std::ios_base::end);
    return true;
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
    GMessenger::SendMessage(117, &selection);
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    if (!GUtils::Assert(world != nullptr, __FILE__, "GTextImportSource::UserGenerateData", __LINE__))
        return false;
    if (request->recordUndo)
        brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_FILEIMPORTTEXT"), true, false);
    world->DeleteEmptyAutoCreatedDataSet();

    const std::wstring_view text = request->text.rdbuf()->view();
    for (const STextImportDataSet& description : mDescriptions)
    {
        GDataSet* dataSet = world->CreateDataSet(description.name);
        if (!dataSet)
            continue;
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

        if (mLayout == 5 || mLayout == 6)
            FillColumnsFromCSV(description, text, columns);
        else
            FillColumns(description, text, columns);
        std::vector<int> ids{dataSet->GetID()};
        GMessenger::SendMessage(85, &ids);
    }
    GMessenger::SendMessage(174, nullptr);
    GMessenger::SendMessage(118, &selection);
    GMessenger::SendMessage(11, nullptr);
    return true;
}
