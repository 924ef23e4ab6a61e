-- The payment-terminal outbox Paycell.mdb: one fis row per sale and one
-- fisdetayi row per sale line, joined by order_code. The terminal's bridge
-- program reads the rows whose gonderildimi is "0" and sends them.
CREATE TABLE fis (
    order_code TEXT,
    special_code TEXT,
    group_code TEXT,
    note TEXT,
    code TEXT,
    Name TEXT,
    phone TEXT,
    email TEXT,
    Address TEXT,
    city TEXT,
    district TEXT,
    identity TEXT,
    tax_office TEXT,
    order_date @DATETIME@,
    discount_amount TEXT,
    payment_type TEXT,
    payment_method TEXT,
    installment TEXT,
    serial_no TEXT,
    yazilimid TEXT,
    gonderildimi TEXT
);

CREATE UNIQUE INDEX fis_order_code ON fis (order_code);

CREATE TABLE fisdetayi (
    order_code TEXT,
    urun_id TEXT,
    sku TEXT,
    Title TEXT,
    vat_include INTEGER,
    price DOUBLE PRECISION,
    quantity DOUBLE PRECISION,
    tax_rate DOUBLE PRECISION,
    unit TEXT,
    product_type TEXT,
    discount_type TEXT,
    Description TEXT,
    category_code TEXT,
    category_name TEXT,
    exemption_code TEXT,
    discount_value TEXT,
    yazilimid TEXT
);

CREATE INDEX fisdetayi_order_code ON fisdetayi (order_code);
