/*
 * Composes what a customer-facing pole display shows and sends it over a serial port after a short
 * delay. The pole functions turn names and amounts into two lines and then into bytes of fixed
 * width. PoleDisplay keeps the latest lines and restarts a single-shot timer for each writer; when
 * it fires, output() opens the port if needed and writes either those lines or the sale's total.
 */
#include "devices/poledisplay.h"

#include "core/metinmodul.h"
#include "core/settingskeys.h"
#include "core/settingsstore.h"
#include "devices/devicetext.h"
#include "platform/codepage1254.h"
#include "platform/turkishtext.h"

namespace devices::pole {

namespace {

const QString kTotal = QStringLiteral("TOPLAM : ");
const QString kPickedTotal = QStringLiteral("TOPLAM  : ");
const QString kChange = QStringLiteral("PARA USTU: ");
const QString kPriceCheck = QStringLiteral("FiYAT GOR ");
const QString kStars = QStringLiteral(" **** ");
const QString kEditClosed = QStringLiteral("     ");
constexpr char kEscape = 0x1B;

// A price as a plain number: "12,5", "12".
QString priceText(Money price)
{
    return price.text(QStringLiteral("0.##"));
}

QByteArray fixedWidth(const QString &text, int width)
{
    // Cutting and then padding gives exactly the width asked for, so the second line always begins
    // at the display's 21st position.
    return cp1254::encode(deviceText(text).left(width).leftJustified(width, QLatin1Char(' ')));
}

}  // namespace

QString displayName(const QString &productName)
{
    return metinmodul::FoldTurkishLetters(productName).toUpper();
}

Lines greeting(const QString &businessName, const QString &ownerName)
{
    return {businessName, ownerName};
}

Lines thanks(const QString &businessName)
{
    return {businessName, kThanks};
}

Lines lineAdded(const QString &productName, Money price, const QString &quantityText, Money total)
{
    const QString name = displayName(productName);
    // The quantity is compared as text. A single item leaves it out and gives the name 14
    // characters; otherwise the name gets 9 to make room: 9 + a blank + "12,5" + "X3" is 16 of the
    // 20.
    if (quantityText == QLatin1String("1"))
        return {trtext::cutToLength(name, 14) + QLatin1Char(' ') + priceText(price), totalLine(total)};
    return {trtext::cutToLength(name, 9) + QLatin1Char(' ') + priceText(price) + QLatin1Char('X') + quantityText,
            totalLine(total)};
}

Lines pickedProduct(const QString &productName, Money price, Money total)
{
    // 12 characters of name and a blank leave 7 for the price.
    return {displayName(productName).left(12) + QLatin1Char(' ') + priceText(price), kPickedTotal + total.text()};
}

QString totalLine(Money total)
{
    return kTotal + total.text();
}

Lines lineEditClosed(Money total)
{
    // The blanks are padded to the full width and so wipe the product from the first line.
    return {kEditClosed, totalLine(total)};
}

Lines priceCheck(const QString &productName, Money price)
{
    // The label takes 10 characters, so textBytes() leaves the first 10 of the name.
    return {kPriceCheck + productName, kStars + price.text() + kStars};
}

Lines change(Money total, Money change)
{
    return {totalLine(total), kChange + change.text()};
}

QByteArray textBytes(const Lines &lines)
{
    return fixedWidth(lines.first, kLineLength) + fixedWidth(lines.second, kLineLength);
}

QString numericAmount(Money total)
{
    // The first decimal comma among positions 2 to 5 becomes a point, so a
    // total from 1000 on keeps its Turkish form.
    QString amount = total.text();
    // "12,50" has its comma at position 3 and becomes "12.50"; in "1.234,50" it is at position 6,
    // past the loop, and the text stays as it is.
    for (int position = 2; position <= 5; ++position) {
        if (amount.size() >= position && amount.at(position - 1) == QLatin1Char(','))
            amount = amount.left(position - 1) + QLatin1Char('.') + amount.mid(position, 2);
    }
    return amount;
}

QByteArray numericBytes(Money total, bool escapeCommands)
{
    // The command form varies in length and is ended by the CR. The plain form has no end mark and
    // relies on its width: "12.50" is sent with four blanks after it.
    if (escapeCommands)
        return QByteArray(1, kEscape) + "QA" + cp1254::encode(numericAmount(total)) + '\r';
    return fixedWidth(numericAmount(total), kNumericWidth);
}

}  // namespace devices::pole

namespace devices {

namespace {

const QString kTextDisplay = QStringLiteral("H");
const QString kEscapeCommandSet = QStringLiteral("2");

}  // namespace

PoleDisplay::PoleDisplay(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &PoleDisplay::output);
}

bool PoleDisplay::isConfigured()
{
    return settings::position(settings::key::PoleDisplayPort) > 0;
}

void PoleDisplay::show(const pole::Lines &lines, int delayMs)
{
    if (!isConfigured())
        return;
    // Stored at once, before anything is written, so showSecondLine() builds on the last lines
    // handed in even if they never reached the display.
    m_lines = lines;
    // Starting a running timer restarts it: a writer with 200 ms, followed 50 ms later by one with
    // 100 ms, gives a single output at 150 ms.
    m_timer.start(delayMs);
}

void PoleDisplay::showSecondLine(const QString &second, int delayMs)
{
    show({m_lines.first, second}, delayMs);
}

bool PoleDisplay::ensureOpen()
{
    // Port and speed settings are read only when the port has to be opened, so a change has no
    // effect on an open one.
    if (m_port.isOpen())
        return true;
    const QString speed = settings::value(settings::key::PoleDisplaySpeed);
    // The setting holds just the speed: "9600" is parsed as "9600N,8,1". Text that cannot be
    // parsed falls back to the default SerialSettings.
    const SerialSettings line = parseSerialSettings(speed + QStringLiteral("N,8,1")).value_or(SerialSettings{});
    if (m_port.open(serialDevicePath(settings::value(settings::key::PoleDisplayPort)), line)) {
        m_failureShown = false;
        return true;
    }
    // Each output retries the port, so the flag keeps a display that is switched off from raising
    // a message every time; a successful open rearms it.
    if (!m_failureShown) {
        m_failureShown = true;
        emit failed(QStringLiteral("Müşteri ekranı açılamadı: ") + m_port.errorText()
                    + QStringLiteral(" Bir sonraki yazışta yeniden denenecek."));
    }
    return false;
}

void PoleDisplay::output()
{
    // Checked again because the setting may have changed while the timer ran.
    if (!isConfigured() || !ensureOpen())
        return;
    if (settings::value(settings::key::PoleDisplayTextMode) == kTextDisplay) {
        m_port.write(pole::textBytes(m_lines));
        return;
    }
    // Fetched now and not in show(), so the numeric display gets the total as it stands at the
    // output. Without a source it is a default Money.
    const Money total = m_total ? m_total() : Money();
    m_port.write(pole::numericBytes(total, settings::value(settings::key::PoleDisplayProtocol) == kEscapeCommandSet));
}

}  // namespace devices
