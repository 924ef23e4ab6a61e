#pragma once

#include <QWidget>

class CandyButton;
class QLabel;
class QLineEdit;
class QTimer;

// "MÜŞTERİYİ KAYDET": registers the customer behind a caller's number, or
// corrects the name and addresses of a known caller, on a touch keyboard of
// its own. A click on a box makes it the one the keys type into.
class urunnotu2 : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNewCaption = QStringLiteral("YENİ MÜŞTERİ KAYDET");
    static inline const QString kEditCaption = QStringLiteral("DÜZENLE");

    explicit urunnotu2(QWidget *parent = nullptr);

    // Shown in front with the number in `tel`: for a known caller the save
    // edits, and the customer is loaded 100 ms later (timer `getir`).
    void openFor(const QString &phone, bool known);
    // "YENİ MÜŞTERİ KAYDET" or "DÜZENLE".
    void save();

    QLabel *const aaaa;  // which box the keys type into
    QLineEdit *const advesoyad;
    QLineEdit *const tel;
    QLineEdit *const adres;
    QLineEdit *const adres2;
    QLineEdit *const adres3;
    QLineEdit *const nereye;  // hidden: the box's target code, "1" to "5"
    CandyButton *const yenimusteri;
    CandyButton *const urunislemlerivazgec;  // "KAPAT"
    QTimer *const getir;

signals:
    // A new customer was registered with the number, name and first address.
    void callerRegistered(const QString &phone, const QString &name, const QString &address);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void loadKnownCaller();
    void selectBox(int code);
    QLineEdit *targetBox() const;
    void pressKey(int index);
    bool nameGiven();
    void saveNew();
    void saveEdit();
};
