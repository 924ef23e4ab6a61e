#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

class QAbstractButton;
class QBoxLayout;
class QComboBox;
class QGroupBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

// The touch screens are drawn for a 1366 × 768 display; on a smaller one
// their type, fixed sizes and style sheets shrink with it (to three
// quarters at 1024 × 768, never less), so that everything stays on the
// screen and readable.
namespace screenfit {

// The display's free area; another when one was set for pictures of
// other sizes.
QSize availableSize();
void setAvailableSize(const QSize &size);  // empty: the display's again

double factor();
int scaled(int size);
// Every "Npt" and "Npx" of a style sheet scaled.
QString scaledStyleSheet(const QString &sheet);

// A window's opening size, no larger than the display's free area: with no
// window manager nothing else keeps its edges on the screen.
QSize bounded(const QSize &wanted);

// The whole free area of the display (at the size set for pictures, when
// one was), where fillScreen puts a window.
QRect filledArea();
// Shows a window over it, in front. The window stays that large whatever
// its controls ask for: its layout sets no least size on it.
void fillScreen(QWidget *window);
// Sizes a window built ahead (after sign-in) to that area and draws it once,
// off the screen, into its own window's picture: its styles worked out, its
// faces and type drawn and the picture's memory taken, all kept for the
// first opening.
void drawAhead(QWidget *window);

// A button's caption in bold type of the given points (scaled) while it
// fits the button, smaller where it does not: fitted now, and again at
// every resize once kept fitted. After a change of caption, fit it anew.
void fitCaption(QAbstractButton *button);
void keepCaptionFitted(QAbstractButton *button, int points);
// A button whose caption is a changing figure (a total): its width is what
// its layout gives it, never its caption's; a fitted caption then takes a
// smaller type for a long figure. No button: nothing.
void keepCaptionWithinRoom(QAbstractButton *button);

// Keys or boxes that share their row equally whatever they show: every
// column of the grid (every item of the row) takes the same stretch and none
// asks for its caption's width, so a long caption ends with "…" in its own
// place and moves no other key.
void shareEqually(QGridLayout *grid);
void shareEqually(QBoxLayout *row);
// The widgets of the row take the shares their stretches give, whatever
// they hold: nothing one shows widens it.
void shareByStretch(QBoxLayout *row);
// The control's caption is data (a product, a page, a person): a long one
// ends with "…" (the property "elidesData", which the screen-fit test reads).
void showsData(QWidget *control);
// A choice of data (groups, suppliers): its width is what its layout gives
// it, never its longest choice's; a long choice shows its start.
void keepChoiceWithinRoom(QComboBox *choice);
// Every choice's drop-down is as wide as its box, or a bounded width, and
// within its window, however long a choice it lists: a long choice shows
// its start and ends with "…". The program's look installs this once.
void keepDropDownsWithinWindows();
// A frame titled with data (a person, a firm) of a width of its own: a
// long title ends with "…" within it.
void setDataTitle(QGroupBox *frame, const QString &title);

// A number box never narrower than its longest figure of `characters`
// digits, in whatever type its style sheet gives it: a price or amount that
// scrolls out of sight reads as another number. An exact box is no wider.
enum class Room { AtLeast, Exactly };
void keepRoomForDigits(QLineEdit *box, int characters, Room room = Room::AtLeast);

// A box that shows a figure it was given, in its own type while the figure
// fits, smaller where it does not: a long amount never widens the screen
// nor loses its first digits.
void keepTextFitted(QLineEdit *box);
// A summary under a list (totals in words and figures) as high as `lines`
// lines of its type whatever it says, wrapped within them: the list above
// never moves as its figures grow.
void keepLinesHigh(QLabel *summary, int lines);

// Whether the box's text is wider than the room the box shows it in.
bool textOverflows(const QLineEdit *box);
// A text the program set into a box (a record loaded into a form) shows its
// start where it is wider than the box: Qt leaves the cursor at its end,
// which shows a name's last letters. Text the user typed, and a box being
// typed in, keep their cursor. The program's look does it for every box as
// its text is set, shown or resized.
void showStartOfSetText(QLineEdit *box);

// A figure: an amount, a quantity, a code, a date or a time of day, with
// its currency where it has one ("12,50 TL"), or the word of a figure past
// its limit. Shown, it is never cut.
bool isFigure(const QString &text);

// The smallest type a figure is read in at a glance on a till.
inline constexpr int kSmallestReadablePoints = 7;

// One line of data as a data control draws it in `width`: a figure in the
// largest type up to `font` in which it is whole (smaller than the readable
// least only where even that is too wide: then `readable` is false), never
// cut; any other text in `font`, ending with "…" where it is longer.
struct FittedLine {
    QString text;
    QFont font;
    bool readable = true;
};
FittedLine fitLine(const QString &text, const QFont &font, int width);

}  // namespace screenfit
