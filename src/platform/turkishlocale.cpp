#include "platform/turkishlocale.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

namespace {

// What Qt's Turkish catalogue of this version leaves out: the kinds the
// file dialog's list shows for folders and drives.
class MissingTurkish : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        static const QHash<QByteArray, QString> texts{{"Folder", QStringLiteral("Klasör")},
                                                      {"Drive", QStringLiteral("Sürücü")},
                                                      {"Alias", QStringLiteral("Kısayol")},
                                                      {"Shortcut", QStringLiteral("Kısayol")}};
        return texts.value(QByteArray(sourceText));
    }
    bool isEmpty() const override { return false; }
};

}  // namespace

bool useTurkish()
{
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    QLocale::setDefault(turkish);
    // Where the system keeps Qt's translations, else beside the program (as
    // a Windows installation ships them). "qt_tr" pulls in qtbase_tr and
    // the other modules' catalogues.
    const QStringList folders{QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                              QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
    static const bool gapsFilled = QCoreApplication::installTranslator(new MissingTurkish(QCoreApplication::instance()));
    Q_UNUSED(gapsFilled);
    auto *translator = new QTranslator(QCoreApplication::instance());
    for (const QString &folder : folders) {
        if (translator->load(turkish, QStringLiteral("qt"), QStringLiteral("_"), folder))
            return QCoreApplication::installTranslator(translator);
    }
    delete translator;
    return false;
}

}  // namespace platform
