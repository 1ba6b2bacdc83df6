// The script that answers modal windows in the window tests.
#include "support/ModalScript.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// A dialog the script accepted returns to its caller, and the caller's work after it ends (even
// with events processed meanwhile, as a slow load does), before the window below gets the next step.
TEST(ModalScriptTest, NextStepWaitsUntilTheProgramWaitsForInputAgain)
{
    QDialog below;
    below.setObjectName(QStringLiteral("Below"));
    auto* load = new QPushButton(QStringLiteral("Laden"), &below);
    QString loaded;
    QObject::connect(load, &QPushButton::clicked, &below, [&] {
        QDialog choice(&below);
        choice.setObjectName(QStringLiteral("Choice"));
        if (choice.exec() != QDialog::Accepted)
            return;
        QElapsedTimer work;
        work.start();
        while (work.elapsed() < 50)
            QCoreApplication::processEvents();
        loaded = QStringLiteral("geladen");
    });
    QStringList seen;
    const auto accept = [](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); };
    ModalScript script{[&](QWidget* modal) {
                           seen << modal->objectName();
                           QMetaObject::invokeMethod(load, "click", Qt::QueuedConnection);
                       },
        [&](QWidget* modal) {
            seen << modal->objectName();
            accept(modal);
        },
        [&](QWidget* modal) {
            seen << modal->objectName() + QLatin1Char(' ') + loaded;
            accept(modal);
        }};
    below.exec();
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(seen, QStringList({"Below", "Choice", "Below geladen"}));
}
