// Saving from the product editor: its buttons, the save and what follows
// it, and the label buttons that save first.
#include "products/ui/kisiekle2.h"

#include "core/connection.h"
#include "core/glossy/candybutton.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenopeners.h"
#include "core/ui/warning.h"
#include "products/ports.h"
#include "products/ui/touchkeys.h"
#include "products/ui/weightsampling.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QTimer>

namespace {

namespace editor = products::editor;
using products::ui::kEditorKey;

// Labels print where the program installed their printing; otherwise the
// editor says so.
bool labelsPrint(QWidget *editor)
{
    // A false answer means the user has already been told, so callers just return. They ask this
    // before save(), so a label button that cannot print leaves the product unsaved and the fields
    // as typed.
    if (products::labels().printsLabels())
        return true;
    screenopeners::showNotReady(editor);
    return false;
}

void showMessage(QWidget *parent, const QString &text)
{
    msgbox::show(parent, QMessageBox::NoIcon, modulegeneral::ProgramTitle(), text);
}

}  // namespace

QWidget *kisiekle2::buildButtons()
{
    auto *panel = new QWidget(this);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    auto *kaydet = namedwidgets::touchButton(QStringLiteral("kaydet"), QStringLiteral("KAYDET"), panel,
                                             kEditorKey.withPoints(13));
    auto *cmdadd = namedwidgets::touchButton(QStringLiteral("cmdadd"), QStringLiteral("KAYDET VE ÇIK"), panel,
                                             kEditorKey.withPoints(13));
    sayim = namedwidgets::touchButton(QStringLiteral("sayim"), QStringLiteral("ÖRNEK KAYDET"), panel,
                                      kEditorKey.withPoints(13));
    auto *cmdClose = namedwidgets::touchButton(QStringLiteral("cmdClose"), QStringLiteral("KAPAT"), panel,
                                               kEditorKey.withPoints(13));
    for (CandyButton *button : {kaydet, cmdadd, sayim, cmdClose}) {
        button->setMinimumHeight(52);
        row->addWidget(button);
    }
    // The result of save() is dropped here because finishSave() has already shown the outcome and
    // this button has no further step that depends on it.
    connect(kaydet, &QAbstractButton::clicked, this, &kisiekle2::save);
    connect(cmdadd, &QAbstractButton::clicked, this, [this] {
        // A refused save keeps the editor open, so nothing typed is lost.
        if (save())
            closeEditor();
    });
    connect(sayim, &QAbstractButton::clicked, this, &kisiekle2::saveSample);
    connect(cmdClose, &QAbstractButton::clicked, this, &kisiekle2::closeEditor);
    return panel;
}

QWidget *kisiekle2::buildLabelButtons()
{
    auto *panel = new QWidget(this);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    auto *vkCommand6 = namedwidgets::touchButton(QStringLiteral("vkCommand6"), QStringLiteral("KAYDET VE ETİKET BAS"),
                                                 panel, kEditorKey.withPoints(10));
    auto *vkCommand7 = namedwidgets::touchButton(QStringLiteral("vkCommand7"),
                                                 QStringLiteral("KAYDET VE FİŞ RAF ETİKETİ "), panel,
                                                 kEditorKey.withPoints(10));
    auto *vkCommand10 = namedwidgets::touchButton(QStringLiteral("vkCommand10"), QStringLiteral("TERAZİ BARKOD YAZDIR"),
                                                  panel, kEditorKey.withPoints(10));
    for (CandyButton *button : {vkCommand6, vkCommand7, vkCommand10})
        row->addWidget(button);
    connect(vkCommand6, &QAbstractButton::clicked, this, &kisiekle2::saveAndShowQuickLabels);
    connect(vkCommand7, &QAbstractButton::clicked, this, &kisiekle2::saveAndPrintShelfLabel);
    connect(vkCommand10, &QAbstractButton::clicked, this, &kisiekle2::printWeighedLabel);
    return panel;
}

void kisiekle2::saveAndPrintShelfLabel()
{
    if (!labelsPrint(this))
        return;
    // A successful save empties the fields, so the label is asked for by m_savedCode, which
    // finishSave() stores before clearing, and not by the text of barkod.
    if (save())
        products::labels().printSavedShelfLabel(m_savedCode);
}

void kisiekle2::saveAndShowQuickLabels()
{
    if (!labelsPrint(this))
        return;
    // After a refused or failed save m_savedCode still holds the code of an earlier save, so it
    // must not be used unless save() returned true.
    if (save())
        products::labels().showQuickLabels(m_savedCode);
}

// Builds the label from what the fields hold now and saves nothing, so the editor keeps its
// contents and its mode.
void kisiekle2::printWeighedLabel()
{
    if (!labelsPrint(this))
        return;
    // Comes before the fields are read, so that anything the reading puts into them reaches the
    // label.
    m_sampling->readWeight();
    products::labels().printWeighedLabel({barkod->text(), urun->text(), satisf->text(), satis3->text(), satis4->text(),
                                          birim2->text(), ulke->text(), sontarih->date()});
}

bool kisiekle2::save()
{
    // Sampling ends before form() reads the fields, so it cannot change them between the reading
    // and the save.
    m_sampling->stop();
    editor::Form typed = form();
    const editor::SaveAnswer answer = editor::save(connection::Db(), typed);
    // Puts the form back into the fields, with any change the save made to it. This has to precede
    // finishSave(), which empties the editor after a success; the other way round the saved
    // product would reappear in the cleared fields.
    showForm(typed);
    return finishSave(answer);
}

// Follows the same path as save(), but sampling keeps running until the sample has been stored and
// the form shown again.
bool kisiekle2::saveSample()
{
    editor::Form typed = form();
    const editor::SaveAnswer answer = editor::saveSample(connection::Db(), typed);
    showForm(typed);
    m_sampling->stop();
    return finishSave(answer);
}

// After a save the editor is emptied for the next product; an edit also
// closes it. A refused or failed save keeps everything typed.
bool kisiekle2::finishSave(const editor::SaveAnswer &answer)
{
    if (answer.result.wasRefused()) {
        showMessage(this, answer.result.message());
        const QMap<editor::Box, QLineEdit *> boxes{
            {editor::Box::Barcode, barkod},     {editor::Box::Name, urun},
            {editor::Box::Price, satisf},       {editor::Box::Cost, gelis},
            {editor::Box::CardPrice, satis2},   {editor::Box::SecondPrice, satis3},
            {editor::Box::FourthPrice, satis4}, {editor::Box::Stock, stok},
            {editor::Box::CriticalStock, kritikstok}, {editor::Box::Vat, kdv},
            {editor::Box::Points, Puan}};
        // The answer need not name a box, and a box without an entry in the map leaves the focus
        // where it was.
        if (answer.focus && boxes.contains(*answer.focus))
            boxes.value(*answer.focus)->setFocus();
        return false;
    }
    if (answer.result.hasFailed()) {
        msgbox::show(this, QMessageBox::Critical, modulegeneral::ProgramTitle(), answer.result.message());
        return false;
    }
    // An answer that is neither refused, failed nor saved skips this block but still empties the
    // editor below; the false returned at the end then keeps callers from printing a label. A
    // picture problem is reported on its own and does not undo the save.
    if (answer.saved()) {
        m_savedCode = answer.savedCode;
        showNotice(answer.result.message());
        if (!answer.pictureProblem.isEmpty())
            msgbox::show(this, QMessageBox::Information, modulegeneral::ProgramTitle(), answer.pictureProblem);
    }
    // Read before anything below can change the mode: closeEditor() and setMode() both put it back
    // to adding, after which an edit could not be told from a new product.
    const bool editing = mode() != editor::kModeAdd;
    clearEditor();
    emit productsChanged();
    if (editing)
        closeEditor();
    setMode(editor::kModeAdd);
    barkod->setFocus();
    return answer.saved();
}

void kisiekle2::showNotice(const QString &text)
{
    uyari->setText(text);
    uyari->show();
    // Starting a QTimer that is already running restarts it, so a second notice gets the full
    // interval and is not cut short by the first one.
    uyarizamani->start();
}

// Discards whatever is typed without asking or saving, so callers that want it kept must save
// first. The widget is hidden, not destroyed, and is left empty and in add mode for its next use.
// The signal goes out last, when listeners find the editor already hidden.
void kisiekle2::closeEditor()
{
    setMode(editor::kModeAdd);
    clearEditor();
    abc->hide();
    hide();
    emit editorClosed();
}
