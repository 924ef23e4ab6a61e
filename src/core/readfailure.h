#pragma once

#include <QString>

// Why figures or a list could not be read, for the screen that shows them:
// a read is never a write, so its failure says that nothing was read (not
// that nothing was written) and why, in Turkish. The driver's own text, a
// server's English, goes to the log only.
namespace core {

// Where a screen's figures stand: not read yet, being read, read, or their
// read failed.
enum class ReadStage { NotRead, Reading, Read, Failed };

inline const QString kFiguresUnread = QStringLiteral("Rakamlar okunamadı");
inline const QString kListUnread = QStringLiteral("Liste okunamadı");
inline const QString kProductUnread = QStringLiteral("Ürün okunamadı");
// The key that reads them again.
inline const QString kReadAgain = QStringLiteral("TEKRAR OKU");

class ReadFailure {
public:
    enum class Kind {
        Busy,         // another till holds the rows past the statement's time
        FileBusy,     // another till or program holds the database file
        Unreachable,  // the server cannot be reached: the connection dropped
        Disk,         // the file cannot be read from the disk
        Other,
    };

    // The failure the driver's text tells of, with `lead` ("Rakamlar
    // okunamadı", "Liste okunamadı") before its reason; the text is logged.
    static ReadFailure of(const QString &driverText, const QString &lead = kFiguresUnread);

    Kind kind() const { return m_kind; }
    // What the user reads.
    const QString &sentence() const { return m_sentence; }

private:
    ReadFailure(Kind kind, QString sentence) : m_kind(kind), m_sentence(std::move(sentence)) {}

    Kind m_kind;
    QString m_sentence;
};

}  // namespace core
