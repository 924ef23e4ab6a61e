#pragma once

#include "devices/vatgroupframes.h"

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace devices::ui {

// The serial cash register's screen `teknokasa` and the EFT-POS terminal's
// `profiloeftpos`: the eight VAT groups with their rates and department
// codes from the settings and a total each, the test frames on port 3 and,
// on the terminal's screen, the sequence that sends the filled groups.
// The settings screen's register test opens the one of the chosen model.
class VatGroupScreen : public QWidget {
    Q_OBJECT
public:
    enum class Device { Register, Terminal };

    static VatGroupScreen &open(Device device);
    explicit VatGroupScreen(Device device, QWidget *parent = nullptr);

    Device device() const { return m_device; }
    vatgroups::GroupSender &sender() { return *m_sender; }

    QList<QLineEdit *> kdvorani;    // rates of groups 1 .. 8
    QList<QLineEdit *> kdvbarkodu;  // department codes
    QList<QLineEdit *> kdvtoplam;   // totals
    QLabel *durum = nullptr;        // what was sent, or why not

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void sendTest(const QByteArray &bytes, int times);
    void startSequence();
    vatgroups::Group group(int number) const;

    Device m_device;
    vatgroups::GroupSender *m_sender = nullptr;
};

}  // namespace devices::ui
