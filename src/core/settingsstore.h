#pragma once

#include "core/settingskeys.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

namespace settings {

// How a store key is edited on the settings screen.
enum class Kind {
    Text,      // any text
    ListOnly,  // one of its items, or none
    Editable,  // one of its items or any typed text
};

struct StoreKey {
    QString section;
    QString name;
    QString control;      // objectName of the settings screen's control
    Kind kind = Kind::Text;
    QStringList items;
    int preselected = -1; // item shown when the file holds none of the items
};

// The 54 keys the store holds, in the order they are loaded.
const QList<StoreKey> &storeKeys();
// The 53 keys the save writes, in the order it writes them (all but ADI).
const QStringList &saveOrder();
const StoreKey *findStoreKey(const QString &name);
// Position of a text among the key's items, blanks around it ignored; -1
// when it is none of them.
int itemPosition(const StoreKey &key, const QString &text);

// The live settings of the program: loaded from the settings file once,
// edited by the settings screen, read by every other screen. An edit is
// seen by every reader at once; the file changes only on save().
class Store : public QObject {
    Q_OBJECT
public:
    // The program's one store, loaded from the current settings file on first use.
    static Store &instance();

    // Reads every key afresh from the settings file.
    void load();

    QString text(const QString &name) const;
    // Position of the value among the key's items; -1 when none.
    int position(const QString &name) const;
    // List-only keys refuse a text that is none of their items.
    bool setText(const QString &name, const QString &value);
    bool setPosition(const QString &name, int position);

    // Counters that other screens advance in the file while the store is
    // loaded; the settings screen re-reads them whenever it is shown.
    void refreshCounters();

    // Writes the 53 keys; counters the user did not edit keep the file's
    // current value, so a save never hands out an own barcode twice.
    void save();

    // The business name: shown deciphered, written enciphered, only by the
    // manager panel. False, with nothing written, for a name longer than
    // sifreleme::kLongestPlainText.
    bool writeBusinessName(const QString &name);

signals:
    void changed(const QString &name);

private:
    void assign(const StoreKey &key, const QString &stored);
    QString storedValue(const StoreKey &key) const;

    QHash<QString, QString> m_values;
    QSet<QString> m_editedCounters;
};

// Shorthands for readers.
inline QString value(const QString &name) { return Store::instance().text(name); }
inline int position(const QString &name) { return Store::instance().position(name); }

}  // namespace settings
