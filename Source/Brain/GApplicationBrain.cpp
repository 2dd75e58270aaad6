#include "GApplicationBrain.h"

#include "GDataWorld.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GMainWindow.h"
#include "GMessenger.h"
#include "GPreferences.h"
#include "GReplayWindow.h"
#include "GSourceServer.h"
#include "GTemporaryObjects.h"
#include "GTextUtils.h"
#include "GUtils.h"

namespace
{
GApplicationBrain* sAppBrain = nullptr;

// The top-level objects are single-instance objects: their ID is their type code.
const int kAcquisitionControllerID = 4;
const int kDocumentID = 5;
const int kDataWorldID = 6;
const int kMainWindowID = 7;
const int kReplayWindowID = 9;
const int kSourceServerID = 13;
const int kTemporaryObjectsID = 14;

// The order in which messages the brain does not handle are offered.
const int kMessageRoute[] = {kDataWorldID, kDocumentID, kMainWindowID, kSourceServerID, kTemporaryObjectsID};
// The order of delivery to tagged or untagged objects, and of the debug dump.
const int kTreeOrder[] = {kDataWorldID,  kDocumentID,         kSourceServerID,
                          kMainWindowID, kTemporaryObjectsID, kAcquisitionControllerID};

const wchar_t* const kDumpSeparator = L"==================================================\r";
} // namespace

GApplicationBrain* GetAppBrain()
{
    return sAppBrain;
}

GPreferences* GetAppPrefs()
{
    GUtils::Assert(sAppBrain != nullptr, __FILE__, "GetAppPrefs", __LINE__);
    GPreferences* prefs = sAppBrain->GetPreferences();
    GUtils::Assert(prefs != nullptr, __FILE__, "GetAppPrefs", __LINE__);
    return prefs;
}

ZIVABrain* GetDUDBrain(bool required)
{
    ZIVABrain* controller = sAppBrain ? sAppBrain->GetDUDBrainPtr() : nullptr;
    if (required)
        GUtils::Assert(controller != nullptr, __FILE__, "GetDUDBrain", __LINE__);
    return controller;
}

GApplicationBrain::GApplicationBrain() : GStdObject(2, nullptr)
{
    sAppBrain = this;
    mPreferences = new GPreferences;
    if (GTextUtils::GetNumberByKey(L"ZUZI_MANUAL_SENSOR_CONFIG", 0) == 1)
        mSensorSetupMode = 1;
    mPreferences->ReadPreferences();
    // The tag table is complete before any object is read or written.
    GFileIO::InitTagTypes();
    mPreferences->InitializeNumberLocale();
    mTemporaryObjects = new GTemporaryObjects(this);
}

GApplicationBrain::~GApplicationBrain()
{
    GMessenger::DeleteAllPendingMessages();
    delete mTemporaryObjects;
    mTemporaryObjects = nullptr;
    delete mMainWindow;
    mMainWindow = nullptr;
    delete mPreferences;
    // Closed last, so that the deletions above can still log.
    GUtils::CloseLogFile();
    if (sAppBrain == this)
        sAppBrain = nullptr;
}

GDocument* GApplicationBrain::GetDocument() const
{
    return dynamic_cast<GDocument*>(GetTopLevelObject(kDocumentID));
}

void GApplicationBrain::ClearUndoAndRedo()
{
    // No undo stacks exist yet.
}

GSourceServer* GApplicationBrain::GetSourceServer() const
{
    return dynamic_cast<GSourceServer*>(GetTopLevelObject(kSourceServerID));
}

// No pages exist yet: nothing can be selected.
GUIObject* GApplicationBrain::GetFirstSelectedObject() const
{
    return nullptr;
}

GDataBrowser* GApplicationBrain::GetDataBrowser() const
{
    return mMainWindow ? mMainWindow->GetDataBrowser() : nullptr;
}

GReplayWindow* GApplicationBrain::GetReplayWindow() const
{
    return dynamic_cast<GReplayWindow*>(GetTopLevelObject(kReplayWindowID));
}

std::vector<int> GApplicationBrain::GetShownDataSetIDs() const
{
    if (auto* world = dynamic_cast<GDataWorld*>(GetTopLevelObject(kDataWorldID)))
        return world->GetShownDataSetIDs();
    return {};
}

// No undo stacks exist yet: nothing is recorded.
void GApplicationBrain::RecordComboUndo(const std::wstring&, bool, bool) {}

// No reserve is kept yet: the brain's start-up does not set one aside.
void GApplicationBrain::ReleaseEmergencyReserve() {}

void GApplicationBrain::DoQuit()
{
    if (mPreferences)
        mPreferences->WritePreferences();
}

std::wstring GApplicationBrain::GetApplicationName()
{
    return L"Dunmar Rozo";
}

std::wstring GApplicationBrain::OSGetRegistryRoot()
{
    static const std::wstring root = L"Software\\Halvorn Software\\" + GetApplicationName() + L"\\";
    return root;
}

int GApplicationBrain::Message(int message, void* data)
{
    switch (message)
    {
    case 59: // the decimal separator, into the wide character pointed to
    {
        GUtils::Assert(data != nullptr, __FILE__, "GApplicationBrain::Message", __LINE__);
        GUtils::Assert(mPreferences != nullptr, __FILE__, "GApplicationBrain::Message", __LINE__);
        *static_cast<wchar_t*>(data) = mPreferences->GetDecimalSeparator();
        return 1;
    }
    case 541: // the temporary-objects holder, into the pointer pointed to
        if (!data)
            return -1;
        *static_cast<GTemporaryObjects**>(data) = mTemporaryObjects;
        return 1;
    case 57: // debug dump
        if (data)
        {
            GUtils::Trace(*static_cast<const std::wstring*>(data), nullptr, nullptr, -1);
            return 0;
        }
        GUtils::Trace(kDumpSeparator, nullptr, nullptr, -1);
        DebugTrace();
        for (int id : kTreeOrder)
            if (GStdObject* object = GetTopLevelObject(id))
                object->Message(57, nullptr);
        GUtils::Trace(kDumpSeparator, nullptr, nullptr, -1);
        return 0;
    default:
        break;
    }

    int answer = 0;
    for (int id : kMessageRoute)
        if (GStdObject* object = GetTopLevelObject(id))
            if ((answer = object->Message(message, data)) != 0)
                break;
    if (GStdObject* controller = GetTopLevelObject(kAcquisitionControllerID))
        controller->Message(message, data);
    if (answer != 0)
        return answer;
    return GStdObject::Message(message, data);
}

int GApplicationBrain::MessageToTaggedObjects(int message, void* data)
{
    for (int id : kTreeOrder)
        if (GStdObject* object = GetTopLevelObject(id))
            object->MessageToTaggedObjects(message, data);
    return 0;
}

int GApplicationBrain::MessageToUntaggedObjects(int message, void* data)
{
    for (int id : kTreeOrder)
        if (GStdObject* object = GetTopLevelObject(id))
            object->MessageToUntaggedObjects(message, data);
    return 0;
}

GStdObject* GApplicationBrain::GetTopLevelObject(int type)
{
    GStdObject* object = GetObjectPtrFromID(type);
    return object && object->GetType() == type ? object : nullptr;
}
