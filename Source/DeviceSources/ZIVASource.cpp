#include "ZIVASource.h"

#include "GDeviceIO.h"

ZIVASource::ZIVASource(int type, GStdObject* parent) : GDeviceIOSource(type, parent) {}

ZIVASource::~ZIVASource() = default;

bool ZIVASource::IsDeviceOpen() const
{
    return mDeviceNumber != -1 && mDeviceIO && mDeviceIO->IsOpen();
}

// Telling the controller and stopping the device reader come with the
// device families.
void ZIVASource::Disconnect()
{
    CloseDeviceIO();
    DeleteDevice();
    mPortRef = GPortRef();
}
