#pragma once

#include <QWidget>

class CandyButton;
class QPlainTextEdit;

// The note screen: one free-text note, shown for editing each time the
// screen is shown and stored by "KAYDET ve  KAPAT".
class notyaz : public QWidget {
    Q_OBJECT
public:
    explicit notyaz(QWidget *parent = nullptr);

    QPlainTextEdit *notlar = nullptr;
    CandyButton *vkCommand2 = nullptr;
    CandyButton *vkCommand1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void load();
    void saveAndClose();
};
