// The button of one sensor site (channel) of an interface window: it shows
// the picture of the sensor on its channel and, on a click or a right-button
// release, pops up the channel's sensor menu (the model's calibration and
// set-up items and a submenu to choose another sensor). A sensor dragged
// from a catalogue connects through it too.
#pragma once

#include "CButton.h"

#include <string>
#include <vector>

class QMouseEvent;

class CWinSensorSiteButton : public CButton
{
public:
    // Commands of the sensor menu: item 0 to 24 of the channel's menu, and
    // sensor 0 to 98 of the choose-sensor submenus. Commands past either
    // range reach no handler.
    static constexpr int kFirstMenuItemCommand = 5713;
    static constexpr int kLastMenuItemCommand = 5737;
    static constexpr int kFirstSensorCommand = 5789;
    static constexpr int kLastSensorCommand = 5887;
    // Where a left click opens the menu, in the button.
    static constexpr int kClickMenuOffset = 10;

    explicit CWinSensorSiteButton(QWidget* parent = nullptr);
    ~CWinSensorSiteButton() override;

    // No channel, no source, the blank sensor name.
    void ResetSite();
    int GetChannel() const { return mChannel; }
    void SetChannel(int channel) { mChannel = channel; }
    int GetSourceID() const { return mSourceID; }
    void SetSourceID(int sourceID) { mSourceID = sourceID; }
    const std::wstring& GetSensorIDName() const { return mSensorIDName; }
    const std::vector<std::wstring>& GetMenuItems() const { return mMenuItems; }
    const std::vector<std::vector<std::wstring>>& GetChooseSensorGroups() const { return mChooseGroups; }
    const std::vector<std::wstring>& GetChooseSensorIDNames() const { return mChooseIDNames; }

    // Takes the name of the sensor on the channel (none: cleared) and
    // repaints. Without the controller only the repaint.
    void UpdateSensor();
    void ClearSensor();
    // Connects the catalogue sensor to the channel; true.
    bool DropSensor(const std::wstring& idName);
    // Pops up the channel's sensor menu at the point (button coordinates)
    // and runs the chosen command; afterwards, chosen or not, the picture
    // and the window refresh. Nothing without a source under the ID.
    void ShowSensorMenu(int x, int y);
    // The owning interface window refreshes (asserted to be one).
    void UpdateControls();
    // A command of the menu: the item ranges above go to their handlers,
    // any other command is dropped.
    void OnCommand(int command);
    // Runs item (command - 5713) of the last menu; asserted in range.
    void OnSensorChooser(int command);
    // Connects sensor (command - 5789) of the last choose list; asserted
    // in range.
    void OnSensorNames(int command);

    void DrawItem(const PlatformDrawItem& item) override;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int mChannel = -1;
    int mSourceID = 0;
    std::wstring mSensorIDName;
    std::vector<std::wstring> mMenuItems;
    std::vector<std::vector<std::wstring>> mChooseGroups;
    std::vector<std::wstring> mChooseIDNames;
};
