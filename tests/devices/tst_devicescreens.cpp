// The device screens: the label-scale screens, the scale help, the serial
// register and EFT-POS screens and the customer debt list fit the till's
// displays and close with Escape; the design screen's scale and register
// buttons and the settings screen's register test reach them.
#include "core/ayarmodul.h"
#include "core/settingskeys.h"
#include "core/settingsstore.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/ayarlar.h"
#include "core/ui/screenfit.h"
#include "core/ui/screenopeners.h"
#include "core/ui/screens.h"
#include "core/ui/servis.h"
#include "devices/scalefiles.h"
#include "devices/scalefixture.h"
#include "devices/ui/designexports.h"
#include "devices/ui/frmprint.h"
#include "devices/ui/scalefilescreen.h"
#include "devices/ui/teraziayarim.h"
#include "devices/ui/vatgroupscreen.h"
#include "platform/programfolder.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"

#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using devices::ui::ScaleFileScreen;
using devices::ui::VatGroupScreen;
using Opener = std::function<QWidget *()>;
Q_DECLARE_METATYPE(Opener)

// Keeps the pages the program asks the browser to open.
class OpenedPages : public QObject {
    Q_OBJECT
public:
    QList<QUrl> pages;
public slots:
    void open(const QUrl &url) { pages << url; }
};

namespace {

template <typename Button = QAbstractButton>
Button *buttonOf(QWidget *screen, const QString &name)
{
    auto *found = screen->findChild<Button *>(name);
    if (!found)
        qFatal("no button %s", qPrintable(name));
    return found;
}

}  // namespace

class tst_devicescreens : public QObject, private scalefixture::Folder {
    Q_OBJECT

private:
    QTemporaryDir m_home;
    QPointer<servis> m_design;

    // Where the scale screens' Windows folders lie: the scale files' own
    // folder of the program folder.
    QString inScaleFolder(const QString &path) const
    {
        return QDir(platform::programFolder().filePath(devices::scale::kScaleFolder)).filePath(path);
    }

private slots:
    void initTestCase()
    {
        // The Desktop of the sheets is one of the test's own.
        QVERIFY(m_home.isValid());
        qputenv("HOME", m_home.path().toUtf8());
        devices::ui::designexports::registerOpeners();
    }

    void init() { QVERIFY(setUp()); }

    void cleanup()
    {
        delete m_design;
        // The Mettler and DIGI screens stay loaded with their boxes; each
        // test starts them afresh in its own program folder.
        delete ScaleFileScreen::loaded(ScaleFileScreen::Kind::Mettler);
        delete ScaleFileScreen::loaded(ScaleFileScreen::Kind::Digi);
        for (QWidget *window : QApplication::topLevelWidgets())
            window->close();
        tearDown();
    }

    void screensFitAndCloseWithEscape_data()
    {
        QTest::addColumn<Opener>("open");
        QTest::addColumn<QSize>("size");
        const QList<std::pair<const char *, Opener>> screens{
            {"caslp1aktar", [] { return &ScaleFileScreen::open(ScaleFileScreen::Kind::CasLp1); }},
            {"caslp16", [] { return &ScaleFileScreen::open(ScaleFileScreen::Kind::CasLp16); }},
            {"aclasterazi", [] { return &ScaleFileScreen::open(ScaleFileScreen::Kind::Aclas); }},
            {"metlerterazi", [] { return &ScaleFileScreen::open(ScaleFileScreen::Kind::Mettler); }},
            {"digiterazi", [] { return &ScaleFileScreen::open(ScaleFileScreen::Kind::Digi); }},
            {"teraziayarim", [] { return &teraziayarim::open(); }},
            {"teknokasa", [] { return &VatGroupScreen::open(VatGroupScreen::Device::Register); }},
            {"profiloeftpos", [] { return &VatGroupScreen::open(VatGroupScreen::Device::Terminal); }},
            {"frmprint", [] { return &frmprint::open(false); }},
        };
        for (const auto &[name, open] : screens) {
            for (const QSize size : {QSize(1024, 768), QSize(1366, 768)})
                QTest::newRow(QStringLiteral("%1 %2").arg(name).arg(size.width()).toUtf8()) << open << size;
        }
    }

    void screensFitAndCloseWithEscape()
    {
        QFETCH(Opener, open);
        QFETCH(QSize, size);
        screenfit::setAvailableSize(size);
        QPointer<QWidget> screen = open();
        const QStringList unfitted = testsupport::unfittedControls(screen, size);
        screenfit::setAvailableSize({});
        QVERIFY2(unfitted.isEmpty(), qPrintable(unfitted.join('\n')));
        QVERIFY(testsupport::saveScreenshot(screen, screen->objectName() + QString::number(size.width())));
        QTest::keyClick(screen, Qt::Key_Escape);
        QTRY_VERIFY(!screen || !screen->isVisible());
    }

    // "HAZIRLA" writes the file, shows its path and text and the products
    // read; the Aclas screen closes after it, the DIGI screen stays.
    void scaleScreensWriteTheirFiles()
    {
        QVERIFY(addProducts());
        testsupport::MessageCatcher catcher;
        ScaleFileScreen &digi = ScaleFileScreen::open(ScaleFileScreen::Kind::Digi);
        QCOMPARE(digi.terazikonumu->text(), inScaleFolder("Vorlak/terazi/Digi"));
        buttonOf(&digi, "Command1")->click();
        const QString path = inScaleFolder("Vorlak/terazi/Digi/PLUDAT");
        QCOMPARE(catcher.lastText(), "Ürün listeniz " + path + " konumunda hazırlandı");
        QCOMPARE(digi.Text1->text(), path);
        QVERIFY(digi.txtMain->toPlainText().startsWith("WHHA00001\tB12550"));
        QCOMPARE(digi.satisdatas->model()->rowCount(), 7);
        // "GÖNDER" without the maker's program says so.
        buttonOf(&digi, "Command2")->click();
        QVERIFY2(catcher.lastText().contains("gönderilemedi"), qPrintable(catcher.lastText()));
        buttonOf(&digi, "vkCommand4")->click();
        QVERIFY(!digi.isVisible());
        QCOMPARE(ScaleFileScreen::loaded(ScaleFileScreen::Kind::Digi), &digi);

        QPointer<ScaleFileScreen> aclas = &ScaleFileScreen::open(ScaleFileScreen::Kind::Aclas);
        aclas->terazikonumu->setText(inScaleFolder("baska"));
        aclas->pluadi->setText("A.TXT");
        buttonOf(aclas, "Command3")->click();
        QCOMPARE(ayarmodul::ReadProgramSetting(settings::key::ScaleFileFolder), inScaleFolder("baska"));
        QCOMPARE(ayarmodul::ReadProgramSetting(settings::key::LastScaleFileName), QString("A.TXT"));
        buttonOf(aclas, "Command1")->click();
        QVERIFY(QFile::exists(inScaleFolder("baska/A.TXT")));
        QTRY_VERIFY(!aclas);

        // The Mettler screen starts from the settings' folder.
        QVERIFY(settings::Store::instance().setText(settings::key::ScaleFileFolder, inScaleFolder("mettler")));
        ScaleFileScreen &mettler = ScaleFileScreen::open(ScaleFileScreen::Kind::Mettler);
        QCOMPARE(mettler.terazikonumu->text(), inScaleFolder("mettler"));
        buttonOf(&mettler, "uygula")->click();
        QCOMPARE(mettler.terazikonumu->text(), platform::programFolder().filePath(devices::scale::kScaleFolder));
    }

    // "AKTAR" restarts the maker's program that this run started; without
    // it the LP-1 screen asks for the scale's software.
    void casTransfer()
    {
        testsupport::MessageCatcher catcher;
        ScaleFileScreen &lp1 = ScaleFileScreen::open(ScaleFileScreen::Kind::CasLp1);
        buttonOf(&lp1, "aktarma")->click();
        QCOMPARE(catcher.messages.last().title, QString("LÜTFEN TERAZİNİZİN YAZILIMINI KURUNUZ!"));
        const QString log = folder().filePath("caslp1.log");
        ayarmodul::WriteSetting("ayar", settings::key::CasLp1Program,
                                testsupport::writeArgumentLogger(folder().filePath("caslp1.sh"), log),
                                folder().settingsFile());
        catcher.messages.clear();
        buttonOf(&lp1, "aktarma")->click();
        QVERIFY(catcher.messages.isEmpty());
        QTRY_COMPARE(testsupport::readTextFile(log).count('\n'), 1);
    }

    // The design screen's buttons: the NDP file into its program's data
    // folder, the scale screens, and the sheets, whose "No" opens nothing.
    void theDesignScreensButtons()
    {
        QVERIFY(addProducts());
        m_design = new servis;
        m_design->show();
        testsupport::MessageCatcher catcher;
        buttonOf(m_design, "vkCommand14")->click();
        const QString ndp = inScaleFolder("Program Files/ACOM/Turkey/NDP_FG_3.2_Turkey/DATA/plu.txt");
        QCOMPARE(catcher.lastText(), "Ürün listeniz " + ndp + " konumunda hazırlandı");
        QVERIFY(scalefixture::fileBytes(ndp).startsWith("2745  *DANA KIYMA"));
        buttonOf(m_design, "vkCommand13")->click();
        QVERIFY(QFile::exists(inScaleFolder("aktar/PLU LİSTE.txp")));

        OpenedPages opened;
        QDesktopServices::setUrlHandler("https", &opened, "open");
        QDesktopServices::setUrlHandler("http", &opened, "open");
        catcher.queueAnswers({QMessageBox::No});
        buttonOf(m_design, "vkCommand11")->click();
        QCOMPARE(catcher.messages.last().text, devices::ui::designexports::kOfficeQuestion);
        QVERIFY(opened.pages.isEmpty());
        const QString desktop = platform::desktopFolder();
        QVERIFY(!QFile::exists(QDir(desktop).filePath("CAS MANAV.xlsx")));
        catcher.queueAnswers({QMessageBox::Yes});
        buttonOf(m_design, "vkCommand6")->click();
        QVERIFY(catcher.lastText().endsWith("PROGRAMA DÖN"));
        QVERIFY(QFile::exists(QDir(desktop).filePath("CAS LP2.xlsx")));
        buttonOf(m_design, "vkCommand8")->click();
        QVERIFY(QFile::exists(QDir(desktop).filePath("HUGİN.xlsx")));
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("http");

        buttonOf(m_design, "Command6")->click();
        QPointer<ScaleFileScreen> lp16 = ScaleFileScreen::loaded(ScaleFileScreen::Kind::CasLp16);
        QVERIFY(lp16 && lp16->isVisible() && lp16->isModal());
        lp16->close();
        QTRY_VERIFY(!lp16);
        buttonOf(m_design, "Command11")->click();
        QTRY_VERIFY(!m_design);
        QVERIFY(screens::get<teraziayarim>().isVisible());
    }

    // The settings screen's register test opens the EFT-POS screen for its
    // model and the register's screen for the others, with the rates and
    // department codes of the settings.
    void theSettingsScreensRegisterTest()
    {
        screenopeners::set("ayarlar/yazarkasatest", [] {
            const bool terminal = settings::position(settings::key::CashRegisterModel) == 4;
            VatGroupScreen::open(terminal ? VatGroupScreen::Device::Terminal : VatGroupScreen::Device::Register);
        });
        ayarmodul::WriteSetting("ayar", settings::key::VatRate(2), "8", folder().settingsFile());
        ayarmodul::WriteSetting("ayar", settings::key::VatRegisterCode(2), "00002", folder().settingsFile());
        ayarlar screen;
        QVERIFY(settings::Store::instance().setPosition(settings::key::CashRegisterModel, 4));
        buttonOf<QPushButton>(&screen, "yazarkasatest")->click();
        auto *eftpos = qobject_cast<VatGroupScreen *>(testsupport::shownWindow(QStringLiteral("profiloeftpos")));
        QVERIFY(eftpos);
        QCOMPARE(eftpos->kdvorani.at(1)->text(), QString("8"));
        QCOMPARE(eftpos->kdvbarkodu.at(1)->text(), QString("00002"));
        QCOMPARE(eftpos->kdvtoplam.at(1)->text(), QString("0"));
        QVERIFY(eftpos->findChild<QPushButton *>("Command3"));
        screenopeners::set("ayarlar/yazarkasatest", {});
    }
};

QTEST_MAIN(tst_devicescreens)
#include "tst_devicescreens.moc"
