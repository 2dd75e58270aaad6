#include "GUIGraph.h"

#include "GAxis.h"
#include "GUtils.h"

#include <cmath>
#include <vector>

// Titles, switches and the graph commands come with the graphs.
GUIGraph::GUIGraph(int type, GStdObject* parent) : GUIObject(type, parent) {}

GUIGraph::~GUIGraph() = default;

namespace
{
// One widening step of the autoscale loops, none when the step no longer
// changes the value (extreme magnitudes), and never beyond the loops' bound.
bool StepWithin(double& t, double step, int& steps)
{
    if (++steps > GAxis::kMaxTickSteps - 1)
        return false;
    const double next = t + step;
    if (GUtils::LimitMagnitude(std::fabs(next - t)) < 1.1e-99)
        return false;
    t = next;
    return true;
}
} // namespace

std::pair<double, double> GUIGraph::ComputeAutoscaleRange(double low, double high, bool logarithmic)
{
    double a = low;
    double b = high;
    double firstStep = 0.0;
    for (int pass = 0; pass < 2; ++pass)
    {
        std::vector<double> ticks;
        int minors = 0;
        GAxis::ComputeAxisTicks(a, b, &ticks, &minors, logarithmic, 0);
        if (ticks.size() < 2)
            break;
        double m = (ticks[1] - ticks[0]) / (minors + 1);
        if (pass == 0)
            firstStep = m;
        else if (m == firstStep)
            break;
        a = low;
        b = high;
        const double z = logarithmic ? 1.0 : 0.0;
        if (a != z)
        {
            double t = ticks.front() - m;
            if (!logarithmic || t > 0.0)
            {
                int steps = 0;
                while (t < a - m && StepWithin(t, m, steps))
                {
                }
                a = t;
            }
        }
        if (b != z)
        {
            if (logarithmic)
                m = (ticks[ticks.size() - 1] - ticks[ticks.size() - 2]) / (minors + 1);
            double t = ticks.back() + m;
            int steps = 0;
            while (t >= b + m && StepWithin(t, -m, steps))
            {
            }
            b = t;
        }
    }
    return {a, b};
}
