#pragma once

#include <QString>

// The files the program ships (settings such as crypt.ini, sounds, manual pages, templates) live
// in its resources folder and are copied into the program folder on first start, so that every
// workstation of a shared folder uses the same ones.

// The shipped resources folder: VERIMO_RESOURCES, else "resources" beside the program, else the
// one of the source tree the program was built from.
QString ShippedResourcesFolder();
// Copies every shipped file the program folder lacks (existing files are kept), lets the group write
// the copies as their owner does (ShareWithGroup) and points the scrambler at the program folder's
// crypt.ini. False when a file could not be copied.
bool InstallShippedResources(const QString& programFolder);
