#pragma once

// Sets a rule's running flag for the length of a scope and puts the previous value back on every
// way out, so that a rule's own field writes do not start it again.
class RuleFlagScope
{
public:
    explicit RuleFlagScope(bool& flag)
        : flag_(flag)
        , previous_(flag)
    {
        flag_ = true;
    }
    ~RuleFlagScope() { flag_ = previous_; }
    RuleFlagScope(const RuleFlagScope&) = delete;
    RuleFlagScope& operator=(const RuleFlagScope&) = delete;

private:
    bool& flag_;
    bool previous_;
};
