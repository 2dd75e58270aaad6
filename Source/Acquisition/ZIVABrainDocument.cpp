// The controller's block of a document (DUDBrain): the collection settings,
// every sensor with its channel and the map page's settings; and its
// diagnostic dump.
#include "ZIVABrain.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ZIVASensor.h"

#include <locale>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
const int kControllerID = 4;
} // namespace

// None of the base tags: the controller is always object 4, and its
// listeners are its sensors' columns, which the sensors list.
void ZIVABrain::WriteToXDUDStream(std::wostream& stream)
{
    GFileIO::WriteStartTag(stream, GFileIO::kTagDUDBrain, true);
    if (const GCollectionRecord* record = GetCollectionRecord(true))
        record->WriteToXDUDStream(stream);
    std::vector<ZIVASensor*> sensors;
    GetSensorPtrVector(sensors, std::wstring(), 0);
    for (ZIVASensor* sensor : sensors)
        sensor->WriteToXDUDStream(stream);

    GFileIO::WriteInt(stream, GFileIO::kTagDUDGoogleMapsMarkerOptions, mGoogleMaps.GetMarkerOptions());
    const int valueID = mGoogleMaps.GetValueColumnID();
    if (auto* column = valueID == 0 ? nullptr : dynamic_cast<GColumn*>(GetObjectPtrFromID(valueID)))
        GFileIO::WriteTag(stream, GFileIO::kTagDUDGoogleMapsValueColumn, column->GetQualifiedName());
    GFileIO::WriteFlag(stream, GFileIO::kTagDUDGoogleMapsOpenAnnotations, mGoogleMaps.GetOpenAnnotations());
    mGoogleMaps.WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagDUDBrain, true);
}

bool ZIVABrain::ProcessTag(GFileIO& reader, int tag)
{
    GCollectionRecord* record = GetCollectionRecord(true);
    if (record && record->ProcessTag(reader, tag))
        return true;

    switch (tag)
    {
    case GFileIO::kTagDUDGoogleMapsValueColumn:
    {
        const std::wstring name = reader.GetTagContent(tag);
        GApplicationBrain* brain = GetAppBrain();
        GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
        // A column that cannot be found leaves the setting as it was.
        if (GColumn* column = world ? world->GetColumnByFullName(name) : nullptr)
            mGoogleMaps.SetValueColumnID(column->GetID());
        return true;
    }
    case GFileIO::kTagDUDGoogleMapsMarkerOptions:
        mGoogleMaps.SetMarkerOptions(GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)));
        return true;
    case GFileIO::kTagDUDGoogleMapsOpenAnnotations:
        mGoogleMaps.SetOpenAnnotations(GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)) == 1);
        return true;
    case GFileIO::kTagID:
        // The controller keeps its fixed ID.
        reader.GetTagContent(tag);
        return true;
    case GFileIO::kTagGoogleMapsSettings:
        mGoogleMaps.ReadFromFile(reader);
        return true;
    case GFileIO::kTagDUDCollectConfig:
    {
        // Older files wrap the controller's block in this one: its tags come
        // back here. The reader's nesting limit stops a file that nests it
        // without end.
        ReadFromFile(reader);
        GApplicationBrain* brain = GetAppBrain();
        GDocument* document = brain ? brain->GetDocument() : nullptr;
        if (GUtils::Assert(document != nullptr, __FILE__, "ZIVABrain::ProcessTag", __LINE__))
            document->SetFileVersion(L"2");
        return true;
    }
    case GFileIO::kTagDUDChannel:
    {
        auto* sensor = new ZIVASensor();
        sensor->ReadFromFile(reader);
        const int childCount = GetChildCount();
        InsertSensor(sensor);
        if (GetChildCount() == childCount)
        {
            // Not taken: nobody else owns it.
            delete sensor;
            return true;
        }
        // Each of its columns tells the controller of its changes.
        const std::vector<int> columnIDs = sensor->GetColumnIDs();
        int controllerID = kControllerID;
        GMessenger::SendMessageToObjects(&columnIDs, Msg::kAddBroadcastTarget, &controllerID, true);
        return true;
    }
    case GFileIO::kTagDUDCollection:
        if (record)
            record->ReadFromFile(reader);
        else
            reader.FlushTag(tag);
        return true;
    default:
        return GStdObject::ProcessTag(reader, tag);
    }
}

void ZIVABrain::DebugTrace()
{
    GStdObject::DebugTrace();
    std::wostringstream text;
    text.imbue(std::locale::classic());
    if (const GCollectionRecord* record = GetCollectionRecord(true))
    {
        text << L"    UserCollectMode: " << record->GetCollectMode() << L" Time Unit: " << record->GetTimeUnit()
             << L'\n';
        if (record->GetTriggerEnabled())
        {
            std::pair<int, int> trigger{0, -1};
            GetTriggerSourceAndChannel(trigger);
            text << L"    Trigger ON Source: " << trigger.first << L" Channel Index: " << trigger.second
                 << L" Trigger Value:" << record->GetTrigger().GetTriggerValue() << L'\n';
        }
    }
    std::vector<int> sourceIDs;
    GetDUDSourceIDs(sourceIDs, 0);
    text << L"    DUDSourceIDs: " << GUtils::ConvertIntVectorToString(sourceIDs, false, false) << L'\n';
    if (const GDataSet* latest = GetLatestDataSetPtr())
        text << L"    LatestDataSet ID: " << latest->GetID() << L'\n';
    GUtils::Trace(text.str(), nullptr, nullptr, -1);

    std::vector<ZIVASensor*> sensors;
    GetSensorPtrVector(sensors, std::wstring(), 0);
    for (ZIVASensor* sensor : sensors)
        sensor->DebugTrace();
}

// --- Messages of the document ---

int ZIVABrain::MsgDocumentNotice(int, void*)
{
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    if (CheckMessage(document != nullptr, __FILE__, __LINE__))
        document->Message(Msg::kTidyUserParameters, nullptr);
    return 0;
}

int ZIVABrain::MsgReadBlock(int, void* data)
{
    // The document met the controller's block.
    if (CheckMessage(data != nullptr, __FILE__, __LINE__))
        ReadFromFile(*static_cast<GFileIO*>(data));
    return 0;
}

int ZIVABrain::MsgWriteBlock(int, void* data)
{
    if (CheckMessage(data != nullptr, __FILE__, __LINE__))
        WriteToXDUDStream(*static_cast<std::wostream*>(data));
    return 0;
}

// 366 before the document is read, 367 after.
int ZIVABrain::MsgReadingDocument(int message, void*)
{
    SetReadingDocument(message == Msg::kReadingDocument);
    return 0;
}

int ZIVABrain::MsgStorageChanged(int, void* data)
{
    if (data)
    {
        GApplicationBrain* brain = GetAppBrain();
        if (GDocument* document = brain ? brain->GetDocument() : nullptr)
            document->SetModified(true);
        GMessenger::SendMessage(Msg::kRedraw, nullptr);
    }
    return 0;
}

int ZIVABrain::MsgObjectRenumbered(int, void* data)
{
    // An object was renumbered while a document or pasted data was read.
    if (!CheckMessage(data != nullptr, __FILE__, __LINE__))
        return 0;
    GStdObject::Message(Msg::kObjectRenumbered, data);
    const int answer = MessageToAllChildren(Msg::kObjectRenumbered, data, false);
    const auto* pair = static_cast<const IDPair*>(data);
    mGoogleMaps.RemapColumnIDs(pair->first, pair->second);
    return answer;
}
