/*
 * Forces the progress list on for one run, writes into a list that is already open, and puts the
 * switch back at the end.
 */
#include "schema/DbReorgProgress.h"

#include "schema/Listmess.h"

#include <QWidget>

DbReorgProgress::DbReorgProgress(const QString& caption, const QString& firstLine, const QWidget* beside)
    : previousSwitch_(ShowMessList)
{
    ShowMessList = true;
    if (!F_Mess) {
        int left = 0;
        int top = 0;
        if (beside) {
            const QRect frame = beside->frameGeometry();
            left = frame.right() + 8;
            top = frame.top();
        }
        OpenMessList(caption, firstLine, left, top);
        // Ownership follows F_Mess, not the call: if no list came up, the destructor has nothing
        // to close.
        openedHere_ = F_Mess != nullptr;
    } else {
        AddMessLine(firstLine);
    }
}

DbReorgProgress::~DbReorgProgress()
{
    if (openedHere_)
        CloseMessList();
    ShowMessList = previousSwitch_;
}

void DbReorgProgress::line(const QString& text)
{
    AddMessLine(text);
}

void DbReorgProgress::counter(const QString& text)
{
    SetMessCounter(text);
}
