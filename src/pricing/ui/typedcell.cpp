/*
 * Builds the line edit for a grid cell and limits it by pattern and length; loading and storing
 * the value stay with QStyledItemDelegate.
 */
#include "pricing/ui/typedcell.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace pricing::ui {

TypedCell::TypedCell(const QString &pattern, int longest, QObject *parent)
    : QStyledItemDelegate(parent), m_pattern(pattern), m_longest(longest)
{
}

QWidget *TypedCell::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setMaxLength(m_longest);
    // The editor owns its validator. With kPriceTyping "12,5" is accepted, a second comma is not.
    editor->setValidator(new QRegularExpressionValidator(m_pattern, editor));
    editor->setProperty("class", QStringLiteral("typing"));
    return editor;
}

}  // namespace pricing::ui
