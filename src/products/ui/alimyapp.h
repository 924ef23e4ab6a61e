#pragma once

#include <QWidget>

class QLabel;

namespace products::catalogue {
class Download;
}

// "HAZIR ÜRÜN BULUTTAN ALMA": refreshes the ready-products catalogue from
// the catalogue service as soon as it is shown, counting the rows offered
// and taken, and closes itself when done. Closing unloads it.
class alimyapp : public QWidget {
    Q_OBJECT
public:
    explicit alimyapp(QWidget *parent = nullptr);

    static alimyapp &open();

    QLabel *toplam;
    QLabel *satirsayisi;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void finish(bool ok, const QString &message);

    products::catalogue::Download *m_download;
};
