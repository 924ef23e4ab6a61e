#include "products/ui/urunlistesiyeni.h"

#include "core/connection.h"
#include "core/glossy/candybutton.h"
#include "core/ui/msgbox.h"
#include "core/ui/screens.h"
#include "core/ui/warning.h"
#include "products/producteditor.h"
#include "products/ui/fiyatdegistirmeframe.h"
#include "products/ui/grub.h"
#include "products/ui/kisiekle2.h"
#include "products/ui/topligrubdegistirme.h"
#include "products/ui/touchkeys.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const char *const kStyle = R"(
urunlistesiyeni { background: #e7edf5; }
QGroupBox#vkFs { background: #f8fafc; border: 2px solid #1d3557; border-radius: 8px; margin-top: 26px;
                 font-size: 16pt; font-weight: bold; color: #1d3557; }
QGroupBox#vkFs::title { subcontrol-origin: margin; subcontrol-position: top center; padding: 0 12px; }
QLabel#listNotReady { font-size: 14pt; color: #1d3557; }
)";

}  // namespace

urunlistesiyeni::urunlistesiyeni(QWidget *parent)
    : QWidget(parent)
    , m_editor(new kisiekle2(this))
    , m_priceFrame(new fiyatdegistirmeframe(this))
{
    setObjectName(QStringLiteral("urunlistesiyeni"));
    setWindowTitle(QStringLiteral("Ürün listesi"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QLatin1String(kStyle));

    // The list itself is not built yet: its frame says so and offers the
    // editor's way in.
    auto *list = new QGroupBox(QStringLiteral("ÜRÜN LİSTESİ"), this);
    list->setObjectName(QStringLiteral("vkFs"));
    vkFs = list;
    auto *notReady = new QLabel(QStringLiteral("Bu ekran henüz hazır değil."), list);
    notReady->setObjectName(QStringLiteral("listNotReady"));
    notReady->setAlignment(Qt::AlignCenter);
    CandyButton *urunekleme = products::ui::touchKey(QStringLiteral("urunekleme"), QStringLiteral("EKLE"), list, 13);
    CandyButton *kapat = products::ui::touchKey(QStringLiteral("listeKapat"), QStringLiteral("KAPAT"), list, 13);
    for (CandyButton *button : {urunekleme, kapat})
        button->setMinimumSize(160, 56);
    connect(urunekleme, &QAbstractButton::clicked, this, &urunlistesiyeni::addProduct);
    connect(kapat, &QAbstractButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(urunekleme);
    buttons->addWidget(kapat);
    buttons->addStretch(1);
    auto *inner = new QVBoxLayout(list);
    inner->addStretch(1);
    inner->addWidget(notReady);
    inner->addLayout(buttons);
    inner->addStretch(1);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->addWidget(list);

    m_editor->hide();
    setMinimumSize(m_editor->minimumSizeHint());
    connect(m_editor, &kisiekle2::productsChanged, this, &urunlistesiyeni::productsChanged);
    connect(m_editor, &kisiekle2::editorClosed, this, &urunlistesiyeni::backToList);
    connect(m_editor, &kisiekle2::groupEditorRequested, this, [] { grub::openModal(); });
    connect(m_editor, &kisiekle2::bulkRegroupRequested, this, [] { topligrubdegistirme::open(); });
    connect(m_priceFrame, &fiyatdegistirmeframe::productsChanged, this, &urunlistesiyeni::productsChanged);
    connect(m_priceFrame, &fiyatdegistirmeframe::frameClosed, this, &urunlistesiyeni::backToList);
}

urunlistesiyeni &urunlistesiyeni::screen()
{
    return screens::get<urunlistesiyeni>();
}

void urunlistesiyeni::showScreen()
{
    urunlistesiyeni &shown = screen();
    // The whole screen, also where no window manager maximizes it.
    if (const QScreen *display = QGuiApplication::primaryScreen())
        shown.setGeometry(display->availableGeometry());
    shown.showMaximized();
    shown.raise();
    shown.activateWindow();
}

void urunlistesiyeni::showEditorForAdding()
{
    m_editor->setMode(products::editor::kModeAdd);
    m_editor->show();
    m_editor->raise();
    m_editor->focusCodeSoon();
    m_editor->refreshGroups();
    m_editor->selectFirstGroup();
}

void urunlistesiyeni::openFromMainMenu()
{
    showScreen();
    urunlistesiyeni &shown = screen();
    shown.showEditorForAdding();
    shown.m_editor->focusCode();
}

void urunlistesiyeni::openForMissingCode(const QString &code)
{
    showScreen();
    urunlistesiyeni &shown = screen();
    shown.m_editor->setCode(code);
    shown.showEditorForAdding();
    shown.m_editor->focusName();
}

void urunlistesiyeni::showWithCode(const QString &code)
{
    showScreen();
    urunlistesiyeni &shown = screen();
    shown.m_editor->show();
    shown.m_editor->raise();
    shown.m_editor->setCode(code);
}

void urunlistesiyeni::addProduct()
{
    m_editor->clearEditor();
    showEditorForAdding();
}

void urunlistesiyeni::editProduct(qint64 no)
{
    const std::optional<products::Product> product = products::findByNo(connection::Db(), no);
    if (!product) {
        msgbox::show(this, QMessageBox::NoIcon, modulegeneral::ProgramTitle(), QStringLiteral("Listeden bir ürün seçin"));
        return;
    }
    m_editor->loadProduct(*product);
    m_editor->show();
    m_editor->raise();
    m_editor->focusPrice();
}

void urunlistesiyeni::changePrices(qint64 no)
{
    if (const std::optional<products::Product> product = products::findByNo(connection::Db(), no))
        m_priceFrame->openFor(*product);
}

void urunlistesiyeni::deleteProduct(qint64 no)
{
    const std::optional<products::Product> product = products::findByNo(connection::Db(), no);
    if (!product) {
        msgbox::show(this, QMessageBox::NoIcon, modulegeneral::ProgramTitle(), QStringLiteral("Listeden bir ürün seçin"));
        return;
    }
    if (!msgbox::ask(this, QMessageBox::Question, QStringLiteral("ÜRÜN SİLME ONAYI"),
                     product->urun + QStringLiteral(" ÜRÜNÜ  SİLİNSİN Mİ?")))
        return;
    const products::editor::DeleteResult result = products::editor::remove(connection::Db(), no);
    if (result.status == products::editor::Status::Deleted) {
        msgbox::show(this, QMessageBox::NoIcon, modulegeneral::ProgramTitle(), result.message);
        emit productsChanged();
    } else if (!result.message.isEmpty()) {
        msgbox::show(this, QMessageBox::Critical, modulegeneral::ProgramTitle(), result.message);
    }
}

// Every activation reads the groups again, so a group added meanwhile is
// offered at once.
bool urunlistesiyeni::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        m_editor->refreshGroups();
        m_editor->applyTradeCaptions();
    }
    return QWidget::event(event);
}

void urunlistesiyeni::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_editor->setGeometry(rect());
    m_priceFrame->setGeometry(rect());
}

void urunlistesiyeni::backToList()
{
    vkFs->setFocus();
}
