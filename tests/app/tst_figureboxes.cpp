// Every box of every screen where a figure is typed is the one figure box,
// and every one of them keeps what is typed and reads it one way: the same
// table of texts typed into each box found by its class, the boxes of the
// lists' cells included, against one expected table per kind. Beside it, no
// other box of any screen filters or checks what is typed as a number.
#include "checkout/checkoutfixture.h"
#include "core/currentuser.h"
#include "core/grid/gridmodel.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/figurebox.h"
#include "everyscreen.h"
#include "figuretable.h"
#include "platform/turkishtext.h"
#include "shopday.h"
#include "support/messagecatcher.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QPointer>
#include <QTableView>
#include <QtTest>

namespace {

using figuretable::Typed;

// Where a box stands: its window and its name, or its parent's.
QString placeOf(const QWidget *box)
{
    QString name = box->objectName();
    for (const QWidget *up = box->parentWidget(); name.isEmpty() && up; up = up->parentWidget())
        name = up->objectName();
    return box->window()->objectName() + QLatin1Char('.') + name;
}

// A text typed key by key, or pasted whole, into the box as its user does.
void typeInto(QLineEdit *box, const Typed &typed)
{
    box->clear();
    box->setFocus();
    if (typed.pasted) {
        QGuiApplication::clipboard()->setText(typed.text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(box, typed.text);
    }
}

// Types the table into the box; each line that differs from the table. A
// box whose screen puts another figure in its place (a bound passed while
// typing) may do so only with a word shown.
QStringList typedMismatches(FigureBox *box, const testsupport::MessageCatcher &messages)
{
    QStringList wrong;
    const std::optional<typedfigure::Kind> kind = box->kind();
    if (!kind)
        return wrong;
    const bool belowZero = box->sign() == typedfigure::Sign::MayBeBelowZero;
    for (const Typed &typed : figuretable::texts()) {
        const qsizetype told = messages.messages.size();
        typeInto(box, typed);
        const QString where = QStringLiteral("%1 (%2) \"%3\": ")
                                  .arg(placeOf(box), figuretable::kindName(*kind), QLatin1String(typed.name));
        if (box->text() != typed.text) {
            if (messages.messages.size() == told)
                wrong << where + QStringLiteral("kept \"%1\" without a word").arg(box->text());
            continue;
        }
        // A box reads no longer a text than it holds: that is told first.
        const figuretable::Outcome wanted = typed.text.size() > box->length()
                                                ? figuretable::Outcome{std::nullopt, QStringLiteral("en çok")}
                                                : figuretable::expected(*kind, belowZero, typed);
        if (const QString differs = figuretable::mismatch(box->reading(), wanted); !differs.isEmpty())
            wrong << where + differs;
    }
    box->clear();
    return wrong;
}

// The cell editors of the window's lists, opened on the first row of each
// column that can be typed over: what each column's editor made of the
// table, or which editor is no figure box though its column holds figures.
QStringList cellEditorMismatches(QWidget *window, int *editors, const testsupport::MessageCatcher &messages)
{
    QStringList wrong;
    for (grid::ui::ListGrid *list : window->findChildren<grid::ui::ListGrid *>()) {
        grid::GridModel *rows = list->model();
        QTableView *view = list->view();
        if (rows->rowCount() == 0)
            continue;
        for (int column = 0; column < rows->columnCount(); ++column) {
            if (!rows->isEditable(column) || view->isColumnHidden(column))
                continue;
            view->edit(rows->index(0, column));
            auto *editor = view->viewport()->findChild<QLineEdit *>(QStringLiteral("hucreduzenleme"));
            if (!editor)
                continue;
            auto *box = qobject_cast<FigureBox *>(editor);
            if (rows->column(column).figureTyped() && !box)
                wrong << QStringLiteral("%1 column %2: its editor is no figure box")
                             .arg(list->objectName(), rows->column(column).caption);
            if (box) {
                ++*editors;
                wrong << typedMismatches(box, messages);
            }
            QTest::keyClick(editor, Qt::Key_Escape);
        }
    }
    return wrong;
}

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
            filtered << QStringLiteral("%1: a validator").arg(placeOf(box));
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
            filtered << QStringLiteral("%1: typed \"%2\", kept \"%3\"").arg(placeOf(box), wanted, box->text());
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
            plain << QStringLiteral("%1 (\"%2\"): a figure typed into a plain box").arg(placeOf(box), caption.simplified());
    }
    return plain;
}

}  // namespace

class tst_figureboxes : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

    QTemporaryDir m_shop;

private slots:
    void initTestCase()
    {
        QVERIFY(m_shop.isValid());
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        QString error;
        QVERIFY2(shopday::fill(connection::Db(), &error), qPrintable(error));
        QVERIFY2(keepShop(m_shop.path(), &error), qPrintable(error));
        tearDownSales();
    }

    void init()
    {
        QVERIFY2(setUpSales(m_shop.path()), qPrintable(setUpError()));
        signIn(QStringLiteral("MÜDÜR"), QStringLiteral("Yönetici"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    }

    void cleanup() { tearDownSales(); }

    void everyFigureBoxReadsTheTable_data()
    {
        QTest::addColumn<int>("screen");
        for (int index = 0; index < everyscreen::all().size(); ++index)
            QTest::newRow(qPrintable(everyscreen::all().at(index).name)) << index;
    }

    // Each box keeps every text as typed and reads it as its kind's table
    // says: the figure, or a refusal that says what is wrong.
    void everyFigureBoxReadsTheTable()
    {
        QFETCH(int, screen);
        const testsupport::MessageCatcher messages;
        QStringList wrong;
        int boxes = 0;
        int editors = 0;
        everyscreen::whileOpen(everyscreen::all().at(screen), [&](QWidget *window) {
            const QPointer<QWidget> shown = window;
            if (!shown || !QTest::qWaitFor([&] { return !shown || everyscreen::listsRead(shown); }) || !shown)
                return;
            for (FigureBox *box : shown->findChildren<FigureBox *>()) {
                if (box->isReadOnly() || !box->isEnabled() || !box->kind())
                    continue;
                ++boxes;
                wrong << typedMismatches(box, messages);
            }
            wrong << cellEditorMismatches(shown, &editors, messages);
        });
        qInfo("%d figure boxes, %d cell editors", boxes, editors);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    void noOtherBoxFiltersFigures_data() { everyFigureBoxReadsTheTable_data(); }

    void noOtherBoxFiltersFigures()
    {
        QFETCH(int, screen);
        const testsupport::MessageCatcher messages;
        QStringList filtered;
        everyscreen::whileOpen(everyscreen::all().at(screen), [&](QWidget *window) {
            if (window)
                filtered = filteredBoxes(window);
        });
        QVERIFY2(filtered.isEmpty(), qPrintable(filtered.join(QLatin1Char('\n'))));
    }

    void noFigureIsTypedIntoAPlainBox_data() { everyFigureBoxReadsTheTable_data(); }

    // The boxes are told apart by what their screens call them, that a box
    // made for a figure as a plain one shows here.
    void noFigureIsTypedIntoAPlainBox()
    {
        QFETCH(int, screen);
        const testsupport::MessageCatcher messages;
        QStringList plain;
        everyscreen::whileOpen(everyscreen::all().at(screen), [&](QWidget *window) {
            if (window)
                plain = plainFigureBoxes(window);
        });
        QVERIFY2(plain.isEmpty(), qPrintable(plain.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(tst_figureboxes)
#include "tst_figureboxes.moc"
