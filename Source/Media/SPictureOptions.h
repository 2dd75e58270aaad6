// What the picture options dialog shows and edits of a picture on a page.
#pragma once

#include <cstdint>
#include <string>

struct SPictureOptions
{
    // The path below is considered; cleared when the pictures edited
    // together have different files.
    bool fileValid = true;
    // The picture file's absolute path.
    std::wstring filePath;
    // Output only: the video analysis' rotation goes back to 0.
    bool resetRotation = false;
    // The video analysis' type: -1 none, 0 motion (standard), 1 gel.
    std::int32_t analysisType = -1;
    // The picture is set up for analysis; the dialog offers the rotation
    // reset only then.
    bool analysisOn = false;
};
