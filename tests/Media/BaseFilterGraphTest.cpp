// The filter graph base over our graph: initialisation, the operations of an
// uninitialised graph, the pin searches, removal traces and the debug text's
// length; and the smart tee's capture modes, seen by a recording sink.
#include "BaseFilterGraph.h"
#include "PlatformFilterBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// A filter of the given pins; inputs take any video and keep what arrives.
class PinsFilter : public FilterBase
{
public:
    // One pin to create. GUID_NULL as the category marks a pin that has none, which the search by
    // category has to pass over.
    struct PinSpec
    {
        PIN_DIRECTION direction;
        const wchar_t* name;
        GUID category;
    };
    explicit PinsFilter(const std::vector<PinSpec>& pins) : FilterBase(GUID_NULL)
    {
        // The pins are added in the order of the list, and the tests rely on that when they
        // compare a search result with Pins()[2] or Pins()[3].
        for (const auto& pin : pins)
            AddPin(pin.direction, pin.name, pin.category);
    }
    bool PinAccepts(PinBase*, const AM_MEDIA_TYPE& type) override
    {
        return type.majortype == MEDIATYPE_Video;
    }
    HRESULT PinReceive(PinBase*, const MediaSample& sample) override
    {
        // The lock lets samples arrive on one thread while a test reads the times on another. For
        // the same reason Starts returns a copy and not a reference.
        std::lock_guard<std::mutex> lock(mMutex);
        starts.push_back(sample.start);
        return S_OK;
    }
    std::vector<REFERENCE_TIME> Starts()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return starts;
    }

private:
    std::mutex mMutex;
    std::vector<REFERENCE_TIME> starts;
};

// A source whose one output offers RGB24 320 x 240 and pushes samples on demand.
class PushSource : public FilterBase
{
public:
    PushSource() : FilterBase(GUID_NULL) { mOut = AddPin(PINDIR_OUTPUT, L"Out", PIN_CATEGORY_CAPTURE); }
    std::vector<AM_MEDIA_TYPE> PinTypes(PinBase*) override
    {
        // Times are in units of 100 ns, so 666666 is about 66.7 ms a frame, or 15 frames a second.
        // Push gives its samples the same length.
        return {AM_MEDIA_TYPE::Video(MEDIASUBTYPE_RGB24, 320, 240, 666666)};
    }
    void Push(REFERENCE_TIME start)
    {
        // The sample carries a pointer to its data, not the data itself. The byte is static so
        // that the pointer stays valid after Push has returned; its value does not matter here.
        static const std::uint8_t byte = 0;
        mOut->Deliver(MediaSample{&byte, 1, start, start + 666666});
    }

private:
    PinBase* mOut;
};

class BaseFilterGraphTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The hook belongs to the class and not to one graph, and the lambda holds this fixture's
        // address. TearDown has to remove it, or later output would write into a destroyed string.
        PlatformFilterGraph::InstallDebugOutput([this](const char* text) { trace += text; });
    }
    void TearDown() override { PlatformFilterGraph::InstallDebugOutput(nullptr); }

    std::string trace;
};

using PinSpec = PinsFilter::PinSpec;
} // namespace

TEST_F(BaseFilterGraphTest, InitializeTwiceFailsAndKeepsTheGraph)
{
    BaseFilterGraph graph;
    ASSERT_EQ(S_OK, graph.Initialize());
    // A filter is put into the graph before the second Initialize. Finding the very same object
    // afterwards shows that the failed call did not replace the graph with an empty one.
    auto filter = std::make_shared<PinsFilter>(std::vector<PinSpec>{});
    ASSERT_EQ(S_OK, graph.AddFilter(filter, L"Kept"));
    EXPECT_EQ(E_FAIL, graph.Initialize());
    std::shared_ptr<IBaseFilter> found;
    EXPECT_EQ(S_OK, graph.FindFilter(L"Kept", &found));
    EXPECT_EQ(filter, found);
    EXPECT_NE(std::string::npos, trace.find("***** BaseFilterGraph successfully loaded filter - Kept -\n"));
    EXPECT_NE(std::string::npos, trace.find("***** BaseFilterGraph::FindFilter found the filter - Kept -\n"));

    // Taking the graph down works once and fails the second time, but it is not final: the same
    // object can be initialised again.
    EXPECT_EQ(S_OK, graph.DeInitialize());
    EXPECT_EQ(E_FAIL, graph.DeInitialize());
    EXPECT_EQ(S_OK, graph.Initialize());
}

TEST_F(BaseFilterGraphTest, EveryOperationOfAnUninitialisedGraphFails)
{
    BaseFilterGraph graph;
    // The filter has a capture output, so both pin searches below would succeed in a graph that
    // was initialised. Their failure is then due to the graph's state and not to the arguments.
    auto filter =
        std::make_shared<PinsFilter>(std::vector<PinSpec>{{PINDIR_OUTPUT, L"Out", PIN_CATEGORY_CAPTURE}});
    std::shared_ptr<IBaseFilter> out;
    std::shared_ptr<IPin> pin;
    // -1 is not a state the graph reports, so it shows whether GetState wrote anything before it
    // failed.
    long state = -1;
    // The lambdas capture by reference and run only in the loop below, one after another on the
    // same graph. The name beside each one tells which operation broke the rule.
    const std::vector<std::pair<const char*, std::function<HRESULT()>>> operations = {
        {"DeInitialize", [&] { return graph.DeInitialize(); }},
        {"Start", [&] { return graph.Start(); }},
        {"Stop", [&] { return graph.Stop(); }},
        {"Pause", [&] { return graph.Pause(); }},
        {"GetState", [&] { return graph.GetState(&state); }},
        {"FindFilter", [&] { return graph.FindFilter(L"x", &out); }},
        {"LoadFilter", [&] { return graph.LoadFilter(CLSID_ZUDSmartTee, L"x", &out); }},
        {"AddFilter", [&] { return graph.AddFilter(filter, L"x"); }},
        {"RemoveFilter", [&] { return graph.RemoveFilter(filter); }},
        {"FindPin by position", [&] { return graph.FindPin(filter, PINDIR_OUTPUT, 1, &pin); }},
        {"FindPin by category",
         [&] { return graph.FindPin(filter, PINDIR_OUTPUT, PIN_CATEGORY_CAPTURE, &pin); }},
        {"PrintFiltersAndPins", [&] { return graph.PrintFiltersAndPins(); }},
    };
    for (const auto& [name, operation] : operations)
        EXPECT_EQ(E_FAIL, operation()) << name;
    EXPECT_FALSE(out);
    EXPECT_FALSE(pin);
    EXPECT_EQ(-1, state);
}

TEST_F(BaseFilterGraphTest, FindPinCountsPinsOfTheDirectionAndFindsCategories)
{
    BaseFilterGraph graph;
    ASSERT_EQ(S_OK, graph.Initialize());
    auto filter =
        std::make_shared<PinsFilter>(std::vector<PinSpec>{{PINDIR_INPUT, L"In 1", GUID_NULL},
                                                          {PINDIR_OUTPUT, L"Out 1", GUID_NULL},
                                                          {PINDIR_INPUT, L"In 2", GUID_NULL},
                                                          {PINDIR_OUTPUT, L"Out 2", PIN_CATEGORY_CAPTURE}});
    std::shared_ptr<IPin> pin;
    // Positions start at 1 and count only pins of the asked direction. The second output is
    // therefore Pins()[3], although it is the fourth pin of the filter.
    ASSERT_EQ(S_OK, graph.FindPin(filter, PINDIR_OUTPUT, 2, &pin));
    EXPECT_EQ(filter->Pins()[3], pin);
    // The same variable serves all three searches. Each expects a different pin from the one
    // before, so a result left over from the previous search cannot pass.
    ASSERT_EQ(S_OK, graph.FindPin(filter, PINDIR_INPUT, 2, &pin));
    EXPECT_EQ(filter->Pins()[2], pin);
    // The output without a category is passed over.
    ASSERT_EQ(S_OK, graph.FindPin(filter, PINDIR_OUTPUT, PIN_CATEGORY_CAPTURE, &pin));
    EXPECT_EQ(filter->Pins()[3], pin);

    std::shared_ptr<IPin> untouched;
    // The filter has two outputs, so position 3 is one past the end. In the next search the
    // capture category exists, but on an output, and so does not match an input. A search without
    // a result must leave the caller's pointer empty.
    EXPECT_EQ(VFW_E_NOT_FOUND, graph.FindPin(filter, PINDIR_OUTPUT, 3, &untouched));
    EXPECT_EQ(VFW_E_NOT_FOUND, graph.FindPin(filter, PINDIR_INPUT, PIN_CATEGORY_CAPTURE, &untouched));
    auto inputsOnly = std::make_shared<PinsFilter>(std::vector<PinSpec>{{PINDIR_INPUT, L"In", GUID_NULL}});
    EXPECT_EQ(VFW_E_NOT_FOUND, graph.FindPin(inputsOnly, PINDIR_OUTPUT, 1, &untouched));
    EXPECT_FALSE(untouched);
    EXPECT_NE(std::string::npos, trace.find("***** BaseFilterGraph::FindPin could not find the pin\n"));
}

TEST_F(BaseFilterGraphTest, RemoveFilterAndListingTraceTheNames)
{
    BaseFilterGraph graph;
    ASSERT_EQ(S_OK, graph.Initialize());
    std::shared_ptr<IBaseFilter> tee;
    ASSERT_EQ(S_OK, graph.LoadFilter(CLSID_ZUDSmartTee, L"ZUD Smart Tee Filter", &tee));
    ASSERT_TRUE(tee);
    std::shared_ptr<IBaseFilter> none;
    // An unknown class fails and leaves the pointer empty, so there is no filter to add under the
    // name Nothing.
    EXPECT_EQ(E_FAIL, graph.LoadFilter(GUID_NULL, L"Nothing", &none));
    EXPECT_FALSE(none);

    ASSERT_EQ(S_OK, graph.PrintFiltersAndPins());
    // The listing also fixes the order of the tee's pins: input, preview, capture. The
    // capture-mode test depends on it when it asks for outputs 1 and 2.
    EXPECT_NE(std::string::npos, trace.find("BaseFilterGraph::PrintFiltersAndPins() called\n"
                                            "Enumerating filter [ZUD Smart Tee Filter] \n"
                                            "***** Enumerating pin[Input]\n"
                                            "***** Enumerating pin[Preview]\n"
                                            "***** Enumerating pin[Capture]\n"));

    EXPECT_EQ(S_OK, graph.RemoveFilter(tee));
    EXPECT_NE(std::string::npos,
              trace.find("***** BaseFilterGraph successfully removed filter - ZUD Smart Tee Filter \n"));
    // The second removal fails because the filter has left the graph. The graph then has no name
    // for it either, which is why the failure trace shows a blank where the name would be.
    EXPECT_TRUE(FAILED(graph.RemoveFilter(tee)));
    EXPECT_NE(std::string::npos, trace.find("***** BaseFilterGraph FAILED to REMOVE filter -  \n"));
    EXPECT_TRUE(FAILED(graph.FindFilter(L"ZUD Smart Tee Filter", &none)));

    // The buffer holds five characters, one of them for the terminator, so Long name is cut to its
    // first four. The x's show that the call really writes.
    wchar_t name[5] = L"xxxx";
    auto named = std::make_shared<PinsFilter>(std::vector<PinSpec>{});
    ASSERT_EQ(S_OK, graph.AddFilter(named, L"Long name"));
    graph.GetFilterName(named, name, 5);
    EXPECT_EQ(std::wstring(L"Long"), name);
    // A null filter leaves the buffer as it was, so the name from the call before is still there.
    graph.GetFilterName(nullptr, name, 5);
    EXPECT_EQ(std::wstring(L"Long"), name);
}

TEST_F(BaseFilterGraphTest, StateFollowsRunPauseStop)
{
    BaseFilterGraph graph;
    ASSERT_EQ(S_OK, graph.Initialize());
    long state = -1;
    // The states are 2 for running, 1 for paused and 0 for stopped. The steps run in this order on
    // one graph, and each state is read back before the next step.
    const std::vector<std::pair<std::function<HRESULT()>, long>> steps = {{[&] { return graph.Start(); }, 2},
                                                                          {[&] { return graph.Pause(); }, 1},
                                                                          {[&] { return graph.Stop(); }, 0}};
    for (const auto& [step, expected] : steps)
    {
        ASSERT_EQ(S_OK, step());
        ASSERT_EQ(S_OK, graph.GetState(&state));
        EXPECT_EQ(expected, state);
    }
    // The hook collects all output in one string, so the three messages can be checked together
    // after the steps.
    for (const char* text : {"IMediaControl->Run succeeded\n", "IMediaControl->Pause succeeded\n",
                             "IMediaControl->Stop succeeded\n"})
        EXPECT_NE(std::string::npos, trace.find(text)) << text;
}

TEST_F(BaseFilterGraphTest, DebugPrintfWritesAtMost398Characters)
{
    // The long text goes in as an argument for %s and not as the format. The limit of 398 thus
    // applies to the finished text, and the rest is dropped without an error.
    const std::string longText(500, 'a');
    BaseFilterGraph::DebugPrintf("%s", longText.c_str());
    EXPECT_EQ(std::string(398, 'a'), trace);
    trace.clear();
    BaseFilterGraph::DebugPrintf("%d frames\n", 12);
    EXPECT_EQ("12 frames\n", trace);
}

TEST_F(BaseFilterGraphTest, TeePreviewsEveryFrameAndCapturesByMode)
{
    BaseFilterGraph graph;
    ASSERT_EQ(S_OK, graph.Initialize());
    auto source = std::make_shared<PushSource>();
    auto preview = std::make_shared<PinsFilter>(std::vector<PinSpec>{{PINDIR_INPUT, L"In", GUID_NULL}});
    auto capture = std::make_shared<PinsFilter>(std::vector<PinSpec>{{PINDIR_INPUT, L"In", GUID_NULL}});
    std::shared_ptr<IBaseFilter> tee;
    ASSERT_EQ(S_OK, graph.AddFilter(source, L"Source"));
    ASSERT_EQ(S_OK, graph.AddFilter(preview, L"Preview"));
    ASSERT_EQ(S_OK, graph.AddFilter(capture, L"Capture"));
    ASSERT_EQ(S_OK, graph.LoadFilter(CLSID_ZUDSmartTee, L"Tee", &tee));
    std::shared_ptr<IPin> sourceOut, teeIn, teePreview, teeCapture;
    // Outputs are numbered in the order the tee created them, so 1 is the preview pin and 2 the
    // capture pin. The control interfaces are then asked of the pins and not of the filter.
    ASSERT_EQ(S_OK, graph.FindPin(source, PINDIR_OUTPUT, 1, &sourceOut));
    ASSERT_EQ(S_OK, graph.FindPin(tee, PINDIR_INPUT, 1, &teeIn));
    ASSERT_EQ(S_OK, graph.FindPin(tee, PINDIR_OUTPUT, 1, &teePreview));
    ASSERT_EQ(S_OK, graph.FindPin(tee, PINDIR_OUTPUT, 2, &teeCapture));
    auto control = QueryInterface<IRDSCapturePinControl>(teeCapture);
    ASSERT_TRUE(control);
    EXPECT_TRUE(QueryInterface<IRDSPreviewPinControl>(teePreview));
    // Joined through the pins themselves, as intelligent connect does when
    // the types agree.
    const AM_MEDIA_TYPE type = AM_MEDIA_TYPE::Video(MEDIASUBTYPE_RGB24, 320, 240, 666666);
    const std::vector<std::pair<std::shared_ptr<IPin>, std::shared_ptr<IPin>>> links = {
        {sourceOut, teeIn}, {teePreview, preview->Pins()[0]}, {teeCapture, capture->Pins()[0]}};
    for (const auto& [out, in] : links)
    {
        ASSERT_TRUE(in->QueryAccept(type));
        // A link takes two calls, since each pin records its own partner. The output is connected
        // first, then the input, both with the type the input has just accepted.
        ASSERT_EQ(S_OK, out->ConnectWith(in, type));
        ASSERT_EQ(S_OK, in->ConnectWith(out, type));
    }
    ASSERT_EQ(S_OK, graph.Start());

    // Mode 0: every frame with its own time.
    source->Push(0);
    source->Push(666666);
    // Mode 1: none.
    ASSERT_EQ(S_OK, control->SetCaptureMode(1));
    source->Push(2 * 666666);
    // Mode 2: one more frame per call, stamped the frame duration apart.
    ASSERT_EQ(S_OK, control->SetFrameDuration(333333));
    // The frame duration is set before mode 2 because it decides the times that this mode stamps
    // on its frames.
    ASSERT_EQ(S_OK, control->SetCaptureMode(2));
    source->Push(3 * 666666);
    source->Push(4 * 666666);
    // Setting mode 2 again is not a repeat without effect: it allows one more frame. The frame at
    // 4 * 666666 was held back because the first call's frame had already gone through.
    ASSERT_EQ(S_OK, control->SetCaptureMode(2));
    // The source time jumps from frame 4 to frame 50, yet the captured frame gets 333333, one
    // duration after the last. Stamped times do not depend on how long the source waited.
    source->Push(50 * 666666);
    source->Push(51 * 666666);
    EXPECT_EQ(E_INVALIDARG, control->SetCaptureMode(3));

    // Seven frames were pushed and all reach the preview in every mode. The capture side gets
    // four: two with their own times in mode 0, none in mode 1, and one for each call of mode 2,
    // stamped 0 and 333333.
    EXPECT_EQ(7u, preview->Starts().size());
    EXPECT_EQ((std::vector<REFERENCE_TIME>{0, 666666, 0, 333333}), capture->Starts());
    EXPECT_EQ(S_OK, graph.Stop());
}
