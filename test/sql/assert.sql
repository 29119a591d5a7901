-- DBMS_ASSERT: quoting, the name checks, and schema and object lookups.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all

-- Quoting: the server's own quoting; lower-casing comes after it.
SELECT dbms_assert.enquote_literal($$it's$$) AS literal,
       dbms_assert.enquote_name('Foo') AS default_lower,
       dbms_assert.enquote_name('Foo', true) AS lower,
       dbms_assert.enquote_name('Foo', false) AS kept,
       dbms_assert.enquote_name('foo') AS plain,
       dbms_assert.enquote_name('select', false) AS keyword,
       dbms_assert.enquote_name('a"B', false) AS inner_quote,
       dbms_assert.noop(' Any "thing". ') AS noop;
SELECT dbms_assert.enquote_literal(NULL) IS NULL AS literal,
       dbms_assert.enquote_name(NULL) IS NULL AS name,
       dbms_assert.noop(NULL) IS NULL AS noop;

-- Simple names: byte by byte, no trimming; quoted names with doubled quotes only.
SELECT s AS name, zk_error(format('SELECT dbms_assert.simple_sql_name(%L)', s)) AS result
FROM (VALUES ('abc'), ('_x1'), ('123'), ('a.b'), ('a b'), (' abc'), ('a-b'), ('   '),
             ('"a b"'), ('"a.b"'), ('"a""b"'), ('""'), ('"'), ('"a"b"'), ('"ab""'),
             ('"abc'), ('ä')) AS t(s);

-- Qualified names: parts of name characters or quoted, joined by dots, spaces around parts.
SELECT s AS name, zk_error(format('SELECT dbms_assert.qualified_sql_name(%L)', s)) AS result
FROM (VALUES ('a'), ('a.b.c'), (' a . "B c" '), ('"x"".y"'), ('1a.2b'), ('a . b'), ('   '),
             ('""'), ('"a".""'), ('.a'), ('a.'), ('a. '), ('a..b'), ('a b'), ('a-b'), ('"a"b'),
             ('"abc'), ('"unterminated'), ('a.b$')) AS t(s);

-- A passing argument comes back byte for byte.
SELECT dbms_assert.simple_sql_name('"Mixed Case"') AS simple,
       dbms_assert.qualified_sql_name(E' Public\t.  "X" ') AS qualified,
       dbms_assert.schema_name('PuBlIc') AS schema_name,
       dbms_assert.object_name(' PG_CATALOG . Pg_Class ') AS object_name;

-- NULL and the empty string fail every assertion with its own code.
SELECT f, v IS NULL AS null_arg, (zk_error(format('SELECT dbms_assert.%s(%L::text)', f, v))).*
FROM (VALUES ('simple_sql_name'), ('qualified_sql_name'), ('schema_name'), ('object_name')) AS fs(f),
     (VALUES (NULL), ('')) AS vs(v)
ORDER BY f, null_arg;

-- Schemas: one part, existing, usable by the caller.
CREATE SCHEMA zk_assert_open;
CREATE SCHEMA zk_assert_closed;
CREATE SCHEMA "ZK_Assert_Quoted";
CREATE TABLE zk_assert_open.t (a int);
CREATE VIEW zk_assert_closed.v AS SELECT 1 AS a;
CREATE FUNCTION zk_assert_open.fn() RETURNS int LANGUAGE sql AS 'SELECT 1';
\set ECHO none
SET client_min_messages = warning;
DROP ROLE IF EXISTS zk_assert_user;
RESET client_min_messages;
\set ECHO all
CREATE ROLE zk_assert_user;
GRANT USAGE ON SCHEMA zk_assert_open TO zk_assert_user;
REVOKE ALL ON SCHEMA zk_assert_closed FROM PUBLIC;

SELECT s AS name, zk_error(format('SELECT dbms_assert.schema_name(%L)', s)) AS result
FROM (VALUES ('public'), ('PUBLIC'), ('"PUBLIC"'), ('public.x'), ('zk_assert_open'),
             ('zk_assert_closed'), ('"ZK_Assert_Quoted"'), ('ZK_Assert_Quoted'),
             ('zk_assert_none'), ('a b'), ('"unterminated')) AS t(s);

-- A schema the caller may not use is an invalid schema; a relation in it is refused by the
-- server's own lookup.
SET ROLE zk_assert_user;
SELECT s AS name, zk_error(format('SELECT dbms_assert.schema_name(%L)', s)) AS result
FROM (VALUES ('zk_assert_open'), ('zk_assert_closed')) AS t(s);
SELECT s AS name, zk_error(format('SELECT dbms_assert.object_name(%L)', s)) AS result
FROM (VALUES ('zk_assert_open.t'), ('zk_assert_closed.v')) AS t(s);
RESET ROLE;

-- Objects: relations only, through the search path when unqualified.
-- :db stands for the current database.
SELECT label AS name, (zk_error(format('SELECT dbms_assert.object_name(%L)', s))).*
FROM (VALUES ('pg_catalog.pg_class'), ('pg_class'), ('zk_assert_open.t'), ('zk_assert_closed.v'),
             ('ZK_ASSERT_OPEN.T'), ('t'), ('zk_assert_open.fn'), ('zk_assert_open'),
             ('zk_assert_open.missing'), (':db.zk_assert_open.t'),
             ('otherdb.zk_assert_open.t'), ('a.b.c.d'), ('a b')) AS t(label),
     LATERAL replace(label, ':db', current_database()) AS s;
SET search_path = zk_assert_open, public;
SELECT dbms_assert.object_name('t');
RESET search_path;

SET client_min_messages = warning;
DROP SCHEMA zk_assert_open, zk_assert_closed, "ZK_Assert_Quoted" CASCADE;
DROP ROLE zk_assert_user;
RESET client_min_messages;
