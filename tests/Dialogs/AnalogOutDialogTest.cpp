// The "Analog Out" dialog run by its factory: the waveform decides which of
// frequency and amplitude it has, OK checks them against what the output can
// make, and a refused entry keeps the dialog open with the field focused.
#include "BrainFixture.h"
#include "DialogControls.h"
#include "ModalDialogs.h"

#include "CWinAnalogOutDlg.h"
#include "GDialogs.h"
#include "GTextUtils.h"
#include "SAnalogOutSettings.h"

#include <QApplication>
#include <QDialog>
#include <QDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace DialogControls;

namespace
{
enum : int
{
    kWaveform = GAnalogOutDlg::kWaveformID,
    kFrequency = GAnalogOutDlg::kFrequencyID,
    kAmplitude = GAnalogOutDlg::kAmplitudeID,
    kCreate = GAnalogOutDlg::kCreateParametersID,
    kOK = 1
};

std::wstring Str(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The message with the limit in place of its placeholder.
std::wstring WithLimit(const wchar_t* key, const std::wstring& limit)
{
    return GTextUtils::ReplaceAll(Str(key), Str((std::wstring(key) + L"_SUB").c_str()), limit);
}

class AnalogOutDialog : public BrainFixture
{
protected:
    // Runs the factory on the record; the action runs on the shown dialog,
    // which is then cancelled unless the action closed it. Open tells
    // whether the dialog was still open after the action.
    bool Run(SAnalogOutSettings* record, const std::function<void(QWidget*)>& action, bool* open = nullptr)
    {
        bool ran = false;
        WhenModalShows(
            [&](QWidget* modal)
            {
                ASSERT_NE(dynamic_cast<CWinAnalogOutDlg*>(modal), nullptr);
                ran = true;
                QApplication::processEvents();
                action(modal);
                if (open)
                    *open = modal->isVisible();
                if (modal->isVisible())
                    static_cast<QDialog*>(modal)->reject();
            });
        const bool ok = GDialogs::DoAnalogOutDlg(record);
        EXPECT_TRUE(ran);
        return ok;
    }

    SAnalogOutSettings Sine() const
    {
        SAnalogOutSettings record;
        record.waveform = 6;
        record.frequency = 10.0;
        record.amplitude = 2.0;
        record.createConstant = true;
        return record;
    }

    ScopedUserInterface mUserInterface{true};
};

TEST_F(AnalogOutDialog, TheFrequencyMustLieWithinTheOutputsRangeAndAFailureLeavesTheAmplitudeUnread)
{
    struct Case
    {
        const wchar_t* typed;
        bool accepted;
        std::vector<std::wstring> messages;
    };
    const Case cases[] = {
        {L"0.5", true, {}},
        {L"166", true, {}},
        {L"0.49", false, {WithLimit(L"ZUZI_ANALOG_OUT_FREQ_TOO_SMALL", L"0.5")}},
        {L"166.01", false, {WithLimit(L"ZUZI_ANALOG_OUT_FREQ_TOO_BIG", L"166")}},
        {L"fast", false, {Str(L"ZUZI_ANALOG_OUT_BAD_FREQ")}},
        {L"", false, {Str(L"ZUZI_ANALOG_OUT_BAD_FREQ")}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.typed, c.typed + std::wcslen(c.typed)));
        SAnalogOutSettings record = Sine();
        ScopedMessageBoxLog boxes;
        bool open = false;
        bool focused = false;
        const bool ok = Run(
            &record,
            [&](QWidget* dialog)
            {
                Type(dialog, kFrequency, c.typed);
                // An amplitude that would be refused too: only the first
                // failure is reported.
                Type(dialog, kAmplitude, c.accepted ? L"3" : L"9");
                Click(dialog, kOK);
                GDialogs::OSIsFocused(dynamic_cast<CWinSmartDialog*>(dialog), kFrequency, &focused);
            },
            &open);
        EXPECT_EQ(c.accepted, ok);
        EXPECT_EQ(!c.accepted, open);
        EXPECT_EQ(c.messages, boxes.Texts());
        if (c.accepted)
        {
            EXPECT_EQ(GTextUtils::ConvertStringToNumber(c.typed), record.frequency);
            EXPECT_EQ(3.0, record.amplitude);
        }
        else
        {
            EXPECT_TRUE(focused);
            EXPECT_EQ(2.0, record.amplitude) << "the amplitude is not read";
        }
    }
}

TEST_F(AnalogOutDialog, TheAmplitudeMustLieBetweenZeroAndFourVolts)
{
    struct Case
    {
        const wchar_t* typed;
        bool accepted;
        std::vector<std::wstring> messages;
    };
    const Case cases[] = {
        {L"0", true, {}},
        {L"4", true, {}},
        {L"-0.1", false, {WithLimit(L"ZUZI_ANALOG_OUT_AMPLITUDE_TOO_SMALL", L"0")}},
        {L"4.1", false, {WithLimit(L"ZUZI_ANALOG_OUT_AMPLITUDE_TOO_BIG", L"4")}},
        {L"loud", false, {Str(L"ZUZI_ANALOG_OUT_BAD_AMPLITUDE")}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.typed, c.typed + std::wcslen(c.typed)));
        SAnalogOutSettings record = Sine();
        record.createConstant = false;
        ScopedMessageBoxLog boxes;
        bool open = false;
        bool focused = false;
        const bool ok = Run(
            &record,
            [&](QWidget* dialog)
            {
                Type(dialog, kFrequency, L"20");
                Type(dialog, kAmplitude, c.typed);
                Click(dialog, kCreate);
                Click(dialog, kOK);
                GDialogs::OSIsFocused(dynamic_cast<CWinSmartDialog*>(dialog), kAmplitude, &focused);
            },
            &open);
        EXPECT_EQ(c.accepted, ok);
        EXPECT_EQ(!c.accepted, open);
        EXPECT_EQ(c.messages, boxes.Texts());
        EXPECT_EQ(20.0, record.frequency) << "read before the amplitude";
        EXPECT_TRUE(record.createConstant) << "read whatever the checks said";
        if (c.accepted)
            EXPECT_EQ(GTextUtils::ConvertStringToNumber(c.typed), record.amplitude);
        else
            EXPECT_TRUE(focused);
    }
}

// Off has neither frequency nor amplitude and makes no user parameters; DC
// has no frequency. Neither field is checked then.
TEST_F(AnalogOutDialog, TheWaveformsWithoutAFrequencyStoreWhatTheirDisabledFieldsShow)
{
    {
        SAnalogOutSettings record = Sine();
        ScopedMessageBoxLog boxes;
        EXPECT_TRUE(Run(&record,
                        [&](QWidget* dialog)
                        {
                            Type(dialog, kFrequency, L"500");
                            Choose(dialog, kWaveform, 0);
                            EXPECT_FALSE(IsEnabled(dialog, kFrequency));
                            EXPECT_FALSE(IsEnabled(dialog, kAmplitude));
                            EXPECT_FALSE(IsEnabled(dialog, kCreate));
                            EXPECT_FALSE(IsChecked(dialog, kCreate));
                            EXPECT_EQ(L"10", TextOf(dialog, kFrequency)) << "typed text is replaced";
                            EXPECT_EQ(L"0", TextOf(dialog, kAmplitude));
                            Click(dialog, kOK);
                        }));
        EXPECT_TRUE(boxes.Texts().empty());
        EXPECT_EQ(0, record.waveform);
        EXPECT_EQ(10.0, record.frequency);
        EXPECT_EQ(0.0, record.amplitude);
        EXPECT_FALSE(record.createConstant);
    }
    {
        SAnalogOutSettings record = Sine();
        EXPECT_TRUE(Run(&record,
                        [&](QWidget* dialog)
                        {
                            Choose(dialog, kWaveform, 1);
                            EXPECT_FALSE(IsEnabled(dialog, kFrequency));
                            EXPECT_TRUE(IsEnabled(dialog, kAmplitude));
                            EXPECT_TRUE(IsEnabled(dialog, kCreate));
                            EXPECT_EQ(L"0", TextOf(dialog, kFrequency));
                            Type(dialog, kAmplitude, L"1.5");
                            Click(dialog, kOK);
                        }));
        EXPECT_EQ(1, record.waveform);
        EXPECT_EQ(0.0, record.frequency);
        EXPECT_EQ(1.5, record.amplitude);
        EXPECT_TRUE(record.createConstant);
    }
    {
        // Back from Off to a waveform with both: the fields come back
        // enabled with the record's values.
        SAnalogOutSettings record = Sine();
        record.waveform = 0;
        EXPECT_TRUE(Run(&record,
                        [&](QWidget* dialog)
                        {
                            EXPECT_FALSE(IsEnabled(dialog, kFrequency));
                            Choose(dialog, kWaveform, 4);
                            EXPECT_TRUE(IsEnabled(dialog, kFrequency));
                            EXPECT_TRUE(IsEnabled(dialog, kCreate));
                            EXPECT_EQ(L"2", TextOf(dialog, kAmplitude));
                            Click(dialog, kOK);
                        }));
        EXPECT_EQ(4, record.waveform);
        EXPECT_EQ(2.0, record.amplitude);
    }
}

TEST_F(AnalogOutDialog, TheDialogListsTheSevenWaveformsAndShowsTheRecordAndTheRanges)
{
    SAnalogOutSettings record = Sine();
    record.frequency = 12.5;
    Run(&record,
        [&](QWidget* dialog)
        {
            auto* combo = qobject_cast<QComboBox*>(Item(dialog, kWaveform));
            ASSERT_NE(combo, nullptr);
            ASSERT_EQ(7, combo->count());
            EXPECT_EQ(Str(L"ZUZI_ANALOG_WAVE1"), combo->itemText(0).toStdWString());
            EXPECT_EQ(Str(L"ZUZI_ANALOG_WAVE7"), combo->itemText(6).toStdWString());
            EXPECT_EQ(6, combo->currentIndex());
            EXPECT_EQ(L"12.5", TextOf(dialog, kFrequency));
            EXPECT_TRUE(IsChecked(dialog, kCreate));
            const std::wstring frequencyRange = TextOf(dialog, GAnalogOutDlg::kFrequencyRangeID);
            EXPECT_NE(std::wstring::npos, frequencyRange.find(L"0.5")) << frequencyRange;
            EXPECT_NE(std::wstring::npos, frequencyRange.find(L"166")) << frequencyRange;
            const std::wstring voltRange = TextOf(dialog, GAnalogOutDlg::kAmplitudeRangeID);
            EXPECT_NE(std::wstring::npos, voltRange.find(L"4")) << voltRange;
            const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
            const QString file = QStringLiteral("analog-out.png");
            EXPECT_TRUE(dialog->grab().save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(file)
                                                          : QDir(bin).filePath("../" + file)));
        });
    EXPECT_EQ(6, record.waveform) << "cancelled";
}
} // namespace
