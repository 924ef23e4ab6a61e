-- Customer master with contact and tax details, credit limit, price list, points and the balance cache.
CREATE TABLE musteriler (
    no @ID@,
    ad TEXT,
    soyad TEXT,
    telefon TEXT,
    adres TEXT,
    adres2 TEXT,
    adres3 TEXT,
    tarih @DATE@,
    "limit" DOUBLE PRECISION,
    ilkborcu DOUBLE PRECISION,
    toplamborcu DOUBLE PRECISION,
    tumaldiklari DOUBLE PRECISION,
    tumodemeleri DOUBLE PRECISION,
    kartno TEXT,
    fiyatgrubu TEXT,
    vergidairesi TEXT,
    vergino TEXT,
    stopaj TEXT,
    kar DOUBLE PRECISION
);

-- Incoming calls are matched to customers by telephone number.
CREATE INDEX musteriler_telefon ON musteriler (telefon);

-- Customer ledger: debit urunaldi, credit odemesi, linked to musteriler.no by musterikod.
CREATE TABLE musteriislemler (
    no @ID@,
    tarih @DATETIME@,
    musterikod TEXT,
    musteriadi TEXT,
    islem TEXT,
    urunaldi DOUBLE PRECISION,
    odemesi DOUBLE PRECISION,
    fisno TEXT,
    ilkborcu DOUBLE PRECISION,
    sonborcu DOUBLE PRECISION,
    sonbakiye DOUBLE PRECISION,
    saat TEXT,
    adet DOUBLE PRECISION,
    fiyat DOUBLE PRECISION,
    satisiyapan TEXT
);

CREATE INDEX musteriislemler_musterikod ON musteriislemler (musterikod, tarih);

CREATE INDEX musteriislemler_tarih ON musteriislemler (tarih);

-- Supplier master with contact details and the balance cache.
CREATE TABLE toptanci (
    no @ID@,
    firma TEXT,
    yetkili TEXT,
    tel1 TEXT,
    fax TEXT,
    adres TEXT,
    mail TEXT,
    site TEXT,
    borcun DOUBLE PRECISION,
    aldiklarin DOUBLE PRECISION,
    ödemelerin DOUBLE PRECISION
);

-- Supplier ledger: debit aldiklarin, credit odemelerin, linked to toptanci.no by firmano.
CREATE TABLE toptanciislemleri (
    no @ID@,
    tarih @DATETIME@,
    firmano TEXT,
    firmadi TEXT,
    islem TEXT,
    aldiklarin DOUBLE PRECISION,
    odemelerin DOUBLE PRECISION,
    borcun DOUBLE PRECISION,
    faturano TEXT,
    fisno TEXT
);

CREATE INDEX toptanciislemleri_firmano ON toptanciislemleri (firmano, tarih);

CREATE INDEX toptanciislemleri_tarih ON toptanciislemleri (tarih);

-- Purchase lines: an invoice is the set of lines sharing one faturano.
CREATE TABLE alislar (
    no @ID@,
    tarih @DATE@,
    barkod TEXT,
    urun TEXT,
    adet DOUBLE PRECISION,
    fiyat DOUBLE PRECISION,
    toplam DOUBLE PRECISION,
    alisfiyati DOUBLE PRECISION,
    gelenstok DOUBLE PRECISION,
    grub TEXT,
    toptanciadi TEXT,
    toptancikodu TEXT,
    faturano TEXT
);

CREATE INDEX alislar_faturano ON alislar (faturano);

CREATE INDEX alislar_tarih ON alislar (tarih);

-- Supplier order headers: orders never move stock or money.
CREATE TABLE siparisgenel (
    no @ID@,
    siparistarihi @DATE@,
    musteriadi TEXT,
    musterino TEXT,
    durumu TEXT,
    sondegisiklik @DATE@,
    siparisnotu TEXT,
    toplammiktar DOUBLE PRECISION,
    toplamkoli DOUBLE PRECISION
);

CREATE INDEX siparisgenel_siparistarihi ON siparisgenel (siparistarihi);

-- Supplier order lines, linked to siparisgenel.no by siparisgenelno.
CREATE TABLE siparisayrinti (
    no @ID@,
    siparisgenelno INTEGER,
    musterino TEXT,
    musteriadi TEXT,
    barkod TEXT,
    urunadi TEXT,
    miktar DOUBLE PRECISION,
    alisfiyati DOUBLE PRECISION,
    satisfiyati DOUBLE PRECISION,
    mevcutstok DOUBLE PRECISION,
    kritikmiktari DOUBLE PRECISION,
    urunnotu TEXT,
    tarih @DATE@,
    durumu TEXT
);

CREATE INDEX siparisayrinti_siparisgenelno ON siparisayrinti (siparisgenelno);
