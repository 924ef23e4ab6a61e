#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>

#include <functional>

// The on-screen keyboard's keys and the routing of its text to the box that
// called it. Screens register their boxes under target codes when they are
// built; a code nobody registered delivers nothing.
namespace klavye {

inline constexpr int KeyClose = 9;       // "KAPAT"
inline constexpr int KeyClear = 18;      // "SİL"
inline constexpr int KeyBackspace = 19;  // "<-----"
inline constexpr int KeyEnter = 39;      // "ENTER"
inline constexpr int KeySpace = 44;      // "BOŞLUK"

// Every key index in ascending order, and its caption.
QList<int> KeyIndexes();
QString KeyCaption(int index);

enum class KeyAction { Type, Close, Enter };

struct KeyResult {
    KeyAction action = KeyAction::Type;
    QString text;  // the typed text after the key
};

// What a key does to the text typed so far.
KeyResult PressKey(int index, const QString &typed);

// Target code of the purchase invoice's number box, which takes only a
// number no stored purchase carries yet.
inline const QString InvoiceNumberCode = QStringLiteral("22");
inline const QString InvoiceNumberUsedMessage =
    QStringLiteral("Bu fatura numarası daha önce kulanıldı.Fatura numanızı kontrol ediniz");

// True when table alislar holds the number (blanks around it ignored). A
// query that cannot run counts as unused: the check warns the cashier, it
// does not guard the purchase.
bool InvoiceNumberUsed(const QSqlDatabase &database, const QString &number);

// A box that takes the text as it stands: the screen and box are object
// names; focusBox is where the focus goes afterwards, empty to leave it.
struct BoxTarget {
    QString code;
    QString screen;
    QString box;
    QString focusBox;
};

// The box targets of one screen.
QList<BoxTarget> BoxTargetsOf(const QString &screen);

class TargetRegistry {
public:
    using Receiver = std::function<void(const QString &text)>;

    // The registry the keyboard delivers through.
    static TargetRegistry &shared();

    // The receiver serves while its owner lives; registering a code again
    // replaces the earlier receiver. Codes are compared as text ("5", not "05").
    void add(const QString &code, QObject *owner, Receiver receiver);

    // False when no living receiver is registered under the code.
    bool deliver(const QString &code, const QString &text) const;

private:
    struct Entry {
        QPointer<QObject> owner;
        Receiver receiver;
    };
    QHash<QString, Entry> m_entries;
};

}  // namespace klavye
