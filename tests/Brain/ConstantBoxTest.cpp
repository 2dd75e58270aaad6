// The named-constant box: which constant a new box shows, how it follows
// renamed and deleted constants, its spin buttons and keys (with their undo
// steps), its texts, its layout and its document element.
#include "PageFixture.h"

#include "CPainterDC.h"
#include "DialogDoubles.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUIConstant.h"
#include "GXDrawingContext.h"
#include "SMathConstant.h"
#include "SMathConstantMessages.h"
#include "ScopedCommaUser.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
// The defaults give an editable constant with a step of 1, three places and no units, so a test
// spells out only the fields its result depends on.
SMathConstant Constant(const std::wstring& name, double value, double increment = 1.0, bool editable = true,
                       const std::wstring& units = std::wstring(), int places = 3)
{
    SMathConstant constant;
    constant.name = name;
    constant.value = value;
    constant.increment = increment;
    constant.editable = editable;
    constant.units = units;
    constant.places = places;
    return constant;
}

class ConstantBoxes : public PageFixture
{
protected:
    ConstantBoxes() { Page().ChangePageBounds(GRealRect(0.0, 0.0, 10.0, 7.5)); }

    // The document's constants become the list, as the constants dialog
    // leaves them.
    void SetConstants(const std::vector<SMathConstant>& list)
    {
        // The double stands in for the dialog while this helper runs; it hands back the list and
        // returns true, as if the user had accepted it. It must be in place before message 612,
        // which makes the document ask for the constants.
        ScopedDialogDouble edit(&GDialogs::DoEditMathConstantsDlg,
                                [&](std::vector<SMathConstant>* constants)
                                {
                                    *constants = list;
                                    return true;
                                });
        Document().Message(612, nullptr);
        // A failed ASSERT here leaves only this helper, not the test that called it, so the test
        // would go on with the wrong constants.
        ASSERT_EQ(list.size(), Document().GetMathConstants().size());
    }
    // The box goes through the document's factory and into the page before it gets its name and
    // bounds. The checks are EXPECT because gtest's ASSERT forms cannot be used in a function that
    // returns a value.
    GUIConstant* AddBox(const std::wstring& name, const GRealRect& bounds = GRealRect(1, 1, 3.5, 2))
    {
        auto* box = dynamic_cast<GUIConstant*>(GDocument::CreateGUIObjectOfType(94, mPage));
        EXPECT_NE(nullptr, box);
        EXPECT_TRUE(mPage->InsertObject(box, 0, false));
        SConstantOptions options;
        options.applyFontName = options.applyBold = options.applyItalic = false;
        options.applyTextColor = options.applyBackground = false;
        options.constantName = name;
        box->SetOptions(options);
        box->SetXBounds(bounds);
        // The areas have to be laid out again after the bounds change, or Area would return
        // rectangles of the old size.
        box->ResizeElementAreas(&mDrawing.context);
        return box;
    }
    // Reads the constant from the document and not from the box, so a match shows that a step
    // reached the value all boxes share.
    double Value(const std::wstring& name)
    {
        SMathConstant constant;
        EXPECT_TRUE(Document().GetMathConstant(name, &constant)) << GTextUtils::ConvertWideToNarrow(name);
        return constant.value;
    }
    static GRealRect Area(GUIConstant* box, const wchar_t* name) { return box->GetElementAreaRect(name); }
    static std::wstring Key(const wchar_t* key) { return GTextUtils::GetStringByKey(key); }

    // Layout uses this context's scale, so a test that measures in pixels must take its pixel size
    // from the same context.
    RecordedDrawing mDrawing;
};

TEST_F(ConstantBoxes, TheSpinButtonsSitAtTheRightEdgeSizedByTheBoxHeight)
{
    SetConstants({Constant(L"g", 9.81)});
    const double px = mDrawing.context.DeviceToLogicalDistance(1.0);
    struct Case
    {
        double areaHeight;
        double size;
        double margin;
    };
    // A background area 1.0 high gets 0.25 buttons 0.25 below its top; at
    // 0.4 the buttons shrink to fit with a pixel to spare, which leaves a
    // margin of one pixel.
    const Case cases[] = {{1.0, 0.25, 0.25}, {0.4, 0.2 - px, px}, {0.6, 0.25, 0.05}};
    // The margin is half of what the two buttons leave free: (0.6 - 2 * 0.25) / 2 = 0.05. At 0.4
    // two buttons of 0.25 do not fit, so each becomes 0.4 / 2 - px, and (0.4 - 2 * (0.2 - px)) / 2
    // = px is left.
    for (const Case& c : cases)
    {
        GUIConstant* box = AddBox(L"g");
        // The background area is lower than the box by the handle size, so that is added to get
        // the wanted area height; the ASSERT below checks it before the buttons are measured.
        box->SetXBounds(GRealRect(1, 1, 4, 1 + c.areaHeight + box->GetHandleSize()));
        box->ResizeElementAreas(&mDrawing.context);
        const GRealRect r = box->GetBackgroundAreaRect();
        ASSERT_NEAR(c.areaHeight, r.Height(), 1e-12);
        // The two area names differ in form, one with a leading k and one without. Both must be
        // written exactly so for the lookup to find them.
        const GRealRect up = Area(box, L"kGXE_ConstantSpinUp");
        const GRealRect down = Area(box, L"GXE_ConstantSpinDown");
        EXPECT_NEAR(c.size, up.Height(), 1e-12) << c.areaHeight;
        EXPECT_NEAR(c.size, down.Height(), 1e-12) << c.areaHeight;
        EXPECT_NEAR(c.size, up.Width(), 1e-12) << c.areaHeight;
        // The pair sits one pixel lower than the margin alone would put it. In the 0.4 case the up
        // button starts at r.top + 2 * px, and two buttons of 0.2 - px then end exactly at the
        // area's bottom.
        EXPECT_NEAR(r.top + px + c.margin, up.top, 1e-12) << c.areaHeight;
        EXPECT_NEAR(up.bottom, down.top, 1e-12) << c.areaHeight;
        EXPECT_NEAR(r.right - 4 * px, up.right, 1e-12) << c.areaHeight;
        EXPECT_EQ(up.left, down.left);
    }
}

TEST_F(ConstantBoxes, AMissingOrFixedConstantHasNoButtonsAndIgnoresKeys)
{
    SetConstants({Constant(L"fixed", 2.0, 1.0, false), Constant(L"free", 1.0)});
    // Counted after SetConstants, so an undo step from setting up the list cannot hide or imitate
    // one from the keys.
    const int steps = UndoSteps();
    for (const wchar_t* name : {L"fixed", L"gone"})
    {
        GUIConstant* box = AddBox(name);
        EXPECT_TRUE(Area(box, L"kGXE_ConstantSpinUp").IsEmpty()) << name;
        EXPECT_TRUE(Area(box, L"GXE_ConstantSpinDown").IsEmpty()) << name;
        // Message 595 carries a pointer to a key code, here the same 3 that steps a value up
        // through XNudge. The result 0 means the box did not take the key.
        std::int32_t up = 3;
        EXPECT_EQ(0, box->Message(595, &up)) << name;
        EXPECT_FALSE(box->XNudge(9)) << name;
    }
    EXPECT_EQ(2.0, Value(L"fixed"));
    EXPECT_EQ(steps, UndoSteps());
    GUIConstant* box = AddBox(L"gone");
    EXPECT_EQ((std::vector<std::wstring>{Key(L"ZUZI_CONSTANT_CONSTANT"), Key(L"ZUZI_CONSTANT_VALUE")}),
              box->GetDisplayStrings());
    // The counterpart: an editable constant does get a button, so the empty areas above come from
    // the constants and not from a layout that makes none.
    EXPECT_FALSE(Area(AddBox(L"free"), L"kGXE_ConstantSpinUp").IsEmpty());
}

TEST_F(ConstantBoxes, KeysStepTheValueOrTheStepAndOnlyAChangedKeyStartsAnUndoStep)
{
    SetConstants({Constant(L"k", 1.0, 0.5)});
    GUIConstant* box = AddBox(L"k");
    const int before = UndoSteps();
    // Right doubles the step twice; up then adds the step four times over.
    for (std::int32_t key : {2, 2, 3})
        EXPECT_TRUE(box->XNudge(key));
    EXPECT_DOUBLE_EQ(3.0, Value(L"k"));
    // Key 1 halves the step from 2 to 1, and key 10 goes down ten steps at once: 3 - 10 * 1 = -7.
    EXPECT_TRUE(box->XNudge(1));
    EXPECT_TRUE(box->XNudge(10));
    EXPECT_DOUBLE_EQ(3.0 - 10 * 1.0, Value(L"k"));
    EXPECT_FALSE(box->XNudge(7)) << "return is not a step";

    // Two ups are one step; a down after them is another; any other undo
    // step in between makes the next up a new one.
    SetConstants({Constant(L"k", 1.0, 0.5)});
    // The list is set again to bring back the value 1 and the step 0.5, and the count is taken
    // anew because the keys above have recorded steps of their own.
    const int fresh = UndoSteps();
    EXPECT_LT(before, fresh);
    box->XNudge(3);
    box->XNudge(3);
    EXPECT_EQ(fresh + 1, UndoSteps());
    EXPECT_EQ(Key(L"ZUZI_MATH_CONSTANTS_CHANGED"), mBrain.mUndoLabels.back());
    // A change of direction ends the run: the two ups took the value from 1 to 2 in one undo step,
    // and this down to 1.5 starts the second.
    box->XNudge(4);
    EXPECT_EQ(fresh + 2, UndoSteps());
    // This adds the third step itself. The next key is again a down, so without the foreign step
    // between them it would join the one before; instead it makes the fourth and brings the value
    // to 1.
    mBrain.RecordComboUndo(L"elsewhere", false, false);
    box->XNudge(4);
    EXPECT_EQ(fresh + 4, UndoSteps());
    EXPECT_DOUBLE_EQ(1.0, Value(L"k"));
}

TEST_F(ConstantBoxes, HoldingASpinButtonStepsOnceAndThenOnEveryTimerTick)
{
    SetConstants({Constant(L"k", 0.0, 1.0)});
    GUIConstant* box = AddBox(L"k");
    GXMouseEvent press = Press(box, GRealPoint());
    // The point of the press is the same for both buttons and the background; the area name
    // decides what was hit.
    press.areaName = L"kGXE_ConstantSpinUp";
    box->XMouseDown(press);
    EXPECT_EQ(1, box->GetPressedButton());
    EXPECT_EQ(GQZTTimer::kRunning, box->GetSpinUpTimer().GetState());
    EXPECT_EQ(200, box->GetSpinUpTimer().GetInterval());
    // The timer's messages are sent by hand, so the test does not wait for real ticks. The press
    // has already stepped from 0 to 1, and two ticks make 3.
    box->Message(617, nullptr);
    box->Message(617, nullptr);
    EXPECT_DOUBLE_EQ(3.0, Value(L"k"));
    box->XMouseUp(Release(box, GRealPoint()), GRealPoint(), GRealPoint());
    EXPECT_EQ(0, box->GetPressedButton());
    EXPECT_NE(GQZTTimer::kRunning, box->GetSpinUpTimer().GetState());

    press.areaName = L"GXE_ConstantSpinDown";
    box->XMouseDown(press);
    EXPECT_EQ(2, box->GetPressedButton());
    // Down has its own timer and message, 618: the press takes 3 to 2 and this tick takes it to 1.
    box->Message(618, nullptr);
    box->XMouseUp(Release(box, GRealPoint()), GRealPoint(), GRealPoint());
    EXPECT_DOUBLE_EQ(1.0, Value(L"k"));
    EXPECT_NE(GQZTTimer::kRunning, box->GetSpinDownTimer().GetState());

    press.areaName = L"GXE_Background";
    box->XMouseDown(press);
    EXPECT_EQ(0, box->GetPressedButton());
    EXPECT_DOUBLE_EQ(1.0, Value(L"k"));
}

TEST_F(ConstantBoxes, ABoxFollowsARenamedConstantAndFallsBackToTheFirstWhenItsOwnIsGone)
{
    SetConstants({Constant(L"a", 1.0), Constant(L"b", 2.0)});
    GUIConstant* box = AddBox(L"b");
    // The document renames in place and then tells everyone.
    SMathConstantRename rename{L"b", L"beta"};
    // The rename has to arrive before the new list. A box still named b would not find itself in a
    // list of a and beta, and would fall back to a.
    GMessenger::SendMessage(230, &rename);
    SetConstants({Constant(L"a", 1.0), Constant(L"beta", 2.0)});
    EXPECT_EQ(L"beta", box->GetConstantName());
    // A rename of some other constant must leave the box's name alone, even though the message
    // reaches it.
    SMathConstantRename other{L"a", L"alpha"};
    box->Message(230, &other);
    EXPECT_EQ(L"beta", box->GetConstantName());

    SetConstants({Constant(L"a", 1.0), Constant(L"c", 3.0)});
    EXPECT_EQ(L"a", box->GetConstantName());

    // A document without constants leaves the name and shows the empty texts.
    SetConstants({});
    EXPECT_EQ(L"a", box->GetConstantName());
    EXPECT_EQ(Key(L"ZUZI_CONSTANT_CONSTANT"), box->GetDisplayStrings().front());
}

TEST_F(ConstantBoxes, ANewBoxShowsTheNewestConstantNoBoxOnThePageShows)
{
    struct Case
    {
        std::vector<std::wstring> constants;
        std::vector<std::wstring> shown;
        std::wstring chosen;
    };
    const Case cases[] = {
        {{L"A", L"B", L"C"}, {L"C", L"A"}, L"B"},
        {{L"A", L"B", L"C"}, {}, L"C"},
        {{L"A", L"B"}, {L"A", L"B"}, L"A"},
        {{}, {}, L"kept"},
    };
    for (const Case& c : cases)
    {
        // Boxes left from the case before would count as showing their constants and change the
        // choice.
        mPage->DeleteAllChildren();
        std::vector<SMathConstant> list;
        for (const std::wstring& name : c.constants)
            list.push_back(Constant(name, 1.0));
        SetConstants(list);
        for (const std::wstring& name : c.shown)
            AddBox(name);
        // The name kept is in none of the lists, so this box takes no constant out of the choice,
        // and with an empty list it shows that the name is left as it was.
        GUIConstant* box = AddBox(L"kept");
        // This message makes the box choose, so it is sent after the other boxes are on the page.
        // The search runs from the end of the list: with C and A shown it gives B, and with all
        // shown it falls back to the first, A.
        box->Message(258, nullptr);
        EXPECT_EQ(c.chosen, box->GetConstantName());
    }
}

TEST_F(ConstantBoxes, TheValueShowsItsPlacesAndItsUnitsThroughTheTemplate)
{
    SetConstants({Constant(L"g", 9.81, 1.0, true, L"m", 2), Constant(L"n", 9.81, 1.0, true, L"", 2)});
    const std::wstring withUnits =
        GTextUtils::ReplaceAll(GTextUtils::ReplaceAll(Key(L"ZUZI_MATH_CONSTANT_VALUE"),
                                                      Key(L"ZUZI_MATH_CONSTANT_VALUE_SUB"), L"9.81"),
                               Key(L"ZUZI_MATH_CONSTANT_UNITS_SUB"), L"m");
    EXPECT_EQ((std::vector<std::wstring>{L"g", withUnits}), AddBox(L"g")->GetDisplayStrings());
    // The expected text is built from the same template the box uses, so this line pins the
    // template's own wording. Without units the number stands alone, with no trailing space.
    EXPECT_EQ(L"9.81 m", withUnits) << "the shipped template";
    EXPECT_EQ((std::vector<std::wstring>{L"n", L"9.81"}), AddBox(L"n")->GetDisplayStrings());
}

TEST_F(ConstantBoxes, ASaveWritesTheNameAndTheBackgroundTwiceAndTheLaterColourWins)
{
    // The name holds a character that is markup in the saved text, so it comes back whole only if
    // it is escaped on writing and restored on reading.
    SetConstants({Constant(L"a<b", 1.0)});
    GUIConstant* box = AddBox(L"a<b");
    SConstantOptions options = box->GetOptions();
    options.backgroundColor = GXColor::GetStandardColor(2);
    options.bold = 1;
    box->SetOptions(options);
    const std::wstring colour = GFileIO::RGBColorToString(GXColor::GetStandardColor(2));
    const std::wstring text = Written(Page());
    EXPECT_NE(std::wstring::npos, text.find(L"<BackgroundColor>" + colour + L"</BackgroundColor>")) << text;
    EXPECT_NE(std::wstring::npos, text.find(L"<ConstantBackgroundColor>" + colour + L"</ConstantBackgroundColor>"))
        << text;

    GPage* read = nullptr;
    {
        // The page is read under the comma user's preferences although it was written without
        // them, so reading must not depend on the user's number format.
        ScopedCommaUser comma(*mBrain.GetPreferences());
        read = ReadPage(text);
    }
    ASSERT_EQ(1, read->GetChildCount());
    auto* back = dynamic_cast<GUIConstant*>(read->GetChildPtrFromIndex(0));
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(L"a<b", back->GetConstantName());
    EXPECT_EQ(GXColor::GetStandardColor(2), back->GetBackgroundColor());
    EXPECT_EQ(1, back->GetOptions().bold);

    // The colour read last is the one kept.
    const std::wstring blue = GFileIO::RGBColorToString(GXColor::GetStandardColor(27));
    // Only the second of the two elements is changed. They now disagree, and the colour read back
    // tells which one was kept.
    std::wstring swapped = text;
    swapped.replace(swapped.find(L"<ConstantBackgroundColor>" + colour),
                    (L"<ConstantBackgroundColor>" + colour).size(), L"<ConstantBackgroundColor>" + blue);
    GPage* again = ReadPage(swapped);
    auto* second = dynamic_cast<GUIConstant*>(again->GetChildPtrFromIndex(0));
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(GXColor::GetStandardColor(27), second->GetBackgroundColor());
}

TEST_F(ConstantBoxes, ABoxDrawsItsTextsBesideItsButtons)
{
    SetConstants({Constant(L"g", 9.81, 0.1, true, L"m/s²", 2)});
    GUIConstant* box = AddBox(L"g", GRealRect(0, 0, 2.5, 1.0));
    QImage image(250, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CPainterDC device(&painter);
        GXDrawingContext context(true);
        context.SetTransformation(GRealRect(0, 0, 2.5, 1.0), GRealRect(0, 0, 250, 100));
        context.mDeviceContext = &device;
        // AddBox laid the areas out at the recording context's scale; they are laid out again for
        // this one, at 100 pixels to the unit, so that the pixel positions below match the
        // drawing.
        box->ResizeElementAreas(&context);
        box->XDrawSelf(&context);
    }
    if (const char* folder = std::getenv("DUNMAR_BIN_DIR"))
        image.save(QString::fromUtf8(folder) + "/constant-box.png");
    // The buttons' light grey at the right edge, dark text left of them.
    const GRealRect up = Area(box, L"kGXE_ConstantSpinUp");
    // The sum of left and right times 50 is the button's centre in pixels. Eight pixels left of it
    // and three below the top edge is a point on the button's face near its corner.
    const QColor button = image.pixelColor(static_cast<int>((up.left + up.right) * 50 - 8), static_cast<int>(up.top * 100 + 3));
    // The colour's channels have 16 bits and QColor's red has 8, so the upper byte is compared.
    EXPECT_EQ(GXColor::GetStandardColor(42).red >> 8, button.red());
    int dark = 0;
    for (int x = 0; x < static_cast<int>(up.left * 100) - 2; ++x)
        for (int y = 0; y < 100; ++y)
            if (image.pixelColor(x, y).lightness() < 100)
                ++dark;
    // A loose bound, since the exact number of dark pixels depends on the font and its smoothing.
    // The count stops two pixels short of the button so that its edge is not taken for text.
    EXPECT_GT(dark, 50);
}
} // namespace
