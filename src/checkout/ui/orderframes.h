#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class CandyButton;
class QAbstractButton;
class QGridLayout;
class QWidget;

namespace checkout {
class SaleSession;
}

namespace checkout::ui {

// The captions of a table's or a delivery's order beside the staff buttons:
// three lines (the kind of order, its name, what to choose) in bold type of
// these points, in a place of this width at full size; a longer name ends
// with "…".
inline constexpr int kOrderCaptionPoints = 10;
inline constexpr int kOrderCaptionLines = 3;
inline constexpr int kOrderCaptionRoom = 200;

// What the order frames take from the sales screen.
struct OrderFrameParts {
    QWidget *screen = nullptr;             // the held-sales frame covers it
    // The payment keys' grid: the table and delivery frames stand in the
    // cells of the keys they stand in for, so no other key moves.
    QGridLayout *paymentKeys = nullptr;
    // Where their captions stand beside the staff buttons: a place of its
    // own, which no caption widens.
    QWidget *captionPlace = nullptr;
    QAbstractButton *holdKey = nullptr;    // beklet: opens the held-sales frame
    QList<CandyButton *> waiters;          // garson(0..3)
    QList<CandyButton *> couriers;         // motorcu(0..3)
    QList<CandyButton *> paymentButtons;   // satisturu1(0..3), hidden while a table or delivery frame shows
    std::function<int()> waiterCount;      // WaiterCount of the sales screen
    std::function<int()> courierCount;     // CourierCount of the sales screen
    std::function<QString()> userName;     // kullanici: who takes the order
    std::function<void()> finished;        // a frame ended its work: the barcode box takes the focus
};

// The held-sales, table and delivery frames of one sales screen.
class OrderFrames {
public:
    virtual ~OrderFrames() = default;
    // After another till changed the loaded table or waiting order: puts it
    // on the sale afresh, this till's own changes on top, and tells the
    // cashier so on `teller`.
    virtual void reloadChangedOrder(QWidget *teller) = 0;
};

// The frames belong to the orders' screens; the program installs their maker.
class OrderFramesPort {
public:
    virtual ~OrderFramesPort() = default;
    // Makes the frames on the screen's parts; none until a maker is installed.
    virtual std::unique_ptr<OrderFrames> make(SaleSession &, const OrderFrameParts &) { return nullptr; }
};

OrderFramesPort &orderFrames();
void installOrderFrames(std::unique_ptr<OrderFramesPort> port);

}  // namespace checkout::ui
