#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class CandyButton;
class QLabel;

// What the menu's buttons open. The menu belongs to the core and knows no
// screen of a later subsystem: the program registers, by button name
// ("vkCommand7" …), what a press opens; a button without an opener says
// that its screen is not ready yet.
namespace mainmenu {

using Opener = std::function<void()>;

// Registers, or with an empty opener removes, what a button opens.
void setOpener(const QString &buttonName, Opener opener);

// "Bu ekran henüz hazır değil." for a screen that does not exist yet.
void showNotReady(QWidget *parent);

// Runs what the button opens; false when it has no opener.
bool runOpener(const QString &buttonName);
// The same for the other ways to the button's screen (a function key of the
// sales screen); without an opener, showNotReady.
void openOrNotReady(const QString &buttonName, QWidget *parent);

}  // namespace mainmenu

// The main menu: 30 touch buttons that open the other screens, gated by the
// signed-in user's permission flags each time the menu is activated.
class anamenu : public QWidget {
    Q_OBJECT
public:
    explicit anamenu(QWidget *parent = nullptr);

    // vkCommand1 … vkCommand30; vkCommand(n) is button n.
    CandyButton *vkCommand(int number) const { return m_buttons.at(number - 1); }

signals:
    // "PROGRAMI KAPAT" answered with Yes: the program ends at once, saving nothing.
    void programEndRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildButtons();
    void press(int number);
    void open(int number);
    void showDesktop();
    void openBackup();
    void showSalesScreen();
    void endProgram();
    void startSupportProgram();
    // A program or page of the settings that could not be opened: what, and why.
    void tellNotOpened(const QString &what, const QString &why);
    void loadLogo();

    QList<CandyButton *> m_buttons;
    QLabel *logo1 = nullptr;
    QLabel *logo3 = nullptr;
};
