/*
 * Gives the program its look: one style sheet for the whole application, and four event filters
 * that correct labels, text boxes, closed choices and list cells. The sheet joins a part scaled to
 * the display with a part of fixed sizes, and screens take part in it through properties: a
 * screen's kind by use(), a changed state by mark(). A startup hook sets the sheet first and then
 * installs the filters on the application object, so that they reach widgets without a call from
 * the screens. The filters hold no state; what they must remember lies in properties of the
 * widgets.
 */
#include "core/ui/look.h"

#include "core/ui/screenfit.h"
#include "platform/turkishtext.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <typeinfo>

namespace look {

namespace {

// Rules whose type and sizes shrink on a smaller display.
const char *const kScaledRules = R"(
/* the page every screen stands on */
QWidget[look="page"], QWidget[look="report"], QWidget[look="supplier"], QWidget[look="picker"],
QWidget[look="cash"] {
    background: #e7edf5; }

/* report screens */
QWidget[look="report"] QGroupBox {
    background: #f8fafc; border: 2px solid #1d3557; border-radius: 6px; margin-top: 20px; font-size: 11pt;
    font-weight: bold; color: #1d3557; }
QWidget[look="report"] QGroupBox::title {
    subcontrol-origin: margin; subcontrol-position: top center; padding: 0 8px; }
QWidget[look="report"] QLabel { font-size: 10pt; font-weight: bold; color: #1d3557; }
QWidget[look="report"] QLabel#sonuc,
QWidget[look="report"] QLabel#toplamstok,
QWidget[look="report"] QLabel#toplammaliyet {
    font-size: 11pt; color: #0b2545; }
QWidget[look="report"] QComboBox,
QWidget[look="report"] QDateEdit,
QWidget[look="report"] QLineEdit {
    font-size: 10pt; min-height: 24px; }

/* supplier and customer screens */
QWidget[look="supplier"] QGroupBox {
    font-weight: bold; font-size: 12pt; color: #1d3557; border: 2px solid #1d3557; border-radius: 6px;
    margin-top: 14px; padding: 8px; }
QWidget[look="supplier"] QGroupBox::title { subcontrol-origin: margin; left: 12px; padding: 0 6px; }
QWidget[look="supplier"] QLabel { font-size: 11pt; color: #1d3557; }
QWidget[look="supplier"] QLineEdit,
QWidget[look="supplier"] QComboBox,
QWidget[look="supplier"] QDateEdit {
    font-size: 12pt; padding: 2px; }
QWidget[look="supplier"] .QPushButton { font-size: 11pt; font-weight: bold; padding: 6px 12px; }
/* the on-screen keyboard opens over any screen: its keys keep their own
   look, the caption ("ENTER") whole in the key */
QDialog#klavyeyeni QPushButton#vkCommand1 { padding: 0px; }
QWidget[look="supplier"] QTreeWidget, QWidget[look="supplier"] QTableView { font-size: 11pt; }
QWidget[look="supplier"] QHeaderView::section {
    background: #1d3557; color: white; font-weight: bold; padding: 3px; border: none; }

/* touch pickers */
QWidget[look="picker"] QLabel.caption { color: #1d3557; font-weight: bold; font-size: 12pt; }
QWidget[look="picker"] QLineEdit {
    font-size: 16pt; padding: 4px; border: 2px solid #1d3557; border-radius: 4px; background: white; }
QWidget[look="picker"] QLineEdit#txtSearch { background: #d62828; color: white; }
QWidget[look="picker"] QTableView#DGCustomer {
    font-size: 13pt; background: white; gridline-color: #c9d3e0; selection-background-color: #ffe08a;
    selection-color: black; }
QWidget[look="picker"] QTableView#DGCustomer QHeaderView::section {
    background: #1d3557; color: white; font-weight: bold; font-size: 11pt; padding: 4px; border: none; }

/* alisyeni */
alisyeni QLabel#geneltoplam { font-size: 14pt; color: #b00020; }

/* musterilistesi */
musterilistesi QGroupBox {
    font-weight: bold; font-size: 12pt; color: #1d3557; border: 2px solid #1d3557; border-radius: 6px;
    margin-top: 14px; padding: 8px; }
musterilistesi QGroupBox::title { subcontrol-origin: margin; left: 12px; padding: 0 6px; }
musterilistesi QLabel#musteriad { color: #1d3557; font-weight: bold; font-size: 15pt; }
musterilistesi QLabel#islem { color: #d62828; font-weight: bold; font-size: 13pt; }
musterilistesi QCheckBox { font-size: 13pt; font-weight: bold; color: #1d3557; }
musterilistesi QCheckBox::indicator { width: 28px; height: 28px; }
musterilistesi QTabBar::tab {
    font-size: 13pt; font-weight: bold; padding: 10px 22px; background: #c9d3e0; color: #1d3557; }
musterilistesi QTabBar::tab:selected { background: #1d3557; color: white; }


/* satis */
satis QFrame#ustbar { background: #1d3557; }
satis QFrame#ustbar QLabel,
satis QFrame#ustbar QLineEdit {
    color: white; background: transparent; border: none; font-weight: bold; font-size: 13pt; }
satis QLineEdit#barkod {
    font-size: 22pt; font-weight: bold; padding: 4px; border: 2px solid #1d3557; border-radius: 4px;
    background: white; }
satis QLineEdit#adet {
    font-size: 22pt; font-weight: bold; padding: 4px; border: 2px solid #1d3557; border-radius: 4px;
    background: #fffbe6; }
satis QLabel.caption { color: #1d3557; font-weight: bold; font-size: 11pt; }
satis QTableView#satisekrani1 {
    font-size: 15pt; background: white; gridline-color: #c9d3e0; selection-background-color: #ffe08a;
    selection-color: black; }
satis QTableView#satisekrani1 QHeaderView::section {
    background: #1d3557; color: white; font-weight: bold; font-size: 12pt; padding: 4px; border: none; }
satis QFrame#urunpaneli { background: white; border: 1px solid #c9d3e0; border-radius: 4px; }
satis QFrame#urunpaneli QLineEdit { border: none; background: transparent; font-size: 11pt; }
satis QLabel#satilanurun2 { color: #1d3557; font-size: 14pt; font-weight: bold; }
satis QFrame#toplamlar QLabel { font-size: 11pt; color: #34495e; }
satis QFrame#toplamlar QLabel.figure { font-size: 13pt; font-weight: bold; color: #1d3557; }
satis QLineEdit#kayanyazitext {
    border: none; background: transparent; color: #b23a48; font-size: 13pt; font-weight: bold; }
satis QFrame#toplamtutarframesi { background: #0f2239; border-radius: 6px; }
satis QFrame#toplamtutarframesi QLabel { color: #a9c8f5; font-weight: bold; font-size: 11pt; }
satis QFrame#comdurumu { background: #7b8794; border-radius: 9px; }
satis QFrame#comdurumu[durum="acik"] { background: #1faa3a; }
satis QFrame#comdurumu[durum="sessiz"] { background: #d62828; }
satis QComboBox#iadeturu { font-size: 13pt; font-weight: bold; min-height: 36px; }
satis QComboBox#fisnumarasi { font-size: 13pt; font-weight: bold; min-height: 30px; }
satis QLabel#perde { background: #1d3557; color: white; font-size: 28pt; font-weight: bold; }
satis QFrame#uyari { background: #f8fafc; border: 2px solid #1d3557; border-radius: 6px; }

/* satisodeme2 */
satisodeme2 QLabel.figure { font-size: 18pt; font-weight: bold; color: #1d3557; }
satisodeme2 QLabel#kalansonuc { font-size: 16pt; font-weight: bold; color: #1faa3a; }
satisodeme2 QLineEdit#miktar {
    font-size: 22pt; font-weight: bold; padding: 4px; border: 2px solid #1d3557; background: white; }
satisodeme2 QFrame#uyari, satisodeme2 QFrame#yazdirmasecenegi { background: #1d3557; }
satisodeme2 QFrame#uyari QLabel,
satisodeme2 QFrame#yazdirmasecenegi QLabel {
    color: white; font-size: 26pt; font-weight: bold; }
satisodeme2 QGroupBox, satisodeme2 QLabel.caption { font-weight: bold; color: #1d3557; }

/* anamenu */
anamenu QGroupBox#anamenuframe {
    background: #f8fafc; border: 2px solid #1d3557; border-radius: 8px; margin-top: 26px; font-size: 16pt;
    font-weight: bold; color: #1d3557; }
anamenu QGroupBox#anamenuframe::title {
    subcontrol-origin: margin; subcontrol-position: top center; padding: 0 12px; }
anamenu QLabel#logo1 { color: #1d3557; font-size: 20pt; font-weight: bold; }

/* hizlifiyatdegis */
hizlifiyatdegis QLabel { font-size: 11pt; font-weight: bold; color: #1d3557; }
hizlifiyatdegis QComboBox, hizlifiyatdegis QLineEdit { font-size: 11pt; min-height: 28px; }
hizlifiyatdegis QLineEdit#barkod { background: #ff5050; color: white; font-weight: bold; }

/* pricing::ui::BulkPriceScreen */
pricing--ui--BulkPriceScreen QLabel#baslik { font-size: 15pt; font-weight: bold; color: #1d3557; }
pricing--ui--BulkPriceScreen QGroupBox { font-weight: bold; color: #1d3557; }
pricing--ui--BulkPriceScreen QLineEdit,
pricing--ui--BulkPriceScreen QComboBox {
    font-size: 11pt; min-height: 26px; }
pricing--ui--BulkPriceScreen QLineEdit#odemeyap,
pricing--ui--BulkPriceScreen QLineEdit#yuzde {
    font-size: 13pt; font-weight: bold; }

/* kisiekle2 */
#kisiekle2 {
    background: #eef3f9; border: 2px solid #1d3557; border-radius: 6px; padding-top: 30px; font-size: 15pt;
    font-weight: bold; color: #1d3557; }
#kisiekle2::title { subcontrol-origin: padding; subcontrol-position: top left; left: 12px; top: 4px; }
#kisiekle2 QLabel { font-size: 10pt; font-weight: normal; color: black; }
#kisiekle2 QLabel.caption { font-weight: bold; color: #1d3557; }
#kisiekle2 QLabel#uyari { color: #0a7d22; font-size: 14pt; font-weight: bold; }
#kisiekle2 QLabel#resim1 { background: white; border: 1px solid #8aa0b8; }
#kisiekle2 QLabel#net,
#kisiekle2 QLabel#tekgram {
    background: black; color: #5dff5d; font-size: 14pt; font-weight: bold; padding: 2px 6px; }
#kisiekle2 QLineEdit,
#kisiekle2 QComboBox,
#kisiekle2 QDateEdit {
    font-size: 12pt; font-weight: normal; padding: 2px; min-height: 28px; }
#kisiekle2 QLineEdit#barkod, #kisiekle2 QLineEdit#urun, #kisiekle2 QLineEdit#satisf { font-weight: bold; }
#kisiekle2 QLineEdit#kar2 { background: white; }
/* a loss, and the captions a bookshop or clothing shop gives a meaning of their own */
#kisiekle2 QLineEdit#satisf.loss, #kisiekle2 QLineEdit#kar2.loss { background: #ff3b30; color: white; }
#kisiekle2 QLabel.caption[marked="true"] { background: rgb(255, 255, 128); }
)";

// Rules drawn at the same size on every display. A frame that lies inside
// another screen is named by its object name, so that its own rules win
// over the screen's around it.
const char *const kFixedRules = R"(
/* cash screens */
QWidget[look="cash"] QGroupBox {
    background: #f8fafc; border: 2px solid #1d3557; border-radius: 6px; margin-top: 20px; font-size: 11pt;
    font-weight: bold; color: #1d3557; }
QWidget[look="cash"] QGroupBox::title {
    subcontrol-origin: margin; subcontrol-position: top center; padding: 0 8px; }
QWidget[look="cash"] QLabel { font-size: 10pt; font-weight: bold; color: #1d3557; }
QWidget[look="cash"] QLabel#baslik { font-size: 16pt; color: #1d3557; }
QWidget[look="cash"] QLineEdit { font-size: 12pt; padding: 2px; }
QWidget[look="cash"] QLineEdit[readOnly="true"] { background: #ffffff; color: #0b2545; }
QWidget[look="cash"] QComboBox, QWidget[look="cash"] QDateEdit { font-size: 11pt; min-height: 26px; }
QWidget[look="cash"] QLineEdit.negative { background: #e63946; color: white; }

/* paketservis */
paketservis QTabBar#siparistibi { font-size: 13pt; font-weight: bold; }
paketservis QTabBar#siparistibi::tab { min-width: 170px; padding: 10px; }
paketservis QTabBar#masaframe { font-size: 12pt; font-weight: bold; }
paketservis QTabBar#masaframe::tab { min-width: 140px; padding: 8px; }
paketservis QTabBar::tab:selected { background: #1d3557; color: white; }
paketservis QLabel.masa { border: 1px solid #34495e; }
paketservis QLabel.masa[durum="bos"] {
    background: rgb(0,255,0); color: black; font-size: 16pt; font-weight: bold; }
paketservis QLabel.masa[durum="dolu"] {
    background: rgb(255,128,128); color: white; font-size: 10pt; font-weight: bold; }
paketservis QLabel.masa[durum="hesap"] {
    background: rgb(255,255,128); color: black; font-size: 10pt; font-weight: bold; }
/* a table chosen to move or merge keeps the type it showed open */
paketservis QLabel.masa[durum="secili"] {
    background: red; color: white; font-size: 10pt; font-weight: bold; }
paketservis QLabel#telefon,
paketservis QLabel#dinleyici,
paketservis QLabel#sonarayan {
    font-size: 11pt; font-weight: bold; padding: 0 6px; }
paketservis QLabel#telefon { color: rgb(255,0,0); }
paketservis QLabel#telefon[aktif="true"] { color: rgb(0,160,0); }
paketservis QLabel#dinleyici[acik="false"] { color: rgb(255,0,0); }
paketservis QWidget#klavyeframe { background: #1d3557; }
paketservis QWidget#klavyeframe QLabel { color: white; font-size: 20pt; font-weight: bold; }
paketservis QComboBox#masaadi { font-size: 20pt; min-height: 44px; }

/* grub */
grub QGroupBox#frame {
    background: #f8fafc; border: 2px solid #1d3557; border-radius: 6px; margin-top: 24px; font-size: 15pt;
    font-weight: bold; color: #1d3557; }
grub QGroupBox#frame::title { subcontrol-origin: margin; subcontrol-position: top center; padding: 0 10px; }
grub QGroupBox#urunduzenlemeframesi {
    background: #fff8dc; border: 2px solid #b08900; border-radius: 6px; margin-top: 22px; font-size: 13pt;
    font-weight: bold; color: #6b5200; }
grub QGroupBox#urunduzenlemeframesi::title { subcontrol-origin: margin; left: 10px; padding: 0 6px; }
grub QLabel { font-size: 11pt; font-weight: bold; color: #1d3557; }
grub QLineEdit { font-size: 13pt; padding: 3px; }
grub QTreeWidget { font-size: 12pt; }
grub QHeaderView::section {
    background: #1d3557; color: white; font-weight: bold; padding: 4px; border: none; }

/* uretimrecetesi */
uretimrecetesi QGroupBox {
    background: #f8fafc; border: 2px solid #1d3557; border-radius: 8px; margin-top: 22px; font-size: 12pt;
    font-weight: bold; color: #1d3557; }
uretimrecetesi QGroupBox::title {
    subcontrol-origin: margin; subcontrol-position: top center; padding: 0 10px; }
uretimrecetesi QLabel.caption { font-size: 10pt; font-weight: bold; color: #1d3557; }
uretimrecetesi QLineEdit, uretimrecetesi QComboBox { font-size: 12pt; min-height: 28px; }
uretimrecetesi QLabel#uretimmaliyeti { font-size: 14pt; font-weight: bold; color: #b00020; }
uretimrecetesi QLabel#receteadi { font-size: 11pt; font-weight: bold; }

/* stokeklemenu */
stokeklemenu QGroupBox {
    background: #f8fafc; border: 2px solid #1d3557; border-radius: 8px; margin-top: 24px; font-size: 14pt;
    font-weight: bold; color: #1d3557; }
stokeklemenu QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top center; padding: 0 10px; }
stokeklemenu QLabel.caption { font-size: 11pt; font-weight: bold; color: #1d3557; }
stokeklemenu QLineEdit { font-size: 14pt; padding: 3px; min-height: 32px; }
stokeklemenu QLineEdit[readOnly="true"] { background: #eef2f7; }
stokeklemenu QLineEdit[scanning="true"] { background: #ffd6d6; }

/* hizligiris */
hizligiris QGroupBox {
    background: #f8fafc; border: 2px solid #1d3557; border-radius: 8px; margin-top: 24px; font-size: 14pt;
    font-weight: bold; color: #1d3557; }
hizligiris QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top center; padding: 0 10px; }
hizligiris QLabel.caption { font-size: 11pt; font-weight: bold; color: #1d3557; }
hizligiris QLineEdit, hizligiris QComboBox { font-size: 13pt; padding: 3px; min-height: 30px; }
hizligiris QLineEdit#bulunulamayaurun,
hizligiris QLineEdit#urunadi,
hizligiris QLineEdit#urunsatisi {
    font-weight: bold; }

/* alimyapp */
alimyapp QLabel { font-size: 14pt; font-weight: bold; color: #1d3557; }
alimyapp QLabel#toplam, alimyapp QLabel#satirsayisi { font-size: 20pt; color: #b00020; min-width: 140px; }

/* sfiyat */
sfiyat QGroupBox#fiyatgor {
    background: #f8fafc; border: 2px solid #1d3557; border-radius: 8px; margin-top: 26px; font-size: 16pt;
    font-weight: bold; color: #1d3557; }
sfiyat QGroupBox#fiyatgor::title {
    subcontrol-origin: margin; subcontrol-position: top center; padding: 0 12px; }
sfiyat QLabel { font-size: 12pt; font-weight: bold; color: #1d3557; }
sfiyat QLineEdit { font-size: 16pt; padding: 4px; min-height: 36px; }
sfiyat QLineEdit#fiyargorfiyati { font-size: 40pt; font-weight: bold; color: #b00020; min-height: 80px; }

/* urunlistesiyeni */
urunlistesiyeni QGroupBox#vkFs {
    background: #f8fafc; border: 2px solid #1d3557; border-radius: 8px; margin-top: 26px; font-size: 16pt;
    font-weight: bold; color: #1d3557; }
urunlistesiyeni QGroupBox#vkFs::title {
    subcontrol-origin: margin; subcontrol-position: top center; padding: 0 12px; }
urunlistesiyeni QLabel.caption { font-size: 11pt; font-weight: bold; color: #1d3557; }
urunlistesiyeni QLineEdit#arabarkod,
urunlistesiyeni QLineEdit#ara,
urunlistesiyeni QLineEdit#arama {
    font-size: 13pt; padding: 3px; min-height: 30px; }
urunlistesiyeni QLineEdit#arabarkod { background: #fffbe6; }

/* stoklistesi */
stoklistesi QGroupBox#stokmaliyet {
    background: #f8fafc; border: 2px solid #1d3557; border-radius: 8px; margin-top: 24px; font-size: 14pt;
    font-weight: bold; color: #1d3557; }
stoklistesi QGroupBox#stokmaliyet::title {
    subcontrol-origin: margin; subcontrol-position: top center; padding: 0 10px; }
stoklistesi QLabel#sonuc { font-size: 12pt; font-weight: bold; color: #b00020; }
stoklistesi QComboBox, stoklistesi QCheckBox { font-size: 12pt; min-height: 30px; }

/* frm_stok_hareket2 */
frm_stok_hareket2 QGroupBox#genelsatis {
    background: #f8fafc; border: 2px solid #1d3557; border-radius: 8px; margin-top: 24px; font-size: 14pt;
    font-weight: bold; color: #1d3557; }
frm_stok_hareket2 QGroupBox#genelsatis::title {
    subcontrol-origin: margin; subcontrol-position: top center; padding: 0 10px; }
frm_stok_hareket2 QLabel { font-size: 11pt; font-weight: bold; color: #1d3557; }
frm_stok_hareket2 QLabel#toplamstok { font-size: 13pt; color: #b00020; }
frm_stok_hareket2 QFrame#saatpaneli,
frm_stok_hareket2 QFrame#dakikapaneli {
    background: #fffbe6; border: 2px solid #1d3557; }
frm_stok_hareket2 QDateEdit,
frm_stok_hareket2 QLineEdit,
frm_stok_hareket2 QComboBox {
    font-size: 12pt; min-height: 30px; }

/* topligrubdegistirme */
topligrubdegistirme QGroupBox {
    background: #f8fafc; border: 2px solid #1d3557; border-radius: 6px; margin-top: 24px; font-size: 14pt;
    font-weight: bold; color: #1d3557; }
topligrubdegistirme QGroupBox::title {
    subcontrol-origin: margin; subcontrol-position: top center; padding: 0 10px; }
topligrubdegistirme QLabel { font-size: 11pt; font-weight: bold; color: #1d3557; }
topligrubdegistirme QLabel#say, topligrubdegistirme QLabel#say1 { font-size: 18pt; color: black; }
topligrubdegistirme QLineEdit, topligrubdegistirme QComboBox { font-size: 13pt; padding: 3px; }

/* kritikstokraporu */
kritikstokraporu QGroupBox#stokraporu {
    background: #f8fafc; border: 2px solid #1d3557; border-radius: 8px; margin-top: 24px; font-size: 14pt;
    font-weight: bold; color: #1d3557; }
kritikstokraporu QGroupBox#stokraporu::title {
    subcontrol-origin: margin; subcontrol-position: top center; padding: 0 10px; }
kritikstokraporu QComboBox#stokturu,
kritikstokraporu QComboBox#gruplama,
kritikstokraporu QDateEdit {
    font-size: 12pt; min-height: 30px; }

/* stokhesaplar */
stokhesaplar QGroupBox {
    background: #f8fafc; border: 2px solid #1d3557; border-radius: 8px; margin-top: 22px; font-size: 12pt;
    font-weight: bold; color: #1d3557; }
stokhesaplar QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top center; padding: 0 10px; }
stokhesaplar QLabel { font-size: 12pt; font-weight: bold; color: #1d3557; }
stokhesaplar QLineEdit { font-size: 16pt; font-weight: bold; min-height: 36px; }
stokhesaplar QComboBox { font-size: 12pt; min-height: 32px; }

/* urunislemleri */
urunislemleri QGroupBox#urunislemleriframe {
    background: #f8fafc; border: 2px solid #1d3557; border-radius: 8px; margin-top: 26px; font-size: 16pt;
    font-weight: bold; color: #1d3557; }
urunislemleri QGroupBox#urunislemleriframe::title {
    subcontrol-origin: margin; subcontrol-position: top center; padding: 0 12px; }

/* WorkbookImportScreen */
WorkbookImportScreen QGroupBox {
    background: #f8fafc; border: 2px solid #1d3557; border-radius: 8px; margin-top: 22px; font-size: 13pt;
    font-weight: bold; color: #1d3557; }
WorkbookImportScreen QGroupBox::title {
    subcontrol-origin: margin; subcontrol-position: top center; padding: 0 10px; }
WorkbookImportScreen QLabel.caption { font-size: 10pt; font-weight: bold; color: #1d3557; }
WorkbookImportScreen QLabel.counter { font-size: 16pt; font-weight: bold; color: #b00020; }
WorkbookImportScreen QLabel#not { color: #b00020; font-weight: bold; }

/* CountScreen */
CountScreen QGroupBox {
    background: #f8fafc; border: 2px solid #1d3557; border-radius: 8px; margin-top: 22px; font-size: 13pt;
    font-weight: bold; color: #1d3557; }
CountScreen QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top center; padding: 0 10px; }
CountScreen QLineEdit#barkod { background: #ffd6d6; font-size: 13pt; min-height: 30px; }
CountScreen QComboBox { font-size: 11pt; min-height: 28px; }
CountScreen QLabel#sonuc, CountScreen QLabel#sonuc2 { font-size: 10pt; font-weight: bold; color: #1d3557; }

/* nerdenbaslamaliyim */
nerdenbaslamaliyim QGroupBox {
    background: #f8fafc; border: 2px solid #1d3557; border-radius: 8px; margin-top: 24px; font-size: 14pt;
    font-weight: bold; color: #1d3557; }
nerdenbaslamaliyim QGroupBox::title {
    subcontrol-origin: margin; subcontrol-position: top center; padding: 0 12px; }

/* servis */
servis QGroupBox {
    background: #f8fafc; border: 2px solid #1d3557; border-radius: 6px; margin-top: 18px; font-size: 10pt;
    font-weight: bold; color: #1d3557; }
servis QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top center; padding: 0 8px; }
servis QGroupBox#dizaynayarlari { font-size: 13pt; margin-top: 22px; }
servis QLabel { font-size: 9pt; font-weight: bold; color: #1d3557; }
servis QComboBox { font-size: 10pt; min-height: 24px; }

/* notyaz */
notyaz QGroupBox {
    background: #f8fafc; border: 2px solid #1d3557; border-radius: 8px; margin-top: 22px; font-size: 13pt;
    font-weight: bold; color: #1d3557; }
notyaz QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top center; padding: 0 12px; }
notyaz QPlainTextEdit { font-size: 13pt; }

/* monitorarka */
monitorarka { background: #0f2239; }
monitorarka QLabel { color: white; font-weight: bold; }
monitorarka QLabel#firmaadi { font-size: 26pt; }
monitorarka QLabel#tarih, monitorarka QLabel#saat { font-size: 16pt; }
monitorarka QTableView#satisekrani1 { font-size: 18pt; background: white; gridline-color: #c9d3e0; }
monitorarka QTableView#satisekrani1 QHeaderView::section {
    background: #1d3557; color: white; font-weight: bold; font-size: 14pt; padding: 4px; border: none; }
monitorarka QLineEdit#aciklama { font-size: 14pt; color: white; background: transparent; border: none; }
monitorarka QLabel#slaytresmi,
monitorarka QWidget#slaytframe,
monitorarka QWidget#videoframe {
    background: black; }
monitorarka QLabel#bitis { background: #1d3557; color: white; font-size: 40pt; border-radius: 8px; }

/* frmAbout */
frmAbout QGroupBox#firmaadi {
    background: #f8fafc; border: 2px solid #1d3557; border-radius: 8px; margin-top: 24px; font-size: 14pt;
    font-weight: bold; color: #1d3557; }
frmAbout QGroupBox#firmaadi::title {
    subcontrol-origin: margin; subcontrol-position: top center; padding: 0 12px; }
frmAbout QLabel { font-size: 12pt; color: #1d3557; }
frmAbout QLabel#yazilimadi { font-size: 20pt; font-weight: bold; }
frmAbout QLabel#site1 { color: #1a5fb4; text-decoration: underline; }

/* kasaraporuyeni2 */
kasaraporuyeni2 QFrame#bekle { background: rgba(29, 53, 87, 210); }
kasaraporuyeni2 QFrame#bekle QLabel { color: white; font-size: 16pt; }

/* musterihareketler2 */
musterihareketler2 QLabel#ad, musterihareketler2 QLabel#borc { font-size: 14pt; font-weight: bold; }

/* musteriek */
musteriek QGroupBox {
    font-weight: bold; font-size: 13pt; color: #1d3557; border: 2px solid #1d3557; border-radius: 6px;
    margin-top: 14px; padding: 10px; }
musteriek QGroupBox::title { subcontrol-origin: margin; left: 12px; padding: 0 6px; }
musteriek QLabel { font-size: 11pt; color: #1d3557; }
musteriek QLabel[hint="true"] { color: #5a6b80; font-size: 10pt; }
musteriek QLineEdit {
    font-size: 13pt; padding: 3px; border: 1px solid #1d3557; border-radius: 3px; background: white; }
musteriek QCheckBox { font-size: 11pt; }
musteriek QPushButton { font-size: 11pt; font-weight: bold; padding: 6px 14px; }

/* urunnotu2 */
urunnotu2 QLineEdit { font-size: 16pt; }
urunnotu2 QLabel#aaaa, urunnotu2 QLabel#baslik { font-size: 18pt; font-weight: bold; color: #1d3557; }

/* QFrame#bekletmeframe */
QFrame#bekletmeframe QLabel { color: #1d3557; font-size: 13pt; font-weight: bold; }
QFrame#bekletmeframe QLabel#uyariyazissi { background: #1d3557; color: white; font-size: 28pt; }
QFrame#bekletmeframe QTableWidget#bekletmegridi { font-size: 13pt; background: white; }
QFrame#bekletmeframe QTableWidget#bekletmegridi QHeaderView::section {
    background: #1d3557; color: white; font-weight: bold; padding: 4px; border: none; }

/* fiyatdegistirmeframe */
#fiyatdegistirmeframe {
    background: #eef3f9; border: 2px solid #1d3557; border-radius: 6px; padding-top: 36px; font-size: 18pt;
    font-weight: bold; color: #1d3557; }
#fiyatdegistirmeframe::title { subcontrol-origin: padding; subcontrol-position: top center; top: 6px; }
#fiyatdegistirmeframe QLabel { font-size: 16pt; font-weight: bold; color: #1d3557; }
#fiyatdegistirmeframe QLabel#bilgi1, #fiyatdegistirmeframe QLabel#bilgi2 { color: black; }
#fiyatdegistirmeframe QLineEdit {
    font-size: 26pt; font-weight: bold; padding: 4px; border: 2px solid #1d3557; border-radius: 4px; }

/* arayanlar */
#arayanlar QFrame#durumuduzenle, #arayanlar QFrame#adresframe { background: #1d3557; }
#arayanlar QFrame#durumuduzenle QLabel,
#arayanlar QFrame#adresframe QLabel {
    color: white; font-size: 16pt; font-weight: bold; }
#arayanlar QComboBox#durumlari2 { font-size: 16pt; min-height: 40px; }

/* satis: the quick-key editor's code box, opened on a free key */
satis QLineEdit.freekey { background: #ff0000; color: white; }

/* urunbulunamadıframesi */
QFrame#urunbulunamadıframesi { background: #fff4e5; border: 2px solid #b23a48; border-radius: 6px; }

/* garsonperfonmansi */
garsonperfonmansi QLabel#verivarmi { font-size: 14pt; }

/* toptanciduzenle2 */
toptanciduzenle2 QLabel#firmadi, toptanciduzenle2 QLabel#firmadi2 { font-size: 14pt; font-weight: bold; }

/* alisyeni and siparistakip: the entry box turns red once a cancel is asked */
alisyeni QLineEdit#barkodokut1 { background: #fffbe6; font-weight: bold; }
alisyeni QPushButton#listedensil { color: #b00020; font-weight: bold; padding: 0; }
QLineEdit#barkodokut1.cancelling { background: #ff6b6b; }
alisyeni QLabel.total { background: white; border: 1px solid #9aa8ba; padding: 2px 6px; font-weight: bold; }
alisyeni QTableView#satisekrani1 { background: white; gridline-color: #c9d3e0; }
alisyeni QTableView#satisekrani1::item:focus { background: #ffe08a; }
/* the supplier's box once one is chosen */
alisyeni QLineEdit#toptancisec[chosen="true"], siparistakip QLineEdit#toptancisec[chosen="true"] {
    background: white; }

/* kasateslimal: the amounts counted over */
kasateslimal QLineEdit#ilkborcu, kasateslimal QLineEdit#Text1 { font-size: 18pt; }

/* hizlietiket */
hizlietiket QLineEdit#barkod { font-size: 16pt; font-weight: bold; }
hizlietiket QLabel#barkodokut { font-size: 13pt; font-weight: bold; }

/* the period selector's hour and minute panels */
PeriodSelector QFrame#Picture1, PeriodSelector QFrame#Picture2 {
    background: #f8fafc; border: 2px solid #1d3557; border-radius: 6px; }
PeriodSelector QFrame#Picture1 QLabel#panelcaption, PeriodSelector QFrame#Picture2 QLabel#panelcaption {
    font-size: 12pt; font-weight: bold; color: #1d3557; }
PeriodSelector QFrame#Picture1 QPushButton, PeriodSelector QFrame#Picture2 QPushButton {
    font-size: 12pt; min-width: 40px; min-height: 34px; }

/* the report preview's desk under its pages */
QScrollArea#onizleme QWidget#sayfalar { background: #8a8f98; }

/* the product editor's quick keys: renaming a page */
#kisiekle2 QuickKeyLayout QWidget#kategorigirframesi QLabel { color: white; font-weight: bold; }

/* Marks any screen gives a control (its "class"): last, and as specific as
   the widest rules of the screens' kinds, so that they win over those. */
QWidget QLabel.warning { color: #b00020; font-weight: bold; }
QWidget QLabel.heading { font-size: 15pt; font-weight: bold; color: #1d3557; }
QWidget QLabel.strong { font-weight: bold; }
QWidget.keyframe { background: #1d3557; border-radius: 6px; }
QFrame.floating { background: #f8fafc; border: 2px solid #1d3557; border-radius: 6px; }
QLineEdit.typing { background: rgb(128, 128, 255); color: white; }
QLineEdit.password { lineedit-password-character: 42; }
/* type large enough for the dots and breves of capitals ("Ö", "İ") */
QMessageBox.message QLabel#qt_msgbox_label { font-size: 12pt; padding-top: 2px; }
QMessageBox.message QLabel#qt_msgbox_informativelabel { font-size: 14pt; font-weight: bold; }

/* the list grid, on every screen alike: named by its class and its parts'
   object names, so that its rules win over those of any screen around it */
grid--ui--ListGrid QTableView#liste {
    font-size: 11pt; background: white; alternate-background-color: #f2f5f9; gridline-color: #c9d3e0;
    selection-background-color: #ffe08a; selection-color: black; }
grid--ui--ListGrid QTableView#liste QHeaderView::section {
    background: #1d3557; color: white; font-weight: bold; font-size: 10pt; padding: 2px 4px; border: none;
    border-right: 1px solid #41597a; }
grid--ui--ListGrid QWidget#suzgecler QLineEdit[gridFilter="true"] {
    font-size: 11pt; border: 1px solid #9aa8ba; background: #fffbe6; }
grid--ui--ListGrid QWidget#altbilgiler QLabel[gridFooter="true"] {
    font-size: 10pt; font-weight: bold; background: #e6ebf2; border-right: 1px solid #c9d3e0; padding: 0 4px; }
/* what a screen says over figures or rows it is reading or could not read */
QFrame#okumadurumu { background: #fffbe6; border: 1px solid #9aa8ba; }
QFrame#okumadurumu[failed="true"] { border: 2px solid #b00020; }
QFrame#okumadurumu QLabel { font-size: 13pt; font-weight: bold; color: #1d3557; background: transparent; border: none;
    padding: 4px 12px; }
QFrame#okumadurumu[failed="true"] QLabel { color: #b00020; }
/* the collected products' list */
pricing--ui--ProductCollector QTableView#liste.collected {
    selection-background-color: rgb(128, 128, 255); selection-color: white; }
)";

}  // namespace

// The order of the two parts matters: between selectors of equal weight the later rule wins.
// "QWidget QLabel.warning" weighs one class and two type names, just as much as
// QWidget[look="report"] QLabel with its one attribute and two type names, so a warning on a
// report screen stays red only because its rule comes later. A new rule for a screen therefore
// belongs above the marks at the end of the fixed part.
QString programStyleSheet()
{
    // Only the first part passes through the scaling; a rule moved from one part to the other
    // changes its size on small displays. Both are decoded as UTF-8 because a selector names an
    // object with a Turkish letter ("urunbulunamadıframesi"), which another decoding would turn
    // into a different name that matches nothing.
    return screenfit::scaledStyleSheet(QString::fromUtf8(kScaledRules)) + QString::fromUtf8(kFixedRules);
}

// Builds the sheet anew at each call and puts it in place of the whole sheet the application had,
// so rules set there by other code are lost. Widgets that already exist are styled again, which
// makes a call with many screens open a costly one.
void apply()
{
    // Only a QApplication takes a style sheet. instance() is null before the application object
    // exists, and qobject_cast gives null both for that and for a plain QCoreApplication, so in
    // either case the call does nothing.
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance()))
        application->setStyleSheet(programStyleSheet());
}

// Chooses the family of shared rules a screen follows. The sheet has rules for "page", "report",
// "supplier", "picker" and "cash"; another word matches none of them and leaves the screen with
// the rules of its own class. The style is not asked to look again, as mark() does, so this
// belongs in the building of a screen, before it is first shown. The screen must not be null.
void use(QWidget *screen, const QString &shared)
{
    // The property goes on the screen alone. Its children are reached by selectors that descend
    // from it, such as QWidget[look="cash"] QLabel, so they need no property of their own.
    screen->setProperty("look", shared);
}

// Changes a property that the sheet's selectors test and makes the change visible at once. Setting
// "class" to "negative" on a box of a "cash" screen, for instance, brings in the red background of
// QLineEdit.negative, and another value takes it away again. Only the control itself is restyled,
// not its children. The control must not be null.
void mark(QWidget *control, const char *property, const QVariant &value)
{
    // The value has to be in place before the style looks again below. An invalid QVariant removes
    // a dynamic property, so a mark can be taken off by the same call.
    control->setProperty(property, value);
    // The style matches its rules against a widget when it polishes it and keeps the result, so a
    // property changed later is not noticed by itself. Taking the widget out of the style and
    // putting it back makes the selectors run again with the new value.
    control->style()->unpolish(control);
    control->style()->polish(control);
}

}  // namespace look

namespace {

// A label or a tip says what it is given, letter for letter. Left to guess,
// Qt takes a name that looks like markup for it and lays it out: an <img> in
// a customer's name would make the till open that file (the live database
// included, dropping its locks). Every label is made plain before it is
// first laid out, and a control's tip is shown as plain text.
class PlainText : public QObject {
public:
    // Handles two separate moments: a label about to be shown for the first time, whose format is
    // settled, and a tip about to open, which is shown here in place of Qt's own. For a label the
    // event goes on as usual, for a tip it ends here.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Polish reaches a widget before its first showing, when the code that built it has
        // normally finished. A format the screen has chosen by then is no longer AutoText and
        // stays as it is, so a label meant to show markup must be given Qt::RichText explicitly.
        if (event->type() == QEvent::Polish) {
            // The filter sits on the application and sees objects of every kind; the cast gives
            // null for those that are not labels, and they pass on untouched.
            auto *label = qobject_cast<QLabel *>(watched);
            // The tip's own label shows what showTip() made of the tip.
            if (label && label->windowType() != Qt::ToolTip && label->textFormat() == Qt::AutoText)
                label->setTextFormat(Qt::PlainText);
        } else if (event->type() == QEvent::ToolTip) {
            // Tip events can also reach objects that are not widgets, which have no tip to show.
            // The cast sorts them out before toolTip() is asked.
            auto *widget = qobject_cast<QWidget *>(watched);
            // A widget without a tip of its own lets the event pass. Its own handling may still
            // answer it, as a list view does with the tip of a single item, or else a parent that
            // has a tip.
            if (widget && !widget->toolTip().isEmpty()) {
                // convertFromPlainText() escapes the characters that markup is made of, so a name
                // holding "<b>" is shown with those three characters. The result is itself markup,
                // which the tip's label has to recognise, and this is why the branch above leaves
                // that label's format alone. WhiteSpaceNormal lets a long tip wrap at its blanks.
                // The cast holds because a ToolTip event is a QHelpEvent, and the widget's own
                // duration is handed on so that a setting made there still counts.
                QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(),
                                   Qt::convertFromPlainText(widget->toolTip(), Qt::WhiteSpaceNormal), widget, {},
                                   widget->toolTipDuration());
                // Ends the event here. Passed on, it would reach the widget's own handling, which
                // would open the same tip again from the raw text and leave Qt to guess its
                // format.
                return true;
            }
        }
        // All other events go on to their receiver, the Polish of a label included: its format was
        // changed in passing, and the label still has to be polished.
        return false;
    }
};

// Every box shows the start of a text the program set into it (a record
// loaded into a form), however long, as it is set, shown and resized. What
// a screen makes of a key typed into a box (its letters in capitals) is
// the user's typing, whose cursor stays.
class SetTextShowsStart : public QObject {
public:
    // Plays three parts for a text box: a key marks the box as being typed into, its polish
    // connects the signals that tell of later changes, and polish, show and resize bring the text
    // to its start. When a screen turns a typed "a" into "A" by setText(), the mark is already
    // there, textChanged finds it and the cursor stays; a text loaded from a record finds no mark
    // and is shown from its start. False is returned on every path, so the box still handles each
    // event itself.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // Text from an input method arrives composed, without a KeyPress for each letter, so both
        // kinds of event count as typing. Without the second one, composed letters would be taken
        // for a text set by the program.
        const bool typed = type == QEvent::KeyPress || type == QEvent::InputMethod;
        // The filter runs for each event of the application, mouse moves and paints included, so
        // the plain comparison of types comes before the cast and lets most of them leave early.
        if (!typed && type != QEvent::Polish && type != QEvent::Show && type != QEvent::Resize)
            return false;
        // Keys and resizes also reach windows, buttons and other widgets, for which the cast gives
        // null. A spin box or an editable choice is covered through the line edit inside it, which
        // gets events of its own.
        auto *box = qobject_cast<QLineEdit *>(watched);
        if (!box)
            return false;
        // An application's filter runs before the receiver handles the event, so the mark is set
        // by the time the key changes the text and textChanged is sent.
        if (typed) {
            // Until the key's work is done.
            box->setProperty(kTyping, true);
            // A zero timer fires once control is back in the event loop, after the key's own
            // change and whatever setText() it led to directly. The invalid QVariant removes the
            // property instead of storing false. The box is the timer's context object, so nothing
            // runs for a box that the key caused to be deleted.
            QTimer::singleShot(0, box, [box] { box->setProperty(kTyping, QVariant()); });
            return false;
        }
        // The signals are connected at Polish because later showings do not repeat it. Connected
        // at Show, a box would gain one more connection each time its screen was opened, and the
        // same work would be done several times for one change.
        if (type == QEvent::Polish) {
            // Covers texts that change while the box is already on the screen, when no Polish,
            // Show or Resize comes along. The box is sender and context at once, so the connection
            // ends with it.
            QObject::connect(box, &QLineEdit::textChanged, box, [box] {
                // A property that was not set reads as an invalid QVariant, whose toBool() is
                // false, so a box without a mark counts as one the program is filling.
                if (!box->property(kTyping).toBool())
                    screenfit::showStartOfSetText(box);
            });
            // An editable choice holds its line edit as a child, so the parent tells whether this
            // box belongs to one; comparing with lineEdit() leaves out another box that merely
            // lies inside a choice. The work waits for the next turn of the event loop, when the
            // rest of what the pick sets off directly in the box is done. Both the connection and
            // the timer have the box as their context, so neither outlives it.
            if (auto *choice = qobject_cast<QComboBox *>(box->parentWidget()); choice && choice->lineEdit() == box)
                QObject::connect(choice, &QComboBox::currentIndexChanged, box,
                                 [box] { QTimer::singleShot(0, box, [box] { showStartOfChoice(box); }); });
        }
        // Reached for Polish, Show and Resize, not for keys. At Polish it takes care of a text set
        // before the connection above existed, and at Resize of a text that fitted the box until
        // the box became narrower.
        screenfit::showStartOfSetText(box);
        return false;
    }

private:
    // A choice picked shows its start, even in the box that has the focus;
    // what Qt selected of it stays selected.
    static void showStartOfChoice(QLineEdit *box)
    {
        // Leaves the box alone while a key is at work in it, since the cursor then belongs to the
        // user, and when the choice fits, since its start is in view anyway.
        if (box->property(kTyping).toBool() || !screenfit::textOverflows(box))
            return;
        // size() is wider than int in Qt 6, while setSelection() takes int, hence the explicit
        // conversion.
        const int length = int(box->text().size());
        // A negative length selects backwards and leaves the cursor at the lower end. For a choice
        // of 20 characters, setSelection(20, -20) selects them all and puts the cursor at 0, which
        // scrolls the box to its start. setCursorPosition(0) would move there too, but it drops
        // the selection, so it serves only where nothing is selected. A selection of a part grows
        // to the whole text.
        if (box->hasSelectedText())
            box->setSelection(length, -length);
        else
            box->setCursorPosition(0);
    }

    // The name of a dynamic property on the box itself. Kept there, the mark belongs to one box
    // and goes with it, and a single filter object can serve all boxes. It is set by a key and
    // removed on the next turn of the event loop, so it must not be used for anything lasting.
    static constexpr const char *kTyping = "typingKey";
};

// A closed choice shows the start of a choice longer than its box, ending
// with "…" before the arrow, never a letter cut in half. What it shows is
// its property "shownText", which the screen-fit test reads.
class ChoiceShowsStart : public QObject {
public:
    // Paints a choice that cannot be edited in place of its own paintEvent: the option is filled
    // as the choice would fill it, frame and arrow are drawn, the text is shortened to the room
    // left, and the label is drawn last. An editable choice shows its text in a line edit, which
    // the filter for text boxes looks after.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        // Paint events come for every widget on the screen, so those that are not choices, and
        // choices with a line edit, go on to their own painting.
        auto *choice = qobject_cast<QComboBox *>(watched);
        if (!choice || choice->isEditable())
            return false;
        QStyleOptionComboBox option;
        // Fills in the current text, the icon, the state and the palette. It has to come first,
        // because the steps below replace parts of what it wrote; run later, it would bring back
        // the full text.
        Options::of(choice, &option);
        // Qt lets a widget be painted only while its Paint event is being handled, which is the
        // case inside this filter. QStylePainter draws with the choice's own style, so the rules
        // of the sheet apply here too.
        QStylePainter painter(choice);
        // The program's direction, not that of the choice's first letter.
        painter.setLayoutDirection(choice->layoutDirection());
        painter.setPen(choice->palette().color(QPalette::Text));
        // Frame and arrow are drawn before the label. In the other order the background of the
        // control would cover the text.
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        // An index below 0 means that nothing is chosen. The placeholder then takes the place of
        // the text, in the palette's own colour for it, and it does so before the shortening, so
        // that a long placeholder also ends with "…" instead of being cut.
        if (choice->currentIndex() < 0 && !choice->placeholderText().isEmpty()) {
            option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
            option.currentText = choice->placeholderText();
        }
        // The style is asked for the room of the text because it alone knows what its frame and
        // arrow take up; a width reckoned from the whole widget would let the text run under the
        // arrow.
        const QRect field =
            choice->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, choice);
        // The label's own margin, and the icon where the choice has one.
        constexpr int kLabelMargin = 2;
        // The 4 added to the icon's width keeps a gap between icon and text. With a field 120 wide
        // and an icon of 16, the icon takes 20 and the text gets 120 - 20 - 2 = 98; without an
        // icon it gets 118.
        const int iconRoom = option.currentIcon.isNull() ? 0 : option.iconSize.width() + 4;
        // The direction marks are treated twice: before the cut, so that an open one cannot move
        // the "…" to the wrong side, and after it, because the cut can take away the end of a pair
        // that was whole. std::max keeps the width at 0 or more when the field is narrower than
        // the icon and the margin together.
        option.currentText = trtext::withoutOpenDirections(
            choice->fontMetrics().elidedText(trtext::withoutOpenDirections(option.currentText), Qt::ElideRight,
                                             std::max(field.width() - iconRoom - kLabelMargin, 0)));
        // Holds the text as shortened, or the placeholder when nothing is chosen. It is written
        // while painting, so it is missing until the first paint and keeps the older text until
        // the next one.
        choice->setProperty("shownText", option.currentText);
        // Draws the icon and the text from the option, which by now carries the shortened text
        // instead of the one the choice holds. The choice's own items stay unchanged.
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
        // The choice is fully drawn, so its own paintEvent must not follow; it would write the
        // full text over the shortened one.
        return true;
    }

private:
    // Opens a way to QComboBox::initStyleOption(), which is protected. A derived struct may name
    // it through its own type, and since the function is declared in QComboBox, the pointer so
    // obtained can be called on any choice. The struct serves this purpose alone, and no object of
    // it is made.
    struct Options : QComboBox {
        // Both pointers must be valid, and the option is overwritten. The choice need not be an
        // Options: the call goes through a pointer to a member of QComboBox itself.
        static void of(const QComboBox *choice, QStyleOptionComboBox *option)
        {
            (choice->*(&Options::initStyleOption))(option);
        }
    };
};

// A list's cell drawn by Qt's own delegate (a tree, a table of a screen's
// own) closes what a name opens, as the program's grids do: a mark a name
// leaves open would put its "…" before it and turn the cells after it.
class CellsCloseTheirMarks : public QObject {
public:
    // Gives a view that still has Qt's plain delegate one that closes the marks, when the view is
    // polished and before its cells are first drawn. Only the view's general delegate is looked
    // at; those a screen set for single rows or columns stay and take precedence for their cells.
    // A general delegate set after the polish replaces this one, and its cells are then drawn
    // without the closing.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Polish)
            return false;
        // typeid compares the exact class, where a qobject_cast would accept a derived delegate as
        // well and the view would lose the drawing its screen gave it. The delegate is checked for
        // null first, because typeid throws when it is applied to a null pointer followed through.
        // The list of a choice is known by the class name of its parent, since that class is
        // private to Qt and cannot be named in a cast.
        auto *view = qobject_cast<QAbstractItemView *>(watched);
        // A delegate of a part's own (without a meta-object of its own
        // too), and a choice's open list, keep theirs.
        if (!view || !view->itemDelegate() || typeid(*view->itemDelegate()) != typeid(QStyledItemDelegate)
            || (view->parentWidget() && view->parentWidget()->inherits("QComboBoxPrivateContainer")))
            return false;
        // Qt's own delegate stays the view's child: a part that took it
        // for its own cells still edits through it.
        view->setItemDelegate(new ClosedCell(view));
        // The view still has to be polished by its own handling, so the event goes on.
        return false;
    }

private:
    // Changes the text shown and nothing else: painting, editors and the writing back to the model
    // are inherited. It is created with the view as its parent, because setItemDelegate() takes no
    // ownership, and so it is deleted together with the view.
    class ClosedCell : public QStyledItemDelegate {
    public:
        using QStyledItemDelegate::QStyledItemDelegate;
        // Qt calls this for the text of a cell when it prepares to draw or measure it, so the
        // width reckoned for a cell and the text drawn in it agree. The value in the model keeps
        // its marks as they were entered, and an editor opened on the cell gets that value.
        QString displayText(const QVariant &value, const QLocale &locale) const override
        {
            // The base class first turns the value into text, writing numbers and dates in the way
            // of the locale. The marks are closed on that finished text, whatever type the value
            // had.
            return trtext::withoutOpenDirections(QStyledItemDelegate::displayText(value, locale));
        }
    };
};

// The application's style exists only once its object is a QApplication;
// taken now, the sheet is in place before the first screen is built.
void applyLookAtStart()
{
    // A program that runs on a plain QCoreApplication, without widgets, gets null here and is left
    // without sheet and filters.
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // Called for its effect, not its result: it creates the application's style where there is
        // none yet. It must come before look::apply(), which sets a sheet that works on top of
        // that style.
        QApplication::style();
        look::apply();
        // The four filters do not get in each other's way, so the order in which they are
        // installed is free. Qt asks the one installed last first, and one that returns true keeps
        // the event from the rest; this happens for ToolTip here and for Paint in the choices'
        // filter, events that no other of them uses. Polish is used by three, each for a different
        // kind of widget, and all three pass it on. A new filter has to keep to this or mind its
        // place.
        auto *plain = new PlainText;
        // The application owns the filter and deletes it at its end. The same holds for the three
        // below, so no pointer to them has to be kept.
        plain->setParent(application);
        application->installEventFilter(plain);
        // Serves all text boxes with one object, since what it remembers about typing is kept on
        // each box.
        auto *showingStart = new SetTextShowsStart;
        showingStart->setParent(application);
        application->installEventFilter(showingStart);
        // Must be on the application, not on single choices, so that choices created later by any
        // screen are painted in the same way without being registered.
        auto *choiceStart = new ChoiceShowsStart;
        choiceStart->setParent(application);
        application->installEventFilter(choiceStart);
        // It has to be installed before the first list is polished, because a view that already
        // had its Polish is not visited again.
        auto *closedCells = new CellsCloseTheirMarks;
        closedCells->setParent(application);
        application->installEventFilter(closedCells);
        // Stands inside the same condition as the filters, so a program without widgets does not
        // reach it.
        screenfit::keepDropDownsWithinWindows();
    }
}

}  // namespace

// Has Qt call the function while the application object is being constructed, so main() needs no
// call for it. It runs before the code that follows the construction in main(), and before the
// constructor body of a class derived from QApplication; nothing set up in those places can be
// relied on above.
Q_COREAPP_STARTUP_FUNCTION(applyLookAtStart)
