/*
 * Runs the panel that books pay, advances, accruals, deductions, bonuses and overtime for one
 * staff member. build() must come first, as it fills the boxes and creates the form whose rows
 * showKind() shows or hides. open() and follow() set the person and salary, the compute methods
 * turn days or hours into an amount in a box, and saveMovement() parses that box's text and posts
 * it. m_staff is the link between them: 0 means that nobody is chosen and nothing can be booked.
 */
#include "staff/ui/payrollpanel.h"

#include "core/ui/elidedbox.h"
#include "core/ayarmodul.h"
#include "core/db/connection.h"
#include "core/ui/figurebox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "platform/turkishtext.h"
#include "staff/payroll.h"
#include "staff/staffledger.h"
#include "staff/ui/persoenraporlari.h"
#include "staff/ui/staffboxes.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace staff::ui {

namespace {

const QString kDaysMissing = QStringLiteral(
    "Bir ay boyunca çalıştığı gün sayısını giriniz.İşten çıkma olmadıysa 28, 29, 30, 31 ayın çektiği son günü giriniz.");
const QString kHoursMissing = QStringLiteral("Personelin fazla mesai saatini giriniz.");
const QString kHoursNotNumber = QStringLiteral("Fazla mesai saati bir sayı olmalı (örnek: 12,5).");

// The result is more than display: saveMovement() parses the text of these boxes back into Money.
QString amountText(Money amount)
{
    return amount.text(QStringLiteral("###,###,##0.00"));
}

// An empty or non-numeric entry counts as 0, such as the blank first row of `kesintigunsayisi`.
int numberIn(const QComboBox *box)
{
    bool ok = false;
    const int number = box->currentText().trimmed().toInt(&ok);
    return ok ? number : 0;
}

// The year typed or chosen; 0 for one that does not read as a whole year.
int typedYear(const QComboBox *box)
{
    const std::optional<qint64> year = typedfigure::count(box->currentText(), typedfigure::Sign::NotBelowZero);
    // The bound is checked before narrowing to int: "2025" gives 2025, while "20255" is a whole
    // number but gives 0.
    return year && *year <= 9999 ? int(*year) : 0;
}

int daysOfCurrentMonth()
{
    return QDate::currentDate().daysInMonth();
}

}  // namespace

// `islem` has to exist before the boxes, which take it as their parent. The panel itself is a
// child of `screen` and is deleted with it.
PayrollPanel::PayrollPanel(QWidget *screen)
    : QObject(screen)
    , islem(new QGroupBox(screen))
    , islemturu(staffboxes::choice(QStringLiteral("islemturu"), false, islem))
    , limiti(new QLabel(islem))
    , borcu(new QLabel(islem))
    , islemtutari((new FigureBox(FigureBox::Kind::Money, QStringLiteral("islemtutari"), islem))->listKeys(figurebox::kDigitsAndComma))
    , calismagunu(staffboxes::choice(QStringLiteral("calismagunu"), false, islem))
    , ay(staffboxes::choice(QStringLiteral("ay"), false, islem))
    , yil(staffboxes::choice(QStringLiteral("yil"), true, islem))
    , maastoplami(new FigureBox(FigureBox::Kind::Money, QStringLiteral("maastoplami"), islem))
    , aciklama(staffboxes::line(QStringLiteral("aciklama"), islem))
    , kesintigunsayisi(staffboxes::choice(QStringLiteral("kesintigunsayisi"), false, islem))
    , mesaissati((new FigureBox(FigureBox::Kind::Quantity, QStringLiteral("mesaissati"), islem))->listKeys(figurebox::kDigitsAndComma))
    , mesaitutari(ElidedBox::shown(QStringLiteral("mesaitutari"), islem))
    , bilgilendirme(new QLabel(islem))
    , m_screen(screen)
{
}

QGroupBox *PayrollPanel::build()
{
    islem->setObjectName(QStringLiteral("islem"));
    islem->setFixedWidth(380);
    // The captions must stand in the order of payroll::Kind, because the chosen index is cast
    // straight to that enum.
    islemturu->addItems(payroll::kindCaptions());
    for (int day = 31; day >= 1; --day)
        calismagunu->addItem(QString::number(day));
    ay->addItems(payroll::monthNames());
    for (int year = 2020; year <= 2040; ++year)
        yil->addItem(QString::number(year));
    // The blank first row stands for no days of absence; computeDeduction() does nothing while it
    // is chosen.
    kesintigunsayisi->addItem(QString());
    for (int day = 1; day <= 31; ++day)
        kesintigunsayisi->addItem(QString::number(day));
    aciklama->setMaxLength(200);
    bilgilendirme->setObjectName(QStringLiteral("bilgilendirme"));
    bilgilendirme->setWordWrap(true);
    limiti->setObjectName(QStringLiteral("limiti"));
    borcu->setObjectName(QStringLiteral("borcu"));

    // Connected after the box is filled: adding the first item can change the current index, and
    // showKind() would then run before m_form is set.
    connect(islemturu, &QComboBox::currentIndexChanged, this, &PayrollPanel::showKind);
    // textActivated is emitted for the user's choices only, so setting these boxes from code
    // starts no calculation. The hours box below uses textChanged and reacts to both.
    connect(calismagunu, &QComboBox::textActivated, this, &PayrollPanel::computeAccrual);
    connect(ay, &QComboBox::textActivated, this, &PayrollPanel::periodChanged);
    connect(yil, &QComboBox::textActivated, this, &PayrollPanel::periodChanged);
    connect(kesintigunsayisi, &QComboBox::textActivated, this, &PayrollPanel::computeDeduction);
    connect(mesaissati, &QLineEdit::textChanged, this, &PayrollPanel::computeOvertime);

    auto *form = new QFormLayout;
    m_form = form;
    form->setVerticalSpacing(4);
    form->addRow(QStringLiteral("Yapılacak işlem"), islemturu);
    form->addRow(QStringLiteral("MAAŞI"), limiti);
    form->addRow(QStringLiteral("ALACAĞI"), borcu);
    form->addRow(QStringLiteral("TUTAR GİRİN"), islemtutari);
    form->addRow(QStringLiteral("ÇALIŞTIĞI GÜN SAYISI"), calismagunu);
    // Month and year share one widget, so showKind() can hide them as a single row.
    m_period = staffboxes::pair(ay, yil, islem);
    form->addRow(QStringLiteral("ÇALIŞMA DÖNEMİ"), m_period);
    form->addRow(QStringLiteral("MAAŞ TOPLAMI"), maastoplami);
    form->addRow(QStringLiteral("AÇIKLAMA EKLEYİN"), aciklama);
    form->addRow(QStringLiteral("GÜN İŞE GELMEDİ"), kesintigunsayisi);
    form->addRow(QStringLiteral("SAAT TOPLAMI"), mesaissati);
    form->addRow(QStringLiteral("EKLENECEK TUTAR"), mesaitutari);
    QPushButton *save = namedwidgets::button(QStringLiteral("islemkaydet"), QStringLiteral("KAYDET"), islem);
    QPushButton *close = namedwidgets::button(QStringLiteral("islemkapat"), QStringLiteral("KAPAT"), islem);
    connect(save, &QPushButton::clicked, this, &PayrollPanel::saveMovement);
    connect(close, &QPushButton::clicked, this, &PayrollPanel::close);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(islem);
    layout->addLayout(form);
    layout->addWidget(bilgilendirme);
    layout->addStretch(1);
    layout->addLayout(buttons);
    islem->hide();
    return islem;
}

// Readies the panel for a new booking: first kind, current month, all its days worked and
// therefore the whole salary as the total. showPerson() goes first because that total needs
// m_salary.
void PayrollPanel::open(const PanelPerson &person)
{
    showPerson(person);
    islem->show();
    // The panel takes the statement's place.
    if (persoenraporlari *statement = persoenraporlari::shown())
        statement->hide();
    islemturu->setCurrentIndex(0);
    // Called directly because setCurrentIndex(0) emits no signal when the index is already 0, and
    // the rows and the amount would stay as they were.
    showKind(0);
    islemtutari->clear();
    maastoplami->setText(amountText(m_salary));
    const QDate today = QDate::currentDate();
    // The list starts with January at index 0, so March, month 3, is index 2.
    ay->setCurrentIndex(today.month() - 1);
    yil->setCurrentText(QString::number(today.year()));
    calismagunu->setCurrentText(QString::number(daysOfCurrentMonth()));
    bilgilendirme->setText(payroll::overtimeExplanation(ayarmodul::ReadProgramSetting(payroll::kMonthlyHoursKey),
                                                        ayarmodul::ReadProgramSetting(payroll::kMultiplierKey)));
}

void PayrollPanel::close()
{
    islem->hide();
    // Without a person saveMovement() refuses, and the next follow() counts as a change of person.
    m_staff = 0;
}

// The panel shows and books to the selected person, whoever that becomes.
void PayrollPanel::follow(const PanelPerson &person)
{
    // Compared before showPerson() overwrites m_staff. For the same person only the name, salary
    // and balance are refreshed, and what has been typed stays.
    const bool samePerson = person.no == m_staff;
    showPerson(person);
    if (samePerson)
        return;
    // What was typed for the person before is not booked to this one.
    showKind(islemturu->currentIndex());
    // The order matters: clearing the hours runs computeOvertime(), which can write "0" into
    // `mesaitutari`, so that box is cleared after it.
    for (QLineEdit *box : std::initializer_list<QLineEdit *>{aciklama, mesaissati, mesaitutari})
        box->clear();
    kesintigunsayisi->setCurrentIndex(0);
    // The total still showing was worked out from the previous person's salary.
    computeAccrual();
}

void PayrollPanel::showPerson(const PanelPerson &person)
{
    m_staff = person.no;
    m_salary = person.salary;
    screenfit::setDataTitle(islem, person.name);
    limiti->setText(amountText(m_salary));
    borcu->setText(amountText(person.balance));
}

// Shows the rows the kind needs: accrual has days, period and total; overtime has hours and pay;
// the others have a typed amount, with a description for deductions and bonuses. Changing the kind
// also empties `islemtutari`, so an amount meant for one kind is not booked as another.
void PayrollPanel::showKind(int kind)
{
    const auto k = payroll::Kind(kind);
    const bool accrual = k == payroll::Kind::Accrual;
    const bool overtime = k == payroll::Kind::Overtime;
    const bool described = k == payroll::Kind::Deduction || k == payroll::Kind::Bonus;
    const auto showRow = [this](QWidget *box, bool shown) { m_form->setRowVisible(box, shown); };
    showRow(islemtutari, !accrual && !overtime);
    showRow(calismagunu, accrual);
    showRow(m_period, accrual);
    showRow(maastoplami, accrual);
    showRow(aciklama, described);
    showRow(kesintigunsayisi, k == payroll::Kind::Deduction);
    showRow(mesaissati, overtime);
    showRow(mesaitutari, overtime);
    bilgilendirme->setVisible(overtime);
    islemtutari->clear();
    QWidget *cursor = accrual ? static_cast<QWidget *>(calismagunu) : overtime ? mesaissati : islemtutari;
    cursor->setFocus();
}

// Uses the days of the chosen period, not of the current month. When accrual() gives no value, the
// total stays as it was.
void PayrollPanel::computeAccrual()
{
    const int month = ay->currentIndex() + 1;
    if (const std::optional<Money> total =
            payroll::accrual(m_salary, numberIn(calismagunu), payroll::daysInMonth(month, typedYear(yil))))
        maastoplami->setText(amountText(*total));
}

void PayrollPanel::periodChanged()
{
    const int days = payroll::daysInMonth(ay->currentIndex() + 1, typedYear(yil));
    if (days > 0)
        calismagunu->setCurrentText(QString::number(days));
}

void PayrollPanel::computeDeduction()
{
    if (kesintigunsayisi->currentIndex() <= 0)
        return;
    // Takes the days of the current month and the days worked as well as the days absent. The
    // amount lands in `islemtutari`, where it can still be changed before saving.
    if (const std::optional<Money> amount = payroll::absenceDeduction(
            m_salary, numberIn(kesintigunsayisi), daysOfCurrentMonth(), numberIn(calismagunu)))
        islemtutari->setText(amountText(*amount));
}

void PayrollPanel::computeOvertime()
{
    if (numberIn(calismagunu) > daysOfCurrentMonth()) {
        staffboxes::tell(m_screen, QStringLiteral("Gün sayısı %1 den büyük olamaz").arg(daysOfCurrentMonth()));
        calismagunu->setCurrentText(QString::number(daysOfCurrentMonth()));
    }
    const std::optional<Money> pay =
        payroll::overtime(m_salary, mesaissati->text(), ayarmodul::ReadProgramSetting(payroll::kMonthlyHoursKey),
                          ayarmodul::ReadProgramSetting(payroll::kMultiplierKey));
    // Hours that do not read show no amount, never one of the hours before.
    if (!pay)
        mesaitutari->clear();
    else
        mesaitutari->setText(pay->isZero() && mesaissati->text().isEmpty() ? QStringLiteral("0") : amountText(*pay));
}

// Checks the boxes of the chosen kind, then parses and posts the amount. Each refusal returns
// before anything is written and leaves the panel open.
void PayrollPanel::saveMovement()
{
    if (m_staff == 0) {
        staffboxes::tell(m_screen, staff::payroll::kNoStaffChosen);
        return;
    }
    const auto kind = payroll::Kind(islemturu->currentIndex());
    staff::payroll::Movement movement;
    movement.kind = kind;
    // Hides the helper of the same name within this method.
    QString amountText;
    switch (kind) {
    case payroll::Kind::Accrual:
        if (calismagunu->currentText().isEmpty()) {
            staffboxes::tell(m_screen, kDaysMissing);
            calismagunu->setFocus();
            return;
        }
        // A year that is none would book the month's pay under a wrong text.
        if (payroll::daysInMonth(ay->currentIndex() + 1, typedYear(yil)) == 0) {
            const QString why = typedfigure::refusal(typedfigure::Kind::Count, yil->currentText(), payroll::kYearNotYear,
                                                     typedfigure::Sign::NotBelowZero);
            // If the general refusal has nothing to say about the text, the panel's own year
            // message is shown instead.
            staffboxes::tell(m_screen, why.isEmpty() ? payroll::kYearNotYear : why);
            yil->setFocus();
            return;
        }
        // Books what the total box shows; nothing is calculated again here.
        amountText = maastoplami->text();
        movement.text = payroll::accrualText(ay->currentIndex() + 1, typedYear(yil));
        break;
    case payroll::Kind::Overtime:
        if (mesaissati->text().trimmed().isEmpty()) {
            staffboxes::tell(m_screen, kHoursMissing);
            mesaissati->setFocus();
            return;
        }
        // Text that is not empty can still fail to read as a quantity, and needs a different
        // message from missing hours.
        if (!mesaissati->quantity()) {
            staffboxes::tell(m_screen, mesaissati->refusal(kHoursNotNumber));
            mesaissati->setFocus();
            return;
        }
        amountText = mesaitutari->text();
        movement.text = payroll::overtimeText(mesaissati->text());
        break;
    default:
        amountText = islemtutari->text();
        // The last arm serves deductions. With no absence chosen, numberIn() passes 0 days and the
        // description goes along as typed.
        movement.text = kind == payroll::Kind::Pay       ? payroll::kPaid
                        : kind == payroll::Kind::Advance ? payroll::kAdvance
                        : kind == payroll::Kind::Bonus   ? payroll::bonusText(aciklama->text())
                                                         : payroll::deductionText(numberIn(kesintigunsayisi),
                                                                                  aciklama->text());
        break;
    }
    // Common to all kinds, whichever box the amount came from.
    if (amountText.trimmed().isEmpty()) {
        staffboxes::tell(m_screen, staff::payroll::kAmountMissing);
        islemtutari->setFocus();
        return;
    }
    const std::optional<Money> amount = Money::parse(amountText, typedfigure::Sign::NotBelowZero);
    if (!amount) {
        staffboxes::tell(m_screen, Money::refusal(amountText, staff::payroll::kAmountNotNumber,
                                                  typedfigure::Sign::NotBelowZero));
        return;
    }
    movement.amount = *amount;
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    // Posted under today's date; for an accrual, the chosen month and year go only into the
    // movement's text.
    const core::Result result = staff::payroll::post(database, m_staff, movement, QDate::currentDate());
    // The boxes are left as they are, so the booking can be tried again.
    if (!result.ok()) {
        staffboxes::tell(m_screen, result);
        return;
    }
    kesintigunsayisi->setCurrentIndex(0);
    for (QLineEdit *box : std::initializer_list<QLineEdit *>{islemtutari, aciklama, mesaitutari})
        box->clear();
    close();
    // Emitted last: by now the movement is stored, the panel hidden and m_staff back to 0.
    emit posted();
}

}  // namespace staff::ui
