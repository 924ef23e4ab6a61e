/*
 * Carries the product editor's save from the button press to the emptied form. The save buttons
 * lead to save() or saveSample(), which take the form from the editor, hand it to the
 * products::editor functions, show it again and pass the answer to finishSave(). That method
 * decides between keeping the boxes as they are and emptying the editor with written() emitted.
 * The label buttons that save first work from the code kept there, because the boxes have been
 * emptied by then.
 */
#include "products/ui/editorsaving.h"

#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/ui/figurebox.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenopeners.h"
#include "core/ui/warning.h"
#include "products/ports.h"
#include "products/ui/kisiekle2.h"
#include "products/ui/touchkeys.h"
#include "products/ui/weightsampling.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

namespace {

namespace editor = products::editor;
using products::ui::kEditorKey;

constexpr int kNoticeMs = 1000;

// Labels print where the program installed their printing; otherwise the
// editor says so.
bool labelsPrint(QWidget *editor)
{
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

namespace products::ui {

EditorSaving::EditorSaving(kisiekle2 *editor, WeightSampling *sampling)
    : QObject(editor)
    , m_editor(editor)
    , m_sampling(sampling)
    , uyari(new QLabel(editor))
    , uyarizamani(new QTimer(this))
{
    uyari->setObjectName(QStringLiteral("uyari"));
    // Its row stays when it hides, so nothing around it moves.
    QSizePolicy keepsRoom = uyari->sizePolicy();
    keepsRoom.setRetainSizeWhenHidden(true);
    uyari->setSizePolicy(keepsRoom);
    uyari->hide();
    uyarizamani->setObjectName(QStringLiteral("uyarizamani"));
    uyarizamani->setSingleShot(true);
    uyarizamani->setInterval(kNoticeMs);
    connect(uyarizamani, &QTimer::timeout, uyari, &QWidget::hide);
    // A key the figure boxes were not listed for is told in the notice.
    figurebox::tellUnlistedKeysIn(editor, [this](const QString &word) { showNotice(word); });
}

QWidget *EditorSaving::buildButtons()
{
    auto *panel = new QWidget(m_editor);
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
    connect(kaydet, &QAbstractButton::clicked, this, &EditorSaving::save);
    connect(cmdadd, &QAbstractButton::clicked, this, [this] {
        // A refused save keeps the editor open, so nothing typed is lost.
        if (save())
            m_editor->closeEditor();
    });
    connect(sayim, &QAbstractButton::clicked, this, &EditorSaving::saveSample);
    connect(cmdClose, &QAbstractButton::clicked, m_editor, &kisiekle2::closeEditor);
    return panel;
}

QWidget *EditorSaving::buildLabelButtons()
{
    auto *panel = new QWidget(m_editor);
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
    connect(vkCommand6, &QAbstractButton::clicked, this, &EditorSaving::saveAndShowQuickLabels);
    connect(vkCommand7, &QAbstractButton::clicked, this, &EditorSaving::saveAndPrintShelfLabel);
    connect(vkCommand10, &QAbstractButton::clicked, this, &EditorSaving::printWeighedLabel);
    return panel;
}

void EditorSaving::offerSample(bool counted)
{
    // The button is null until buildButtons() has made it, so that call must come first.
    sayim->setVisible(counted);
}

void EditorSaving::saveAndPrintShelfLabel()
{
    // Asked before saving, so where labels cannot be printed the product stays unsaved and the
    // boxes stay as typed.
    if (!labelsPrint(m_editor))
        return;
    // The boxes are already empty when save() returns true, so the label goes by the code
    // finishSave() kept.
    if (save())
        products::labels().printSavedShelfLabel(m_savedCode);
}

void EditorSaving::saveAndShowQuickLabels()
{
    if (!labelsPrint(m_editor))
        return;
    if (save())
        products::labels().showQuickLabels(m_savedCode);
}

void EditorSaving::printWeighedLabel()
{
    if (!labelsPrint(m_editor))
        return;
    // The weight is read before the form is taken, so anything the reading changes in the boxes
    // reaches the label. Nothing is saved here, and m_savedCode plays no part.
    m_sampling->readWeight();
    const editor::Form shown = m_editor->form();
    products::labels().printWeighedLabel({shown.barkod, shown.urun, shown.satisf, shown.satis3, shown.satis4,
                                          shown.birim2, shown.ulke, shown.sontarih});
}

bool EditorSaving::save()
{
    // Sampling ends first, so the form is read after anything it changed in the boxes.
    m_sampling->stop();
    editor::Form typed = m_editor->form();
    const editor::SaveAnswer answer = editor::save(connection::Db(), typed);
    // The form goes back into the boxes even when the save was refused or failed, so whatever
    // editor::save() altered in it is seen by the user.
    m_editor->showForm(typed);
    return finishSave(answer);
}

bool EditorSaving::saveSample()
{
    editor::Form typed = m_editor->form();
    const editor::SaveAnswer answer = editor::saveSample(connection::Db(), typed);
    m_editor->showForm(typed);
    // Unlike in save(), the sampling is left alone until the form has been read, saved and shown
    // again.
    m_sampling->stop();
    return finishSave(answer);
}

// After a save the editor is emptied for the next product; an edit also
// closes it. A refused or failed save keeps everything typed.
bool EditorSaving::finishSave(const editor::SaveAnswer &answer)
{
    if (answer.result.wasRefused()) {
        showMessage(m_editor, answer.result.message());
        // A refusal need not name a box; without one the focus is not moved.
        if (answer.focus)
            m_editor->focusBox(*answer.focus);
        return false;
    }
    if (answer.result.hasFailed()) {
        msgbox::show(m_editor, QMessageBox::Critical, modulegeneral::ProgramTitle(), answer.result.message());
        return false;
    }
    if (answer.saved()) {
        // Kept for the label buttons. A refused or failed save has returned above and leaves the
        // code of an earlier product here, so they must check save() before using it.
        m_savedCode = answer.savedCode;
        showNotice(answer.result.message());
        // Neither a picture problem nor a moved text undoes the save: each gets a message box
        // besides the notice, and the method still returns true.
        if (!answer.pictureProblem.isEmpty())
            msgbox::show(m_editor, QMessageBox::Information, modulegeneral::ProgramTitle(), answer.pictureProblem);
        if (!answer.moved.isEmpty())
            msgbox::show(m_editor, QMessageBox::Warning, QStringLiteral("UYARI"), answer.moved);
    }
    // Read before the mode is set back to add below; read after that, an edit would look like a
    // new product and its editor would stay open.
    const bool editing = m_editor->mode() != editor::kModeAdd;
    m_editor->clearEditor();
    // Receivers run when the boxes are already empty but before the editor of an edited product is
    // closed.
    emit written();
    if (editing)
        m_editor->closeEditor();
    // Done after an edit too, so the editor is left in add mode with the focus on the code
    // whichever mode it was in.
    m_editor->setMode(editor::kModeAdd);
    m_editor->focusCode();
    return answer.saved();
}

void EditorSaving::showNotice(const QString &text)
{
    uyari->setText(text);
    uyari->show();
    // Starting a running timer begins its interval again: a second notice 600 ms after the first
    // replaces the text and stays its own full 1000 ms, until 1600 ms.
    uyarizamani->start();
}

}  // namespace products::ui
