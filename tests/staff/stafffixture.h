#pragma once

#include "core/db/connection.h"
#include "core/currentuser.h"
#include "staff/staffrecords.h"
#include "support/testsupport.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>

// What the staff tests share: a fresh program folder with its database
// open, a user with the money permission signed in, and cards put in
// through the staff rules.
class StaffFolder {
public:
    // "NAKİT-POS-BANKA": the staff screen's permission.
    static constexpr int kMoneyPermission = 4;

    // From init(); false when the folder or its database could not be made.
    bool setUpStaff()
    {
        m_folder = std::make_unique<testsupport::TempProgramFolder>();
        connection::OpenDatabase();
        testsupport::signInUser({kMoneyPermission});
        return m_folder->isValid() && connection::IsOpen();
    }

    void tearDownStaff()
    {
        signin::currentUser().signOut();
        connection::CloseDatabase();
        m_folder.reset();
    }

    testsupport::TempProgramFolder &folder() const { return *m_folder; }

    static staff::Card card(const QString &name, const QString &salary, const QString &surname = QStringLiteral("YILMAZ"))
    {
        staff::Card card;
        card.ad = name;
        card.soyadi = surname;
        card.salary = salary;
        return card;
    }

    // A card added as the editor adds it; its number, 0 when refused.
    static int addCard(const QString &name, const QString &salary, QSqlDatabase database = connection::Db())
    {
        return staff::addCard(database, card(name, salary), {}, QDate::currentDate()).key();
    }

private:
    std::unique_ptr<testsupport::TempProgramFolder> m_folder;
};
