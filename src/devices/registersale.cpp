#include "devices/registersale.h"

#include "devices/scalefields.h"
#include "devices/scalenumbers.h"
#include "platform/turkishtext.h"

namespace devices::cashregister {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// The payment marker of the file name and the trailer's letter; empty
// where the model writes no trailer for the tab.
QString marker(Model model, Tab tab)
{
    if (tab == Tab::Card)
        return QStringLiteral("K");
    const Tab onAccount = model == Model::Perkon ? Tab::Return : Tab::Account;
    return tab == onAccount ? QStringLiteral("i") : QStringLiteral("N");
}

bool hasTrailer(Model model, Tab tab)
{
    if (tab == Tab::Cash || tab == Tab::Card)
        return true;
    return model == Model::Perkon ? tab == Tab::Return : tab == Tab::Account;
}

// HUGİNT300's department: the last of KDV1 .. KDV8 whose text is the
// line's rate, else 1.
int department(const QString &vatRate, const QStringList &vatRates)
{
    int found = 1;
    for (int k = 1; k <= 8 && k <= vatRates.size(); ++k) {
        if (vatRates.at(k - 1) == vatRate)
            found = k;
    }
    return found;
}

}  // namespace

QString fileName(Model model, Tab tab, const QDateTime &now, int todaysReceiptCount)
{
    return now.toString(QStringLiteral("ddMMyyyyHHmmss")) + QLatin1Char('-') + marker(model, tab) + QLatin1Char('-')
           + QString::number(todaysReceiptCount) + QStringLiteral(".ftr");
}

QString fileText(Model model, const Sale &sale, const QStringList &vatRates)
{
    QString text;
    for (const Line &line : sale.lines) {
        if (line.unitPrice.isZero())
            continue;
        // "#" parts the fields: a name may not add one.
        const QString name = scalefields::cleaned(line.name.left(16), u"#");
        const QString last = model == Model::Perkon ? scalefields::plainNumber(scalenumbers::leadingNumber(line.vatRate))
                                                    : QString::number(department(line.vatRate, vatRates));
        text += name + QLatin1Char('#') + line.unitPrice.plainText() + QLatin1Char('#') + line.quantity.text()
                + QLatin1Char('#') + last + kLineEnd;
    }
    if (hasTrailer(model, sale.tab)) {
        const QString total = model == Model::Perkon
                                  ? sale.total.text(QStringLiteral("0.##"))
                                  : sale.total.plainText();
        text += marker(model, sale.tab) + total;
    }
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    // Only blanks are trimmed: the line end of the last line stays.
    qsizetype first = 0;
    while (first < text.size() && text.at(first) == QLatin1Char(' '))
        ++first;
    qsizetype end = text.size();
    while (end > first && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(first, end - first) + kLineEnd;
}

}  // namespace devices::cashregister
