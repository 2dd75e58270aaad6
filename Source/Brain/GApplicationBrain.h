// The application object of the portable layer: owns every top-level object
// and routes messages and commands among them.
#pragma once

#include "GStdObject.h"

#include <string>

class GMainWindow;
class GPreferences;
class ZIVABrain;

class GApplicationBrain : public GStdObject
{
public:
    GApplicationBrain();
    ~GApplicationBrain() override;

    static std::wstring GetApplicationName();
    // "Software\Halvorn Software\" + the application name + "\".
    static std::wstring OSGetRegistryRoot();

    GPreferences* GetPreferences() const { return mPreferences; }
    // The main-window model, null while it does not exist.
    GMainWindow* GetMainWindow() const { return mMainWindow; }
    // 0 automatic, 1 manual sensor configuration.
    int GetSensorSetupMode() const { return mSensorSetupMode; }
    void SetSensorSetupMode(int mode) { mSensorSetupMode = mode; }
    // Empties the undo and redo stacks.
    void ClearUndoAndRedo();
    // Keeps the preferences before the program ends.
    void DoQuit();
    // Message 59: data points to a wchar_t that receives the preferences'
    // decimal separator.
    int Message(int message, void* data) override;

protected:
    GPreferences* mPreferences = nullptr;
    GMainWindow* mMainWindow = nullptr;
    int mSensorSetupMode = 0;
};

// The single application brain, or null before it is made and after it is deleted.
GApplicationBrain* GetAppBrain();
// The brain's preferences; the brain and its preferences must exist.
GPreferences* GetAppPrefs();
// The acquisition controller, null when there is none; required, its absence
// is an internal error.
ZIVABrain* GetDUDBrain(bool required);
