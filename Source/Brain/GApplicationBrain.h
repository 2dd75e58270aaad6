// The application object of the portable layer: owns every top-level object
// and routes messages and commands among them.
#pragma once

#include "GStdObject.h"

#include <string>
#include <vector>

class GDataBrowser;
class GDocument;
class GMainWindow;
class GPreferences;
class GReplayWindow;
class GSourceServer;
class GTemporaryObjects;
class GUIObject;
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
    // The open document (object 5), null while there is none.
    GDocument* GetDocument() const;
    // The main-window model, null while it does not exist.
    GMainWindow* GetMainWindow() const { return mMainWindow; }
    // The holder of short-lived objects (preview graphs and the like).
    GTemporaryObjects* GetTemporaryObjects() const { return mTemporaryObjects; }
    // The source server (object 13), the owner of every data source; null
    // while it does not exist.
    GSourceServer* GetSourceServer() const;
    // The first selected object of the current page, null when none is.
    virtual GUIObject* GetFirstSelectedObject() const;
    // The data browser (object 8) of the main-window model; null without one.
    GDataBrowser* GetDataBrowser() const;
    // The replay window (object 9), null while it does not exist.
    GReplayWindow* GetReplayWindow() const;
    // The data world's regular data sets (shown in the data browser, neither
    // FFT nor histogram) in child order; none without a data world.
    std::vector<int> GetShownDataSetIDs() const;
    // Whether the main window may be redrawn now; drawing in bursts faster
    // than the window can show them only holds the program up.
    virtual bool OSCanUpdateUI();
    // The acquisition controller, null while there is none. Not owned: whoever
    // sets it keeps it alive until it is set to another or to null.
    ZIVABrain* GetDUDBrainPtr() const { return mDUDBrain; }
    void SetDUDBrain(ZIVABrain* controller) { mDUDBrain = controller; }
    // Records one undo step under the title, taken before the change; with
    // includeDataWorld the step holds the data world, with endEdits active
    // in-place edits end first.
    virtual void RecordComboUndo(const std::wstring& title, bool includeDataWorld, bool endEdits);
    // 0 automatic, 1 manual sensor configuration.
    int GetSensorSetupMode() const { return mSensorSetupMode; }
    void SetSensorSetupMode(int mode) { mSensorSetupMode = mode; }
    // Empties the undo and redo stacks.
    void ClearUndoAndRedo();
    // Frees the memory kept back for running out of memory, so that a message
    // can still be shown; a second call frees nothing.
    void ReleaseEmergencyReserve();
    // Shows the mouse cursor of the type: 49 the wait cursor, 0 the arrow.
    static void OSSetCursorType(int type);
    // Keeps the preferences before the program ends.
    void DoQuit();
    // Message 59: data points to a wchar_t that receives the preferences'
    // decimal separator. 541: data points to a GTemporaryObjects* that
    // receives the holder. 57: the debug dump of every object (with data: the
    // wide text it points to goes to the trace). Other ids are offered to the
    // top-level objects in turn until one answers, then always to the
    // acquisition controller; the answer is the first non-zero one.
    int Message(int message, void* data) override;
    // Passed to the top-level objects; the brain itself is left out.
    int MessageToTaggedObjects(int message, void* data) override;
    int MessageToUntaggedObjects(int message, void* data) override;

protected:
    // The top-level object of the single-instance type, or null.
    static GStdObject* GetTopLevelObject(int type);

    GPreferences* mPreferences = nullptr;
    GMainWindow* mMainWindow = nullptr;
    GTemporaryObjects* mTemporaryObjects = nullptr;
    ZIVABrain* mDUDBrain = nullptr;
    int mSensorSetupMode = 0;
};

// The single application brain, or null before it is made and after it is deleted.
GApplicationBrain* GetAppBrain();
// The brain's preferences; the brain and its preferences must exist.
GPreferences* GetAppPrefs();
// The acquisition controller, null without a brain or a controller; when
// required, their absence is an internal error.
ZIVABrain* GetDUDBrain(bool required);
