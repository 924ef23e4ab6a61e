/*
 * Builds the side of the product editor: one switch button above a stack of two pages, the picture
 * with the keypad and the quick sale keys. The hidden line edit yol1 holds the picture's path;
 * showPicture() and clearPicture() set it together with the label, and picturePath() and
 * hasPicture() read it. Key presses, a chosen file and the request for a picture code only leave
 * as signals, for the receivers to act on.
 */
#include "products/ui/editorside.h"

#include "core/glossy/candybutton.h"
#include "core/picturefile.h"
#include "core/ui/filedialogs.h"
#include "core/ui/screenfit.h"
#include "platform/programfolder.h"
#include "products/productrecord.h"
#include "products/ui/touchkeys.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace products::ui {

namespace {

constexpr int kPictureWidth = 220;
constexpr int kPictureHeight = 150;
constexpr int kQuickKeysWidth = 520;

// The keypad: index order of the keys, laid out as a calculator.
const QStringList &keypadCaptions()
{
    // The position in this list is the key's index property, and the place list in
    // buildPicturePanel() runs parallel to it, so a change here needs the same change there.
    static const QStringList captions{"7", "8", "9", "4", "5", "6", "1", ",", "2", "3", kClearKey, "0"};
    return captions;
}

}  // namespace

EditorSide::EditorSide(QWidget *editor)
    : QObject(editor)
    , m_editor(editor)
    , yol1(new QLineEdit(editor))
    , resim1(new QLabel(editor))
    , m_emptyPicture(kPictureWidth, kPictureHeight)
{
    yol1->setObjectName(QStringLiteral("yol1"));
    yol1->hide();
    resim1->setObjectName(QStringLiteral("resim1"));
    resim1->setFixedSize(kPictureWidth, kPictureHeight);
    resim1->setAlignment(Qt::AlignCenter);
    // A new pixmap has undefined contents until it is filled, so this must come before
    // clearPicture() puts it on the label.
    m_emptyPicture.fill(Qt::white);
    clearPicture();
}

QWidget *EditorSide::build(const std::function<QuickKeyLayout::Shown()> &shown)
{
    auto *side = new QWidget(m_editor);
    auto *stack = new QStackedLayout;
    auto *switchKeys = namedwidgets::touchButton(QStringLiteral("hizlituslarigoster"),
                                                 QStringLiteral("HIZLI SATIŞ TUŞLARI"), side,
                                                 kEditorKey.withPoints(10));
    auto *sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(0, 0, 0, 0);
    sideColumn->setSpacing(4);
    sideColumn->addWidget(switchKeys);
    sideColumn->addLayout(stack, 1);
    m_quickKeys = new QuickKeyLayout(shown, side);
    connect(switchKeys, &QAbstractButton::clicked, this, [this, stack, switchKeys, side] {
        // The page shown now decides where the press leads, and the new caption names the page
        // that the next press will bring.
        const bool showKeys = stack->currentWidget() != m_quickKeys;
        stack->setCurrentWidget(showKeys ? static_cast<QWidget *>(m_quickKeys) : stack->widget(0));
        switchKeys->setCaption(showKeys ? QStringLiteral("RESİM VE TUŞ TAKIMI") : QStringLiteral("HIZLI SATIŞ TUŞLARI"));
        // The key page demands 520 scaled to the screen; going back to the picture sets 0, so the
        // side may become narrow again.
        side->setMinimumWidth(showKeys ? screenfit::scaled(kQuickKeysWidth) : 0);
    });
    // Added first, which makes it the page shown at the start and the widget(0) that the switch
    // returns to.
    stack->addWidget(buildPicturePanel(side));
    stack->addWidget(m_quickKeys);
    return side;
}

QWidget *EditorSide::buildPicturePanel(QWidget *side)
{
    auto *panel = new QWidget(side);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // The layout takes the label over from the editor as a child of this panel, so it hides along
    // with the page.
    column->addWidget(resim1, 0, Qt::AlignHCenter);
    auto *pictureRow = new QHBoxLayout;
    auto *resimekle1 = namedwidgets::touchButton(QStringLiteral("resimekle1"), QStringLiteral("ÜRÜN RESMİ EKLE"), panel,
                                                 kEditorKey.withPoints(10));
    auto *resimsil1 = namedwidgets::touchButton(QStringLiteral("resimsil1"), QStringLiteral("Sil"), panel,
                                                kEditorKey.withPoints(10));
    auto *Command1 = namedwidgets::touchButton(QStringLiteral("Command1"), QStringLiteral("RESİM KODU VER"), panel,
                                               kEditorKey.withPoints(10));
    pictureRow->addWidget(resimekle1, 2);
    pictureRow->addWidget(resimsil1, 1);
    pictureRow->addWidget(Command1, 1);
    column->addLayout(pictureRow);
    connect(resimekle1, &QAbstractButton::clicked, this, &EditorSide::openPictureDialog);
    connect(resimsil1, &QAbstractButton::clicked, this, &EditorSide::clearPicture);
    connect(Command1, &QAbstractButton::clicked, this, &EditorSide::pictureCodeRequested);

    auto *tuslar = new QWidget(panel);
    tuslar->setObjectName(QStringLiteral("tuslar"));
    auto *keys = new QGridLayout(tuslar);
    keys->setContentsMargins(0, 0, 0, 0);
    keys->setSpacing(4);
    // Shown as a calculator: 7 8 9 / 4 5 6 / 1 2 3 / , 0 SİL.
    const QList<int> places{0, 1, 2, 3, 4, 5, 6, 9, 7, 8, 11, 10};
    for (int index = 0; index < keypadCaptions().size(); ++index) {
        const QString caption = keypadCaptions().at(index);
        CandyButton *key = namedwidgets::touchButton(QStringLiteral("tus"), caption, tuslar, kEditorKey.withPoints(16));
        // The keys share one object name, so the index tells them apart; it follows
        // keypadCaptions() and not the place on the screen.
        key->setProperty("index", index);
        key->setMinimumSize(64, 48);
        key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The place counts cells row by row, three to a row. Index 7, the comma, has place 9 and
        // lands in row 3, column 0; index 9, the "3", has place 8 and lands in row 2, column 2.
        keys->addWidget(key, places[index] / 3, places[index] % 3);
        connect(key, &QAbstractButton::clicked, this, [this, caption] { emit keyPressed(caption); });
    }
    column->addWidget(tuslar, 1);
    return panel;
}

void EditorSide::openPictureDialog()
{
    // The first dialog opens in the program folder, later ones in the folder of the file chosen
    // last; a cancelled dialog leaves that folder as it was.
    if (m_pictureFolder.isEmpty())
        m_pictureFolder = platform::programFolder().absolutePath();
    const auto chosen = filedialogs::openFileToRead(m_editor, QStringLiteral("Ürün resmi seçin"), m_pictureFolder,
                                                    QStringLiteral("Resimler (*.jpg *.jpeg *.png *.bmp *.gif)"));
    if (!chosen)
        return;
    m_pictureFolder = QFileInfo(chosen->given()).absolutePath();
    // Only announces the file: neither the label nor yol1 changes here.
    emit pictureChosen(chosen->given());
}

QString EditorSide::picturePath() const
{
    return yol1->text();
}

bool EditorSide::hasPicture() const
{
    // An empty path and kNoPicture both count as no picture; clearPicture() leaves the latter.
    return !yol1->text().isEmpty() && yol1->text() != products::kNoPicture;
}

bool EditorSide::showPicture(const QString &path)
{
    const QPixmap picture = QPixmap::fromImage(picturefile::read(platform::shopfiles::toRead(path)));
    // A file that yields no image also drops the picture shown before, so the label and the path
    // stay in step.
    if (picture.isNull()) {
        clearPicture();
        return false;
    }
    // Fits the picture inside the label with its proportions kept: 1000×500 becomes 220×110, and a
    // small 110×75 is enlarged to 220×150.
    resim1->setPixmap(picture.scaled(resim1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // Keeps the path as it was given, not the one toRead() returned for reading.
    yol1->setText(path);
    return true;
}

void EditorSide::clearPicture()
{
    // Resets only the label and the path; the picture's file is not touched, also when the delete
    // button calls this.
    resim1->setPixmap(m_emptyPicture);
    yol1->setText(products::kNoPicture);
}

}  // namespace products::ui
