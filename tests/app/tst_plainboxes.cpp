// Outside the one figure box, no box of any screen filters or checks what
// is typed as a number, and none carries a caption that names a figure: a
// box made for a figure as a plain one shows by what its screen calls it.
#include "checkout/checkoutfixture.h"
#include "core/grid/gridmodel.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/figurebox.h"
#include "support/everyscreen.h"
#include "platform/turkishtext.h"
#include "support/shopday.h"
#include "support/messagecatcher.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QtTest>

namespace {

// Every line edit of the window outside the figure box takes what is typed
// as it is typed: no validator, no key dropped or turned into another
// (letters may be shown in capitals).
QStringList filteredBoxes(QWidget *window)
{
    static const QString probe = QStringLiteral("1.a,5-");
    QStringList filtered;
    for (QLineEdit *box : window->findChildren<QLineEdit *>()) {
        if (qobject_cast<FigureBox *>(box) || qobject_cast<QAbstractSpinBox *>(box->parentWidget()))
            continue;
        if (box->validator()) {
            filtered << QStringLiteral("%1: a validator").arg(everyscreen::placeOf(box));
            continue;
        }
        if (box->isReadOnly() || !box->isEnabled())
            continue;
        const QString before = box->text();
        const bool blocked = box->blockSignals(true);
        box->clear();
        box->blockSignals(blocked);
        QTest::keyClicks(box, probe);
        const QString wanted = probe.left(box->maxLength());
        if (trtext::fold(box->text()) != trtext::fold(wanted))
            filtered << QStringLiteral("%1: typed \"%2\", kept \"%3\"").arg(everyscreen::placeOf(box), wanted, box->text());
        box->blockSignals(true);
        box->setText(before);
        box->blockSignals(blocked);
    }
    return filtered;
}

// The layout that holds the box, searched from its parent's.
QLayout *layoutHolding(QLayout *layout, const QWidget *box)
{
    if (!layout)
        return nullptr;
    if (layout->indexOf(box) >= 0)
        return layout;
    for (int index = 0; index < layout->count(); ++index) {
        if (QLayout *found = layoutHolding(layout->itemAt(index)->layout(), box))
            return found;
    }
    return nullptr;
}

// The words a person reads for the box: the label made its buddy, the
// label of its form row, or the label just before it in its row.
QString captionOf(QWidget *box)
{
    for (const QLabel *label : box->window()->findChildren<QLabel *>()) {
        if (label->buddy() == box)
            return label->text();
    }
    QLayout *layout = box->parentWidget() ? layoutHolding(box->parentWidget()->layout(), box) : nullptr;
    if (!layout)
        return {};
    const auto labelAt = [](QLayoutItem *item) {
        const auto *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
        return label ? label->text() : QString();
    };
    if (auto *form = qobject_cast<QFormLayout *>(layout)) {
        int row = -1;
        QFormLayout::ItemRole role{};
        form->getWidgetPosition(box, &row, &role);
        return row < 0 ? QString() : labelAt(form->itemAt(row, QFormLayout::LabelRole));
    }
    const int index = layout->indexOf(box);
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        return column > 0 ? labelAt(grid->itemAtPosition(row, column - 1)) : QString();
    }
    return index > 0 ? labelAt(layout->itemAt(index - 1)) : QString();
}

// Every box a person types into whose caption names a figure (a price, an
// amount, a quantity, a percentage, a weight) is the figure box.
QStringList plainFigureBoxes(QWidget *window)
{
    static const QRegularExpression figureWords(
        QStringLiteral("fiyat|tutar|miktar|adet|gramaj|%|oran|kdv|stok|puan|bakiye|borç|alacak|iskonto|indirim|"
                       "maaş|limit|ağırlık|kilo|sayısı"));
    QStringList plain;
    for (QLineEdit *box : window->findChildren<QLineEdit *>()) {
        if (qobject_cast<FigureBox *>(box) || box->isReadOnly() || !box->isEnabled()
            || qobject_cast<QAbstractSpinBox *>(box->parentWidget()) || qobject_cast<QComboBox *>(box->parentWidget()))
            continue;
        const QString caption = captionOf(box);
        if (trtext::fold(caption).contains(figureWords))
            plain << QStringLiteral("%1 (\"%2\"): a figure typed into a plain box").arg(everyscreen::placeOf(box), caption.simplified());
    }
    return plain;
}

// Every figure the window shows with decimals, in a label, a box or a list's
// cell, carries its thousands points: "1.234,56", never "1234,56"; only a
// box whose screen gives it a form of its own says so ("ungroupedFigure").
QStringList ungroupedFigures(QWidget *window)
{
    static const QRegularExpression ungrouped(QStringLiteral(R"((?<![\d.,])-?\d{4,},\d+(?![\d.,]))"));
    QStringList found;
    const auto check = [&](const QString &where, const QString &text) {
        if (const QRegularExpressionMatch match = ungrouped.match(text); match.hasMatch())
            found << QStringLiteral("%1: \"%2\" shown without its thousands points").arg(where, match.captured());
    };
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->isVisible() && !label->property("ungroupedFigure").toBool())
            check(everyscreen::placeOf(label), label->text());
    }
    for (QLineEdit *box : window->findChildren<QLineEdit *>()) {
        // What a person typed is kept as typed; a shown figure is not typed over.
        if (box->isVisible() && (box->isReadOnly() || !box->isEnabled()))
            check(everyscreen::placeOf(box), box->text());
    }
    for (grid::ui::ListGrid *list : window->findChildren<grid::ui::ListGrid *>()) {
        const grid::GridModel *rows = list->model();
        for (int column = 0; column < rows->columnCount(); ++column) {
            const grid::ValueKind kind = rows->column(column).kind;
            if (list->view()->isColumnHidden(column)
                || (kind != grid::ValueKind::Money && kind != grid::ValueKind::Quantity && kind != grid::ValueKind::Number))
                continue;
            for (int row = 0; row < qMin(rows->rowCount(), 50); ++row)
                check(QStringLiteral("%1 column %2").arg(everyscreen::placeOf(list), rows->column(column).caption),
                      rows->text(row, column));
        }
    }
    return found;
}

}  // namespace

class tst_plainboxes : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

private slots:
    // Nothing here writes: one shop serves every screen.
    void initTestCase()
    {
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        QString error;
        QVERIFY2(shopday::fill(connection::Db(), &error), qPrintable(error));
        signIn(QStringLiteral("MÜDÜR"), QStringLiteral("Yönetici"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    }

    void cleanupTestCase() { tearDownSales(); }

    void noOtherBoxTakesFigures_data()
    {
        QTest::addColumn<int>("screen");
        for (int index = 0; index < everyscreen::all().size(); ++index)
            QTest::newRow(qPrintable(everyscreen::all().at(index).name)) << index;
    }

    void noOtherBoxTakesFigures()
    {
        QFETCH(int, screen);
        const testsupport::MessageCatcher messages;
        QStringList wrong;
        everyscreen::whileOpen(everyscreen::all().at(screen), [&](QWidget *window) {
            if (window)
                wrong = plainFigureBoxes(window) + filteredBoxes(window) + ungroupedFigures(window);
        });
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(tst_plainboxes)
#include "tst_plainboxes.moc"
