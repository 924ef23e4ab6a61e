/*
 * Checks and writes the accounts of table `yetki` and fills the list that shows them. A write asks
 * for the permission first, then checks the form, then the table where needed, and stops at the
 * first refusal. The checks return nothing to let the write go on, or the Answer that goes
 * straight back to the screen. Reading an account or the list asks for no permission here.
 */
#include "core/users.h"

#include "core/currentuser.h"
#include "core/db/database.h"
#include "core/passwordhash.h"
#include "core/signin.h"
#include "platform/turkishtext.h"

#include <QSqlError>
#include <QSqlQuery>

namespace users {

namespace {

const QString kAttention = QStringLiteral("Dikkat");
const QString kBlankTitle = QStringLiteral("     ");
// Counted from one, as the columns are: the ninth of permissionCaptions(), kept in column yetki9.
constexpr int kUserOperationsPermission = 9;

// load() and AccountList::refresh() read these by position, so a column added, removed or moved
// here has to be followed in both.
const QString kColumns = QStringLiteral("kullanici, ad, soyad, gorevi, yetki, yetki1, yetki2, yetki3, "
                                        "yetki4, yetki5, yetki6, yetki7, yetki8, yetki9, yetki10");

Answer refused(Problem problem, const QString &text, const QString &title = kAttention)
{
    return {core::Result::refused(text, title), problem};
}

Answer done(const QString &text, const QString &title)
{
    return {core::Result::done(text, title)};
}

// The problem stays None, since a database error belongs to no box of the form.
Answer databaseFailed(const QString &reason)
{
    return {core::Result::failed(reason, QStringLiteral("Kayıt yapılamadı:")).withTitle(kAttention)};
}

std::optional<Answer> lacksPermission()
{
    if (signin::currentUser().Yetki(kUserOperationsPermission))
        return std::nullopt;
    return refused(Problem::NoPermission, QStringLiteral("KULLANICI İŞLEMLERİ YETKİNİZ BULUNMAMAKTADIR"));
}

// The order decides which box the user is sent back to when several are wrong. The two passwords
// are compared last, once both are known to be filled.
std::optional<Answer> checkNew(const Entry &entry)
{
    if (entry.kullanici.trimmed().isEmpty())
        return refused(Problem::NameMissing, QStringLiteral("Kullsnıcı adını boş bırakmayın"));
    if (entry.password.isEmpty())
        return refused(Problem::PasswordMissing, QStringLiteral("Şifreniz kısmını  boş bırakmayın"));
    if (entry.confirm.isEmpty())
        return refused(Problem::ConfirmMissing, QStringLiteral("Lütfen şifrenizi tekrar yazın"));
    // An empty role is caught here too, as the list holds no empty item.
    if (!roles().contains(entry.role))
        return refused(Problem::RoleMissing, QStringLiteral("Yetkiyi seçin"));
    if (entry.password != entry.confirm)
        return refused(Problem::PasswordsDiffer, QStringLiteral("Şifreleri aynı yazın"), kBlankTitle);
    return std::nullopt;
}

std::optional<Answer> checkChange(const Entry &entry)
{
    if (entry.kullanici.trimmed().isEmpty())
        return refused(Problem::NameMissing, QStringLiteral("Kullanıcı adı kısmını boş bırakmayın"));
    // Only two empty boxes mean "keep the stored password". With one of them filled, say an empty
    // password and "abc" as confirmation, the change is refused for the missing one.
    const bool keepsPassword = entry.password.isEmpty() && entry.confirm.isEmpty();
    if (!keepsPassword && entry.password.isEmpty())
        return refused(Problem::PasswordMissing, QStringLiteral("Şifreniz kısmını boş bırakmayın"));
    if (!keepsPassword && entry.confirm.isEmpty())
        return refused(Problem::ConfirmMissing, QStringLiteral("Şifrenizi tekrarla kısmını  boş bırakmayın"));
    if (!roles().contains(entry.role))
        return refused(Problem::RoleMissing, QStringLiteral("Yetki kısmını boş bırakmayın"));
    if (entry.password != entry.confirm)
        return refused(Problem::PasswordsDiffer, QStringLiteral("Lütfen iki şifreyi aynı yazınız"));
    return std::nullopt;
}

// Every other row's password is checked, hashes included: the sign-in could
// not tell two users with one password apart.
std::optional<Answer> checkPasswordFree(QSqlDatabase &database, const QString &password, int exceptNo)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!db::exec(query, QStringLiteral("SELECT no, sifre FROM yetki")))
        return databaseFailed(query.lastError().text());
    while (query.next()) {
        // update() passes the row's own number, so a user may type the present password again.
        // add() passes 0, as a new user has no row to leave out.
        if (query.value(0).toInt() != exceptNo && signin::passwordMatches(password, query.value(1).toString()))
            return refused(Problem::PasswordTaken,
                           QStringLiteral("Bu şifre başka bir kullanıcıda kayıtlı. Lütfen başka bir şifre yazın."));
    }
    return std::nullopt;
}

// Names are compared here rather than in the SQL, so that outer spaces and letter case are judged
// by trtext's folding and not by the engine's collation.
std::optional<Answer> checkLoginFree(QSqlDatabase &database, const QString &kullanici)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!db::exec(query, QStringLiteral("SELECT kullanici FROM yetki")))
        return databaseFailed(query.lastError().text());
    while (query.next()) {
        if (trtext::equalsFolded(query.value(0).toString().trimmed(), kullanici.trimmed()))
            return refused(Problem::LoginTaken, QStringLiteral("Kullanıcı adı zaten alınmış!"), kBlankTitle);
    }
    return std::nullopt;
}

// The password is left out on purpose: add() and update() append its hash themselves, and update()
// only when a new one was typed. The flag at index 0 goes to yetki1, the one at 9 to yetki10, each
// as 1 or 0.
db::Fields fieldsOf(const Entry &entry)
{
    db::Fields fields{{QStringLiteral("kullanici"), entry.kullanici},
                      {QStringLiteral("ad"), entry.ad},
                      {QStringLiteral("soyad"), entry.soyad},
                      {QStringLiteral("gorevi"), entry.gorevi},
                      {QStringLiteral("yetki"), entry.role}};
    for (int i = 0; i < 10; ++i)
        fields.append({QStringLiteral("yetki%1").arg(i + 1), entry.flags[i] ? 1 : 0});
    return fields;
}

// Nothing is returned both for a missing row and for a query that failed.
std::optional<QString> storedRole(QSqlQuery &query, int no)
{
    if (!db::exec(query, QStringLiteral("SELECT yetki FROM yetki WHERE no = ?"), {no}) || !query.next())
        return std::nullopt;
    return query.value(0).toString();
}

}  // namespace

// These texts are themselves stored in column `yetki` and matched exactly by the form checks.
// After an item is renamed, an account that still holds the old text can be saved only with a role
// chosen anew.
const QStringList &roles()
{
    static const QStringList items{QStringLiteral("Yönetici"), QStringLiteral("Personel"),
                                   QStringLiteral("Paketci"), QStringLiteral("Garson"),
                                   QStringLiteral("Personel-SatisYok")};
    return items;
}

const QStringList &modeCodes()
{
    static const QStringList codes = [] {
        QStringList list;
        // Padded to two digits with zeros: 7 gives "07", 30 stays "30".
        for (int code = 1; code <= 30; ++code)
            list << QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0'));
        return list;
    }();
    return codes;
}

// The position ties a caption to its flag and column: index i names flags[i] and yetki(i+1).
// Moving a caption alone would make a box grant another permission.
const std::array<QString, 10> &permissionCaptions()
{
    static const std::array<QString, 10> captions{
        QStringLiteral("KASA ÖZET"),         QStringLiteral("RAPORLAR"),
        QStringLiteral("AYLIK YILLIK ANALİZ"), QStringLiteral("NAKİT-POS-BANKA"),
        QStringLiteral("İNDİRM YETKİSİ"),    QStringLiteral("ÜRÜN LİSTEDEN SİL"),
        QStringLiteral("FİYAT DEĞİŞTİRME"),  QStringLiteral("STOK LİSTELERİ"),
        QStringLiteral("KLLANICI İŞLEMLERİ"), QStringLiteral("SON SATIŞLARA GİRME")};
    return captions;
}

std::optional<Account> load(QSqlDatabase database, int no)
{
    QSqlQuery query(database);
    if (!db::exec(query, QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM yetki WHERE no = ?"), {no})
        || !query.next())
        return std::nullopt;
    Account account;
    account.no = no;
    account.kullanici = query.value(0).toString();
    account.ad = query.value(1).toString();
    account.soyad = query.value(2).toString();
    account.gorevi = query.value(3).toString();
    account.role = query.value(4).toString();
    // Five texts come before the flags, so yetki1 is column 5 and yetki10 is column 14.
    for (int i = 0; i < 10; ++i)
        account.flags[i] = query.value(5 + i).toBool();
    return account;
}

// The checks that need no database come first; the password check, which goes through the stored
// hashes, comes last. The hash is made only after all of them have passed.
Answer add(QSqlDatabase database, const Entry &entry)
{
    if (auto problem = lacksPermission())
        return *problem;
    if (auto problem = checkNew(entry))
        return *problem;
    if (auto problem = checkLoginFree(database, entry.kullanici))
        return *problem;
    if (auto problem = checkPasswordFree(database, entry.password, 0))
        return *problem;
    db::Fields fields = fieldsOf(entry);
    fields.append({QStringLiteral("sifre"), passwordhash::hash(entry.password)});
    QString error;
    if (!db::appendRow(database, QStringLiteral("yetki"), fields, &error))
        return databaseFailed(error);
    return done(QStringLiteral("Kullanıcı kaydedildi"), kBlankTitle);
}

Answer update(QSqlDatabase database, int no, const Entry &entry)
{
    if (auto problem = lacksPermission())
        return *problem;
    if (auto problem = checkChange(entry))
        return *problem;
    // checkChange() has let through only both boxes empty or both filled and equal, so the
    // password alone decides here.
    const bool newPassword = !entry.password.isEmpty();
    if (newPassword) {
        if (auto problem = checkPasswordFree(database, entry.password, no))
            return *problem;
    }
    QStringList assignments;
    QVariantList values;
    // The column names go into the SQL text and come from fieldsOf(), never from the form; what
    // the user typed is only bound. The values must keep the order of the assignments, with `no`
    // last for the WHERE.
    for (const auto &[column, value] : fieldsOf(entry)) {
        assignments << column + QStringLiteral(" = ?");
        values << value;
    }
    if (newPassword) {
        assignments << QStringLiteral("sifre = ?");
        values << passwordhash::hash(entry.password);
    }
    values << no;
    QSqlQuery query(database);
    if (!db::exec(query, QStringLiteral("UPDATE yetki SET %1 WHERE no = ?").arg(assignments.join(QStringLiteral(", "))),
                  values))
        return databaseFailed(query.lastError().text());
    // SQLite and PostgreSQL count a matched row even when its values stay the same, so zero means
    // that no row has this number, as after another till deleted it.
    if (query.numRowsAffected() == 0)
        return refused(Problem::NotFound, QStringLiteral("Kullanıcı bulunamadı."));
    return done(QStringLiteral("Güncellendi"), kBlankTitle);
}

Answer removable(QSqlDatabase database, int no)
{
    if (auto problem = lacksPermission())
        return *problem;
    QSqlQuery query(database);
    const std::optional<QString> role = storedRole(query, no);
    // The empty text makes the screen show nothing; the problem still tells the caller that there
    // is no row to delete.
    if (!role)
        return refused(Problem::NotFound, QString());
    // The stored role decides, not what the list shows, which may be older. A manager is deleted
    // in two steps: update() to another role, then remove().
    if (signin::roleOf(*role) == signin::Role::Manager)
        return refused(Problem::ManagerRow,
                       QStringLiteral("Yetkisi Yönetici olan hesabı  silemezsiniz.Önce düzenle yaparak "
                                      "yetkisini personel yapınız"),
                       kBlankTitle);
    return {core::Result::done()};
}

// Asks removable() again because the permission or the stored role may have changed while the
// screen waited for the user's confirmation.
Answer remove(QSqlDatabase database, int no)
{
    Answer check = removable(database, no);
    if (!check.ok())
        return check;
    QSqlQuery query(database);
    if (!db::exec(query, QStringLiteral("DELETE FROM yetki WHERE no = ?"), {no}))
        return databaseFailed(query.lastError().text());
    return done(QStringLiteral("Kayıt başarıyla silindi."), QStringLiteral("Silindi"));
}

void AccountList::refresh(QSqlDatabase database)
{
    // Captions by position over the table's columns, the password's hidden.
    static const QStringList captions{QStringLiteral("MOD"), QStringLiteral("ad"), QStringLiteral("soyad"),
                                      QStringLiteral("Surname"), QStringLiteral("yetkisi")};
    QSqlQuery query(database);
    db::exec(query, QStringLiteral("SELECT no, ") + kColumns + QStringLiteral(" FROM yetki ORDER BY no"));
    setQuery(std::move(query));
    for (int i = 0; i < captions.size(); ++i)
        setHeaderData(KeyColumn + 1 + i, Qt::Horizontal, captions[i]);
    // The flags follow the key and the five captioned columns: with i = 1 this is column 6,
    // yetki1, and with i = 10 column 15, yetki10.
    for (int i = 1; i <= 10; ++i)
        setHeaderData(KeyColumn + captions.size() + i, Qt::Horizontal, QStringLiteral("yetki%1").arg(i));
}

int AccountList::noAt(int row) const
{
    // Catches the -1 of an invalid index as well as a row past the end.
    if (row < 0 || row >= rowCount())
        return 0;
    return data(index(row, KeyColumn)).toInt();
}

}  // namespace users
