// Importing the data of another native document into the open experiment:
// only its data sets, calculated-column sources and graph base column are
// taken, found by scanning the file's text for their start tags.
#include "GDocument.h"

#include "GApplicationBrain.h"
#include "GCalcColumnOrder.h"
#include "GCalcColumnSource.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFileIO.h"
#include "GMainWindow.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPreferences.h"
#include "GQZTStream.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GXColor.h"
#include "StStopDUDActivity.h"
#include "ZIVABrain.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <istream>
#include <limits>
#include <memory>
#include <new>
#include <streambuf>
#include <string>
#include <system_error>
#include <vector>

namespace
{
const int kControllerID = 4;
const int kTimeColumnColor = 46;

// The file's text with a piece put back in front of what is still unread:
// the rest of a scanned line belongs to the object whose start tag it
// followed.
class PrefixedBuffer : public std::wstreambuf
{
public:
    // The source buffer is borrowed, not owned, and has to outlive this one.
    explicit PrefixedBuffer(std::wstreambuf* source) : mSource(source) {}

    // Puts text in front of the unread characters: with "cd" still unread, Prepend("ab") makes the
    // next reads give "abcd". The source itself is not touched, so this works on streams that
    // cannot seek.
    void Prepend(const std::wstring& text)
    {
        std::wstring unread = text;
        // Copied before the swap, because the unread characters lie in mBuffer. What was already
        // read is dropped.
        if (gptr() && gptr() < egptr())
            unread.append(gptr(), egptr());
        mBuffer.swap(unread);
        // The get pointers still refer to the old storage after the swap and must be set again
        // before the next read.
        setg(mBuffer.data(), mBuffer.data(), mBuffer.data() + mBuffer.size());
    }

protected:
    // Called when the get area is used up; it then takes the next chunk of up to 65536 characters
    // from the source.
    int_type underflow() override
    {
        if (gptr() && gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        mBuffer.resize(kChunk);
        const std::streamsize got = mSource ? mSource->sgetn(mBuffer.data(), kChunk) : 0;
        if (got <= 0)
        {
            // At the end the pointers are cleared too, so a later Prepend finds nothing unread and
            // starts from its own text alone.
            mBuffer.clear();
            setg(nullptr, nullptr, nullptr);
            return traits_type::eof();
        }
        // Cut down to what arrived, so the get area does not run into the unused rest of a short
        // chunk.
        mBuffer.resize(static_cast<std::size_t>(got));
        setg(mBuffer.data(), mBuffer.data(), mBuffer.data() + mBuffer.size());
        return traits_type::to_int_type(*gptr());
    }

private:
    static constexpr std::streamsize kChunk = 1 << 16;
    std::wstreambuf* mSource;
    std::wstring mBuffer;
};

// Returns the part from the last dot, in lower case and with the dot: "Run.2.TVRK" gives ".tvrk".
// A name without a dot gives an empty text.
std::wstring ExtensionOf(const GFileRef& file)
{
    const std::wstring name = file.GetFileName();
    const std::size_t dot = name.rfind(L'.');
    std::wstring extension = dot == std::wstring::npos ? std::wstring() : name.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return extension;
}

// A handheld's event column takes the name of this program's time or
// events-with-entry column, keeping its own as the short name.
void NameEventColumn(GDataSet& dataSet)
{
    ZIVABrain* controller = GetDUDBrain(false);
    GCollectionRecord* record = controller ? controller->GetCollectionRecord(false) : nullptr;
    if (!record)
        return;
    const int mode = record->GetCollectMode();
    const std::wstring eventName = GTextUtils::GetStringByKey(L"ZUZI_SOLVANTA_EVENT_BASE_COLUMN_NAME");
    for (int i = 0; i < dataSet.GetChildCount(); ++i)
    {
        auto* column = dynamic_cast<GColumn*>(dataSet.GetChildPtrFromIndex(i));
        // In mode 1 the first column qualifies whatever its name; in mode 2 it has to bear the
        // event name. In other modes no column is changed.
        if (!column || !(mode == 1 || (mode == 2 && column->GetName() == eventName)))
            continue;
        GDataSet* latest = controller->GetLatestDataSetPtr();
        auto* base =
            latest ? dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(latest->GetTimeOrEWEColumnID()))
                   : nullptr;
        // The short name must be set first, as the next step replaces the name it is copied from.
        // Without a base column only the short name changes.
        column->SetShortName(column->GetName());
        if (base)
            column->SetName(base->GetName(), false);
        return;
    }
}
} // namespace

// Imports in three stages: settle what is running and which file to read, scan its text for the
// three start tags, then close the read and report. The returns before the scan give an empty
// result; once ID remapping has begun, control runs through to the end so that it is closed again.
GDocument::SImportResult GDocument::OnFileImportDunmarPro(unsigned fileKind, const GFileRef* file, void*,
                                                          bool recordUndo, bool keepColors)
{
    const char* const kFunction = "GDocument::OnFileImportDunmarPro";
    SImportResult result;
    GApplicationBrain* brain = GetAppBrain();
    if (!GUtils::Assert(brain != nullptr, __FILE__, kFunction, __LINE__))
        return result;

    // Lives until the function returns, by whichever path.
    StStopDUDActivity pauseReadouts;
    GMessenger::SendMessage(Msg::kStopReplay, nullptr);
    GMessenger::SendMessageToObject(kControllerID, Msg::kStopAutoIDFileTimer, nullptr);
    ZIVABrain* controller = GetDUDBrain(false);
    if (controller && controller->IsCollecting())
    {
        // Declining ends the import before a file is chosen or an undo step recorded.
        if (!GUtils::YesNo(GTextUtils::GetStringByKey(L"ZUZI_STOP_COLLECTION_FILENEW")))
            return result;
        GMessenger::SendMessageToObject(kControllerID, Msg::kStopCollection, nullptr);
    }

    GFileRef source = file ? *file : GFileRef();
    // A given file is used only if it exists and is not a folder; otherwise the user is asked to
    // choose one.
    if (source.GetPath().empty() || !source.OSExists() || source.OSIsDirectory())
    {
        std::wstring folder = mLastImportFolder;
        if (folder.empty())
            if (GPreferences* prefs = brain->GetPreferences())
                folder = prefs->GetDefaultFolderRef().GetFolderPath();
        if (!GFileRef::OSUserSelectFile(folder, &source, std::wstring(), fileKind) ||
            source.GetPath().empty())
            return result;
        // Only a folder the user chose is remembered, not that of a file passed in by the caller.
        mLastImportFolder = source.GetFolderPath();
    }
    source.SetTextEncoding(1);
    if (!source.OSOpenFStream(GFileRef::kIn, true))
        return result;

    // Recorded after the file has opened, so a cancelled or failed choice leaves no undo step
    // behind.
    if (recordUndo)
        brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_FILEIMPORTDUNMARPRO"), true, false);
    if (controller)
        controller->CancelStartupTimer();
    GApplicationBrain::OSSetCursorType(49);
    GMainWindow* mainWindow = brain->GetMainWindow();
    GUtils::Assert(mainWindow != nullptr, __FILE__, kFunction, __LINE__);
    if (mainWindow)
        mainWindow->OSBeginDocumentRead();
    // Has to precede the first object read, since IDs in the file may equal those of objects
    // already in the experiment.
    GStdObject::BeginIDRemapping();

    // An estimate of the text's length for the readers. A .tvrk file counts eightfold, so 1000000
    // bytes give 8000000; 600000000 bytes would give 4800000000 and are capped at 4294967295.
    std::uint64_t expected = source.OSGetFileSize();
    if (ExtensionOf(source) == L".tvrk")
        expected *= 8;
    const auto expectedCharacters = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(expected, std::numeric_limits<std::uint32_t>::max()));
    GDataWorld* world = brain->GetDataWorld();
    GSourceServer* server = brain->GetSourceServer();
    GUtils::Assert(world != nullptr && server != nullptr, __FILE__, kFunction, __LINE__);

    std::vector<int> columnIDs;
    int baseColumnID = 0;
    const std::wstring displayName = source.GetFileName();
    // A block that met damage keeps what it read; the user is told at the end.
    bool damaged = false;
    mReadErrorText.clear();
    if (world && server)
    {
        const std::wstring dataSetTag = L"<" + GFileIO::GetTagName(GFileIO::kTagDataSet) + L">";
        const std::wstring calcTag = L"<" + GFileIO::GetTagName(GFileIO::kTagCalcColumnSource2) + L">";
        const std::wstring baseTag = L"<" + GFileIO::GetTagName(GFileIO::kTagGraphPlotBaseColumnID) + L">";
        // All reading goes through this buffer so that text can be put back. Both it and the
        // stream on it end with this block, before the file is closed.
        PrefixedBuffer buffer(source.GetStream()->rdbuf());
        std::wistream text(&buffer);
        try
        {
            std::wstring line;
            // Lines without one of the three tags are dropped. A line is tested for a data set
            // first, then a calculated column, then a base column.
            while (std::getline(text, line))
            {
                std::size_t at = line.find(dataSetTag);
                if (at != std::wstring::npos)
                {
                    buffer.Prepend(line.substr(at + dataSetTag.size()));
                    // If the line was the last one, getline has set the end-of-file state. It must
                    // be cleared or the reader would get nothing of the text just put back.
                    text.clear();
                    // Freed, with what it read, when the read throws.
                    std::unique_ptr<GDataSet> dataSet(
                        dynamic_cast<GDataSet*>(GDataWorld::CreateDataObject(65, world)));
                    if (!dataSet)
                        continue;
                    {
                        GFileIO reader(text, expectedCharacters, displayName);
                        dataSet->ReadFromFile(reader);
                        damaged = damaged || reader.HasReadError();
                    }
                    // The reader may have left the stream in a failed or ended state, which would
                    // stop the scan while more blocks remain.
                    text.clear();
                    if (fileKind == GFileRef::kHandheldFileKind)
                        NameEventColumn(*dataSet);
                    dataSet->SetLatest(false);
                    // Derived data sets belong to the graphs of the file
                    // they came from.
                    if (dataSet->GetHistogram() || dataSet->GetFFT())
                        continue;
                    // The raw pointer is kept because the set's ID and columns are still needed
                    // after the data world takes it.
                    GDataSet* added = dataSet.release();
                    world->AddDataSet(added);
                    result.dataSetIDs.push_back(added->GetID());
                    for (int i = 0; i < added->GetChildCount(); ++i)
                        if (auto* column = dynamic_cast<GColumn*>(added->GetChildPtrFromIndex(i)))
                        {
                            // Collected before the colour test, so columns that keep their colours
                            // are still announced and can still be the base column.
                            columnIDs.push_back(column->GetID());
                            if (keepColors)
                                continue;
                            if (column->IsTimeColumn())
                                column->SetColor(GXColor::GetStandardColor(kTimeColumnColor));
                            else
                                added->ChooseColumnColor(column);
                        }
                    continue;
                }
                at = line.find(calcTag);
                if (at != std::wstring::npos)
                {
                    // getline removed the line's end, so it is put back, unless the text stopped
                    // there without one.
                    buffer.Prepend(line.substr(at + calcTag.size()) + (text.eof() ? L"" : L"\n"));
                    text.clear();
                    auto* calc = new GCalcColumnSource(server);
                    const int broadcasts = calc->GetBroadcastCount();
                    // Set to zero for the read and put back only after the server has the source.
                    calc->SetBroadcastCount(0);
                    {
                        // Its IDs follow the renumbering of this import when it ends.
                        GFileIO reader(text, expectedCharacters, displayName);
                        calc->ReadFromFile(reader);
                        damaged = damaged || reader.HasReadError();
                    }
                    text.clear();
                    server->AddSource(calc);
                    calc->SetBroadcastCount(broadcasts);
                    // It computes its column on the next heartbeat.
                    GCalcColumnOrder::ComputeAfterReading(calc->GetID(), Msg::kGenerateData, kFunction,
                                                          __FILE__, __LINE__);
                    continue;
                }
                at = line.find(baseTag);
                if (at != std::wstring::npos)
                {
                    int value = 0;
                    // The value changes only if IsInteger accepts the text. With several graphs in
                    // the file, the last accepted ID wins.
                    if (GTextUtils::IsInteger(line.substr(at + baseTag.size()), &value))
                        baseColumnID = value;
                }
            }
        }
        catch (...)
        {
            // What was added before the failure stays. Control continues below, so the file, the
            // window's read state and the ID remapping are still closed.
            ReportReadFailure(brain);
        }
    }
    source.CloseFStream();

    // Only a column this import brought is its base column: an ID the file
    // gave no column of its own (or one of a dropped histogram) would name
    // whatever object of the experiment has that number, or none.
    result.baseColumnID = baseColumnID != 0 ? GStdObject::GetRemappedID(baseColumnID) : 0;
    if (std::find(columnIDs.begin(), columnIDs.end(), result.baseColumnID) == columnIDs.end())
        result.baseColumnID = 0;
    // Sent once for the whole import, after the last block has been read, rather than once per
    // column.
    if (!columnIDs.empty())
        GMessenger::SendMessage(Msg::kNewDataObjects, &columnIDs);
    if (mainWindow)
        mainWindow->OSEndDocumentRead();
    GStdObject::EndIDRemapping();
    GApplicationBrain::OSSetCursorType(0);
    CleanupSolvantaDifferences(displayName);
    if (damaged)
        ReportDamagedRead(GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_FILE_PARTLY_READ"),
                                                 GTextUtils::GetStringByKey(L"ZUZI_FILE_PARTLY_READ_SUB"),
                                                 source.GetPath()));
    else
        ReportDamagedRead(std::wstring());
    return result;
}
