#pragma once

#include "core/managerpanel.h"
#include "core/ui/databaseproblem.h"

#include <QHash>
#include <QWidget>

#include <functional>

class ManagerPanelFrame;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The settings screen: a view and editor of the live settings store. An edit
// reaches the store at once; "KAYDET" writes the file and ends the program.
class ayarlar : public QWidget {
    Q_OBJECT
public:
    explicit ayarlar(QWidget *parent = nullptr);

    // How the screen ends the program; the default quits the application.
    void setQuitHook(std::function<void()> quit);

    // What "Konum seçin" asks with; the file picker unless replaced.
    databasefile::Chooser chooseFile = databasefile::choose;

    // The control that edits a store key.
    QWidget *control(const QString &key) const { return m_controls.value(key); }

    QLineEdit *firmaadi;
    QLineEdit *adres1;
    QLineEdit *musterilimiti;
    QLineEdit *aylikmesai;
    QLineEdit *mesaikatsai;
    QComboBox *dukkan;
    QPushButton *Command3;
    QPushButton *vkCommand1;
    QPushButton *cmdBrowse;
    QPushButton *Command15;
    QPushButton *Command5;
    // Opens the serial register's (or, for the EFT-POS model, the
    // terminal's) test screen with its frames.
    QPushButton *yazarkasatest;
    QCheckBox *chkStartwithWindows;
    QLabel *Label1;
    QLabel *say;
    QLabel *sifreuyarisi;  // the stored passwords that cannot be opened
    ManagerPanelFrame *Frame1;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls(QWidget *frame);
    QWidget *createControl(const QString &key, QWidget *frame);
    QWidget *layoutControls(QWidget *frame);
    QHBoxLayout *layoutButtons();
    void showValue(const QString &key);
    bool checkMonthlyHours(const QString &text);
    void save();
    void startWithComputer(bool on);
    void openProductInfoPage();
    void chooseDatabaseFile();
    void walkProducts(managerpanel::ProductWalk walk, const QString &question);
    void quit();

    QHash<QString, QWidget *> m_controls;  // by store key
    std::function<void()> m_quit;
};
