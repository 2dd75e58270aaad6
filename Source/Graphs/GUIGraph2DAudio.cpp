// Audio graphs: a plotted trace heard as a run of tones.
#include "GUIGraph2D.h"

#include "GApplicationBrain.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GFunctionModel.h"
#include "GPage.h"
#include "GQZTData.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SSelectNamesDlgData.h"
#include "ZIVABrain.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace
{
// Each default is repeated as the fallback in Settings(), which assigns every member, so the
// fallback there is the number that takes effect. Change both together.
struct AudioGraphSettings
{
    int strips = 100;
    int toneLength = 50;
    int pauseLength = 100;
    int endClickLength = 10;
    int rangeLength = 25;
};

// Read once for the run. A damaged setting must neither make the strip
// list huge nor give negative lengths.
const AudioGraphSettings& Settings()
{
    static const AudioGraphSettings settings = []
    {
        // Rounds a stored number to an int and then forces it into the given limits, so a strip
        // count stored as 0 becomes 1. That lower limit matters because PlayAudioGraph divides the
        // X range by the count.
        auto whole = [](const wchar_t* key, double fallback, int lowest, int highest)
        { return std::clamp(GUtils::ConvertDoubleToInt(GTextUtils::GetNumberByKey(key, fallback)), lowest, highest); };
        AudioGraphSettings read;
        read.strips = whole(L"ZUZI_AUDIO_GRAPH_NUM_STRIPS", 100, 1, 10000);
        read.toneLength = whole(L"ZUZI_AUDIO_GRAPH_TONE_LENGTH_MS", 50, 0, 10000);
        read.pauseLength = whole(L"ZUZI_AUDIO_GRAPH_PAUSE_LENGTH_MS", 100, 0, 10000);
        read.endClickLength = whole(L"ZUZI_AUDIO_GRAPH_END_CLICK_LENGTH_MS", 10, 0, 10000);
        read.rangeLength = whole(L"ZUZI_AUDIO_GRAPH_RANGE_LENGTH_MS", 25, 0, 10000);
        return read;
    }();
    return settings;
}

// One slice of the X axis. It holds only its starting edge, x; the other edge is the x of the next
// element. sum and count build the mean Y, and a tone of -1 marks a slice with nothing to sound.
struct Strip
{
    double x = 0.0;
    double sum = 0.0;
    int count = 0;
    int tone = -1;
};

// Null when there is no application brain or no current page, so callers must test the result.
GPage* AudioPage()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetCurrentPage() : nullptr;
}
} // namespace

// One plotted column in any selected graph is enough. The same two calls supply the list in
// OnAudioGraphs, but here the search stops at the first hit.
bool GUIGraph2D::IsEnableAudioGraphsMenu()
{
    GPage* page = AudioPage();
    if (!page)
        return false;
    if (ZIVABrain* controller = GetDUDBrain(false); controller && controller->IsCollecting())
        return false;
    for (int id : page->GetSelectedGraphIDs(true))
    {
        auto* graph = dynamic_cast<GUIGraph2D*>(GetObjectPtrFromID(id));
        if (!GUtils::Assert(graph != nullptr, __FILE__, "GUIGraph2D::IsEnableAudioGraphsMenu", __LINE__))
            continue;
        if (!graph->GetPlottedColumnIDs(false).empty())
            return true;
    }
    return false;
}

// Gathers every plotted column of the selected graphs, lets the user choose if there are several,
// then plays the chosen ones one after another.
void GUIGraph2D::OnAudioGraphs()
{
    GPage* page = AudioPage();
    if (!page)
        return;
    // The graph is kept with the column because a column plotted in two graphs gives two entries,
    // each played against its own graph's axes.
    std::vector<std::pair<int, GUIGraph2D*>> pairs;
    for (int id : page->GetSelectedGraphIDs(true))
        if (auto* graph = dynamic_cast<GUIGraph2D*>(GetObjectPtrFromID(id)))
            for (int yID : graph->GetPlottedColumnIDs(false))
                pairs.emplace_back(yID, graph);
    if (pairs.empty())
        return;
    std::vector<std::size_t> chosen;
    if (pairs.size() == 1)
        chosen.push_back(0);
    else
    {
        SSelectNamesDlgData chooser;
        chooser.title = GTextUtils::GetStringByKey(L"ZUZI_AUDIO_GRAPH_CHOOSE_COLUMN_TITLE");
        chooser.prompt = GTextUtils::GetStringByKey(L"ZUZI_AUDIO_GRAPH_CHOOSE_COLUMN");
        chooser.allowSeveral = true;
        for (const auto& [yID, graph] : pairs)
        {
            GStdObject* object = GetObjectPtrFromID(yID);
            if (dynamic_cast<GFunctionModel*>(object))
                chooser.names.push_back(graph->GetFitDescription(yID));
            else if (auto* data = dynamic_cast<GQZTData*>(object))
                chooser.names.push_back(data->GetQualifiedName());
            else
            {
                GUtils::Assert(false, __FILE__, "GUIGraph2D::OnAudioGraphs", __LINE__);
                // An empty name still takes a place. Without it, later names would shift and the
                // positions coming back from the dialog would pick the wrong pairs.
                chooser.names.emplace_back();
            }
        }
        if (!GDialogs::DoSelectNamesDlg(&chooser))
            return;
        // The dialog's answer is read from preselected as positions in names, which match
        // positions in pairs. Any position outside the list is dropped.
        for (int position : chooser.preselected)
            if (position >= 0 && static_cast<std::size_t>(position) < pairs.size())
                chosen.push_back(static_cast<std::size_t>(position));
        // Plays in the order gathered and each trace once: positions 2, 0, 2 become 0, 2.
        std::sort(chosen.begin(), chosen.end());
        chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    }
    for (std::size_t index : chosen)
        PlayAudioGraph(pairs[index].first, pairs[index].second);
}

void GUIGraph2D::PlayAudioGraph(int yID, GUIGraph2D* graph)
{
    if (!graph)
        return;
    const AudioGraphSettings& settings = Settings();
    const int n = settings.strips;
    const std::array<double, 6> ranges = graph->GetAxisRanges();
    const double xa = ranges[0];
    const double xb = ranges[1];
    // A trace on the right axis is heard against the left range too.
    const double lo = ranges[2];
    const double hi = ranges[3];
    if (!std::isfinite(xa) || !std::isfinite(xb))
        return;
    // The strips run from the X minimum towards the maximum, also on a
    // reversed axis.
    const double step = (xb - xa) / n;
    // The extra element is only an end marker, giving the last strip a far edge. With X from 0 to
    // 10 and 100 strips, step is 0.1, strip 3 covers 0.3 to 0.4, and element 100 holds 10.
    std::vector<Strip> strips(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i)
        strips[static_cast<std::size_t>(i)].x = xa + i * step;

    std::vector<GRealPoint> points;
    GStdObject* object = GetObjectPtrFromID(yID);
    if (auto* model = dynamic_cast<GFunctionModel*>(object))
    {
        // A fitted function has no stored points, so it is sampled once at the starting edge of
        // each strip.
        for (int i = 0; i < n; ++i)
        {
            const double x = strips[static_cast<std::size_t>(i)].x;
            points.emplace_back(x, model->CalculateValue(x));
        }
    }
    else
    {
        GApplicationBrain* brain = GetAppBrain();
        GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
        if (world)
            points = world->GetValidXYPoints(graph->GetBaseColumnOfTrace(yID), yID, nullptr, graph->GetID());
    }
    // A value that is no number would reach the tone table as its lowest note.
    std::erase_if(points, [](const GRealPoint& p) { return !std::isfinite(p.x) || !std::isfinite(p.y); });
    // Returns before any sound, so a trace with no usable points does not even get the range
    // tones.
    if (points.empty())
        return;

    for (const GRealPoint& p : points)
    {
        // Points outside the Y range are left out of the mean, but they stay in points and can
        // still be ends of a connecting line below.
        if (!GUtils::IsBetween(lo, p.y, hi))
            continue;
        for (int i = 0; i < n; ++i)
        {
            Strip& strip = strips[static_cast<std::size_t>(i)];
            if (GUtils::IsBetween(strip.x, p.x, strips[static_cast<std::size_t>(i) + 1].x))
            {
                strip.sum += p.y;
                ++strip.count;
                // Stops at the first matching strip, so a point on a shared edge is not counted
                // twice.
                break;
            }
        }
    }
    // When the graph joins its points, a strip that got none takes its value from the line
    // crossing it. Otherwise it stays silent.
    if (graph->GetConnectLines())
        for (int i = 0; i < n; ++i)
        {
            Strip& strip = strips[static_cast<std::size_t>(i)];
            if (strip.count != 0)
                continue;
            // On a reversed axis a strip's starting edge is the larger one, so the edges are put
            // in order before the comparison with the points.
            const double left = std::min(strip.x, strips[static_cast<std::size_t>(i) + 1].x);
            const double right = std::max(strip.x, strips[static_cast<std::size_t>(i) + 1].x);
            for (std::size_t v = 0; v + 1 < points.size(); ++v)
            {
                const GRealPoint& a = points[v];
                const GRealPoint& b = points[v + 1];
                // The segment must span the whole strip, and the first one that does is used.
                if (!(left >= a.x && right <= b.x))
                    continue;
                const double middle = (left + right) / 2;
                // Linear interpolation at the strip's middle. From (0, 2) to (10, 4), the strip
                // from 4.0 to 4.1 gives 2 + 0.405 * 2 = 2.81.
                const double value = a.y + (middle - a.x) / (b.x - a.x) * (b.y - a.y);
                strip.sum = value;
                // A count of 1 makes the mean below equal this value. If the line is outside the Y
                // range here, count stays 0 and the strip is silent.
                if (std::isfinite(value) && GUtils::IsBetween(lo, value, hi))
                    strip.count = 1;
                break;
            }
        }
    for (int i = 0; i < n; ++i)
    {
        Strip& strip = strips[static_cast<std::size_t>(i)];
        // The pitch follows the mean of the strip's points: Y values 2 and 4 sound as 3. Testing
        // count first also avoids dividing by zero.
        strip.tone = strip.count != 0 ? GUtils::GetAudioGraphFrequency(strip.sum / strip.count, lo, hi) : -1;
    }

    // The lowest and highest pitches come first, giving the listener the Y range to judge the
    // trace by. With the default settings the whole sequence asks for 25 + 25 + 100 + 100 * 50 +
    // 100 + 10 = 5260 ms.
    GUtils::OSPlayTone(GUtils::GetAudioGraphFrequency(lo, lo, hi), settings.rangeLength);
    GUtils::OSPlayTone(GUtils::GetAudioGraphFrequency(hi, lo, hi), settings.rangeLength);
    GUtils::OSPlayTone(-1, settings.pauseLength);
    // Silent strips are given the full tone length too, so elapsed time stays proportional to X.
    // At 50 ms each, strip 40 comes 2000 ms into the trace.
    for (int i = 0; i < n; ++i)
        GUtils::OSPlayTone(strips[static_cast<std::size_t>(i)].tone, settings.toneLength);
    GUtils::OSPlayTone(-1, settings.pauseLength);
    GUtils::OSPlayTone(GUtils::GetAudioGraphFrequency(lo, lo, hi), settings.endClickLength);
}
