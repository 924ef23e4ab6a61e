#pragma once

#include <QLineEdit>

// A read-only box that shows data (a product's name, a user, a note, a
// balance): a name longer than its room shows its start and ends with "…"; a
// figure takes a smaller type, never cut. The text itself stays whole. Typed
// into (not read-only), it is a plain box whose text scrolls. Every box the
// program shows read-only is one.
//
// Its property "elidesData" tells the screen-fit test that its text may end
// with "…"; "shownText" is what it shows and "shownFits" whether that fits
// its room, a figure in a type read at a glance.
class ElidedBox : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString shownText READ shownText)
    Q_PROPERTY(bool shownFits READ shownFits)

public:
    explicit ElidedBox(QWidget *parent = nullptr);
    // A read-only box of that name that the Tab key passes by.
    static ElidedBox *shown(const QString &name, QWidget *parent);

    // As it is drawn in the room it has now.
    QString shownText() const;
    bool shownFits() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool drawnByItself() const;
    QRect textRoom() const;
};
