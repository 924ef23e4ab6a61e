#pragma once

#include "devices/smsgateway.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// "SMS GÖNDER": one text message to the number typed and the numbers in the
// list, sent through the provider's gateway without holding up the program.
// What the provider answered is shown; the list is kept until a send
// succeeds. One instance; "KAPAT" unloads it.
class smstekligonder : public QWidget {
    Q_OBJECT
public:
    explicit smstekligonder(QWidget *parent = nullptr);

    // The account card: one customer's number, the message emptied.
    static smstekligonder &openForNumber(const QString &number);
    // The customer list: every customer's number in the list.
    static smstekligonder &openForAll(const QStringList &numbers);
    // A text composed elsewhere (the day-end report) in the message box; the
    // user adds the number.
    static smstekligonder &openWithText(const QString &text);

    // "SMS GÖNDER".
    void send();

    devices::sms::Gateway *gateway() const { return m_gateway; }

    QLineEdit *const numara;
    QListWidget *const numaralar;
    QPlainTextEdit *const mesaj;
    QLineEdit *const firmaadi;  // the sender title, for information
    QLabel *const durum;        // sending, or what the provider answered
    QPushButton *const smsgonder;
    QPushButton *const kapat;

private:
    static smstekligonder &showInFront();
    void finishSend(devices::sms::Gateway::Outcome outcome, const QString &replyText);
    void tell(const QString &text);

    devices::sms::Gateway *m_gateway;
    QString m_dealerPhone;
};
