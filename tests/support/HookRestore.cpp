/*
 * Copies the registered hook registries as a test starts and puts the copies back as it ends. The
 * takers last for the whole run, the restore functions they return for one test.
 */
#include "support/HookRestore.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

std::vector<std::function<std::function<void()>()>>& Takers()
{
    // Built on first use, so a snapshot added during another file's static initialisation finds
    // the list ready.
    static std::vector<std::function<std::function<void()>()>> takers;
    return takers;
}

class HookRestorer : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        restores_.clear();
        for (const auto& take : Takers())
            restores_.push_back(take());
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        for (const auto& restore : restores_)
            restore();
        restores_.clear();
    }

private:
    std::vector<std::function<void()>> restores_;
};

} // namespace

void AddHookSnapshot(std::function<std::function<void()>()> take)
{
    Takers().push_back(std::move(take));
}

void InstallHookRestorer()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new HookRestorer);
}
