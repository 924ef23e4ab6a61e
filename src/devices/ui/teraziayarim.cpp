/*
 * Shows a help window that explains the barcode layout a label scale must print, with a drawn
 * sample label above the text. The constructor builds everything once: labelPicture() paints the
 * sample into a pixmap, and the explanation follows as a row of labels. open() fetches the one
 * screen, places it and brings it to the front. Both buttons and the Escape key close the window,
 * which also destroys it.
 */
#include "devices/ui/teraziayarim.h"

#include "core/ui/namedwidgets.h"
#include "core/ui/screens.h"
#include "platform/report/barcodesymbol.h"

#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The example of the labels: flag 29, product 91234, 250 grams.
const QString kExampleCode = QStringLiteral("299123400250");

// Draws the sample in pixels while the barcode is laid out in millimetres, at 8 pixels to the
// millimetre. The box of 33 by 11 mm at (6, 3) thus covers x 48 to 312 and y 24 to 112, inside the
// picture of 360 by 150 and above the digits, whose band starts at y 118. A change to one of these
// sizes has to keep the others in step.
QPixmap labelPicture()
{
    constexpr int kWidth = 360;
    constexpr int kHeight = 150;
    constexpr double kPixelsPerMm = 8;
    QPixmap picture(kWidth, kHeight);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 2));
    // The pen is 2 pixels wide and centred on the line, so the rectangle is drawn in from the
    // edges; on the bare picture rectangle part of the border would be cut off.
    painter.drawRect(picture.rect().adjusted(1, 1, -2, -2));
    QString error;
    const QRectF box(6, 3, 33, 11);
    // The code has 12 digits, and the thirteenth of an EAN-13 is the check digit, which follows
    // from the others. If no bars come back, the error text is not shown and the picture keeps its
    // border and the digits below.
    if (const auto bars = report::barcodeBars(report::Symbology::Ean13, kExampleCode, box, &error)) {
        for (const QRectF &bar : *bars) {
            painter.fillRect(QRectF(bar.x() * kPixelsPerMm, bar.y() * kPixelsPerMm, bar.width() * kPixelsPerMm,
                                    bar.height() * kPixelsPerMm),
                             Qt::black);
        }
    }
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 11, QFont::Bold));
    // The digits are grouped as the explanation describes them: flag, product code, weight in
    // grams, with X for the changing last digit.
    painter.drawText(QRect(0, kHeight - 32, kWidth, 26), Qt::AlignCenter,
                     QStringLiteral("29  91234  00250  X"));
    return picture;
}

}  // namespace

teraziayarim::teraziayarim(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("teraziayarim"));
    setWindowTitle(QStringLiteral("Terazi ayarı nasıl olmalı"));
    // Picture1 and the labels are children of the window and go with it on close, so a reference
    // from open() is good only until then.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *frame = new QGroupBox(QStringLiteral("TERAZİ AYARI"), this);
    auto *rows = new QVBoxLayout(frame);
    Picture1 = new QLabel(frame);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(labelPicture());
    Picture1->setAlignment(Qt::AlignCenter);
    rows->addWidget(Picture1);
    auto *line = new QFrame(frame);
    line->setFrameShape(QFrame::HLine);
    rows->addWidget(line);
    const QStringList texts{
        QStringLiteral("Program tüm barkodlu terazilere uyumludur.Tarazinin ayarı :"),
        QStringLiteral("Terazi barkodu 13 rakamlı olmalı ve ilk iki rakamı 29 la başlamalı"),
        QStringLiteral("sonraki 5 rakam ürün kodu sonraki 5 rakam ürün ağırlığı  olmalıdır"),
        QStringLiteral("Bu ayar tüm terazilerde mevcuttur"),
        QStringLiteral("örnek : 91234 barkotlu beyaz peynirden 250 gram tartıldığı zaman"),
        QStringLiteral("teraziden çıkan sonuç 2991234002509 olmalıdır burda "),
        QStringLiteral("29 sabit 91234 peynirin barkodu 00250 peynir ağırlı son rakam değişkendir"),
        QStringLiteral("Size düşen görev sadece bir kereye mahsus 91234 barkotlu peynirin kaydını hem programa hem "
                       "teraziye yapmanızdır ."),
    };
    // The object names count from 1, Label1 to Label8, in the order of the list. A text inserted
    // in the middle shifts the names of those after it.
    for (int i = 0; i < texts.size(); ++i) {
        auto *label = new QLabel(texts.at(i), frame);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        label->setWordWrap(true);
        rows->addWidget(label);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *back = namedwidgets::button(QStringLiteral("vkCommand1"), QStringLiteral("GERİ"), this);
    QPushButton *close = namedwidgets::button(QStringLiteral("Command1"), QStringLiteral("Kapat"), this);
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(back);
    buttons->addWidget(close);
    auto *root = new QVBoxLayout(this);
    root->addWidget(frame);
    root->addLayout(buttons);
    resize(620, 520);
}

teraziayarim &teraziayarim::open()
{
    teraziayarim &screen = screens::get<teraziayarim>();
    // The available area leaves out task bars and the like, so the title bar is not hidden under
    // them. Without a primary screen the window is shown where the system puts it.
    if (const QScreen *display = QGuiApplication::primaryScreen())
        screen.move(display->availableGeometry().topLeft());
    screen.show();
    screen.raise();
    screen.activateWindow();
    return screen;
}

void teraziayarim::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Keys other than Escape go to the base class, which lets them travel on as usual.
    QWidget::keyPressEvent(event);
}
