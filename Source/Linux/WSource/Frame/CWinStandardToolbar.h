// The main toolbar of the frame: its buttons come from the menu description's
// "DunmarLiteToolBar" (pictures for the current button size, labels, tips,
// separators), with a page button that opens a list of the document's pages.
// Each refresh shows or hides five buttons and enables six from the state of
// the document and the acquisition controller and keeps the page list in
// step with the pages; the temperature-units button shows the units of the
// temperature data.
#pragma once

#include "COwnerDrawMenu.h"
#include "CWinSmartToolbar.h"

#include <memory>
#include <string>
#include <vector>

class CWinStandardToolbar : public CWinSmartToolbar
{
public:
    static constexpr int kPageButton = 10001;
    static constexpr int kTemperatureButton = 4288;
    static constexpr int kFirstPageItem = 5658;
    static constexpr int kMorePagesItem = 5678;
    static constexpr int kPageMenuLimit = 20;
    // The pictures of the temperature-units button: normal, hot, disabled.
    static constexpr int kCelsiusPictures[3] = {1168, 1167, 1168};
    static constexpr int kFahrenheitPictures[3] = {1192, 1191, 1192};
    static constexpr int kNeutralPictures[3] = {1186, 1185, 1186};

    explicit CWinStandardToolbar(QWidget* parent = nullptr);
    ~CWinStandardToolbar() override;

    bool BuildButtons() override;
    void UpdateButtons() override;
    // Only the six buttons enabled as their menu items are: the frame runs
    // this at every idle beat, so that a button follows every change the
    // menu follows (a document changed by a command that refreshes no
    // toolbar, for one).
    void UpdateEnabledButtons();
    // The temperature-units button's picture for the units of the data.
    void UpdateTemperatureButton();
    // Makes the page button a drop-down button with a new, empty page list.
    void SetUpPageButton(int commandID);

    COwnerDrawMenu* GetPageMenu() const { return mPageMenu.get(); }
    const std::vector<std::wstring>& GetPageLabels() const { return mPageLabels; }
    bool HasTemperatureImages() const { return mTemperatureImagesPresent; }
    int GetCelsiusImage() const { return mCelsiusImage; }
    int GetFahrenheitImage() const { return mFahrenheitImage; }
    int GetNeutralImage() const { return mNeutralImage; }
    int GetTemperatureButtonState() const { return mTemperatureState; }
    // How many times the page list was filled anew.
    int GetPageMenuBuildCount() const { return mPageMenuBuilds; }

private:
    void UpdatePageMenu();
    // The button's enable rule, when it has one; false for the others.
    bool ApplyEnableRule(int id, bool collecting);

    std::vector<std::wstring> mPageLabels;
    std::unique_ptr<COwnerDrawMenu> mPageMenu;
    bool mTemperatureImagesPresent = false;
    int mCelsiusImage = -1;
    int mFahrenheitImage = -1;
    int mNeutralImage = -1;
    int mTemperatureState = 1;
    int mPageMenuBuilds = 0;
};
