#pragma once

#include <QFileDialog>
#include <QString>

#include <functional>

// A file dialog for saving whose overwrite question covers the name the file is written under:
// where the program gives the typed name a suffix of its own, the name is made final before the
// dialog asks, so an existing file of that name is never replaced unasked.
class SaveFileDialog : public QFileDialog
{
    Q_OBJECT
public:
    // finalName turns the chosen path into the path written.
    SaveFileDialog(QWidget* parent, const QString& caption, const QString& directory, const QString& filter,
        std::function<QString(const QString&)> finalName);

    // The path with the suffix (".pdf") added unless it already ends in it, in any case.
    static QString WithSuffix(const QString& path, const QString& suffix);

protected:
    void accept() override;

private:
    std::function<QString(const QString&)> finalName_;
};
