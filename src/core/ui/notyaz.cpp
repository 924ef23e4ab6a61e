/*
 * Edits one stored note in a plain text box. Each show event fills the box anew from the notes
 * store, so text left from an earlier showing is replaced, not kept. Saving hands the whole text
 * to the store and closes only when that worked; the other key closes without saving or asking.
 */
#include "core/ui/notyaz.h"

#include "core/glossy/candybutton.h"
#include "core/notes.h"
#include "core/ui/look.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/warning.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// Each showing leaves the caret after one blank typed at the end.
const QString kTypedOnShow = QStringLiteral(" ");

}  // namespace

notyaz::notyaz(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("notyaz"));
    setWindowTitle(QStringLiteral("NOT YAZ"));
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("page"));

    auto *frame = new QGroupBox(QStringLiteral("NOTLARINI YAZINIZ"), this);
    notlar = new QPlainTextEdit(frame);
    notlar->setObjectName(QStringLiteral("notlar"));
    const namedwidgets::KeyLook look{.points = 12, .least = {180, 48}};
    vkCommand2 = namedwidgets::touchButton(QStringLiteral("vkCommand2"), QStringLiteral("KAYDET ve  KAPAT"), frame,
                                           look);
    vkCommand1 = namedwidgets::touchButton(QStringLiteral("vkCommand1"), QStringLiteral("VAZGEÇ"), frame, look);
    connect(vkCommand2, &QAbstractButton::clicked, this, &notyaz::saveAndClose);
    connect(vkCommand1, &QAbstractButton::clicked, this, &QWidget::close);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(vkCommand2);
    buttons->addWidget(vkCommand1);
    auto *inner = new QVBoxLayout(frame);
    inner->setContentsMargins(16, 24, 16, 12);
    // The stretch gives all spare height to the text box; the row of keys keeps its own.
    inner->addWidget(notlar, 1);
    inner->addLayout(buttons);
    auto *root = new QVBoxLayout(this);
    root->addWidget(frame);
    resize(640, 480);
}

void notyaz::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    load();
}

void notyaz::load()
{
    // No stored value to read gives an empty box, not an error.
    notlar->setPlainText(notes::read().value_or(QString()));
    notlar->setFocus();
    // setPlainText leaves the caret at the start and insertPlainText writes at the caret, so the
    // move comes between them: "SÜT" becomes "SÜT " with the caret last. Without it the blank
    // would stand before the first letter.
    notlar->moveCursor(QTextCursor::End);
    notlar->insertPlainText(kTypedOnShow);
}

// A note that could not be stored is said, and the screen stays open with
// the text, so that nothing typed is lost.
void notyaz::saveAndClose()
{
    if (!modulegeneral::WarnUnlessDone(notes::save(notlar->toPlainText()), this))
        return;
    close();
}
