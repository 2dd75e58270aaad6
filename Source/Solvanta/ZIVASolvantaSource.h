// The device source of the handheld Solvanta (type code 43). Beside the
// family's operations the handheld has two built-in sensors (the internal
// temperature sensor on channel 7, the microphone on channel 8) whose
// presence it keeps in a map mirrored by marker folders on the unit; the
// microphone is collected through the unit's audio child and excludes every
// other sensor. The unit runs its own system with a file system and
// programs, reached through its file-and-digital (FTL) child: the source
// lists, copies, creates and deletes files and folders there, runs
// programs, sets the clock, reads the system version and the battery, and
// keeps stand-alone collection files and its device identity in folders of
// its own on the unit.
//
// Paths: a browser path ("/" a virtual root, "/" + the data root's display
// name + rest, "/" + an external drive's display name + rest) is mapped to
// the unit's path; any other path passes unchanged. Folder texts are joined
// as they stand: the folder names carry their own slashes.
//
// Everything here runs on the main thread.
#pragma once

#include "EFGenPlayState.h"
#include "GMessageIds.h"
#include "GStateMachine.h"
#include "ZIVASolvantaBaseSource.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class GFunctionGeneratorWindow;

class ZIVASolvantaSource : public ZIVASolvantaBaseSource
{
public:
    static constexpr int kTypeCode = 43;
    // The terminal command of the handheld's menu (the catalogue's name under
    // the one the class has long answered to).
    static constexpr int kRunTerminalMessage = Msg::kRunTerminal;
    // Attributes of the root listing's entries: a folder the browser may not
    // delete.
    static constexpr unsigned char kVirtualEntryAttributes = 0x74;
    // Pages of listings and chunks of transfers.
    static constexpr int kPageSize = 4096;

    // The unit's folders and file names, read once per process from
    // ZUZI_SOLVANTA_FILE_BROWSER_ + the name.
    static std::wstring ROOT_FOLDER;
    static std::wstring DATA_FOLDER;
    static std::wstring VQ_ABSTRACT_ROOT;
    static std::wstring EXTERNAL_DRIVES_NAME;
    static std::wstring EXTERNAL_DRIVES_FOLDER;
    static std::wstring VQ_ABSTRACT_EXTERNAL_DRIVE_NAME;
    static std::wstring REMOTE_FOLDER;
    static std::wstring REMOTE_RETRIEVAL_NAME;
    static std::wstring REMOTE_SETUP_NAME;
    static std::wstring SYSTEM_FOLDER;
    static std::wstring SYSTEM_BUILTIN;
    static std::wstring SYSTEM_DEVICEID;

    explicit ZIVASolvantaSource(GStdObject* parent);
    // Deletes the function-generator window.
    ~ZIVASolvantaSource() override;

    const char* GetClassName() const override { return "ZIVASolvantaSource"; }

    // The texts this class keeps for the process (folder names, battery
    // settings, the update offer) are read again at their next use (tests
    // that change them).
    static void ForgetCachedSettings();

    // --- Document ---
    // Block 169 around the common device-source fields; reading back is the
    // family's.
    void WriteToXDUDStream(std::wostream& stream) override;
    // 625 runs the unit's terminal and answers 1; the rest as any source.
    int Message(int message, void* data) override;

    // --- Connection ---
    // The family's open; then, with the unit open, its own four folders
    // (stopping at the first failure) and, when all exist, the built-in
    // markers read into the map.
    void OpenDevice(const GPortRef* portRef) override;

    // --- Built-in sensors ---
    // With the built-in microphone ("ZJQMIC") on the source the audio
    // handler takes every run (its child opened here, on the main thread,
    // under the unit's lock); otherwise the family's choice.
    void DUDCreateCollectHandler() override;
    // The built-in defaults, then their sensors connected (a source added
    // by hand).
    void SetUpCollectionForBuiltInSensor() override;
    // The controller set up every live interface: the map follows the
    // sensors now on the built-in channels, and the markers go.
    void UpdateBuiltInSensorsFromSetup();
    // The microphone and other sensors exclude each other: true refuses the
    // sensor; the user may instead remove what stands in the way.
    bool IsConflictingSensors(int channel, const std::wstring& sensorIDName) override;
    // A sensor left a built-in channel: the channel is absent.
    void DUDSensorRemovedFromChannel(int channel) override;
    bool IsBuiltInSensorPresent(int channel) override;
    // Built-in channels only; the markers go.
    void SetBuiltInSensorPresent(int channel, bool present) override;
    // 7 always, 8 when the microphone is available, no other.
    bool IsBuiltInChannelAvailable(int channel) override;
    // The system version is at least ZUZI_ZJQ_UMBRELLA_VERSION_REQUIRED.
    bool IsBuiltInMicrophoneAvailable() override;
    // The map from the default texts: a channel is present when its text is
    // exactly "on".
    void ResetBuiltInSensorDefaults();
    // The marker folders listed into the map; a failed listing makes every
    // channel absent.
    void ReadBuiltInSensorMarkers();
    // Deletes the marker folder of every channel in the map.
    void ClearBuiltInSensorMarkers();

    // --- Function generator ---
    // The window, made first when there is none and create is set.
    GFunctionGeneratorWindow* GetFunctionGeneratorWindow(bool create) override;
    void DeleteFunctionGeneratorWindow() override;
    GStateMachine<EFGenPlayState>& GetPlayStateMachine() { return mPlayState; }
    bool GetAudioLiveReadoutRestart() const { return mAudioLiveReadoutRestart; }
    void SetAudioLiveReadoutRestart(bool on) { mAudioLiveReadoutRestart = on; }

    // --- File browser ---
    const std::wstring& GetBrowserFolder() const { return mBrowserFolder; }
    void SetBrowserFolder(const std::wstring& folder) { mBrowserFolder = folder; }

    // --- Stand-alone collection and identity ---
    bool CanRetrieveRemoteData() { return true; }
    bool SupportsRemoteSetup() override { return true; }
    bool IsRemoteSetupOK() override { return true; }
    // The handheld agrees without a dialog.
    bool ShowRemoteSetupDialog() override { return true; }
    // The open document, saved to the temporary folder, copied to the
    // unit's set-up file.
    bool DoRemoteSetup() override;
    // The unit's collected-data file copied to the temporary folder and
    // appended as a run that delivers that document.
    void DoRetrieveRemoteData(std::vector<ZIVARemoteDataInfo*>& runs, std::wstring& message) override;
    void ClearRemoteData() override;
    bool ClearsRemoteDataAfterRetrieval() override { return true; }
    // Removes the set-up file from the unit.
    void CancelRemoteSetup();
    // The user chose not to go on after the set-up: it is cancelled.
    void DUDAfterRemoteSetup() override { CancelRemoteSetup(); }
    // A retrieved run is a whole document of this program.
    bool RemoteDataIsDocument() { return true; }
    bool ResetAutoIDForRemoteData() { return true; }
    // Whether the collected-data file waits on the unit.
    void CheckRemoteDataAvailable() override;
    bool CanStoreDeviceID() override { return true; }
    // The name of the first entry of the identity folder; empty without.
    std::wstring GetDeviceID() override;
    // The identity folder left holding only a folder of that name.
    void SetDeviceID(const std::wstring& id) override;

    // --- The unit's file system and programs ---
    // Without a device number every one of these but VQGetFileFlags and
    // VQGetUmbrellaVersion answers false at once. Each holds the FTL lock
    // (re-entrant for this thread) for its exchange; failures are traced as
    // "Problem in " + the operation and reported as trouble communicating.
    // The listing of a browser folder; "/" lists the data root and the
    // external drives.
    bool VQListFolderContents(const std::wstring& path, std::vector<SVQFolderEntry>& entries) override;
    // The listing of one folder of the unit appended to the list; no trace.
    bool ListSingleVQFolderContents(const std::wstring& path, std::vector<SVQFolderEntry>& entries);
    // The attribute byte of the path's entry, 0 when there is none.
    unsigned char VQGetFileFlags(const std::wstring& path) override;
    // Copies the local file to the path on the unit, then makes it usable
    // by the unit's programs ("chmod 777", only for a path free of shell
    // characters).
    bool VQCopyFileToSolvanta(const GFileRef& local, const std::wstring& path) override;
    // Copies the file on the unit to the local file; quiet leaves a failure
    // untraced and unreported.
    bool VQCopyFileFromSolvanta(const std::wstring& path, const GFileRef& local, bool quiet) override;
    // A folder that exists counts as created.
    bool VQCreateFolder(const std::wstring& parent, const std::wstring& name) override;
    // A path that does not exist counts as deleted.
    bool VQDeleteFolderOrFile(unsigned char mode, const std::wstring& path) override;
    // Runs the program on the unit and gathers its output (each byte one
    // character) until it ends. With searchPath a program not found as
    // given is tried under each folder of the unit's search path. A
    // non-zero exit code is traced, not a failure.
    bool VQExecute(const std::wstring& program, const std::wstring& arguments, int* exitCode,
                   std::wstring* output, bool reportTrouble, bool searchPath, int timeoutMs) override;
    // The unit's clock set to this computer's time and zone.
    bool VQSetSolvantaTime() override;
    // The unit's system version from its update log, else from its version
    // file; at worst the default version.
    bool VQGetUmbrellaVersion(GVersion& version) override;
    // The unit's path of a browser path.
    std::wstring MapAbstractPath(const std::wstring& path) const;
    // The folders of the unit's program search path, each ending in "/".
    std::vector<std::wstring> GetSolvantaPathFolders();

    // --- Battery and system version ---
    // False while the microphone is collected (the value untouched),
    // without a device, after a communication failure, or when the battery
    // program gives no percentage; NaN when its number cannot be read.
    bool GetBatteryChargePercent(double* percent) override;
    // False only on battery below the cut-off.
    bool IsBatteryStatusOK() override;
    std::wstring GetBatteryStatusText() override;
    // Reads the system version and shows it as the firmware text; offers,
    // once per run, information on updating an old unit. False refuses the
    // connection (only when no version could be read and the update is
    // forced).
    bool CheckVersionInNeedOfUpdate() override;

    // --- The audio child ---
    // Program channels below 8 keep their number on the audio child; from 8
    // up they count from 1 (the microphone is the child's channel 1).
    static int ToAudioChannel(int channel);
    // The audio child's handle as it is open now; 0 without one.
    std::uint32_t GetAudioDeviceHandle() const;
    // Sends the command and waits for its reply; 0 on success, else the
    // trouble report and -1.
    int SendAudioCmd(unsigned char command, const unsigned char* parameters, int length, unsigned char* reply,
                     int* replyLength, int timeoutMs);
    // Sends the command without waiting for its reply; 0 on success.
    virtual int SendAudioCmdNoWait(unsigned char command, const unsigned char* parameters, int length,
                                   int timeoutMs);
    // Waits for the reply of the last audio command; 0 when it came.
    virtual int GetNextAudioResponse(unsigned char* destination, int* length, unsigned char* commandType,
                                     bool* error, const unsigned char* expectedSignature, int timeoutMs,
                                     const bool* abort);
    // Samples waiting on the channel (program channels from 8 up are the
    // audio child's from 1 up); negative after a failure.
    virtual int GetAudioMeasurementsAvailable(int channel);
    // Up to count samples of the channel, oldest first (the audio child
    // keeps no time stamps); 0 when all count were read.
    virtual int ReadMeasurementsAudio(int channel, int* values, std::int64_t* timeStamps, int count,
                                      int* got);
    // The audio child's period for every channel; 0 on success.
    virtual int SetAudioPeriod(double period);
    // The mask of the microphone channels; true when sent.
    virtual bool SendAudioChannelMask();
    // The audio child's stop command, then its buffers cleared; false at
    // once once communication was lost.
    virtual bool StopAudioMeasurements();
    // Empties every channel of the audio child; 0, or the trouble report
    // and -1.
    int ClearAudioMeasurements();
    // The microphones' mask, then the start command; false at once once
    // communication was lost.
    bool StartAudioMeasurements(bool forCollection);

    // --- Live readouts and the collection period ---
    // Every start of the live readouts sets the audio child up again at the
    // first microphone query.
    int DUDStartLiveReadouts() override;
    int DUDStopLiveReadouts() override;
    // From channel 8 up the audio child's latest value, else the family's.
    bool QueryForLiveData(int channel, double* value) override;
    // A microphone run takes the nearest standard audio rate at or above
    // the requested one (entry modes excepted); otherwise the family's.
    double GetCollectionPeriod(const GCollectionRecord* record) override;
    // The period of the standard audio rate for the period: 8000, 11025,
    // 22050, 44100 or 48000 Hz.
    static double SnapAudioPeriod(double period);

    // --- The function generator ---
    // The system version is at least ZUZI_VQ_FGEN_MIN_VERSION.
    bool HasFunctionGenerator() override;
    // Each moves the play state first (also when the command then fails),
    // then sends its command to the generator child under its lock.
    bool VQFGenStart() override;
    bool VQFGenPause() override;
    bool VQFGenResume() override;
    bool VQFGenStop() override;
    // The record packed with the output channel in byte 0; without
    // sendSyncValue the 32-bit parameter goes out as 0xFFFFFFFF. The unit's
    // one-byte error reply is traced and counts as success.
    bool VQFGenSetParams(const VQFGenParams& params, int channel, bool sendSyncValue) override;
    // The output's parameters, repaired where a fresh unit answers zeros:
    // waveform 0 above 5, amplitude 5 % for 0, 440 Hz for 0 Hz.
    bool VQFGenGetParams(VQFGenParams& params, int channel) override;

    // This computer's time zone as the unit's clock block wants it, re-read
    // from the system: the standard time's offset west of UTC in seconds,
    // whether the zone has daylight saving time, and the standard and
    // daylight zone names (UTF-8).
    struct SClockZone
    {
        long westSeconds = 0;
        bool daylight = false;
        std::string standardName;
        std::string daylightName;
    };
    static void OSGetClockZone(SClockZone* zone);

private:
    static void ReadFolderNames();
    static void ForgetAudioLivePeriod();
    // The marker folder of the channel's built-in sensor.
    std::wstring MarkerFolderOf(int channel);
    // The catalogue ID name of the sensor the built-in channel identifies.
    std::wstring BuiltInSensorIDName(int channel);
    // The first handler is the microphone's.
    bool CollectsAudio() const;
    // The microphone's live value: the audio child set up once per run of
    // the live readouts, then its latest value in volts.
    bool QueryForLiveDataAudio(int channel, double* value);
    // One command to the generator child under its lock; the failure traced
    // with the tag and reported as trouble.
    bool FGenCommand(unsigned char command, const unsigned char* parameters, int length, unsigned char* reply,
                     int* replyLength, const char* tag, bool* commandFailed);
    // One exchange with the FTL child; true when the library succeeded.
    bool FTLCommand(unsigned char command, const unsigned char* parameters, int length, unsigned char* reply,
                    int* replyLength, int timeoutMs);
    bool LockFTL();
    void UnlockFTL();
    // The failure's trace and trouble report of a file operation.
    void ReportProblem(const wchar_t* operation, const char* function, int line);
    // One run of a found program polled to its end.
    bool PollProgram(unsigned char run, const std::wstring& program, int* exitCode, std::wstring* output,
                     int timeoutMs);
    // The clock block of the layout the unit's system version calls for.
    void FillClockBlock(unsigned char* block) const;
    // The last non-empty line of a text file, at most 255 characters a
    // line; false when it cannot be opened.
    static bool ReadLastNonEmptyLine(const std::wstring& path, std::string* line);

    std::map<int, bool> mBuiltInSensors;
    GFunctionGeneratorWindow* mFunctionGeneratorWindow = nullptr;
    GStateMachine<EFGenPlayState> mPlayState;
    // Set by every start of the live readouts (the main thread), cleared by
    // the first microphone query (the live-readout worker).
    std::atomic<bool> mAudioLiveReadoutRestart{true};
    std::wstring mBrowserFolder;
};
