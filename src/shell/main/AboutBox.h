#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

// A session registered at the database engine, as the about box lists it.
struct DatabaseUserEntry {
    QString userName;
    int sessionNumber = 0;
};

// Where the about box takes the network folder and the logged-in users from; the program sets
// them at start-up. Unset sources leave the line and the list empty.
struct AboutBoxSources {
    std::function<QString()> netdirPath;
    std::function<QList<DatabaseUserEntry>()> databaseUsers;
};
void SetAboutBoxSources(AboutBoxSources sources);

class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QLabel* lbVersion;
    QLabel* lbDbVersion;
    QLabel* PhysMem;
    QLabel* FreeRes;
    QListWidget* ListBox1;
    QLabel* Label5;
    QPushButton* OKButton;

    // One line of the user list: a blank, the name in 22 characters, the session in 7.
    static QString userLine(const DatabaseUserEntry& user);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
};

// The about box while it is open, else nullptr.
extern TAboutBox* AboutBox;

// Shows the about box modally and frees it afterwards.
void ShowAboutBox();
