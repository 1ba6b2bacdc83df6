#pragma once

#include "platform/report/ReportDesign.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <array>

// The layout file of a print-form variant (".QFD"): what it says about a report, as plain data.
// Lines in code page 1252, ended by CR LF; geometry in editor pixels, 3.8 to the millimetre.

bool IsBandClass(ComponentClass cls);

// One band or element with every setting a layout file can hold, as the report design has it.
struct LayoutControl {
    QString name;
    ComponentClass cls = ComponentClass::Memo; // memos, shapes: written, never read back
    QString parent; // the report for a band, the band for an element; empty: none (not printed)
    bool enabled = true;
    int height = 0;
    int width = 0;
    int left = 0;
    int top = 0;
    TColor color = clWhite;
    QString caption; // labels
    QString mask; // data texts
    ReportAlignment alignment = ReportAlignment::taLeftJustify;
    ReportFont font;
    ReportFrame frame;
    bool transparent = false;
    bool center = false; // images
    bool stretch = false; // images
};

// Printer and paper bins of the options line. The printer is an index into the installed
// printers, -1 for the application's current printer.
struct LayoutOptions {
    int printerIndex = -1;
    int firstBin = 0;
    int nextBin = 0;

    bool operator==(const LayoutOptions&) const = default;
};

enum LayoutMargin { MarginLeft, MarginTop, MarginRight, MarginBottom };

struct FormLayoutDocument {
    QString reportName; // the holder written for bands
    LayoutOptions options;
    std::array<double, 4> marginsMm{}; // LayoutMargin order
    QString title;
    QVector<LayoutControl> controls; // in the order the report owns them

    LayoutControl* findControl(const QString& name); // without regard to case
};

// Millimetres to editor pixels, rounded with halves to the even number, and back.
int MmToLayoutPixels(double mm);
double LayoutPixelsToMm(int pixels);

// The file as the writer makes it.
QByteArray WriteFormLayout(const FormLayoutDocument& layout);

// Applies a file's content to the document as the loader does: options reset and then read,
// margins and the blocks of the controls the document has (by name, any case) override what
// they name; everything else is passed over. The title line is not read.
void ReadFormLayout(FormLayoutDocument& layout, const QByteArray& content);

// The title of a file's first "FRMTITLE:" line (any case), case and blanks kept; "" without one.
QString FormLayoutTitle(const QByteArray& content);
