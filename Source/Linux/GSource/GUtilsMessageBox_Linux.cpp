// Message boxes: the four standard boxes and the box with buttons of the
// caller's wording, as Qt dialogs of the main thread.
#include "GUtils.h"

#include "CWinCustomMessageDlg.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "StStopDUDActivity.h"

#include <QMessageBox>

#include <algorithm>
#include <optional>

namespace
{
enum class BoxKind
{
    OK,
    YesNo,
    OKCancel,
    YesNoCancel
};

QMessageBox::StandardButtons ButtonsOf(BoxKind kind)
{
    switch (kind)
    {
    case BoxKind::OK:
        return QMessageBox::Ok;
    case BoxKind::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case BoxKind::OKCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case BoxKind::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// The answer as the callers read it: 0 for Yes or OK, 1 for No, 2 for Cancel
// (and for a Yes/No/Cancel box closed any other way).
int AnswerOf(BoxKind kind, int button)
{
    switch (button)
    {
    case QMessageBox::Yes:
    case QMessageBox::Ok:
        return 0;
    case QMessageBox::No:
        return 1;
    case QMessageBox::Cancel:
        return 2;
    default:
        return kind == BoxKind::YesNoCancel ? 2 : 1;
    }
}

// A box raised on the main thread pauses the live readouts while it is open.
// One that a worker hands over does not: stopping the readouts waits for
// their workers, and the worker that raised the box waits for its answer.
int StandardBoxOnMainThread(CWinTarn* app, const std::wstring& text, BoxKind kind, bool pauseLiveReadouts)
{
    std::optional<StStopDUDActivity> stopLiveReadouts;
    if (pauseLiveReadouts)
        stopLiveReadouts.emplace();
    int answer = 0;
    if (app->IsUIEnabled())
    {
        app->PushInAMessageBox();
        QMessageBox box(QMessageBox::NoIcon, QString::fromStdWString(GApplicationBrain::GetApplicationName()),
                        QString::fromStdWString(text), ButtonsOf(kind));
        box.setIcon(kind == BoxKind::OK ? QMessageBox::Information : QMessageBox::Question);
        box.setTextFormat(Qt::PlainText);
        answer = AnswerOf(kind, box.exec());
        app->PopInAMessageBox();
    }
    return answer;
}

// The answer that changes nothing: No, or Cancel where there is one.
int SafeAnswerOf(BoxKind kind)
{
    switch (kind)
    {
    case BoxKind::OK:
        return 0;
    case BoxKind::YesNo:
        return 1;
    case BoxKind::OKCancel:
    case BoxKind::YesNoCancel:
        return 2;
    }
    return 1;
}

// Shows the box and returns the answer; without user interface the answer is
// Yes or OK at once. A question raised on another thread that cannot be
// handed to the main thread is answered with the choice that changes
// nothing: nobody saw it, so nothing may proceed on it.
int StandardBox(const std::wstring& text, BoxKind kind, const char* method)
{
    CWinTarn* app = CWinTarn::GetApp();
    if (!GUtils::Assert(app != nullptr, __FILE__, method, __LINE__))
        return 0;
    if (CWinTarn::IsMainThread())
        return StandardBoxOnMainThread(app, text, kind, true);
    if (!app->IsUIEnabled())
        return 0;
    int answer = 0;
    if (!CWinTarn::RunOnMainThread([&] { answer = StandardBoxOnMainThread(app, text, kind, false); },
                                   CWinTarn::GetHandOffTimeout()))
    {
        answer = SafeAnswerOf(kind);
        GUtils::Trace(L"No box could be shown, answered " +
                          std::wstring(answer == 0   ? L"OK"
                                       : answer == 1 ? L"No"
                                                     : L"Cancel") +
                          L" for: " + text,
                      __FILE__, method, __LINE__);
    }
    return answer;
}
} // namespace

void GUtils::MessageBoxW(const std::wstring& text)
{
    StandardBox(text, BoxKind::OK, "GUtils::MessageBoxW");
}

bool GUtils::YesNo(const std::wstring& text)
{
    return StandardBox(text, BoxKind::YesNo, "GUtils::YesNo") == 0;
}

bool GUtils::OKCancel(const std::wstring& text)
{
    return StandardBox(text, BoxKind::OKCancel, "GUtils::OKCancel") == 0;
}

int GUtils::YesNoCancel(const std::wstring& text)
{
    return StandardBox(text, BoxKind::YesNoCancel, "GUtils::YesNoCancel");
}

int GUtils::CustomButtonsMessageBox(const std::wstring& title, const std::wstring& message,
                                    const std::vector<std::wstring>& buttons, int closedAnswer)
{
    // Without user interface the dialog closes itself with its second button.
    int answer = 1;
    auto run = [&]
    {
        CWinCustomMessageDlg dialog;
        dialog.SetTitle(title);
        dialog.SetMessage(message);
        dialog.SetButtonTexts(buttons);
        answer = dialog.DoModal();
        if (closedAnswer >= 0 && dialog.WasClosedWithoutChoice())
            answer = closedAnswer;
    };
    CWinTarn* app = CWinTarn::GetApp();
    if (app == nullptr)
        return answer;
    if (CWinTarn::IsMainThread())
        run();
    else if (app->IsUIEnabled() && !CWinTarn::RunOnMainThread(run, CWinTarn::GetHandOffTimeout()))
    {
        // Unseen, the box is left as with Escape: the last button's answer
        // (the framework's Cancel when there is none).
        answer = 2;
        for (int i = std::min<int>(static_cast<int>(buttons.size()), 3) - 1; i >= 0; --i)
            if (!buttons[static_cast<size_t>(i)].empty())
            {
                answer = i;
                break;
            }
        if (closedAnswer >= 0)
            answer = closedAnswer;
        GUtils::Trace(L"No box could be shown, answered as closed for: " + message, __FILE__,
                      "GUtils::CustomButtonsMessageBox", __LINE__);
    }
    return answer;
}
