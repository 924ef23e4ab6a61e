#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace platform {

// One running copy per program folder. A second start asks the first to come
// to the front and then leaves, in place of killing the earlier copy.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString &programFolder, QObject *parent = nullptr);

    // True when this is the only copy; false after telling the running copy.
    bool claim();

    // Whether a copy runs from `programFolder` now (it answers).
    static bool runsIn(const QString &programFolder);

signals:
    void raiseRequested();

private:
    QString m_name;
    QLocalServer m_server;
};

}  // namespace platform
