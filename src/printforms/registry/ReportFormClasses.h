#pragma once

// Makes the designs of the built report forms known to the layout editor by their class names.
void RegisterReportFormClasses();
