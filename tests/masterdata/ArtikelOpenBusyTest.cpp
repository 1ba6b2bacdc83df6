// The article window while another workstation keeps the client's database file longer than the
// program waits (the second workstation is this test binary again): a refused read or write reaches
// the worker as the one busy box, never as a failure of its own or not at all.
#include "ArtikelWindowFixture.h"
#include "support/AsAnAction.h"
#include "support/FileWriterPeer.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>

namespace
{

QString StoredYear()
{
    Table t(QStringLiteral("TuloDB"), QStringLiteral("Artikel.DB"));
    t.open();
    return t.fieldByName(QStringLiteral("A_AktJahr"))->asString();
}

const QString BusyText = QStringLiteral(
    "Die Datenbank wird gerade von einem anderen Benutzer geändert. Bitte versuchen Sie es erneut.");

} // namespace

TEST(ArtikelOpenBusyPeer, Serve)
{
    if (!FileWriterPeer::isPeer())
        GTEST_SKIP() << "runs only as the second workstation of the busy opening test";
    ServeFileWriter();
}

TEST_F(ArtikelWindowTest, OpenedWhileAnotherWorkstationKeepsTheFileShowsTheBusyBoxOnce)
{
    addArtikel(1, 0, QStringLiteral("A-1"), QStringLiteral("Schraube"));
    // Made at the program's start, before the other workstation came.
    CreateArtikelForm();
    const QString file = QDir(MandantDataPath).filePath(QStringLiteral("Tables.sqlite"));
    FileWriterPeer peer(QStringLiteral("ArtikelOpenBusyPeer.Serve"));
    ASSERT_EQ(peer.answer(), "READY");
    ASSERT_EQ(peer.ask(QStringLiteral("lock ") + file), "OK");
    AsAnAction([] { ShowArtikelForm(0, 0); });
    EXPECT_EQ(boxes->texts(), QStringList{BusyText});
    EXPECT_FALSE(F_Artikel->isVisible()) << "opened on a stock it could not read";

    ASSERT_EQ(peer.ask(QStringLiteral("commit ") + file), "OK");
    boxes->clear();
    AsAnAction([&] { window(); });
    EXPECT_TRUE(F_Artikel->isVisible());
    EXPECT_EQ(current("A_ArtNo"), QStringLiteral("A-1"));
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
}

// The year of the turnover chart is stored in the article's row; refused, it is told, not dropped.
TEST_F(ArtikelWindowTest, YearTypedWhileAnotherWorkstationKeepsTheFileShowsTheBusyBox)
{
    addArtikel(1, 0, QStringLiteral("A-1"), QStringLiteral("Schraube"));
    TF_Artikel& w = window();
    // Active, with the year's field focused, before the other workstation comes.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.EditAktJahr->setFocus();
    w.EditAktJahr->selectAll();
    const QString before = StoredYear();
    boxes->clear();
    const QString file = QDir(MandantDataPath).filePath(QStringLiteral("Tables.sqlite"));
    FileWriterPeer peer(QStringLiteral("ArtikelOpenBusyPeer.Serve"));
    ASSERT_EQ(peer.answer(), "READY");
    ASSERT_EQ(peer.ask(QStringLiteral("lock ") + file), "OK");
    AsAnAction([&] { QTest::keyClick(w.EditAktJahr, Qt::Key_1); });
    EXPECT_EQ(boxes->texts(), QStringList{BusyText});
    EXPECT_EQ(artikel()->state(), dsBrowse);

    ASSERT_EQ(peer.ask(QStringLiteral("commit ") + file), "OK");
    EXPECT_EQ(StoredYear(), before);
}
