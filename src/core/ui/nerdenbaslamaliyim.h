#pragma once

#include <QWidget>

class CandyButton;

// The getting-started page: large buttons that lead a new user to the first
// things to do. A button opens its screen and closes this page; a screen
// that is not built yet says so and the page stays. The screens of other
// subsystems are registered with screenopeners under
// "nerdenbaslamaliyim/" + the button's name (Command2, cmdenter, Command8,
// Command7, Command10, Command6).
class nerdenbaslamaliyim : public QWidget {
    Q_OBJECT
public:
    explicit nerdenbaslamaliyim(QWidget *parent = nullptr);

private:
    void open(const QString &buttonName);
    void openBackup();
};
