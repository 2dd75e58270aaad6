// The page's clipboard: copying page objects as plain text, as a picture and
// as page-object text (the objects with the data they show), pasting that
// text back into this or another document, and dropping data objects on the
// page.
#include "GPage.h"

#include "GApplicationBrain.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GFunctionModel.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GUIHelperDataCurveFit.h"
#include "GUIObject.h"
#include "GUIQuickTime.h"
#include "GUITable.h"
#include "GUtils.h"
#include "StWaitCursor.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <utility>

namespace
{
constexpr const wchar_t* kEndOfObjects = L"End of GUIObjects";
constexpr const wchar_t* kEndOfModels = L"End of CurveFit FunctionModels";
constexpr const wchar_t* kEndOfData = L"End of DataWorld Objects";
constexpr const wchar_t* kEndOfSources = L"End of SourceServer Objects";

void WriteMarker(std::wostream& stream, const wchar_t* text)
{
    GFileIO::WriteStartTag(stream, GFileIO::kTagStop, false);
    stream << text;
    GFileIO::WriteEndTag(stream, GFileIO::kTagStop, false);
}

void SetWriteFlag(GStdObject* object, bool on)
{
    object->Message(Msg::kSetWriteOn, &on);
}

// The tags a paste takes in the objects' section: page objects and groups of
// linked graphs, never the page's own settings or identity.
bool IsPageObjectTag(int tag)
{
    return (tag >= GFileIO::kTagPageGraphCartesian && tag <= GFileIO::kTagPageConstant) ||
           tag == GFileIO::kTagPageGroup;
}

// Reads a section from the tag given (already read) up to its Stop marker,
// which is read too; the handler takes a tag or answers false to have it
// passed over. Stray end tags are passed over.
template <typename Handler> void ReadSection(GFileIO& reader, int tag, Handler handle)
{
    for (; tag != GFileIO::kEndOfStream && tag != GFileIO::kTagStop; tag = reader.GetNextTag())
        if (tag != GFileIO::kEndTag && !handle(tag))
            reader.FlushTag(tag);
    if (tag == GFileIO::kTagStop)
        reader.GetTagContent(tag);
}

// The objects below the root that were not there before the paste (message
// 41 collects the untagged ones), as IDs.
std::vector<int> UntaggedIDs(GStdObject* root)
{
    std::vector<GStdObject*> objects;
    root->MessageToUntaggedObjects(Msg::kCollectUntagged, &objects);
    std::vector<int> ids;
    for (GStdObject* object : objects)
        if (object != root)
            ids.push_back(object->GetID());
    return ids;
}

// The four numbers of the bounds tag; false unless all four are finite.
bool ParseBounds(const std::wstring& content, GRealRect& rect)
{
    std::wistringstream stream(content);
    stream.imbue(GFileNumberFacet::GetFileLocale());
    double values[4];
    for (double& value : values)
        if (!(stream >> value) || !std::isfinite(value))
            return false;
    rect = GRealRect(values[0], values[1], values[2], values[3]);
    return true;
}
} // namespace

// --- Copying ---

bool GPage::PageObjectsToClipboard(const std::list<GUIObject*>& objects)
{
    StWaitCursor wait;
    const int count = static_cast<int>(objects.size());
    bool textWanted = false;
    bool pictureWanted = false;
    for (GUIObject* object : objects)
    {
        if (!GUtils::Assert(object != nullptr, __FILE__, "GPage::PageObjectsToClipboard", __LINE__))
            return false;
        textWanted = object->CopiesAsText(count) || textWanted;
        pictureWanted = object->CopiesAsPicture(count) || pictureWanted;
    }
    if (!textWanted && !pictureWanted)
        textWanted = pictureWanted = true;

    OS_XOpenAndEmptyClipboard();
    if (textWanted)
        CopyObjectsAsText(objects);

    // A subordinate object travels only with its principal.
    std::vector<int> ids;
    for (GUIObject* object : objects)
        ids.push_back(object->GetID());
    RemoveDanglingSubordinates(ids);
    std::list<GUIObject*> kept;
    for (GUIObject* object : objects)
        if (std::find(ids.begin(), ids.end(), object->GetID()) != ids.end())
            kept.push_back(object);

    bool taken = false;
    if (!kept.empty())
        taken = OS_XPutObjectsOnClipboard(kept, pictureWanted);
    OS_XCloseClipboard();
    return taken;
}

void GPage::CopyObjectsAsText(const std::list<GUIObject*>& objects)
{
    std::wstring text;
    for (GUIObject* object : objects)
    {
        if (!text.empty())
            text += L'\n';
        text += object->GetSelectedTabText();
    }
    if (!text.empty())
        GTextUtils::OSCopyTextToClipboard(text, true);
}

void GPage::PageObjectsToText(const std::list<GUIObject*>& objects, std::wstring& text)
{
    std::wostringstream stream;
    WritePageObjects(objects, stream);
    text = std::move(stream).str();
}

void GPage::WritePageObjects(const std::list<GUIObject*>& objects, std::wostream& stream)
{
    // Numbers as a saved document holds them, whatever the user's locale.
    stream.imbue(GFileNumberFacet::GetFileLocale());
    stream.precision(GFileNumberFacet::GetFileIOPrecision());
    const int outerDepth = GFileIO::sNestingDepth;
    GFileIO::sNestingDepth = 0;

    GFileIO::WriteStartTag(stream, GFileIO::kTagCurrentPageBounds, false);
    stream << mPageRect.left << L' ' << mPageRect.top << L' ' << mPageRect.right << L' ' << mPageRect.bottom;
    GFileIO::WriteEndTag(stream, GFileIO::kTagCurrentPageBounds, false);

    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    GFileIO::WriteStartTag(stream, GFileIO::kTagFileIDString, false);
    stream << GTextUtils::EscapeForTag(document ? document->GetFileIDString() : std::wstring(), false);
    GFileIO::WriteEndTag(stream, GFileIO::kTagFileIDString, false);

    for (GUIObject* object : objects)
        object->WriteToXDUDStream(stream);
    WriteMarker(stream, kEndOfObjects);

    // Each model once, though boxes pasted from a damaged text may share one:
    // a second copy would be renumbered on pasting and taken by every box.
    std::set<int> modelsWritten;
    for (GUIObject* object : objects)
        if (auto* fit = dynamic_cast<GUIHelperDataCurveFit*>(object))
            if (GFunctionModel* model = fit->GetFunctionModel();
                model && modelsWritten.insert(model->GetID()).second)
                model->WriteToXDUDStream(stream);
    WriteMarker(stream, kEndOfModels);

    WriteDataForClipboard(stream, CollectDataIDsForObjects(objects, true));
    WriteDataForClipboard(stream, CollectDataIDsForObjects(objects, false));
    GFileIO::sNestingDepth = outerDepth;
    stream.flush();
}

void GPage::WriteDataForClipboard(std::wostream& writer, const std::vector<int>& ids)
{
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    if (world)
        for (int i = 0; i < world->GetChildCount(); ++i)
        {
            auto* dataSet = dynamic_cast<GDataSet*>(world->GetChildPtrFromIndex(i));
            // Curve-fit models travel with their boxes, never as a data set:
            // pasted, it would be taken for the document's own curve fits.
            if (!dataSet || dataSet == GDataSet::GetCurveFitDataSet(false))
                continue;
            SetWriteFlag(dataSet, false);
            for (int id : ids)
            {
                if (id == dataSet->GetID())
                {
                    SetWriteFlag(dataSet, true);
                    break;
                }
                if (GStdObject* column = dataSet->GetChildPtrFromID(id))
                {
                    column->SetWriteOn(true);
                    dataSet->SetWriteOn(true);
                }
            }
            if (dataSet->IsWriteOn())
                dataSet->WriteToXDUDStream(writer);
            SetWriteFlag(dataSet, true);
        }
    WriteMarker(writer, kEndOfData);

    if (GSourceServer* server = brain ? brain->GetSourceServer() : nullptr)
        for (int i = 0; i < server->GetChildCount(); ++i)
        {
            GStdObject* source = server->GetChildPtrFromIndex(i);
            if (std::find(ids.begin(), ids.end(), source->GetID()) != ids.end())
                source->WriteToXDUDStream(writer);
        }
    WriteMarker(writer, kEndOfSources);
}

// --- Pasting and dropping ---

bool GPage::AcceptsDragKind(int kind, void*)
{
    return kind == 0 || kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7;
}

bool GPage::AcceptDragData(int kind, void* data, const GRealPoint& position)
{
    if (kind != 2 || !data)
        return false;
    const auto& ids = *static_cast<const std::vector<int>*>(data);
    GApplicationBrain* brain = GetAppBrain();
    if (brain)
        brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_DRAGANDDROP"), false, false);
    SelectAll(false);

    auto* table = dynamic_cast<GUITable*>(CreatePageObjectOfType(73));
    if (!GUtils::Assert(table != nullptr, __FILE__, "GPage::AcceptDragData", __LINE__))
        return false;
    table->Message(Msg::kSelect, nullptr);
    if (!InsertObject(table, 0, false))
    {
        delete table;
        return false;
    }
    table->RemoveAllColumns();
    const bool added = table->AddColumns(GUtils::GetColumnIDsFromObjectIDs(&ids), nullptr);

    GRealRect bounds = table->GetXBounds();
    if (bounds.IsEmpty())
    {
        double width = 0.0;
        double height = 0.0;
        table->GetDefaultSize(width, height);
        bounds = GRealRect(0.0, 0.0, width, height);
    }
    bounds.Offset(position.x - bounds.left, position.y - bounds.top);
    bounds = bounds.PinInside(GRealRect(0.0, 0.0, mPageRect.Width(), mPageRect.Height()));
    table->SetXBounds(bounds);
    table->InvalidateAndRedraw();
    return added;
}

bool GPage::AcceptClipData(int kind, void* data)
{
    if (kind != 7 || !data || static_cast<const std::wstring*>(data)->empty())
        return false;
    const std::wstring& text = *static_cast<const std::wstring*>(data);
    std::wistringstream stream(text);
    return PastePageObjects(stream, text.size());
}

bool GPage::PastePageObjects(std::wistream& stream, std::size_t characters)
{
    if (!stream.good() || !stream.rdbuf() ||
        std::wistream::traits_type::eq_int_type(stream.rdbuf()->sgetc(), std::wistream::traits_type::eof()))
        return false;
    StWaitCursor wait;
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    GSourceServer* server = brain ? brain->GetSourceServer() : nullptr;
    if (!GUtils::Assert(brain && world && document && server, __FILE__, "GPage::PastePageObjects", __LINE__))
        return false;
    brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_ACCEPTCLIPDATA"), true, false);

    GFileIO reader(stream, static_cast<std::uint32_t>(std::min<std::size_t>(characters, 0xFFFFFFFFu)), L"");
    int tag = reader.GetNextTag();
    GRealRect oldRect;
    bool scale = false;
    if (tag == GFileIO::kTagCurrentPageBounds)
    {
        scale = ParseBounds(reader.GetTagContent(tag), oldRect) && oldRect.Width() != 0.0 &&
                oldRect.Height() != 0.0;
        tag = reader.GetNextTag();
    }
    bool fromOtherDocument = false;
    if (tag == GFileIO::kTagFileIDString)
    {
        fromOtherDocument =
            GTextUtils::UnescapeCharacters(reader.GetTagContent(tag)) != document->GetFileIDString();
        tag = reader.GetNextTag();
    }
    if (fromOtherDocument)
        world->DeleteEmptyAutoCreatedDataSet();

    BeginIDRemapping();
    {
        struct PastedObjectsOnly
        {
            bool& flag;
            ~PastedObjectsOnly() { flag = false; }
        } only{mReadingPastedObjects = true};
        ReadSection(reader, tag,
                    [&](int objectTag)
                    {
                        if (!IsPageObjectTag(objectTag))
                            return false;
                        ProcessTag(reader, objectTag);
                        return true;
                    });
    }

    GDataSet* fits = GDataSet::GetOrCreateCurveFitDataSet();
    if (fits)
    {
        ReadSection(reader, reader.GetNextTag(),
                    [&](int modelTag)
                    { return modelTag == GFileIO::kTagFunctionModel && fits->ProcessTag(reader, modelTag); });
        // The curve-fit data set is not the user's to delete: it goes
        // directly, as nothing else is in it.
        if (fits->GetChildCount() == 0)
            DeleteChildByID(world, fits->GetID());
    }

    const std::vector<int> pasted = GetTaggedObjectIDs(false);
    if (scale)
        FitObjectsIntoPossibleResizedWindow(oldRect, pasted);
    // Kept within the largest page as a document's objects are, then on this
    // page before copies are moved off each other: the page's edge could
    // otherwise push two of them back onto one place.
    for (GUIObject* object : GetGUIObjectPtrVector())
        if (!object->IsTagged())
        {
            KeepWithinLargestPage(*object);
            object->ConstrainToPage(GetXBounds());
        }
    ResetIdenticalBounds();
    Message(Msg::kSelectContents, nullptr);
    MessageToUntaggedObjects(Msg::kSelect, nullptr);

    world->ReadPastedDataSets(reader, reader.GetNextTag());
    world->ReadPastedSources(reader);
    std::vector<int> newData = UntaggedIDs(world);
    for (int id : UntaggedIDs(server))
        newData.push_back(id);
    if (fromOtherDocument)
    {
        world->ReadPastedDataSets(reader, reader.GetNextTag());
        world->ReadPastedSources(reader);
        for (int id : UntaggedIDs(world))
            newData.push_back(id);
        for (int id : UntaggedIDs(server))
            newData.push_back(id);
        newData = GUtils::RemoveDuplicateIDs(newData);
    }
    const std::vector<int> newObjects = UntaggedIDs(document);
    EndIDRemapping();

    for (int id : newObjects)
        if (GStdObject* object = GetObjectPtrFromID(id))
            object->Message(Msg::kPasted, nullptr);
    GUIQuickTime::TellRefusedMedia();
    world->RelinkSourcesAndPruneDerivedDataSets();
    if (!newData.empty())
        brain->Message(Msg::kNewDataObjects, &newData);
    GMessenger::PostMessageToObjects(newObjects, Msg::kConstrainToPage, "GPage::PastePageObjects", __FILE__,
                                     __LINE__);
    GMessenger::PostMessageToObjects(newObjects, Msg::kRecalculateHelpers, "GPage::PastePageObjects",
                                     __FILE__, __LINE__);
    // Objects pasted onto the start-up hint's page take its place.
    if (!newObjects.empty())
        DeleteAutoCreatedText();
    return true;
}
