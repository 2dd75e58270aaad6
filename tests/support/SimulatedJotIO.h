// The JotIO library as the tests' Jot!-family devices: installed for its
// scope, it holds devices by vendor, product and name, answers their
// commands (replies set by the test, or from a small model: the LED state,
// the measurement status with its stored count), queues raw measurements
// at the device's period as the fake clock advances (or when the test says
// they arrive), keeps the period, two 128-byte sensor pages and the record
// the library holds, fails the calls the test scripts, and logs every call
// with its arguments and calling thread. There is no wire under the library
// on this platform, so the tests stand at its call boundary.
#pragma once

#include "PlatformDeviceLibraries.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class SimulatedJotIO : public PlatformJotIO
{
public:
    struct Call
    {
        std::string name;
        // The handle (0 for calls without one) and the numeric arguments in
        // order; the command byte first for the command calls.
        Handle handle = 0;
        std::vector<double> arguments;
        // Names and parameter or record bytes.
        std::string text;
        std::vector<unsigned char> bytes;
        std::thread::id thread;
    };

    struct Device
    {
        int vendor = 0;
        int product = 0;
        std::string name;
        // Its name cannot be read.
        bool nameFails = false;
        bool open = false;
        // Replies by command (the model's when none is set).
        std::map<int, std::vector<unsigned char>> replies;
        // Model state: the LED's colour and brightness bytes (29 sets them, 30
        // answers them), the firmware reply (16: status, then the version's
        // BCD bytes), the device id (32), the sensor's auto-ID (40, least
        // significant byte first), the analog input (41 sets it) and the
        // values of a logged run (49 answers the status byte and k of them,
        // four bytes each, least significant first, k from its parameters).
        int led = 0;
        int ledBrightness = 0;
        std::vector<unsigned char> firmware = {0, 0x00, 0x01, 0x00, 0x00};
        std::vector<unsigned char> deviceID = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
        std::int32_t sensorID = 0;
        int analogInput = 0;
        // The input offset DAC of the Jot! Link: 31 sets it (a signed byte),
        // 43 answers it.
        int dac = 0;
        std::deque<std::int32_t> logged;
        bool running = false;
        int storedCount = 0;
        double period = 1.0;
        // Raw measurements with the tick they arrive at.
        std::deque<std::pair<std::uint32_t, std::int32_t>> queue;
        // While running with a generator, a measurement arrives every
        // period; its value is the generator's for its index.
        std::function<std::int32_t(int)> generator;
        std::uint32_t nextDue = 0;
        int generated = 0;
        std::array<std::array<unsigned char, 128>, 2> pages{};
        std::array<unsigned char, 128> held{};
        int heldPage = 0;
        // The motion detector's model (product 4): 26 {mode, clear} sets the
        // mode (2 normal, 1 remote) and with clear 1 empties the memory; 24
        // {mode, n low, n high, ...} in mode 0 starts a live burst of n
        // measurements (at most n are generated), in mode 1 arms a remote
        // run of n, which LogArmedRun fills; 48 answers the flags, the stored
        // count and the signature; 49 answers the signature and the values,
        // logged ones first.
        int mode = 2;
        int armed = 0;
        int burstLeft = -1;
        unsigned char flags = 0;
        unsigned char signature = 0;
        // The reply of the command last sent with JotSendCmd.
        std::vector<unsigned char> pending;
        bool hasPending = false;
    };

    SimulatedJotIO();
    ~SimulatedJotIO() override;
    SimulatedJotIO(const SimulatedJotIO&) = delete;
    SimulatedJotIO& operator=(const SimulatedJotIO&) = delete;

    Device& AddDevice(int vendor, int product, const std::string& name);
    // The device of the handle, or the one last added under the name.
    Device& DeviceOf(Handle handle);
    Device& Named(const std::string& name);
    // A measurement that arrives at the tick.
    void Arrive(const std::string& name, std::uint32_t tick, std::int32_t value);
    // The detector was away and logged its armed run: the values (at most
    // the armed count) with the signature. False when no run was armed.
    bool LogArmedRun(const std::string& name, const std::vector<std::int32_t>& values, unsigned char signature);
    // The next call of the library function answers the status (a count for
    // the count and read calls, a handle for the open call).
    void Fail(const std::string& function, int status);
    // The next send of the command (either send call) answers the status.
    void FailCommand(int command, int status);

    // The mini gas chromatograph (product 7) reports through the record it
    // keeps in sensor page 1: its state text (bytes 101-107, zero-filled, at
    // most 7 characters), its temperature (the little-endian float at 78) and
    // its pressure as up to 4 characters at 120 (zero-filled).
    static void ReportChromatograph(Device& device, const std::string& state, float temperature,
                                    const std::string& pressure);
    // A float of a record, little-endian.
    static float RecordFloat(const std::array<unsigned char, 128>& record, int offset);

    std::vector<Call> Calls() const;
    std::vector<Call> Calls(const std::string& name) const;
    std::vector<int> Commands() const;
    int Count(const std::string& name) const;
    void ClearLog();

    int versionMajor = 0;
    int versionMinor = 0;
    int versionStatus = 0;

    void JotInit() override;
    int JotGetVersion(int* major, int* minor) override;
    int JotCountDevices(int vendor, int product) override;
    int JotGetDeviceName(char* buffer, int size, int vendor, int product, int index) override;
    Handle JotOpenDevice(const char* name, int vendor, int product, int flags) override;
    void JotAfterOpen(Handle device) override;
    void JotCloseDevice(Handle device) override;
    int JotClearIO(Handle device) override;
    int JotSendCmd(Handle device, unsigned char command, const unsigned char* parameters, int count) override;
    int JotGetNextResponse(Handle device, unsigned char* reply, int* replyLength, int* value, bool* lastReply,
                           int timeoutMs) override;
    int JotSendCmdAndGetResponse(Handle device, unsigned char command, const unsigned char* parameters, int count,
                                 unsigned char* reply, int* replyLength, int timeoutMs) override;
    int JotMeasurementCount(Handle device) override;
    int JotReadRawMeasurements(Handle device, std::int32_t* values, int maximum) override;
    int JotSetMeasurementPeriod(Handle device, double seconds, int timeoutMs) override;
    double JotGetMeasurementPeriod(Handle device, int timeoutMs) override;
    int JotReadSensorMemory(Handle device, int page, int timeoutMs) override;
    int JotGetSensorRecord(Handle device, unsigned char* record) override;
    int JotSetSensorRecord(Handle device, const unsigned char* record) override;
    int JotWriteSensorMemory(Handle device, int timeoutMs) override;

private:
    void Log(const std::string& name, Handle handle, std::vector<double> arguments, std::string text = {},
             std::vector<unsigned char> bytes = {});
    // The scripted status of the next call, when one is.
    bool Scripted(const std::string& function, int& status);
    bool ScriptedCommand(int command, int& status);
    Device* Find(Handle handle);
    // Runs the command on the model; its reply.
    std::vector<unsigned char> Answer(Device& device, int command, const unsigned char* parameters, int count);
    // Queues what the generator made by now; the count that has arrived.
    int Due(Device& device);

    mutable std::recursive_mutex mMutex;
    std::deque<Device> mDevices;
    std::vector<Call> mCalls;
    std::map<std::string, std::deque<int>> mScripted;
    std::map<int, std::deque<int>> mScriptedCommands;
};
