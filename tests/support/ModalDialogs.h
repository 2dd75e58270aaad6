// Helpers for tests that drive modal dialogs and message boxes: the user
// interface switched on for a scope, and an action run on the next modal
// window from inside its own event loop.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QTimer;
class QWidget;

class ScopedUserInterface
{
public:
    explicit ScopedUserInterface(bool enabled);
    ~ScopedUserInterface();
    ScopedUserInterface(const ScopedUserInterface&) = delete;
    ScopedUserInterface& operator=(const ScopedUserInterface&) = delete;

private:
    bool mPrevious;
};

// Turns the user interface on for the scope and answers every message box
// that shows with its first button, keeping the boxes' texts in order.
class ScopedMessageBoxLog
{
public:
    ScopedMessageBoxLog();
    ~ScopedMessageBoxLog();
    ScopedMessageBoxLog(const ScopedMessageBoxLog&) = delete;
    ScopedMessageBoxLog& operator=(const ScopedMessageBoxLog&) = delete;

    const std::vector<std::wstring>& Texts() const { return mTexts; }
    void Clear() { mTexts.clear(); }

private:
    ScopedUserInterface mUserInterface;
    QTimer* mTimer;
    std::vector<std::wstring> mTexts;
};

// Once a modal window shows, runs the action on it (on the main thread).
void WhenModalShows(std::function<void(QWidget*)> action);
// Runs the function on a worker thread while the main thread processes its
// events, until the function returns.
void RunOnWorkerWithEvents(const std::function<void()>& function);
// Sends a key press to the widget.
void PressKey(QWidget* widget, int key);
