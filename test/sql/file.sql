-- UTL_FILE handles: open, read, write, flush, close, the handle table and encodings.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set testdir `printf %s "$ZARVIK_TEST_DIR"`
\set ECHO all

-- The test directory is permitted; its path never appears in the output.
CREATE TABLE file_dir AS SELECT :'testdir'::text AS dir;
INSERT INTO utl_file.utl_file_dir SELECT dir FROM file_dir;

-- The bytes of a file: psql shows CR as \r and LF as a line break, backslashes are doubled
-- and bytes above 127 appear in octal.
CREATE FUNCTION file_bytes(name text) RETURNS text LANGUAGE sql AS $$
    SELECT encode(pg_read_binary_file((SELECT dir FROM file_dir) || '/' || name), 'escape')
$$;
-- Writes a file in one put, optionally in another encoding.
CREATE FUNCTION file_write(name text, content text, enc name DEFAULT NULL) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    f utl_file.file_type;
BEGIN
    f := utl_file.fopen((SELECT dir FROM file_dir), name, 'w', 32767, enc);
    PERFORM utl_file.put(f, content);
    f := utl_file.fclose(f);
END $$;
-- Every line get_nextline returns, up to the end of the file, with the handle's limit.
CREATE FUNCTION file_lines(name text, linesize int4 DEFAULT 1024, enc name DEFAULT NULL)
RETURNS TABLE (n int, line text) LANGUAGE plpgsql AS $$
DECLARE
    f utl_file.file_type := utl_file.fopen((SELECT dir FROM file_dir), name, 'r', linesize, enc);
BEGIN
    n := 0;
    LOOP
        line := utl_file.get_nextline(f);
        EXIT WHEN line IS NULL;
        n := n + 1;
        RETURN NEXT;
    END LOOP;
    f := utl_file.fclose(f);
END $$;

-- Handles are numbered from 1 (the write took 1); 50 may be open at once.  The 51st open is
-- refused before the file is touched: a "w" open leaves the existing content alone.
SELECT file_write('keep.txt', E'precious\n');
SELECT array_agg(utl_file.fopen(dir, 'keep.txt', 'r')) FROM file_dir, generate_series(1, 50);
SELECT * FROM zk_error($$SELECT utl_file.fopen(dir, 'keep.txt', 'w') FROM file_dir$$);
SELECT file_bytes('keep.txt');
-- A freed entry gets a new number.
SELECT utl_file.fclose(7), utl_file.is_open(7), utl_file.is_open(8);
SELECT utl_file.fopen(dir, 'keep.txt', 'r') FROM file_dir;
SELECT utl_file.fclose_all();
SELECT utl_file.is_open(1), utl_file.is_open(51), utl_file.is_open(0), utl_file.is_open(NULL);

-- Line ends: LF, CR LF and a lone CR; an empty line is an empty string; a last line without
-- a terminator is returned, then the end of the file.
SELECT file_write('ends.txt', E'ab\r\ncd\rx\n\n\r\r\nlast');
SELECT * FROM file_lines('ends.txt');
-- get_line raises at the end, get_nextline returns NULL.
CREATE TABLE file_handle AS
    SELECT utl_file.fopen(dir, 'ends.txt', 'r') AS f FROM file_dir;
SELECT utl_file.get_line(f), utl_file.get_line(f), utl_file.get_line(f) FROM file_handle;
SELECT utl_file.get_line(f), utl_file.get_line(f), utl_file.get_line(f), utl_file.get_line(f)
FROM file_handle;
SELECT * FROM zk_error('SELECT utl_file.get_line(f) FROM file_handle');
SELECT utl_file.get_nextline(f) IS NULL AS at_end FROM file_handle;
SELECT utl_file.fclose(f) FROM file_handle;
DROP TABLE file_handle;

-- Byte limits: a longer line comes back in pieces; a line of exactly the limit leaves its
-- terminator for the next read, which gives an empty string.
SELECT file_write('long.txt', E'abcdef\nabc\nz');
SELECT * FROM file_lines('long.txt', 3);
-- get_line's len lowers the handle's limit but never raises it.
CREATE TABLE file_handle AS
    SELECT utl_file.fopen(dir, 'long.txt', 'r', 4) AS f FROM file_dir;
SELECT utl_file.get_line(f, 2), utl_file.get_line(f, 10), utl_file.get_line(f, NULL)
FROM file_handle;
SELECT len, e.*
FROM (VALUES (0), (-1), (32768)) AS t(len),
     zk_error(format('SELECT utl_file.get_line(f, %s) FROM file_handle', len)) AS e;
SELECT utl_file.fclose(f) FROM file_handle;
DROP TABLE file_handle;

-- Encodings.  A LATIN1 file read in this UTF8 database, and written from it: limits count the
-- converted bytes ('café' is 4 bytes in LATIN1, 5 in UTF8).
SELECT file_write('latin1.txt', E'caf\u00e9\r\nna\u00efve', 'LATIN1');
SELECT file_bytes('latin1.txt');
SELECT * FROM file_lines('latin1.txt', 4, 'latin1');
CREATE TABLE file_handle AS
    SELECT utl_file.fopen(dir, 'latin1.txt', 'a', 4, 'LATIN1') AS f,
           utl_file.fopen(dir, 'latin1.txt', 'r', 1024) AS g FROM file_dir;
SELECT utl_file.put(f, E'caf\u00e9') FROM file_handle;
SELECT * FROM zk_error($$SELECT utl_file.put(f, 'cafe!') FROM file_handle$$);
-- A character LATIN1 lacks, and LATIN1 bytes read as UTF8.
SELECT * FROM zk_error($$SELECT utl_file.put(f, E'\u20ac') FROM file_handle$$);
SELECT * FROM zk_error('SELECT utl_file.get_line(g) FROM file_handle');
SELECT utl_file.fclose(f), utl_file.fclose(g) FROM file_handle;
-- Bytes are verified in the file's encoding, also when it is not the database's.
SELECT * FROM zk_error($$SELECT * FROM file_lines('latin1.txt', 1024, 'EUC_JP')$$);
DROP TABLE file_handle;
SELECT file_bytes('latin1.txt');
-- A line cut inside a multibyte character fails the verification.
SELECT file_write('utf8.txt', E'a\u00e9');
SELECT * FROM zk_error($$SELECT * FROM file_lines('utf8.txt', 2)$$);
SELECT * FROM file_lines('utf8.txt', 3);
SELECT * FROM zk_error($$SELECT utl_file.fopen(dir, 'utf8.txt', 'r', 10, 'klingon') FROM file_dir$$);

-- Writing, byte for byte: put_line and new_line end lines with CR LF.
CREATE TABLE file_handle AS SELECT utl_file.fopen(dir, 'out.txt', 'w') AS f FROM file_dir;
SELECT utl_file.put(f, 'a'), utl_file.put_line(f, 'b'), utl_file.put(f, ''),
       utl_file.new_line(f, 2), utl_file.new_line(f, 0), utl_file.new_line(f, -1),
       utl_file.new_line(f, NULL), utl_file.new_line(f)
FROM file_handle;
-- Nothing reaches the file before a flush.
SELECT file_bytes('out.txt');
SELECT utl_file.fflush(f) FROM file_handle;
SELECT file_bytes('out.txt');
-- put_line with autoflush writes through at once.
SELECT utl_file.put_line(f, 'flushed', true) FROM file_handle;
SELECT file_bytes('out.txt');
-- fclose returns NULL, so that an assignment clears the handle variable.
SELECT utl_file.fclose(f) IS NULL AS cleared, utl_file.is_open(f) FROM file_handle;
DROP TABLE file_handle;

-- putf: "%s" takes the next value argument (NULL and a sixth "%s" write nothing), "%%" is a
-- percent sign, "\n" one LF byte, other "%" pairs vanish, other bytes (a trailing "%" or "\"
-- too) are written as they are.
CREATE TABLE file_handle AS SELECT utl_file.fopen(dir, 'putf.txt', 'w') AS f FROM file_dir;
SELECT utl_file.putf(f, fmt, 'a', NULL, 'c', 'd', 'e')
FROM file_handle, (VALUES ('%s-%s\n'), ('[%d]'), ('100%%'), ('x%'), ('\t\'), ('\n'),
                          ('%s%s%s%s%s%s|'), ('')) AS t(fmt);
SELECT utl_file.fclose(f) FROM file_handle;
DROP TABLE file_handle;
SELECT file_bytes('putf.txt');
-- One putf call writes at most max_linesize bytes in all; the bytes before the one that does
-- not fit stay, and an argument that does not fit is not written at all.
CREATE TABLE file_handle AS SELECT utl_file.fopen(dir, 'limit.txt', 'w', 5) AS f FROM file_dir;
SELECT utl_file.putf(f, '%s\n%s', 'abc', 'd') FROM file_handle;
SELECT * FROM zk_error($$SELECT utl_file.putf(f, 'ab%s', 'cdef') FROM file_handle$$);
SELECT * FROM zk_error($$SELECT utl_file.putf(f, '|abc\nd') FROM file_handle$$);
SELECT utl_file.put(f, '12345') FROM file_handle;
SELECT * FROM zk_error($$SELECT utl_file.put_line(f, '123456') FROM file_handle$$);
SELECT utl_file.fclose(f) FROM file_handle;
DROP TABLE file_handle;
SELECT file_bytes('limit.txt');

-- Files stay open after the transaction that opened them rolls back.
BEGIN;
CREATE TEMP TABLE file_handle AS SELECT utl_file.fopen(dir, 'tx.txt', 'w') AS f FROM file_dir;
SELECT f FROM file_handle \gset
ROLLBACK;
SELECT utl_file.is_open(:f), utl_file.put_line(:f, 'after rollback'), utl_file.fclose(:f);
SELECT file_bytes('tx.txt');

-- Errors on handles: NULL, 0 and a closed handle.
SELECT fn, string_agg(handle, ', ' ORDER BY handle) AS handles, state, message, detail
FROM (VALUES ('get_line(%s)'), ('get_nextline(%s)'), ('put(%s, ''x'')'), ('put_line(%s, ''x'')'),
             ('new_line(%s)'), ('putf(%s, ''x'')'), ('fflush(%s)'), ('fclose(%s)')) AS t(fn),
     (VALUES ('NULL'), ('0'), ('1')) AS h(handle),
     zk_error('SELECT utl_file.' || format(fn, handle))
WHERE handle <> 'NULL' OR fn <> 'fclose(%s)'
GROUP BY fn, state, message, detail
ORDER BY fn;
SELECT utl_file.fclose(NULL);

-- Errors of fopen, in the order they are checked.
SELECT stmt, e.*
FROM (VALUES
    ($$SELECT utl_file.fopen(NULL, NULL, NULL, NULL)$$),
    ($$SELECT utl_file.fopen('x', NULL, 'r')$$),
    ($$SELECT utl_file.fopen('x', 'y', NULL)$$),
    ($$SELECT utl_file.fopen('x', 'y', 'r', NULL)$$),
    ($$SELECT utl_file.fopen('x', 'y', '', 0)$$),
    ($$SELECT utl_file.fopen('x', 'y', 'r', 0)$$),
    ($$SELECT utl_file.fopen('x', 'y', 'r', 32768)$$),
    ($$SELECT utl_file.fopen('x', 'y', 'rw')$$),
    ($$SELECT utl_file.fopen('x', 'y', 'x')$$),
    ($$SELECT utl_file.fopen('x', 'y', 'R')$$),
    ($$SELECT utl_file.fopen(dir, 'missing.txt', 'r') FROM file_dir$$),
    ($$SELECT utl_file.fopen(dir, 'keep.txt/x', 'r') FROM file_dir$$)
) AS t(stmt), zk_error(stmt) AS e;

-- Reading a stream opened for writing and writing one opened for reading.
CREATE TABLE file_handle AS
    SELECT utl_file.fopen(dir, 'out.txt', 'a') AS w, utl_file.fopen(dir, 'out.txt', 'r') AS r
    FROM file_dir;
SELECT stmt, e.*
FROM (VALUES ('SELECT utl_file.get_line(w) FROM file_handle'),
             ('SELECT utl_file.get_nextline(w) FROM file_handle'),
             ($$SELECT utl_file.put_line(r, 'x') FROM file_handle$$),
             ($$SELECT utl_file.put(r, 'x') FROM file_handle$$),
             ('SELECT utl_file.new_line(r) FROM file_handle'),
             ($$SELECT utl_file.putf(r, 'x') FROM file_handle$$)) AS t(stmt),
     zk_error(stmt) AS e;
-- Both handles are still usable after those errors.
SELECT utl_file.get_line(r), utl_file.put_line(w, 'more'), utl_file.fclose(w) FROM file_handle;
SELECT utl_file.fclose(r) FROM file_handle;
DROP TABLE file_handle;
SELECT file_bytes('out.txt');

-- Write failures of the system.  Devices cannot be opened, so a full device is played by a
-- sparse file at the largest size the file system allows, which no write may extend (tried
-- with the limit of most file systems first, then with that of ext4 with 4 kB blocks); it is
-- opened for appending, as "w" would empty it.
SELECT file_write('full.txt', '');
\! f="$ZARVIK_TEST_DIR/full.txt"; truncate -s 9223372036854775807 "$f" 2>/dev/null || truncate -s 17592186040320 "$f"
CREATE TABLE file_handle AS SELECT utl_file.fopen(dir, 'full.txt', 'a') AS full_file FROM file_dir;
SELECT * FROM zk_error($$SELECT utl_file.put_line(full_file, 'x', true) FROM file_handle$$);
SELECT utl_file.put_line(full_file, 'y') FROM file_handle;
-- A failed close still frees the entry.
SELECT * FROM zk_error('SELECT utl_file.fclose(full_file) FROM file_handle');
SELECT utl_file.is_open(full_file) FROM file_handle;
-- fclose_all stops at the first failed close: entries after it stay open.
CREATE TABLE file_handle2 AS
    SELECT utl_file.fopen(dir, 'full.txt', 'a') AS full_file,
           utl_file.fopen(dir, 'other.txt', 'w') AS n
    FROM file_dir;
SELECT utl_file.put(full_file, 'x'), utl_file.put(n, 'x') FROM file_handle2;
SELECT * FROM zk_error('SELECT utl_file.fclose_all()');
SELECT utl_file.is_open(full_file), utl_file.is_open(n) FROM file_handle2;
SELECT utl_file.fclose_all();
SELECT utl_file.is_open(n) FROM file_handle2;
-- A huge count of empty lines is a long write that a cancel request still ends.
CREATE TABLE file_handle3 AS SELECT utl_file.fopen(dir, 'other.txt', 'w') AS n FROM file_dir;
SET statement_timeout = '100ms';
SELECT utl_file.new_line(n, 2147483647) FROM file_handle3;
RESET statement_timeout;
SELECT utl_file.fclose(n) FROM file_handle3;
DROP TABLE file_handle, file_handle2, file_handle3;

-- Clean up.
SELECT utl_file.fremove(dir, name)
FROM file_dir, (VALUES ('keep.txt'), ('ends.txt'), ('long.txt'), ('latin1.txt'), ('utf8.txt'),
                       ('out.txt'), ('putf.txt'), ('limit.txt'), ('tx.txt'), ('full.txt'),
                       ('other.txt')) AS t(name);
DELETE FROM utl_file.utl_file_dir WHERE dir IN (SELECT dir FROM file_dir);
DROP FUNCTION file_bytes(text), file_write(text, text, name), file_lines(text, int4, name);
DROP TABLE file_dir;
