// Every box of every screen where a figure is typed is the one figure box,
// and every one of them keeps what is typed and reads it one way: the same
// table of texts typed into each box found by its class, the boxes of the
// lists' cells included, against one expected table per kind.
#include "checkout/checkoutfixture.h"
#include "core/currentuser.h"
#include "core/grid/gridmodel.h"
#include "core/grid/gridproxy.h"
#include "core/grid/ui/cellediting.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/figurebox.h"
#include "support/everyscreen.h"
#include "figuretable.h"
#include "products/ui/urunlistesiyeni.h"
#include "support/shopday.h"
#include "support/messagecatcher.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QtTest>

namespace {

using figuretable::Typed;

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
                                  .arg(everyscreen::placeOf(box), figuretable::kindName(*kind), QLatin1String(typed.name));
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

// The cell editor open over the list: one closed is hidden until it goes.
QLineEdit *openEditor(QAbstractItemView *view)
{
    for (QLineEdit *editor : view->viewport()->findChildren<QLineEdit *>(QStringLiteral("hucreduzenleme"))) {
        if (editor->isVisible())
            return editor;
    }
    return nullptr;
}

// A refused figure in a cell stops a key that uses the rows, and left as a
// click elsewhere leaves it, the cell opens again with the text as typed.
// Empty when both hold.
QString leftRefused(grid::ui::ListGrid *list, FigureBox *box)
{
    static const QString refused = QStringLiteral("12.50");
    const QPointer<FigureBox> left = box;
    box->setText(refused);
    // A key that uses the rows first writes the cell: refused, it stays.
    if (grid::ui::endEditing(list) || !left || !left->isVisible() || left->text() != refused)
        return QStringLiteral("%1: \"%2\" in a cell was taken by a key that uses the rows")
            .arg(everyscreen::placeOf(list), refused);
    QAbstractItemDelegate *cells = list->view()->itemDelegate();
    emit cells->commitData(box);
    emit cells->closeEditor(box, QAbstractItemDelegate::NoHint);
    QLineEdit *again = nullptr;
    QTest::qWaitFor([&] {
        again = openEditor(list->view());
        return !left && again;
    });
    if (!again || again->text() != refused)
        return QStringLiteral("%1: \"%2\" left in a cell was not kept (%3)")
            .arg(everyscreen::placeOf(list), refused, again ? again->text() : QStringLiteral("closed"));
    return {};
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
            view->edit(list->rows()->mapFromSource(rows->index(0, column)));
            QLineEdit *editor = openEditor(view);
            if (!editor)
                continue;
            auto *box = qobject_cast<FigureBox *>(editor);
            if (rows->column(column).figureTyped() && !box)
                wrong << QStringLiteral("%1 column %2: its editor is no figure box")
                             .arg(list->objectName(), rows->column(column).caption);
            if (box) {
                ++*editors;
                wrong << typedMismatches(box, messages);
                if (const QString lost = leftRefused(list, box); !lost.isEmpty())
                    wrong << lost;
            }
            if (QLineEdit *open = openEditor(view))
                QTest::keyClick(open, Qt::Key_Escape);
        }
    }
    return wrong;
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

    // The product list's quick edit: its prices, costs and stocks typed over
    // in the list's cells.
    void theQuickEditCellsReadTheTable()
    {
        const testsupport::MessageCatcher messages;
        urunlistesiyeni::showScreen();
        const QPointer<QWidget> list = &urunlistesiyeni::screen();
        QVERIFY(QTest::qWaitFor([&] { return everyscreen::listsRead(list); }));
        auto *start = list->findChild<QAbstractButton *>(QStringLiteral("vkCommand8"));
        QVERIFY(start && start->isEnabled());
        start->click();
        int editors = 0;
        const QStringList wrong = cellEditorMismatches(list, &editors, messages);
        QVERIFY(editors > 0);
        delete list.data();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(tst_figureboxes)
#include "tst_figureboxes.moc"
