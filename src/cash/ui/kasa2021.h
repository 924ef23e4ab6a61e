#pragma once

#include "core/ui/figurebox.h"

#include <QHash>
#include <QWidget>

class CandyButton;
class QComboBox;
class QGroupBox;
class QLineEdit;

namespace readstate {
class ReadState;
}

// "KASA DURUMUM": where the shop's money stands today, and the transfers
// between the books. The figures are computed on opening and after every
// transfer; closing deletes the screen.
class kasa2021 : public QWidget {
    Q_OBJECT
public:
    explicit kasa2021(QWidget *parent = nullptr);

    // Command1: every figure afresh; where they could not be read, none,
    // and why, over the screen.
    void compute();
    readstate::ReadState *reads() const { return m_reads; }
    // "TRANSFER ET".
    void transfer();

    // The figure box of that name (a5d, a5, …, ason).
    QLineEdit *figure(const QString &name) const { return m_figures.value(name); }

    QComboBox *v1;
    QComboBox *v2;
    QLineEdit *aciklama;
    FigureBox *toplam;
    CandyButton *vkCommand1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addTransferEntry(QGroupBox *summary);
    QGroupBox *buildAnalysis();

    QHash<QString, QLineEdit *> m_figures;
    readstate::ReadState *m_reads = nullptr;
};
