#pragma once

#include "masterdata/MasterDataWindow.h"

#include <QPointer>

class DbEdit;
class QLabel;

// "Lieferanten-Sortiment": the article range of one supplier (TabLiefArt filtered on the
// supplier): which of the firm's articles it delivers, under which number, at which price.
class TF_Liefart : public MasterDataWindow
{
    Q_OBJECT
public:
    TF_Liefart(int lieferantId, int lieferantNr, QWidget* parent = nullptr);

    int lieferantId() const { return lieferantId_; }
    int lieferantNr() const { return lieferantNr_; }

    QLabel* lbRecPos; // record number and count
    QLabel* lbSortArtik; // hidden: the article picker's sort field
    DbEdit* DBEditArtNo;
    DbEdit* DBEditLiefArtNo;

    // "Sortiment [Lieferant <number>]".
    QString rangeCaption() const;
    void ShowRecordPosition();
    // The article picker on the line's article number; a new number fills the line from the
    // article.
    void SelectArticle();
    // Copies description, price, VAT, packing and weight of the article with that number.
    void FillFromArticle(const QString& artNo);

protected:
    void openAuxTables() override;
    void printList(bool preview, const QString& layoutFile) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildDetails(QWidget* page);
    void gridKey(int& key, Qt::KeyboardModifiers modifiers);

    int lieferantId_;
    int lieferantNr_;
};

// The open range window while ShowLiefartForm runs; null otherwise.
extern QPointer<TF_Liefart> F_Liefart;
// Shows the range of the supplier (its K_ID and K_Nr) modally; afterwards the supplier-article
// table is closed, also after an error.
void ShowLiefartForm(int lieferantId, int lieferantNr);
