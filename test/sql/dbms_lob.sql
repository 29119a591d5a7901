-- DBMS_LOB on text (CLOB, counted in characters) and bytea (BLOB, counted in bytes): Oracle's
-- NULL results for the functions, its errors for the procedures, and CALL assigning back.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all

-- Functions: NULL for a NULL argument and for out-of-range amounts and offsets; a substr
-- that reaches past the end is Oracle's empty (NULL) value.
SELECT amount, "offset", quote_nullable(dbms_lob.substr('aé€𝄞xñ'::text, amount, "offset")) AS clob,
       dbms_lob.substr('\x0102030405'::bytea, amount, "offset") AS blob
FROM (VALUES (2, 1::int8), (2, 3), (10, 5), (1, 6), (1, 7), (0, 1), (-1, 1), (32767, 1),
             (32768, 1), (3, 0), (3, -1), (3, 9223372036854775807)) v(amount, "offset");
SELECT dbms_lob.substr('abc'::text) AS defaults, dbms_lob.substr(NULL::text, 1, 1) AS null_lob,
       dbms_lob.substr('abc'::text, NULL, 1) AS null_amount, dbms_lob.getlength('aé€𝄞'::text) AS clob_len,
       dbms_lob.getlength('\x00ff'::bytea) AS blob_len, dbms_lob.getlength(''::text) AS empty,
       dbms_lob.getlength(NULL::bytea) AS null_len;
SELECT pattern, "offset", nth, dbms_lob.instr('ñaña€ña'::text, pattern, "offset", nth) AS pos
FROM (VALUES ('ña', 1::int8, 1::int8), ('ña', 1, 3), ('ña', 2, 1), ('ña', 1, 4), ('€', 1, 1),
             ('ña', 8, 1), ('ña', 0, 1), ('ña', 1, 0), ('', 1, 1), (NULL, 1, 1),
             ('a', 1, 9223372036854775807), ('a', 9223372036854775807, 1)) v(pattern, "offset", nth);
SELECT dbms_lob.instr('\x0102010201'::bytea, '\x0201', 1, 2) AS blob_nth,
       dbms_lob.instr('\x0102'::bytea, '\x03') AS blob_none, dbms_lob.instr('aaa'::text, 'aa', 1, 2) AS overlapping;
SELECT a, b, amount, o1, o2, dbms_lob.compare(a, b, amount, o1, o2) AS cmp
FROM (VALUES ('abc', 'abc', 100::int8, 1::int8, 1::int8), ('abc', 'abd', 100, 1, 1),
             ('abd', 'abc', 100, 1, 1), ('abc', 'abcd', 100, 1, 1), ('abc', 'abcd', 3, 1, 1),
             ('xbc', 'abc', 2, 2, 2), ('ñé', 'éx', 1, 2, 1), ('ab', 'ab', 5, 9, 9),
             ('abc', 'abc', 0, 1, 1), ('abc', 'abc', 1, 0, 1), ('abc', NULL, 1, 1, 1)) v(a, b, amount, o1, o2);
SELECT dbms_lob.compare('\x0102'::bytea, '\x0103'::bytea) AS blob_less, dbms_lob.compare('abc'::text, 'abc') AS defaults;

-- A toasted, compressed value is read in slices and searched as a whole.
CREATE TABLE lob_doc (doc text, bin bytea);
INSERT INTO lob_doc SELECT repeat('ñandú ', 100000) || 'end', decode(repeat('00ff', 100000) || '01', 'hex');
SELECT dbms_lob.getlength(doc) AS chars, dbms_lob.substr(doc, 4, 599999) AS tail,
       dbms_lob.instr(doc, 'end') AS found, dbms_lob.instr(doc, 'ú', 1, 100000) AS nth,
       dbms_lob.getlength(bin) AS bytes, dbms_lob.substr(bin, 2, 199999) AS blob_tail
FROM lob_doc;

-- The procedures, through PL/pgSQL functions whose parameter CALL assigns.
CREATE FUNCTION lob_write(l text, amount int4, "offset" int8, buffer text) RETURNS text
LANGUAGE plpgsql AS $$ BEGIN CALL dbms_lob.write(l, amount, "offset", buffer); RETURN l; END $$;
CREATE FUNCTION lob_erase(l text, amount int8, "offset" int8) RETURNS text
LANGUAGE plpgsql AS $$ BEGIN CALL dbms_lob.erase(l, amount, "offset"); RETURN format('[%s] %s', l, amount); END $$;
CREATE FUNCTION lob_copy(d text, s text, amount int8, dest_offset int8, src_offset int8) RETURNS text
LANGUAGE plpgsql AS $$ BEGIN CALL dbms_lob.copy(d, s, amount, dest_offset, src_offset); RETURN d; END $$;
CREATE FUNCTION lob_trim(l text, newlen int8) RETURNS text
LANGUAGE plpgsql AS $$ BEGIN CALL dbms_lob.trim(l, newlen); RETURN l; END $$;

-- write overwrites from offset, pads a gap past the end with spaces and grows the value.
SELECT amount, "offset", buffer, '[' || lob_write('añb€c', amount, "offset", buffer) || ']' AS result
FROM (VALUES (2, 2::int8, 'XY'), (1, 1, 'Zzz'), (3, 4, 'éèê'), (2, 6, '12'), (2, 8, '12'), (1, 1, '𝄞'))
     v(amount, "offset", buffer);
SELECT amount, "offset", lob_erase('añb€c', amount, "offset") AS erased
FROM (VALUES (2::int8, 2::int8), (10, 4), (1, 5), (3, 6), (3, 100)) v(amount, "offset");
SELECT amount, dest_offset, src_offset, '[' || lob_copy('añb€c', 'XÿZ', amount, dest_offset, src_offset) || ']' AS result
FROM (VALUES (2::int8, 1::int8, 1::int8), (9, 4, 2), (1, 8, 3), (5, 2, 4)) v(amount, dest_offset, src_offset);
SELECT newlen, '[' || lob_trim('añb€c', newlen) || ']' AS result FROM unnest(ARRAY[0, 2, 5]::int8[]) newlen;

-- In a PL/pgSQL block CALL updates the variables, as Oracle's IN OUT parameters.
DO $$
DECLARE
    doc text;
    bin bytea := '\x01';
    n int8 := 5;
BEGIN
    CALL dbms_lob.createtemporary(doc, true, dbms_lob.session());
    CALL dbms_lob.append(doc, 'Grüße');
    CALL dbms_lob.writeappend(doc, 2, ', Welt');
    RAISE NOTICE 'clob: [%] (% characters)', doc, dbms_lob.getlength(doc);
    CALL dbms_lob.write(bin, 1, 4, '\xff');
    CALL dbms_lob.append(bin, '\x0203');
    CALL dbms_lob.erase(bin, n, 4);
    RAISE NOTICE 'blob: % (erased %)', bin, n;
    CALL dbms_lob.copy(bin, '\xaabb', 2, 8);
    CALL dbms_lob.trim(bin, 9);
    RAISE NOTICE 'blob: %', bin;
    CALL dbms_lob.freetemporary(doc);
    CALL dbms_lob.createtemporary(bin, false, dbms_lob.call());
    RAISE NOTICE 'freed: %, new blob: %', doc IS NULL, bin;
END $$;
-- A value the procedures built is the variable's own: it reads, stores, returns and copies as
-- any text, another variable holding it is independent, and a failed CALL changes nothing.
CREATE TABLE lob_store (id int, doc text, bin bytea);
CREATE FUNCTION lob_built(n int) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
    doc text := '';
BEGIN
    FOR i IN 1..n LOOP
        CALL dbms_lob.append(doc, i || 'é,');
    END LOOP;
    RETURN doc;
END $$;
DO $$
DECLARE
    doc text := 'ab';
    other text;
    bin bytea := '\x01';
BEGIN
    CALL dbms_lob.append(doc, 'ç');
    CALL dbms_lob.append(doc, doc);
    other := doc;
    CALL dbms_lob.writeappend(doc, 1, 'z');
    RAISE NOTICE 'doc [%], other [%], length %, substr %, instr %, compare %, upper %, concat %',
        doc, other, dbms_lob.getlength(doc), dbms_lob.substr(doc, 2, 3), dbms_lob.instr(doc, 'ç', 1, 2),
        dbms_lob.compare(doc, other), upper(doc), doc || '!';
    BEGIN
        CALL dbms_lob.write(doc, 5, 1, 'xy');
    EXCEPTION WHEN invalid_parameter_value THEN
        RAISE NOTICE 'after a failed write: [%]', doc;
    END;
    CALL dbms_lob.append(bin, '\x02');
    CALL dbms_lob.copy(bin, bin, 2, 3);
    INSERT INTO lob_store VALUES (1, doc, bin), (2, lob_built(3), dbms_lob.substr(bin, 2, 3));
END $$;
SELECT id, doc, bin, pg_column_size(doc) AS stored FROM lob_store ORDER BY id;
SELECT length(lob_built(2000)) AS built, md5(lob_built(2000)) = md5(string_agg(i || 'é,', '' ORDER BY i)) AS same
FROM generate_series(1, 2000) i;
-- Across COMMIT and ROLLBACK in a procedure the variable keeps its value.
CREATE PROCEDURE lob_build(INOUT doc text) LANGUAGE plpgsql AS $$
BEGIN
    FOR i IN 1..30 LOOP
        CALL dbms_lob.append(doc, repeat('y', 5000));
        IF i % 7 = 0 THEN COMMIT; END IF;
        IF i % 11 = 0 THEN ROLLBACK; END IF;
    END LOOP;
END $$;
CALL lob_build(NULL);
DO $$
DECLARE
    doc text := 'x';
BEGIN
    CALL lob_build(doc);
    RAISE NOTICE 'built % characters', dbms_lob.getlength(doc);
END $$;
-- A CALL run by a cursor or EXECUTE hands back a record that outlives the cursor, and whose
-- field may be assigned twice: each variable still gets a value of its own.
CREATE FUNCTION lob_through_records() RETURNS text LANGUAGE plpgsql AS $$
DECLARE
    r record;
    e record;
    c refcursor;
    a text;
    b text;
BEGIN
    FOR r IN EXECUTE 'CALL dbms_lob.append($1, $2)' USING repeat('a', 3000), 'x' LOOP
    END LOOP;
    OPEN c FOR EXECUTE 'CALL dbms_lob.trim($1, $2)' USING '\x0102'::bytea, 1;
    FETCH c INTO e;
    CLOSE c;
    PERFORM repeat('z', 100000);
    EXECUTE 'CALL dbms_lob.append($1, $2)' INTO a USING 'p'::text, 'q';
    b := r.dest_lob;
    a := r.dest_lob;
    b := 'gone';
    RETURN format('%s %s %s %s %s', length(r.dest_lob), right(r.dest_lob, 2), e.lob_loc,
                  length(a), b);
END $$;
SELECT lob_through_records();
SELECT dbms_lob.lobmaxsize() AS lobmaxsize, dbms_lob.call() AS call, dbms_lob.session() AS session;

-- The procedures raise: 22004 for a NULL argument (Oracle's VALUE_ERROR), 22023 for values
-- out of range (INVALID_ARGVAL), 54000 past the 1 GB value limit.
SELECT stmt, e.state, e.message, e.detail
FROM (VALUES ($$CALL dbms_lob.append(NULL::text, 'a')$$),
             ($$CALL dbms_lob.append('a'::text, NULL)$$),
             ($$CALL dbms_lob.writeappend('a'::text, NULL, 'b')$$),
             ($$CALL dbms_lob.writeappend('a'::text, 0, 'b')$$),
             ($$CALL dbms_lob.writeappend('a'::text, 3, 'bé')$$),
             ($$CALL dbms_lob.write('a'::bytea, 32768, 1, 'b')$$),
             ($$CALL dbms_lob.write('a'::text, 1, 0, 'b')$$),
             ($$CALL dbms_lob.write('a'::text, 1, NULL, 'b')$$),
             ($$CALL dbms_lob.erase('a'::text, 0, 1)$$),
             ($$CALL dbms_lob.erase('a'::text, NULL, 1)$$),
             ($$CALL dbms_lob.erase('a'::text, 1, 0)$$),
             ($$CALL dbms_lob.trim('abc'::text, 4)$$),
             ($$CALL dbms_lob.trim('abc'::text, -1)$$),
             ($$CALL dbms_lob.copy('a'::text, 'b', 0)$$),
             ($$CALL dbms_lob.copy('a'::text, 'b', 1, 0)$$),
             ($$CALL dbms_lob.copy('a'::text, 'b', 1, 1, NULL)$$),
             ($$CALL dbms_lob.createtemporary(NULL::text, true, 11)$$),
             ($$CALL dbms_lob.write('a'::text, 1, 2000000000, 'b')$$),
             ($$CALL dbms_lob.write('\x00'::bytea, 1, 9223372036854775807, '\x01')$$))
     v(stmt), zk_error(stmt) e;
