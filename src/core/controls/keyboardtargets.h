#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

// The on-screen keyboard's keys and the routing of its text to the box that
// called it. Each screen registers its own boxes, and the checks a text must
// pass before it goes into one, under target codes when it is built; a code
// nobody registered delivers nothing.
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

// Why a typed text may not go into a box; empty when it may.
using Check = std::function<std::optional<QString>(const QString &text)>;

// A box of a screen that takes the text as it stands: box and focusBox are
// object names of the screen's children; focusBox is where the focus goes
// afterwards, empty to leave it.
struct BoxTarget {
    QString code;
    QString box;
    QString focusBox;
    Check check = {};
};

class TargetRegistry {
public:
    using Receiver = std::function<void(const QString &text)>;

    // The registry the keyboard delivers through.
    static TargetRegistry &shared();

    // The receiver and its check serve while their owner lives; registering
    // a code again replaces both. Codes are compared as text ("5", not "05").
    void add(const QString &code, QObject *owner, Receiver receiver, Check check = {});

    // What the code's check says of the text; empty when nothing refuses it.
    std::optional<QString> refusal(const QString &code, const QString &text) const;

    // False when no living receiver is registered under the code.
    bool deliver(const QString &code, const QString &text) const;

private:
    struct Entry {
        QPointer<QObject> owner;
        Receiver receiver;
        Check check;
    };
    const Entry *living(const QString &code) const;

    QHash<QString, Entry> m_entries;
};

}  // namespace klavye
