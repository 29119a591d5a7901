-- The upgrade path: 1.0 installed and updated to the current version gives the same catalog
-- as a fresh install, and the new library serves the 1.0 catalog until it is updated.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\set catalog `printf %s "${ZARVIK_TEST_HELPERS%/*}/catalog.sql"`
\set ECHO all
SELECT current_database() AS regression_db \gset
SET client_min_messages = warning;
DROP DATABASE IF EXISTS zk_upgrade_old;
DROP DATABASE IF EXISTS zk_upgrade_new;
RESET client_min_messages;
CREATE DATABASE zk_upgrade_old ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0;
CREATE DATABASE zk_upgrade_new ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0;

\c zk_upgrade_old
CREATE EXTENSION zarvik VERSION '1.0';
\set ECHO none
\i :catalog
\set ECHO all
-- The 1.0 catalog against the new library: every C function resolves, and the types, the
-- aggregates and a deferred alert (its trigger function still in dbms_alert) work.
SELECT * FROM pg_temp.zk_unresolved_symbols();
SELECT 'ab'::oracle.varchar2(2) = 'ab'::oracle.varchar2(2) AS eq,
       oracle.listagg(x, ',') AS list, oracle.median(x::float8) AS median
FROM (VALUES ('1'), ('2'), ('4')) v(x);
SELECT dbms_alert.register('zk_upgrade');
SELECT dbms_alert.signal('zk_upgrade', 'before');
SELECT * FROM dbms_alert.waitone('zk_upgrade', 0);

ALTER EXTENSION zarvik UPDATE;
SELECT extversion = (SELECT default_version FROM pg_available_extensions WHERE name = 'zarvik')
    AS current FROM pg_extension WHERE extname = 'zarvik';
-- The session's signal table made under 1.0 keeps working with the moved trigger function.
SELECT dbms_alert.signal('zk_upgrade', 'after');
SELECT * FROM dbms_alert.waitone('zk_upgrade', 0);
SELECT dbms_alert.removeall();
SELECT string_agg(concat_ws(E'\t', kind, object, detail), E'\n') AS old_catalog
FROM pg_temp.zk_catalog() \gset

\c zk_upgrade_new
CREATE EXTENSION zarvik;
\set ECHO none
\i :catalog
\set ECHO all
SELECT string_agg(concat_ws(E'\t', kind, object, detail), E'\n') AS new_catalog
FROM pg_temp.zk_catalog() \gset
-- A readable catalog: every user-facing object says what it is and every parameter of a
-- user-facing function has a name; what only backs operators, casts, types, aggregates and
-- triggers lives in zarvik_internal.
WITH members AS (
    SELECT d.classid, d.objid FROM pg_depend d JOIN pg_extension e ON e.oid = d.refobjid
    WHERE d.refclassid = 'pg_extension'::regclass AND e.extname = 'zarvik' AND d.deptype = 'e'),
support AS (
    SELECT oprcode AS fn FROM pg_operator UNION SELECT castfunc FROM pg_cast
    UNION SELECT aggtransfn FROM pg_aggregate UNION SELECT aggfinalfn FROM pg_aggregate
    UNION SELECT amproc FROM pg_amproc
    UNION SELECT unnest(ARRAY[typinput, typoutput, typreceive, typsend, typmodin, typmodout])
    FROM pg_type
    UNION SELECT prosupport FROM pg_proc),
functions AS (
    SELECT p.oid, p.oid::regprocedure::text AS object,
           p.pronamespace = 'zarvik_internal'::regnamespace AS internal,
           p.prorettype IN ('trigger'::regtype, 'internal'::regtype) OR p.oid IN (SELECT fn FROM support)
               OR 'internal'::regtype = ANY(p.proargtypes) AS supporting,
           pronargs > 0 AND (proargnames IS NULL OR '' = ANY(proargnames)) AS unnamed
    FROM members m JOIN pg_proc p ON m.classid = 'pg_proc'::regclass AND p.oid = m.objid)
SELECT 'no comment' AS fault, object FROM functions
WHERE NOT internal AND obj_description(oid, 'pg_proc') IS NULL
UNION ALL
SELECT 'unnamed parameter', object FROM functions WHERE NOT internal AND unnamed
UNION ALL
SELECT 'support function outside zarvik_internal', object FROM functions WHERE supporting AND NOT internal
UNION ALL
SELECT 'no comment', pg_describe_object(m.classid, m.objid, 0)
FROM members m
WHERE (m.classid IN ('pg_namespace'::regclass, 'pg_class'::regclass)
       OR (m.classid = 'pg_type'::regclass
           AND (SELECT typtype FROM pg_type WHERE oid = m.objid) IN ('b', 'd', 'e', 'r', 'c')
           -- array types and the row types of tables and views go with what they belong to
           AND NOT EXISTS (SELECT FROM pg_type a WHERE a.typarray = m.objid)
           AND NOT EXISTS (SELECT FROM pg_type t JOIN pg_class c ON c.oid = t.typrelid
                           WHERE t.oid = m.objid AND c.relkind <> 'c')))
  AND obj_description(m.objid, m.classid::regclass::name) IS NULL
ORDER BY 1, 2;

\c :regression_db
DROP DATABASE zk_upgrade_old;
DROP DATABASE zk_upgrade_new;
\set ECHO none
CREATE TEMP TABLE old_catalog AS SELECT regexp_split_to_table(:'old_catalog', E'\n') AS line;
CREATE TEMP TABLE new_catalog AS SELECT regexp_split_to_table(:'new_catalog', E'\n') AS line;
\set ECHO all
-- Both describe a catalog of some size, and they do not differ.
SELECT (SELECT count(*) FROM old_catalog) > 500 AS old_described,
       (SELECT count(*) FROM new_catalog) > 500 AS new_described;
(SELECT 'upgraded only' AS side, line FROM old_catalog EXCEPT ALL SELECT 'upgraded only', line FROM new_catalog)
UNION ALL
(SELECT 'fresh only', line FROM new_catalog EXCEPT ALL SELECT 'fresh only', line FROM old_catalog)
ORDER BY line, side;

-- Grants a user made under 1.0 survive the update and a dump: the update records only the
-- extension's own ACL as initial privileges, so pg_dump writes the user's grants out.  The role
-- gets a grant on every function, schema, relation and type of 1.0, the UTL_FILE functions
-- among them (the 1.0 -> 1.1 update revokes EXECUTE on those from PUBLIC).
SET client_min_messages = warning;
DROP DATABASE IF EXISTS zk_upgrade_grants;
DROP DATABASE IF EXISTS zk_upgrade_restored;
DROP ROLE IF EXISTS zk_upgrade_app;
RESET client_min_messages;
CREATE ROLE zk_upgrade_app;
CREATE DATABASE zk_upgrade_grants ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0;
CREATE DATABASE zk_upgrade_restored ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0;
\c zk_upgrade_grants
CREATE EXTENSION zarvik VERSION '1.0';
DO $$
DECLARE
    m record;
BEGIN
    FOR m IN
        SELECT d.classid, d.objid FROM pg_depend d JOIN pg_extension e ON e.oid = d.refobjid
        WHERE d.refclassid = 'pg_extension'::regclass AND e.extname = 'zarvik' AND d.deptype = 'e'
    LOOP
        IF m.classid = 'pg_proc'::regclass THEN
            EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO zk_upgrade_app', m.objid::regprocedure);
        ELSIF m.classid = 'pg_namespace'::regclass THEN
            EXECUTE format('GRANT USAGE ON SCHEMA %I TO zk_upgrade_app', m.objid::regnamespace);
        ELSIF m.classid = 'pg_class'::regclass THEN
            EXECUTE format('GRANT SELECT ON %s TO zk_upgrade_app', m.objid::regclass);
        ELSIF m.classid = 'pg_type'::regclass
              AND (SELECT typtype IN ('b', 'd', 'e') FROM pg_type WHERE oid = m.objid)
              AND NOT EXISTS (SELECT FROM pg_type a WHERE a.typarray = m.objid) THEN
            EXECUTE format('GRANT USAGE ON TYPE %s TO zk_upgrade_app', m.objid::regtype);
        END IF;
    END LOOP;
END $$;
-- In two steps, as a database updated to 1.1 earlier goes: 1.1 took the grants on the UTL_FILE
-- functions for initial privileges, and the next update gives them back to the user.
ALTER EXTENSION zarvik UPDATE TO '1.1';
ALTER EXTENSION zarvik UPDATE;
CREATE FUNCTION pg_temp.zk_app_grants() RETURNS text LANGUAGE sql AS $$
    WITH acls(object, acl) AS (
        SELECT p.oid::regprocedure::text, p.proacl FROM pg_proc p
        UNION ALL SELECT n.nspname::text, n.nspacl FROM pg_namespace n
        UNION ALL SELECT c.oid::regclass::text, c.relacl FROM pg_class c
        UNION ALL SELECT format_type(t.oid, NULL), t.typacl FROM pg_type t)
    SELECT string_agg(object || ' ' || privilege_type, E'\n' ORDER BY object, privilege_type)
    FROM acls, aclexplode(acl) g
    WHERE g.grantee = 'zk_upgrade_app'::regrole $$;
SELECT pg_temp.zk_app_grants() AS updated_grants \gset
SELECT count(*) > 100 AS many_grants FROM regexp_split_to_table(:'updated_grants', E'\n');
SELECT count(*) AS utl_file_grants FROM regexp_split_to_table(:'updated_grants', E'\n') g
WHERE g LIKE 'utl_file.fopen(%) EXECUTE';
\! b=${ZARVIK_PG_BINDIR:+$ZARVIK_PG_BINDIR/}; "${b}pg_dump" -Fc zk_upgrade_grants | "${b}pg_restore" -d zk_upgrade_restored
\c zk_upgrade_restored
CREATE FUNCTION pg_temp.zk_app_grants() RETURNS text LANGUAGE sql AS $$
    WITH acls(object, acl) AS (
        SELECT p.oid::regprocedure::text, p.proacl FROM pg_proc p
        UNION ALL SELECT n.nspname::text, n.nspacl FROM pg_namespace n
        UNION ALL SELECT c.oid::regclass::text, c.relacl FROM pg_class c
        UNION ALL SELECT format_type(t.oid, NULL), t.typacl FROM pg_type t)
    SELECT string_agg(object || ' ' || privilege_type, E'\n' ORDER BY object, privilege_type)
    FROM acls, aclexplode(acl) g
    WHERE g.grantee = 'zk_upgrade_app'::regrole $$;
SELECT pg_temp.zk_app_grants() AS restored_grants \gset
-- What the restored database lacks, and what it has beyond the updated one: nothing.
SELECT 'lost' AS side, g FROM regexp_split_to_table(:'updated_grants', E'\n') g
EXCEPT SELECT 'lost', g FROM regexp_split_to_table(:'restored_grants', E'\n') g
UNION ALL
(SELECT 'gained', g FROM regexp_split_to_table(:'restored_grants', E'\n') g
 EXCEPT SELECT 'gained', g FROM regexp_split_to_table(:'updated_grants', E'\n') g)
ORDER BY 2;
\c :regression_db
DROP DATABASE zk_upgrade_grants;
DROP DATABASE zk_upgrade_restored;
DROP ROLE zk_upgrade_app;
