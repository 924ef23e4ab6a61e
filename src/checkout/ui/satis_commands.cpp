// The sales screen's commands: exits, window size, menu, price check, the
// product picker, shortcut help and the small handlers that keep the focus
// in the barcode box.
#include "checkout/ui/satis.h"

#include "checkout/ui/changeframe.h"
#include "checkout/ui/paymentkeys.h"
#include "checkout/ui/satis_constants.h"
#include "checkout/ui/satisduzenleme.h"
#include "core/glossy/candybutton.h"
#include "core/outsideprogram.h"
#include "core/screenrights.h"
#include "core/ui/anamenu.h"
#include "core/ui/elidedlabel.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "core/ui/warning.h"
#include "products/picktargets.h"
#include "products/ui/manuelsat.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace {

// The captions of ufalt double as its state: toggleWindowSize compares the button's text with
// kShrink to learn which way the next press goes, so the caption the button starts with must match
// the window it starts in.
const QString kShrink = QStringLiteral("UFALT");
const QString kGrow = QStringLiteral("BÜYÜT");
const QString kEndQuestion = QStringLiteral("PROGRAMI KAPATMAK İSTEDİĞİNİZE EMİNMİSİNİZ  ?");

// Milliseconds between a pick and the entry of its code, counted from the moment the picker calls
// the handler registered in connectCommands.
constexpr int kPickHandOverMs = 10;

// List column 2 (the sale price) as wide as the sales screen wants it, in pixels.
constexpr int kPickerPriceWidth = 167;

// Runs an action on a click or double-click of a control that has no click
// of its own (boxes that never take the focus, labels, the screen itself).
class ClickWatcher : public QObject {
public:
    // The watched widget becomes the parent, so the watcher is deleted with it and nobody has to
    // keep the pointer that new returns.
    ClickWatcher(QWidget *watched, std::function<void()> action)
        : QObject(watched)
        , m_action(std::move(action))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt reports the second press of a quick pair as MouseButtonDblClick instead of
        // MouseButtonPress. Without the second test that press would be lost; with it, a
        // double-click runs the action twice.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            m_action();
        // The base class returns false, so the widget still gets its own click after the action
        // has run.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

}  // namespace

// Run this once, after the screen's widgets exist. A second call would add another vkCommand9 and
// make each connected command act twice per click.
void satis::connectCommands()
{
    vkCommand9 = namedwidgets::touchButton(QStringLiteral("vkCommand9"), QStringLiteral("."), ufalt->parentWidget());
    vkCommand9->setFixedSize(48, 44);
    // The minimise button goes in at ufalt's own index and so lands just before it. This needs
    // ufalt's parent to be laid out by a QBoxLayout, as the cast gives null for any other kind.
    auto *topBar = qobject_cast<QBoxLayout *>(ufalt->parentWidget()->layout());
    topBar->insertWidget(topBar->indexOf(ufalt), vkCommand9);

    connect(kullanicidegis, &QAbstractButton::clicked, this, &satis::endProgramFromExitButton);
    connect(cikma, &QAbstractButton::clicked, this, &satis::endProgramFromCloseButton);
    connect(ufalt, &QAbstractButton::clicked, this, &satis::toggleWindowSize);
    connect(vkCommand9, &QAbstractButton::clicked, this, [this] {
        showMinimized();
        focusBarcode();
    });
    // The menu is fetched inside the lambda, at the click, so connecting the button does not touch
    // that screen.
    connect(menu, &QAbstractButton::clicked, this, [] { screenfit::fillScreen(&screens::get<anamenu>()); });
    // The price checker belongs to the products screens.
    connect(fiyatgor, &QAbstractButton::clicked, this,
            [this] { mainmenu::openOrNotReady(QStringLiteral("satis/fiyatgor"), this); });
    // clicked carries a bool, which is no name filter, so the lambda passes an empty one.
    // productSearchRequested below brings its own text and connects directly.
    connect(urunbul, &QAbstractButton::clicked, this, [this] { openProductPicker({}); });
    connect(this, &satis::productSearchRequested, this, &satis::openProductPicker);
    connect(this, &satis::pastSalesRequested, this, &satis::openPastSales);

    // The right is asked for at each press, not once when the watcher is made. A user without it
    // gets no message from here.
    new ClickWatcher(kullanici, [this] {
        if (screenrights::mayOpen(checkout::ui::kPastSalesScreen))
            openPastSales();
    });
    new ClickWatcher(kayanyazitext, [this] { showShortcutHelp(); });
    for (QWidget *widget : std::initializer_list<QWidget *>{this, fisnogunluk, satilanurun, satilanurun2})
        new ClickWatcher(widget, [this] { focusBarcode(); });
    // This is the second watcher on fisnogunluk. Qt runs the filter installed last first, so the
    // count is renewed before the loop's watcher moves the focus.
    new ClickWatcher(fisnogunluk, [this] { countTodayAgain(); });

    // The picked code goes in after the picker has closed.
    products::registerPickTarget(products::pickmode::Sale,
                                 [screen = QPointer<satis>(this)](const products::ProductRow &picked) {
                                     // The registered handler can outlive this screen; the
                                     // QPointer then reads null and the pick is dropped.
                                     if (!screen)
                                         return;
                                     // The screen is also the timer's context object, so the call
                                     // is dropped if the screen is destroyed during the wait. The
                                     // code is copied into the lambda because the picked row is
                                     // only a reference, which need not last until the timer
                                     // fires.
                                     QTimer::singleShot(kPickHandOverMs, screen,
                                                        [screen, code = picked.barkod] {
                                                            screen->takePickedProduct(code);
                                                        });
                                     screen->activateWindow();
                                     screen->focusBarcode();
                                 });
}

// Opens the picker in Sale mode, the mode for which connectCommands registered its handler; that
// is how the chosen product finds its way back to this screen.
void satis::openProductPicker(const QString &nameFilter)
{
    manuelsat &picker = manuelsat::open(products::pickmode::Sale);
    picker.setListColumnWidth(products::ProductListModel::Price, kPickerPriceWidth);
    picker.setListColumnWidth(products::ProductListModel::Cost, 0);
    // An empty filter leaves the picker's search box as it is instead of clearing it.
    if (!nameFilter.isEmpty())
        picker.txtSearch->setText(nameFilter);
}

void satis::endProgramFromExitButton()
{
    if (!msgbox::ask(this, QMessageBox::Question, QStringLiteral("Program kapatma"), kEndQuestion, QMessageBox::No))
        return;
    // This comes before the signal because directly connected receivers run inside the emit and
    // may begin the shutdown there.
    outsideprogram::closeTransferProgram();
    emit programEndRequested();
}

void satis::endProgramFromCloseButton()
{
    // Same steps as the exit button, but with a warning icon and its own title. A refusal leaves
    // before anything has been closed or signalled.
    if (!msgbox::ask(this, QMessageBox::Warning, QStringLiteral("Program kapatılsınmı"),
                     kEndQuestion + QStringLiteral("  ")))
        return;
    outsideprogram::closeTransferProgram();
    emit programEndRequested();
}

void satis::toggleWindowSize()
{
    // With "UFALT" on the button, shrink is true: the frame comes back, the window goes to normal
    // size and the caption turns to "BÜYÜT". Any other caption takes the opposite path.
    const bool shrink = ufalt->text() == kShrink;
    // Changing a window flag hides a visible window in Qt, so one of the show calls below must
    // follow.
    setWindowFlag(Qt::FramelessWindowHint, !shrink);
    if (shrink)
        showNormal();
    else
        showMaximized();
    ufalt->setText(shrink ? kGrow : kShrink);
}

void satis::showShortcutHelp()
{
    // F4 takes 10 % off while the account button reads "İND.", and opens the
    // account tab otherwise; F10 shows the cash report.
    const bool f4Discounts = m_paymentKeys->accountKeyDiscounts();
    // These texts are shown as they stand. Passing them through QString::arg would make "%10" a
    // place marker.
    const QStringList keys{QStringLiteral("KISA YOL TUŞLARI "),
                           QStringLiteral(" F1 Nakit "),
                           QStringLiteral(" F2 Pos "),
                           QStringLiteral(" F3 Kaydet "),
                           f4Discounts ? QStringLiteral(" F4 %10 İndirim ") : QStringLiteral(" F4 Cari "),
                           QStringLiteral(" F5 Yazdır Kaydet "),
                           QStringLiteral(" F6 Beklet "),
                           QStringLiteral(" F7 Para üstü "),
                           QStringLiteral(" F8 İptal "),
                           QStringLiteral(" F9 iade  "),
                           QStringLiteral(" F10 Kasa Raporu  "),
                           QStringLiteral(" ESC Ürün Arama ")};
    const QStringList totals{
        QStringLiteral("TOPLAM TUTAR TIKLAYARAK İNDİRM YAPABİLİRSİNİZ "),
        QStringLiteral(" YANINDAKİ TL SİMGESİNE BASARAK GİRİŞ YAPAN PERSONELİN KASA RAPORUNU GÖREBİLRSİNİZ")};
    msgbox::show(this, QMessageBox::NoIcon, modulegeneral::ProgramTitle(), keys.join(QLatin1Char('\n')));
    msgbox::show(this, QMessageBox::NoIcon, modulegeneral::ProgramTitle(), totals.join(QLatin1Char('\n')));
}

void satis::openPastSales()
{
    satisduzenleme::open(*this);
}
