// Undo snapshots: the document's pages (and, for steps that touch data, the
// data sets) written as tagged text, with the columns' cells kept beside the
// text in their compact form, and the document rebuilt from such a snapshot.
// Snapshots live in memory only.
#include "GDocument.h"

#include "GApplicationBrain.h"
#include "GCellVector.h"
#include "GCheckedNumbers.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDUDDCUSource.h"
#include "GDataWorld.h"
#include "GFileIO.h"
#include "GMainWindow.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GUIQuickTime.h"
#include "GUITable.h"
#include "GUITextAnnotation.h"
#include "GUITextEdit.h"
#include "GUtils.h"
#include "StFileNumberLocale.h"
#include "StStopDUDActivity.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"

#include <cstdlib>
#include <cwctype>
#include <new>
#include <system_error>

namespace
{
using T = GFileIO::ETag;

// Text edits and annotations keep their edit open across a snapshot; every
// other kind ends it first so that the snapshot holds the typed text.
bool ClosesEditForSnapshot(const GUIObject* object)
{
    return !dynamic_cast<const GUITextEdit*>(object) && !dynamic_cast<const GUITextAnnotation*>(object);
}

// An output's constant name travels among space-separated values, so it is
// written as one word that is never empty and safe inside a tag: a leading
// "=", then the name with white space, "%" and the tag characters as
// "%<hex>;".
std::wstring EncodeWord(const std::wstring& text)
{
    std::wstring word = L"=";
    for (wchar_t c : text)
    {
        if (std::iswspace(static_cast<wint_t>(c)) || std::iswcntrl(static_cast<wint_t>(c)) || c == L'%' ||
            c == L'<' || c == L'>' || c == L'&')
        {
            const std::string hex = GCheckedNumbers::Digits(static_cast<unsigned long>(c), 16);
            word += L'%' + std::wstring(hex.begin(), hex.end()) + L';';
        }
        else
            word += c;
    }
    return word;
}

std::wstring DecodeWord(const std::wstring& word)
{
    std::wstring text;
    std::size_t i = !word.empty() && word[0] == L'=' ? 1 : 0;
    while (i < word.size())
    {
        const std::size_t end = word[i] == L'%' ? word.find(L';', i) : std::wstring::npos;
        if (end == std::wstring::npos)
        {
            text += word[i++];
            continue;
        }
        const std::wstring digits = word.substr(i + 1, end - i - 1);
        wchar_t* stop = nullptr;
        const unsigned long code = std::wcstoul(digits.c_str(), &stop, 16);
        if (digits.empty() || *stop != L'\0' || code > 0x10FFFF)
        {
            text += word[i++];
            continue;
        }
        text += static_cast<wchar_t>(code);
        i = end + 1;
    }
    return text;
}

GSourceServer* SourceServer()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetSourceServer() : nullptr;
}

// The digital control units of the source server, in child order.
std::vector<GDUDDCUSource*> DCUSources(const char* function)
{
    std::vector<GDUDDCUSource*> sources;
    GSourceServer* server = SourceServer();
    if (!GUtils::Assert(server != nullptr, __FILE__, function, __LINE__))
        return sources;
    for (GStdObject* child : server->GetChildPtrVectorOfType(40))
    {
        auto* source = dynamic_cast<GDUDDCUSource*>(child);
        if (GUtils::Assert(source != nullptr, __FILE__, function, __LINE__))
            sources.push_back(source);
    }
    return sources;
}

} // namespace

// --- Writing a snapshot ---

void GDocument::CreateUndo(std::wostream& stream, std::vector<GCellVector>& cells, bool includeData,
                           bool endEdits)
{
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = GetPageCount() > 0 ? GetCurrentPage() : nullptr;
    StFileNumberLocale fileNumbers(brain ? brain->GetPreferences() : nullptr, *this);

    // In-place edits end with their text kept, and open again afterwards.
    std::vector<GUIObject*> reopen;
    if (endEdits && page)
        for (int id : page->GetEditingObjectIDs())
        {
            auto* object = dynamic_cast<GUIObject*>(page->GetDeepChildPtrFromID(id));
            if (!GUtils::Assert(object != nullptr, __FILE__, "GDocument::CreateUndo", __LINE__))
                continue;
            if (ClosesEditForSnapshot(object))
            {
                object->DeactivateLocalEditIfActive(true);
                reopen.push_back(object);
            }
        }

    mSavePurpose = 3;
    for (int i = 0; i < GetPageCount(); ++i)
        if (GPage* each = GetPagePtr(static_cast<unsigned>(i)))
            each->Message(Msg::kWriteBlock, &stream);

    cells.clear();
    if (includeData)
    {
        GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
        if (GUtils::Assert(world != nullptr, __FILE__, "GDocument::CreateUndo", __LINE__))
        {
            // The cells stay out of the text: they are copied whole instead.
            world->Message(Msg::kWriteCellsOff, nullptr);
            world->Message(Msg::kWriteBlock, &stream);
            world->Message(Msg::kWriteCellsOn, nullptr);
            const std::vector<int> ids = world->GetAllColumnIDs();
            cells.reserve(ids.size());
            for (int id : ids)
            {
                const GColumn* column = world->GetColumn(id);
                if (GUtils::Assert(column != nullptr, __FILE__, "GDocument::CreateUndo", __LINE__))
                    cells.push_back(column->CopyCellVector());
            }
        }
    }

    if (GSourceServer* server = SourceServer())
        server->WriteForUndo(stream);

    std::vector<int> selected = page ? page->GetSelectedObjectIDs() : std::vector<int>();
    std::wstring selection = GTextUtils::ConvertIntToString(static_cast<int>(selected.size())) + L" ";
    for (int id : selected)
        selection += GTextUtils::ConvertIntToString(id) + L" ";
    GFileIO::WriteTag(stream, T::kTagUndoSelectedObjects, selection);

    WriteMathConstants(stream);

    ZIVABrain* controller = GetDUDBrain(false);
    if (controller)
    {
        // Sensors are no document objects: the source and channel name one.
        std::vector<ZIVASensor*> sensors;
        controller->GetSensorPtrVector(sensors, std::wstring(), 0);
        for (const ZIVASensor* sensor : sensors)
            GFileIO::WriteTag(stream, T::kTagUndoUnitConversion,
                              GTextUtils::ConvertIntToString(sensor->GetSourceID()) + L" " +
                                  GTextUtils::ConvertIntToString(sensor->GetChannelIndex()) + L" " +
                                  GTextUtils::ConvertIntToString(sensor->GetUnitConversionIndex()));
    }

    // The stream's own locale and precision write the values, as a save does.
    GFileIO::WriteStartTag(stream, T::kTagUndoCollectionAndDCUTrigger, false);
    const GTriggerRecord* trigger =
        controller && controller->GetCollectionRecord(false) ? controller->GetTriggerPtr() : nullptr;
    stream << (trigger ? trigger->GetTriggerValue() : 0.0) << L' '
           << (trigger && trigger->GetUseConstant() ? 1 : 0) << L' ';
    for (const GDUDDCUSource* source : DCUSources("GDocument::CreateUndo"))
    {
        const SDCUSettings settings = source->GetSettings();
        stream << settings.value << L' ' << (settings.useConstant ? 1 : 0) << L' '
               << EncodeWord(settings.constantName) << L' ';
    }
    GFileIO::WriteEndTag(stream, T::kTagUndoCollectionAndDCUTrigger, false);

    for (GUIObject* object : reopen)
        object->ActivateLocalEditInArea(std::wstring());
}

// --- Restoring a snapshot ---

void GDocument::RestoreUndo(std::wistream* stream, std::vector<GCellVector> cells, bool includeData,
                            bool giveSensorsColumns)
{
    if (!stream)
        return;
    GApplicationBrain* brain = GetAppBrain();
    if (!GUtils::Assert(brain != nullptr, __FILE__, "GDocument::RestoreUndo", __LINE__))
        return;

    // No live reading may reach columns that are being replaced.
    StStopDUDActivity pauseReadouts;
    GMainWindow* mainWindow = brain->GetMainWindow();
    GUtils::Assert(mainWindow != nullptr, __FILE__, "GDocument::RestoreUndo", __LINE__);
    if (mainWindow)
        mainWindow->OSBeginDocumentRead();
    mRestoringUndo = true;

    DeleteAllChildren();
    GDataWorld* world = brain->GetDataWorld();
    if (includeData)
    {
        GMessenger::SendMessageToObject(4, Msg::kSaveSensorColumns, nullptr);
        if (world)
            world->DeleteAllDataSets();
    }
    GMessenger::SendMessage(Msg::kReplayFinished, nullptr);
    if (GSourceServer* server = brain->GetSourceServer())
        server->DeleteDataSourcesForUndo();
    GMessenger::SendMessage(Msg::kForgetBrowserDataSets, nullptr);
    GMessenger::ClearPendingMessages();

    SetTableSelectionToRestore(0, -1, 0);
    GStdObject::BeginIDRemapping();
    mMathConstants.clear();
    mReadErrorText.clear();

    bool damaged = false;
    try
    {
        GFileIO reader(*stream, 0, std::wstring());
        ReadFromFile(reader);
        damaged = reader.HasReadError();
    }
    catch (...)
    {
        ReportReadFailure(brain);
    }
    // What was read before the damage stays, and the user is told, as an
    // open of a damaged file tells.
    if (damaged)
        ReportDamagedRead(GTextUtils::GetStringByKey(L"ZUZI_UNDO_PARTLY_READ"));
    else
        ReportDamagedRead(std::wstring());

    GStdObject::EndIDRemapping();
    if (GUtils::Assert(GetPageCount() > 0, __FILE__, "GDocument::RestoreUndo", __LINE__))
    {
        int tableID = 0;
        int columnID = 0;
        int row = 0;
        GetTableSelectionToRestore(tableID, columnID, row);
        if (auto* table = tableID != 0 ? dynamic_cast<GUITable*>(GetObjectPtrFromID(tableID)) : nullptr)
        {
            table->SelectCell(columnID, row);
            table->SetSelected(true);
            table->ActivateLocalEditInArea(std::wstring());
        }

        if (includeData && GUtils::Assert(world != nullptr, __FILE__, "GDocument::RestoreUndo", __LINE__))
        {
            const std::vector<int> ids = world->GetAllColumnIDs();
            GUtils::Assert(ids.size() == cells.size(), __FILE__, "GDocument::RestoreUndo", __LINE__);
            for (std::size_t i = 0; i < ids.size() && i < cells.size(); ++i)
                if (GColumn* column = world->GetColumn(ids[i]))
                    column->TakeCellVector(std::move(cells[i]));
            if (giveSensorsColumns)
                GMessenger::SendMessageToObject(4, Msg::kRestoreSensorColumns, nullptr);
        }

        // A restored page must not offer its information again; its own
        // show-information setting is kept.
        for (int i = 0; i < GetPageCount(); ++i)
            if (GPage* page = GetPagePtr(static_cast<unsigned>(i)))
                page->SetPageInfoPending(false);
        GMessenger::SendMessage(Msg::kUndoRestored, nullptr);
        GUIQuickTime::TellRefusedMedia();
    }
    else
        CreateInitialPage();

    mRestoringUndo = false;
    if (mainWindow)
        mainWindow->OSEndDocumentRead();
}

// --- The snapshot-only tags ---

// Source ID, channel and unit-conversion index of one sensor.
void GDocument::ReadUndoUnitConversion(const std::wstring& content)
{
    const std::vector<std::wstring> words = GTextUtils::SplitAtWhiteSpace(content);
    ZIVABrain* controller = GetDUDBrain(false);
    ZIVASensor* sensor =
        controller && words.size() == 3
            ? controller->GetSensorForChannelIndex(GTextUtils::ConvertStringToInteger(words[0]),
                                                   GTextUtils::ConvertStringToInteger(words[1]))
            : nullptr;
    if (GUtils::Assert(sensor != nullptr, __FILE__, "GDocument::ProcessTag", __LINE__))
        sensor->SetUnitConversionIndex(GTextUtils::ConvertStringToInteger(words[2]));
}

// The trigger's value and use-constant flag, then value, use-constant flag
// and constant name of each digital control unit in the source server's
// order.
void GDocument::ReadUndoCollectionAndDCUTrigger(const std::wstring& content)
{
    const std::vector<std::wstring> words = GTextUtils::SplitAtWhiteSpace(content);
    auto number = [&](std::size_t i) { return GTextUtils::ConvertStringToNumber(words[i]); };
    auto flag = [&](std::size_t i) { return GTextUtils::ConvertStringToInteger(words[i]) == 1; };

    if (words.size() >= 2)
        if (ZIVABrain* controller = GetDUDBrain(false); controller && controller->GetCollectionRecord(false))
        {
            GTriggerRecord* trigger = controller->GetTriggerPtr();
            trigger->SetTriggerValue(number(0));
            trigger->SetUseConstant(flag(1));
        }

    std::size_t next = 2;
    for (GDUDDCUSource* source : DCUSources("GDocument::ProcessTag"))
    {
        if (next + 3 > words.size())
            break;
        SDCUSettings settings = source->GetSettings();
        settings.value = number(next);
        settings.useConstant = flag(next + 1);
        settings.constantName = DecodeWord(words[next + 2]);
        source->SetSettings(settings);
        next += 3;
    }
}
