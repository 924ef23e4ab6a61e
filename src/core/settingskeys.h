#pragma once

#include <QString>

// Every key of the settings file ZELTO.dll, under names that say what it
// holds. The stored names stay as they are, even where they do not match
// their meaning.
namespace settings {

namespace section {
inline const QString Ayar = QStringLiteral("ayar");
inline const QString Business = QStringLiteral("İŞYERİ BİLGİLERİ");
inline const QString Tables = QStringLiteral("MASA");
// The list grids' column widths, one key per grid.
inline const QString ColumnWidths = QStringLiteral("SÜTUN GENİŞLİKLERİ");
}  // namespace section

namespace key {
// Held by the settings store, section "ayar".
inline const QString CustomerCreditAllowance = QStringLiteral("musterilimiti");
inline const QString RovingClerk = QStringLiteral("gezici");
inline const QString NextScaleCode = QStringLiteral("SON-TERAZİ");
inline const QString NextScaleCode2 = QStringLiteral("SON-TERAZİ2");
inline const QString NextOwnBarcode = QStringLiteral("SON-KOD");
inline const QString ScaleModel = QStringLiteral("terazimodeli");
inline const QString ScaleBaudRate = QStringLiteral("terazihizi");
inline const QString StaffPermissionMode = QStringLiteral("persoenltetkisi");
inline const QString RepeatedCodeHandling = QStringLiteral("satisislemi");
inline const QString AskPrintAccountReceipt = QStringLiteral("cariyazdirma");
inline const QString SalesScreenMode = QStringLiteral("ekran");
inline const QString ScalePort = QStringLiteral("TERAZİCOM");
inline const QString CashRegisterPort = QStringLiteral("YAZARKASA");
inline const QString PoleDisplayPort = QStringLiteral("MUSTERİ-EKRANI");
inline const QString CashRegisterModel = QStringLiteral("YAZARKASAADI");
inline const QString DiscountFlag = QStringLiteral("İSKONTO");
inline const QString PoleDisplaySpeed = QStringLiteral("BAYİ");
inline const QString PoleDisplayTextMode = QStringLiteral("BAYİADRES");
inline const QString DealerPhone = QStringLiteral("BAYİTEL");
inline const QString DealerMobile = QStringLiteral("BAYİTELCEP");
inline const QString DealerWeb = QStringLiteral("BAYİWEB");
inline const QString RecipeSwitch = QStringLiteral("BAYİMAİL");
inline const QString DatabaseFile = QStringLiteral("ip");
inline const QString PictureFolder = QStringLiteral("resimyolu");
inline const QString WeighedBarcodeFlag = QStringLiteral("TERAZİ");
inline const QString ShopMode = QStringLiteral("FİRMA");
inline const QString AccountBookingMode = QStringLiteral("SATIŞKAYDI");
inline const QString SaveQuestion = QStringLiteral("KAYITSORUSU");
inline const QString PrintDesign = QStringLiteral("TASARIM");
inline const QString ScaleFileFolder = QStringLiteral("TERAZİDİZİNİ");
inline const QString PurchasePriceAverage = QStringLiteral("STOKGOSTER");
inline const QString MonthlyWorkingHours = QStringLiteral("AYLIKMESAAİSAATİ");
inline const QString OvertimeMultiplier = QStringLiteral("MESAİKAYSAYİSİ");
inline const QString KeepSlideshow = QStringLiteral("slaytsabitle");
inline const QString OrderScreenStartPage = QStringLiteral("sipacilma");
inline const QString TareAfterSale = QStringLiteral("dara");
inline const QString SecondScreen = QStringLiteral("ikinciekran");
inline const QString HeldSaleTickets = QStringLiteral("bekletmeokuma");
inline const QString ZeroPriceProduct = QStringLiteral("sifirliurun");
inline const QString WeighedCodeQueue = QStringLiteral("karekodmodulu");
inline const QString AskAccountPayment = QStringLiteral("cariodeme");
inline const QString AccountPaymentFullAmount = QStringLiteral("cariodemetamami");
inline const QString FeedHost = QStringLiteral("transfer");
inline const QString FeedPort = QStringLiteral("transferport");

// Held by the settings store, section "İŞYERİ BİLGİLERİ".
inline const QString BusinessName = QStringLiteral("ADI");
inline const QString Address1 = QStringLiteral("ADRES1");
inline const QString Address2 = QStringLiteral("ADRES2");
inline const QString CashDrawerPort = QStringLiteral("VERDAİRESİ");
inline const QString TaxNumber = QStringLiteral("VERGİNO");
inline const QString Owner = QStringLiteral("FİRMASAHİBİ");
inline const QString Phone = QStringLiteral("TEL");
inline const QString CustomerCardPrefix = QStringLiteral("CEP");
inline const QString TradeCode = QStringLiteral("WEB");
inline const QString PoleDisplayProtocol = QStringLiteral("MAİL");

// Always read from the file, section "ayar".
inline const QString Engine = QStringLiteral("veritabani");
inline const QString ServerHost = QStringLiteral("sqladi");
inline const QString ServerDatabase = QStringLiteral("sqldata");
inline const QString ServerUser = QStringLiteral("sqlkullanici");
inline const QString ServerPassword = QStringLiteral("sqlsifre");  // enciphered
inline const QString ServerPort = QStringLiteral("port");
inline const QString ServerLoginKind = QStringLiteral("sql_baglanti_sekli");
inline const QString PocketTillTransfer = QStringLiteral("kasamodulu");
inline const QString ScaleOrMarketModule = QStringLiteral("modul");
inline const QString LastReceiptNumber = QStringLiteral("FİŞNO");
inline const QString NextBulkOperation = QStringLiteral("TOPLUFİŞNO");
inline const QString NextProductionCode = QStringLiteral("URETİM KOD");
inline const QString ProductFormKeyboard = QStringLiteral("klavye");
inline const QString CustomerScreenMedia = QStringLiteral("resim-video");
inline const QString PaymentTerminalSerial = QStringLiteral("Paycell_serinosu");
inline const QString SmsUser = QStringLiteral("smsadi");
inline const QString SmsPassword = QStringLiteral("smssifresi");  // enciphered
inline const QString SmsSender = QStringLiteral("smsgorunenad");
inline const QString SmsCustomerNumber = QStringLiteral("smsno");
inline const QString MailSender = QStringLiteral("gmail");
inline const QString MailPassword = QStringLiteral("gmailsifre");  // enciphered
inline const QString MailPort = QStringLiteral("gmailport");
inline const QString ManagerMail = QStringLiteral("yoneticimail");
// The report mail's SMTP server and its protection: "SSL" (TLS from the
// start), "STARTTLS", or "YOK" (a local relay; no password is sent).
inline const QString MailHost = QStringLiteral("mailsunucu");
inline const QString MailSecurity = QStringLiteral("mailguvenlik");
inline const QString LastScaleFileName = QStringLiteral("TERAZİPLUADİ");
// Absolute paths of outside programs, started without a shell.
inline const QString SupportProgram = QStringLiteral("destekprogrami");
inline const QString UpdaterProgram = QStringLiteral("guncellemeprogrami");
inline const QString CashDrawerProgram = QStringLiteral("kasaacprogrami");
inline const QString TransferProgram = QStringLiteral("transferprogrami");
// The register hand-off's companions: the payment terminal's bridge (run
// with "gonder") and the e-archive invoice program.
inline const QString PaymentTerminalProgram = QStringLiteral("odemeterminaliprogrami");
inline const QString EArchiveProgram = QStringLiteral("earsivprogrami");
// The label-scale makers' programs: CAS LP-1, CAS LP-Works (LP-1.6) and the
// DIGI sender.
inline const QString CasLp1Program = QStringLiteral("caslp1programi");
inline const QString CasLpWorksProgram = QStringLiteral("lpworksprogrami");
inline const QString DigiSendProgram = QStringLiteral("digigonderprogrami");
inline const QString ManagerAccessCode = QStringLiteral("yoneticisifresi");
// Serial devices: the path prefix of the port numbers ("/dev/ttyUSB"); port n is prefix + (n - 1).
inline const QString SerialDevicePrefix = QStringLiteral("seriportyolu");
// The order screen's phone feeds: the address the phone-number listener
// listens on (default 127.0.0.1), the peers it takes numbers from (addresses
// separated by commas or blanks; default 127.0.0.1), and the caller-ID
// device: a serial port number (empty or "KAPALI" for none) and the command
// that switches its number reports on (default "AT+VCID=1"; "YOK" sends none).
inline const QString PhoneListenAddress = QStringLiteral("telefondinleme");
inline const QString PhoneAllowedPeers = QStringLiteral("telefonizinli");
inline const QString CallerIdPort = QStringLiteral("calleridportu");
inline const QString CallerIdCommand = QStringLiteral("calleridkomutu");
// https addresses opened in the default browser.
inline const QString ProductInfoPage = QStringLiteral("urunbilgisayfasi");
inline const QString WebSalesPage = QStringLiteral("websatissayfasi");
// The ready-products catalogue service: "https://host[:port]" (a bare host
// is reached over https as well) or "http://…".
inline const QString CatalogueService = QStringLiteral("hazirurunsunucusu");

// Numbered keys: kitchen printers 1-5, VAT departments 1-8, meal cards 1-5,
// cash-report mail recipients 1-10.
inline QString KitchenPrinter(int n) { return QStringLiteral("MUTFAK%1").arg(n); }
inline QString VatRate(int n) { return QStringLiteral("KDV%1").arg(n); }
inline QString VatRegisterCode(int n) { return QStringLiteral("KDV%1KOD").arg(n); }
inline QString MealCard(int n) { return QStringLiteral("yemekkarti%1").arg(n); }
inline QString CashReportMail(int n) { return QStringLiteral("yoneticimail%1").arg(n); }

// Section "MASA".
inline QString TableName(int table) { return QStringLiteral("masa(%1).ad").arg(table); }
inline QString TableArea(int area) { return QStringLiteral("bolge(%1).ad").arg(area); }
}  // namespace key

// Keys whose values are secrets: stored enciphered, shown masked.
inline bool isSecret(const QString &name)
{
    return name == key::ServerPassword || name == key::SmsPassword || name == key::MailPassword;
}

}  // namespace settings
