/*
 * Edits one staff card in a group box that is shown and hidden inside the staff screen. build()
 * lays the boxes out once and leaves them closed; startAdding() or startEditing() then fills and
 * shows them, and save() or cancel() closes them. The group box's title tells a new card from a
 * stored one, while m_editedStaff and m_photo carry the card's number and the pending photo choice
 * until the card is saved or printed. After a successful write the editor closes first and then
 * reports the card's number through saved().
 */
#include "staff/ui/staffcardeditor.h"

#include "core/ayarmodul.h"
#include "core/db/connection.h"
#include "core/outsideprogram.h"
#include "core/picturefile.h"
#include "core/settingskeys.h"
#include "core/ui/figurebox.h"
#include "core/ui/filedialogs.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "platform/programfolder.h"
#include "staff/staffcard.h"
#include "staff/ui/birimekle.h"
#include "staff/ui/staffboxes.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace staff::ui {

namespace {

// Not only a caption: isAdding() compares the group box's title with this text, so any other title
// makes save() change a stored card and lets printCard() go on.
const QString kAddCaption = QStringLiteral("PERSONEL EKLE");
const QString kEditCaption = QStringLiteral("PERSONEL DÜZENLE");

}  // namespace

// The boxes are made as children of kisiekle, so it has to be declared before them in the class:
// members are initialised in the order of declaration, not of this list.
StaffCardEditor::StaffCardEditor(QWidget *screen)
    : QObject(screen)
    , kisiekle(new QGroupBox(kAddCaption, screen))
    , ad(staffboxes::line(QStringLiteral("ad"), kisiekle))
    , firmadi(staffboxes::line(QStringLiteral("firmadi"), kisiekle))
    , tel(staffboxes::line(QStringLiteral("tel"), kisiekle))
    , mobil1(staffboxes::line(QStringLiteral("mobil1"), kisiekle))
    , adres(staffboxes::line(QStringLiteral("adres"), kisiekle))
    , il(staffboxes::choice(QStringLiteral("il"), true, kisiekle))
    , ilce(staffboxes::choice(QStringLiteral("ilce"), true, kisiekle))
    , notum(staffboxes::line(QStringLiteral("notum"), kisiekle))
    , mail(staffboxes::line(QStringLiteral("mail"), kisiekle))
    , limit((new FigureBox(FigureBox::Kind::Money, QStringLiteral("limit"), kisiekle))->listKeys(figurebox::kDigitsAndComma))
    , kartno(staffboxes::line(QStringLiteral("kartno"), kisiekle))
    , posta(staffboxes::line(QStringLiteral("posta"), kisiekle))
    , notlar(new QPlainTextEdit(kisiekle))
    , aktifet(staffboxes::choice(QStringLiteral("aktifet"), false, kisiekle))
    , bolum(staffboxes::choice(QStringLiteral("bolum"), false, kisiekle))
    , gorevi(staffboxes::choice(QStringLiteral("gorevi"), false, kisiekle))
    , resim1(new QLabel(kisiekle))
    , kaydet(namedwidgets::button(QStringLiteral("kaydet"), QStringLiteral("KAYDET"), kisiekle))
    , vazgec(namedwidgets::button(QStringLiteral("vazgec"), QStringLiteral("VAZGEÇ"), kisiekle))
    , m_screen(screen)
{
}

// To be called once, before the editor is opened. It reads the provinces at its end, so the
// database has to be usable by then.
QGroupBox *StaffCardEditor::build()
{
    kisiekle->setObjectName(QStringLiteral("kisiekle"));
    kisiekle->setFixedWidth(700);
    // Replaces the general limit that staffboxes::line() has set on the box.
    ad->setMaxLength(staff::kTextLimit);
    staffboxes::keepUpper(ad);
    staffboxes::keepUpper(firmadi);
    staffboxes::keepUpper(adres);
    notlar->setObjectName(QStringLiteral("notlar"));
    notlar->setMaximumHeight(48);
    notlar->setTabChangesFocus(true);
    // Adding to an empty choice selects its first entry, so a fresh editor starts with the active
    // status.
    aktifet->addItems({staff::kActive, staff::kPassive});
    resim1->setObjectName(QStringLiteral("resim1"));
    resim1->setFixedSize(96, 112);
    resim1->setFrameShape(QFrame::Box);
    resim1->setAlignment(Qt::AlignCenter);
    // textActivated comes only from the user's own choice. Setting il from code, as startEditing()
    // does, leaves the district list and its text alone.
    connect(il, &QComboBox::textActivated, this, &StaffCardEditor::fillDistricts);
    connect(kaydet, &QPushButton::clicked, this, &StaffCardEditor::save);
    connect(vazgec, &QPushButton::clicked, this, &StaffCardEditor::cancel);

    // Two columns, so that the card fits beside the list on a small display.
    auto *left = new QFormLayout;
    auto *right = new QFormLayout;
    for (QFormLayout *form : {left, right})
        form->setVerticalSpacing(3);
    left->addRow(QStringLiteral("Ad *"), ad);
    left->addRow(QStringLiteral("Soyadı"), firmadi);
    left->addRow(QStringLiteral("Telefonu"), tel);
    left->addRow(QStringLiteral("Mobil telefonu"), mobil1);
    left->addRow(QStringLiteral("Adres"), adres);
    left->addRow(QStringLiteral("İl"), il);
    left->addRow(QStringLiteral("İlçe"), ilce);
    left->addRow(QStringLiteral("Vergi Dairesi"), notum);
    // mail holds the tax number; the e-mail address is in posta.
    left->addRow(QStringLiteral("Vergi No"), mail);
    right->addRow(QStringLiteral("Maaşı * (T.L.)"), limit);
    right->addRow(QStringLiteral("Personel kartı "), kartno);
    right->addRow(QStringLiteral("E-Posta"), posta);
    right->addRow(QStringLiteral("Durumu"), aktifet);
    QPushButton *addDepartment = namedwidgets::button(QStringLiteral("vkCommand5"), QStringLiteral("YOKSA EKLE"), kisiekle);
    QPushButton *addJob = namedwidgets::button(QStringLiteral("yoksaekle"), QStringLiteral("YOKSA EKLE"), kisiekle);
    connect(addDepartment, &QPushButton::clicked, this, [this] { openLookupEditor(staff::Lookup::Departments); });
    connect(addJob, &QPushButton::clicked, this, [this] { openLookupEditor(staff::Lookup::JobTitles); });
    right->addRow(QStringLiteral("Çalıştığı bölüm"), staffboxes::pair(bolum, addDepartment, kisiekle));
    right->addRow(QStringLiteral("Görevi"), staffboxes::pair(gorevi, addJob, kisiekle));
    right->addRow(QStringLiteral("Not"), notlar);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addSpacing(8);
    columns->addLayout(right, 1);

    QPushButton *addPhoto = namedwidgets::button(QStringLiteral("resimekle"), QStringLiteral("EKLE"), kisiekle);
    QPushButton *removePhoto = namedwidgets::button(QStringLiteral("resimsil"), QStringLiteral("SİL"), kisiekle);
    QPushButton *card = namedwidgets::button(QStringLiteral("personelkarti"), QStringLiteral("PERSONEL KARTI YAZDIR"),
                                             kisiekle);
    // The chosen file is only noted and previewed here; it reaches the card's record when save()
    // passes m_photo on. Closing the dialog without a file keeps the earlier choice.
    connect(addPhoto, &QPushButton::clicked, this, [this] {
        const auto file = filedialogs::openFileToRead(m_screen, QStringLiteral("Personel resmi"));
        if (!file)
            return;
        m_photo = {staff::PhotoChoice::Kind::File, file->path()};
        showPhoto(file->path());
    });
    // Only marks the photo for removal and empties the preview. Cancelling afterwards sets the
    // choice back to Keep, so the stored photo is untouched.
    connect(removePhoto, &QPushButton::clicked, this, [this] {
        m_photo = {staff::PhotoChoice::Kind::Remove, {}};
        showPhoto({});
    });
    connect(card, &QPushButton::clicked, this, &StaffCardEditor::printCard);
    auto *photoButtons = new QVBoxLayout;
    photoButtons->addWidget(new QLabel(QStringLiteral("Personel resmi"), kisiekle));
    photoButtons->addWidget(addPhoto);
    photoButtons->addWidget(removePhoto);
    photoButtons->addStretch(1);
    auto *photoRow = new QHBoxLayout;
    photoRow->addWidget(resim1);
    photoRow->addLayout(photoButtons);
    photoRow->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(kaydet);
    buttons->addWidget(vazgec);
    auto *layout = new QVBoxLayout(kisiekle);
    layout->setSpacing(4);
    layout->addLayout(columns);
    layout->addLayout(photoRow);
    layout->addWidget(card);
    layout->addWidget(new QLabel(QStringLiteral("*  İşaretli bölümler boş bırakılamaz"), kisiekle));
    layout->addLayout(buttons);

    // kaydet comes last because Enter on the last control of the chain presses it. Enter in notlar
    // moves on to aktifet and starts no new line. The department, job title and photo controls and
    // vazgec are not in the chain and are reached by Tab or mouse.
    const QList<QWidget *> order{ad, firmadi, tel, mobil1, adres, il, ilce, notum, mail, limit, kartno, posta, notlar,
                                 aktifet, kaydet};
    staffboxes::chainWithKeys(order, this);
    // A child that was never hidden explicitly would appear together with the screen.
    kisiekle->hide();
    screenfit::keepChoiceWithinRoom(il);
    il->addItems(staff::provinces(connection::Db()));
    // Filling the empty list has selected the first province; -1 takes that back, so that no card
    // gets a province nobody chose.
    il->setCurrentIndex(-1);
    return kisiekle;
}

// Visible means really on display: with the staff screen itself hidden this is false, even if the
// card was not closed.
bool StaffCardEditor::isOpen() const
{
    return kisiekle->isVisible();
}

bool StaffCardEditor::isAdding() const
{
    return kisiekle->title() == kAddCaption;
}

// The current text is taken before clear() and selected again after the new names are in. These
// choices are not editable, so a text that is no longer among the names cannot be restored and the
// first name stays selected.
void StaffCardEditor::reloadLookups()
{
    const QSqlDatabase database = connection::Db();
    for (const auto &[box, lookup] : {std::pair{bolum, staff::Lookup::Departments},
                                      std::pair{gorevi, staff::Lookup::JobTitles}}) {
        const QString kept = box->currentText();
        box->clear();
        screenfit::keepChoiceWithinRoom(box);
        box->addItems(staff::lookupNames(database, lookup));
        box->setCurrentText(kept);
    }
}

void StaffCardEditor::fillDistricts()
{
    if (const std::optional<int> number = staff::provinceNumber(connection::Db(), il->currentText()))
        m_province = *number;
    ilce->clear();
    screenfit::keepChoiceWithinRoom(ilce);
    ilce->addItems(staff::districts(connection::Db(), m_province));
    // As with the provinces, filling the empty list selects its first entry; the district is left
    // open until the user picks one.
    ilce->setCurrentIndex(-1);
}

void StaffCardEditor::openLookupEditor(staff::Lookup lookup)
{
    birimekle &editor = birimekle::openFor(lookup);
    // If the same lookup editor is opened again, the unique connection keeps one closing from
    // causing several reloads.
    connect(&editor, &birimekle::closed, this, &StaffCardEditor::lookupsEdited, Qt::UniqueConnection);
}

void StaffCardEditor::lookupsEdited()
{
    // The lists are read one second after the closing. With this object as the timer's context,
    // the call is dropped if the editor is destroyed in the meantime.
    QTimer::singleShot(1000, this, &StaffCardEditor::reloadLookups);
}

// Previews a picture file; callers pass an empty path when there is no photo. A file that gives no
// picture shows the "RESİM YOK" text instead.
void StaffCardEditor::showPhoto(const QString &file)
{
    const QPixmap picture = QPixmap::fromImage(picturefile::read(platform::shopfiles::toRead(file)));
    if (picture.isNull()) {
        resim1->setPixmap({});
        resim1->setText(QStringLiteral("RESİM YOK"));
        return;
    }
    // Fits the picture into the 96 x 112 label without distorting it: one of 960 x 560 is scaled
    // by 0.1, the smaller of 96/960 and 112/560, to 96 x 56.
    resim1->setPixmap(picture.scaled(resim1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void StaffCardEditor::startAdding()
{
    kisiekle->setTitle(kAddCaption);
    for (QLineEdit *box : {ad, firmadi, tel, mobil1, adres, mail, notum})
        box->clear();
    il->setCurrentIndex(-1);
    ilce->clear();
    // startEditing() locks both name boxes and cancel() does not unlock them, so it has to be done
    // here.
    ad->setReadOnly(false);
    firmadi->setReadOnly(false);
    m_photo = {staff::PhotoChoice::Kind::Keep, {}};
    // No stored card is being edited; printCard() looks for a stored photo only under a number
    // above 0.
    m_editedStaff = 0;
    showPhoto({});
    kisiekle->show();
    ad->setFocus();
}

void StaffCardEditor::startEditing(int no, const Card &card, bool hasPhoto)
{
    kisiekle->setTitle(kEditCaption);
    const std::pair<QLineEdit *, QString> boxes[]{
        {kartno, card.kartno}, {ad, card.ad},           {firmadi, card.soyadi}, {tel, card.telefon}, {mobil1, card.cep1},
        {adres, card.adres},   {notum, card.vergidairesi}, {mail, card.vergino}, {posta, card.posta}};
    for (const auto &[box, text] : boxes)
        box->setText(text);
    // il and ilce are editable, so they take a stored text even if it is not in their lists.
    il->setCurrentText(card.il);
    ilce->setCurrentText(card.ilce);
    notlar->setPlainText(card.notlar);
    limit->setText(card.salary);
    // bolum and gorevi can select only names that are in their lists, so reloadLookups() has to
    // have filled them before a card is opened.
    bolum->setCurrentText(card.bolum);
    gorevi->setCurrentText(card.gorev);
    // Any stored status other than the active one, an empty one included, is shown as passive and
    // is written so on the next save.
    aktifet->setCurrentText(card.durumu == staff::kActive ? staff::kActive : staff::kPassive);
    m_editedStaff = no;
    m_photo = {staff::PhotoChoice::Kind::Keep, {}};
    showPhoto(hasPhoto ? staff::photoPath(m_editedStaff) : QString());
    vazgec->setText(QStringLiteral("VAZGEÇ"));
    kisiekle->show();
    ad->setReadOnly(true);
    firmadi->setReadOnly(true);
    // The first box that can be changed, as name and surname are read-only here.
    tel->setFocus();
}

// Takes the texts as they stand, without trimming or checking, the salary included. save() and
// printCard() both use it, so a printed card shows edits that are not saved yet.
Card StaffCardEditor::cardFromBoxes() const
{
    staff::Card card;
    card.kartno = kartno->text();
    card.ad = ad->text();
    card.soyadi = firmadi->text();
    card.telefon = tel->text();
    card.cep1 = mobil1->text();
    card.adres = adres->text();
    card.ilce = ilce->currentText();
    card.il = il->currentText();
    card.vergidairesi = notum->text();
    card.vergino = mail->text();
    card.posta = posta->text();
    card.notlar = notlar->toPlainText();
    card.durumu = aktifet->currentText();
    card.salary = limit->text();
    card.bolum = bolum->currentText();
    card.gorev = gorevi->currentText();
    return card;
}

void StaffCardEditor::save()
{
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    const staff::Card card = cardFromBoxes();
    const core::Result outcome = isAdding() ? staff::addCard(database, card, m_photo, QDate::currentDate())
                                              : staff::editCard(database, m_editedStaff, card, m_photo);
    // On a refusal the editor stays open with everything typed. The box to correct is found by
    // comparing the message with the constants, so those messages must reach this point unchanged.
    if (!staffboxes::tell(m_screen, outcome)) {
        if (outcome.message() == staff::kNameMissing)
            ad->setFocus();
        else if (outcome.message() == staff::kSalaryMissing || outcome.message() == staff::kSalaryNotNumber)
            limit->setFocus();
        return;
    }
    // Closing comes before the signal: a receiver finds the editor closed, and anything it then
    // puts into the boxes is not cleared afterwards. The outcome is a local value, so its key
    // survives the clearing.
    cancel();
    emit saved(outcome.key());
}

// Closes the editor both for "VAZGEÇ" and after a successful save. startAdding() does not reset
// kartno, posta, notlar, limit or aktifet, so a new card opened next finds them as they are left
// here.
void StaffCardEditor::cancel()
{
    for (QLineEdit *box : {kartno, ad, firmadi, tel, mobil1, adres, notum, mail, posta})
        box->clear();
    il->setCurrentIndex(-1);
    ilce->clear();
    notlar->clear();
    aktifet->setCurrentText(staff::kActive);
    limit->setText(QStringLiteral("0"));
    m_photo = {staff::PhotoChoice::Kind::Keep, {}};
    kisiekle->hide();
    kaydet->show();
}

// Works only for a card opened for editing and with a name. The data is handed over first; the two
// outside programs are started later, from a timer.
void StaffCardEditor::printCard()
{
    if (isAdding()) {
        msgbox::show(m_screen, QMessageBox::Information, QStringLiteral("Dikkat"), staff::card::kSaveFirst);
        return;
    }
    if (ad->text().trimmed().isEmpty()) {
        msgbox::show(m_screen, QMessageBox::Information, QStringLiteral("Dikkat"), staff::card::kNameMissing);
        return;
    }
    // A newly chosen file wins even before it is saved, and a kept photo is used only if its file
    // exists. After "SİL" the path stays empty, so the card goes without a photo.
    QString photo;
    if (m_photo.kind == staff::PhotoChoice::Kind::File)
        photo = m_photo.file;
    else if (m_photo.kind == staff::PhotoChoice::Kind::Keep && m_editedStaff > 0
             && QFileInfo::exists(staff::photoPath(m_editedStaff)))
        photo = staff::photoPath(m_editedStaff);
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    const core::Result handed =
        staff::card::handOver(database, cardFromBoxes(), photo, ayarmodul::ReadProgramSetting(settings::key::BusinessName));
    // The message and the success are looked at separately: a hand-over that worked may still have
    // something to tell, and printing then continues.
    if (!handed.message().isEmpty())
        msgbox::show(m_screen, QMessageBox::Warning, QStringLiteral("Dikkat"), handed.message());
    if (!handed.ok())
        return;
    // Runs two seconds after the hand-over, and not at all if the editor is gone by then. If the
    // first program does not start, neither the file dialog nor the second program follows.
    QTimer::singleShot(2000, this, [this] {
        QString error;
        if (!outsideprogram::start(staff::card::kFirstProgramKey, {}, &error)) {
            msgbox::show(m_screen, QMessageBox::Warning, QStringLiteral("Dikkat"),
                         QStringLiteral("Personel kartı yazdırılamadı: kart programı başlatılamadı.\n") + error);
            return;
        }
        const QDir folder = platform::programFolder();
        // The dialog's answer is not used; the second program is started whichever way it ends.
        filedialogs::openFile(m_screen, QStringLiteral("LÜTFEN KLAVYEDE ENTER TUŞUNA BASIN  "),
                              folder.filePath(staff::card::kPhoto));
        if (!outsideprogram::start(staff::card::kSecondProgramKey, {}, &error))
            msgbox::show(m_screen, QMessageBox::Warning, QStringLiteral("Dikkat"),
                         QStringLiteral("Personel kartı yazdırılamadı: ikinci kart programı başlatılamadı.\n") + error);
    });
}

}  // namespace staff::ui
