#include "products/pricechange.h"

#include "core/db/database.h"
#include "products/productrecord.h"
#include "products/writerules.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace products::pricechange {

namespace {

struct Box {
    QString column;
    const QString &text;
    QString caption;
    std::optional<Money> shown;
};

}  // namespace

Answer write(QSqlDatabase database, const QString &code, const QString &cost, const QString &price,
             const QString &cardPrice, const QString &thirdPrice, const Shown &shown)
{
    if (!mayChangeProducts())
        return {core::Result::refused(kNoProductPermission)};
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return {core::Result::done(), false};
    const Box boxes[] = {{QStringLiteral("gelis"), cost, QStringLiteral("Alış fiyatı"), shown.cost},
                         {QStringLiteral("satis"), price, QStringLiteral("Satış fiyatı"), shown.price},
                         {QStringLiteral("satis2"), cardPrice, QStringLiteral("POS fiyatı"), shown.cardPrice},
                         {QStringLiteral("satis3"), thirdPrice, QStringLiteral("3. fiyat"), std::nullopt}};
    QList<std::optional<Money>> typed;
    for (const Box &box : boxes) {
        if (box.text.trimmed().isEmpty()) {
            typed.append(std::nullopt);
            continue;
        }
        const std::optional<Money> amount = Money::parse(box.text);
        // What is typed is never rounded or passed over without a word.
        if (!amount)
            return {core::Result::refused(Money::refusal(box.text, notANumber(box.caption)))};
        typed.append(amount);
    }

    // The product read under the write's lock: what it holds now is what
    // the boxes are told apart from.
    db::Transaction transaction(database, db::Begin::ForWriting);
    const db::Dialect dialect = db::Dialect::of(database);
    QSqlQuery read(database);
    QString error;
    if (!db::exec(read,
                  dialect.firstByKey(QStringLiteral("SELECT no, gelis, satis, satis2, satis3 FROM urunler WHERE barkod = ?"),
                                     QStringLiteral("no"))
                      + dialect.forUpdate(),
                  {trimmed}, &error))
        return {core::Result::failed(error, kNotSaved)};
    if (!read.next())
        return {core::Result::done(), false};
    const qint64 no = read.value(0).toLongLong();
    QStringList assignments;
    QVariantList values;
    QStringList moved;
    for (int i = 0; i < 4; ++i) {
        const Box &box = boxes[i];
        const Money stored = Money::fromStored(read.value(i + 1).toDouble());
        if (box.shown && *box.shown != stored)
            moved << QStringLiteral("%1: ekranda %2, kayıtlı %3").arg(box.caption, box.shown->text(), stored.text());
        if (!typed[i] || (box.shown && *typed[i] == *box.shown))
            continue;
        assignments << box.column + QStringLiteral(" = ?");
        values << typed[i]->toDouble();
    }
    read.finish();
    Answer answer;
    if (!moved.isEmpty())
        answer.moved = QStringLiteral("Bu ürünün fiyatı ekran açıkken başka bir yerde değişmişti; değiştirdiğiniz "
                                      "fiyatlar yazıldı, ötekiler kayıtlı hâliyle kaldı:\n")
                       + moved.join(QLatin1Char('\n'));
    if (assignments.isEmpty())
        return answer;
    values << no;
    QSqlQuery update(database);
    if (!db::exec(update, QStringLiteral("UPDATE urunler SET ") + assignments.join(QStringLiteral(", "))
                              + QStringLiteral(" WHERE no = ?"),
                  values, &error)
        || !transaction.commit(&error))
        return {core::Result::failed(error, kNotSaved)};
    return answer;
}

}  // namespace products::pricechange
