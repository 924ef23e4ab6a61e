#pragma once

#include <QString>

namespace platform {

// A Windows INI file in code page 1254. Section and key names are matched
// after trimming, without regard to case (dotted and dotless i are not told
// apart); values are taken literally apart from surrounding blanks. Every
// write rewrites the file atomically.
class IniFile {
public:
    explicit IniFile(QString path);

    // Empty when the file, the section or the key is missing.
    QString value(const QString &section, const QString &key) const;
    // Replaces the key's value or adds the key, its section and the file.
    bool setValue(const QString &section, const QString &key, const QString &value);

private:
    QString m_path;
};

}  // namespace platform
