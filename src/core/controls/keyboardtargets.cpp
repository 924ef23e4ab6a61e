#include "core/controls/keyboardtargets.h"

#include "core/database.h"

#include <QMap>
#include <QSqlQuery>

namespace klavye {

namespace {

const QMap<int, QString> &keyCaptions()
{
    static const QMap<int, QString> captions = {
        {0, QStringLiteral(".")},      {1, QStringLiteral("7")},         {2, QStringLiteral("4")},
        {3, QStringLiteral("8")},      {4, QStringLiteral("9")},         {5, QStringLiteral(",")},
        {6, QStringLiteral("*")},      {7, QStringLiteral("5")},         {8, QStringLiteral("1")},
        {9, QStringLiteral("KAPAT")},  {10, QStringLiteral("2")},        {11, QStringLiteral("0")},
        {12, QStringLiteral("6")},     {13, QStringLiteral("3")},        {14, QStringLiteral(",")},
        {18, QStringLiteral("SİL")},   {19, QStringLiteral("<-----")},   {39, QStringLiteral("ENTER")},
        {40, QStringLiteral("Ü")},     {41, QStringLiteral("İ")},        {42, QStringLiteral("Ş")},
        {43, QStringLiteral("Ğ")},     {44, QStringLiteral("BOŞLUK")},   {45, QStringLiteral("S")},
        {46, QStringLiteral("D")},     {47, QStringLiteral("F")},        {48, QStringLiteral("G")},
        {49, QStringLiteral("H")},     {50, QStringLiteral("J")},        {51, QStringLiteral("Z")},
        {52, QStringLiteral("X")},     {53, QStringLiteral("C")},        {54, QStringLiteral("V")},
        {55, QStringLiteral("B")},     {56, QStringLiteral("N")},        {57, QStringLiteral("M")},
        {58, QStringLiteral("Ö")},     {59, QStringLiteral("K")},        {60, QStringLiteral("L")},
        {61, QStringLiteral("Ç")},     {62, QStringLiteral(".")},        {63, QStringLiteral("A")},
        {64, QStringLiteral("P")},     {65, QStringLiteral("O")},        {66, QStringLiteral("I")},
        {67, QStringLiteral("U")},     {68, QStringLiteral("Y")},        {69, QStringLiteral("T")},
        {70, QStringLiteral("R")},     {71, QStringLiteral("E")},        {72, QStringLiteral("W")},
        {73, QStringLiteral("Q")},
    };
    return captions;
}

const QList<BoxTarget> &boxTargets()
{
    static const QList<BoxTarget> targets = {
        {QStringLiteral("1"), QStringLiteral("satis"), QStringLiteral("kategorigirtexti"), QStringLiteral("kategorigirtexti")},
        {QStringLiteral("5"), QStringLiteral("toptanciekle"), QStringLiteral("txtLName"), QStringLiteral("txtFName")},
        {QStringLiteral("6"), QStringLiteral("toptanciekle"), QStringLiteral("txtFName"), QStringLiteral("txtCourse")},
        {QStringLiteral("7"), QStringLiteral("toptanciekle"), QStringLiteral("txtCourse"), QStringLiteral("txtCourse")},
        {QStringLiteral("8"), QStringLiteral("toptanciekle"), QStringLiteral("fax"), QStringLiteral("fax")},
        {QStringLiteral("9"), QStringLiteral("toptanciekle"), QStringLiteral("adres"), QStringLiteral("mail")},
        {QStringLiteral("10"), QStringLiteral("toptanciekle"), QStringLiteral("mail"), QStringLiteral("site")},
        {QStringLiteral("11"), QStringLiteral("toptanciekle"), QStringLiteral("site"), QStringLiteral("ilkborcu")},
        {QStringLiteral("12"), QStringLiteral("toptanciekle"), QStringLiteral("ilkborcu"), QStringLiteral("ilkborcu")},
        {QStringLiteral("13"), QStringLiteral("musteriek"), QStringLiteral("txtLName"), QStringLiteral("txtFName")},
        {QStringLiteral("14"), QStringLiteral("musteriek"), QStringLiteral("txtFName"), QStringLiteral("txtCourse")},
        {QStringLiteral("15"), QStringLiteral("musteriek"), QStringLiteral("txtCourse"), QStringLiteral("txtCourse")},
        {QStringLiteral("16"), QStringLiteral("musteriek"), QStringLiteral("adres"), QStringLiteral("adres")},
        {QStringLiteral("17"), QStringLiteral("musteriek"), QStringLiteral("musterikart"), QStringLiteral("musterikart")},
        {QStringLiteral("18"), QStringLiteral("musteriek"), QStringLiteral("Text2"), QStringLiteral("Text2")},
        {QStringLiteral("19"), QStringLiteral("musteriek"), QStringLiteral("ilkborcu"), QStringLiteral("ilkborcu")},
        {QStringLiteral("20"), QStringLiteral("kasa2021"), QStringLiteral("aciklama"), QStringLiteral("aciklama")},
        {QStringLiteral("21"), QStringLiteral("kasa2021"), QStringLiteral("toplam"), QStringLiteral("toplam")},
        {InvoiceNumberCode, QStringLiteral("alisyeni"), QStringLiteral("faturano"), QStringLiteral("faturano")},
        {QStringLiteral("23"), QStringLiteral("alisyeni"), QStringLiteral("odenen"), QStringLiteral("odenen")},
        {QStringLiteral("55"), QStringLiteral("gider"), QStringLiteral("notum"), QString()},
        {QStringLiteral("56"), QStringLiteral("gider"), QStringLiteral("tutar"), QString()},
        {QStringLiteral("57"), QStringLiteral("gidergrub"), QStringLiteral("urunkodu"), QString()},
    };
    return targets;
}

}  // namespace

QList<int> KeyIndexes()
{
    return keyCaptions().keys();
}

QString KeyCaption(int index)
{
    return keyCaptions().value(index);
}

KeyResult PressKey(int index, const QString &typed)
{
    switch (index) {
    case KeyClose: return {KeyAction::Close, typed};
    case KeyEnter: return {KeyAction::Enter, typed};
    case KeyClear: return {KeyAction::Type, QString()};
    case KeyBackspace: return {KeyAction::Type, typed.chopped(typed.isEmpty() ? 0 : 1)};
    case KeySpace: return {KeyAction::Type, typed + QLatin1Char(' ')};
    default: return {KeyAction::Type, typed + KeyCaption(index)};
    }
}

bool InvoiceNumberUsed(const QSqlDatabase &database, const QString &number)
{
    QSqlQuery query(database);
    return db::exec(query, QStringLiteral("SELECT 1 FROM alislar WHERE faturano = ? LIMIT 1"),
                    {number.trimmed()})
           && query.next();
}

QList<BoxTarget> BoxTargetsOf(const QString &screen)
{
    QList<BoxTarget> found;
    for (const BoxTarget &target : boxTargets()) {
        if (target.screen == screen)
            found.append(target);
    }
    return found;
}

TargetRegistry &TargetRegistry::shared()
{
    static TargetRegistry registry;
    return registry;
}

void TargetRegistry::add(const QString &code, QObject *owner, Receiver receiver)
{
    m_entries.insert(code, Entry{owner, std::move(receiver)});
}

bool TargetRegistry::deliver(const QString &code, const QString &text) const
{
    const auto entry = m_entries.constFind(code);
    if (entry == m_entries.cend() || !entry->owner)
        return false;
    entry->receiver(text);
    return true;
}

}  // namespace klavye
