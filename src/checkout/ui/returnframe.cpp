/*
 * Lets the cashier choose how a return is refunded and the day the goods were sold, and writes
 * both to the sale session. A choice goes to the session first, whose answer decides between a
 * warning, the customer picker and a return to the barcode box. In the other direction, the
 * session's header and reset signals bring the box back to the method the sale holds.
 */
#include "checkout/ui/returnframe.h"

#include "checkout/returns.h"
#include "checkout/salesession.h"
#include "checkout/ui/touchparts.h"
#include "core/glossy/candybutton.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/warning.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>

namespace checkout::ui {

ReturnFrame::ReturnFrame(SaleSession &session, QWidget *parent)
    : QFrame(parent)
    , m_session(session)
{
    QGridLayout *grid =
        setUpFloatingFrame(this, QStringLiteral("iadesecenekleri"), QStringLiteral("İADE BİLGİLERİ"), 2);
    iadeturu = new QComboBox(this);
    iadeturu->setObjectName(QStringLiteral("iadeturu"));
    // The position in this list is cast to ReturnMethod and back, so the order must match that
    // enum.
    iadeturu->addItems({QStringLiteral("PEŞİN"), QStringLiteral("POS"), QStringLiteral("İNDİRİMLİ"),
                        QStringLiteral("VERESİYE"), QStringLiteral("GAZETE İADE")});
    iadeturu->setFocusPolicy(Qt::NoFocus);
    iadetarihi = new QDateEdit(QDate::currentDate(), this);
    iadetarihi->setObjectName(QStringLiteral("iadetarihi"));
    iadetarihi->setCalendarPopup(true);
    iadetarihi->setFocusPolicy(Qt::NoFocus);
    iadesecenekikapat = namedwidgets::touchButton(QStringLiteral("iadesecenekikapat"), QStringLiteral("TAMAM"), this,
                                                  kFrameKey);
    grid->addWidget(new QLabel(QStringLiteral("SATIŞ TÜRÜ"), this), 1, 0);
    grid->addWidget(iadeturu, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("SATILDIĞI TARİH"), this), 2, 0);
    grid->addWidget(iadetarihi, 2, 1);
    grid->addWidget(iadesecenekikapat, 3, 0, 1, 2);

    // activated comes from the user's choice alone, so showMethod() setting the index does not
    // call this again.
    connect(iadeturu, &QComboBox::activated, this, &ReturnFrame::chooseMethod);
    connect(iadetarihi, &QDateEdit::dateChanged, this, [this](QDate day) { setSoldOn(m_session, day); });
    connect(iadesecenekikapat, &CandyButton::clicked, this, [this] {
        hide();
        emit barcodeFocusRequested();
    });
    connect(&m_session, &SaleSession::headerChanged, this, &ReturnFrame::showMethod);
    connect(&m_session, &SaleSession::saleReset, this, &ReturnFrame::showMethod);
}

void ReturnFrame::open(const QPoint &at)
{
    // If the box held another day, this also writes today to the sale through dateChanged.
    iadetarihi->setDate(QDate::currentDate());
    showFrameAt(this, at);
}

void ReturnFrame::chooseMethod(int index)
{
    switch (chooseReturnMethod(m_session, static_cast<ReturnMethod>(index))) {
    case ReturnMethodChoice::Kept:
        break;
    case ReturnMethodChoice::SaleFirst:
        modulegeneral::ShowWarning(kReturnNeedsSale, this);
        break;
    case ReturnMethodChoice::CustomerPicker:
        hide();
        emit customerPickerRequested();
        // Leaves early so that the barcode box does not take the focus from the customer picker.
        return;
    }
    emit barcodeFocusRequested();
}

void ReturnFrame::showMethod()
{
    iadeturu->setCurrentIndex(static_cast<int>(m_session.header().returnMethod));
}

}  // namespace checkout::ui
