// What the page hands a new picture when it makes one from a file it
// already has (a still grabbed from the camera).
#pragma once

#include <cstdint>

class GFileRef;

struct SNewPictureInfo
{
    // -1 no video analysis, 0 motion, 1 gel electrophoresis.
    std::int32_t m_analysisType = -1;
    // The page arranges its objects once the picture is on it.
    bool m_autoArrange = false;
    // The picture file; null asks the user for one.
    GFileRef* m_file = nullptr;
};
