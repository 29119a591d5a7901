-- DBMS_SESSION: the session's identifier, the client identifier as SYS_CONTEXT reads it, role
-- checks and sleeping.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all

-- Unique among live sessions (the process number is part of it) and stable while it lasts.
SELECT length(dbms_session.unique_session_id()) BETWEEN 1 AND 24 AS short,
       dbms_session.unique_session_id() = dbms_session.unique_session_id() AS stable,
       dbms_session.unique_session_id() LIKE lpad(upper(to_hex(pg_backend_pid())), 6, '0') || '%' AS names_process,
       pg_typeof(dbms_session.unique_session_id()) AS type;

-- The client identifier: set, cut to 64 bytes (never inside a character), cleared; a rollback
-- does not take it back.
SELECT dbms_session.set_identifier('clerk 17');
SELECT oracle.sys_context('USERENV', 'CLIENT_IDENTIFIER') AS client_identifier;
BEGIN;
SELECT dbms_session.set_identifier(repeat('ü', 40));
ROLLBACK;
SELECT octet_length(oracle.sys_context('USERENV', 'CLIENT_IDENTIFIER')) AS bytes,
       oracle.sys_context('USERENV', 'CLIENT_IDENTIFIER') = repeat('ü', 32) AS whole_characters;
SELECT dbms_session.clear_identifier();
SELECT oracle.sys_context('USERENV', 'CLIENT_IDENTIFIER') IS NULL AS cleared;
SELECT dbms_session.set_identifier('again'), dbms_session.set_identifier(NULL);
SELECT oracle.sys_context('USERENV', 'CLIENT_IDENTIFIER') IS NULL AS null_clears;

-- A role is enabled when the current user has its privileges; Oracle's upper-case names find
-- the server's lower-case roles; an unknown role is not enabled.
CREATE ROLE zk_session_granted;
CREATE ROLE zk_session_user LOGIN IN ROLE zk_session_granted;
CREATE ROLE zk_session_other;
SET ROLE zk_session_user;
SELECT name, dbms_session.is_role_enabled(name)
FROM (VALUES ('zk_session_granted'), ('ZK_SESSION_GRANTED'), ('zk_session_other'),
             ('zk_session_user'), ('no such role'), ('')) AS t(name);
RESET ROLE;
SELECT dbms_session.is_role_enabled(NULL) IS NULL AS null_role;
DROP ROLE zk_session_user;
DROP ROLE zk_session_granted;
DROP ROLE zk_session_other;

-- Sleeping: fractions of a second; 0 returns at once; what is no time is refused.  A cancel
-- ends the sleep (statement_timeout cancels it here).
SELECT dbms_session.sleep(0.01), dbms_session.sleep(0);
SELECT seconds, (zk_error(format('SELECT dbms_session.sleep(%s)', seconds))).*
FROM (VALUES ('NULL'), ('-1'), ('''NaN''')) AS t(seconds);
SET statement_timeout = '100ms';
SELECT dbms_session.sleep(60);
RESET statement_timeout;
