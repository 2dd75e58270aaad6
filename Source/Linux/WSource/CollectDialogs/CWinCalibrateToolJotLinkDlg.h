// The factory's calibration tool for the Jot! Link interface: up to six
// interfaces at once. It trims each one's input offset DAC, reads both
// inputs at a low and at a high reference voltage the operator applies,
// works out a gain and an offset per input, checks the calibrated readings
// and writes the 20-byte calibration record into the interface. Every
// problem is shown in its row only; the tool never asks.
#pragma once

#include "CWinSmartDialog.h"

#include <QPixmap>

#include <string>
#include <vector>

class GWrenDevice;

struct SJotLinkToolRow
{
    std::wstring serialNumber;
    // Averages of raw counts at the low voltage.
    double rawLow1 = 0.0;
    double rawLow2 = 0.0;
    // Calibrated volts: input 2 low and high, input 1 low and high.
    double lowInput2 = -99.0;
    double highInput2 = -99.0;
    double lowInput1 = -99.0;
    double highInput1 = -99.0;
    bool failed = false;
    int status = 0;
    // 0 for an interface found without its device.
    int sourceID = 0;
};

class CWinCalibrateToolJotLinkDlg : public CWinSmartDialog
{
public:
    static constexpr int kTemplateID = 2937;
    static constexpr int kMaxRows = 6;
    // The interface's source type.
    static constexpr int kSourceType = 33;

    // Row status codes; the status text stands the code after the first.
    enum : int
    {
        kStatusNew = 0,
        kStatusFound = 1,
        kStatusDACSet = 2,
        kStatusLowTaken = 3,
        kStatusPassed = 4,
        kStatusDACStep = 6,
        kStatusNoDevice = 7,
        kStatusDACOutOfBand = 8,
        kStatusLowFailed = 9,
        kStatusHighFailed = 10
    };
    // Without a measurement for this long, an average fails (an interface
    // unplugged mid-step would otherwise hold the tool for ever).
    static constexpr unsigned kMeasurementLimitMs = 10000;

    explicit CWinCalibrateToolJotLinkDlg(QWidget* parent);
    ~CWinCalibrateToolJotLinkDlg() override;

    bool OnInitDialog() override;
    void OnHelp() override {}

    void OnInitializeDevices();
    void OnSetDACOffset();
    void OnLowVoltageSetup();
    void OnHighVoltageSetup();

    const std::vector<SJotLinkToolRow>& GetRows() const { return mRows; }
    int GetStepState() const { return mStepState; }

protected:
    // The tool's waits keep the window painting (a local event loop).
    virtual void Pause(unsigned milliseconds);
    // Not while a step runs: its waits let events through.
    void reject() override;

private:
    // The average of at least samples raw readings of the input; false
    // without a device, or when the interface stopped measuring.
    bool MeasureChannelAverage(GWrenDevice* device, int input, int samples, double* average);
    void ShowResultsOnLEDs();
    void UpdateDisplay();
    GWrenDevice* FindDevice(const SJotLinkToolRow& row) const;
    // One DAC offset step for the row (status 2 when it succeeded).
    void SetDACOffset(SJotLinkToolRow& row);
    void TakeLowVoltages(SJotLinkToolRow& row);
    void TakeHighVoltages(SJotLinkToolRow& row);
    void SetText(int controlID, const std::wstring& text);
    void SetMark(int controlID, const QPixmap& mark);

    QPixmap mGoodMark;
    QPixmap mFailMark;
    QPixmap mEmptyMark;
    std::vector<SJotLinkToolRow> mRows;
    int mPrecision = 3;
    int mStepState = 0;
    // The last Initialize Devices found no interface to calibrate.
    bool mNoneFound = false;
    bool mBusy = false;
};
