// The statistics box (page-object type 88): statistics of a trace over a range.
#pragma once

#include "GUIHelperData.h"
#include "SGUIHelperDataDlgOptions.h"

#include <string>

class GUIHelperDataStatistics : public GUIHelperData
{
public:
    // Takes the default options.
    explicit GUIHelperDataStatistics(GStdObject* parent);
    ~GUIHelperDataStatistics() override;

    const char* GetClassName() const override { return "GUIHelperDataStatistics"; }

    // Its PageHelperDataStatistics element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
    // The common elements, read without broadcasting.
    bool ProcessTag(GFileIO& reader, int tag) override;
    // Takes the font, colour, precision, visibility and range mode of the
    // given statistics box.
    void CopyFromMostRecentlyCreated(GUIObject* newest) override;
    // The first item of the box's text, then each value as an item of its
    // own.
    std::wstring GetJAWSText() const override;
    // Minimum and maximum with their x, mean, median, sample deviation and
    // count of the trace over the range; of the raw values a histogram
    // counts on a histogram graph.
    void UpdateCalculation() override;
    // Over the middle of the graph's selection, else of its axis ranges.
    void CenterAndConstrainBounds() override;
    // The text of ZUZI_RMB_HELPER_STATISTICS.
    std::wstring GetContextualMenuKey() const override;

    // As the integral box's, with the keyed precision when the settings
    // force it.
    static SGUIHelperDataDlgOptions GetDefaultDlgOptions();
    SGUIHelperDataDlgOptions GetDlgOptions() const;
    void SetDlgOptions(const SGUIHelperDataDlgOptions& options);

    // The wavelength-colour setting is read once a run; this makes the next
    // calculation read it again (after the string tables changed).
    static void ForgetWavelengthColorSetting();

private:
    // The name of the first colour of the table whose wavelengths hold x;
    // empty when none does.
    static std::wstring WavelengthColorName(double x);
};
