#pragma once

#include <QWidget>

class QPushButton;

// The wait window shown over a screen while it computes: a caption and one
// button that only carries the text. Closing it unloads it.
class bekleyiniz : public QWidget {
    Q_OBJECT
public:
    explicit bekleyiniz(QWidget *parent = nullptr);

    // Shows the window with that caption and text.
    static bekleyiniz &open(const QString &caption, const QString &text);
    // Unloads it when it is shown.
    static void unload();

    QPushButton *cmdPrev;
};
