// The fixed Turkish texts the program shows, each pinned to its words: a
// test that compares a shown message with the program's own constant passes
// whatever the constant says, so the words themselves are held here.
#include "accounts/callers.h"
#include "accounts/customeraccount.h"
#include "accounts/customerpayments.h"
#include "accounts/customerpicker.h"
#include "accounts/customers.h"
#include "accounts/invoicefiles.h"
#include "accounts/purchaseinvoice.h"
#include "accounts/purchasereport.h"
#include "accounts/purchasesave.h"
#include "accounts/suppliercard.h"
#include "accounts/supplierorders.h"
#include "accounts/suppliers.h"
#include "accounts/supplierstatement.h"
#include "books/audit.h"
#include "books/statement.h"
#include "cash/dayend/reportmail.h"
#include "cash/ledgers.h"
#include "checkout/accountsale.h"
#include "checkout/auditlog.h"
#include "checkout/discounts.h"
#include "checkout/labelprint.h"
#include "checkout/lineedits.h"
#include "checkout/pastsales.h"
#include "checkout/payment.h"
#include "checkout/returns.h"
#include "checkout/saleedit.h"
#include "checkout/saleline.h"
#include "checkout/saleposting.h"
#include "checkout/salesession.h"
#include "checkout/saleslist.h"
#include "checkout/salesscreenrules.h"
#include "checkout/splitpayment.h"
#include "checkout/tablerows.h"
#include "core/managerpanel.h"
#include "core/result.h"
#include "core/servicetools.h"
#include "core/ui/userchange.h"
#include "core/weighing.h"
#include "devices/poledisplay.h"
#include "devices/registerhandoff.h"
#include "devices/salesfeed.h"
#include "devices/scalefiles.h"
#include "devices/scalemodels.h"
#include "devices/scalepanel.h"
#include "devices/scalesheets.h"
#include "devices/smsgateway.h"
#include "devices/ui/designexports.h"
#include "grantall/grant.h"
#include "orders/callerid.h"
#include "orders/calllog.h"
#include "orders/deliveryorders.h"
#include "orders/heldsales.h"
#include "checkout/quicksale.h"
#include "orders/tablemap.h"
#include "orders/tableorders.h"
#include "pricing/bulkprice.h"
#include "pricing/history.h"
#include "pricing/labels.h"
#include "pricing/priceentry.h"
#include "pricing/quickprice.h"
#include "products/cataloguedownload.h"
#include "products/excelimport.h"
#include "products/goodsin.h"
#include "products/owncodes.h"
#include "products/producteditor.h"
#include "products/productgroups.h"
#include "products/productlist.h"
#include "products/productrecord.h"
#include "products/quickentry.h"
#include "products/recipes.h"
#include "products/stockcount.h"
#include "products/stockreports.h"
#include "products/writerules.h"
#include "reports/productsummary.h"
#include "reports/receiptreport.h"
#include "reports/salelinereport.h"
#include "reports/staffperformance.h"
#include "staff/payroll.h"
#include "staff/staffcard.h"
#include "staff/staffledger.h"
#include "staff/staffrecords.h"

#include <QtTest>

// One row: the constant, what it holds, the words it must hold.
#define PIN(constant, words) QTest::newRow(#constant) << QString(constant) << QStringLiteral(words)

// Compares Turkish texts held as named constants across the program with the same texts typed out
// again here. Qt Test calls the data slot first, which builds a table with one row per constant,
// then calls the checking slot once per row. The two slots share only that table: its column names
// and types have to agree on both sides. A deliberate change of wording therefore takes two edits,
// the constant and its row. A constant that is renamed or removed stops the test from compiling,
// so a row cannot silently go stale.
class tst_messagewords : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this slot with the checking slot by name: the same name plus `_data`. If one
    // is renamed alone, the rows no longer reach the check. It only fills the table and compares
    // nothing, so a wrong text shows up later, under its own row's name.
    void everyMessageHasItsWords_data()
    {
        // The columns have to exist before the first row is added, because a row's values are
        // stored against them in order. PIN streams the constant first and the typed words second,
        // so "shown" must stay ahead of "words"; swapped, a failure would report the two texts the
        // wrong way round.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("words");
        // The row's name is the constant exactly as written, so a failure here is reported under
        // `accounts::callers::kCustomerRegistered`. Keeping the namespace in the argument matters:
        // short names such as kNotSaved or kNameMissing occur in several namespaces and would
        // otherwise give rows that cannot be told apart.
        PIN(accounts::callers::kCustomerRegistered, "Müşteri kayıt edildi");
        PIN(accounts::callers::kCustomerEdited, "Müşteri Bilgileri Düzenlendi");
        PIN(accounts::callers::kNoCustomerWithPhone, "Bu telefon numarasıyla kayıtlı müşteri bulunamadı.");
        PIN(accounts::kOlderOpeningKind, "Kayıt oldu");
        PIN(accounts::kHasBalance, "Bakiyesi olan müşteri silinemez!");
        PIN(accounts::kDeleteQuestion, "Müşteriyi silmek istediğinize eminmisiniz ?");
        PIN(accounts::kCustomerDeleted, "Müşteri silindi!");
        // The same two words are held by servicetools::kNoRows and devices::scale::kNoRows further
        // down. They are three separate constants with a row each, so changing one leaves the
        // other two, and their rows, as they were.
        PIN(accounts::kNoCustomers, "KAYIT YOK");
        PIN(accounts::kNoTelephones, "Müşteri telefonu bukunamadı.Müşterilerinize telefon numarası ekleyin");
        PIN(accounts::kDetailsSaved, "Müşteri hesabı güncellendi!");
        // The example in brackets shows the Turkish way of writing an amount, with a comma before
        // the decimals: 12,50 is twelve and a half. Whatever reads the box has to accept that form
        // for as long as the message recommends it.
        PIN(accounts::kBalanceNotNumber, "Borç bir tutar olmalıdır (ör: 12,50).");
        PIN(accounts::kPointsNotNumber, "Puan bir sayı olmalıdır.");
        // Tells the user that the customer's debt changed at another till, that the card has been
        // refreshed and that the debt must be typed again. The wording fits only when the fresh
        // figures are already on screen, so code showing it has to reload the card first.
        PIN(accounts::kBalanceMoved, "Müşterinin borcu başka bir kasada değişti; kart yenilendi, borcu yeniden girin.");
        PIN(accounts::kCustomerGone, "Müşteri bulunamadı; başka bir kasada silinmiş olabilir.");
        PIN(accounts::kNotANumber, "Sayı Girin ");
        // Spaces are part of the pinned text: two in front, two before the question mark and two
        // at the end. Trimming them on one side only fails the row. The supplier question
        // kDeleteMovementQuestion holds the identical text under its own constant.
        PIN(accounts::kRowDeleteQuestion, "  İŞLEM SİLİNSİNMİ  ?  ");
        PIN(accounts::kNoPayment, "ÖDEME YAPMADI");
        PIN(accounts::payments::kAmountNotNumber, "Müşteri ödemesi rakam olmalıdır ÖRNEK : 45,60");
        PIN(accounts::payments::kPaymentQuestion, "MÜŞTERİ ÖDEMESİNİ ONAYLIYORMUSUNUZ ?");
        PIN(accounts::payments::kPaymentQuestionTitle, "MÜŞTERİ ÖDEMESİ");
        PIN(accounts::payments::kPaymentDone, "MÜŞTERİ ÖDEMESİ GERÇEKLEŞTİ!");
        PIN(accounts::payments::kCashAmountMissing, "Miktarı girin");
        PIN(accounts::payments::kCashAmountNotNumber, "Verilen tutar rakam olmalıdır ÖRNEK : 45,60");
        PIN(accounts::payments::kCashGiven, "MÜŞTERİYE TUTAR EKLENDİ ");
        PIN(accounts::picker::kNoCustomers, "Müşteri kayıtlı değil");
        PIN(accounts::picker::kQuestionTitle, "CARİ HESAPLAR");
        PIN(accounts::picker::kAddToAccount, "  MÜŞTERİNİN HESABINA EKLENSİNMİ ??");
        PIN(accounts::picker::kTakeReturn, "  MÜŞTERİDEN İADE ALINSINMI ??");
        // The first of two levels. Past the ordinary limit the text only asks the till to warn the
        // customer; past the extra limit as well, the next text says that the sale cannot be made.
        PIN(accounts::picker::kOverLimit, "MÜŞTERİ LİMİTİNİ AŞMIŞ .MÜŞTERİYİ UYARIN.");
        // checkout::kOverCreditRefusal carries the same sentence, so the refusal reads alike from
        // either constant. To keep them alike, a rewording has to touch both constants and both
        // rows.
        PIN(accounts::picker::kOverExtraLimit, "MÜŞTERİ LİMİTİNİ VE EK LİMİTİ AŞTI SATIŞ YAPILAMAZ");
        PIN(accounts::picker::kBuyBackOnAccountCaption, "ÜRÜN ALIMI");
        PIN(accounts::picker::kBuyBackForCashCaption, "NAKİT ÜRÜN ALIMI");
        PIN(accounts::kFirstNameMissing, "Müşteri adı giriniz!");
        PIN(accounts::kCustomerAdded, "Yeni müşteri başarıyla eklendi");
        PIN(accounts::kLimitNotNumber, "Limit bir tutar olmalıdır (ör: 500).");
        PIN(accounts::kOpeningDebtNotAmount, "Eski borç rakam olmalıdır ÖRNEK : 45,60");
        PIN(accounts::kCustomerNotAdded, "Müşteri eklenemedi. Hiçbir kayıt yazılmadı.");
        // This notice states the sheet layout to the user: column A holds the barcode and column B
        // the quantity bought. If the import ever reads other columns, this text has to change
        // with it. The space at each end counts in the comparison.
        PIN(accounts::purchases::kImportNotice,
            " DİKKAT EXCELLDE A SUTUNU  ÜRÜN BARKOD B SUTUNU ALINAN ÜRÜN ADEDİ OLMALIDIR ");
        PIN(accounts::purchases::kNotRegistered, " Barkod Kayıtlı Değil");
        PIN(accounts::purchases::kScaleFlagRefusal, "Bu rakam terazi bayrak kodu olduğu için kullanılamaz.");
        // The wording includes the bound itself: 100 is accepted and anything above it is not,
        // with 20 as the example. pricing::kPercentTooMuch has the same sentence, down to the
        // three spaces before the example.
        PIN(accounts::purchases::kRangeRefusal, "İskonto miktarı 100 veya 100 den düşük olmalıdır   ÖRNEK : 20");
        PIN(accounts::purchases::kEmptyListNotPrinted, "Boş liste yazdırılamaz");
        PIN(accounts::purchases::kEnterInvoiceNumber, "Alış Fatura numarasını Girin");
        PIN(accounts::purchases::kNothingToReverse, "Bu tedarikçinin bu numarada alış faturası bulunamadı.");
        // Undoing an invoice fails with "no record changed", while kNotSaved, for a new invoice,
        // says "no record was written". The difference is meaningful: here the old invoice still
        // stands, there nothing was ever stored.
        PIN(accounts::purchases::kNotReversed, "Alış faturası geri alınamadı. Hiçbir kayıt değişmedi.");
        PIN(accounts::purchases::kNoLines, "Alış faturanıza ürünlerinizi ekleyin");
        PIN(accounts::purchases::kNoSupplier, "Tedarikci firmayı Seçin");
        PIN(accounts::purchases::kEmptyField, "Lütfen boş alan bırakmayın");
        PIN(accounts::purchases::kSaveQuestion, "ALIŞ FATURASI KAYIT EDİLSİNMİ  ?");
        PIN(accounts::purchases::kPurchaseSaved, "Alış faturası kaydedilmiştir");
        PIN(accounts::purchases::kReturnSaved, "Alış İADE faturası kaydedilmiştir");
        PIN(accounts::purchases::kNotSaved, "Alış faturası kaydedilemedi. Hiçbir kayıt yazılmadı.");
        PIN(accounts::purchases::kNoSupplierCaption, "TEDARİKCİ SEÇİN");
        PIN(accounts::purchases::kInvoiceNumberUsed,
            "Bu fatura numarası daha önce kulanıldı.Fatura numanızı kontrol ediniz");
        // Payment, goods bought and goods returned each have their own text for a missing amount,
        // for an unreadable amount and for the confirming question. Completion has just two texts:
        // one that names the payment, and the general kEntryDone.
        PIN(accounts::suppliers::kPaymentMissing, "ÖNCE ÖDEME MİKTARI YAZIN");
        PIN(accounts::suppliers::kPurchaseMissing, "ÖNCE ALDIĞIN ÜRÜN MİKTARI YAZIN");
        PIN(accounts::suppliers::kReturnMissing, "ÖNCE İADE MİKTARI YAZIN");
        PIN(accounts::suppliers::kPaymentNotAmount, "Ödeme tutarı rakam olmalıdır ÖRNEK : 45,60");
        PIN(accounts::suppliers::kPurchaseNotAmount, "Alınan ürün tutarı rakam olmalıdır ÖRNEK : 45,60");
        PIN(accounts::suppliers::kReturnNotAmount, "İade tutarı rakam olmalıdır ÖRNEK : 45,60");
        PIN(accounts::suppliers::kPaymentQuestion, "TEDARİKCİ ÖDEMESİNİ ONAYLIYORMUSUNUZ ?");
        PIN(accounts::suppliers::kPurchaseQuestion, "ALDIĞIN ÜRÜN MÜKTARINI ONAYLIYORMUSUNUZ ?");
        PIN(accounts::suppliers::kReturnQuestion, "İADEYİ ONAYLIYORMUSUNUZ ?");
        PIN(accounts::suppliers::kPaymentDone, "TEDARİKCİ ÖDEMESİ GERÇEKLEŞTİ!");
        PIN(accounts::suppliers::kEntryDone, "İŞLEM GERÇEKLEŞTİ!");
        PIN(accounts::orders::kLineRemovedNote, " *** İPTAL EDİLDİ *** ");
        PIN(accounts::orders::kNoSupplierChosen, "FİRMA SEÇİN");
        PIN(accounts::orders::kNoSupplierAfterReset, "FİRME SEÇİN");
        PIN(accounts::orders::kUnknownProduct, "Kayıtsız ürün sipariş edilemez.Önce ürünü kaydedin");
        PIN(accounts::orders::kNoLines, "Siparişleri ekleyin");
        PIN(accounts::orders::kEmptyField, "Lütfen boş alan bırakmayın");
        // The example 1.250,50 uses a dot between thousands and a comma before the decimals, so it
        // means one thousand two hundred and fifty and a half. The cash ledger and payroll
        // messages show the same figure.
        PIN(accounts::orders::kPriceNotANumber, "Alış fiyatı bir sayı olmalı (örnek: 1.250,50).");
        PIN(accounts::orders::kSaveQuestion, "SİPARİŞ KAYIT EDİLSİNMİ  ?");
        PIN(accounts::orders::kSaved, "Sipariş kaydedilmiştir");
        PIN(accounts::orders::kCancelQuestion, " SİPARİŞ İPTAL EDİLSİN Mİ  ?  ");
        PIN(accounts::orders::kPrintNoLines, "Önce ürün ekleyin");
        PIN(accounts::orders::kNotSaved, "Sipariş kaydedilemedi. Hiçbir kayıt yazılmadı.");
        PIN(accounts::orders::kChooseOrder, "Listeden bir sipariş seçin");
        // Three spaces follow "sipariş" here, while orders::delivery::kNoOrders has its double
        // space before that word. They look alike on screen but are unequal strings, so neither
        // can be pasted over the other's row.
        PIN(accounts::orders::kNoOrders, "Listede sipariş   bulunmamaktadır");
        PIN(accounts::orders::kOrderEdited, "Sipariş düzenlendi");
        PIN(accounts::orders::kOrderCancelled, "Sipariş iptal edildi");
        PIN(accounts::orders::kChooseLine, "Listeden bir ürün seçin");
        PIN(accounts::orders::kNoLinesListed, "Listede ürün bulunmamaktadır");
        PIN(accounts::orders::kEnterNewQuantity, "Lütfen yeni sipariş miktarını yazın");
        PIN(accounts::orders::kLineEdited, "Ürün düzenlendi");
        PIN(accounts::orders::kChooseLineToRemove, "Silmek istediğiniz ürünü seçin");
        PIN(accounts::orders::kRemoveQuestion, "Ürün silinsinmi  ?  ");
        PIN(accounts::orders::kRemoveQuestionTitle, "Ürün silme onayı");
        PIN(accounts::orders::kLineRemoved, "Ürün silindi");
        PIN(accounts::orders::kListEmpty, "Liste boş");
        PIN(accounts::suppliers::kNameMissing, "Firma adı giriniz!");
        PIN(accounts::suppliers::kOpeningDebtNotNumber, "TOPNCI BORCUNUZU RAKAM GİRİNİZ");
        PIN(accounts::suppliers::kSupplierAdded, "Yeni toptancı başarıyla eklendi");
        PIN(accounts::suppliers::kNotStored, "Kayıt yapılamadı. Hiçbir değişiklik yazılmadı.");
        PIN(accounts::suppliers::kDetailsStored, "Tedarikci hesabı güncellendi!");
        PIN(accounts::suppliers::kSupplierGone, "Tedarikçi bulunamadı; başka bir kasada silinmiş olabilir.");
        PIN(accounts::suppliers::kHasBalance, "Bakiyesi olan Toptancı  silinemez!");
        PIN(accounts::suppliers::kDeleteQuestion, "Toptacıyı silmek istediğinize eminmisiniz ?");
        PIN(accounts::suppliers::kDeleted, "Toptancı silindi!");
        PIN(accounts::suppliers::kNotANumber, "Sayı Girin ");
        PIN(accounts::suppliers::kDeleteMovementQuestion, "  İŞLEM SİLİNSİNMİ  ?  ");
        PIN(accounts::suppliers::kChooseInvoice, "Alış Faturası seçiniz");
        PIN(books::audit::kPaymentRepaired, "Ödeme düzeltme");
        PIN(books::audit::kLedgerAmountEdited, "Cari tutar düzeltme");
        PIN(books::audit::kLedgerRowDeleted, "Cari hareket silme");
        // Being refused for not being a manager has three different wordings: this one names the
        // right that is needed, checkout::saleslist::kManagerOnly says only a manager can do it,
        // and managerpanel::kManagerOnly tells the user to log in as one.
        PIN(books::statement::kManagerOnly, "Bu işlem için yönetici yetkisi gerekir.");
        PIN(books::statement::kRowMissing, "Hareket bulunamadı.");
        PIN(books::statement::kNotEditable, "Bu hareketin tutarı düzenlenemez.");
        PIN(cash::dayend::kMailSent, "YÖNETİCİYE RAPOR MAİLİ GÖNDERİLDİ.");
        PIN(cash::dayend::kNoRecipient, "Geçerli bir yönetici mail adresi bulunamadı. Rapor maili gönderilmedi.");
        // Says both that the entry was deleted at another till and that the list has been
        // refreshed. A caller that shows it without reloading the list would be telling the user
        // something untrue. core::kChangedElsewhere makes the same promise for a changed record.
        PIN(cash::ledgers::kEntryGone, "Bu kayıt başka bir kasada silinmiş; liste yenilendi.");
        PIN(cash::ledgers::kAmountEmpty, "Tutar kısmı boş olamaz.");
        PIN(cash::ledgers::kAmountNotANumber,
            "Tutar kısmına yazılan bir tutar değil. Tutarı rakamla ve tek virgülle yazın (örnek: 1.250,50).");
        PIN(cash::expensegroups::kGroupAdded, "Grup eklendi");
        PIN(cash::expensegroups::kGroupRenamed, "Grub düzenlendi");
        PIN(cash::expensegroups::kGroupRemoved, "Grub silindi");
        PIN(checkout::kPartPaymentPrompt, "Yaptığı ödeme");
        PIN(checkout::kPartPaymentTitle, "SATIŞIN BİR KISMINI ÖDEMİŞSE ÖDEDİĞİ TUTARI GİRİN");
        // An empty box is refused but a typed 0 is a valid answer, meaning that nothing was paid
        // now. The next text completes the rule: 0 or more is accepted, so -5 is refused as well
        // as letters.
        PIN(checkout::kPartPaymentEmpty, "boş geçmeyin.Yada 0 yazın");
        PIN(checkout::kPartPaymentNotAmount, "Ödenen tutar 0 ya da daha büyük bir sayı olmalıdır.");
        PIN(checkout::kPrintQuestion, "  FİŞ YAZDIRILSINMI  ?  ");
        PIN(checkout::audit::kSaleCancelled, "Satış iptali");
        PIN(checkout::audit::kBillCancelled, "Adisyon iptali");
        PIN(checkout::audit::kReturnTaken, "İade alma");
        PIN(checkout::audit::kLineRemoved, "Listeden çıkarma");
        PIN(checkout::audit::kQuantityChanged, "Adet değişti");
        PIN(checkout::audit::kPriceChanged, "Fiyat değişti");
        PIN(checkout::kNoDiscountPermission, "İSKONTO YETKİNİZ BULUNMAMAKTADIR");
        PIN(checkout::kNothingToDiscount, " LÜTFEN önce satış yapın ");
        PIN(checkout::kDiscountAboveTotal, "iskonto miktarı Toplamdan  fazla olamaz");
        PIN(checkout::kPercentMissing, " LÜTFEN İSKONTOYU GİRİN ");
        PIN(checkout::kPercentNotNumber, " LÜTFEN İSKONTOYU  SAYI GİRİN ");
        PIN(checkout::kPercentTitle, "ZELTO YAZILIM");
        PIN(checkout::kPercentAbove100, "iskonto miktarı 100 den  fazla olamaz");
        PIN(checkout::kNoLineChosen, "Önce bir ürün seçin!");
        // The neighbouring literals are joined by the compiler into one string before PIN uses
        // them. The first piece ends in a space, which is what separates "haneli" from "barkod";
        // dropping it would run the two words together. The text names two accepted code lengths,
        // 4 digits for a scale code and 13 for a barcode.
        PIN(checkout::kWeighedLabelsOnly,
            "ETİKET YAZDIR tartılı ürün etiketi basar: ürünün kodu 4 haneli terazi kodu ya da 13 haneli "
            "barkod olmalıdır.");
        // There are two spaces after the second word.
        // products::productlist::kNoQuickEditPermission holds exactly the same text, so the
        // missing right to change prices reads the same from both constants.
        PIN(checkout::kNoPricePermission, "FİYAT DEĞİŞTİRME  YETKİNİZ BULUNMAMAKTADIR");
        PIN(checkout::kNoRemovePermission, "LİSTEDEN ÜRÜN SİLME YETKİNİZ BULUNMAMAKTADIR");
        PIN(checkout::kPriceNotNumber, "FİYAT KISMINA RAKAM GİRİNİZ ");
        PIN(checkout::kNewPriceNotNumber, "Yeni fiyat sayı olmalıdır");
        // The limit is in the words: seven digits pass and an eighth is too many, so 9999999 fits
        // and 10000000 does not. The figure is plain text and will not follow a changed limit by
        // itself.
        PIN(checkout::kQuantityTooLong, "Adet mikarı 7 haneden fazla olamaz");
        PIN(checkout::pastsales::kEmptyListRefusal, "Boş liste yazdırılamaz");
        // Three separate refusals for the money handed over: less than is due, not a number, and
        // too large for the box. Keeping them apart tells the cashier whether to ask for more
        // money or to correct the typing.
        PIN(checkout::kTooLittleGiven, "PARAYI EKSİK ALDINIZ");
        PIN(checkout::kGivenNotNumber, "VERİLEN TUTAR SAYI OLMALIDIR");
        PIN(checkout::kGivenTooLarge, "VERİLEN TUTAR KUTUYA SIĞMIYOR");
        PIN(checkout::kReturnNeedsSale, "Önce satış yapın.Sonra müşteriyi seçin");
        PIN(checkout::kCancelSaleQuestion, "  SATIŞ İPTAL EDİLSİNMİ  ?  ");
        PIN(checkout::kCancelPurchaseQuestion, "  ALIŞ İPTAL EDİLSİNMİ  ?  ");
        // The cancellation depends on its own record: if that record cannot be written, the sale
        // is not cancelled and stays on screen. Clearing the screen before the record is stored
        // would make this message false.
        PIN(checkout::kCancelNotWritten, "Satış iptal edilemedi: iptal kaydı yazılamadı, satış ekranda duruyor.");
        PIN(checkout::saleedit::kAlreadyEdited, " DÜZENLENMİŞ SATIŞ TEKRAR DÜZENLENEMEZ");
        // Warns that editing a past sale first deletes it completely and then brings its lines
        // back to the screen. The user has to agree before anything is removed.
        // accounts::purchases::kReverseQuestion asks the same for a purchase invoice.
        PIN(checkout::saleedit::kEditQuestion,
            "SATIŞI DÜZENLERKEN SATIŞ TAMAMEN SİLİNİR.DÜZENLEMENİZ İÇİN EKRANA ALINIR SATŞ DÜZENLENSİNMİ ?  ");
        PIN(checkout::saleedit::kNoPermission, "Geçmiş satışları düzenleme yetkiniz yok.");
        PIN(checkout::saleedit::kNoReceipt, "Düzenlenecek fiş bulunamadı.");
        // An unfinished ordinary sale offers three ways out: save it, hold it or cancel it. The
        // next text is for a table or an order, where holding is not offered, so the two cannot
        // stand in for each other.
        PIN(checkout::kSaleOnScreen,
            "Satış ekranında bitmemiş bir satış var. Önce satışı kaydedin, bekletin ya da iptal edin.");
        // Says outright that a table or an order cannot be put on hold; it has to be sent, saved
        // or abandoned first. The first literal ends in a space so that the joined sentence keeps
        // its gap after the semicolon.
        PIN(checkout::kOrderOnScreen,
            "Satış ekranında bir masa ya da sipariş var. Önce onu gönderin ya da kaydedin, ya da ondan vazgeçin; "
            "masa ve sipariş bekletilemez.");
        // A table or order is closed only by its own sale, so it cannot be posted as a return or a
        // buy-back. The text sends the user to abandon the order and take the return as a separate
        // sale, and states that nothing was written.
        PIN(checkout::kOrderNotReturned,
            "Ekrandaki masa ya da sipariş iade ya da geri alım olarak kaydedilemez: yalnızca satışı onu kapatır. "
            "Hiçbir kayıt yazılmadı. İade için önce siparişten vazgeçin, iadeyi ayrı bir satış olarak yapın.");
        PIN(checkout::saleedit::kNotEdited, "SATIŞ DÜZENLENEMEDİ. Hiçbir kayıt değişmedi.");
        PIN(checkout::saleedit::kLedgerCancel, "SATIŞ İPTAL");
        PIN(checkout::saleedit::kAuditReason, "Satış düzenleme");
        PIN(checkout::kWalkInCustomerName, "PEŞİN MÜŞTERİ");
        PIN(checkout::kTakeawaySaleKind, "GEL AL");
        PIN(checkout::kReadyToServe, "HAZIR ÜRÜN");
        PIN(checkout::kEmptySaleRefusal, "Önce satış yapın");
        PIN(checkout::kCardAboveTotalRefusal, "POS TUTARI GENEL TOPLAMDAN BÜYÜK OLAMAZ");
        PIN(checkout::kNoSaleRoleRefusal, "Bu kullanıcı satış kaydedemez.");
        PIN(checkout::kOverCreditRefusal, "MÜŞTERİ LİMİTİNİ VE EK LİMİTİ AŞTI SATIŞ YAPILAMAZ");
        // Mentions the walk-in customer in an inflected form of kWalkInCustomerName. The name is
        // typed into the sentence, so renaming that customer means changing this text and its row
        // by hand. It covers account sales and returns to an account alike.
        PIN(checkout::kAccountNeedsCustomer,
            "CARİ SATIŞ VE CARİYE İADE İÇİN ÖNCE MÜŞTERİ SEÇİN. PEŞİN MÜŞTERİYE CARİ FİŞ YAZILMAZ.");
        // The largest amount, 10.000.000.000.000,00 or ten million million, is typed out in the
        // row. If the limit moves, the figure here has to move too. The user is told to reduce the
        // quantity or the lines, because trying again unchanged would fail the same way.
        PIN(checkout::kSaleBeyondLimit,
            "SATIŞ KAYDEDİLEMEDİ: satışın bir tutarı tutulabilecek en büyük rakamı (10.000.000.000.000,00) aşıyor. "
            "Hiçbir kayıt yazılmadı; satış ekranda duruyor. Miktarı ya da satırları azaltın.");
        // Unlike the limit message before it, this one invites a plain retry. That holds only
        // while a failed save leaves no rows behind and the sale remains on screen; otherwise a
        // second attempt could post the sale twice.
        PIN(checkout::kSaleNotSaved,
            "SATIŞ KAYDEDİLEMEDİ. Hiçbir kayıt yazılmadı; satış ekranda duruyor, yeniden deneyin.");
        // One text serves two different refusals: the parts do not add up to the total, or the
        // sale is a return, which cannot be split. For a total of 100, parts of 60 and 30 fall
        // under the first.
        PIN(checkout::kSplitPartsRefusal,
            "Parçalı ödemenin parçaları toplamı tutmuyor ya da iade satışı parçalı ödenemez.");
        PIN(checkout::kSplitAccountNeedsCustomer, "CARİ PARÇASI İÇİN ÖNCE MÜŞTERİ SEÇİN.");
        PIN(checkout::saleslist::kManagerOnly, "Bu işlemi yalnız yönetici yapabilir.");
        PIN(checkout::saleslist::kDeletedJournalText, "KASA Satışı silindi");
        PIN(checkout::saleslist::kAuditDeleted, "Satış listesinden silindi");
        PIN(checkout::saleslist::kAuditEdited, "Satış listesinde düzenlendi");
        PIN(checkout::saleslist::kAuditAllDeleted, "Tüm satışlar silindi");
        PIN(checkout::saleslist::kEmptyBoxRefusal, "Boş alan bırakmayın");
        PIN(checkout::saleslist::kLineGone, "Satış satırı bulunamadı; başka bir kasada silinmiş olabilir.");
        PIN(checkout::split::kAmountFirst, " ÖNCE MİKTAR GİRİNİZ ");
        PIN(checkout::split::kAboveTotal, " TOPLAMDAN DAHA FAZLA TAHSİLAT ALAMAZSINIZ ");
        // Cash, card and account can be mixed in four ways, and each has its text here: three
        // pairs and all three together. The parts keep the order cash, card, account in all four,
        // so a mix has just one spelling.
        PIN(checkout::split::kCashAndCard, "PEŞİN + POS");
        PIN(checkout::split::kCashAndAccount, "PEŞİN + VERESİYE");
        PIN(checkout::split::kCardAndAccount, "POS + VERESİYE");
        PIN(checkout::split::kAllThree, "PEŞİN + POS + VERESİYE");
        PIN(checkout::tablerows::kChangedElsewhere, "Masa başka bir kasada değişti, yeniden yükleyin");
        PIN(checkout::tablerows::kOrderChangedElsewhere, "Sipariş başka bir kasada değişti, yeniden yükleyin");
        PIN(managerpanel::kManagerOnly, "Bu işlem için yönetici olarak giriş yapın.");
        PIN(core::kNothingWritten, "Kayıt yapılamadı, hiçbir satır yazılmadı.");
        PIN(core::kChangedElsewhere, "Bu kayıt başka bir kasada değişti; liste yenilendi.");
        PIN(servicetools::kNoRows, "KAYIT YOK");
        // The wording means strictly under 60 kg, so exactly 60 is already too heavy. The weighing
        // window and the label texts further down repeat the figure with their own endings,
        // "product not added" and "label not printed"; a new limit has to be carried into all
        // three.
        PIN(weighing::kTooHeavy, "Ağırlık 60 kg'dan az olmalıdır.");
        // Written in plain ASCII letters, where ordinary Turkish spelling would have Ş, Ü and İ.
        // The row holds it that way, so putting in the Turkish letters on one side alone fails the
        // test.
        PIN(devices::pole::kThanks, "TESEKKUR EDERIZ");
        PIN(devices::cashregister::kNoHandOffModel,
            "Seçili yazarkasa modeline satış aktarılmaz. Satış kaydedilmedi, ekranda duruyor.");
        PIN(devices::feed::kOpened, "TAZILIM AÇILDI");
        PIN(devices::feed::kLineRemoved, " ÜRÜN LİSTEDEN ÇIKARILDI ");
        PIN(devices::feed::kSaleCancelled, " SATIŞ İPTAL EDİLDİ ");
        PIN(devices::feed::kSalePosted, " KAYIT YAPILDI ");
        // Ends in a colon with no space after it, so a detail joined on directly would touch the
        // colon. Other texts, such as products::excelimport::kUnfinished, carry the space
        // themselves; mixing up the two forms gives either no gap or a double one.
        PIN(devices::scale::kListNotWritten, "Ürün listesi yazılamadı:");
        PIN(devices::scale::kScaleFileNotWritten, "Terazi dosyası yazılamadı:");
        PIN(devices::scale::kNoRows, "KAYIT YOK");
        PIN(devices::scale::kRlsFileName, "PLU LİSTE.txp");
        // A scale reply rather than a message: every digit in it is zero, and the decimals use a
        // dot where the texts for users use a comma. The number of digits and the single spaces
        // are pinned along with the rest.
        PIN(devices::scale::kEmptyScaleReply, "ST N 000 00.000 0000.00 0000.00");
        PIN(weighing::kOverRangeCaption, "AŞIRI YÜK");
        PIN(weighing::kUnreadableCaption, "OKUNAMADI");
        // The five texts from here to kUnitPriceUnreadable end with the same statement that the
        // product was not added. Together they spell out what a weighed line needs: a readable
        // weight, above zero and under 60 kg, and a unit price above zero.
        PIN(devices::kWeightUnreadable, "Terazideki ağırlık okunamadı. Ürün eklenmedi.");
        PIN(devices::kNothingOnScale, "Ağırlık sıfırdan büyük olmalıdır. Ürün eklenmedi.");
        PIN(devices::kWeightTooHeavy, "Ağırlık 60 kg'dan az olmalıdır. Ürün eklenmedi.");
        // The fixed tare has to be smaller than the weight, not equal to it: a tare of 0,250 on a
        // weight of 0,250 would leave nothing to sell.
        PIN(devices::kTareNotBelowWeight, "Sabit dara tartılan ağırlıktan küçük olmalıdır. Ürün eklenmedi.");
        PIN(devices::kUnitPriceUnreadable, "Birim fiyat sıfırdan büyük bir sayı olmalıdır. Ürün eklenmedi.");
        PIN(devices::scale::kSheetNotWritten, "Liste yazılamadı:");
        PIN(devices::sms::kNumberMissing, "SMS gönderilecek telefon numarasını girin");
        PIN(devices::sms::kSent, "SMS GÖNDERİLDİ");
        PIN(devices::sms::kNoAccount, "Önce SMS paketi alın");
        // The word in brackets is the name of the setting that is missing, given so that the user
        // can find it. It is typed into the sentence, so renaming the setting means updating the
        // text and this row.
        PIN(devices::sms::kNoHost, "SMS sağlayıcısının adresi ayarlarda yok (smssunucu).");
        // The provider was never reached, so the numbers stay in the list and sending again is
        // simply advised. It must not be used once a request may have got through; that case has
        // kMaybeSent.
        PIN(devices::sms::kUnreachable,
            "SMS sağlayıcısına ulaşılamadı. Numaralar listede duruyor; bağlantıyı kontrol edip yeniden deneyin.");
        PIN(devices::sms::kSending, "SMS GÖNDERİLİYOR...");
        // No answer came back, so the messages may already have gone out. The text therefore asks
        // the user to check with the recipients before sending again; offering a plain retry here
        // could text and charge everyone twice.
        PIN(devices::sms::kMaybeSent,
            "SMS sağlayıcısı yanıt vermedi: mesajlar gönderilmiş olabilir. Numaralar listede duruyor; yeniden "
            "göndermeden önce mesajların alıcılara ulaşıp ulaşmadığını kontrol edin.");
        PIN(devices::sms::kBalanceUnreachable,
            "SMS sağlayıcısından yanıt alınamadı. Bağlantıyı kontrol edip yeniden deneyin.");
        // Here the provider did answer, but its reply held no balance. The text before it is for
        // no answer at all, where checking the connection makes sense; here it would not help.
        PIN(devices::sms::kNoBalance, "Kalan SMS bilgisi alınamadı: sağlayıcının yanıtında yok.");
        PIN(grantall::kWrongManager, "Yönetici adı veya şifresi yanlış; hiçbir yetki verilmedi.");
        PIN(grantall::kNotGranted, "Yetkiler verilemedi, hiçbir kullanıcı değişmedi.");
        PIN(orders::callerid::kActive, "CALLER ID AKTİF");
        PIN(orders::callerid::kPassive, "CALLER ID PASİF");
        PIN(orders::calls::kUnregisteredCaller, "KAYITSIZ TELEFON");
        PIN(orders::calls::kUnregisteredNotice, "KAYITLI DEĞİL");
        PIN(orders::delivery::kChooseOrder, "Listeden bir sipariş seçin");
        PIN(orders::delivery::kNoOrders, "Listede  sipariş bulunmamaktadır");
        PIN(orders::delivery::kOtherOrderOnSale,
            "Satış ekranında başka bir sipariş var. Önce onu gönderin, ödeyin ya da ondan vazgeçin.");
        PIN(orders::delivery::kNoSecondOrder, "Yeni sipariş açılmadı");
        PIN(orders::delivery::kLinesNotSaved, "Ekrandaki satırlar kaydedilmedi");
        // The order was paid or cancelled at another till while it was open here, so saving is
        // refused. The only way forward offered is to abandon the copy on screen, because saving
        // it would bring back a finished order.
        PIN(orders::delivery::kOrderGone,
            "Bu sipariş başka bir kasada ödendi ya da iptal edildi; kaydedilmedi. "
            "Ekrandaki siparişten vazgeçin.");
        PIN(orders::held::kHoldFailed, "SATIŞ BEKLETİLEMEDİ. Satış ekranda duruyor, yeniden deneyin.");
        PIN(checkout::quicksale::kProductNotFound, "Ürün Bulunamadı!.Önce ürünü kaydedin");
        PIN(checkout::quicksale::kProductNotFoundTitle, "Ürün bulunamadı");
        PIN(checkout::quicksale::kNoPictureYet, "Önce ürün listesinden ürüne resim ekleyin");
        PIN(checkout::quicksale::kPriceNotANumber, "Yeni fiyat sayı olmalıdır");
        PIN(orders::tablemap::kTargetOccupied, "AKTARMAK İSTEDİĞİNİZ MASA DOLU BOŞ MASA SEÇİNİZ");
        PIN(orders::kSaveFailed,
            "SİPARİŞ KAYDEDİLEMEDİ. Hiçbir satır yazılmadı; sipariş ekranda duruyor, yeniden deneyin.");
        PIN(orders::kCancelFailed, "MASA İPTAL EDİLEMEDİ. Masa olduğu gibi duruyor, yeniden deneyin.");
        // Promises that no price changed at all. It fits only a write that failed cleanly or was
        // fully undone; when some new prices remain, pricing::kPartlyWritten is the text that
        // tells the truth.
        PIN(pricing::kNotWritten, "Fiyatlar değiştirilemedi, hiçbir değişiklik yapılmadı.");
        PIN(pricing::kNoRows, "Lütfen önce ürün seçiniz ");
        // The %1 is pinned unfilled, as the constant holds it before QString::arg puts the product
        // in. Losing the marker from the constant fails the row, which matters because the message
        // would then no longer say which product is at fault.
        PIN(pricing::kNegativeFor, "%1 ürününün yeni fiyatı eksi çıkıyor; fiyatlar değiştirilmedi.");
        PIN(pricing::bulk::kFixedSale, "SABİT FİYAT DEĞİŞİKLİĞİ YAPILDI");
        PIN(pricing::bulk::kFixedPurchase, "SABİT ALIŞ FİYAT DEĞİŞİKLİĞİ YAPILDI");
        PIN(pricing::bulk::kCampaignStart, "KAMPANYA BAŞLANGICI YAPILDI");
        PIN(pricing::bulk::kCampaignEnd, "KAMPANYA BİTİŞİ YAPILDI");
        PIN(pricing::bulk::kSavedList, "BEKLEMEDEKİ KAMPANYA");
        PIN(pricing::bulk::kTakenBack, "GERİ ALINDI");
        PIN(pricing::history::kChooseOperation, "Listeden  fiyat değişiklik  işlemini seçin");
        PIN(pricing::history::kNothingToUse, "Ürün değişiklik sayısı 0 .Kullanılacak ürün yok");
        PIN(pricing::labels::kNothingListed, "Önce ürünleri okutun");
        PIN(pricing::labels::kChooseProduct, "Önce bir ürün seçin!");
        PIN(pricing::labels::kNotRegistered, "Ürün kayıtlı değil ");
        // A special barcode is printed only from a code of four digits. It is a different rule
        // from products::kTwelveDigitsNeeded, where twelve digits are typed so that a check digit
        // can be worked out.
        PIN(pricing::labels::kFourDigitsNeeded, "Özel barkod yazdırmak için Barkod 4 rakamlı olmalıdır!");
        PIN(pricing::labels::kTypeDigits, "Lütfen rakam girniz");
        PIN(pricing::labels::kNoChangedPrice, "Fiyatı değişen ürün yok: etiket yazdırılmadı.");
        PIN(pricing::kSaleModeText, "SATIŞ FİYATI  DEĞİŞTİRME");
        PIN(pricing::kPurchaseModeText, "ALIŞ  FİYATI DEĞİŞTİRME");
        PIN(pricing::kNoListItems, "Listede ürün yok");
        PIN(pricing::kNoEntry, "Yeni fiyatı ve yüzde miktarını girin yazın");
        PIN(pricing::kPercentTooMuch, "İskonto miktarı 100 veya 100 den düşük olmalıdır   ÖRNEK : 20");
        PIN(pricing::kNotANumber, "Fiyat ve yüzde yalnız rakam ve virgül olabilir");
        PIN(pricing::kNegativePrice, "Yeni fiyat eksi olamaz");
        PIN(pricing::quick::kChooseGroup, "Grub seçmelisiniz");
        PIN(pricing::quick::kChooseSupplier, "Firma seçmelisiniz");
        PIN(pricing::quick::kTypeSearch, "Kırmızı alana barkod yada ürün adı giriniz");
        PIN(pricing::quick::kSaveQuestion, "SATIŞ FİYATLARI GÜNCELENSİNMİ?  ");
        PIN(pricing::quick::kSaved, "  FİYATLARINIZ GÜNCELLENDİ");
        PIN(products::catalogue::kNoDetailsMessage, " BAĞLANTI BİLGİLERİ ALINAMADI İNTERNETİNİZ KONTROL EDİNİZ  ");
        PIN(products::excelimport::kNothingLoaded, "Excel seçin");
        // The import treats products in two ways and says so: those not in stock are added, while
        // those already there have their stock figures updated. A product met for the second time
        // is therefore an update, not an error.
        PIN(products::excelimport::kProductsImported,
            "Stokta olmayan ürünler eklendi.Stokta olan ürünlerin stok sayıları güncelendi");
        PIN(products::excelimport::kStoreListImported, "Kayıt edildi");
        PIN(products::excelimport::kCountsImported, "Stoklar Güncelendi");
        PIN(products::excelimport::kNotImported, "Hiçbir satır yazılmadı:");
        // Part of the import is already stored, and the text says the remaining rows will be
        // written without help within seconds. It must not be swapped with kNotImported, which
        // says that no row was written; a user told that would import the file again.
        PIN(products::excelimport::kUnfinished,
            "Aktarım yarıda kaldı; kalan satırlar birkaç saniye içinde kendiliğinden yazılacak: ");
        PIN(products::goodsin::kNotFound, "BÖYLE BİR KAYIT YOK");
        PIN(products::goodsin::kSaved, "GELEN MAL STOĞUNUZA EKLENMİŞTİR");
        // The product was deleted between scanning and saving. Nothing is written, so no stock is
        // booked to a product that is gone, and the user is asked to scan the barcode again.
        PIN(products::goodsin::kProductGone, "Ürün bu arada silinmiş: hiçbir kayıt yazılmadı. Barkodu yeniden okutun.");
        PIN(products::kWeightUnreadable, "Ağırlık okunamadı: etiket yazdırılmadı.");
        PIN(products::kNoWeight, "Ağırlık sıfırdan büyük olmalıdır (terazide ürün yok mu?): etiket yazdırılmadı.");
        PIN(products::kWeightTooLarge, "Ağırlık 60 kg'dan az olmalıdır: etiket yazdırılmadı.");
        // The check digit is worked out from the twelve digits in front of it, so twelve are typed
        // and the finished barcode has thirteen, the length that checkout::kWeighedLabelsOnly asks
        // for.
        PIN(products::kTwelveDigitsNeeded, "Barkod kontrol digiti için barkod 12 haneli olmalıdır");
        PIN(products::editor::kAdded, "Kayıt Yapıldı");
        PIN(products::editor::kEdited, "Kayıt Düzenlendi");
        PIN(products::editor::kDeleted, "Ürün silindi");
        PIN(products::groups::kRegroupUnfinished,
            "Grup değişikliği yarıda kaldı; kalan ürünler birkaç saniye içinde kendiliğinden değişecek: ");
        PIN(products::productlist::kNoQuickEditPermission, "FİYAT DEĞİŞTİRME  YETKİNİZ BULUNMAMAKTADIR");
        PIN(products::kCodeHeld, "Bu ürün kayıtlıdır Lütfen stok ekleyi kullanın");
        PIN(products::kQuickAddGroup, "Hızlı satış kaydı");
        PIN(products::kQuickAddNotSaved, "Ürün kaydedilemedi, satışa eklenmedi.");
        PIN(products::quickentry::kAdded, "Ürün Eklendi");
        PIN(products::quickentry::kEdited, "Ürün Düzenlendi");
        PIN(products::recipes::kNoGroupChosen, "Ürün grubu seçiniz");
        PIN(products::recipes::kRecipeSaved, "ÜRETİM REÇETESİ EKLENDİ");
        PIN(products::recipes::kRecipeEdited, "ÜRETİM REÇETESİ GÜNCELLENDİ");
        PIN(products::recipes::kRecipeGone, "Bu reçete artık kayıtlı değil: hiçbir değişiklik yazılmadı.");
        PIN(products::recipes::kCodeInUse, "Bu ürün listenizde mevcuttur.Ürün reçetesine başka bir rakam girin");
        PIN(products::recipes::kNoQuantity, "Kullanılan miktarı girin");
        PIN(products::recipes::kNoQuantityPicked, "Ürün kullanılan miktarı girin");
        PIN(products::recipes::kBadQuantity, "Lütfen miftarı doğru yazın ");
        PIN(products::recipes::kNotAProduct, "Ürün kayıtlı değil ");
        PIN(products::stockcount::kChooseGroup, "Grub seçmelisiniz");
        PIN(products::stockcount::kTypeBarcode, "Kırmızı alana barkod yada ürün adı giriniz");
        PIN(products::stockcount::kNoRows, "Kayıt yok");
        PIN(products::stockcount::kUnknownProduct, "Ürün kayıtlı değil ");
        PIN(products::stockcount::kEmptyList, "liste boş");
        // The only warning before counted figures replace the stock on record, and it says that
        // this cannot be taken back. The question therefore has to come before the first write,
        // not after it.
        PIN(products::stockcount::kOverwriteQuestion,
            "MEVCUT STOKLAR STOK SAYIMINA GÖRE GÜNCELENSİNMİ.BU İŞLEMİ BİR DAHA GERİ ALAMZSINIZ?  ");
        PIN(products::stockcount::kOverwritten, "STOK MİKTARLARINIZ SAYIMA GÖRE GÜNCELENDİ");
        // Three endings are kept apart for stock values: partly written and finishing by itself,
        // products that could not be read so nothing was worked out, and values worked out but not
        // saved. Only the first means that some products already have new values.
        PIN(products::stockreports::kValuesUnfinished,
            "Stok değerlerinin yazımı yarıda kaldı; kalanı birkaç saniye içinde kendiliğinden yazılacak: ");
        PIN(products::stockreports::kValuesNotRead, "Ürünler okunamadı; stok değerleri hesaplanamadı.");
        PIN(products::stockreports::kValuesNotStaged,
            "Stok değerleri hesaplandı ama kaydedilemedi; hiçbir ürünün değeri değişmedi.");
        PIN(products::kNoProductPermission, "ÜRÜN İŞLEMLERİ YETKİNİZ BULUNMAMAKTADIR");
        PIN(products::kNotSaved, "Kayıt yapılamadı:");
        PIN(reports::productsummary::kEmptyList, "liste boş");
        PIN(reports::productsummary::kWordTitle, "ZELTO yazılım");
        // The doubled backslash is C++ escaping; the text itself holds one, so the user reads
        // `c:\` followed by a space.
        PIN(reports::productsummary::kWordExported, "Adet bazında Rapor dosyası c:\\ sürücüsüne başarıyla aktarılmıştır.");
        PIN(reports::receipts::kExported, " genel Raporu MASAÜSTÜNE başarıyla aktarılmıştır.");
        PIN(reports::salelines::kNothingShown, "Ekranda kayıt yok");
        PIN(reports::salelines::kExported, " Satış Raporu MASAÜSTÜNE başarıyla aktarılmıştır.");
        PIN(reports::salelines::kPrintTitle, " Satış Raporu");
        PIN(reports::staffperformance::kNoData, "VERİ YOK");
        PIN(staff::payroll::kHired, "İşe giriş kaydı");
        PIN(staff::payroll::kPaid, "Maaş ödemesi");
        PIN(staff::payroll::kAdvance, "Avans ödemesi");
        // The payroll prefixes are beginnings of a longer text. This one and the next two end in a
        // space, so what follows can be joined on directly, while kOvertimePrefix ends in a full
        // stop and brings no gap of its own.
        PIN(staff::payroll::kDeductionPrefix, "Kesinti yapıldı.Açıklama ");
        PIN(staff::payroll::kBonusPrefix, "Pirim verildi.Açıklama ");
        PIN(staff::payroll::kAccrualPrefix, "Maaş eklendi.Dönem ");
        PIN(staff::payroll::kOvertimePrefix, "Ek mesai yaptı.");
        PIN(staff::card::kSaveFirst, "Personeli kayıt ettikten sonra kartı yazdırabilirsiniz.!");
        PIN(staff::card::kNameMissing, "Ad kısmı boş olamaz!");
        PIN(staff::payroll::kNoStaffChosen, "Listeden bir Personel  seçin");
        PIN(staff::payroll::kAmountMissing, "İşlem tutarını giriiniz.");
        PIN(staff::payroll::kAmountNotNumber, "İşlem tutarı bir sayı olmalı (örnek: 1.250,50).");
        // Zero is refused here, unlike the part payment at checkout, where 0 is a valid answer.
        // Text that is not a number at all gets kAmountNotNumber instead, so the user can tell a
        // typing slip from an amount that is not allowed.
        PIN(staff::payroll::kAmountNotPositive, "İşlem tutarı sıfırdan büyük olmalı.");
        PIN(staff::payroll::kHireNotEditable, "İşe girş düzenlenemez");
        PIN(staff::payroll::kUnknownKind, "Bu hareketin türü bilinmiyor; düzenlenemez.");
        PIN(staff::payroll::kMovementGone, "Hareket bulunamadı: başka bir kasada değişmiş olabilir.");
        PIN(staff::payroll::kSaved, "İşlem gerçekleşti.");
        PIN(staff::kNameMissing, "Personel  adı boş olamaz");
        PIN(staff::kSalaryMissing, "Personel maaşını giriniz");
        PIN(staff::kSalaryNotNumber, "Maaş bir sayı olmalı (örnek: 17.002,50).");
        PIN(staff::kAdded, "Personel  eklendi");
        PIN(staff::kEdited, "Personel  düzenlendi");
        PIN(staff::kDeleted, "Personel  silindi");
        PIN(staff::kCardGone, "Personel bulunamadı: başka bir kasada silinmiş olabilir.");
        // A member of staff who is still owed money cannot be deleted: either the balance is
        // brought to 0 first, or the person is set to PASİF and merely hidden. In this row the gap
        // between the joined literals is at the start of the second one.
        PIN(staff::kHasBalance,
            "Alacağı olan Personel  silemezsiniz.Personel  alacağını  0  yapın.Personeli görmek"
            " istemiyorsanız durumunu PASİF yapabilirsiniz.");
        PIN(staff::kNotSaved, "Personel kaydedilemedi, hiçbir değişiklik yazılmadı.");
        PIN(staff::kPhotoNotCopied, "Personel resmi kopyalanamadı");
        // The supplier title below has the same spelling, but products::goodsin::kNotFoundTitle is
        // in capitals. The comparison is case-sensitive, so the two forms are not interchangeable.
        PIN(accounts::kEntryTitle, "Dikkat");
        PIN(accounts::suppliers::kEntryTitle, "Dikkat");
        PIN(accounts::orders::kCancelled, "İPTAL");
        PIN(accounts::purchases::kReverseQuestion,
            "ALIŞI DÜZENLERKEN ALIŞ TAMAMEN SİLİNİR.DÜZENLEMENİZ İÇİN EKRANA ALINIR ALIŞ DÜZENLENSİNMİ ?  ");
        PIN(checkout::kCourierRole, "Paketci");
        PIN(checkout::kWaiterRole, "Garson");
        PIN(checkout::kTableSaleKind, "MASA");
        PIN(checkout::saleedit::kEditedKind, "DÜZENLEME");
        PIN(devices::ui::designexports::kOfficeQuestion, "BİLGİSAYARINIZDA MİCROSOFT OFİS PROGRAMI VARMI  ?  ");
        PIN(orders::calls::kCancelled, "İPTAL");
        PIN(grantall::kDone, " YAPILDI");
        PIN(pricing::kRaise, "Ekle");
        PIN(pricing::kLower, "Çıkar");
        // The worst outcome of a price change: the write failed and so did undoing it. Here %1
        // stands for the number of products still at their new price. The text says an open till
        // will restore the old prices within seconds, so the user need not correct them by hand.
        PIN(pricing::kPartlyWritten,
            "Fiyatlar değiştirilemedi ve yazılanlar geri alınamadı: %1 ürünün yeni fiyatı şimdilik duruyor. "
            "Açık bir kasa birkaç saniye içinde bunları eski fiyatlarına döndürecek.");
        // Here %1 is the number of a price operation, not a count of products. The operation is
        // still being written at another till, so its product list is incomplete; using it now
        // would miss the products not yet stored.
        PIN(pricing::history::kStillBeingWritten,
            "%1 numaralı fiyat işlemi başka bir kasada hâlâ yazılıyor; ürünlerinin hepsi henüz kayıtlı değil. "
            "İşlem bitince yeniden deneyin.");
        PIN(products::goodsin::kNotFoundTitle, "DİKKAT");
        PIN(products::stockcount::kAllGroups, "TÜMÜ");
        PIN(products::stockreports::kAllGroups, "TÜMÜ");
        // The leading space separates the unit from a figure put in front of it: 12 joined with
        // this text reads "12 ADET". Without it the figure and the word would run together.
        PIN(reports::charts::kUnitPieces, " ADET");
        PIN(userchange::kCannotChangeUser, "Süren iş bitmeden kullanıcı değiştirilemez:");
    }

    // Runs once for each row, on that row's two strings alone. A mismatch ends only the current
    // call, so one run lists every text that differs rather than stopping at the first.
    void everyMessageHasItsWords()
    {
        // The value is looked up by the variable's name and type, so both must match a column
        // added in the data slot. A misspelt name still compiles and is only found when the test
        // runs.
        QFETCH(QString, shown);
        QFETCH(QString, words);
        // The strings must be equal character for character: case, double spaces, end spaces and
        // the Turkish ı and i all count. The program's text goes first as the actual value and the
        // typed words second as the expected one, which is how a failure labels them.
        QCOMPARE(shown, words);
    }
};

// Supplies main() with a QCoreApplication and no window system, which is enough for comparing
// strings and lets the test run on a machine without a display. The moc output is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_messagewords)
#include "tst_messagewords.moc"
