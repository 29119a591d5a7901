-- UTL_FILE access: links, non-regular files, the rows of the directory table, Oracle directory
-- names and who may call the package.  The fixture tree under the test directory:
--   ok/            permitted through the row 'alias', a link to it, named OK_DIR
--     a.txt, sub/in.txt, fifo (a FIFO)
--     in_file -> sub/in.txt, in_dir -> sub, to_other -> ../other/o.txt, rm_link -> sub/in.txt
--     out_file -> ../secret/s.txt, out_dir -> ../secret, out_new -> ../secret/new.txt,
--     loop -> loop
--   other/o.txt    permitted, named OTHER_DIR
--   secret/s.txt   not permitted; writable by all, so only the check can keep it intact
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set testdir `printf %s "$ZARVIK_TEST_DIR"`
\set regress_db :DBNAME
-- What an interrupted run may have left behind.
SET client_min_messages = warning;
DROP DATABASE IF EXISTS file_upgrade;
DROP ROLE IF EXISTS file_app;
DROP ROLE IF EXISTS file_nobody;
RESET client_min_messages;
\set ECHO all
\! t="$ZARVIK_TEST_DIR/tree"; rm -rf "$t"; mkdir -m 777 "$t" "$t/ok" "$t/ok/sub" "$t/other" "$t/secret"
\! t="$ZARVIK_TEST_DIR/tree"; printf 'a\n' > "$t/ok/a.txt"; printf 'in\n' > "$t/ok/sub/in.txt"; printf 'other\n' > "$t/other/o.txt"; printf 'secret\n' > "$t/secret/s.txt"; chmod 666 "$t"/*/*.txt "$t"/ok/sub/in.txt
\! t="$ZARVIK_TEST_DIR/tree/ok"; ln -s ok "$t/../alias"; ln -s sub/in.txt "$t/in_file"; ln -s sub "$t/in_dir"; ln -s ../other/o.txt "$t/to_other"; ln -s sub/in.txt "$t/rm_link"
\! t="$ZARVIK_TEST_DIR/tree/ok"; ln -s ../secret/s.txt "$t/out_file"; ln -s ../secret "$t/out_dir"; ln -s ../secret/new.txt "$t/out_new"; ln -s loop "$t/loop"; mkfifo -m 666 "$t/fifo"

CREATE TABLE tree AS SELECT :'testdir' || '/tree' AS root;
INSERT INTO utl_file.utl_file_dir
    SELECT root || '/alias', 'OK_DIR' FROM tree UNION ALL SELECT root || '/other', 'OTHER_DIR' FROM tree;

-- What a statement gives, in one line; '<t>' stands for the fixture tree.
CREATE FUNCTION access_outcome(stmt text) RETURNS text LANGUAGE sql AS $$
    SELECT CASE WHEN e.state = 'no error' THEN 'ok'
                ELSE concat_ws(': ', e.state || ' ' || e.message, e.detail) END
    FROM zk_error(replace(stmt, '<t>', (SELECT root FROM tree))) AS e
$$;
-- The lines of a file, read as the superuser.
CREATE FUNCTION tree_file(name text) RETURNS text LANGUAGE sql AS $$
    SELECT pg_read_file((SELECT root FROM tree) || '/' || name)
$$;

-- An application role with the package granted; the tests below run as it.
CREATE ROLE file_app;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA utl_file TO file_app;
GRANT SELECT ON tree TO file_app;
SET ROLE file_app;

-- Every way out of the permitted directories through a link is refused before anything is
-- read, written, created, removed or renamed, as is a relative location (it would be taken from
-- the data directory) and a link that never ends.
SELECT stmt, access_outcome(stmt) FROM (VALUES
    ($$SELECT utl_file.fopen('<t>/ok', 'out_file', 'r')$$),
    ($$SELECT utl_file.fopen('<t>/ok', 'out_file', 'a')$$),
    ($$SELECT utl_file.fopen('<t>/ok', 'out_dir/s.txt', 'r')$$),
    ($$SELECT utl_file.fopen('<t>/ok', 'out_dir/s.txt', 'w')$$),
    ($$SELECT utl_file.fopen('<t>/ok', 'out_dir/new.txt', 'w')$$),
    ($$SELECT utl_file.fopen('<t>/ok', 'out_new', 'w')$$),
    ($$SELECT utl_file.fopen('OK_DIR', 'out_dir/s.txt', 'r')$$),
    ($$SELECT utl_file.fremove('<t>/ok', 'out_dir/s.txt')$$),
    ($$SELECT utl_file.fremove('<t>/ok', 'out_file')$$),
    ($$SELECT utl_file.frename('<t>/ok', 'out_dir/s.txt', '<t>/ok', 'got.txt')$$),
    ($$SELECT utl_file.frename('<t>/ok', 'out_file', '<t>/ok', 'got.txt')$$),
    ($$SELECT utl_file.frename('<t>/ok', 'a.txt', '<t>/ok', 'out_dir/s.txt', true)$$),
    ($$SELECT utl_file.frename('<t>/ok', 'a.txt', '<t>/ok', 'out_dir/new.txt')$$),
    ($$SELECT utl_file.frename('<t>/ok', 'a.txt', '<t>/ok', 'out_file', true)$$),
    ($$SELECT utl_file.fcopy('<t>/ok', 'out_file', '<t>/ok', 'got.txt')$$),
    ($$SELECT utl_file.fcopy('<t>/ok', 'out_dir/s.txt', '<t>/ok', 'got.txt')$$),
    ($$SELECT utl_file.fcopy('<t>/ok', 'a.txt', '<t>/ok', 'out_file')$$),
    ($$SELECT utl_file.fcopy('<t>/ok', 'a.txt', '<t>/ok', 'out_dir/new.txt')$$),
    ($$SELECT utl_file.fgetattr('<t>/ok', 'out_file')$$),
    ($$SELECT utl_file.fgetattr('<t>/ok', 'out_dir/s.txt')$$),
    ($$SELECT utl_file.fgetattr('<t>/ok', 'out_dir/none/x.txt')$$),
    ($$SELECT utl_file.fopen('global', 'pg_control', 'r')$$),
    ($$SELECT utl_file.fopen('<t>/ok', 'loop', 'r')$$)
) AS t(stmt);
RESET ROLE;
SELECT tree_file('secret/s.txt') AS secret, pg_ls_dir(root || '/secret') AS secret_dir,
       (SELECT count(*) FROM pg_ls_dir(root || '/ok') AS f WHERE f = 'got.txt') AS got
FROM tree;
SET ROLE file_app;

-- Links that stay inside the permitted directories keep working, whichever name of a
-- permitted directory the path uses (the row is a link to ok; a link may lead into another
-- permitted directory).  A removed link goes, its target stays.
CREATE TEMP TABLE access_handle AS
    SELECT utl_file.fopen(root || '/ok', 'in_file', 'r') AS f1,
           utl_file.fopen(root || '/alias', 'in_dir/in.txt', 'r') AS f2,
           utl_file.fopen('OK_DIR', 'to_other', 'r') AS f3,
           utl_file.fopen(root || '/ok', 'in_file', 'a') AS w
    FROM tree;
SELECT utl_file.get_line(f1), utl_file.get_line(f2), utl_file.get_line(f3),
       utl_file.put_line(w, 'appended'), utl_file.fclose_all() FROM access_handle;
DROP TABLE access_handle;
SELECT utl_file.fcopy('OK_DIR', 'in_dir/in.txt', 'OK_DIR', 'in_dir/copy.txt'),
       (utl_file.fgetattr('OK_DIR', 'in_file')).file_length AS in_file_length,
       utl_file.fremove('OK_DIR', 'rm_link'),
       (utl_file.fgetattr('OK_DIR', 'rm_link')).fexists AS link_exists,
       (utl_file.fgetattr('OK_DIR', 'sub/in.txt')).fexists AS target_exists;
RESET ROLE;
SELECT tree_file('ok/sub/in.txt') AS in_txt, tree_file('ok/sub/copy.txt') AS copy_txt;
SET ROLE file_app;

-- Only regular files are opened: a FIFO would block the open until a writer or reader comes,
-- deaf to a cancel (the timeout bounds only what a cancel can end).  Should that come back, a
-- process holding the FIFO open at both ends for 10 seconds ends any such wait: a blocked open
-- at once, a blocked read when the process exits, provided no handle of this session still
-- holds the FIFO open (hence the fclose_all before the copy from it).
\! (exec 3<>"$ZARVIK_TEST_DIR/tree/ok/fifo"; sleep 10) </dev/null >/dev/null 2>&1 &
SET statement_timeout = '20s';
SELECT stmt, access_outcome(stmt) FROM (VALUES
    ($$SELECT utl_file.fopen('OK_DIR', 'fifo', 'r')$$),
    ($$SELECT utl_file.fopen('OK_DIR', 'fifo', 'w')$$),
    ($$SELECT utl_file.fopen('OK_DIR', 'fifo', 'a')$$),
    ($$SELECT utl_file.fcopy('OK_DIR', 'a.txt', 'OK_DIR', 'fifo')$$),
    ($$SELECT utl_file.fopen('OK_DIR', 'sub', 'r')$$),
    ($$SELECT utl_file.fopen('OK_DIR', 'in_dir', 'w')$$),
    ($$SELECT utl_file.fremove('OK_DIR', 'sub')$$),
    ($$SELECT utl_file.frename('OK_DIR', 'sub', 'OK_DIR', 'sub2')$$)
) AS t(stmt);
SELECT utl_file.fclose_all();
SELECT stmt, access_outcome(stmt) FROM (VALUES
    ($$SELECT utl_file.fcopy('OK_DIR', 'fifo', 'OK_DIR', 'got.txt')$$),
    ($$SELECT utl_file.fremove('OK_DIR', 'fifo')$$)
) AS t(stmt);
RESET statement_timeout;
-- Its attributes can still be read.
SELECT fexists, file_length FROM utl_file.fgetattr('OK_DIR', 'fifo');
-- Attributes report any failure of the file system inside the permitted directories as a
-- file that does not exist: a link loop, a directory the server may not search.
\! t="$ZARVIK_TEST_DIR/tree/ok"; mkdir -m 000 "$t/closed"
SELECT name, (utl_file.fgetattr('OK_DIR', name)).*
FROM (VALUES ('loop'), ('closed/x.txt')) AS t(name);
\! rmdir "$ZARVIK_TEST_DIR/tree/ok/closed"

-- A directory name stands for its row's dir in every function that takes a location; it is
-- matched exactly, and anything else is a path.
SELECT utl_file.fcopy('OK_DIR', 'a.txt', 'OTHER_DIR', 'n1.txt'),
       utl_file.frename('OTHER_DIR', 'n1.txt', 'OK_DIR', 'n2.txt'),
       (utl_file.fgetattr('OK_DIR', 'n2.txt')).file_length,
       utl_file.get_line(utl_file.fopen('OK_DIR', 'n2.txt', 'r')),
       utl_file.fremove('OK_DIR', 'n2.txt'),
       (utl_file.fgetattr('OK_DIR', 'n2.txt')).fexists,
       utl_file.fclose_all();
SELECT format('%L', location) AS location,
       access_outcome(format('SELECT utl_file.fgetattr(%L, ''a.txt'')', location))
FROM (VALUES ('ok_dir'), ('OK_DIR '), ('"OK_DIR"'), ('OK')) AS t(location);

-- Roles without the grant may read the table and use is_open and tmpdir, nothing else.
RESET ROLE;
CREATE ROLE file_nobody;
SET ROLE file_nobody;
SELECT fn, (zk_error('SELECT utl_file.' || fn)).*
FROM (VALUES ($$fopen('OK_DIR', 'a.txt', 'r')$$), ('get_line(1)'), ('get_nextline(1)'),
             ($$put(1, 'x')$$), ($$put_line(1, 'x')$$), ('new_line(1)'), ($$putf(1, 'x')$$),
             ('fflush(1)'), ('fclose(1)'), ('fclose_all()'), ($$fremove('OK_DIR', 'a.txt')$$),
             ($$frename('OK_DIR', 'a.txt', 'OK_DIR', 'b.txt')$$),
             ($$fcopy('OK_DIR', 'a.txt', 'OK_DIR', 'b.txt')$$),
             ($$fgetattr('OK_DIR', 'a.txt')$$)) AS t(fn);
SELECT utl_file.is_open(1), utl_file.tmpdir() IS NOT NULL AS has_tmpdir,
       (SELECT count(*) FROM utl_file.utl_file_dir) AS rows;
RESET ROLE;
DROP ROLE file_nobody;

-- Rows that are not absolute paths are refused (an empty one used to permit every absolute
-- path); a directory name is unique.
SELECT dir, (zk_error(format('INSERT INTO utl_file.utl_file_dir VALUES (%L)', dir))).*
FROM (VALUES (''), ('relative/dir'), (NULL)) AS t(dir);
SELECT * FROM zk_error($$INSERT INTO utl_file.utl_file_dir VALUES ('/x', 'OK_DIR')$$);

-- An update from 1.0 names the rows it cannot keep instead of keeping them.
CREATE DATABASE file_upgrade;
\c file_upgrade
SET client_min_messages = warning;
CREATE EXTENSION zarvik VERSION '1.0';
INSERT INTO utl_file.utl_file_dir VALUES ('/srv/files'), (''), ('data'), (NULL);
\set VERBOSITY default
\set SHOW_CONTEXT never
ALTER EXTENSION zarvik UPDATE TO '1.1';
DELETE FROM utl_file.utl_file_dir WHERE dir IS NULL OR dir NOT LIKE '/%';
ALTER EXTENSION zarvik UPDATE TO '1.1';
SELECT * FROM utl_file.utl_file_dir;
\c :regress_db
DROP DATABASE file_upgrade;

-- Clean up.
DELETE FROM utl_file.utl_file_dir WHERE dirname IN ('OK_DIR', 'OTHER_DIR');
DROP FUNCTION access_outcome(text), tree_file(text);
DROP TABLE tree;
REVOKE EXECUTE ON ALL FUNCTIONS IN SCHEMA utl_file FROM file_app;
DROP ROLE file_app;
\! rm -rf "$ZARVIK_TEST_DIR/tree"
