#include "pricing/ui/screenparts.h"

#include "core/glossy/candybutton.h"
#include "core/ui/screenfit.h"
#include "products/ui/touchkeys.h"

#include "core/ui/msgbox.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>

namespace pricing::ui {

namespace {
constexpr int kKeyHeight = 46;
constexpr int kShortestList = 10;
}  // namespace

CandyButton *screenKey(const QString &name, const QString &caption, QWidget *parent, int points)
{
    CandyButton *button = products::ui::touchKey(name, caption, parent, points);
    button->setMinimumSize(1, screenfit::scaled(kKeyHeight));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    screenfit::keepCaptionFitted(button, points);
    return button;
}

void letShrink(QComboBox *box)
{
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(kShortestList);
}

PricingWindow::PricingWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

QString PricingWindow::workLostQuestion() const
{
    return QStringLiteral("Listedeki ürünler kaybolacak. Ekran kapatılsın mı?");
}

void PricingWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PricingWindow::closeEvent(QCloseEvent *event)
{
    if (isBusy()
        || (holdsWork() && !msgbox::ask(this, QMessageBox::Question, windowTitle(), workLostQuestion(), QMessageBox::No))) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

}  // namespace pricing::ui
