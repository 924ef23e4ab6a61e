#pragma once

#include "core/db/connection.h"
#include "core/db/database.h"
#include "platform/codepage1254.h"
#include "support/testsupport.h"

#include <QDate>
#include <QFile>
#include <QString>

#include <memory>

// The product master the scale and register files are written from: weighed
// and counted units, Turkish letters, a long name, a name with a tab, codes
// with leading zeros, a price of a fraction of a kuruş and one of a million
// lira. Added in this order (the table's order); by code they come as 0045,
// 12, 1500, 2001, 777, 8690001, 91234.
namespace scalefixture {

struct Row {
    QString barkod;
    QString urun;
    double satis;
    QString a;
    double kdv;
    QString numara;
    int expiresInDays = 0;  // 0: no expiry date
};

inline const QList<Row> &rows()
{
    static const QList<Row> all{
        {"91234", "BEYAZ PEYNİR", 125.50, "KİLOGRAM", 8, "7", 10},
        {"0045", "*DANA KIYMA", 4.50, "KİLOGRAM", 1, "2,5"},
        {"12", "ÇOK UZUN İSİMLİ ŞEKERLEME ÜRÜNÜ KG", 7.345, "Kg/Adet", 18, "abc"},
        {"8690001", "SU", 5, "ADET", 18, ""},
        {"2001", "KUZU\tPİRZOLA", 0.50, "KİLOGRAM", 0, "", -3},
        {"1500", "DOMATES", 1000000, "KİLOGRAM", 5, "1"},
        {"777", "HAVUÇ", 3, "kilogram", 1, ""},
    };
    return all;
}

// A fresh program folder with its database open.
class Folder {
public:
    bool setUp()
    {
        m_folder = std::make_unique<testsupport::TempProgramFolder>();
        connection::OpenDatabase();
        return m_folder->isValid() && connection::IsOpen();
    }
    void tearDown()
    {
        connection::CloseDatabase();
        m_folder.reset();
    }
    testsupport::TempProgramFolder &folder() const { return *m_folder; }

    static bool addProducts()
    {
        QSqlDatabase database = connection::Db();
        for (const Row &row : rows()) {
            db::Fields fields{{"barkod", row.barkod}, {"urun", row.urun}, {"satis", row.satis},
                              {"a", row.a},           {"kdv", row.kdv},   {"numara", row.numara}};
            if (row.expiresInDays != 0)
                fields.append({"sontarih", db::toDb(QDate::currentDate().addDays(row.expiresInDays))});
            if (!db::appendRow(database, "urunler", fields))
                return false;
        }
        return true;
    }

private:
    std::unique_ptr<testsupport::TempProgramFolder> m_folder;
};

// The file's bytes, and a text as the file must hold it.
inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
inline QByteArray turkishBytes(const QString &text)
{
    return cp1254::encode(text);
}

}  // namespace scalefixture
