// The Solvanta window's model on the layout a test asks for, whatever the
// size of the test's screen (the offscreen screen would choose the compact
// one).
#pragma once

#include "ZIVASolvantaInterface.h"

namespace solvanta_test
{
class SolvantaWindowModel : public ZIVASolvantaInterface
{
public:
    static constexpr int kFull = 3029;
    static constexpr int kCompact = 3030;

    explicit SolvantaWindowModel(int sourceID, int templateID = kFull) : ZIVASolvantaInterface(nullptr, sourceID)
    {
        OSMakeWindow(templateID);
        UpdateTitle();
    }
};
} // namespace solvanta_test
