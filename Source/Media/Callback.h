// Callbacks handed from one object to another: a busy flag that is set while
// the callback runs, and an invocation. ClassCallback binds an object and one
// of its member functions without arguments.
#pragma once

class Callback
{
public:
    Callback() = default;
    virtual ~Callback() = default;
    Callback(const Callback&) = delete;
    Callback& operator=(const Callback&) = delete;

    virtual void operator()() = 0;

    bool IsBusy() const { return m_busy; }

protected:
    bool m_busy = false;
};

template <class T> class ClassCallback : public Callback
{
public:
    using Method = void (T::*)();

    ClassCallback(T* target, Method method) : m_target(target), m_method(method) {}

    void operator()() override
    {
        m_busy = true;
        (m_target->*m_method)();
        m_busy = false;
    }

private:
    T* m_target;
    Method m_method;
};
