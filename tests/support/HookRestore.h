#pragma once

#include <functional>

// Hook registries a test program names are copied before each test and put back after it, so a
// test that stops at a failed assertion never leaves a hook that points at its dead locals.
void AddHookSnapshot(std::function<std::function<void()>()> take);
void InstallHookRestorer();

template <class Registry> void RestoreAfterEachTestOne(Registry& registry)
{
    AddHookSnapshot([&registry] {
        Registry saved = registry;
        return std::function<void()>([&registry, saved] { registry = saved; });
    });
}

template <class... Registry> bool RestoreAfterEachTest(Registry&... registries)
{
    (RestoreAfterEachTestOne(registries), ...);
    return true;
}
