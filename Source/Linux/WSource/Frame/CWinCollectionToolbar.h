// The toolbar of the two collection buttons: Collect, which becomes Stop
// while a collection runs (3797), and Keep (4067), shown only while the
// collection settings use an entry mode.
#pragma once

#include "CWinSmartToolbar.h"

#include <string>

class CWinCollectionToolbar : public CWinSmartToolbar
{
public:
    static constexpr int kCollectButton = 3797;
    static constexpr int kKeepButton = 4067;
    // The pictures, each as normal, disabled and hot picture, small then large.
    struct SPictures
    {
        int small[3];
        int large[3];
    };
    static constexpr SPictures kPictures[4] = {
        {{1169, 1170, 1169}, {1172, 1171, 1172}}, // Collect (set-up)
        {{1217, 1218, 1217}, {1220, 1219, 1220}}, // Keep
        {{1169, 1170, 1169}, {1172, 1171, 1172}}, // Collect
        {{1249, 1250, 1249}, {1252, 1251, 1252}}, // Stop
    };

    explicit CWinCollectionToolbar(QWidget* parent = nullptr);
    ~CWinCollectionToolbar() override;

    // The set-up and update operations of the toolbar.
    bool BuildButtons() override { return SetUp(); }
    void UpdateButtons() override { Update(); }
    // Pictures, buttons, labels and tips; true.
    bool SetUp();
    // Both buttons in line with the collection's state.
    void Update();
    // The tips of the collecting or the idle state.
    void SetTooltips(bool collecting);

    bool IsShowingCollect() const { return mShowingCollect == 1; }
    int GetCachedEnable() const { return mCachedEnable; }
    const std::wstring& GetCollectLabel() const { return mCollectLabel; }
    const std::wstring& GetStopLabel() const { return mStopLabel; }
    const std::wstring& GetKeepLabel() const { return mKeepLabel; }

private:
    std::wstring mCollectLabel;
    std::wstring mStopLabel;
    std::wstring mKeepLabel;
    // -1 until the first update after a set-up, which always sets Collect
    // or Stop up.
    int mShowingCollect = -1;
    int mCachedEnable = -1;
};
