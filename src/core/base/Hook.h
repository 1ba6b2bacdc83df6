/*
 * Wraps a std::function together with a name; a call forwards its arguments to the function, and
 * the name ends up in the error text when there is none.
 */
#pragma once

#include <QString>

#include <functional>
#include <stdexcept>
#include <utility>

// A call into a higher subsystem, assigned by the program at start-up. Calling an unassigned hook
// throws: it never pretends to succeed.
class UnassignedHookError : public std::logic_error
{
public:
    explicit UnassignedHookError(const char* name)
        : std::logic_error(std::string("Funktion nicht verfügbar: ") + name)
    {
    }
};

// Left undefined, so a Sig that is not a function type does not compile when used.
template <typename Sig> class Hook;

template <typename R, typename... Args> class Hook<R(Args...)>
{
public:
    explicit Hook(const char* name)
        : name_(name)
    {
    }
    // An empty function is accepted and leaves the hook unset.
    Hook& operator=(std::function<R(Args...)> fn)
    {
        fn_ = std::move(fn);
        return *this;
    }
    R operator()(Args... args) const
    {
        if (!fn_)
            throw UnassignedHookError(name_);
        return fn_(std::forward<Args>(args)...);
    }
    bool isSet() const { return static_cast<bool>(fn_); }
    const char* name() const { return name_; }
    void reset() { fn_ = nullptr; }

private:
    // Only the pointer is kept, so the text must outlive the hook; VERIMO_HOOK passes a string
    // literal.
    const char* name_;
    std::function<R(Args...)> fn_;
};

#define VERIMO_HOOK(sig, name)                                                                               \
    Hook<sig> name                                                                                           \
    {                                                                                                        \
#name                                                                                                \
    }
