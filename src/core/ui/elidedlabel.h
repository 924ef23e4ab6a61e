#pragma once

#include <QFont>
#include <QLabel>
#include <QList>

// A label that shows data (a name, a customer, an address, a caption made
// from data): its place is what its layout gives it, whatever it shows, so a
// long text never widens its window nor moves the keys beside it. A text
// longer than its room ends with "…", line by line; a line that is a figure
// takes a smaller type instead; a figure at the end of a line can be kept
// whole, the name before it ending with "…".
//
// Its property "elidesData" tells the screen-fit test that its text may end
// with "…"; "shownText" is what it shows and "shownFits" whether that fits
// its room as it is drawn.
class ElidedLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString shownText READ shownText)
    Q_PROPERTY(bool shownFits READ shownFits)

public:
    explicit ElidedLabel(QWidget *parent = nullptr);
    ElidedLabel(const QString &text, QWidget *parent);

    // The text, of which the last `wholeEnd` characters (a figure) are
    // never elided.
    void setTextKeepingEnd(const QString &text, qsizetype wholeEnd);
    // As it is drawn in the room it has now.
    QString shownText() const;
    bool shownFits() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Line {
        QString text;
        QFont font;
    };
    QList<Line> laidOut() const;
    QRect room() const;
    QString m_wholeEnd;
};
