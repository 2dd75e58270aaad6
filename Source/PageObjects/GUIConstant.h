// The named-constant box (page-object type 94): one of the document's math
// constants, its name above its value and units, with two spin buttons at
// its right edge (and the arrow and page keys while it has the focus) that
// step the value when the constant is editable. Each change goes through
// the document, which tells everything that uses the constant (613).
#pragma once

#include "GQZTTimer.h"
#include "GUIObject.h"
#include "SConstantOptions.h"

#include <cstdint>
#include <string>
#include <vector>

struct SMathConstant;

class GUIConstant : public GUIObject
{
public:
    explicit GUIConstant(GStdObject* parent);
    ~GUIConstant() override;

    const char* GetClassName() const override { return "GUIConstant"; }

    // --- Document object ---
    // Its PageConstant element: the common elements, the constant's name and
    // the background colour (again).
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    // 57 traces; 230 follows a renamed constant; 258 chooses the constant of
    // a new box; 551 writes; 555, 579 and 581 end an edit; 568 starts a new
    // undo step for the next change; 595 steps by a key; 613 falls back to
    // the first constant when its own is gone; 617 and 618 are the spin
    // timers' ticks.
    int Message(int message, void* data) override;
    void DebugTrace() override;
    // Takes the look and the constant of the newest other box.
    void CopyFromMostRecentlyCreated(GUIObject* newest) override;
    // 2.5 by 1.0 in.
    void GetDefaultSize(double& width, double& height) const override;

    // --- Page element ---
    // 0.8 by 0.32 in.
    void GetMinimumSize(double& width, double& height) const override;
    // A press on a spin button steps once and repeats every 200 ms until
    // the release.
    void XMouseDown(const GXMouseEvent& event) override;
    void XMouseUp(const GXMouseEvent& event, const GRealPoint& point, const GRealPoint& last) override;
    std::wstring GetContextualMenuKey() const override;
    bool CanNudge() const override { return true; }
    // 1 halves and 2 doubles the step; 3 and 4 step the value up and down,
    // 9 and 10 by ten steps. False (nothing done) for other keys and for a
    // constant that is missing or not editable.
    bool XNudge(std::int32_t key) override;
    // The spin buttons at the right edge, for an editable constant only.
    void ResizeElementAreas(GXDrawingContext* context) override;
    void XDrawSelf(GXDrawingContext* context) override;

    // --- Options ---
    static SConstantOptions GetDefaultOptions();
    SConstantOptions GetOptions() const;
    // Takes the values whose apply flags are set, then broadcasts 560.
    void SetOptions(const SConstantOptions& options);

    std::wstring GetConstantName() const { return mConstantName; }
    // The constant's name and its value text (with its units through the
    // value template); the empty box's two texts when the document has no
    // constant of the name.
    std::vector<std::wstring> GetDisplayStrings() const;
    // 0 none, 1 the up button held, 2 the down button.
    int GetPressedButton() const { return mPressedButton; }
    GQZTTimer& GetSpinUpTimer() { return mSpinUpTimer; }
    GQZTTimer& GetSpinDownTimer() { return mSpinDownTimer; }

private:
    // The document's constant of the box's name; false when there is none.
    bool FindConstant(SMathConstant* constant) const;
    // Message 258: the newest constant no box on the current page shows.
    void ChooseConstantForNewBox();

    std::wstring mConstantName;
    GQZTTimer mSpinUpTimer;
    GQZTTimer mSpinDownTimer;
    int mPressedButton = 0;
    // The key of the last change: repeats of it join its undo step.
    std::int32_t mLastSpinAction = 0;
};
