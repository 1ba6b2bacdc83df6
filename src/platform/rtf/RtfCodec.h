#pragma once

// Makes ReadRtf and WriteRtf the conversion of the formatted-text controls (RichTextCodec).
void InstallRtfCodec();
