#pragma once

// Sets a rule's running flag for the length of a scope and puts the previous value back on every
// way out, so that a rule's own field writes do not start it again.
class RuleFlagScope
{
public:
    explicit RuleFlagScope(bool& flag)
        : RuleFlagScope(flag, flag)
    {
    }
    ~RuleFlagScope() { flag_ = onExit_; }
    RuleFlagScope(const RuleFlagScope&) = delete;
    RuleFlagScope& operator=(const RuleFlagScope&) = delete;

protected:
    RuleFlagScope(bool& flag, bool onExit)
        : flag_(flag)
        , onExit_(onExit)
    {
        flag_ = true;
    }

private:
    bool& flag_;
    bool onExit_;
};

// The same for a handler that clears its flag on every way out, whatever it was before.
class RuleRunning : public RuleFlagScope
{
public:
    explicit RuleRunning(bool& flag)
        : RuleFlagScope(flag, false)
    {
    }
};

// Counts a running piece of work for the length of a scope; works of the same kind may nest.
class RuleDepthScope
{
public:
    explicit RuleDepthScope(int& depth)
        : depth_(depth)
    {
        ++depth_;
    }
    ~RuleDepthScope() { --depth_; }
    RuleDepthScope(const RuleDepthScope&) = delete;
    RuleDepthScope& operator=(const RuleDepthScope&) = delete;

private:
    int& depth_;
};
