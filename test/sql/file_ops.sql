-- UTL_FILE paths and whole-file operations: the permitted directories, canonical paths,
-- remove, rename, copy, attributes and the temporary directory.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set testdir `printf %s "$ZARVIK_TEST_DIR"`
\set ECHO all

CREATE TABLE file_dir AS SELECT :'testdir'::text AS dir;
INSERT INTO utl_file.utl_file_dir SELECT dir FROM file_dir;

CREATE FUNCTION file_bytes(name text) RETURNS text LANGUAGE sql AS $$
    SELECT encode(pg_read_binary_file((SELECT dir FROM file_dir) || '/' || name), 'escape')
$$;
CREATE FUNCTION file_write(name text, content text) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    f utl_file.file_type;
BEGIN
    f := utl_file.fopen((SELECT dir FROM file_dir), name, 'w', 32767);
    PERFORM utl_file.put(f, content);
    f := utl_file.fclose(f);
END $$;
-- What a statement gives, in one word, with the error detail when it fails.
CREATE FUNCTION file_outcome(stmt text) RETURNS text LANGUAGE sql AS $$
    SELECT CASE WHEN e.state = 'no error' THEN 'ok'
                ELSE e.state || ' ' || e.message || ': ' || e.detail END
    FROM zk_error(stmt) AS e
$$;

SELECT file_write('a.txt', '0123456789');

-- Permitted paths.  Locations and file names are joined with one "/", then "//", "." and
-- ".." are resolved by name before the check, so no path leaves a permitted directory.
-- '<dir>' stands for the test directory and '<name>' for its last component.
SELECT location, filename,
       file_outcome(format('SELECT utl_file.fgetattr(%L, %L)',
                           replace(location, '<dir>', dir),
                           replace(filename, '<name>', regexp_replace(dir, '^.*/', ''))))
FROM file_dir, (VALUES
    ('<dir>', 'a.txt'),
    ('<dir>/', 'a.txt'),
    ('<dir>//', './a.txt'),
    ('<dir>/no/such/..', '../a.txt'),
    ('<dir>', 'sub/../../<name>/a.txt'),
    ('<dir>', '../<name>/./a.txt'),
    ('<dir>', '..'),
    ('<dir>', '../a.txt'),
    ('<dir>', 'x/../../../../../../etc/passwd'),
    ('<dir>/..', 'a.txt'),
    ('<dir>x', 'a.txt'),
    ('/', 'etc/passwd'),
    ('relative', 'a.txt')
) AS t(location, filename);

-- A directory permits what lies below it, with or without a trailing "/", but not a
-- directory whose name it only begins ('/data' and '/database').  A refused path fails the
-- check; a permitted one that does not exist fails in the file system.
DELETE FROM utl_file.utl_file_dir WHERE dir IN (SELECT dir FROM file_dir);
INSERT INTO utl_file.utl_file_dir
    SELECT dir || sub FROM file_dir, (VALUES ('/data'), ('/tmp/')) AS t(sub);
SELECT location, file_outcome(format('SELECT utl_file.fopen(%L, ''x.txt'', ''r'')',
                                     (SELECT dir FROM file_dir) || location)) AS outcome
FROM (VALUES ('/data'), ('/data/sub'), ('/database'), ('/dat'), ('/Data'),
             ('/tmp'), ('/tmp/sub'), ('/tmpx')) AS t(location);
DELETE FROM utl_file.utl_file_dir WHERE dir LIKE (SELECT dir FROM file_dir) || '/%';
INSERT INTO utl_file.utl_file_dir SELECT dir FROM file_dir;
SELECT * FROM zk_error($$SELECT utl_file.fopen('/etc', 'passwd', 'r')$$);

-- Empty parts are refused before the table is consulted.
SELECT stmt, e.*
FROM (VALUES ($$SELECT utl_file.fopen('', 'x', 'r')$$),
             ($$SELECT utl_file.fopen('/nowhere', '', 'r')$$),
             ($$SELECT utl_file.fremove('', 'x')$$),
             ($$SELECT utl_file.fgetattr('/nowhere', '')$$)) AS t(stmt),
     zk_error(stmt) AS e;

-- Only the table's owner changes the permitted directories; everybody may read them, and a
-- role granted the package may use them.
\set ECHO none
SET client_min_messages = warning;
DROP ROLE IF EXISTS file_user;
RESET client_min_messages;
\set ECHO all
CREATE ROLE file_user;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA utl_file TO file_user;
SET ROLE file_user;
SELECT stmt, e.*
FROM (VALUES ($$INSERT INTO utl_file.utl_file_dir VALUES ('/')$$),
             ($$UPDATE utl_file.utl_file_dir SET dir = '/'$$),
             ('DELETE FROM utl_file.utl_file_dir'),
             ('TRUNCATE utl_file.utl_file_dir')) AS t(stmt),
     zk_error(stmt) AS e;
SELECT count(*) FROM utl_file.utl_file_dir;
SELECT * FROM utl_file.fgetattr(:'testdir', 'a.txt');
RESET ROLE;
REVOKE EXECUTE ON ALL FUNCTIONS IN SCHEMA utl_file FROM file_user;
DROP ROLE file_user;

-- The check does not follow the caller's search path: functions and operators that would
-- make every path pass are ignored.
CREATE SCHEMA file_evil;
CREATE FUNCTION file_evil.same(text, text) RETURNS bool LANGUAGE sql AS 'SELECT true';
CREATE OPERATOR file_evil.= (LEFTARG = text, RIGHTARG = text, FUNCTION = file_evil.same);
CREATE FUNCTION file_evil.length(text) RETURNS int4 LANGUAGE sql AS 'SELECT 0';
CREATE FUNCTION file_evil.substring(text, int4, int4) RETURNS text LANGUAGE sql AS 'SELECT $1';
CREATE FUNCTION file_evil.substring(text, text) RETURNS text LANGUAGE sql AS $$SELECT '/'$$;
SET search_path = file_evil, pg_catalog, public;
SELECT 'a' = 'b' AS hostile_equal, length('abc') AS hostile_length;
SELECT * FROM utl_file.fgetattr('/etc', 'passwd');
SELECT * FROM utl_file.fgetattr(:'testdir', 'a.txt');
RESET search_path;
DROP SCHEMA file_evil CASCADE;

-- fgetattr: (exists, length, block size), or (false, NULL, NULL) for a missing file, also in
-- a missing directory.
SELECT name, a.*
FROM (VALUES ('a.txt'), ('missing.txt'), ('no/such/dir.txt'), ('a.txt/x')) AS t(name),
     utl_file.fgetattr(:'testdir', name) AS a;

-- fremove.
SELECT file_write('gone.txt', 'x');
SELECT utl_file.fremove(:'testdir', 'gone.txt');
SELECT fexists FROM utl_file.fgetattr(:'testdir', 'gone.txt');
SELECT * FROM zk_error(format('SELECT utl_file.fremove(%L, ''gone.txt'')', :'testdir'));

-- frename: onto an existing file only with overwrite; a missing source fails in the file
-- system.
SELECT file_write('r1.txt', 'one'), file_write('r2.txt', 'two');
SELECT * FROM zk_error(format('SELECT utl_file.frename(%L, ''r1.txt'', %L, ''r2.txt'')',
                              :'testdir', :'testdir'));
SELECT * FROM zk_error(format('SELECT utl_file.frename(%L, ''r1.txt'', %L, ''r2.txt'', NULL)',
                              :'testdir', :'testdir'));
SELECT file_bytes('r1.txt'), file_bytes('r2.txt');
SELECT utl_file.frename(:'testdir', 'r1.txt', :'testdir', 'r2.txt', true);
SELECT file_bytes('r2.txt'), (utl_file.fgetattr(:'testdir', 'r1.txt')).fexists AS r1_exists;
SELECT utl_file.frename(:'testdir', 'r2.txt', :'testdir', 'r3.txt');
SELECT file_bytes('r3.txt');
SELECT * FROM zk_error(format('SELECT utl_file.frename(%L, ''r2.txt'', %L, ''r4.txt'')',
                              :'testdir', :'testdir'));
-- Both paths are checked before anything moves.
SELECT * FROM zk_error(format('SELECT utl_file.frename(%L, ''r3.txt'', ''/tmp'', ''r3.txt'')',
                              :'testdir'));
SELECT file_bytes('r3.txt');

-- fcopy copies a range of lines (ended by LF) with their terminators.
SELECT file_write('five.txt', E'l1\nl2\r\nl3\nl4\nl5');
SELECT first, last, utl_file.fcopy(:'testdir', 'five.txt', :'testdir', 'copy.txt', first, last),
       file_bytes('copy.txt')
FROM (VALUES (2, 3), (NULL, NULL), (4, 2147483647), (5, 5), (3, 2), (10, NULL), (1, 1))
     AS t(first, last);
SELECT first, last, e.*
FROM (VALUES (0, 3), (1, 0), (-5, NULL)) AS t(first, last),
     zk_error(format('SELECT utl_file.fcopy(%L, ''five.txt'', %L, ''copy.txt'', %s, %s)',
                     :'testdir', :'testdir', first, coalesce(last::text, 'NULL'))) AS e;
SELECT utl_file.fcopy(:'testdir', 'five.txt', :'testdir', 'copy.txt');
SELECT file_bytes('copy.txt');
-- A line of 100,000 bytes is copied whole.
CREATE TABLE file_handle AS SELECT utl_file.fopen(:'testdir', 'big.txt', 'w', 32767) AS f;
SELECT count(utl_file.put(f, repeat(chr(97 + i), 25000)))
FROM file_handle, generate_series(0, 3) AS i;
SELECT utl_file.put_line(f, ''), utl_file.put_line(f, 'tail'), utl_file.fclose(f)
FROM file_handle;
DROP TABLE file_handle;
SELECT utl_file.fcopy(:'testdir', 'big.txt', :'testdir', 'big2.txt', 1, 1);
SELECT length(b), md5(b) = md5(repeat('a', 25000) || repeat('b', 25000) || repeat('c', 25000)
                               || repeat('d', 25000) || E'\r\n') AS same
FROM (SELECT pg_read_binary_file(:'testdir' || '/big2.txt') AS b) AS t;
-- A copy onto the source itself is refused: it would empty the file.
SELECT * FROM zk_error(format('SELECT utl_file.fcopy(%L, ''five.txt'', %L, ''./five.txt'', 2)',
                              :'testdir', :'testdir'));
SELECT file_bytes('five.txt');
-- The source is refused before the destination is created.
SELECT * FROM zk_error(format('SELECT utl_file.fcopy(%L, ''missing.txt'', %L, ''never.txt'')',
                              :'testdir', :'testdir'));
SELECT fexists FROM utl_file.fgetattr(:'testdir', 'never.txt');

-- NULL arguments, tested in order.
SELECT stmt, e.*
FROM (VALUES ('SELECT utl_file.fremove(NULL, NULL)'),
             ($$SELECT utl_file.fremove('x', NULL)$$),
             ('SELECT utl_file.frename(NULL, NULL, NULL, NULL)'),
             ($$SELECT utl_file.frename('a', 'b', 'c', NULL)$$),
             ($$SELECT utl_file.fcopy('a', 'b', NULL, 'd')$$),
             ($$SELECT utl_file.fgetattr('x', NULL)$$)) AS t(stmt),
     zk_error(stmt) AS e;

-- The temporary directory, without a trailing slash; it is not checked against the table.
SELECT utl_file.tmpdir();

-- Clean up.
SELECT utl_file.fremove(:'testdir', name)
FROM (VALUES ('a.txt'), ('r3.txt'), ('five.txt'), ('copy.txt'), ('big.txt'),
             ('big2.txt')) AS t(name);
DELETE FROM utl_file.utl_file_dir WHERE dir IN (SELECT dir FROM file_dir);
DROP FUNCTION file_bytes(text), file_write(text, text), file_outcome(text);
DROP TABLE file_dir;
