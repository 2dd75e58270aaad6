// The bridge between the portable dialog logic and the window layer.
#include "GDialogs.h"

#include "GUtils.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

void GDialogs::OSOpenURL(const std::wstring& address)
{
    if (const auto standIn = GetStandIn(&OSOpenURL))
        return (*standIn)(address);
    const QString text = QString::fromStdWString(address);
    // A path names a local file; anything else must be a complete address.
    const QUrl url = QFileInfo(text).isAbsolute() ? QUrl::fromLocalFile(text) : QUrl(text, QUrl::StrictMode);
    if (!url.isValid() || !QDesktopServices::openUrl(url))
        GUtils::Trace(L"Could not open " + address, __FILE__, "GDialogs::OSOpenURL", __LINE__);
}
