#pragma once

#include <QFrame>

class CandyButton;
class QComboBox;
class QDateEdit;

namespace checkout {
class SaleSession;
}

namespace checkout::ui {

// The return frame `iadesecenekleri`: how a return is refunded and the day
// the goods were sold.
class ReturnFrame : public QFrame {
    Q_OBJECT
public:
    ReturnFrame(SaleSession &session, QWidget *parent);

    // The return tab chosen: sold today, shown at the point.
    void open(const QPoint &at);

signals:
    void barcodeFocusRequested();
    // "VERESİYE": the refund goes on a customer's account.
    void customerPickerRequested();

private:
    void chooseMethod(int index);
    void showMethod();

    SaleSession &m_session;
    QComboBox *iadeturu = nullptr;
    QDateEdit *iadetarihi = nullptr;
    CandyButton *iadesecenekikapat = nullptr;
};

}  // namespace checkout::ui
