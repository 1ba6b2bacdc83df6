#pragma once

// The menu handler of the open receivables and the data module's calls into their window.
void RegisterOpostenMenuActions();
