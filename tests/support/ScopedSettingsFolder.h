#pragma once

#include "platform/ui/window/FormPlacement.h"

#include <QString>

// Points the per-user settings folder (placement files, the login's last user) at a test's own
// folder and back afterwards.
class ScopedSettingsFolder
{
public:
    explicit ScopedSettingsFolder(const QString& folder)
        : saved_(FormPlacement::settingsFolder())
    {
        FormPlacement::setDefaultFolder(folder);
    }
    ~ScopedSettingsFolder() { FormPlacement::setDefaultFolder(saved_); }
    ScopedSettingsFolder(const ScopedSettingsFolder&) = delete;
    ScopedSettingsFolder& operator=(const ScopedSettingsFolder&) = delete;

private:
    QString saved_;
};
