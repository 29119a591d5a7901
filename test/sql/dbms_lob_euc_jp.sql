-- DBMS_LOB in a multibyte encoding other than UTF8 (EUC_JP: characters of one, two and three
-- bytes), where a byte sequence can match across two characters.
\set regression_db :DBNAME
\set ECHO none
SET client_min_messages = warning;
DROP DATABASE IF EXISTS zarvik_dbms_lob_euc_jp;
RESET client_min_messages;
\set ECHO all
CREATE DATABASE zarvik_dbms_lob_euc_jp ENCODING 'EUC_JP' LC_COLLATE 'C' LC_CTYPE 'C'
    TEMPLATE template0;
\c zarvik_dbms_lob_euc_jp
SET client_encoding = 'UTF8';
CREATE EXTENSION zarvik;
SELECT getdatabaseencoding(), octet_length('aあ丂') AS bytes, dbms_lob.getlength('aあ丂'::text) AS chars;

SELECT amount, "offset", quote_nullable(dbms_lob.substr('aあ漢丂xカ'::text, amount, "offset")) AS substr
FROM (VALUES (2, 1::int8), (2, 2), (3, 4), (1, 6), (1, 7)) v(amount, "offset");
-- 'あい' (a4a2 a4a4) holds the bytes of '△' (a2a4) across its two characters: no match.
SELECT dbms_lob.instr('あい'::text, '△') AS across, dbms_lob.instr('あい△'::text, '△') AS real_one,
       dbms_lob.instr('カaカa丂カa'::text, 'カa', 2, 2) AS nth;

CREATE FUNCTION lob_steps() RETURNS text LANGUAGE plpgsql AS $$
DECLARE
    doc text := 'aあ丂';
    n int8 := 2;
BEGIN
    CALL dbms_lob.append(doc, 'カ');
    CALL dbms_lob.write(doc, 1, 2, '漢字');
    CALL dbms_lob.write(doc, 1, 7, 'x');
    CALL dbms_lob.erase(doc, n, 3);
    CALL dbms_lob.trim(doc, 6);
    RETURN format('[%s] %s erased, %s characters', doc, n, dbms_lob.getlength(doc));
END $$;
SELECT lob_steps();

\c :regression_db
DROP DATABASE zarvik_dbms_lob_euc_jp;
