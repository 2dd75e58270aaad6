#include "GHelp.h"

#include "CWinHelpViewer.h"
#include "CWinTarn.h"
#include "GDialogs.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <QFileInfo>
#include <QString>
#include <QUrl>

#include <string>

namespace
{
// The error the desktop's opener would give for a page that is not there.
constexpr int kFileNotFound = 2;

// The program's own help viewer shows the topic's page; false when it
// cannot (no such page, or no user interface).
bool ShowInHelpViewer(const std::wstring& topicAddress)
{
    return CWinHelpViewer::ShowPage(topicAddress);
}

// Opens the page with the desktop's default program, always as a file
// address, so no part of the path is ever read as a command. The error
// number when the page cannot be opened, else 0.
int OpenHelpPage(const std::wstring& path)
{
    const QString file = QString::fromStdWString(path);
    if (!QFileInfo(file).isFile())
        return kFileNotFound;
    GDialogs::OSOpenURL(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded).toStdWString());
    return 0;
}
} // namespace

void GHelp::OSDisplayHTMLHelpPage(int topic)
{
    if (!GUtils::Assert(topic >= 0 && topic < kTopicCount, __FILE__, "GHelp::OSDisplayHTMLHelpPage", __LINE__,
                        L"Help topic " + std::to_wstring(topic) + L" is not in the table"))
        return;
    const std::wstring page = GetTopicPageName(topic);

    CWinTarn* app = CWinTarn::GetApp();
    if (!GUtils::Assert(app != nullptr, __FILE__, "GHelp::OSDisplayHTMLHelpPage", __LINE__))
        return;
    const std::wstring baseFolder = GUtils::OSGetExecutableFolder() + app->GetLanguageISO() + L"/";

    const std::wstring helpFile = GTextUtils::GetStringByKey(L"ZUZI_HELP_FILE_NAME_JQ");
    const std::wstring topicAddress = baseFolder + helpFile + L"/" + page;
    if (GUtils::IsLogging())
        GUtils::WriteToLog(topicAddress, __FILE__, "GHelp::OSDisplayHTMLHelpPage", __LINE__);
    if (ShowInHelpViewer(topicAddress))
        return;

    const std::wstring pagePath =
        baseFolder + GTextUtils::GetStringByKey(L"ZUZI_HELP_FOLDER_NAME") + L"/" + page;
    if (const int error = OpenHelpPage(pagePath); error != 0)
    {
        GUtils::Trace(L"Error " + std::to_wstring(error) + L" on Shell Execute with file " + page + L"\n",
                      __FILE__, "GHelp::OSDisplayHTMLHelpPage", __LINE__);
        GUtils::MessageBoxW(page + GTextUtils::GetStringByKey(L"ZUZI_NOT_FOUND"));
    }
}
