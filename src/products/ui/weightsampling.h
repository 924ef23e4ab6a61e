#pragma once

#include "core/ui/figurebox.h"
#include "core/weighing.h"

#include <QObject>
#include <QString>

class QLabel;
class QLineEdit;
class QTimer;
class QWidget;

namespace products::ui {

// The sampling of the product editor for a product counted by weight: the
// pieces lie on the scale, their number is typed, and one piece's weight
// follows the live weight ten times a second. Its widgets belong to the
// editor.
class WeightSampling : public QObject {
    Q_OBJECT
public:
    // Makes the weight `net`, the count box `adet` and one piece's weight
    // `tekgram` inside `editor`.
    explicit WeightSampling(QWidget *editor);

    // The row "ÖRNEKLEME BAŞLAT", the weight, the count and one piece's
    // weight, inside `panel`.
    QWidget *build(QWidget *panel);

    // Shown for a product counted by weight, its count a number.
    void showFor(bool counted);
    void start();
    void stop();

    FigureBox *countBox() const { return adet; }
    QString count() const;
    QString pieceWeight() const;
    void show(const QString &count, const QString &pieceWeight);
    // The weight shown: as the scale gives it now (0,000 while no scale is
    // read), or why it gives none.
    weighing::ScaleWeight readWeight();
    void clearWeight();

private:
    void sample();

    QLabel *const net;
    FigureBox *const adet;
    QLabel *const tekgram;
    QTimer *const verial;
    QWidget *m_row = nullptr;
};

}  // namespace products::ui
