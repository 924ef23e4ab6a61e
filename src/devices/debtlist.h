#pragma once

#include "platform/money.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The customer debt list: the rich-text template "musteri.rtf" filled with
// each customer's number, name, telephone and debt, and the total of the
// debts.
namespace devices::debtlist {

inline const QString kTemplate = QStringLiteral("musteri.rtf");

struct Customer {
    qint64 no = 0;
    QString ad;
    QString soyad;
    QString telefon;
    Money toplamborcu;
};

// Every customer, or only those in debt (toplamborcu above 0), by number.
std::optional<QList<Customer>> customers(const QSqlDatabase &database, bool allCustomers, QString *error);

// The template with one filled block per customer; every value is escaped.
QString fill(const QString &templateText, const QList<Customer> &customers);

}  // namespace devices::debtlist
