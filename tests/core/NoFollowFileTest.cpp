/*
 * Checks how a path is resolved through symbolic links and how a file is opened when links are not
 * to be followed. RealFilePath gives the place a path really leads to, and OpenWithoutLinks then
 * opens that path. Between the two calls a link may take the place of the file or of a folder, and
 * the open has to fail in both cases without touching the target.
 */
#include "core/base/NoFollowFile.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace
{

void Write(const QString& path, const QByteArray& bytes)
{
    // A failed ASSERT leaves this helper but not the calling test.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray Read(const QString& path)
{
    QFile f(path);
    // The marker text keeps a file that cannot be opened apart from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

} // namespace

TEST(NoFollowFile, RealPathResolvesEveryLinkDanglingOnesToo)
{
    TempDir tmp;
    // The temporary folder may itself be reached through a link, so its canonical path is used;
    // otherwise the expected paths would not match.
    const QString root = QDir(tmp.path()).canonicalPath();
    QDir().mkpath(root + "/ordner/innen");
    QDir().mkpath(root + "/draussen");
    Write(root + "/draussen/da.txt", "x");
    // QFile::link takes the target first and the link's name second. This target does not exist,
    // so the link dangles.
    QFile::link(root + "/draussen/neu.txt", root + "/ordner/haengt.txt");
    QFile::link(root + "/draussen/da.txt", root + "/ordner/zeigt.txt");
    QFile::link(root + "/draussen", root + "/ordner/weg");
    // A relative target counts from the folder of the link, here giving a chain over haengt.txt to
    // the missing neu.txt.
    QFile::link("haengt.txt", root + "/ordner/kette.txt");
    QFile::link("../draussen/neu2.txt", root + "/ordner/relativ.txt");
    // Two links pointing at each other never reach a file; the expected result is an empty path.
    QFile::link(root + "/ordner/kreis2", root + "/ordner/kreis1");
    QFile::link(root + "/ordner/kreis1", root + "/ordner/kreis2");

    const struct {
        const char* path;
        const char* real; // empty: no real path
    } cases[] = {
        {"/ordner/innen/x.txt", "/ordner/innen/x.txt"},
        {"/ordner/haengt.txt", "/draussen/neu.txt"},
        {"/ordner/zeigt.txt", "/draussen/da.txt"},
        {"/ordner/weg/y.txt", "/draussen/y.txt"},
        {"/ordner/kette.txt", "/draussen/neu.txt"},
        {"/ordner/relativ.txt", "/draussen/neu2.txt"},
        {"/ordner/innen/../haengt.txt", "/draussen/neu.txt"},
        {"/fehlt/ordner/z.txt", "/fehlt/ordner/z.txt"},
        {"/ordner/kreis1", ""},
    };
    for (const auto& c : cases) {
        const QString expected = *c.real ? root + c.real : QString();
        EXPECT_EQ(RealFilePath(root + c.path), expected) << c.path;
    }
}

TEST(NoFollowFile, OpensWithoutFollowingALinkPutInPlaceAfterTheDecision)
{
    TempDir tmp;
    const QString root = QDir(tmp.path()).canonicalPath();
    QDir().mkpath(root + "/ordner/sub");
    QDir().mkpath(root + "/draussen");
    const QString target = root + "/ordner/sub/aus.txt";
    ASSERT_EQ(RealFilePath(target), target);

    QFile file;
    ASSERT_TRUE(OpenWithoutLinks(file, target, QIODevice::WriteOnly));
    file.write("neu");
    file.close();
    EXPECT_EQ(Read(target), "neu");
    QFile back;
    ASSERT_TRUE(OpenWithoutLinks(back, target, QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), "neu");

    // The file swapped for a link to a file outside, dangling or not: nothing opens, nothing changes.
    Write(root + "/draussen/fremd.txt", "fremd");
    for (const QString& outside : {root + "/draussen/fremd.txt", root + "/draussen/neu.txt"}) {
        // QFile::link does not replace an existing name, so the file, or the link of the previous
        // round, has to go first. Removing a link leaves its target alone.
        QFile::remove(target);
        ASSERT_TRUE(QFile::link(outside, target));
        QFile w;
        EXPECT_FALSE(OpenWithoutLinks(w, target, QIODevice::WriteOnly)) << outside.toStdString();
        QFile r;
        EXPECT_FALSE(OpenWithoutLinks(r, target, QIODevice::ReadOnly)) << outside.toStdString();
    }
    EXPECT_EQ(Read(root + "/draussen/fremd.txt"), "fremd");
    // Opening for writing through the dangling link would have created this file.
    EXPECT_FALSE(QFile::exists(root + "/draussen/neu.txt"));

    // A folder on the way swapped for a link to a folder outside.
    QDir(root + "/ordner/sub").removeRecursively();
    ASSERT_TRUE(QFile::link(root + "/draussen", root + "/ordner/sub"));
    QFile w;
    // The last name is no link this time, so looking at it alone would not be enough; the folders
    // on the way count too.
    EXPECT_FALSE(OpenWithoutLinks(w, target, QIODevice::WriteOnly));
    EXPECT_FALSE(QFile::exists(root + "/draussen/aus.txt"));
}
