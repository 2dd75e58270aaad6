// Helpers for tests that drive modal dialogs and message boxes: the user
// interface switched on for a scope, and an action run on the next modal
// window from inside its own event loop.
#pragma once

#include <functional>
#include <memory>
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

// While it lives, the user interface is on and every standard message box is
// answered as soon as it shows: the n-th question (a box with Yes) with
// answers[n], Yes once the list has run out; a box without Yes with its
// first button (OK). The texts of the boxes are kept in order.
class ScopedMessageBoxAnswers
{
public:
    explicit ScopedMessageBoxAnswers(std::vector<bool> answers = {});
    ~ScopedMessageBoxAnswers();
    ScopedMessageBoxAnswers(const ScopedMessageBoxAnswers&) = delete;
    ScopedMessageBoxAnswers& operator=(const ScopedMessageBoxAnswers&) = delete;

    const std::vector<std::wstring>& Texts() const { return mTexts; }
    // How many questions were asked.
    std::size_t Questions() const { return mQuestions; }

private:
    ScopedUserInterface mInterface{true};
    std::vector<bool> mAnswers;
    std::vector<std::wstring> mTexts;
    std::size_t mQuestions = 0;
    std::unique_ptr<QTimer> mTimer;
};

// Once a modal window shows, runs the action on it (on the main thread).
void WhenModalShows(std::function<void(QWidget*)> action);
// Runs the function on a worker thread while the main thread processes its
// events, until the function returns.
void RunOnWorkerWithEvents(const std::function<void()>& function);
// Sends a key press to the widget.
void PressKey(QWidget* widget, int key);
