#include "CWinSmartStaticPath.h"

#include "CPainterDC.h"
#include "WUtils.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <vector>

namespace
{
const std::wstring kEllipsis = L"...";

int TextWidth(CDC* dc, const std::wstring& text)
{
    const PlatformRect measured = WUtils::DrawTextW(dc, text, PlatformRect{0, 0, 1000000, 1000000},
                                                    WUtils::DT_CALCRECT | WUtils::DT_SINGLELINE, false);
    return measured.right - measured.left;
}

bool IsSeparator(wchar_t c)
{
    return c == L'/' || c == L'\\';
}
} // namespace

CWinSmartStaticPath::CWinSmartStaticPath(QWidget* parent) : QLabel(parent)
{
    // The mouse reaches the control, so it can show its tip.
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
}

std::wstring CWinSmartStaticPath::CompactPath(CDC* dc, const std::wstring& path, int width)
{
    if (path.empty() || TextWidth(dc, path) <= width)
        return path;
    // The separators' places; the name follows the last.
    std::vector<std::size_t> separators;
    for (std::size_t i = 0; i < path.size(); ++i)
        if (IsSeparator(path[i]))
            separators.push_back(i);
    const std::size_t nameStart = separators.empty() ? 0 : separators.back() + 1;
    const std::wstring name = path.substr(nameStart);
    if (separators.size() >= 2)
    {
        // As many leading folders as fit, the rest of the folders given way.
        const wchar_t separator = path[separators.back()];
        for (std::size_t k = separators.size() - 1; k-- > 0;)
        {
            const std::wstring candidate =
                path.substr(0, separators[k] + 1) + kEllipsis + separator + name;
            if (TextWidth(dc, candidate) <= width)
                return candidate;
        }
    }
    // Not even the name fits beside the ellipsis: as much of it as does.
    const std::wstring lead = separators.empty() ? std::wstring() : kEllipsis + path[separators.back()];
    for (std::size_t keep = name.size(); keep-- > 0;)
    {
        const std::wstring candidate = lead + name.substr(0, keep) + kEllipsis;
        if (TextWidth(dc, candidate) <= width)
            return candidate;
    }
    return kEllipsis;
}

void CWinSmartStaticPath::DrawItem(CDC* dc, const PlatformRect& item)
{
    const std::wstring shortened = CompactPath(dc, text().toStdWString(), item.right - item.left);
    WUtils::FillSolidRect(dc, item, dc->GetBkColor());
    WUtils::DrawTextW(dc, shortened, item, WUtils::DT_WORDBREAK | WUtils::DT_VCENTER, false);
}

bool CWinSmartStaticPath::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip)
    {
        // The whole control is one tool showing the whole path.
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), text(), this, rect());
        return true;
    }
    return QLabel::event(event);
}

void CWinSmartStaticPath::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    CPainterDC dc(&painter);
    WUtils::PrepareControlDC(this, &dc);
    DrawItem(&dc, PlatformRect{0, 0, width(), height()});
}
