#pragma once

#include <QColor>
#include <QtGlobal>

// Colours as the print-form layouts store them: a Windows colour value with red in the lowest
// byte, then green, then blue. System colours have the top bit set (negative values); they are
// kept as they are so that a layout read and written again comes out unchanged.
using TColor = qint32;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clWindowText = qint32(0xFF000008);
inline constexpr TColor clWindow = qint32(0xFF000005);
inline constexpr TColor clBtnFace = qint32(0xFF00000F);

// The colour to paint with; system colours take their usual Windows values, clNone is
// transparent.
QColor ColorToQColor(TColor color);
// The Windows value of an opaque colour (alpha is dropped).
TColor QColorToColor(const QColor& color);
