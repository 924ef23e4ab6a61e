#pragma once

#include <QRegularExpression>
#include <QStyledItemDelegate>

namespace pricing::ui {

// The editor of a grid cell that takes only what the pattern lets through
// (digits and a comma for prices, digits for counts): other keys are dropped
// as they are typed.
class TypedCell : public QStyledItemDelegate {
public:
    TypedCell(const QString &pattern, int longest, QObject *parent);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QRegularExpression m_pattern;
    int m_longest;
};

// What a price box takes: digits and one comma.
inline const QString kPriceTyping = QStringLiteral("[0-9]*,?[0-9]*");
inline const QString kCountTyping = QStringLiteral("[0-9]*");

}  // namespace pricing::ui
