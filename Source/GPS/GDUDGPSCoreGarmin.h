// The Garmin binary protocol: over a serial link at 9600 baud in
// byte-stuffed frames, or over USB through GUSBGarminDevice, whose reader
// delivers whole packets. It identifies the receiver (product data,
// protocol array and unit id), keeps the current position from the receiver's
// position/velocity/time reports, checks that the receiver is still there,
// and downloads its waypoints, routes and tracks.
#pragma once

#include "GDUDGPSCore.h"

#include <cstdint>
#include <string>

class GUSBGarminDevice;

class GDUDGPSCoreGarmin : public GDUDGPSCore
{
public:
    // One application packet: its data is little-endian.
    struct SPacket
    {
        int id = 0;
        int size = 0;
        unsigned char data[255] = {};
    };

    static constexpr unsigned char kDLE = 16;
    static constexpr unsigned char kETX = 3;

    explicit GDUDGPSCoreGarmin(GDUDGPSGarminSource* source);

    void StartLiveReadouts() override;
    void StopLiveReadouts() override;
    void ResetReadState() override;
    int TestConnection(std::wstring& description, double& version) override;
    bool CheckGPSAttached() override;
    bool CheckRemoteDataAvailable() override;
    bool HasDetails() override { return true; }
    // The receiver's protocol list in a message box.
    void DisplayDetailsDlg() override;
    void ResetAttachTimer() override;
    // 0 with a fix, 1 without, -1 when the receiver is lost; wait is not
    // used (the reports keep coming). The newest of the reports queued is
    // taken, the older ones dropped.
    int GetCurrentPosition(GPSPosition& out, bool wait) override;
    void BeginRemoteRetrieval() override;
    void EndRemoteRetrieval() override;
    int GetWaypointData(std::wstring& status, int& received, int& total) override;
    int GetRouteData(std::wstring& status, int& received, int& total) override;
    int GetTrackData(std::wstring& status, int& received, int& total) override;

    // Sends one packet (a frame on serial, an application packet on USB):
    // the source's write result, -1 without a source.
    int SendGarminPacket(int id, int size, const unsigned char* data);
    // Serial: the next complete frame within the time-out. Frames
    // interrupted by the time-out are completed by the next call.
    bool ReadOneGarminPacket(int timeoutMs, SPacket& packet);
    // The next application packet, acknowledging on serial all but 6, 21 and
    // 51; 0, or -1 on a time-out, a read failure, id 0 or a refusal (21).
    int WaitForNextGarminData(int timeoutMs, SPacket& packet);
    // 1 when already on; else 0 when the start was sent, or the send result.
    int StartPvtReports();
    // 0 when already off; else the send result.
    int StopPvtReports();
    void ResetTransfer();
    int StartTransfer(int command);
    // 0 records present, 1 none, -1 failure.
    int RequestRecordCount(int command);

    bool IsUSBLink() const { return mUSBLink; }
    const std::wstring& GetProductDescription() const { return mProductDescription; }
    const std::wstring& GetProtocolText() const { return mProtocolText; }
    // The unit id the receiver gave during the connection test, in decimal;
    // empty when it gave none.
    std::wstring GetUnitIDText() const override { return mUnitID; }
    double GetSoftwareVersion() const { return mSoftwareVersion; }
    int GetWaypointFormat() const { return mWaypointFormat; }
    int GetRouteWaypointFormat() const { return mRouteWaypointFormat; }
    bool AreReportsOn() const { return mReportsOn; }

    // Receiver seconds (since 1989-12-31 00:00:00 UTC) as seconds since 1970
    // UTC.
    static std::int64_t ReceiverTimeToCalendar(std::uint32_t receiverSeconds);

protected:
    // The decoders answer whether the position was valid.
    bool DecodePVT(const SPacket& packet);
    bool DecodePosition(const SPacket& packet);
    void DecodeProtocolArray(const SPacket& packet);
    // Asks for the receiver's unit id (its serial number: command 14, answered
    // by packet 38 with the id as 32 bits).
    void ReadUnitID();
    // One of the three transfers.
    int TransferData(int kind, std::wstring& status, int& received, int& total);
    // Sends command 2 or 0 without starting a transfer.
    int SendCommand(int command);
    GUSBGarminDevice* USBDevice() const;

    bool mUSBLink = false;
    std::wstring mProductDescription;
    std::wstring mProtocolText;
    std::wstring mUnitID;
    double mSoftwareVersion = 0.0;
    int mWaypointFormat = 0;
    int mRouteWaypointFormat = 0;
    bool mReportsOn = false;
    std::uint32_t mLastPositionTime = 0;
    bool mPendingDLE = false;
    bool mTransferInProgress = false;
    bool mCountReceived = false;
    bool mRouteOpen = false;
    int mRecordsRemaining = -1;
    GPSRoute mCurrentRoute;
};
