#pragma once

#include <QLineEdit>

// A read-only box that shows data (a product's name, a user, a note): a text
// longer than its room ends with "…" rather than showing only its start;
// the text itself stays whole. Typed into (not read-only), it is a plain
// box whose text scrolls.
//
// Its property "elidesData" tells the screen-fit test that its text may end
// with "…"; "shownText" is what it shows.
class ElidedBox : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString shownText READ shownText)

public:
    explicit ElidedBox(QWidget *parent = nullptr);

    // As it is drawn in the room it has now.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect textRoom() const;
};
