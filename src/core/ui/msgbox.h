#pragma once

#include <QMessageBox>
#include <QString>

// The program's one message box: the icon and title each message is given,
// blank titles included (warning.h has the ones that carry the program's
// title). Whatever a message names, the box keeps its width: a long word (a
// path, a name without blanks) breaks over lines, one longer than a box
// holds is cut in its middle, and the text can be selected and copied.
namespace msgbox {

class Box : public QMessageBox {
public:
    Box(Icon icon, const QString &title, const QString &text, StandardButtons buttons, QWidget *parent = nullptr);

    // A detail under the text, in the box's smaller type.
    void setDetail(const QString &detail);

    // The box's width on a display of that width, whatever it shows.
    static int widthOn(int displayWidth);

protected:
    bool event(QEvent *event) override;

private:
    // Qt sizes the box to its text as it shows; it takes its own width again.
    void holdWidth();
};

// The text as a box shows it: a break allowed (an unseen zero-width space)
// after each path separator and within any longer run of letters; a word
// longer than a box holds keeps its start and its end around "…".
QString breakable(const QString &text);

void show(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text);
// Yes/No; true on Yes. Enter answers the default button (Yes unless given).
bool ask(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
         QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
// The same with a detail under the question, in the box's smaller type.
bool ask(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text, const QString &detail,
         QMessageBox::StandardButton defaultButton);

}  // namespace msgbox
