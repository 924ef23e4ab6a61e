#pragma once

#include "books/moneybooks.h"
#include "core/result.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// Cash put into or taken out of the till, and the till hand-over: rows of
// the cash journal only; no money book changes.
namespace cash::till {

enum class CashMove { Add, TakeOut };  // "KASA EKLE", "KASA ÇIKAR"

struct CashEntry {
    CashMove move = CashMove::Add;
    QString amountText;
    QString note;
    QString user;
    QDateTime at;
};

// Refused with "Nakit miktarınıi giriniz", or Money::refusal of "Nakit
// miktarını RAKAM GİRİNİZ" for an amount that does not read (a minus
// included); done with "Kasaya  eklendi" / "Kasadan çıkartıldı".
core::Result addCash(QSqlDatabase &database, const CashEntry &entry);

enum class HandOverMode { TakeOver, HandOver };  // nereye "1", any other

struct HandOverEntry {
    HandOverMode mode = HandOverMode::HandOver;
    QString leftText;   // ilkborcu: the cash left in (or found in) the drawer; empty is 0
    QString rightText;  // Text1: the amount handed to the manager; a declaration unless empty
    QString user;
    QDateTime at;
};

// Checks both amounts before writing anything ("Nakit miktarını RAKAM
// GİRİNİZ"), then the declaration and the hand-over rows in one transaction;
// done with "KASA TESLİMİ EDİLDİ" / "KASA TESLİMİ ALINDI".
core::Result handOver(QSqlDatabase &database, const HandOverEntry &entry);

}  // namespace cash::till
