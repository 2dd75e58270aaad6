#include "GMainWindow.h"

#include "GDataBrowser.h"

GMainWindow::GMainWindow(GStdObject* parent) : GStdObject(7, parent)
{
    mFrame = OSGetApplicationFrame();
    mDataBrowser = new GDataBrowser(this);
}

GMainWindow::~GMainWindow()
{
    delete mDataBrowser;
}

int GMainWindow::Message(int message, void* data)
{
    switch (message)
    {
    case 117:
    case 118:
    case 120:
    case 121:
    case 172:
    case 174:
    case 581:
        return mDataBrowser ? mDataBrowser->Message(message, data) : 0;
    default:
        break;
    }
    if (const int answer = MessageToAllChildren(message, data, false); answer != 0)
        return answer;
    if (mDataBrowser)
        if (const int answer = mDataBrowser->Message(message, data); answer != 0)
            return answer;
    return GStdObject::Message(message, data);
}
