/*
 * Holds the key captions, works out what a pressed key does to the typed text, and keeps the table
 * that leads from a target code to the function receiving its text. PressKey keeps no state: it
 * takes the text so far and returns the new text with an action for the caller to carry out.
 * refusal and deliver both look the code up through living, so a code whose owner is gone counts
 * as unregistered.
 */
#include "core/controls/keyboardtargets.h"

#include <QMap>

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

}  // namespace

QList<int> KeyIndexes()
{
    return keyCaptions().keys();
}

QString KeyCaption(int index)
{
    // An unknown index gives an empty caption, so PressKey leaves the text unchanged for it.
    return keyCaptions().value(index);
}

KeyResult PressKey(int index, const QString &typed)
{
    // The keys with a function come before the default, which would type their captions: index 9
    // would add "KAPAT" to the text. An ordinary key appends, so index 8 after "4" gives "41".
    switch (index) {
    case KeyClose: return {KeyAction::Close, typed};
    case KeyEnter: return {KeyAction::Enter, typed};
    case KeyClear: return {KeyAction::Type, QString()};
    case KeyBackspace: return {KeyAction::Type, typed.chopped(typed.isEmpty() ? 0 : 1)};
    case KeySpace: return {KeyAction::Type, typed + QLatin1Char(' ')};
    default: return {KeyAction::Type, typed + KeyCaption(index)};
    }
}

TargetRegistry &TargetRegistry::shared()
{
    static TargetRegistry registry;
    return registry;
}

void TargetRegistry::add(const QString &code, QObject *owner, Receiver receiver, Check check)
{
    m_entries.insert(code, Entry{owner, std::move(receiver), std::move(check)});
}

const TargetRegistry::Entry *TargetRegistry::living(const QString &code) const
{
    const auto entry = m_entries.constFind(code);
    // The entry of a dead owner stays in the hash but is passed over here. The pointer leads into
    // the hash, so it must not be kept across an add.
    return entry == m_entries.cend() || !entry->owner ? nullptr : &entry.value();
}

std::optional<QString> TargetRegistry::refusal(const QString &code, const QString &text) const
{
    const Entry *entry = living(code);
    // An unregistered code and a box without a check give no refusal either; only deliver tells
    // whether the text had somewhere to go.
    return entry && entry->check ? entry->check(text) : std::nullopt;
}

bool TargetRegistry::deliver(const QString &code, const QString &text) const
{
    const Entry *entry = living(code);
    if (!entry)
        return false;
    entry->receiver(text);
    return true;
}

}  // namespace klavye
