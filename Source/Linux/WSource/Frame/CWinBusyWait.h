// The window's thread waiting for work another thread does: the windows go
// on painting and take no input while the heartbeat keeps quiet, as under a
// modal dialog. Past a moment a small modal window says what is waited for,
// with a busy bar and Cancel; a cancelled wait goes on until the work ends,
// which cancelling hastens.
#pragma once

#include <QString>

#include <functional>

class QProgressDialog;

class CWinBusyWait
{
public:
    // How long the wait goes without its window.
    static constexpr int kWindowDelayMs = 400;

    // Waits until finished answers true; cancel is called once when the user
    // cancels. Without user interface no window shows. True when cancelled.
    static bool Run(const QString& text, const std::function<bool()>& finished,
                    const std::function<void()>& cancel);

    // The window of the wait under way; null before it shows and after.
    static QProgressDialog* GetWindow();
};
