// The source of an Ohaus balance (type 37), a Scout Pro or an Adventurer
// Pro on a serial port or behind an FTDI USB-serial adapter. The balance
// speaks in text lines: each command ends with a carriage return and a line
// feed, each reply is a line ending with a line feed ("ES" is its error
// reply, "OK!" an acknowledgement before the real reply). The source finds
// out which model answers, reads one mass per request (live readouts and
// collections alike), zeroes the balance, and steps the balance through its
// units until it shows the unit chosen for the balance's sensor. One channel
// with one fixed sensor, "OHAUS".
#pragma once

#include "ZIVASource.h"

#include <atomic>
#include <optional>
#include <string>
#include <vector>

class GDeviceIO;

class ZIVAOhausScoutProSource : public ZIVASource
{
public:
    static constexpr int kSourceType = 37;
    // The models, which index the command table.
    enum
    {
        kScoutPro = 0,
        kAdventurerPro = 1
    };
    // The commands of the table.
    enum
    {
        kPrintCommand = 0,
        kZeroCommand = 1,
        kVersionCommand = 2,
        kUnitCommand = 3
    };
    // The port kinds GetUnusedPorts gives: the rows of the controller's
    // connection table for a balance on a serial port and on an adapter.
    static constexpr unsigned kSerialPortKind = 1;
    static constexpr unsigned kAdapterPortKind = 7;

    explicit ZIVAOhausScoutProSource(GStdObject* parent);
    ~ZIVAOhausScoutProSource() override;

    const char* GetClassName() const override { return "ZIVAOhausScoutProSource"; }

    // The ports a balance may be connected on (both lists emptied first):
    // every plain serial port of the machine (kind 1), whether or not a
    // source uses it, then every adapter identified as a balance that no
    // source uses (kind 7). The flag is not used; the names must be given.
    static void GetUnusedPorts(bool forMenu, std::vector<std::wstring>* names, std::vector<unsigned>* kinds);

    // The model's command (0 to 3); the print command for anything else.
    const char* GetCommand(int command) const;
    // 0 Scout Pro, 1 Adventurer Pro (once a connection test found one).
    int GetModel() const { return mModel; }

    // --- Overrides of the device source ---
    // The block DUDOhausScoutProSource around the device-source fields.
    void WriteToXDUDStream(std::wostream& stream) override;
    // Keeps a copy of the port and makes its transport: an adapter (port
    // type 2) or a plain serial port (port type 0); no port changes nothing.
    int InitDevice(const GPortRef* portRef) override;
    // The balance's line on the source's transport (2400 baud, 7 data bits,
    // no parity, one stop bit, reads that take what is there).
    void ConfigureSerialDevice() override { ConfigureSerialDevice(mDeviceIO); }
    // The same on the given transport; any other kind of transport is left alone.
    virtual void ConfigureSerialDevice(GDeviceIO* device);
    // Asks for the version, first as a Scout Pro ("V"), then as an Adventurer
    // Pro ("PV"); 0 when one answered, -1 otherwise.
    int DUDTestConnection() override;
    void DUDCreateCollectHandler() override;
    int DUDGetChannelType(int) override { return 2; }
    // Zeroes the balance with the live readouts held off.
    void DUDZeroSensor(int channel) override;
    // The user chose another unit for the balance's sensor: the balance is
    // stepped through its units until it shows that unit, at most the
    // number of steps ZUZI_OHAUS_MAX_NUM_UNITS allows; the calibration then
    // shows the balance's decimal places. A unit already asked for in this
    // connection is not asked for again, and a balance that answers a
    // reading with an error, with a line that holds no reading, or not at
    // all is not stepped: the user is told what it answered.
    void CalibrationChanged(ZIVASensor* sensor) override;
    // Channel 1 with the fixed sensor, auto-ID value 0.
    void AutoIDAllChannels(std::vector<SAutoIDValue>& values, bool flag) override;
    // One print command and its reply; a reply that does not come at once
    // is waited for 300 ms more. The value is 0 when none could be read. A
    // balance that answers kSilentQueries queries in a row with nothing at
    // all has stopped answering (a pulled cable keeps the line open): it is
    // reported as lost.
    bool QueryForLiveData(int channel, double* value) override;
    static constexpr int kSilentQueries = 5;
    // The base auto-ID of the fixed sensor in the catalogue; false when the
    // catalogue has no such sensor.
    bool QueryChannelForID(int channel, int* autoID) override;
    std::wstring GetBuiltInSensorIDName() const override { return mFixedSensorIDName; }
    bool CanIdentify() override { return false; }

    // --- Sampling ---
    // One second.
    double GetMinimumPeriod() override;
    double GetMinimumSamplePeriod(double period, const GCollectionRecord* settings, bool flag) override;
    // The milliseconds of ZUZI_SYNCHRONIZATION_OHAUS (500 by default).
    int GetSynchronizationClass() override;
    // One second in the event modes; otherwise the record's interval, at
    // least one second.
    double CalculateLegalSamplePeriod(const GCollectionRecord* record) override;

    // --- The line protocol ---
    // The next line the balance sent, with its line feed; false when nothing
    // waits, nothing could be read, or the line is the error reply. An
    // acknowledgement line is passed over for the line after it.
    virtual bool ReadReplyLine(std::string& line);
    // What the last ReadReplyLine found; a line that a reading's parse then
    // found no reading in becomes kReplyUnreadable.
    enum EReply
    {
        kReplyNone,
        kReplyError,
        kReplyLine,
        kReplyUnreadable
    };
    EReply GetLastReply() const { return mLastReply.load(); }
    // The weight of a reading line and the seconds of its time stamp (a
    // Scout Pro line of at least 31 characters; 0 otherwise); true when the
    // reading counts. A weight field that holds no number never counts.
    virtual bool ParseScaleData(const std::string& line, double* weight, double* seconds);
    // The decimal places and unit of a reading line; the unit is left as it
    // was when the line names none. False for a line without any digit.
    bool ParseDecimalsAndUnit(const std::string& line, int* decimals, std::wstring* unit);
    // Asks for a reading and gives its decimal places and unit; false when
    // no reading came (a line that holds none is unreadable).
    bool GetScaleDecimalPlacesAndUnits(int* decimals, std::wstring* unit);

protected:
    // Every pause of the source goes through here, so that tests can
    // shorten them.
    virtual void SleepMs(unsigned milliseconds);
    // The longest wait for each byte of a reply line.
    virtual int GetReplyTimeoutMs() const;
    // The command's bytes, then the pause when they were written; the
    // write's result.
    int SendCommand(const std::string& command, unsigned pauseMs);

    std::wstring mFixedSensorIDName;
    int mModel = kScoutPro;

private:
    // Tells the user that the balance was not stepped to a unit: what it
    // answered the reading.
    void TellUnitNotAsked(EReply reply) const;

    std::atomic<EReply> mLastReply{kReplyNone};
    // Lines read since the connection: a query that adds none was not
    // answered at all.
    std::atomic<unsigned> mLinesRead{0};
    int mSilentQueries = 0;
    // The unit last asked of the balance in this connection.
    std::optional<std::wstring> mUnitAsked;
};
