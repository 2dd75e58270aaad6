/*
 * Gives a data source its default behaviour and routes five messages to its virtual operations, so
 * an override is reached by message as well as by direct call. By default configuring and stopping
 * succeed, while generating and parsing answer false. A source that overrides nothing therefore
 * passes the configuration step of UserGenerateData and then fails at generating.
 */
#include "GDataSource.h"

#include "GMessageIds.h"
#include "GTimeUtils.h"

GDataSource::GDataSource(int type, GStdObject* parent)
    : GStdObject(type, parent), mCreationTime(GTimeUtils::GetSecondsSince1970())
{
}

GDataSource::~GDataSource() = default;

bool GDataSource::IsCollectingSource()
{
    return false;
}

bool GDataSource::IsDeviceIOSource()
{
    return false;
}

bool GDataSource::GenerateData(void*)
{
    return false;
}

bool GDataSource::StopGeneratingData()
{
    return true;
}

bool GDataSource::Configure(void*)
{
    return true;
}

bool GDataSource::UserConfigure(void*)
{
    return true;
}

bool GDataSource::UserGenerateData(void* data)
{
    // What the user configured is kept by the source: generating takes no data.
    if (!UserConfigure(data))
        return false;
    return GenerateData(nullptr);
}

bool GDataSource::ParseInput(void*)
{
    return false;
}

int GDataSource::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kGenerateData:
        return GenerateData(data) ? 0 : -1;
    case Msg::kUserGenerateData:
        return UserGenerateData(data) ? 0 : -1;
    case Msg::kStopGeneratingData:
        // The result is dropped, so a sender can't learn from the answer whether stopping
        // succeeded.
        StopGeneratingData();
        return 0;
    case Msg::kConfigureSource:
        return Configure(data) ? 0 : -1;
    case Msg::kUserConfigureSource:
        return UserConfigure(data) ? 0 : -1;
    default:
        return GStdObject::Message(message, data);
    }
}
