// The base of the meters that show a column's latest value: digital meters,
// thermometers and gauges. It binds the column, follows its messages, picks
// a column on creation or drop, and reads values aloud as tones.
#pragma once

#include "GUIObject.h"
#include "GUtils.h"

#include <string>
#include <utility>
#include <vector>

class GColumn;
class GFontSpec;
class GXDrawingContext;
struct SAxisLogChange;
struct SAxisRangeChange;
struct SUnitChange;

class GUIMeter : public GUIObject
{
public:
    GUIMeter(int type, GStdObject* parent);
    ~GUIMeter() override;

    const char* GetClassName() const override { return "GUIMeter"; }

    int Message(int message, void* data) override;
    void DebugTrace() override;
    // The common elements, MeterColumnID and MeterAudio; each kind writes
    // them inside its own element.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    // Only lists of data objects (kind 2) are taken.
    bool AcceptsDragKind(int kind, void* data) override;
    bool AcceptDragData(int kind, void* data, const GRealPoint& position) override;
    // A meter without a column shows nothing yet.
    bool IsEmpty() const override { return mColumnID == 0; }
    // A renumbered column (a paste, a document's IDs remapped on open) is
    // followed as graphs and tables follow it.
    void RemapReferencedID(int oldID, int newID) override;

    // --- The kinds' operations ---
    // A new value: the base reads it aloud when audio is on.
    virtual void ShowValue(double value);
    virtual void ClearValue() = 0;
    // Whether the column may be chosen for the meter automatically.
    virtual bool IsSuitableColumn(int columnID);
    virtual void SetDefaultRange() {}
    // Places the meter beside the graph it was just linked to.
    virtual void AttachToGraph() {}
    // The range the tones map values into: a graph's left axis plotting the
    // column, else the display range of the sensor of the column; (0, 0)
    // when none is found.
    virtual std::pair<double, double> GetValueRange();

    // Binds the meter to the column (0 unbinds it); an ID that names no
    // column changes nothing.
    void SetColumn(int columnID);
    int GetColumnID() const { return mColumnID; }
    bool HasNoColumn() const { return mColumnID == 0; }
    // Shows the column, as SetColumn does.
    void SetColumnID(int columnID) { SetColumn(columnID); }
    // The bound column, null without one.
    GColumn* GetColumnPtr() const;
    double GetShownValue() const { return mShownValue; }
    // One of them finite and the other not, or both finite and unequal.
    bool ValueDiffers(double value) const;
    // A cartesian graph of the document with its examine readout on plots
    // the column or uses it as its base column: live values leave the meter
    // alone.
    bool IsColumnExamined() const;
    // Links the meter with the first graph on its page that plots its column.
    void LinkToGraphOfColumn();
    bool GetAudio() const { return mAudio; }
    void SetAudio(bool audio) { mAudio = audio; }

    // The meters the audio command acts on: the selected meters of the
    // current page, or every meter there when none is selected.
    static std::vector<int> GetMetersForAudio();
    static bool IsEnableAudioMetersMenu();
    // One meter: toggles its audio. Several: a chooser of the meters to hear.
    // A meter turned on where no tone can be heard says so.
    static void OnAudioMeters();
    // Some meter the command acts on reads its values aloud (the command's
    // check mark).
    static bool IsAnyMeterReadAloud();
    // Whether tones can be heard on this computer: a sound output opens.
    static bool OSCanPlayTones();

    // The length of each tone from the setting ZUZI_AUDIO_METER_TONE_LENGTH_MS.
    // The read-out blocks the main thread that long per value, so a value
    // that is not a number from 0 to 1000 gives the default of 50.
    static int SanitizeToneLength(double milliseconds);
    static int GetToneLength();

protected:
    // The tone (frequency -1: a silent wait) and the warning sound; the
    // tests hear them through a double.
    virtual void PlayTone(int frequency, int milliseconds);
    virtual void PlayWarningSound();
    // Message 258: the newest data set's last column not yet shown by a
    // meter of this kind.
    void ChooseDefaultColumn();

    // --- Shared by the kinds' options, drawing and unit changes ---
    // The entry of the options' column names that names the bound column;
    // empty without a column or a match.
    std::wstring MatchChosenName(const std::vector<std::wstring>& names) const;
    // The column of that qualified name in the data world; 0 for none.
    static int FindColumnIDByFullName(const std::wstring& name);
    // The first of the column's name with units, name, short name with
    // units and short name that is not empty and fits the width in the
    // font; the name with units when none fits; empty without a column.
    std::wstring ChooseColumnNameThatFits(GXDrawingContext* context, const GFontSpec& font, double width) const;
    // A scale end after a change of units: an end at an old display end
    // takes the new one (for a minimum the old minimum is tested first, then
    // the old maximum against the end as it then stands; a maximum the other
    // way round); any other end goes through the conversion.
    static double ConvertEndForUnitChange(const SUnitChange& change, double end, bool isMinimum);
    // Whether a change of units (message 328) reaches a meter with a scale:
    // only after its announcement (329), for the meter's column or a column
    // on the value axis of a Y-linked object; taking it uses the
    // announcement up and gives the scale's new ends. The record must carry
    // its conversion.
    bool TakeUnitChangeForScale(const SUnitChange& change, double* minimum, double* maximum);
    // A linked object's new end (message 254: ends 2 and 3 only) or log flag
    // (255: axis 1 only) moves the scale, with broadcast, when the sender is
    // among the Y links.
    void HandleRangeChange(const SAxisRangeChange& change);
    void HandleLogChange(const SAxisLogChange& change);
    // Applies a scale's settings from options, each with broadcast and only
    // when it changes; a scale leaving the logarithmic form does so first,
    // since its new ends may lie at or below 0.
    void ApplyScaleSettings(double minimum, double maximum, bool log);
    // Takes the settings of the newest meter of the kind, keeping the column
    // the meter has (with its default range); a meter without one takes the
    // other's column too.
    template <typename Kind> void CopyKeepingOwnColumn(Kind& self, GUIObject* newest, const char* function)
    {
        auto* other = dynamic_cast<Kind*>(newest);
        if (!GUtils::Assert(other != nullptr, __FILE__, function, __LINE__))
            return;
        const int own = mColumnID;
        self.SetOptions(other->GetOptions());
        if (own != 0)
        {
            SetColumn(own);
            SetDefaultRange();
        }
    }

    bool mUnitsChangePending = false;
    int mColumnID = 0;
    double mShownValue;
    bool mAudio = false;
};
