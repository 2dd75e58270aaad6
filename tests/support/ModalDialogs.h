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
// as soon as it shows, keeping the boxes' texts in order: the n-th question
// (a box with Yes) with answers[n], Yes once the list has run out; any other
// box with its first button.
class ScopedMessageBoxLog
{
public:
    explicit ScopedMessageBoxLog(std::vector<bool> answers = {});
    ~ScopedMessageBoxLog();
    ScopedMessageBoxLog(const ScopedMessageBoxLog&) = delete;
    ScopedMessageBoxLog& operator=(const ScopedMessageBoxLog&) = delete;

    const std::vector<std::wstring>& Texts() const { return mTexts; }
    void Clear() { mTexts.clear(); }
    // How many questions were asked.
    std::size_t Questions() const { return mQuestions; }

private:
    ScopedUserInterface mUserInterface;
    QTimer* mTimer;
    std::vector<std::wstring> mTexts;
    std::vector<bool> mAnswers;
    std::size_t mQuestions = 0;
};

// Once a modal window shows, runs the action on it (on the main thread).
void WhenModalShows(std::function<void(QWidget*)> action);
// Runs the function on a worker thread while the main thread processes its
// events, until the function returns.
void RunOnWorkerWithEvents(const std::function<void()>& function);
// Sends a key press to the widget.
void PressKey(QWidget* widget, int key);
