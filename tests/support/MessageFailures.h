#pragma once

// Makes a message box without a scripted answer a failure of the running test (installed by main).
void InstallTestFailureHandler();
