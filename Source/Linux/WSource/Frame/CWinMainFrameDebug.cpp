// The main frame's Debug menu: the fatal error report on demand, the
// diagnostic log switch, diagnostic requests to the application brain, the
// forced graph size and the screen-reader texts of the page and the sensors.
// None of them delivers queued messages or ends edits first: they look at
// the program as it stands.
#include "CWinMainFrame.h"

#include "CWinChildView.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"

#include <QListWidget>

#include <cmath>
#include <cstdint>

namespace
{
// The debug commands that send the application brain one message.
const std::pair<int, int> kBrainMessages[] = {
    {6020, Msg::kPasteAnyCells},    {5895, Msg::kSaveAsStationery}, {3447, Msg::kClearAutoCreated},
    {5533, Msg::kShowTarvikErrors}, {3650, Msg::kDebugTrace},       {3648, Msg::kRunTerminal},
};

constexpr int kAssert = 3646;
constexpr int kToggleLog = 6019;
constexpr int kClearAutoCreated = 3447;
constexpr int kForceGraphSize = 4344;
constexpr int kScreenReaderTexts = 3647;

void TraceEntries(const QListWidget& list, bool markSelected)
{
    for (int i = 0; i < list.count(); ++i)
    {
        const QListWidgetItem* item = list.item(i);
        std::wstring line = item->text().toStdWString();
        if (markSelected && item->isSelected())
            line += L" *";
        GUtils::Trace(line, __FILE__, "CWinMainFrame::OnDebugJAWS", __LINE__);
    }
}

// The heading: the text of the key with its placeholder replaced by the stamp.
QString Heading(const wchar_t* key, const wchar_t* placeholderKey, const std::wstring& stamp)
{
    return QString::fromStdWString(GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(key),
                                                          GTextUtils::GetStringByKey(placeholderKey), stamp));
}

std::wstring SensorLine(ZIVASensor& sensor)
{
    std::wstring line = sensor.GetPrependedName(true, false) + L"|";
    auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(sensor.GetPrimaryColumnID()));
    if (column && std::isfinite(column->GetLatestValue()))
        line += column->GetLiveReadoutText() + L" " + column->GetUnits() + L"|" + column->GetName();
    return line;
}
} // namespace

bool CWinMainFrame::OnDebugCommand(int commandID)
{
    switch (commandID)
    {
    case kAssert:
        OnDebugAssert();
        return true;
    case kToggleLog:
        if (GApplicationBrain* brain = GetAppBrain())
            brain->ToggleLogFile();
        return true;
    case kForceGraphSize:
        OnForceGraphSize();
        return true;
    case kScreenReaderTexts:
        OnDebugJAWS();
        return true;
    default:
        break;
    }
    for (const auto& [id, message] : kBrainMessages)
        if (id == commandID)
        {
            if (commandID == kClearAutoCreated)
                GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_CLEARING_AUTOCREATED_FLAG"));
            GMessenger::SendMessage(message, nullptr);
            return true;
        }
    return false;
}

void CWinMainFrame::OnDebugAssert()
{
    GUtils::Assert(false, __FILE__, "CWinMainFrame::OnDebugAssert", __LINE__);
}

void CWinMainFrame::OnForceGraphSize()
{
    // The keys work from the frame's creation, before the first paint makes
    // the brain and its first page: then there is nothing to size.
    GApplicationBrain* brain = GetAppBrain();
    if (GPage* page = brain ? brain->GetCurrentPage() : nullptr)
        page->OnForceGraphSize();
}

void CWinMainFrame::OnDebugJAWS()
{
    // The lists are made with the first page's first paint; a key pressed
    // before that finds nothing to fill.
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    QListWidget* objects = CWinChildView::sPageObjectsList.data();
    QListWidget* sensors = CWinChildView::sSensorsList.data();
    if (!page || !GetActiveView() || !objects || !sensors)
        return;

    objects->clear();
    std::vector<std::wstring> texts;
    std::vector<bool> selected;
    page->GetJAWSStrings(&texts, &selected);
    for (const std::wstring& text : texts)
        objects->addItem(QString::fromStdWString(text));
    for (std::size_t i = 0; i < texts.size() && i < selected.size(); ++i)
        if (selected[i])
            objects->item(static_cast<int>(i))->setSelected(true);
    const std::wstring stamp = std::to_wstring(static_cast<std::int32_t>(GTimeUtils::GetMilliseconds()));
    objects->insertItem(0, Heading(L"ZUZI_JAWS_PAGE_OBJECTS", L"ZUZI_JAWS_PAGE_OBJECTS_SUB", stamp));
    TraceEntries(*objects, true);

    sensors->clear();
    if (ZIVABrain* controller = brain->GetDUDBrainPtr())
    {
        std::vector<ZIVASensor*> all;
        controller->GetSensorPtrVector(all, std::wstring(), 0);
        for (ZIVASensor* sensor : all)
            if (sensor)
                sensors->addItem(QString::fromStdWString(SensorLine(*sensor)));
    }
    sensors->insertItem(0, Heading(L"ZUZI_JAWS_SENSORS", L"ZUZI_JAWS_SENSORS_SUB", stamp));
    TraceEntries(*sensors, false);
}
