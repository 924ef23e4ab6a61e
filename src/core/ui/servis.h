#pragma once

#include "core/servicetools.h"

#include <QList>
#include <QWidget>

#include <functional>

class CandyButton;
class QComboBox;
class QLabel;
class QGroupBox;

// The design screen: opens each report template in the designer, chooses
// the kitchen printers, uploads the customer screen's media and the sales
// screen's picture, writes the product, customer and supplier lists and the
// delivery platform's price list as spreadsheets, and leads to the scale and
// register exports, the updater, the getting-started, about and note screens.
// The scale and register exports are registered with screenopeners under
// "servis/" + the button's name (Command6, vkCommand10 …).
// Closing it ends it: each opening lists the printers and reads the settings
// afresh.
class servis : public QWidget {
    Q_OBJECT
public:
    explicit servis(QWidget *parent = nullptr);

    // How the screen asks for a file to upload; empty when cancelled.
    using FileChooser = std::function<QString(QWidget *parent, const QString &caption)>;
    static void setFileChooser(FileChooser chooser);

    // The customer screen on the second monitor: closed while its video is
    // replaced, shown again afterwards (it places itself and picks slides or
    // video). Nothing happens until the program installs them.
    struct CustomerScreen {
        std::function<void()> close;
        std::function<void()> showAgain;
    };
    static void setCustomerScreen(CustomerScreen screen);

    // How "YAZILIMI GÜNCELLE" ends the program once the updater has started;
    // the default quits the application.
    void setQuitHook(std::function<void()> quit);

    // mutfak1 … mutfak5.
    QComboBox *kitchenPrinterList(int kitchen) const { return m_kitchenLists.at(kitchen - 1); }

    QComboBox *mutfak = nullptr;
    QComboBox *resimividemo = nullptr;
    // Why the kitchen lists offer no printer; hidden while they do.
    QLabel *mutfakyazicidurumu = nullptr;

private:
    QGroupBox *buildTemplates();
    QGroupBox *buildKitchens();
    QGroupBox *buildMedia();
    QGroupBox *buildExports();
    QGroupBox *buildDeviceExports();
    QWidget *buildBottomRow();

    void loadKitchenPrinters();
    void saveKitchenPrinters();
    void upload(const servicetools::MediaTarget &target);
    void uploaded(const servicetools::MediaTarget &target, const servicetools::WrittenFile &copied);
    void exportList(servicetools::ListKind kind);
    void exportDeliveryPrices();
    void startUpdater();
    void openDeviceExport(const QString &buttonName);

    QList<QComboBox *> m_kitchenLists;
    std::function<void()> m_quit;
};
