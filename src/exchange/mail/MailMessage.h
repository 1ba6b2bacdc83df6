#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

struct MailAttachment {
    QString fileName; // without folder
    QString mimeType;
    QByteArray data;
};

// One message as it is written: the header names the sender and one visible recipient; the blind
// copies never appear in it, they only go into the envelope.
struct MailMessage {
    QString fromName;
    QString fromAddress;
    QString toName; // empty: the bare address
    QString toAddress;
    QString subject;
    QString body;
    QList<MailAttachment> attachments;
};

// The message in MIME form with CR LF line ends: the text as UTF-8 in quoted-printable, each
// attachment in base64; texts outside plain ASCII in the header as encoded words.
QByteArray ComposeMailMessage(
    const MailMessage& message, const QDateTime& date = QDateTime::currentDateTime());

// The files of an attachment line: each path is followed by ","; text after the last "," is none.
// A piece that names no file but names one together with the pieces after it (a file name with
// a comma) is taken with them.
QStringList MailAttachmentPaths(const QString& attachmentLine);

// Reads the files into the message. False with the path that could not be read.
bool AttachMailFiles(MailMessage& message, const QStringList& paths, QString& failedPath);

// A text file's content: UTF-8 when it is valid UTF-8, else Windows-1252.
QString DecodeMailTextFile(const QByteArray& bytes);
