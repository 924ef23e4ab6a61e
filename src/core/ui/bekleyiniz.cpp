/*
 * Builds a stay-on-top notice that open() and unload() both reach through screens, keeping no
 * pointer here, so a caller can pair them around its work.
 */
#include "core/ui/bekleyiniz.h"

#include "core/ui/screens.h"

#include <QPushButton>
#include <QVBoxLayout>

bekleyiniz::bekleyiniz(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , cmdPrev(new QPushButton(QStringLiteral("ARANIYOR ..."), this))
{
    setObjectName(QStringLiteral("bekleyiniz"));
    setWindowTitle(QStringLiteral("ARANIYOR.."));
    // Closing deletes the object, so the reference open() returned must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    cmdPrev->setObjectName(QStringLiteral("cmdPrev"));
    cmdPrev->setFocusPolicy(Qt::NoFocus);
    cmdPrev->setMinimumSize(280, 80);
    QFont font = cmdPrev->font();
    font.setPointSize(16);
    font.setBold(true);
    cmdPrev->setFont(font);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cmdPrev);
}

bekleyiniz &bekleyiniz::open(const QString &caption, const QString &text)
{
    bekleyiniz &window = *screens::show<bekleyiniz>();
    // Replaces the constructor's default title; the button's text follows likewise.
    window.setWindowTitle(caption);
    window.cmdPrev->setText(text);
    return window;
}

void bekleyiniz::unload()
{
    screens::get<bekleyiniz>().close();
}
