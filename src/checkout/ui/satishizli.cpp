/*
 * Builds a grid of page keys above a grid of sale keys, and writes the product code typed in the
 * linked editor onto whichever sale key is pressed. Showing the screen redraws the page captions,
 * returns to page 0 and reads that page's keys; a page key changes m_page and reads them again. A
 * sale key is saved under the same m_page that the reading uses. After a successful save the keys
 * are read again and keyWritten tells listeners.
 */
#include "checkout/ui/satishizli.h"

#include "checkout/ui/quickkeyframes.h"
#include "checkout/ui/touchparts.h"
#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/warning.h"
#include "checkout/quicksale.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quicksale = checkout::quicksale;

namespace {

// Key i goes to row i / 9 and column i % 9, so index 10 sits in row 1, column 1.
constexpr int kKeyColumns = 9;
constexpr int kPagesPerRow = 6;
const QString kNoCode =
    QStringLiteral("Önce satış ekranındaki hızlı tuş düzenleyicisine ürünün barkodunu girin, sonra tuşa basın.");

}  // namespace

satishizli::satishizli(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("satishizli"));
    setWindowTitle(QStringLiteral("HIZLI SATIŞ TUŞLARI"));
    auto *column = new QVBoxLayout(this);
    auto *pages = new QGridLayout;
    for (int i = 0; i < products::quickkeys::kPages; ++i) {
        CandyButton *page = namedwidgets::touchButton(QStringLiteral("hizliayar"), {}, this, checkout::ui::kScreenKey,
                                                      i);
        hizliayar << page;
        pages->addWidget(page, i / kPagesPerRow, i % kPagesPerRow);
        connect(page, &CandyButton::clicked, this, [this, i] { pressPage(i); });
    }
    auto *keys = new QGridLayout;
    for (int i = 0; i < quicksale::kSecondScreenKeys; ++i) {
        CandyButton *key = namedwidgets::touchButton(QStringLiteral("hizlitus1"), {}, this, checkout::ui::kScreenKey,
                                                     i);
        checkout::ui::setBoldPointSize(key, 11);
        hizlitus1 << key;
        keys->addWidget(key, i / kKeyColumns, i % kKeyColumns);
        // The button list counts from 0, but saveKey gets a number counting from 1: the first
        // button passes 1.
        connect(key, &CandyButton::clicked, this, [this, i] { pressKey(i + 1); });
    }
    // Pages and keys keep their places whatever their captions.
    for (CandyButton *named : hizliayar + hizlitus1)
        screenfit::showsData(named);
    screenfit::shareEqually(pages);
    screenfit::shareEqually(keys);
    kapat = namedwidgets::touchButton(QStringLiteral("kapat"), QStringLiteral("KAPAT"), this, checkout::ui::kScreenKey);
    connect(kapat, &CandyButton::clicked, this, &QWidget::close);
    column->addLayout(pages);
    column->addLayout(keys, 1);
    column->addWidget(kapat);
    resize(screenfit::scaled(1100), screenfit::scaled(640));
}

void satishizli::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // LoadPages sets m_page back to 0, so it has to run before LoadKeys, which reads by m_page.
    LoadPages();
    LoadKeys();
}

void satishizli::LoadPages()
{
    checkout::ui::showPageCaptions(hizliayar);
    m_page = 0;
}

// Keys without a row keep the caption they had.
void satishizli::LoadKeys()
{
    connection::EnsureOpen();
    const QList<quicksale::Key> keys = quicksale::pageKeys(connection::Db(), m_page, quicksale::kSecondScreenKeys);
    // The index is used for both lists, so pageKeys must answer with at least one entry per
    // button, rows that do not exist included.
    for (int index = 0; index < hizlitus1.size(); ++index)
        if (keys.at(index).exists)
            hizlitus1[index]->setText(keys.at(index).caption);
}

void satishizli::pressPage(int page)
{
    m_page = page;
    LoadKeys();
}

void satishizli::pressKey(int key)
{
    // The editor is held by a QPointer: once deleted it reads as null and counts as having no
    // code, just as blank text does.
    const QString code = m_editor ? m_editor->hizlisatisbarkod->text().trimmed() : QString();
    if (code.isEmpty()) {
        msgbox::show(this, QMessageBox::Information, modulegeneral::ProgramTitle(), kNoCode);
        return;
    }
    connection::EnsureOpen();
    const quicksale::SaveAnswer result = quicksale::saveKey(connection::Db(), m_page, key, code, true);
    // A false answer ends the press here: no captions are read again and no listener is told.
    if (!checkout::ui::tellKeyWritten(this, result))
        return;
    LoadKeys();
    emit keyWritten();
}

void satishizli::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
