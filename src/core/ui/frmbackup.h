#pragma once

#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

// The backup screen: copies the installation's files into "DUVEVEROZ-Eraro"
// on a chosen volume or folder, then ends the program.
class frmBackUp : public QWidget {
    Q_OBJECT
public:
    explicit frmBackUp(QWidget *parent = nullptr);

    // How the screen ends the program; the default quits the application.
    void setQuitHook(std::function<void()> quit);

    QComboBox *Drive1;
    QPushButton *cmdFolder;
    QLineEdit *yedeklenecek;
    QLineEdit *yedekyeri;
    QPushButton *cmdOK;
    QPushButton *vkCommand1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void listVolumes();
    void chooseFolder();
    void backUp();

    std::function<void()> m_quit;
};
