#pragma once

// Makes ReadRtf and WriteRtf the conversion of the formatted-text controls (RichTextCodec).
// Called when the program wires its subsystems, and by the tests that need formatted text.
void InstallRtfCodec();
