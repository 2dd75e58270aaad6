// The photo-distance box (page-object type 91): distances measured on a picture.
#pragma once

#include "GUIHelper.h"

class GUIHelperPhotoDistance : public GUIHelper
{
public:
    explicit GUIHelperPhotoDistance(GStdObject* parent);
    ~GUIHelperPhotoDistance() override;

    const char* GetClassName() const override { return "GUIHelperPhotoDistance"; }

    // Its PageHelperPhotoDistance element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
};
