#pragma once

#include <QFont>
#include <QLabel>
#include <QList>

// A label that shows data (a name, a customer, an address, a caption made
// from data): its place is what its layout gives it, whatever it shows, so a
// long text never widens its window nor moves the keys beside it. A text
// longer than its room ends with "…", line by line, showing its start; a line
// that is a figure takes a smaller type instead, never cut; a name followed
// by the program's own words and figures (a product's remaining stock) ends
// with "…" before them, isolated from them.
//
// Its property "elidesData" tells the screen-fit test that its text may end
// with "…"; "shownText" is what it shows and "shownFits" whether that fits
// its room as it is drawn, every figure in a type read at a glance.
class ElidedLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString shownText READ shownText)
    Q_PROPERTY(bool shownFits READ shownFits)

public:
    explicit ElidedLabel(QWidget *parent = nullptr);
    ElidedLabel(const QString &text, QWidget *parent);

    // The name, then `end` (the program's words, a figure), never elided.
    void setNameAndEnd(const QString &name, const QString &end);
    // As it is drawn in the room it has now.
    QString shownText() const;
    bool shownFits() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // The type each figure line is drawn in at most: the label's own.
    virtual QFont figureFont() const { return font(); }

    struct Line {
        QString text;
        QFont font;
        bool readable = true;
    };
    QList<Line> laidOut() const;
    QRect room() const;

private:
    Line keepingEnd(const QString &line) const;

    QString m_name;
    QString m_end;
};
