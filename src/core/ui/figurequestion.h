#pragma once

#include "core/ui/figurebox.h"

#include <QDialog>

#include <functional>

// The one question that asks a person for a figure: the prompt over the
// figure box. OK on a text that is not taken says why and keeps the
// question open with the text as typed, to be mended; Cancel takes
// nothing. No figure is asked in any other dialog.
class FigureQuestion : public QDialog {
    Q_OBJECT

public:
    // Why the box's text is not taken; empty when it is.
    using Refusal = std::function<QString(const FigureBox &box)>;

    // The box's own refusal, after the screen's words `notAFigure`
    // (FigureBox::refusal), unless setRefusal gives another.
    FigureQuestion(QWidget *parent, const QString &title, const QString &prompt, FigureBox::Kind kind,
                   const QString &notAFigure, const QString &typed = QString());

    FigureBox *box() const { return m_box; }
    void setRefusal(Refusal refusal);

    // Closes only on a text that is taken.
    void accept() override;

    // The question's figure of its kind, asked until it is taken or the
    // question is cancelled.
    static std::optional<Quantity> askQuantity(QWidget *parent, const QString &title, const QString &prompt,
                                               const QString &notAFigure);

private:
    FigureBox *m_box;
    Refusal m_refusal;
};
