#include "accounts/purchasesave.h"
#include "core/db/connection.h"
#include "core/controls/keyboardtargets.h"
#include "core/controls/klavyeyeni.h"
#include "support/testsupport.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// A stand-in for a screen that takes the keyboard's text into its boxes.
std::unique_ptr<QWidget> makeScreen(const QString &name, const QStringList &boxes)
{
    auto screen = std::make_unique<QWidget>();
    screen->setObjectName(name);
    auto *layout = new QVBoxLayout(screen.get());
    for (const QString &box : boxes) {
        // Layout and boxes are children of the screen, so the returned pointer owns them all.
        auto *edit = new QLineEdit(screen.get());
        edit->setObjectName(box);
        layout->addWidget(edit);
    }
    return screen;
}

QLineEdit *box(QWidget *screen, const QString &name)
{
    // Gives null for an unknown name, and callers use the result directly, so the name must be one
    // passed to makeScreen().
    return screen->findChild<QLineEdit *>(name);
}

}  // namespace

class tst_klavyeyeni : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void enterDeliversIntoTheBoxAndMovesTheFocus();
    void codesNobodyTookDeliverNothing_data();
    void codesNobodyTookDeliverNothing();
    void closeKeyDiscardsTheText();
    void usedInvoiceNumberIsRefused();

private:
    void press(const QList<int> &keys);

    std::unique_ptr<QWidget> m_screen;
    std::unique_ptr<klavyeyeni> m_keyboard;
};

void tst_klavyeyeni::init()
{
    m_screen = makeScreen(QStringLiteral("musteriek"), {QStringLiteral("txtLName"), QStringLiteral("txtFName"),
                                                         QStringLiteral("txtCourse")});
    // A row holds a code, the box that takes the text and the box that gets the focus next. Code
    // 15 names txtCourse twice, so the focus has nowhere further to go.
    klavyeyeni::RegisterBoxes(m_screen.get(),
                              {{QStringLiteral("13"), QStringLiteral("txtLName"), QStringLiteral("txtFName")},
                               {QStringLiteral("14"), QStringLiteral("txtFName"), QStringLiteral("txtCourse")},
                               {QStringLiteral("15"), QStringLiteral("txtCourse"), QStringLiteral("txtCourse")}});
    m_screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
    m_keyboard = std::make_unique<klavyeyeni>(m_screen.get());
}

void tst_klavyeyeni::cleanup()
{
    // The keyboard was constructed with this screen, so it goes first and never outlives it.
    m_keyboard.reset();
    m_screen.reset();
}

// Takes key indexes as vkCommand1() counts them, not character codes. A failed QVERIFY returns
// from press() alone: the test is marked failed, but its next line still runs.
void tst_klavyeyeni::press(const QList<int> &keys)
{
    for (int key : keys) {
        QPushButton *button = m_keyboard->vkCommand1(key);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

void tst_klavyeyeni::enterDeliversIntoTheBoxAndMovesTheFocus()
{
    m_keyboard->nereye->setText(QStringLiteral("13"));
    m_keyboard->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_keyboard.get()));
    // The spy has to exist before Enter is pressed, or the Enter passed on to the next box could
    // go uncounted.
    QSignalSpy enterInNextBox(box(m_screen.get(), QStringLiteral("txtFName")), &QLineEdit::returnPressed);

    // Five keys give five characters: 63 is A, 60 is L, 41 is İ, then the space, and 54 is V.
    press({63, 60, 41, klavye::KeySpace, 54});
    QCOMPARE(m_keyboard->yazilan->text(), QStringLiteral("ALİ V"));
    press({klavye::KeyEnter});

    QCOMPARE(box(m_screen.get(), QStringLiteral("txtLName"))->text(), QStringLiteral("ALİ V"));
    QVERIFY(!m_keyboard->isVisible());
    QCOMPARE(m_keyboard->result(), int(QDialog::Accepted));
    QCOMPARE(m_keyboard->yazilan->text(), QString());
    // The queued Enter reaches the box that has the focus afterwards.
    QTRY_COMPARE(enterInNextBox.count(), 1);
    // QApplication::focusWidget() reports a widget of the active window only, so the screen must
    // be active again once the keyboard has gone.
    m_screen->activateWindow();
    QTRY_COMPARE(QApplication::focusWidget(), box(m_screen.get(), QStringLiteral("txtFName")));
}

void tst_klavyeyeni::codesNobodyTookDeliverNothing_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("no such code") << QStringLiteral("3");
    // Codes are matched as text: 013 does not count as the registered 13.
    QTest::newRow("leading zero") << QStringLiteral("013");
    QTest::newRow("screen not built yet") << QStringLiteral("5");
}

void tst_klavyeyeni::codesNobodyTookDeliverNothing()
{
    QFETCH(QString, code);
    m_keyboard->nereye->setText(code);
    m_keyboard->show();
    press({63, klavye::KeyEnter});
    QVERIFY(!m_keyboard->isVisible());
    // The boxes are direct children of the screen, so line edits nested deeper, as in a child
    // dialog, stay out of the loop.
    for (QLineEdit *edit : m_screen->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly))
        QCOMPARE(edit->text(), QString());
}

void tst_klavyeyeni::closeKeyDiscardsTheText()
{
    // Code 14 is registered, so Enter would have filled txtFName; the empty box is therefore due
    // to the close key.
    m_keyboard->nereye->setText(QStringLiteral("14"));
    m_keyboard->show();
    press({63, 55, klavye::KeyClose});
    QVERIFY(!m_keyboard->isVisible());
    QCOMPARE(m_keyboard->result(), int(QDialog::Rejected));
    QCOMPARE(box(m_screen.get(), QStringLiteral("txtFName"))->text(), QString());
}

void tst_klavyeyeni::usedInvoiceNumberIsRefused()
{
    testsupport::TempProgramFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.error()));
    connection::OpenDatabase();
    QVERIFY2(connection::IsOpen(), qPrintable(connection::LastOpenError()));
    {
        // The query lives in its own block so that it lets go of the connection long before
        // CloseDatabase().
        QSqlQuery query(connection::Db());
        QVERIFY(query.prepare(QStringLiteral("INSERT INTO alislar (toptancikodu, faturano) VALUES (?, ?)")));
        query.addBindValue(QStringLiteral("7"));
        // The apostrophe would end a quoted SQL literal early, so the number is bound here and
        // tried again through the check.
        query.addBindValue(QStringLiteral("F'100"));
        QVERIFY(query.exec());
    }
    // The purchase screen registers its invoice-number box with the check.
    const QString invoiceCode = QStringLiteral("22");
    const auto purchase = makeScreen(QStringLiteral("alisyeni"), {QStringLiteral("faturano"), QStringLiteral("odenen")});
    klavyeyeni::RegisterBoxes(purchase.get(),
                              {{invoiceCode, QStringLiteral("faturano"), QStringLiteral("faturano"),
                                [](const QString &text) {
                                    // Supplier 7 is the one in the inserted row, so the invoice
                                    // number alone decides between refusal and delivery.
                                    return accounts::purchases::invoiceNumberRefusal(connection::Db(), QStringLiteral("7"), text);
                                }},
                               {QStringLiteral("23"), QStringLiteral("odenen"), QStringLiteral("odenen")}});
    QLineEdit *invoice = box(purchase.get(), QStringLiteral("faturano"));

    QString shownMessage;
    // Must be called before the click: the modal message runs its own event loop inside that
    // click, and only a timer queued earlier can close it. Without a message box the timer does
    // nothing and shownMessage stays empty.
    const auto answerTheMessage = [&] {
        QTimer::singleShot(0, this, [&] {
            if (auto *message = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                shownMessage = message->text();
                message->accept();
            }
        });
    };

    m_keyboard->nereye->setText(invoiceCode);
    m_keyboard->show();
    // The blanks around the number do not get it past the check; it is still refused as F'100.
    m_keyboard->yazilan->setText(QStringLiteral(" F'100 "));
    answerTheMessage();
    press({klavye::KeyEnter});
    QCOMPARE(shownMessage, accounts::purchases::kInvoiceNumberUsed);
    QCOMPARE(invoice->text(), QString());
    QVERIFY(!m_keyboard->isVisible());

    // This keyboard is opened on m_screen, yet its text reaches a box of the purchase screen: the
    // code picks the target, not the screen the keyboard was given.
    klavyeyeni fresh(m_screen.get());
    fresh.nereye->setText(invoiceCode);
    fresh.show();
    fresh.yazilan->setText(QStringLiteral("F'101"));
    QTest::mouseClick(fresh.vkCommand1(klavye::KeyEnter), Qt::LeftButton);
    QCOMPARE(invoice->text(), QStringLiteral("F'101"));
    connection::CloseDatabase();
}

QTEST_MAIN(tst_klavyeyeni)
#include "tst_klavyeyeni.moc"
