#include "GApplicationBrain.h"

#include "GMainWindow.h"
#include "GMessenger.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GUtils.h"

namespace
{
GApplicationBrain* sAppBrain = nullptr;
}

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
    // The acquisition controller does not exist yet.
    if (required)
        GUtils::Assert(false, __FILE__, "GetDUDBrain", __LINE__);
    return nullptr;
}

GApplicationBrain::GApplicationBrain() : GStdObject(2, nullptr)
{
    sAppBrain = this;
    mPreferences = new GPreferences;
    if (GTextUtils::GetNumberByKey(L"ZUZI_MANUAL_SENSOR_CONFIG", 0) == 1)
        mSensorSetupMode = 1;
    mPreferences->ReadPreferences();
    mPreferences->InitializeNumberLocale();
}

GApplicationBrain::~GApplicationBrain()
{
    GMessenger::DeleteAllPendingMessages();
    delete mMainWindow;
    mMainWindow = nullptr;
    delete mPreferences;
    // Closed last, so that the deletions above can still log.
    GUtils::CloseLogFile();
    if (sAppBrain == this)
        sAppBrain = nullptr;
}

void GApplicationBrain::ClearUndoAndRedo()
{
    // No undo stacks exist yet.
}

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
    default:
        break;
    }
    return GStdObject::Message(message, data);
}
