/*
 * Asks for one figure in a dialog that can be accepted only once its refusal function returns an
 * empty text. The OK button leads to accept(), which runs that function on the box and either
 * shows the reason and stays open or lets QDialog close. askQuantity() wraps the whole round and
 * gives nothing on cancel.
 */
#include "core/ui/figurequestion.h"

#include "core/ui/msgbox.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

FigureQuestion::FigureQuestion(QWidget *parent, const QString &title, const QString &prompt, FigureBox::Kind kind,
                               const QString &notAFigure, const QString &typed)
    : QDialog(parent)
    , m_box(new FigureBox(kind, QStringLiteral("sorulanrakam"), this))
    , m_refusal([notAFigure](const FigureBox &box) { return box.refusal(notAFigure); })
{
    setObjectName(QStringLiteral("rakamsorusu"));
    setWindowTitle(title);
    auto *label = new QLabel(prompt, this);
    label->setWordWrap(true);
    label->setBuddy(m_box);
    m_box->setText(typed);
    m_box->selectAll();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &FigureQuestion::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FigureQuestion::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_box);
    layout->addWidget(buttons);
    m_box->setFocus();
}

// Replaces the default check whole, so the box's own refusal counts only if the new function asks
// for it. The function must not be empty, since accept() calls it unchecked.
void FigureQuestion::setRefusal(Refusal refusal)
{
    m_refusal = std::move(refusal);
}

void FigureQuestion::accept()
{
    if (const QString why = m_refusal(*m_box); !why.isEmpty()) {
        msgbox::show(this, QMessageBox::NoIcon, windowTitle(), why);
        m_box->setFocus();
        return;
    }
    QDialog::accept();
}

std::optional<Quantity> FigureQuestion::askQuantity(QWidget *parent, const QString &title, const QString &prompt,
                                                    const QString &notAFigure)
{
    FigureQuestion question(parent, title, prompt, FigureBox::Kind::Quantity, notAFigure);
    if (question.exec() != QDialog::Accepted)
        return std::nullopt;
    // The box is a child of the local dialog, so its value is taken before the dialog goes out of
    // scope.
    return question.box()->quantity();
}
