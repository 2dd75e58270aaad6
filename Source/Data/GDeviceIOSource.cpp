/*
 * Holds and deletes one device object: OpenDevice calls InitDevice when mDeviceIO is null and
 * opens only if it is then set, while the destructor closes an open device before deleting it.
 */
#include "GDeviceIOSource.h"

#include "GDeviceIO.h"

GDeviceIOSource::GDeviceIOSource(int type, GStdObject* parent) : GDataSource(type, parent) {}

GDeviceIOSource::~GDeviceIOSource()
{
    CloseDeviceIO();
    delete mDeviceIO;
    mDeviceIO = nullptr;
}

int GDeviceIOSource::InitDevice(const GPortRef*)
{
    return 0;
}

void GDeviceIOSource::DeleteDevice()
{
    delete mDeviceIO;
    mDeviceIO = nullptr;
}

void GDeviceIOSource::OpenDevice(const GPortRef* portRef)
{
    if (!mDeviceIO)
        InitDevice(portRef);
    if (mDeviceIO)
        mDeviceIO->Open(portRef);
}

void GDeviceIOSource::CloseDeviceIO()
{
    if (mDeviceIO && mDeviceIO->IsOpen())
        mDeviceIO->Close();
}
