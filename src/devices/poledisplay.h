#pragma once

#include "devices/serialport.h"
#include "platform/money.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// The pole display facing the customer, on a serial port: either a
// character display of two lines of 20 characters, or a numeric display
// that shows the sale's grand total.
namespace devices::pole {

inline constexpr int kLineLength = 20;
inline constexpr int kNumericWidth = 9;
inline constexpr int kDelayMs = 100;          // most writers
inline constexpr int kLineChangeDelayMs = 200; // a line added or removed on the sales screen

inline const QString kThanks = QStringLiteral("TESEKKUR EDERIZ");

// The two lines of the character display.
struct Lines {
    QString first;
    QString second;
    bool operator==(const Lines &) const = default;
};

// A product name as the display shows it: Turkish letters folded to ASCII,
// upper case.
QString displayName(const QString &productName);

// What the writers put on the display.
Lines greeting(const QString &businessName, const QString &ownerName);
Lines thanks(const QString &businessName);
// A line added to the sale with its quantity text.
Lines lineAdded(const QString &productName, Money price, const QString &quantityText, Money total);
// A product added from the product picker.
Lines pickedProduct(const QString &productName, Money price, Money total);
// The second line after a line was removed (the first stays).
QString totalLine(Money total);
Lines lineEditClosed(Money total);
Lines priceCheck(const QString &productName, Money price);
Lines change(Money total, Money change);

// The 40 bytes of the character display: each line cut or padded to 20.
QByteArray textBytes(const Lines &lines);
// The grand total as the numeric display takes it: below 1000 with a
// decimal point ("12.50"), from 1000 on in its Turkish form ("1.234,50").
QString numericAmount(Money total);
// ESC "QA" amount CR with the escape command set, else the amount cut or
// padded to 9 characters.
QByteArray numericBytes(Money total, bool escapeCommands);

}  // namespace devices::pole

namespace devices {

// The driver of the pole display. Writers hand it what is to appear; it
// writes once, after the writer's delay, so the last writer before the
// output wins. The port is opened at the first output; a port that did not
// open is tried again at the next output. Writers are skipped while no
// display port is set.
class PoleDisplay : public QObject {
    Q_OBJECT
public:
    explicit PoleDisplay(QObject *parent = nullptr);

    // The sale's grand total, which the numeric display always shows.
    void setTotalSource(std::function<Money()> source) { m_total = std::move(source); }

    // A display port is set (not "KAPALI").
    static bool isConfigured();

    void show(const pole::Lines &lines, int delayMs);
    // Only the second line changes.
    void showSecondLine(const QString &second, int delayMs);

    bool isOpen() const { return m_port.isOpen(); }

signals:
    // The port could not be opened (once until it opens again).
    void failed(const QString &message);

private:
    void output();
    bool ensureOpen();

    SerialLink m_port;
    QTimer m_timer;
    pole::Lines m_lines;
    std::function<Money()> m_total;
    bool m_failureShown = false;
};

}  // namespace devices
