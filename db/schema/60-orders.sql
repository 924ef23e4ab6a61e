-- Held sales: one header per parked sale, stored under the staff name that held it.
CREATE TABLE bekleyengenel (
    id @ID@,
    tarih @DATETIME@,
    musteriid TEXT,
    musteriadi TEXT,
    musteriiskontosu TEXT,
    aratoplam DOUBLE PRECISION,
    indirim DOUBLE PRECISION,
    toplam DOUBLE PRECISION
);

CREATE INDEX ix_bekleyengenel_tarih ON bekleyengenel (tarih);

CREATE INDEX ix_bekleyengenel_musteriadi ON bekleyengenel (musteriadi);

-- Lines of a held sale; fisno holds the header's id as text.
CREATE TABLE bekleyensatis (
    fisno TEXT,
    stokid TEXT,
    barkod TEXT,
    urun TEXT,
    adet DOUBLE PRECISION,
    normalfiyati DOUBLE PRECISION,
    alisfiyati DOUBLE PRECISION,
    inidrim DOUBLE PRECISION,
    satisfiyati DOUBLE PRECISION,
    toplam DOUBLE PRECISION
);

CREATE INDEX ix_bekleyensatis_fisno ON bekleyensatis (fisno);

-- Open table orders, one row per line with its kitchen state; masa is the table number.
CREATE TABLE masalar (
    masa TEXT,
    masa2 TEXT,
    tarih @DATETIME@,
    barkod TEXT,
    urun TEXT,
    miktar DOUBLE PRECISION,
    fiyat DOUBLE PRECISION,
    toplam DOUBLE PRECISION,
    gelis DOUBLE PRECISION,
    urunno INTEGER,
    kdv TEXT,
    grub TEXT,
    kisi TEXT,
    durum TEXT,
    hazirlanis TEXT,
    "Not" TEXT,
    hesapfisi INTEGER,
    garsonpirimi TEXT,
    gercektutar DOUBLE PRECISION,
    saat TEXT,
    garson TEXT,
    garsonno TEXT,
    notu TEXT,
    fisno INTEGER,
    musterino TEXT,
    musteri TEXT,
    telefon TEXT,
    bakiye TEXT
);

CREATE INDEX ix_masalar_masa ON masalar (masa);

-- Waiting delivery orders, one row per line; masa holds the id of the call in telefon.
CREATE TABLE paket (
    tarih @DATETIME@,
    masa2 TEXT,
    masa TEXT,
    barkod TEXT,
    urun TEXT,
    miktar DOUBLE PRECISION,
    fiyat DOUBLE PRECISION,
    toplam DOUBLE PRECISION,
    gelis DOUBLE PRECISION,
    urunno INTEGER,
    kdv TEXT,
    grub TEXT,
    kisi TEXT,
    durum TEXT,
    hazirlanis TEXT,
    "Not" TEXT,
    hesapfisi INTEGER,
    garsonpirimi TEXT,
    gercektutar DOUBLE PRECISION,
    saat TEXT,
    garson TEXT,
    garsonno TEXT,
    notu TEXT,
    fisno TEXT,
    musterino TEXT,
    musteri TEXT,
    telefon TEXT,
    bakiye DOUBLE PRECISION,
    adres TEXT
);

CREATE INDEX ix_paket_masa ON paket (masa);

-- Waiting takeaway orders, same layout as paket.
CREATE TABLE gelal (
    tarih @DATETIME@,
    masa2 TEXT,
    masa TEXT,
    barkod TEXT,
    urun TEXT,
    miktar DOUBLE PRECISION,
    fiyat DOUBLE PRECISION,
    toplam DOUBLE PRECISION,
    gelis DOUBLE PRECISION,
    urunno INTEGER,
    kdv TEXT,
    grub TEXT,
    kisi TEXT,
    durum TEXT,
    hazirlanis TEXT,
    "Not" TEXT,
    hesapfisi INTEGER,
    garsonpirimi TEXT,
    gercektutar DOUBLE PRECISION,
    saat TEXT,
    garson TEXT,
    garsonno TEXT,
    notu TEXT,
    fisno TEXT,
    musterino TEXT,
    musteri TEXT,
    telefon TEXT,
    bakiye DOUBLE PRECISION,
    adres TEXT
);

CREATE INDEX ix_gelal_masa ON gelal (masa);

-- Call log; id is also the key of the delivery or takeaway order prepared from the call.
CREATE TABLE telefon (
    id @ID@,
    tarih @DATE@,
    saat TEXT,
    mus_tel TEXT,
    mus_no TEXT,
    mus_adi TEXT,
    adres TEXT,
    adres2 TEXT,
    bakiye DOUBLE PRECISION,
    motorcu TEXT,
    durumu TEXT,
    siparisturu TEXT
);

CREATE INDEX ix_telefon_tarih ON telefon (tarih);

-- Quick-sale key slots, keyed by page letter plus key number (e.g. c7); shipped filled, only updated.
CREATE TABLE hizlisatis (
    hizlisatisno TEXT NOT NULL PRIMARY KEY,
    hizlibarkod TEXT,
    hizliurunadi TEXT,
    resimyolu TEXT,
    gorunen INTEGER
);

-- Quick-sale page captions, keyed by page letter; shipped filled, only updated.
CREATE TABLE hizlikategori (
    hizlisatisno TEXT NOT NULL PRIMARY KEY,
    hizlibaslik TEXT
);
