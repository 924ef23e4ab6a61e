-- The free-text note of the note screen: one row, read and written in place.
CREATE TABLE notlar (
    notlar TEXT
);

INSERT INTO notlar (notlar) VALUES ('');
