-- Product master: one row per product sold, counted or bought, identified by its code barkod.
CREATE TABLE urunler (
    no @ID@,
    barkod TEXT,
    urun TEXT,
    grub TEXT,
    gelis DOUBLE PRECISION,
    satis DOUBLE PRECISION,
    satis2 DOUBLE PRECISION,
    satis3 DOUBLE PRECISION,
    satis4 DOUBLE PRECISION,
    stok DOUBLE PRECISION,
    STOK2 DOUBLE PRECISION,
    a TEXT,
    kdv DOUBLE PRECISION,
    birim DOUBLE PRECISION,
    kayittarih @DATE@,
    sontarih @DATE@,
    resimyolu TEXT,
    kritikstok DOUBLE PRECISION,
    kalankar DOUBLE PRECISION,
    aciklama TEXT,
    cesit TEXT,
    hazirlanisi TEXT,
    numara TEXT,
    ulke TEXT,
    tedarikci TEXT,
    tedarikcino TEXT,
    gelistoplami DOUBLE PRECISION,
    satistoplami DOUBLE PRECISION,
    -- Write stamps (db/schema/32-stamps.sql): of the row, and of each price.
    damga BIGINT,
    gelisdamga BIGINT,
    satisdamga BIGINT,
    satis2damga BIGINT,
    satis3damga BIGINT,
    satis4damga BIGINT
);

-- Not unique: some writers may add a code twice and readers take the first row
-- (the lowest no), which this index finds without the planner's statistics.
CREATE INDEX urunler_barkod ON urunler (barkod, no);

CREATE INDEX urunler_grub ON urunler (grub);

-- Product groups with the VAT rate proposed for their products.
CREATE TABLE grub (
    no @ID@,
    SrNo INTEGER,
    grubu TEXT,
    kdv DOUBLE PRECISION
);

-- Recipe lines: the ingredients used for one unit of a recipe product.
CREATE TABLE uretimrecetesi (
    no @ID@,
    uretimkodu TEXT,
    uretimadi TEXT,
    barkod TEXT,
    urun TEXT,
    miktar DOUBLE PRECISION,
    gelis DOUBLE PRECISION
);

CREATE INDEX uretimrecetesi_uretimkodu ON uretimrecetesi (uretimkodu);

-- Append-only log of goods received one product at a time, with old and new prices and stock.
CREATE TABLE stokgirilen (
    no @ID@,
    tarih @DATE@,
    alisfiyateski DOUBLE PRECISION,
    alisfiyatyeni DOUBLE PRECISION,
    satisfiyateski DOUBLE PRECISION,
    satisfiyatyeni DOUBLE PRECISION,
    adeteski DOUBLE PRECISION,
    adetyeni DOUBLE PRECISION,
    gelenadet TEXT,
    barkod TEXT,
    urun TEXT
);

-- Stock movements: kept only so that the bulk product delete can empty it.
CREATE TABLE stokhareketleri (
    no @ID@
);
