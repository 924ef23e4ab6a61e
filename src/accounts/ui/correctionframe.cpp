/*
 * Builds a group box for correcting one statement row and fills it when a row is opened. The
 * caller hands open() the row and the side whose amount may change; both are kept, so whoever
 * receives saveAsked or deleteAsked can read them back from the frame. The frame writes nothing to
 * the books itself.
 */
#include "accounts/ui/correctionframe.h"

#include "core/ui/figurebox.h"
#include "core/ui/namedwidgets.h"
#include "platform/turkishtext.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kAmountPattern = QStringLiteral("###0.00");

}  // namespace

CorrectionFrame::CorrectionFrame(const QString &title, const Buttons &buttons, QWidget *parent)
    : QGroupBox(title, parent)
    , islembilgi(new QLabel(this))
    , tutar(new FigureBox(FigureBox::Kind::Money, QStringLiteral("tutar"), this))
{
    islembilgi->setObjectName(QStringLiteral("islembilgi"));
    islembilgi->setWordWrap(true);
    auto *grid = new QGridLayout(this);
    grid->addWidget(islembilgi, 0, 0, 1, 3);
    grid->addWidget(tutar, 1, 0, 1, 3);
    QPushButton *save = namedwidgets::button(buttons.save, QStringLiteral("KAYDET"), this);
    QPushButton *middle = namedwidgets::button(buttons.second, buttons.deleteInMiddle ? QStringLiteral("SİL")
                                                                                     : QStringLiteral("KAPAT"), this);
    QPushButton *last = namedwidgets::button(buttons.third, buttons.deleteInMiddle ? QStringLiteral("KAPAT")
                                                                                  : QStringLiteral("SİL"), this);
    grid->addWidget(save, 2, 0);
    grid->addWidget(middle, 2, 1);
    grid->addWidget(last, 2, 2);
    // The flag that chose the captions must also choose the connections: with deleteInMiddle true
    // the second button deletes and the third hides, with false the other way round.
    QPushButton *remove = buttons.deleteInMiddle ? middle : last;
    QPushButton *close = buttons.deleteInMiddle ? last : middle;
    connect(save, &QPushButton::clicked, this, &CorrectionFrame::saveAsked);
    connect(remove, &QPushButton::clicked, this, &CorrectionFrame::deleteAsked);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    hide();
}

bool CorrectionFrame::open(const books::statement::Line &line, const std::optional<books::statement::Side> &side)
{
    if (!side) {
        hide();
        return false;
    }
    // The row and its amount are kept as they were opened; typing in tutar changes neither, so the
    // new amount has to be read from the box.
    m_line = line;
    islembilgi->setText(line.kind.trimmed());
    m_amount = *side == books::statement::Side::Debit ? line.debit : line.credit;
    // A zero amount leaves the box empty, ready for typing.
    tutar->setText(m_amount.isZero() ? QString() : m_amount.text(kAmountPattern));
    show();
    tutar->setFocus();
    return true;
}
