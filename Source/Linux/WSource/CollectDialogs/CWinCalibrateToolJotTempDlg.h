// The factory's calibration tool for the Jot! Temp probe: the connected
// probes share one bath with a master probe, known by its serial number.
// Every probe takes the master's smart-sensor memory; once the temperatures
// settle, each probe close enough to the master gets the calibration that
// makes it read the master's temperature at its present raw reading.
// Problems show in the rows only; the tool never asks.
#pragma once

#include "CWinImageButton.h"
#include "CWinSmartDialog.h"

#include <QPixmap>

#include <string>
#include <vector>

class ZIVASensor;
class ZIVASource;

struct SJotTempToolRow
{
    std::wstring serialNumber;
    // In the sensor's calibrated units.
    double current = 0.0;
    double previous = 0.0;
    bool master = false;
    // A new row has not passed a settle test yet.
    bool failed = true;
    int status = 0;
    int sourceID = 0;
};

class CWinCalibrateToolJotTempDlg : public CWinSmartDialog
{
public:
    static constexpr int kTemplateID = 2938;
    static constexpr int kMaxRows = 8;
    // The probe's source type.
    static constexpr int kSourceType = 35;

    enum : int
    {
        kStatusReady = 0,
        kStatusOK = 1,
        kStatusNotSettled = 2,
        kStatusNotInRange = 3,
        kStatusMemoryError = 4,
        kStatusMasterError = 5,
        kStatusMasterNotFound = 6
    };

    explicit CWinCalibrateToolJotTempDlg(QWidget* parent);
    ~CWinCalibrateToolJotTempDlg() override;

    bool OnInitDialog() override;
    void OnHelp() override {}

    void OnReset();
    void OnCalibrate();
    void OnNewMasterSerial();

    static std::wstring GetStatusText(int status);

    const std::vector<SJotTempToolRow>& GetRows() const { return mRows; }
    const SJotTempToolRow& GetMaster() const { return mMaster; }
    const std::wstring& GetMasterSerialNumber() const { return mMasterSerialNumber; }
    int GetStepState() const { return mStepState; }

protected:
    // The tool's waits keep the window painting (a local event loop).
    virtual void Pause(unsigned milliseconds);
    // The master serial-number prompt: true with the entered text when it
    // closed with OK.
    virtual bool AskMasterSerialNumber(std::wstring* serialNumber);
    // Not while a step runs: its waits let events through.
    void reject() override;

private:
    void RefreshDeviceList();
    // Destroys every source, connects what is attached, sets it up and lists
    // the probes again.
    void SearchDevices();
    void CopyMasterMemoryToProbes();
    void WaitForSettledTemperatures();
    void ReadTemperatures();
    bool CheckTemperaturesSettled();
    void CheckTemperaturesInRange();
    void WriteProbeCalibrations();
    void ShowResultsOnLEDs();
    void MarkAllFailed();
    void UpdateDisplay();
    void SetButtonsBusy(bool busy);

    // The row's source and the sensor on its channel 1, or null.
    static ZIVASource* SourceOf(const SJotTempToolRow& row);
    static ZIVASensor* SensorOf(const SJotTempToolRow& row);
    // The probe's live value through its sensor's calibration (NaN without
    // a reading).
    static double ReadTemperature(const SJotTempToolRow& row);
    static void SetLED(const SJotTempToolRow& row, int setting);
    void SetText(int controlID, const std::wstring& text);
    void SetMark(int controlID, const QPixmap& mark);

    std::vector<SJotTempToolRow> mRows;
    std::wstring mMasterSerialNumber;
    SJotTempToolRow mMaster;
    double mMaxDelta = 0.0;
    int mPrecision = 3;
    int mStepState = 0;
    float mDisplayMinimum = 0.0f;
    float mDisplayMaximum = 0.0f;
    QPixmap mGoodMark;
    QPixmap mFailMark;
    QPixmap mEmptyMark;
    CWinImageButton mResetButton;
    CWinImageButton mCalibrateButton;
    bool mBusy = false;
};
