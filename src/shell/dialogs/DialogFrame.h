#pragma once

#include <QAnyStringView>
#include <QString>

class QDialog;
class QVBoxLayout;

// Names the dialog, gives it its title and makes it modal; returns its main layout, top to bottom.
QVBoxLayout* SetUpDialog(QDialog* dialog, QAnyStringView name, const QString& title);
