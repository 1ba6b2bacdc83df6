#pragma once

#include <QListWidget>
#include <QString>

// A folder browser in one list: ".." and the subfolders of the current folder; a double click or
// Enter opens the entry. directoryChanged reports every change the user makes.
class DirectoryList : public QListWidget
{
    Q_OBJECT
public:
    explicit DirectoryList(QWidget* parent = nullptr);

    // The current folder, absolute, without a trailing "/".
    QString directory() const { return directory_; }
    // False (and no change) when the folder does not exist.
    bool setDirectory(const QString& path);

signals:
    void directoryChanged(const QString& directory);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openItem(QListWidgetItem* item);
    void fill();

    QString directory_;
};
