#pragma once

#include "core/ui/figurebox.h"
#include "pricing/bulkprice.h"
#include "pricing/priceentry.h"
#include "pricing/ui/screenparts.h"

#include <QSqlDatabase>
#include <QWidget>

#include <functional>

class CandyButton;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QProgressBar;

namespace pricing::ui {

class ProductCollector;

// What the bulk price screen and the simple price editor share: the price
// mode, the product collector, and the frame where a new price or a
// percentage is given before the ticked products are moved into the grid.
// Long writes run beside the screen with a progress bar; the screen waits.
class BulkPriceScreen : public PricingWindow {
    Q_OBJECT
public:
    // AKTAR: every ticked product into the grid with its new price, or a
    // message and nothing moved.
    void transfer();
    // Choosing in `faturatipi`.
    void chooseMode(PriceMode mode);
    PriceMode mode() const;

    ProductCollector *const collector;
    QComboBox *const faturatipi;
    FigureBox *const odemeyap;  // new price
    FigureBox *const yuzde;     // percentage
    QComboBox *const oran;      // "Ekle" or "Çıkar"
    QComboBox *const yazdirmaturu;

protected:
    BulkPriceScreen(const QString &name, const QString &title, QWidget *parent);

    // The rows of the screen's own controls: above the collector and below it.
    QHBoxLayout *topRow() const { return m_topRow; }
    QHBoxLayout *commandRow() const { return m_commandRow; }
    // The mode was chosen: the screen shows what the mode offers.
    virtual void modeChanged(PriceMode mode) {}

    bool holdsWork() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void leavePercent();

    QHBoxLayout *m_topRow;
    QHBoxLayout *m_commandRow;
};

}  // namespace pricing::ui
